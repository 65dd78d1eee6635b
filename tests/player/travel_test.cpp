// Level changes: the level left is kept in its file and found again as it was, the player
// arrives on the matching staircase, and first visits are counted once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/base/globals.h"
#include "core/editor.h"
#include "creatures/state/monster.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "player/travel.h"
#include "random/dice.h"
#include "storage/directories.h"
#include "storage/mapfile.h"
#include "storage/storage_fixture.h"
#include "storage/tmpfile.h"
#include "support/game_state.h"
#include "support/test_map.h"
#include "time/gametime.h"
#include "ui/message.h"
#include "world/doors.h"
#include "world/state/level.h"

namespace {

void clear_visits()
{
    for (_dungeonleveldef *chain : {Testhole, Abyss, Bottoms, town_santhel, Outworld})
        for (_dungeonleveldef *d = chain; d->name; d++)
            d->flags = 0;
    for (_dungeondef &d : dungeonlist)
        d.flags = 0;
}

class TravelTest : public StartDirTest {
protected:
    void SetUp() override
    {
        StartDirTest::SetUp();
        reset_game_state();
        my_strcpy(FILE_STARTDIR, dir.c_str(), sizeof FILE_STARTDIR);
        my_strcpy(FILE_HOMEDIR, dir.c_str(), sizeof FILE_HOMEDIR);
        ASSERT_EQ(mkdir((dir / "morvane").c_str(), 0700), 0);
        clear_visits();
        testmap::reset_player(3, 3);
        c_level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    }
    void TearDown() override
    {
        freelevel(c_level);
        std::free(c_level);
        c_level = nullptr;
        clear_visits();
        StartDirTest::TearDown();
    }

    // The first level of the primitive dungeon, drawn by hand: a way down at (3, 3), a way
    // up at (8, 2), a door, an item and a creature.
    void first_level()
    {
        initlevel(c_level, TER_WALL, 12, 7);
        for (int y = 1; y < 6; y++)
            for (int x = 1; x < 11; x++)
                set_terrain(c_level, x, y, TER_FLOOR);
        set_terrain(c_level, 3, 3, TER_STAIRSDOWN);
        c_level->loc[3][3].state = STAIR_DOWN;
        set_terrain(c_level, 8, 2, TER_STAIRSUP);
        c_level->loc[2][8].state = STAIR_OUT;
        set_terrain(c_level, 6, 5, TER_DOOR);
        c_level->loc[5][6].state = DOOR_CLOSED;
        player.dungeon = ENTRANCE_TESTHOLE;
        player.dlevdef = &Testhole[0];
        player.dlevel = 1;
        Testhole[0].flags |= DLEV_VISITED;
    }

    // The start directory's wilderness: a plain map of grass of the given size.
    void wilderness_map(int width, int height)
    {
        level_type *outside = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
        initlevel(outside, TER_GRASS, width, height);
        ASSERT_EQ(write_mapfile(outside, (dir / "outworld.map").c_str()), MAPW_SAVED);
        freelevel(outside);
        std::free(outside);
    }

    // Up the first level's way out, into the wilderness.
    void leave_by_the_exit()
    {
        player.x = 8;
        player.y = 2;
        player.arrival = STAIR_OUT;
        player_go_up(&c_level);
    }
};

TEST_F(TravelTest, DownAndBackUpFindsTheLevelAsItWasLeft)
{
    first_level();
    // What the player did there: dropped something, opened the door, wounded a creature.
    invnode *dropped = inv_inititem(&c_level->items);
    my_strcpy(dropped->item.name, "dropped torch", sizeof dropped->item.name);
    dropped->count = 1;
    dropped->x = 4;
    dropped->y = 4;
    set_terrain(c_level, 6, 5, TER_OPENDOOR);
    c_level->loc[5][6].state = DOOR_OPEN;
    _levmonster *rat = monster_initnode(c_level);
    rat->x = 9;
    rat->y = 4;
    rat->hpslot[1].cur = 2;
    rat->hp = 3;

    player.arrival = STAIR_DOWN;
    player_go_down(&c_level);
    EXPECT_TRUE(std::filesystem::exists(dir / "morvane" / "D01L01.dat"));
    EXPECT_EQ(player.dlevdef, &Testhole[1]);
    EXPECT_EQ(player.dlevel, 2);
    EXPECT_EQ(player.levels, 1);
    EXPECT_EQ(player.sight, 10);
    EXPECT_FALSE(worldtime.events_on());
    EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_REDRAW);
    const levelsquare *under = level_square(c_level, player.x, player.y);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->type, TER_STAIRSUP);
    EXPECT_EQ(under->state, STAIR_UP) << "arrival on the staircase that leads back";

    player.arrival = under->state;
    player_go_up(&c_level);
    EXPECT_TRUE(std::filesystem::exists(dir / "morvane" / "D01L02.dat"));
    EXPECT_EQ(player.dlevdef, &Testhole[0]);
    EXPECT_EQ(player.x, 3);
    EXPECT_EQ(player.y, 3);
    EXPECT_EQ(player.levels, 1) << "only first visits count";
    ASSERT_NE(c_level->items.first, nullptr);
    EXPECT_STREQ(c_level->items.first->item.name, "dropped torch");
    EXPECT_EQ(c_level->loc[5][6].type, TER_OPENDOOR);
    ASSERT_NE(c_level->monsters, nullptr);
    EXPECT_EQ(c_level->monsters->hpslot[1].cur, 2);
    EXPECT_EQ(c_level->monsters->x, 9);

    // And down again: the stored level 2, not a new one.
    std::ifstream file(dir / "morvane" / "D01L02.dat", std::ios::binary);
    const std::vector<uint8_t> packed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> stored;
    ASSERT_TRUE(levelfile_expand(packed, stored));
    player.arrival = STAIR_DOWN;
    player_go_down(&c_level);
    EXPECT_EQ(player.levels, 1);
    rec_stream again;
    write_levelstream(c_level, again);
    // The same records (creatures come back in reverse order, so not the same bytes).
    EXPECT_EQ(again.bytes.size(), stored.size());
}

TEST_F(TravelTest, AStaircaseOfANumberTheLevelDoesNotKnowLeadsNowhere)
{
    const struct {
        uint16_t terrain;
        uint8_t number;
    } cases[] = {{TER_STAIRSDOWN, 0}, {TER_STAIRSDOWN, STAIR_OUT}, {TER_STAIRSUP, 0},
                 {TER_STAIRSUP, STAIR_DOWN}, {TER_STAIRSUP, STAIR_UP2}};
    for (const auto &c : cases) {
        first_level();
        player.dlevdef = &Testhole[1];
        player.dlevel = 2;
        player.x = 5;
        player.y = 4;
        player.arrival = c.number;
        if (c.terrain == TER_STAIRSDOWN)
            player_go_down(&c_level);
        else
            player_go_up(&c_level);
        EXPECT_EQ(player.dlevdef, &Testhole[1]) << c.terrain << " " << int(c.number);
        EXPECT_EQ(player.x, 5) << c.terrain << " " << int(c.number);
        EXPECT_EQ(player.y, 4) << c.terrain << " " << int(c.number);
        ASSERT_NE(msg.newest(), nullptr);
        EXPECT_STREQ(msg.newest()->text, "These stairs lead nowhere.");
    }
}

// The editor's level of plain floor on the second level: stairs painted on it lead down and
// back up to where they were painted; on the first level a way up leads out.
TEST_F(TravelTest, PaintedStaircasesLeadOnAndBack)
{
    first_level();
    initlevel(c_level, TER_FLOOR, LEVEL_MAXX, LEVEL_MAXY);
    player.dlevdef = &Testhole[1];
    player.dlevel = 2;
    editmode = true;
    const struct {
        int x, y;
        uint16_t terrain;
        uint8_t number;
    } painted[] = {{40, 20, TER_STAIRSDOWN, STAIR_DOWN}, {100, 50, TER_STAIRSUP, STAIR_UP}};
    for (const auto &p : painted) {
        player.x = static_cast<int16_t>(p.x);
        player.y = static_cast<int16_t>(p.y);
        editerrain = p.terrain;
        editor_set();
        EXPECT_EQ(c_level->loc[p.y][p.x].state, p.number) << p.x;
    }
    editmode = false;

    player.x = 40;
    player.y = 20;
    player.arrival = c_level->loc[20][40].state;
    player_go_down(&c_level);
    EXPECT_EQ(player.dlevdef, &Testhole[2]);
    player.arrival = STAIR_UP;
    player_go_up(&c_level);
    EXPECT_EQ(player.dlevdef, &Testhole[1]);
    EXPECT_EQ(player.x, 40);
    EXPECT_EQ(player.y, 20);

    player.x = 100;
    player.y = 50;
    player.arrival = c_level->loc[50][100].state;
    player_go_up(&c_level);
    EXPECT_EQ(player.dlevdef, &Testhole[0]);
    EXPECT_EQ(c_level->loc[player.y][player.x].type, TER_STAIRSDOWN);
    EXPECT_EQ(c_level->loc[player.y][player.x].state, STAIR_DOWN);

    // The first level has no level above it: its painted way up is the way out.
    editmode = true;
    editerrain = TER_STAIRSUP;
    editor_set();
    editmode = false;
    EXPECT_EQ(c_level->loc[player.y][player.x].state, STAIR_OUT);
}

TEST_F(TravelTest, ACreatureOnTheArrivalSquareStepsAsideAndNewLevelsPutNoTwoOnOneSquare)
{
    first_level();
    _levmonster *rat = monster_initnode(c_level);
    rat->x = 3; // on the way down, where the player comes back to
    rat->y = 3;
    player.arrival = STAIR_DOWN;
    RC4RandomSetSeed(7);
    player_go_down(&c_level);
    // The new level's creatures: none under the player, none sharing a square.
    ASSERT_NE(c_level->monsters, nullptr);
    for (const _levmonster *m = c_level->monsters; m; m = m->next) {
        EXPECT_FALSE(m->x == player.x && m->y == player.y);
        for (const _levmonster *o = m->next; o; o = o->next)
            EXPECT_FALSE(m->x == o->x && m->y == o->y) << m->x << "," << m->y;
    }

    player.arrival = STAIR_UP;
    player_go_up(&c_level);
    ASSERT_EQ(player.x, 3);
    ASSERT_EQ(player.y, 3);
    ASSERT_NE(c_level->monsters, nullptr);
    const _levmonster *back = c_level->monsters;
    EXPECT_EQ(back->next, nullptr) << "still the one creature";
    EXPECT_FALSE(back->x == 3 && back->y == 3);
    EXPECT_LE(std::abs(back->x - 3), 1);
    EXPECT_LE(std::abs(back->y - 3), 1);
    EXPECT_TRUE(ispassable(c_level, back->x, back->y));
}

TEST_F(TravelTest, SearchingAStaircaseTakesTheNumberedOneOrTheLastOfItsKind)
{
    initlevel(c_level, TER_FLOOR, 10, 6);
    const struct {
        int x, y;
        uint8_t number;
    } stairs[] = {{2, 1, STAIR_UP}, {7, 2, STAIR_UP2}, {4, 4, STAIR_OUT}};
    for (const auto &s : stairs) {
        set_terrain(c_level, s.x, s.y, TER_STAIRSUP);
        c_level->loc[s.y][s.x].state = s.number;
    }
    const struct {
        uint8_t number;
        int x, y;
    } cases[] = {{STAIR_UP, 2, 1}, {STAIR_UP2, 7, 2}, {STAIR_OUT, 4, 4}, {0, 4, 4}};
    for (const auto &c : cases) {
        searchstaircase(c_level, TER_STAIRSUP, c.number);
        EXPECT_EQ(player.x, c.x) << int(c.number);
        EXPECT_EQ(player.y, c.y) << int(c.number);
    }
    searchstaircase(c_level, TER_STAIRSUP, STAIR_UP2);
    // A level smaller than the window is shown from its corner.
    EXPECT_EQ(player.viewx, 0);
    EXPECT_EQ(player.viewy, 0);
    EXPECT_EQ(player.scrx, 8);
    EXPECT_EQ(player.scry, 3);

    initlevel(c_level, TER_FLOOR, 10, 6);
    searchstaircase(c_level, TER_STAIRSDOWN, STAIR_DOWN);
    EXPECT_TRUE(ispassable(c_level, player.x, player.y)) << "no staircase: any open square";
}

TEST_F(TravelTest, TheWildernessIsEnteredFromTheExitAndTheDungeonFromItsSquare)
{
    first_level();
    // The wilderness of the start directory: a small map holding the entrance squares.
    wilderness_map(30, 60);
    leave_by_the_exit();
    EXPECT_EQ(player.dungeon, 0);
    EXPECT_EQ(player.dlevel, 0);
    EXPECT_EQ(player.dlevdef, &Outworld[0]);
    EXPECT_EQ(player.x, 2);
    EXPECT_EQ(player.y, 12);
    EXPECT_EQ(player.sight, 4);
    EXPECT_TRUE(worldtime.events_on());
    EXPECT_EQ(c_level->loc[12][2].type, TER_CAVE) << "the entrance is stamped";

    // Digging where no dungeon is saves the wilderness and does nothing else.
    player.x = 5;
    player.y = 5;
    player_go_down(&c_level);
    EXPECT_EQ(player.dungeon, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "morvane" / "D00L00.dat"));

    player.x = 2;
    player.y = 12;
    player_go_down(&c_level);
    EXPECT_EQ(player.dungeon, static_cast<int16_t>(ENTRANCE_TESTHOLE));
    EXPECT_EQ(player.dlevdef, &Testhole[0]);
    EXPECT_EQ(player.dungeons, 1);
    EXPECT_EQ(player.levels, 0) << "the first level was visited before";
    // The stored first level, on its way out.
    EXPECT_EQ(player.x, 8);
    EXPECT_EQ(player.y, 2);

    // The other entrance of the same dungeon counts the dungeon once.
    visit_dungeon(1);
    EXPECT_EQ(player.dungeons, 1);
}

// A wilderness map smaller than the dungeon list expects (one drawn in the editor) must not
// put the player off the map when he comes out of a dungeon whose entrance lies beyond it.
TEST_F(TravelTest, AWildernessTooSmallForTheExitKeepsThePlayerOnTheMap)
{
    first_level();
    wilderness_map(30, 10); // the exit square (2, 12) lies below its last row
    leave_by_the_exit();
    EXPECT_EQ(player.dungeon, 0);
    EXPECT_NE(level_square(c_level, player.x, player.y), nullptr)
        << "at " << player.x << "," << player.y << " on a map of " << c_level->sizex << "x" << c_level->sizey;
}

TEST_F(TravelTest, EveryEntranceFromTheWildernessArrivesOnTheWayBackOut)
{
    // The alternate entrance leads to a level that has a way up into the dungeon as well.
    for (std::size_t e : {ENTRANCE_TESTHOLE, ENTRANCE_TESTHOLE_BOTTOM, ENTRANCE_THANTHOL, ENTRANCE_ABYSS})
        for (uint32_t s = 1; s <= 12; s++) {
            const _dungeondef &d = dungeonlist[e];
            SCOPED_TRACE("entrance " + std::to_string(e) + " seed " + std::to_string(s));
            char stored[LEVELFILE_NAMESIZE];
            levelfile_name(stored, d.dungeon, d.entry->level);
            std::filesystem::remove(dir / "morvane" / stored);
            freelevel(c_level);
            initlevel(c_level, TER_GRASS, 30, 60);
            player.dungeon = 0;
            player.dlevel = 0;
            player.dlevdef = &Outworld[0];
            player.x = d.x;
            player.y = d.y;
            RC4RandomSetSeed(s);
            player_go_down(&c_level);
            ASSERT_EQ(player.dlevdef, d.entry);
            const levelsquare *under = level_square(c_level, player.x, player.y);
            ASSERT_NE(under, nullptr);
            EXPECT_EQ(under->type, TER_STAIRSUP);
            EXPECT_EQ(under->state, STAIR_OUT);
        }
}

TEST_F(TravelTest, TheTownPutsThePlayerNearItsBottomRightCorner)
{
    initlevel(c_level, TER_WALL, 12, 7);
    player.dungeon = 0;
    player.dlevel = 0;
    player.dlevdef = &Outworld[0];
    player.x = 8;
    player.y = 33;
    // A stored town: a floor building and paths.
    level_type *town = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    initlevel(town, TER_PATH, 20, 14);
    for (int y = 5; y < 12; y++)
        for (int x = 10; x < 16; x++)
            set_terrain(town, x, y, TER_FLOOR);
    ASSERT_TRUE(chdir_totempdir());
    ASSERT_TRUE(save_tmpfile(town, 4, 1));
    freelevel(town);
    std::free(town);

    player_go_down(&c_level);
    EXPECT_EQ(player.dlevdef, &town_santhel[0]);
    EXPECT_EQ(player.sight, 15);
    EXPECT_TRUE(worldtime.events_on());
    EXPECT_EQ(player.x, 9) << "the last path square of the scan: row 9, left of the floor";
    EXPECT_EQ(player.y, 9);
}

} // namespace

#include "ui/curses_fixture.h"
#include "world/movement.h"

namespace {

// Walking over the town's edge: the question is asked on the screen.
class TownEdgeTest : public CursesTest {
protected:
    std::filesystem::path dir;
    void SetUp() override
    {
        CursesTest::SetUp();
        std::string templ = (std::filesystem::temp_directory_path() / "morvane-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        my_strcpy(FILE_STARTDIR, dir.c_str(), sizeof FILE_STARTDIR);
        my_strcpy(FILE_HOMEDIR, dir.c_str(), sizeof FILE_HOMEDIR);
        ASSERT_EQ(mkdir((dir / "morvane").c_str(), 0700), 0);
        clear_visits();
    }
    void TearDown() override
    {
        if (chdir("/") != 0)
            ADD_FAILURE();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        clear_visits();
        CursesTest::TearDown();
    }
};

TEST_F(TownEdgeTest, AWalkOverTheEdgeEndsWithTheLevelItLeft)
{
    // The wilderness was visited before: leaving reads its file into a new record.
    level_type *outside = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    initlevel(outside, TER_GRASS, 30, 40);
    ASSERT_TRUE(chdir_totempdir());
    ASSERT_TRUE(save_tmpfile(outside, 0, 0));
    freelevel(outside);
    std::free(outside);

    testmap::reset_player(10, 6);
    c_level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    initlevel(c_level, TER_PATH, 20, 12);
    player.dungeon = ENTRANCE_SANTHEL;
    player.dlevdef = &town_santhel[0];
    player.dlevel = 1;
    keys({'y'});
    repeatmove(DIR_NORTH, c_level);
    EXPECT_EQ(player.dungeon, 0);
    EXPECT_EQ(c_level->sizex, 30) << "the stored wilderness";
    EXPECT_EQ(player.x, 8);
    EXPECT_EQ(player.y, 33);
    freelevel(c_level);
    std::free(c_level);
    c_level = nullptr;
}

} // namespace
