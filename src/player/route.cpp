#include "player/route.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "creatures/state/creature.h"
#include "creatures/state/path.h"
#include "player/state/player.h"
#include "world/state/level.h"
#include "world/state/vision_terrain.h"

namespace {

// What one search goes by: the rules of the squares, the creatures in sight to go round, and
// for the nearest square the tests of the caller.
struct search_context {
    const level_type *level;
    unsigned allow;
    int tx, ty;
    std::vector<uint8_t> occupied; // by a creature in sight, per square; empty: none looked at
    route_test wanted, avoid;
    const void *context;

    // 1: a creature in sight stands there; 2: a walk ran into one there.
    search_context(const level_type *l, unsigned a, int x, int y, const route_felt *felt)
        : level(l), allow(a), tx(x), ty(y), wanted(nullptr), avoid(nullptr), context(nullptr)
    {
        if (allow & ROUTE_THROUGH_CREATURES)
            return;
        const int cols = level_cols(level);
        occupied.assign(static_cast<std::size_t>(cols) * level_rows(level), 0);
        for (const _levmonster *m = level->monsters; m; m = m->next)
            if (level_square(level, m->x, m->y) && player_has_los(level, m->x, m->y))
                occupied[static_cast<std::size_t>(cols) * m->y + m->x] = 1;
        for (int k : felt ? *felt : route_felt{})
            if (level_square(level, k % LEVEL_MAXX, k / LEVEL_MAXX))
                occupied[static_cast<std::size_t>(cols) * (k / LEVEL_MAXX) + k % LEVEL_MAXX] = 2;
    }
    int occupied_at(int x, int y) const
    {
        return occupied.empty() ? 0 : occupied[static_cast<std::size_t>(level_cols(level)) * y + x];
    }
};

bool known_trap(const levelsquare &sq)
{
    return sq.trap != 0 && (sq.flags & SQ_TRAPSEEN);
}

bool shop_door(const level_type *level, int x, int y)
{
    for (int r = 0; r < level->roomcount && r < LEVEL_MAXROOMS; r++)
        if (level->room[r].kind == ROOM_SHOP && level->room[r].doorx == x && level->room[r].doory == y)
            return true;
    return false;
}

// The margin where a step asks whether to leave the town, as a step does.
bool town_edge(const level_type *level, int x, int y)
{
    if (!player.dlevdef || player.dlevdef->type != LEVEL_TOWN || !level_square(level, x, y))
        return false;
    return x < 3 || x > level->sizex - 3 || y < 3 || y > level->sizey - 3;
}

int least_step()
{
    int least = 100;
    for (const _Tterrain &t : terrains) {
        const int c = t.cost & 0xFF;
        if ((t.flags & SQ_OPEN) && c > 0 && c < least)
            least = c;
    }
    return least;
}

int step_cost(const level_type *level, int x, int y, const void *context)
{
    const auto *c = static_cast<const search_context *>(context);
    // One in sight may stand on the square he is going to: the walk stops in front of it.
    const int occupied = c->occupied_at(x, y);
    if (occupied == 2 || (occupied == 1 && !(x == c->tx && y == c->ty)))
        return 0;
    if (c->avoid && c->avoid(level, x, y, c->context))
        return 0;
    return route_step_cost(level, x, y, c->allow, c->tx, c->ty);
}

bool wanted_by_caller(const level_type *level, int x, int y, const void *context)
{
    const auto *c = static_cast<const search_context *>(context);
    return c->wanted(level, x, y, c->context);
}

} // namespace

bool route_knows(const level_type *level, int x, int y)
{
    const levelsquare *sq = level_square(level, x, y);
    if (!sq)
        return false;
    if (sq->flags & (SQ_KNOWN | SQ_UNMAPPED))
        return true;
    if (player.dungeon != DUNGEON_WILDERNESS || !route_entrance(x, y))
        return false;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            const levelsquare *n = level_square(level, x + dx, y + dy);
            if (n && (n->flags & SQ_KNOWN))
                return true;
        }
    return false;
}

bool route_closed_door(const level_type *level, int x, int y)
{
    const levelsquare *sq = level_square(level, x, y);
    return sq && (sq->flags & SQ_DOOR) && !(sq->flags & SQ_OPEN);
}

bool route_entrance(int x, int y)
{
    for (std::size_t k = ENTRANCE_OUTWORLD + 1; k < ENTRANCE_END; k++) {
        const _dungeondef &d = dungeonlist[k];
        if (d.x && d.y && d.symbol && d.x == x && d.y == y)
            return true;
    }
    return false;
}

int route_step_cost(const level_type *level, int x, int y, unsigned allow, int tx, int ty)
{
    const levelsquare *sq = level_square(level, x, y);
    if (!sq || !route_knows(level, x, y))
        return 0;
    // Water and mountains refuse a step; a closed door is walked up to.
    if ((sq->flags & (SQ_WATER | SQ_MOUNTAIN)) || !(sq->flags & (SQ_OPEN | SQ_DOOR)))
        return 0;
    if (!(allow & ROUTE_OVER_TRAPS) && known_trap(*sq))
        return 0;
    if (!(allow & ROUTE_OUT_OF_SHOP) && player.debt > 0 && shop_door(level, x, y))
        return 0;
    // The first step into the edge asks; a walk that is going there may be asked.
    if (town_edge(level, x, y) && !town_edge(level, tx, ty))
        return 0;
    const int c = terrain_cost(sq->type);
    return c == 0 ? 100 : c;
}

int route_square(int x, int y)
{
    return y * LEVEL_MAXX + x;
}

bool route_to(level_type *level, int x, int y, unsigned allow, _pathnode **path, const route_felt *felt)
{
    if (!level)
        return false;
    const search_context c(level, allow, x, y, felt);
    const path_rules rules{.step_cost = step_cost, .is_goal = nullptr, .context = &c, .least_cost = least_step()};
    return path_findroute_by(level, player.x, player.y, x, y, rules, path);
}

bool route_to_nearest(level_type *level, route_test wanted, route_test avoid, const void *context, _pathnode **path,
                      const route_felt *felt)
{
    if (!level || !wanted)
        return false;
    search_context c(level, 0, -1, -1, felt);
    c.wanted = wanted;
    c.avoid = avoid;
    c.context = context;
    const path_rules rules{.step_cost = step_cost, .is_goal = wanted_by_caller, .context = &c, .least_cost = 1};
    return path_findroute_by(level, player.x, player.y, -1, -1, rules, path);
}

int route_direction(int x, int y)
{
    const int dx = x - player.x, dy = y - player.y;
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || (dx == 0 && dy == 0))
        return 0;
    static constexpr int dirs[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    return dirs[dy + 1][dx + 1];
}
