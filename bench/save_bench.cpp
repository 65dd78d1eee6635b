// One save of a game with ten visited levels: the current level and the player file
// written, every level file packed and the pack compressed into the save file.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/state/races.h"
#include "items/state/create.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "storage/directories.h"
#include "storage/savegame.h"
#include "storage/tmpfile.h"
#include "ui/screen.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

struct SaveDir {
    std::string path;
    SaveDir()
    {
        char templ[] = "/tmp/morvane-bench-XXXXXX";
        path = mkdtemp(templ);
        mkdir((path + "/morvane").c_str(), 0700);
    }
    ~SaveDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// About 2 ms (1.3 ms of it CPU time) on the development machine.
void BM_SaveTenLevels(benchmark::State &state)
{
    static SaveDir dir;
    my_strcpy(FILE_STARTDIR, dir.path.c_str(), sizeof FILE_STARTDIR);
    my_strcpy(FILE_HOMEDIR, dir.path.c_str(), sizeof FILE_HOMEDIR);
    RC4RandomSetSeed(1);
    std::srand(1);
    inititems();
    init_worldtables();
    init_creaturetables();
    MINSIZEX = 61;
    MINSIZEY = 21;
    player_init();
    my_strcpy(player.name, "Bencher", sizeof player.name);
    c_level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    // Ten generated levels of the deep dungeon, each in its file; the last one is current.
    player.dungeon = ENTRANCE_ABYSS;
    for (int k = 0; k < 9; k++) {
        player.dlevdef = &Abyss[k];
        player.dlevel = Abyss[k].level;
        player.arrival = STAIR_DOWN;
        createlevel(c_level);
        chdir_totempdir();
        save_tmpfile(c_level, levelfile_dungeon(player.dungeon), player.dlevel);
    }
    player.dlevdef = &Abyss[8];
    player.dlevel = 9;
    createlevel(c_level);
    for (auto _ : state)
        benchmark::DoNotOptimize(save(true));
    freelevel(c_level);
    std::free(c_level);
    c_level = nullptr;
}

} // namespace

BENCHMARK(BM_SaveTenLevels)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
