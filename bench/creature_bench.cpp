// The creatures of a generated dungeon level: one time slice of all 30 of them, and one whole
// turn of the player (a step, the turn with the creatures acting, vision and the redraw).
#include "bench_curses.h"
#include "bench_game.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "core/base/direction.h"
#include "core/base/globals.h"
#include "creatures/behaviour.h"
#include "creatures/create.h"
#include "creatures/state/monster.h"
#include "items/state/create.h"
#include "player/state/classes.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/display.h"
#include "world/generate.h"
#include "world/movement.h"
#include "world/state/level.h"
#include "world/turn.h"

namespace {

constexpr int CREATURES = 30;
constexpr int16_t NEUTRAL = 6000;

// The actions of all creatures so far.
uint64_t actions(const level_type *level)
{
    uint64_t n = 0;
    for (const _levmonster *m = level->monsters; m; m = m->next)
        n += m->turns;
    return n;
}

double per_iteration(const benchmark::State &state, uint64_t n)
{
    return state.iterations() ? static_cast<double>(n) / static_cast<double>(state.iterations()) : 0;
}

// A rooms-and-corridors level of the first dungeon with exactly 30 creatures and no traps, the
// player in the middle of its largest room, away from the doorways creatures pass through,
// with an open square east of him. Every creature is of neutral alignment, as the player is:
// none turns hostile on sight, so the turns stay turns of creatures walking about, never a
// fight that would kill the player or stop at a (more) of blows.
struct Dungeon {
    level_type *level = nullptr;
    bool placed = false;
    _dungeonleveldef above{"", 1, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    _dungeonleveldef below{"", 3, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    // Holds the addresses of its two neighbours and is itself pointed to by player.dlevdef, so a
    // Dungeon has to stay where it was built for as long as the player's level is used.
    _dungeonleveldef here{"", 2, 0, LEVEL_ROOMS, 0, 0, 0, &above, &below, nullptr, nullptr};

    Dungeon()
    {
        bench_new_game();
        init_classes();
        inititems();
        player.level = 3;
        player.sight = 15;
        player.light = 4;
        player.dungeon = 1;
        player.dlevdef = &here;
        player.dlevel = 2;
        player.arrival = STAIR_DOWN;
        MINSIZEX = 61;
        MINSIZEY = 21;
        RC4RandomSetSeed(11);
        std::srand(1);
        level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
        createlevel(level);
        c_level = level;
        bench_remove_traps(level);
        const _roomdef *room = nullptr;
        for (int r = 0; r < level->roomcount && r < LEVEL_MAXROOMS; r++)
            if (!room || area(level->room[r]) > area(*room))
                room = &level->room[r];
        if (!room)
            return;
        const int x = (room->x1 + room->x2) / 2, y = (room->y1 + room->y2) / 2;
        auto walk = [&](int cx, int cy) { return cy == y && (cx == x || cx == x + 1); };
        for (_levmonster *m = level->monsters, *next; m; m = next) {
            next = m->next;
            if (walk(m->x, m->y) || bench_count_creatures(level) > CREATURES)
                level_removemonster(level, m);
        }
        for (int tries = 0; bench_count_creatures(level) < CREATURES && tries < 100000; tries++) {
            const int cx = 1 + RANDU(static_cast<uint16_t>(level->sizex - 2));
            const int cy = 1 + RANDU(static_cast<uint16_t>(level->sizey - 2));
            if (ispassable(level, cx, cy) && !istheremonster(level, cx, cy) && !walk(cx, cy))
                monster_add(level, cx, cy, 0);
        }
        for (_levmonster *m = level->monsters; m; m = m->next)
            m->info.align = NEUTRAL;
        placed = ispassable(level, x, y) && ispassable(level, x + 1, y);
        if (placed)
            bench_place(level, x, y);
    }
    static int area(const _roomdef &r) { return (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1); }
    bool ready() const { return placed && bench_count_creatures(level) == CREATURES; }
    ~Dungeon()
    {
        c_level = nullptr;
        freelevel(level);
        std::free(level);
    }
};

// About 1.1 us on the development machine.
void BM_HandleMonstersSlice(benchmark::State &state)
{
    Dungeon d;
    if (!d.ready()) {
        state.SkipWithError("the level has no room for 30 creatures");
        return;
    }
    const uint64_t acted = actions(d.level);
    for (auto _ : state) {
        handle_monsters(d.level, 1);
        benchmark::DoNotOptimize(d.level->monsters);
    }
    state.counters["creatures"] = bench_count_creatures(d.level);
    state.counters["acts"] = per_iteration(state, actions(d.level) - acted);
}
BENCHMARK(BM_HandleMonstersSlice)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Goal: below 200 us; about 25 us on the development machine. Back and forth between two open
// squares: the step, then the turn the main loop passes. A creature standing on the next
// square would be attacked: the player rests that turn instead, and "rests" is the share of
// such turns. "acts" counts the actions of the creatures per turn, "keys" the keys a (more)
// or a question read (none should).
void BM_PlayerTurnWithCreatures(benchmark::State &state)
{
    Dungeon d;
    BenchCurses curses;
    if (!d.ready() || !curses.open()) {
        state.SkipWithError("no level with 30 creatures, or curses cannot open on /dev/null");
        return;
    }
    do_redraw(d.level);
    const uint64_t acted = actions(d.level);
    int dir = DIR_EAST;
    uint64_t rests = 0;
    for (auto _ : state) {
        bench_keep_fed();
        const bool blocked = istheremonster(d.level, player.x + move_dx[dir], player.y + move_dy[dir]);
        rests += blocked;
        moveplayer(blocked ? DIR_NONE : dir, d.level, false);
        game_passturn(d.level, true, false);
        msg.update(); // what the command reader does before the next key
        if (!blocked)
            dir = dir == DIR_EAST ? DIR_WEST : DIR_EAST;
    }
    int hostile = 0;
    for (const _levmonster *m = d.level->monsters; m; m = m->next)
        hostile += (m->info.status & ST_HOSTILE) != 0;
    state.counters["creatures"] = bench_count_creatures(d.level);
    state.counters["hostile"] = hostile;
    state.counters["acts"] = per_iteration(state, actions(d.level) - acted);
    state.counters["rests"] = per_iteration(state, rests);
    state.counters["keys"] = static_cast<double>(curses.keys_read());
}
BENCHMARK(BM_PlayerTurnWithCreatures)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
