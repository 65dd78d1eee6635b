// The wilderness as a player crosses it: out of the town over its edge onto the shipped map,
// on foot to every entrance, down into each dungeon and out again onto the square it was
// entered from, and at last back into the town. Only the game's own movement and travel
// functions move the player.
#include <gtest/gtest.h>

#include <curses.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <queue>
#include <string>
#include <vector>

#include "core/base/direction.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "player/travel.h"
#include "storage/directories.h"
#include "storage/mapfile.h"
#include "support/test_map.h"
#include "support/window_rules.h"
#include "time/gametime.h"
#include "ui/curses_fixture.h"
#include "ui/message.h"
#include "world/display.h"
#include "world/generate.h"
#include "world/movement.h"
#include "world/state/level.h"
#include "world/turn.h"

namespace fs = std::filesystem;

namespace {

void clear_visits()
{
    for (_dungeonleveldef *chain : {Testhole, Abyss, Bottoms, town_santhel, Outworld})
        for (_dungeonleveldef *d = chain; d->name; d++)
            d->flags = 0;
    for (_dungeondef &d : dungeonlist)
        d.flags = 0;
}

bool said(const std::string &text)
{
    for (const _msgnode *m = msg.oldest(); m; m = m->next)
        if (m->text && text == m->text)
            return true;
    return false;
}

// Keypad directions of a shortest walk from the player to (tx, ty) over squares that
// `usable` accepts; empty when there is none.
template <class Usable> std::vector<int> route(const level_type *level, int tx, int ty, Usable usable)
{
    const int w = level->sizex, h = level->sizey;
    std::vector<int> came(static_cast<std::size_t>(w) * h, 0);
    std::queue<std::pair<int, int>> open;
    came[static_cast<std::size_t>(player.y) * w + player.x] = DIR_NONE;
    open.push({player.x, player.y});
    while (!open.empty()) {
        auto [x, y] = open.front();
        open.pop();
        if (x == tx && y == ty)
            break;
        for (int dir = 1; dir <= 9; dir++) {
            const int nx = x + move_dx[dir], ny = y + move_dy[dir];
            if (dir == DIR_NONE || nx < 0 || ny < 0 || nx >= w || ny >= h)
                continue;
            int &mark = came[static_cast<std::size_t>(ny) * w + nx];
            if (mark || !usable(nx, ny))
                continue;
            mark = dir;
            open.push({nx, ny});
        }
    }
    std::vector<int> dirs;
    for (int x = tx, y = ty; x != player.x || y != player.y;) {
        const int dir = came[static_cast<std::size_t>(y) * w + x];
        if (dir == 0 || dir == DIR_NONE)
            return {};
        dirs.insert(dirs.begin(), dir);
        x -= move_dx[dir];
        y -= move_dy[dir];
    }
    return dirs;
}

// What a player can walk on outside: open ground, neither water nor mountains.
bool walkable(const level_type *level, int x, int y)
{
    const uint16_t f = level->loc[y][x].flags;
    return (f & SQ_OPEN) && !(f & (SQ_WATER | SQ_MOUNTAIN));
}

class WildernessTour : public CursesTest {
protected:
    fs::path dir, olddir;

    void SetUp() override
    {
        CursesTest::SetUp();
        olddir = fs::current_path();
        std::string templ = (fs::temp_directory_path() / "morvane-wild-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = fs::canonical(templ);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        my_strcpy(FILE_STARTDIR, dir.c_str(), sizeof FILE_STARTDIR);
        my_strcpy(FILE_HOMEDIR, dir.c_str(), sizeof FILE_HOMEDIR);
        ASSERT_EQ(mkdir((dir / "morvane").c_str(), 0700), 0);
        fs::copy_file(MORVANE_DATA_DIR "/outworld.map", dir / "outworld.map");
        clear_visits();
        testmap::reset_player(0, 0);
        c_level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    }
    void TearDown() override
    {
        freelevel(c_level);
        std::free(c_level);
        c_level = nullptr;
        clear_visits();
        std::error_code ec;
        fs::current_path(olddir, ec);
        fs::remove_all(dir, ec);
        CursesTest::TearDown();
    }

    // Walks the way step by step; every step must be taken.
    void walk(const std::vector<int> &dirs)
    {
        for (int dir : dirs) {
            const int x = player.x + move_dx[dir], y = player.y + move_dy[dir];
            ASSERT_TRUE(moveplayer(dir, c_level, false)) << "step " << dir << " to " << x << "," << y;
            ASSERT_EQ(player.x, x);
            ASSERT_EQ(player.y, y);
            // The map window keeps the player inside it.
            ASSERT_EQ(player.x - player.viewx + 1, player.scrx) << x << "," << y;
            ASSERT_EQ(player.y - player.viewy + 1, player.scry) << x << "," << y;
            player.timer = PLAYER_TIMEBUDGET;
        }
    }

    // The messages so far off the line, so that a question has it to itself.
    void clear_message_line()
    {
        keys({' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '});
        msg.notice();
        flushinp();
        msg.update();
    }

    // Standing outside on (x, y), as the way out of a level leaves the player; then the
    // redraw the level change asked for, as the end of the turn does it.
    void expect_outside_on(int x, int y)
    {
        EXPECT_EQ(player.dungeon, 0);
        EXPECT_EQ(player.dlevel, 0);
        EXPECT_EQ(player.dlevdef, &Outworld[0]);
        EXPECT_EQ(player.sight, 4);
        EXPECT_TRUE(worldtime.events_on()) << "the hours are told outside";
        EXPECT_EQ(c_level->sizex, 160);
        EXPECT_EQ(c_level->sizey, 60);
        EXPECT_EQ(player.x, x);
        EXPECT_EQ(player.y, y);
        EXPECT_EQ(player.viewx, arrival_origin(x, c_level->sizex, MAPWIN_SIZEX));
        EXPECT_EQ(player.viewy, arrival_origin(y, c_level->sizey, MAPWIN_SIZEY));
        EXPECT_EQ(window_problems(*c_level), "");
        for (int d = 1; dungeonlist[d].name; d++)
            EXPECT_EQ(c_level->loc[dungeonlist[d].y][dungeonlist[d].x].type, dungeonlist[d].symbol)
                << dungeonlist[d].name;
        EXPECT_TRUE(said("Entering outside..."));
        EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_REDRAW);
        game_noticeevents(c_level);
        EXPECT_GE(player.viewx, 0);
        EXPECT_GE(player.viewy, 0);
        EXPECT_EQ(player.x - player.viewx + 1, player.scrx);
        EXPECT_EQ(player.y - player.viewy + 1, player.scry);
    }
};

TEST_F(WildernessTour, FromTheTownToEveryEntranceAndBack)
{
    // A new game's town, made as the start makes it.
    player.dungeon = static_cast<int16_t>(ENTRANCE_SANTHEL);
    player.dlevdef = &town_santhel[0];
    player.dlevel = 1;
    town_santhel[0].flags |= DLEV_VISITED;
    worldtime.set(1250, 5, 10, 12, 0);
    ASSERT_TRUE(createlevel(c_level));

    // Through the town to a square beside its edge, around creatures and buildings.
    const int tw = c_level->sizex, th = c_level->sizey;
    auto on_foot = [&](int x, int y) {
        return x >= 3 && x <= tw - 3 && y >= 3 && y <= th - 3 && walkable(c_level, x, y) &&
               !istheremonster(c_level, x, y);
    };
    int ex = -1, ey = -1;
    for (int y = 3; y <= th - 3 && ex < 0; y++)
        for (int x = 3; x <= tw - 3; x++)
            if ((x == 3 || y == 3) && on_foot(x, y) && !route(c_level, x, y, on_foot).empty()) {
                ex = x;
                ey = y;
                break;
            }
    ASSERT_GE(ex, 0) << "no way to the town's edge";
    walk(route(c_level, ex, ey, on_foot));
    ASSERT_FALSE(HasFatalFailure());
    clear_message_line();
    keys({'y'});
    EXPECT_FALSE(moveplayer(ex == 3 ? DIR_WEST : DIR_NORTH, c_level, false));
    ASSERT_TRUE(said("Do you want to leave Town (y/N)?"));
    EXPECT_TRUE(fs::exists(dir / "morvane" / "D04L01.dat")) << "the town is kept";
    expect_outside_on(8, 33);

    // Something left outside stays there; a square changed outside is stamped again.
    invnode *left = inv_inititem(&c_level->items);
    my_strcpy(left->item.name, "cairn stone", sizeof left->item.name);
    left->count = 1;
    left->x = 9;
    left->y = 33;
    set_terrain(c_level, 6, 2, TER_GRASS);

    const struct {
        std::size_t entrance;
        const char *name;
        _dungeonleveldef *entry;
        const char *file; // the level file the dungeon's first level is kept in
    } tour[] = {
        {ENTRANCE_TESTHOLE, "Very primitive dungeon", &Testhole[0], "D01L01.dat"},
        {ENTRANCE_TESTHOLE_BOTTOM, "Very primitive dungeon", &Testhole[3], "D01L04.dat"},
        {ENTRANCE_THANTHOL, "Caverns of Tha'nthol", &Bottoms[0], "D02L01.dat"},
        {ENTRANCE_ABYSS, "Abyss", &Abyss[0], "D03L01.dat"},
    };
    for (const auto &stop : tour) {
        SCOPED_TRACE(stop.file);
        const _dungeondef &e = dungeonlist[stop.entrance];
        const std::vector<int> way = route(c_level, e.x, e.y, [&](int x, int y) { return walkable(c_level, x, y); });
        ASSERT_FALSE(way.empty()) << "no way on foot to " << e.x << "," << e.y;
        walk(way);
        ASSERT_FALSE(HasFatalFailure());

        player.arrival = c_level->loc[player.y][player.x].state;
        // A new level's messages (a fortunate find among its items, say) can fill the line:
        // its (more) gets the keys it waits for.
        clear_message_line();
        type("          ");
        player_go_down(&c_level);
        flushinp();
        EXPECT_TRUE(said(std::string("Entering ") + stop.name + "!"));
        EXPECT_TRUE(said(e.desc));
        EXPECT_EQ(player.dungeon, static_cast<int16_t>(stop.entrance));
        EXPECT_EQ(player.dlevdef, stop.entry);
        EXPECT_EQ(player.dlevel, stop.entry->level);
        EXPECT_EQ(player.sight, 10);
        EXPECT_FALSE(worldtime.events_on()) << "no hours below ground";
        EXPECT_TRUE(fs::exists(dir / "morvane" / "D00L00.dat"));
        game_noticeevents(c_level);

        // Out by the level's way to the wilderness, onto the entrance it was entered by.
        searchstaircase(c_level, TER_STAIRSUP, STAIR_OUT);
        ASSERT_EQ(c_level->loc[player.y][player.x].state, STAIR_OUT);
        player.arrival = STAIR_OUT;
        player_go_up(&c_level);
        EXPECT_TRUE(fs::exists(dir / "morvane" / stop.file));
        expect_outside_on(e.x, e.y);
        ASSERT_NE(c_level->items.first, nullptr) << "the stored wilderness, not the map file";
        EXPECT_STREQ(c_level->items.first->item.name, "cairn stone");
    }

    // And home: the town's own entrance leads into the stored town.
    walk(route(c_level, 8, 33, [&](int x, int y) { return walkable(c_level, x, y); }));
    ASSERT_FALSE(HasFatalFailure());
    player.arrival = c_level->loc[player.y][player.x].state;
    player_go_down(&c_level);
    EXPECT_TRUE(said("Entering Santhel!"));
    EXPECT_EQ(player.dlevdef, &town_santhel[0]);
    EXPECT_EQ(player.sight, 15);
    EXPECT_TRUE(worldtime.events_on()) << "a town lies under the sky";
    EXPECT_EQ(c_level->sizex, tw);
    EXPECT_EQ(player.dungeons, 4) << "two entrances, one dungeon";
    EXPECT_EQ(player.levels, 4);
}

// Going outside needs the map file: without one (or with one of the wrong kind) the player
// stays where he was, on the level he was on.
TEST_F(WildernessTour, WithoutAUsableMapThePlayerStaysInside)
{
    const struct {
        const char *what;
        void (*spoil)(const fs::path &);
    } cases[] = {
        {"missing", [](const fs::path &d) { fs::remove(d / "outworld.map"); }},
        {"cut short", [](const fs::path &d) { fs::resize_file(d / "outworld.map", 4000); }},
        {"another kind of record", [](const fs::path &d) {
             std::FILE *f = std::fopen((d / "outworld.map").c_str(), "r+b");
             std::fputc(0x01, f); // the record type's low byte: a level record no more
             std::fclose(f);
         }},
        {"a directory", [](const fs::path &d) {
             fs::remove(d / "outworld.map");
             fs::create_directory(d / "outworld.map");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(dir / "outworld.map", ec);
        fs::copy_file(MORVANE_DATA_DIR "/outworld.map", dir / "outworld.map");
        c.spoil(dir);
        testmap::reset_player(3, 3);
        initlevel(c_level, TER_FLOOR, 12, 7);
        set_terrain(c_level, 3, 3, TER_STAIRSUP);
        c_level->loc[3][3].state = STAIR_OUT;
        player.dungeon = static_cast<int16_t>(ENTRANCE_ABYSS);
        player.dlevdef = &Abyss[0];
        player.dlevel = 1;
        player.sight = 10;
        player.arrival = STAIR_OUT;
        player_go_up(&c_level);
        EXPECT_TRUE(said("Couldn't enter outworld! ERROR!!!"));
        EXPECT_EQ(player.dungeon, static_cast<int16_t>(ENTRANCE_ABYSS));
        EXPECT_EQ(player.dlevdef, &Abyss[0]);
        EXPECT_EQ(player.x, 3);
        EXPECT_EQ(player.sight, 10);
        EXPECT_EQ(c_level->sizex, 12);
        EXPECT_EQ(c_level->loc[3][3].type, TER_STAIRSUP);
        EXPECT_TRUE(fs::exists(dir / "morvane" / "D03L01.dat")) << "the level left is stored all the same";
    }

    // No start directory to read the map from at all.
    my_strcpy(FILE_STARTDIR, (dir / "gone").c_str(), sizeof FILE_STARTDIR);
    player_go_outworld(&c_level);
    EXPECT_TRUE(said("Data directory unavailable"));
    EXPECT_EQ(player.dungeon, static_cast<int16_t>(ENTRANCE_ABYSS));
    EXPECT_EQ(c_level->sizex, 12);
}

// An entrance with no square or no symbol leaves the map as it is.
TEST_F(WildernessTour, OnlyEntrancesWithASquareAndASymbolAreStamped)
{
    level_type *outside = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    initlevel(outside, TER_GRASS, 30, 60);
    ASSERT_EQ(write_mapfile(outside, (dir / "outworld.map").c_str()), MAPW_SAVED);
    freelevel(outside);
    std::free(outside);

    const _dungeondef keep[] = {dungeonlist[ENTRANCE_THANTHOL], dungeonlist[ENTRANCE_ABYSS]};
    dungeonlist[ENTRANCE_THANTHOL].x = 0; // (0, 2)
    dungeonlist[ENTRANCE_ABYSS].symbol = 0;
    initlevel(c_level, TER_FLOOR, 12, 7);
    player.dungeon = static_cast<int16_t>(ENTRANCE_TESTHOLE);
    player.dlevdef = &Testhole[0];
    player.dlevel = 1;
    player_go_outworld(&c_level);
    dungeonlist[ENTRANCE_THANTHOL] = keep[0];
    dungeonlist[ENTRANCE_ABYSS] = keep[1];

    EXPECT_EQ(c_level->loc[2][0].type, TER_GRASS);
    EXPECT_EQ(c_level->loc[2][6].type, TER_GRASS);
    EXPECT_EQ(c_level->loc[54][19].type, TER_GRASS);
    EXPECT_EQ(c_level->loc[12][2].type, TER_CAVE);
    EXPECT_EQ(c_level->loc[33][8].type, TER_SMALLTOWN);
    EXPECT_EQ(c_level->loc[33][8].flags, terrains[TER_SMALLTOWN].flags) << "with that terrain's flags";
}

} // namespace

namespace {

// Outside, the calendar's evening and morning reach the map: the sun going down is told and
// the daylight leaves the squares with the redraw it asks for; the sunrise brings it back.
TEST(WildernessDaylight, SunsetAndSunriseComeWithTheCalendar)
{
    std::vector<std::string> open(15, std::string(15, '.'));
    open[7][7] = '@';
    testmap::TestMap map(open);
    map.wilderness();
    player.sight = 4;
    worldtime.set(1250, 5, 10, 19, 50);
    worldtime.set_events(true);
    printmaze(map.level, 0, 0);
    ASSERT_TRUE(map.at(1, 1).flags & SQ_LIT) << "daylight on every square";

    const struct {
        int hour;
        const char *told;
        bool lit;
    } turns[] = {{20, "The sun goes down.", false}, {5, "The sun rises.", true}};
    for (const auto &t : turns) {
        SCOPED_TRACE(t.told);
        for (int k = 0; k < 1000 && worldtime.hour != t.hour; k++) {
            player.timer = PLAYER_TIMEBUDGET - STEP_TIME;
            game_passturn(map.level, true, false);
        }
        ASSERT_EQ(worldtime.hour, t.hour);
        EXPECT_TRUE(said(t.told));
        EXPECT_EQ((map.at(1, 1).flags & SQ_LIT) != 0, t.lit);
        EXPECT_EQ(map.inview(8, 7), t.lit) << "beside the player, without a light of his own";
    }
}

} // namespace
