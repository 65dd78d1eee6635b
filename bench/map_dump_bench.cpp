// The level map page of a whole known level of 160 x 60, made and drawn into curses opened on
// /dev/null (and its cells alone), and a character dump of a well-stocked character made and written into a
// temporary start directory, file and rename included.
#include "bench_curses.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/session.h"
#include "creatures/state/conditions.h"
#include "creatures/state/quest_log.h"
#include "creatures/state/races.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "player/dump.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "random/dice.h"
#include "storage/directories.h"
#include "ui/message.h"
#include "world/generate.h"
#include "world/level_map.h"
#include "world/state/level.h"

namespace {

// Known squares of every rank, drawn at random: the blocks have something to choose.
level_type *known_level()
{
    auto *level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    initlevel(level, TER_ROCK, LEVEL_MAXX, LEVEL_MAXY);
    static const uint16_t kinds[] = {TER_FLOOR, TER_FLOOR, TER_FLOOR, TER_PASSAGE, TER_WALL, TER_ROCK,
                                     TER_DOOR,  TER_WATER, TER_ROAD,  TER_STAIRSDOWN};
    RC4RandomSetSeed(1);
    for (int y = 0; y < LEVEL_MAXY; y++)
        for (int x = 0; x < LEVEL_MAXX; x++) {
            set_terrain(level, x, y, kinds[RANDU(sizeof kinds / sizeof *kinds)]);
            level->loc[y][x].flags |= SQ_KNOWN;
        }
    return level;
}

// Goal: the whole page, made and drawn, below 500 us.
void BM_LevelMapPage(benchmark::State &state)
{
    BenchCurses curses;
    if (!curses.open()) {
        state.SkipWithError("curses cannot open on /dev/null");
        return;
    }
    level_type *level = known_level();
    player_init();
    player.x = 80;
    player.y = 30;
    player.dungeon = ENTRANCE_ABYSS;
    player.dlevdef = &Abyss[2];
    player.dlevel = 3;
    for (auto _ : state) {
        level_map_draw(level);
        benchmark::ClobberMemory();
    }
    freelevel(level);
    std::free(level);
}
BENCHMARK(BM_LevelMapPage)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The cells alone, without the screen: what the page costs before curses draws it.
void BM_LevelMapCells(benchmark::State &state)
{
    level_type *level = known_level();
    player_init();
    player.x = 80;
    player.y = 30;
    static level_map map;
    for (auto _ : state) {
        level_map_make(level, 80, 23, map);
        benchmark::DoNotOptimize(map.cell[0][0]);
    }
    freelevel(level);
    std::free(level);
}
BENCHMARK(BM_LevelMapCells)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

struct StartDir {
    std::string path;
    StartDir()
    {
        char templ[] = "/tmp/morvane-bench-XXXXXX";
        path = mkdtemp(templ);
    }
    ~StartDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A character some way into a game: skills, conditions, quests, a pack of forty piles with
// containers inside containers, a full history of messages, a level around him.
void stock_character()
{
    inititems();
    init_worldtables();
    init_creaturetables();
    player_init();
    my_strcpy(player.name, "Bencher", sizeof player.name);
    for (int k = 0; k < SKW_END; k++)
        skill_addnew(&player.skills, SKILLGROUP_WEAPON, k, 5 + 6 * k);
    for (int k = 0; k < SKG_END; k++)
        skill_addnew(&player.skills, SKILLGROUP_GENERIC, k, 3 * k);
    for (int k = 0; k < SKM_END; k++)
        skill_addnew(&player.skills, SKILLGROUP_MAGIC, k, 10 + k);
    cond_add(&player.conditions, COND_HUNGRY, 0);
    cond_add(&player.conditions, COND_BURDENED, 0);
    cond_add(&player.conditions, COND_CONFUSED, 500);
    for (int q = 0; q < QUEST_END; q++) {
        _questlist *entry = quest_createnode(&player.quests);
        entry->quest = static_cast<uint16_t>(q);
        entry->dungeon = ENTRANCE_SANTHEL;
        entry->level = 1;
        entry->flags = static_cast<uint16_t>(QUEST_TAKEN | (q ? QUEST_COMPLETED : 0));
        my_strcpy(entry->givername, "Oskarin", sizeof entry->givername);
    }
    for (int k = 0; k < 30; k++)
        inv_additem(&player.inv, k % 2 ? CAT_ARMOR : CAT_ONEHANDED, k % 8, 1 + k % 3, -1);
    for (int k = 0; k < 5; k++) {
        invnode *chest = inv_additem(&player.inv, CAT_CONTAINER, MISC_CHEST, 1, -1);
        invnode *bag = inv_additem(chest->item.contents, CAT_CONTAINER, MISC_BAG, 1, -1);
        inv_additem(bag->item.contents, CAT_ONEHANDED, k, 2, -1);
    }
    inv_calcweight(&player.inv);
    for (int k = 0; k < 60; k++)
        msg.vnewmsg(C_WHITE, "The orc number %d hits you, and your left hand is slightly injured!", k);
}

// Goal: the dump made and written, file and rename included, below 10 ms.
void BM_CharacterDump(benchmark::State &state)
{
    static StartDir dir;
    my_strcpy(FILE_STARTDIR, dir.path.c_str(), sizeof FILE_STARTDIR);
    stock_character();
    level_type *level = known_level();
    player.x = 80;
    player.y = 30;
    player.viewx = 50;
    player.viewy = 20;
    std::string path, why;
    for (auto _ : state) {
        if (!dump_write(level, DUMP_DEATH, path, why)) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    freelevel(level);
    std::free(level);
    // The character and its sixty messages go: the next benchmark would show them first.
    session_reset();
}
BENCHMARK(BM_CharacterDump)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
