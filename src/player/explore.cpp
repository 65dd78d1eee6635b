// Exploring walks one step a turn towards the nearest square (by the time the walk takes)
// beside ground the player does not know, and looks again after every step. Standing on such
// a square shows what lies beside it; where it does not (no light, the dark), the square is
// given up for the level, so that exploring always comes to an end. It stops in front of a
// closed door and opens it when asked to go on; a door that will not open is given up while
// it stays closed, and exploring goes on elsewhere the next time.
#include "player/explore.h"

#include <cstdint>

#include "core/base/colour.h"
#include "core/base/direction.h"
#include "core/base/session.h"
#include "creatures/state/path.h"
#include "player/state/player.h"
#include "player/travel_to.h"
#include "ui/message.h"
#include "world/state/level.h"

namespace {

enum : uint8_t { GIVEN_UP_SQUARE = 0x1, GIVEN_UP_DOOR = 0x2 };

// What exploring gave up on the level it last explored, seen with the light it had then.
struct explore_memory {
    const _dungeonleveldef *level;
    int16_t dungeon;
    uint8_t light;
    uint8_t given_up[LEVEL_MAXY][LEVEL_MAXX];
};
explore_memory explored;
SESSION_PART(explored, [] { session_renew(explored); });

explore_memory &memory_here()
{
    if (explored.level != player.dlevdef || explored.dungeon != player.dungeon) {
        session_renew(explored);
        explored.level = player.dlevdef;
        explored.dungeon = player.dungeon;
        explored.light = player.light;
    } else if (explored.light != player.light) {
        // Another light shows other squares: the squares are tried again, the doors stay.
        for (auto &row : explored.given_up)
            for (uint8_t &g : row)
                g &= static_cast<uint8_t>(~GIVEN_UP_SQUARE);
        explored.light = player.light;
    }
    return explored;
}

uint8_t given_up(const explore_memory &m, int x, int y)
{
    return (x >= 0 && y >= 0 && x < LEVEL_MAXX && y < LEVEL_MAXY) ? m.given_up[y][x] : 0;
}

void give_up(explore_memory &m, int x, int y, uint8_t what)
{
    if (x >= 0 && y >= 0 && x < LEVEL_MAXX && y < LEVEL_MAXY)
        m.given_up[y][x] |= what;
}

bool wanted(const level_type *level, int x, int y, const void *context)
{
    const auto *m = static_cast<const explore_memory *>(context);
    return !(given_up(*m, x, y) & GIVEN_UP_SQUARE) && explore_frontier(level, x, y);
}

bool avoided(const level_type *level, int x, int y, const void *context)
{
    const auto *m = static_cast<const explore_memory *>(context);
    return (given_up(*m, x, y) & GIVEN_UP_DOOR) && route_closed_door(level, x, y);
}

bool closed_doors_left(const level_type *level, const explore_memory &m)
{
    for (int y = 0; y < level_rows(level) && y < LEVEL_MAXY; y++)
        for (int x = 0; x < level_cols(level) && x < LEVEL_MAXX; x++)
            if ((m.given_up[y][x] & GIVEN_UP_DOOR) && route_closed_door(level, x, y))
                return true;
    return false;
}

} // namespace

bool explore_frontier(const level_type *level, int x, int y)
{
    for (int d = 1; d <= 9; d++) {
        if (d == DIR_NONE)
            continue;
        if (level_square(level, x + move_dx[d], y + move_dy[d]) && !route_knows(level, x + move_dx[d], y + move_dy[d]))
            return true;
    }
    return false;
}

bool explore_route(level_type *level, _pathnode **path)
{
    return route_to_nearest(level, wanted, avoided, &memory_here(), path);
}

void player_explore(level_type *level)
{
    if (!level || refuse_when_starving())
        return;
    explore_memory &memory = memory_here();
    journey j;
    watch_start(j.w, level);
    stop_reason why = STOP_NONE;
    bool done = false;
    while (why == STOP_NONE) {
        _pathnode *route = nullptr;
        if (!route_to_nearest(level, wanted, avoided, &memory, &route, &j.felt)) {
            done = true;
            break;
        }
        if (!route) {
            // On such a square already, and it shows no more from here.
            give_up(memory, player.x, player.y, GIVEN_UP_SQUARE);
            continue;
        }
        const _coord next = route->pos;
        path_clear(&route);
        why = journey_step(level, j, next.x, next.y);
        if (why == STOP_DOORSHUT)
            give_up(memory, next.x, next.y, GIVEN_UP_DOOR);
        else if (why != STOP_SILENT && explore_frontier(level, player.x, player.y))
            give_up(memory, player.x, player.y, GIVEN_UP_SQUARE);
    }
    player.running = 0;
    if (!done)
        say_stop(why, false, 0);
    else if (closed_doors_left(level, memory))
        msg.newmsg("Explored, but for what lies behind closed doors.", C_WHITE);
    else
        msg.newmsg("Explored.", C_WHITE);
}

void player_explorecommand()
{
    player_explore(c_level);
}
