// Building a level of each type from nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/base/memory.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/screen.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

// About 50 us for a maze, 30 us for rooms and corridors, 27 us for chambers, 60 us for an
// easy maze, 53 us for the town and 11 us for a map-only level, on the development machine.
void BM_createlevel(benchmark::State &state)
{
    const int type = static_cast<int>(state.range(0));
    _dungeonleveldef above{"", 1, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    _dungeonleveldef below{"", 3, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    _dungeonleveldef here{"", 2, 0, static_cast<int16_t>(type), 0, 0, 0, &above, &below,
                          nullptr, nullptr};
    _dungeonleveldef *d = type == LEVEL_TOWN ? &town_santhel[0] : &here;
    _dungeonleveldef *saved = player.dlevdef;
    player.dlevdef = d;
    player.arrival = STAIR_DOWN;
    MINSIZEX = 61;
    MINSIZEY = 21;
    static level_type level;
    // The level is static and this function runs once per repetition and type, so what the
    // previous run left after freelevel is wiped before createlevel sees it.
    mem_clear(&level, sizeof level);
    uint32_t seed = 1;
    std::srand(1);
    for (auto _ : state) {
        // Seeds start again at 1 in each run, so repetitions begin with the same levels.
        RC4RandomSetSeed(seed++);
        createlevel(&level);
        benchmark::DoNotOptimize(level.loc[0]);
    }
    freelevel(&level);
    player.dlevdef = saved;
}

} // namespace

BENCHMARK(BM_createlevel)
    ->ArgName("type")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(128)
    ->Arg(254)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
