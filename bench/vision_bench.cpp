// The sight pass from many floor squares of generated rooms-and-corridors levels of the largest
// size, in two lights: daylight outside, where everything within sight is lit, and underground
// with a torch in rooms lit all over, where only what is lit is seen. Each light is measured in
// the map window drawn into curses, as a turn has it, and with the window as large as the
// level and no screen, the area libtcod's shadow-casting field of view covers; with libtcod
// installed that runs on the same squares and radii. "seen" is the mean number of squares in
// view after a pass from each spot, taken after the timing.
#include "bench_curses.h"
#include "bench_game.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/base/globals.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "time/gametime.h"
#include "ui/screen.h"
#include "world/generate.h"
#include "world/state/level.h"
#include "world/vision.h"

#ifdef MORVANE_HAVE_LIBTCOD
#include <libtcod/fov.h>
#endif

namespace {

constexpr int LEVELS = 10;
constexpr int SQUARES_PER_LEVEL = 100;
constexpr int TORCH = 3; // the light radius the player carries underground

struct Spot {
    int level, x, y;
};

// Every square of a room and its walls lit as by torches: seen from anywhere in sight.
void light_rooms(level_type *level)
{
    for (int r = 0; r < level->roomcount && r < LEVEL_MAXROOMS; r++) {
        const _roomdef &room = level->room[r];
        for (int y = room.y1 - 1; y <= room.y2 + 1; y++)
            for (int x = room.x1 - 1; x <= room.x2 + 1; x++)
                if (levelsquare *sq = level_square(level, x, y))
                    sq->flags |= SQ_TORCHLIT;
    }
}

struct Levels {
    std::vector<level_type *> levels;
    std::vector<Spot> spots;

    Levels()
    {
        bench_new_game();
        const int16_t minx = MINSIZEX, miny = MINSIZEY;
        MINSIZEX = LEVEL_MAXX - 1;
        MINSIZEY = LEVEL_MAXY - 1;
        player.dungeon = 1;
        player.dlevdef = &Testhole[0]; // rooms and corridors
        for (int k = 0; k < LEVELS; k++) {
            RC4RandomSetSeed(1000 + k);
            auto *level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
            createlevel(level);
            light_rooms(level);
            levels.push_back(level);
            int found = 0;
            for (int tries = 0; found < SQUARES_PER_LEVEL && tries < 100000; tries++) {
                int x = RANDU(static_cast<uint16_t>(level->sizex)), y = RANDU(static_cast<uint16_t>(level->sizey));
                uint16_t t = level->loc[y][x].type;
                if ((t == TER_FLOOR || t == TER_PASSAGE) && ispassable(level, x, y)) {
                    spots.push_back({k, x, y});
                    found++;
                }
            }
        }
        MINSIZEX = minx;
        MINSIZEY = miny;
        msg.notice();
    }
    ~Levels()
    {
        for (auto *level : levels) {
            freelevel(level);
            std::free(level);
        }
    }
};

Levels &shared_levels()
{
    static Levels levels;
    return levels;
}

enum class Light { daylight, lit_rooms };

// Outside at noon, or in the first dungeon with a torch; the sight range from the argument.
void light_up(Light light, int sight)
{
    bench_new_game();
    if (light == Light::daylight) {
        player.dungeon = 0;
        player.dlevdef = &Outworld[0];
    } else {
        player.dungeon = 1;
        player.dlevdef = &Testhole[0];
        player.light = TORCH;
    }
    player.sight = static_cast<uint8_t>(sight);
    worldtime.set(1250, 5, 10, 12, 0);
}

void pass_from(Levels &lv, const Spot &s)
{
    bench_place(lv.levels[s.level], s.x, s.y);
    player_los_old(lv.levels[s.level], s.x, s.y);
}

// One pass per spot in turn.
void run_sight_passes(benchmark::State &state, Levels &lv)
{
    size_t k = 0;
    for (auto _ : state) {
        pass_from(lv, lv.spots[k]);
        if (++k == lv.spots.size())
            k = 0;
        benchmark::ClobberMemory();
    }
}

// The mean number of squares in view after a pass from each spot, every level cleared of
// its in-view marks first.
double mean_seen(Levels &lv)
{
    long seen = 0;
    for (const Spot &s : lv.spots) {
        level_type *level = lv.levels[s.level];
        for (int y = 0; y < level->sizey; y++)
            for (int x = 0; x < level->sizex; x++)
                level->loc[y][x].flags &= static_cast<uint16_t>(~SQ_INVIEW);
        pass_from(lv, s);
        for (int y = 0; y < level->sizey; y++)
            for (int x = 0; x < level->sizex; x++)
                seen += (level->loc[y][x].flags & SQ_INVIEW) != 0;
    }
    return static_cast<double>(seen) / static_cast<double>(lv.spots.size());
}

// In the map window as a turn draws it. About 0.8 us at sight 10 and 1.6 us at sight 48 on the
// development machine, in either light.
template <Light L> void BM_SightPass(benchmark::State &state)
{
    Levels &lv = shared_levels();
    light_up(L, static_cast<int>(state.range(0)));
    BenchCurses curses;
    if (!curses.open()) {
        state.SkipWithError("curses cannot open on /dev/null");
        return;
    }
    run_sight_passes(state, lv);
    state.counters["seen"] = mean_seen(lv);
}
BENCHMARK(BM_SightPass<Light::daylight>)
    ->Name("BM_SightPass/daylight")
    ->Arg(10)
    ->Arg(48)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SightPass<Light::lit_rooms>)
    ->Name("BM_SightPass/litrooms")
    ->Arg(10)
    ->Arg(48)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The window as large as the level and no screen: the computation over the whole level, the
// area libtcod's pass covers. About 0.8 us at sight 10 and 5 us at sight 48 on the development
// machine, in either light.
template <Light L> void BM_SightPassWholeLevel(benchmark::State &state)
{
    Levels &lv = shared_levels();
    light_up(L, static_cast<int>(state.range(0)));
    const int16_t cols = MAPWIN_SIZEX, rows = MAPWIN_SIZEY;
    MAPWIN_SIZEX = LEVEL_MAXX;
    MAPWIN_SIZEY = LEVEL_MAXY;
    run_sight_passes(state, lv);
    state.counters["seen"] = mean_seen(lv);
    MAPWIN_SIZEX = cols;
    MAPWIN_SIZEY = rows;
}
BENCHMARK(BM_SightPassWholeLevel<Light::daylight>)
    ->Name("BM_SightPassWholeLevel/daylight")
    ->Arg(10)
    ->Arg(48)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SightPassWholeLevel<Light::lit_rooms>)
    ->Name("BM_SightPassWholeLevel/litrooms")
    ->Arg(10)
    ->Arg(48)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

#ifdef MORVANE_HAVE_LIBTCOD
// The yardstick of the whole-level passes: the same levels, spots and radii.
void BM_TcodShadowFov(benchmark::State &state)
{
    Levels &lv = shared_levels();
    std::vector<TCOD_Map *> maps;
    for (auto *level : lv.levels) {
        TCOD_Map *m = TCOD_map_new(level->sizex, level->sizey);
        for (int y = 0; y < level->sizey; y++)
            for (int x = 0; x < level->sizex; x++) {
                bool open = level->loc[y][x].flags & SQ_OPEN;
                TCOD_map_set_properties(m, x, y, open, open);
            }
        maps.push_back(m);
    }
    const int radius = static_cast<int>(state.range(0));
    size_t k = 0;
    for (auto _ : state) {
        const Spot &s = lv.spots[k];
        if (++k == lv.spots.size())
            k = 0;
        TCOD_map_compute_fov(maps[s.level], s.x, s.y, radius, true, FOV_SHADOW);
        benchmark::ClobberMemory();
    }
    long seen = 0;
    for (const Spot &s : lv.spots) {
        TCOD_map_compute_fov(maps[s.level], s.x, s.y, radius, true, FOV_SHADOW);
        const level_type *level = lv.levels[s.level];
        for (int y = 0; y < level->sizey; y++)
            for (int x = 0; x < level->sizex; x++)
                seen += TCOD_map_is_in_fov(maps[s.level], x, y);
    }
    state.counters["seen"] = static_cast<double>(seen) / static_cast<double>(lv.spots.size());
    for (auto *m : maps)
        TCOD_map_delete(m);
}
BENCHMARK(BM_TcodShadowFov)->Arg(10)->Arg(48)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
#endif

} // namespace
