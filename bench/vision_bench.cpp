// The sight pass from many floor squares of generated rooms-and-corridors levels, drawn into
// curses opened on /dev/null.
// With libtcod installed its shadow-casting field of view runs on the same squares and radii.
#include "bench_curses.h"

#include <benchmark/benchmark.h>

#include <curses.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "storage/config.h"
#include "time/gametime.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/display.h"
#include "world/generate.h"
#include "world/movement.h"
#include "world/state/level.h"
#include "world/turn.h"
#include "world/vision.h"

#ifdef MORVANE_HAVE_LIBTCOD
#include <libtcod/fov.h>
#endif

namespace {

constexpr int LEVELS = 10;
constexpr int SQUARES_PER_LEVEL = 100;

struct Spot {
    int level, x, y;
};

void player_defaults()
{
    mem_clear(&player, sizeof player);
    for (auto &s : player.stats)
        s = {50, 0, 0, 0, 99};
    player.stats[STAT_SPD] = {100, 0, 0, 0, 180};
    player.timer = 1000;
    player.tactic = TACTIC_NORMAL;
    player.wallmsg = -1;
    player.room = -1;
    player.nutrition = 19200;
    player.level = 1;
    player.alive = 1;
    player.pcolor = 9;
}

// The map window as the staircase placement leaves it, clamped to the level.
void centre_window(const level_type *level, int x, int y)
{
    int vx = x - MAPWIN_SIZEX / 2, vy = y - MAPWIN_SIZEY / 2;
    if (vx > level->sizex - MAPWIN_SIZEX)
        vx = level->sizex - MAPWIN_SIZEX;
    if (vy > level->sizey - MAPWIN_SIZEY)
        vy = level->sizey - MAPWIN_SIZEY;
    if (vx < 0)
        vx = 0;
    if (vy < 0)
        vy = 0;
    player.x = static_cast<int16_t>(x);
    player.y = static_cast<int16_t>(y);
    player.viewx = static_cast<int16_t>(vx);
    player.viewy = static_cast<int16_t>(vy);
    player.scrx = static_cast<uint8_t>(x - vx + 1);
    player.scry = static_cast<uint8_t>(y - vy + 1);
}

struct Levels {
    std::vector<level_type *> levels;
    std::vector<Spot> spots;

    Levels()
    {
        config_init();
        player_defaults();
        player.dungeon = 1;
        player.dlevdef = &Testhole[0]; // rooms and corridors
        for (int k = 0; k < LEVELS; k++) {
            RC4RandomSetSeed(1000 + k);
            auto *level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
            createlevel(level);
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

// Daylight on the wilderness map, so the whole pass runs; one pass per spot in turn.
void run_sight_passes(benchmark::State &state, Levels &lv)
{
    player_defaults();
    player.dungeon = 0;
    player.dlevdef = &Outworld[0];
    player.sight = static_cast<uint8_t>(state.range(0));
    worldtime.set(1250, 5, 10, 12, 0);
    size_t k = 0;
    for (auto _ : state) {
        const Spot &s = lv.spots[k];
        if (++k == lv.spots.size())
            k = 0;
        centre_window(lv.levels[s.level], s.x, s.y);
        player_los_old(lv.levels[s.level], s.x, s.y);
        benchmark::ClobberMemory();
    }
}

// In daylight outside every square within sight is computed and drawn: the full work.
void BM_SightPass(benchmark::State &state)
{
    Levels &lv = shared_levels();
    BenchCurses curses;
    if (!curses.open()) {
        state.SkipWithError("curses cannot open on /dev/null");
        return;
    }
    run_sight_passes(state, lv);
}
BENCHMARK(BM_SightPass)->Arg(10)->Arg(48)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same passes with no screen open: the computation alone, for comparison with the above.
void BM_SightPassComputeOnly(benchmark::State &state)
{
    Levels &lv = shared_levels();
    run_sight_passes(state, lv);
}
BENCHMARK(BM_SightPassComputeOnly)->Arg(10)->Arg(48)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

#ifdef MORVANE_HAVE_LIBTCOD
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
    for (auto *m : maps)
        TCOD_map_delete(m);
}
BENCHMARK(BM_TcodShadowFov)->Arg(10)->Arg(48)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
#endif

} // namespace
