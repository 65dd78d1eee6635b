#include "world/stairs.h"

#include "core/base/table.h"
#include "player/state/player.h"
#include "world/display.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

// The staircase one arrives on by each staircase: down leads onto up, the way out onto itself.
constexpr keyed_row<uint8_t> arrival_rows[] = {
    {STAIR_DOWN, STAIR_UP}, {STAIR_UP, STAIR_DOWN}, {STAIR_DOWN2, STAIR_UP2}, {STAIR_UP2, STAIR_DOWN2},
    {STAIR_OUT, STAIR_OUT},
};
constexpr auto arrivals = sparse_table<arrival_rows>(0);

} // namespace

uint8_t stairs_arrivalmatch(uint8_t arrival)
{
    return arrival < arrivals.size() ? arrivals[arrival] : 0;
}

void stairs_placeplayer(const level_type *level, int x, int y)
{
    player.x = static_cast<int16_t>(x);
    player.y = static_cast<int16_t>(y);
    place_window(level, x - MAPWIN_MARGIN, y - MAPWIN_MARGIN);
}

static bool is_staircase(const levelsquare &sq)
{
    return sq.type == TER_STAIRSUP || sq.type == TER_STAIRSDOWN;
}

// A staircase never replaces another one: that would cut a way between levels.
static bool stair_open(const level_type *level, int x, int y)
{
    return ispassable(level, x, y) && !is_staircase(level->loc[y][x]);
}

static bool stair_buildingfloor(const level_type *level, int x, int y)
{
    return level->loc[y][x].type == TER_FLOOR && ispassable(level, x, y);
}

void createstairs(level_type *level)
{
    int posx[6] = {0}, posy[6] = {0};
    bool placed[6] = {false};
    const _dungeonleveldef *d = player.dlevdef;
    if (level && d) {
        // The first town level is left over its edge, not by staircases up.
        const bool town = d->type == LEVEL_TOWN && d->level == 1;
        const struct {
            bool wanted;
            uint8_t number;
            uint16_t terrain;
        } stairs[5] = {
            {d->up && !town, STAIR_UP, TER_STAIRSUP},
            {d->down != nullptr, STAIR_DOWN, TER_STAIRSDOWN},
            {d->up2 && !town, STAIR_UP2, TER_STAIRSUP},
            {d->down2 != nullptr, STAIR_DOWN2, TER_STAIRSDOWN},
            {d->wx && d->wy && !town, STAIR_OUT, TER_STAIRSUP},
        };
        for (const auto &s : stairs) {
            if (!s.wanted)
                continue;
            int x, y;
            bool found;
            if (town && s.terrain == TER_STAIRSDOWN) {
                // Inside a building; a town whose buildings all failed still needs its way down.
                found = gen_randomsquare(level, 0, stair_buildingfloor, x, y) ||
                        gen_randomsquare(level, 0, stair_open, x, y);
            } else {
                found = gen_randomsquare(level, 0, stair_open, x, y);
            }
            if (!found)
                continue;
            levelsquare &sq = level->loc[y][x];
            sq.type = s.terrain;
            sq.flags |= terrains[s.terrain].flags;
            sq.state = s.number;
            placed[s.number] = true;
            posx[s.number] = x;
            posy[s.number] = y;
        }
    }
    const uint8_t on = stairs_arrivalmatch(player.arrival);
    if (on && placed[on])
        stairs_placeplayer(level, posx[on], posy[on]);
    else
        stairs_placeplayer(level, 0, 0);
}
