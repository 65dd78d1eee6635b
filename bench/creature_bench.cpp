// The creatures of a generated dungeon level: one time slice of all 30 of them, and one whole
// turn of the player (a step, the turn with the creatures acting, vision and the redraw).
#include "bench_curses.h"

#include <benchmark/benchmark.h>

#include <curses.h>

#include <cstdio>
#include <cstdlib>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/behaviour.h"
#include "creatures/create.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "items/state/create.h"
#include "player/experience.h"
#include "player/state/classes.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "storage/config.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/display.h"
#include "world/generate.h"
#include "world/movement.h"
#include "world/state/level.h"
#include "world/turn.h"

namespace {

constexpr int CREATURES = 30;

int count_creatures(const level_type *level)
{
    int n = 0;
    for (const _levmonster *m = level->monsters; m; m = m->next)
        n++;
    return n;
}

// A rooms-and-corridors level of the first dungeon with exactly 30 creatures, the player on an
// open square with another open square east of it.
struct Dungeon {
    level_type *level = nullptr;
    _dungeonleveldef above{"", 1, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    _dungeonleveldef below{"", 3, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    _dungeonleveldef here{"", 2, 0, LEVEL_ROOMS, 0, 0, 0, &above, &below, nullptr, nullptr};

    Dungeon()
    {
        config_init();
        init_tables();
        init_exptable();
        init_creaturetables();
        init_classes();
        inititems();
        mem_clear(&player, sizeof player);
        for (auto &s : player.stats)
            s = {50, 0, 0, 0, 99};
        player.stats[STAT_SPD] = {100, 0, 0, 0, 180};
        player.timer = 1000;
        player.tactic = TACTIC_NORMAL;
        player.wallmsg = -1;
        player.room = -1;
        player.nutrition = 19200;
        player.level = 3;
        player.alive = 1;
        player.pcolor = 9;
        player.sight = 15;
        player.light = 4;
        player.dungeon = 1;
        player.dlevdef = &here;
        player.arrival = STAIR_DOWN;
        MINSIZEX = 61;
        MINSIZEY = 21;
        RC4RandomSetSeed(11);
        std::srand(1);
        level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
        createlevel(level);
        c_level = level;
        while (count_creatures(level) > CREATURES)
            level_removemonster(level, level->monsters);
        for (int tries = 0; count_creatures(level) < CREATURES && tries < 100000; tries++) {
            const int x = 1 + RANDU(static_cast<uint16_t>(level->sizex - 2));
            const int y = 1 + RANDU(static_cast<uint16_t>(level->sizey - 2));
            if (ispassable(level, x, y) && !istheremonster(level, x, y))
                monster_add(level, x, y, 0);
        }
        for (int y = 1; y < level->sizey - 1; y++)
            for (int x = 1; x < level->sizex - 2; x++)
                if (ispassable(level, x, y) && ispassable(level, x + 1, y) && !istheremonster(level, x, y) &&
                    !istheremonster(level, x + 1, y) && level->loc[y][x].type == TER_FLOOR) {
                    place(x, y);
                    return;
                }
    }
    void place(int x, int y)
    {
        int vx = x - MAPWIN_SIZEX / 2, vy = y - MAPWIN_SIZEY / 2;
        vx = clamp_to(vx, 0, level->sizex - MAPWIN_SIZEX);
        vy = clamp_to(vy, 0, level->sizey - MAPWIN_SIZEY);
        player.x = static_cast<int16_t>(x);
        player.y = static_cast<int16_t>(y);
        player.viewx = static_cast<int16_t>(vx);
        player.viewy = static_cast<int16_t>(vy);
        player.scrx = static_cast<uint8_t>(x - vx + 1);
        player.scry = static_cast<uint8_t>(y - vy + 1);
    }
    ~Dungeon()
    {
        c_level = nullptr;
        freelevel(level);
        std::free(level);
    }
};

void BM_HandleMonstersSlice(benchmark::State &state)
{
    Dungeon d;
    if (count_creatures(d.level) != CREATURES) {
        state.SkipWithError("the level has no room for 30 creatures");
        return;
    }
    for (auto _ : state) {
        handle_monsters(d.level, 1);
        benchmark::DoNotOptimize(d.level->monsters);
    }
    state.counters["creatures"] = count_creatures(d.level);
}
BENCHMARK(BM_HandleMonstersSlice)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Back and forth between two open squares: the step, then the turn the main loop passes.
void BM_PlayerTurnWithCreatures(benchmark::State &state)
{
    Dungeon d;
    BenchCurses curses;
    if (count_creatures(d.level) != CREATURES || !curses.open()) {
        state.SkipWithError("no level with 30 creatures, or curses cannot open on /dev/null");
        return;
    }
    do_redraw(d.level);
    int dir = 6;
    for (auto _ : state) {
        moveplayer(dir, d.level, false);
        game_passturn(d.level, true, false);
        msg.update(); // what the command reader does before the next key
        dir = dir == 6 ? 4 : 6;
    }
    state.counters["creatures"] = count_creatures(d.level);
}
BENCHMARK(BM_PlayerTurnWithCreatures)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
