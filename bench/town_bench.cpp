// One step of the player in the town, with its turn and redraw.
#include "bench_curses.h"
#include "bench_game.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "core/base/direction.h"
#include "core/base/globals.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "time/gametime.h"
#include "ui/message.h"
#include "world/display.h"
#include "world/generate.h"
#include "world/movement.h"
#include "world/state/level.h"
#include "world/turn.h"

namespace {

// Goal: below 100 us; about 8 us on the development machine. Back and forth between two
// squares of open ground so that the window never scrolls. The clock is held at eight in the
// morning, so that every step is a step by day, with no hour to announce and no sunset to
// redraw for. Townsfolk walk about: one standing on the next square would be attacked (after
// a question, unless it is hostile), so the player rests that turn instead; "rests" is the
// share of such turns, "steps" the share of turns the player moved, "keys" the keys a (more)
// or a question read (none should).
void BM_TownStep(benchmark::State &state)
{
    bench_new_game();
    player.dungeon = ENTRANCE_SANTHEL;
    player.dlevdef = &town_santhel[0];
    player.dlevel = 1;
    player.sight = 15;
    RC4RandomSetSeed(7);
    auto *town = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    createlevel(town);
    c_level = town;
    bench_remove_traps(town);
    worldtime.set(1250, 5, 10, 8, 0);
    worldtime.set_events(true);
    const Gametime morning = worldtime;

    int sx = -1, sy = -1;
    for (int y = town->sizey / 2; y < town->sizey - 4 && sx < 0; y++)
        for (int x = town->sizex / 3; x < town->sizex - 5 && sx < 0; x++)
            if (town->loc[y][x].type == TER_GRASS && town->loc[y][x + 1].type == TER_GRASS)
                sx = x, sy = y;
    BenchCurses curses;
    if (sx < 0 || !curses.open()) {
        state.SkipWithError(sx < 0 ? "no open ground in the town" : "curses cannot open on /dev/null");
        c_level = nullptr;
        freelevel(town);
        std::free(town);
        return;
    }
    bench_place(town, sx, sy);
    do_redraw(town);
    int dir = DIR_EAST;
    uint64_t rests = 0, steps = 0;
    for (auto _ : state) {
        bench_keep_fed();
        worldtime = morning;
        const int x = player.x;
        const bool blocked = istheremonster(town, x + move_dx[dir], player.y + move_dy[dir]);
        rests += blocked;
        moveplayer(blocked ? DIR_NONE : dir, town, false);
        game_passturn(town, true, true);
        msg.update(); // what the command reader does before the next key
        steps += player.x != x;
        if (!blocked)
            dir = dir == DIR_EAST ? DIR_WEST : DIR_EAST;
    }
    const double turns = state.iterations() ? static_cast<double>(state.iterations()) : 1;
    state.counters["steps"] = static_cast<double>(steps) / turns;
    state.counters["rests"] = static_cast<double>(rests) / turns;
    state.counters["keys"] = static_cast<double>(curses.keys_read());
    worldtime.set_events(false);
    c_level = nullptr;
    freelevel(town);
    std::free(town);
}
BENCHMARK(BM_TownStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
