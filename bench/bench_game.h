#pragma once
// A game made afresh for a benchmark, and the state that keeps a turn repeated a million
// times measuring the turn: no (more) of hunger, no question, no animation pause.
#include <cstdint>

#include "core/session.h"
#include "creatures/missile.h"
#include "creatures/state/conditions.h"
#include "creatures/state/creature.h"
#include "player/body.h"
#include "player/state/player.h"
#include "ui/screen.h"
#include "world/display.h"
#include "world/doors.h"
#include "world/state/level.h"
#include "world/traps.h"

// Half-way between two hunger thresholds: a turn repeated from here crosses none of them,
// and crossing one stops at a (more).
constexpr int32_t BENCH_NUTRITION = (NUTRITION_NORMAL + NUTRITION_SATIATED) / 2;

inline void bench_keep_fed()
{
    player.nutrition = BENCH_NUTRITION;
}

// Every part of the game new and a new player, fed; shots fly without their animation pause.
inline void bench_new_game()
{
    session_reset();
    player_init();
    bench_keep_fed();
    const int fed = nutrition_condition(BENCH_NUTRITION);
    if (fed >= 0)
        cond_add(&player.conditions, fed, 1);
    missile_delay = 0;
}

// The player on (x, y) with the map window centred on him as far as the level allows.
inline void bench_place(const level_type *level, int x, int y)
{
    player.x = static_cast<int16_t>(x);
    player.y = static_cast<int16_t>(y);
    place_window(level, x - MAPWIN_SIZEX / 2, y - MAPWIN_SIZEY / 2);
}

// A sprung trap pauses for its animation: the benchmarks' levels carry none. Returns how
// many there were.
inline int bench_remove_traps(level_type *level)
{
    int removed = 0;
    for (int y = 0; y < level->sizey; y++)
        for (int x = 0; x < level->sizex; x++) {
            levelsquare &sq = level->loc[y][x];
            if (sq.trap == TRAP_DISARMED)
                continue;
            removed++;
            sq.state &= static_cast<uint8_t>(~DOOR_TRAPPED);
            trap_remove(level, x, y);
        }
    return removed;
}

inline int bench_count_creatures(const level_type *level)
{
    int n = 0;
    for (const _levmonster *m = level->monsters; m; m = m->next)
        n++;
    return n;
}
