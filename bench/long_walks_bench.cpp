// The player's long walks on generated 160x60 rooms-and-corridors levels known all over: the
// route of a travel from corner to corner, the search of one explore step (half the level
// known, and all of it, when the whole level is searched to find nothing), and a step of a
// travel beside a step of the game's own walk with the turn each takes.
//
// Goals: the travel route and one explore step below 1 ms each.
#include "bench_curses.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/base/configvars.h"
#include "core/base/direction.h"
#include "core/base/memory.h"
#include "creatures/state/path.h"
#include "player/explore.h"
#include "player/route.h"
#include "player/state/player.h"
#include "player/travel_to.h"
#include "random/dice.h"
#include "storage/config.h"
#include "ui/message.h"
#include "world/display.h"
#include "world/generate.h"
#include "world/movement.h"
#include "world/state/level.h"
#include "world/turn.h"

namespace {

struct Known {
    level_type *level = nullptr;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // the open squares nearest two opposite corners
};

// The open square nearest a corner, scanning diagonals outwards.
bool nearest(const level_type *level, int cx, int cy, int &x, int &y)
{
    for (int r = 0; r < level->sizex + level->sizey; r++)
        for (int dx = 0; dx <= r; dx++) {
            x = cx ? cx - dx : dx;
            y = cy ? cy - (r - dx) : r - dx;
            if (x > 0 && y > 0 && x < level->sizex - 1 && y < level->sizey - 1 && ispassable(level, x, y))
                return true;
        }
    return false;
}

void place_player(const level_type *level, int x, int y)
{
    player.x = static_cast<int16_t>(x);
    player.y = static_cast<int16_t>(y);
    place_window(level, x - MAPWIN_SIZEX / 2, y - MAPWIN_SIZEY / 2);
}

// Levels whose corners are joined, known all over (the columns from `known_to` on unknown),
// the doors open, untrapped, and the rooms unnamed, so that a walk across meets nothing to stop
// for; no hunger either: its messages and a trap's wait for a key the benchmark cannot give.
std::vector<Known> levels(int known_to = LEVEL_MAXX)
{
    config_init();
    CONFIGVARS.CHEAT = 1;
    mem_clear(&player, sizeof player);
    for (auto &s : player.stats)
        s = {50, 0, 0, 0, 99};
    player.stats[STAT_SPD] = {100, 0, 0, 0, 180};
    player.timer = PLAYER_TIMEBUDGET;
    player.tactic = 3;
    player.wallmsg = -1;
    player.room = -1;
    player.nutrition = 14000;
    player.alive = 1;
    player.pcolor = 9;
    player.sight = 10;
    player.light = 4;
    player.dungeon = 1;
    player.dlevdef = &Testhole[0];
    std::vector<Known> out;
    for (uint32_t seed = 1; out.size() < 4 && seed < 100; seed++) {
        RC4RandomSetSeed(seed);
        auto *level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
        initlevel(level, TER_ROCK, LEVEL_MAXX, LEVEL_MAXY);
        roomylevel(level);
        level->roomcount = 0;
        for (int y = 0; y < level->sizey; y++)
            for (int x = 0; x < level->sizex; x++) {
                if (level->loc[y][x].type == TER_DOOR || level->loc[y][x].type == TER_SECRETDOOR)
                    set_terrain(level, x, y, TER_OPENDOOR);
                level->loc[y][x].trap = 0;
                level->loc[y][x].flags |= SQ_KNOWN;
            }
        Known k{level};
        _pathnode *p = nullptr;
        bool joined = nearest(level, 0, 0, k.x1, k.y1) && nearest(level, 159, 59, k.x2, k.y2);
        if (joined) {
            place_player(level, k.x1, k.y1);
            joined = route_to(level, k.x2, k.y2, ROUTE_THROUGH_CREATURES, &p) && p;
        }
        path_clear(&p);
        for (int y = 0; y < level->sizey; y++)
            for (int x = known_to; x < level->sizex; x++)
                level->loc[y][x].flags &= static_cast<uint16_t>(~SQ_KNOWN);
        if (joined) {
            out.push_back(k);
        } else {
            freelevel(level);
            std::free(level);
        }
    }
    msg.notice();
    return out;
}

void free_levels(std::vector<Known> &all)
{
    c_level = nullptr;
    for (Known &k : all) {
        freelevel(k.level);
        std::free(k.level);
    }
}

void BM_TravelRouteCornerToCorner(benchmark::State &state)
{
    std::vector<Known> all = levels();
    if (all.empty()) {
        state.SkipWithError("no level joins its corners");
        return;
    }
    std::size_t k = 0, steps = 0, n = 0;
    for (auto _ : state) {
        const Known &l = all[k++ % all.size()];
        place_player(l.level, l.x1, l.y1);
        _pathnode *p = nullptr;
        benchmark::DoNotOptimize(route_to(l.level, l.x2, l.y2, 0, &p));
        for (const _pathnode *s = p; s; s = s->next)
            steps++;
        n++;
        path_clear(&p);
    }
    state.counters["steps"] = n ? static_cast<double>(steps) / static_cast<double>(n) : 0;
    free_levels(all);
}
BENCHMARK(BM_TravelRouteCornerToCorner)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// From the corner where the level is known: half known, the nearest unknown ground lies half
// way across; all known, every square is searched and none is beside unknown ground.
void BM_ExploreStepSearch(benchmark::State &state)
{
    std::vector<Known> all = levels(static_cast<int>(state.range(0)));
    if (all.empty()) {
        state.SkipWithError("no level joins its corners");
        return;
    }
    std::size_t k = 0, found = 0, n = 0;
    for (auto _ : state) {
        const Known &l = all[k++ % all.size()];
        c_level = l.level;
        place_player(l.level, l.x1, l.y1);
        _pathnode *p = nullptr;
        found += explore_route(l.level, &p);
        n++;
        path_clear(&p);
    }
    state.counters["found"] = n ? static_cast<double>(found) / static_cast<double>(n) : 0;
    free_levels(all);
}
BENCHMARK(BM_ExploreStepSearch)
    ->Arg(LEVEL_MAXX / 2)
    ->Arg(LEVEL_MAXX)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The game's own walk: a step east and back with the turn after each, as walk mode takes it.
void BM_WalkStep(benchmark::State &state)
{
    std::vector<Known> all = levels();
    BenchCurses curses;
    if (all.empty() || !curses.open()) {
        state.SkipWithError("no level, or curses cannot open on /dev/null");
        free_levels(all);
        return;
    }
    level_type *level = all[0].level;
    c_level = level;
    int x = 0, y = 0;
    for (int yy = 1; yy < level->sizey - 1 && !x; yy++)
        for (int xx = 1; xx < level->sizex - 2 && !x; xx++)
            if (ispassable(level, xx, yy) && ispassable(level, xx + 1, yy))
                x = xx, y = yy;
    place_player(level, x, y);
    do_redraw(level);
    int dir = DIR_EAST;
    for (auto _ : state) {
        moveplayer(dir, level, true);
        game_passturn(level, true, true);
        msg.update();
        dir = dir == DIR_EAST ? DIR_WEST : DIR_EAST;
    }
    free_levels(all);
}
BENCHMARK(BM_WalkStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A travel from corner to corner, each step with its route and its turn; the time per step.
void BM_TravelStep(benchmark::State &state)
{
    std::vector<Known> all = levels();
    BenchCurses curses;
    if (all.empty() || !curses.open()) {
        state.SkipWithError("no level, or curses cannot open on /dev/null");
        free_levels(all);
        return;
    }
    std::size_t k = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        const Known &l = all[k++ % all.size()];
        c_level = l.level;
        place_player(l.level, l.x1, l.y1);
        do_redraw(l.level);
        const uint32_t before = player.moves;
        player_travelto(l.level, l.x2, l.y2);
        steps += player.moves - before;
        msg.update();
    }
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    free_levels(all);
}
BENCHMARK(BM_TravelStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
