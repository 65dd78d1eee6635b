// One level change: the current level written to its file and the next one read from its
// file (both levels visited before) or generated (the next one's file removed first).
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/state/races.h"
#include "items/state/create.h"
#include "player/state/player.h"
#include "player/travel.h"
#include "random/dice.h"
#include "storage/directories.h"
#include "ui/screen.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

// A start directory of its own under /tmp, removed at exit.
struct BenchDir {
    std::string path;
    BenchDir()
    {
        char templ[] = "/tmp/morvane-bench-XXXXXX";
        path = mkdtemp(templ);
        mkdir((path + "/morvane").c_str(), 0700);
        my_strcpy(FILE_STARTDIR, path.c_str(), sizeof FILE_STARTDIR);
        my_strcpy(FILE_HOMEDIR, path.c_str(), sizeof FILE_HOMEDIR);
    }
    ~BenchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// About 0.4 ms with both levels read from their files and 0.25 ms with the next one
// generated, on the development machine.
void BM_LevelChange(benchmark::State &state)
{
    const bool generate = state.range(0) != 0;
    static BenchDir dir;
    RC4RandomSetSeed(1);
    std::srand(1);
    inititems();
    init_worldtables();
    init_creaturetables();
    MINSIZEX = 61;
    MINSIZEY = 21;
    player_init();
    player.dungeon = ENTRANCE_TESTHOLE;
    player.dlevdef = &Testhole[1];
    player.dlevel = 2;
    player.arrival = STAIR_DOWN;
    c_level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    createlevel(c_level);
    // Both levels once, so that every change below finds a file.
    player.arrival = STAIR_DOWN;
    player_go_down(&c_level);
    player.arrival = STAIR_UP;
    player_go_up(&c_level);
    bool down = true;
    for (auto _ : state) {
        if (generate) {
            state.PauseTiming();
            std::remove((dir.path + "/morvane/" + (down ? "D01L03.dat" : "D01L02.dat")).c_str());
            state.ResumeTiming();
        }
        player.arrival = down ? STAIR_DOWN : STAIR_UP;
        if (down)
            player_go_down(&c_level);
        else
            player_go_up(&c_level);
        down = !down;
        benchmark::DoNotOptimize(c_level->loc[0]);
    }
    freelevel(c_level);
    std::free(c_level);
    c_level = nullptr;
}

} // namespace

BENCHMARK(BM_LevelChange)
    ->ArgName("generate")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
