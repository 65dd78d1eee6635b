#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/curses_fixture.h"

#include "core/base/globals.h"
#include "support/test_map.h"
#include "world/level_map.h"
#include "world/traps.h"

namespace {

using testmap::TestMap;

char ch(uint16_t cell)
{
    return static_cast<char>(cell & 0xFF);
}

// Every square of the map known, as if it had all been seen.
void know_all(TestMap &map)
{
    for (int y = 0; y < map.level->sizey; y++)
        for (int x = 0; x < map.level->sizex; x++)
            map.at(x, y).flags |= SQ_KNOWN;
}

// The cells that show anything, as "x,y=c" for each.
std::vector<std::string> marks(const level_map &m)
{
    std::vector<std::string> out;
    for (int r = 0; r < m.rows; r++)
        for (int c = 0; c < m.cols; c++)
            if (ch(m.cell[r][c]) != ' ')
                out.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + ch(m.cell[r][c]));
    return out;
}

TEST(LevelMap, ShrinksEachSizeIntoThePageWithTheMarksWhereTheyBelong)
{
    // A page of 80 x 23 cells, as the 80x25 screen leaves it.
    struct Case {
        int w, h;
        int cols, rows, bx, by;
    };
    const Case cases[] = {
        {60, 20, 60, 20, 1, 1},  {80, 23, 80, 23, 1, 1}, {81, 23, 41, 23, 2, 1},  {73, 40, 73, 20, 1, 2},
        {160, 60, 80, 20, 2, 3}, {160, 23, 80, 23, 2, 1}, {159, 59, 80, 20, 2, 3}, {1, 1, 1, 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        TestMap map({}, c.w, c.h);
        // Unknown rock all over but for the staircases in two corners and the player's floor.
        const int px = c.w / 2, py = c.h / 2;
        set_terrain(map.level, px, py, TER_FLOOR);
        map.at(px, py).flags |= SQ_KNOWN;
        player.x = static_cast<int16_t>(px);
        player.y = static_cast<int16_t>(py);
        std::vector<std::string> want;
        if (c.w > 1) {
            set_terrain(map.level, 0, 0, TER_STAIRSUP);
            set_terrain(map.level, c.w - 1, c.h - 1, TER_STAIRSDOWN);
            map.at(0, 0).flags |= SQ_KNOWN;
            map.at(c.w - 1, c.h - 1).flags |= SQ_KNOWN;
            want.push_back("0,0=<");
        }
        const std::string at = std::to_string(px / c.bx) + "," + std::to_string(py / c.by) + "=@";
        want.push_back(at);
        if (c.w > 1)
            want.push_back(std::to_string(c.cols - 1) + "," + std::to_string(c.rows - 1) + "=>");
        level_map m;
        level_map_make(map.level, 80, 23, m);
        EXPECT_EQ(m.cols, c.cols);
        EXPECT_EQ(m.rows, c.rows);
        EXPECT_EQ(m.blockx, c.bx);
        EXPECT_EQ(m.blocky, c.by);
        EXPECT_EQ(m.player_col, px / c.bx);
        EXPECT_EQ(m.player_row, py / c.by);
        EXPECT_EQ(marks(m), want);
    }
}

TEST(LevelMap, ABlockShowsItsMostTellingKnownSquare)
{
    // Each picture is a level of one block: a page of one cell.
    struct Case {
        std::vector<std::string> rows;
        char shows;
        const char *why;
    };
    const Case cases[] = {
        {{"###", "#.#", "###"}, '.', "a corridor stays where rock is all around"},
        {{"~~.", "~^^", "^^^"}, '^', "the land is what most of it is"},
        {{"...", ".+.", "..."}, '+', "a door over the floor"},
        {{".+.", ".<.", "..."}, '<', "a staircase over a door"},
        {{"#.#", "#>#", "#+#"}, '>', "down as well as up"},
        {{",,,", ",,,", ",,,"}, ' ', "the floor of a dark room is never remembered"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        TestMap map(c.rows);
        know_all(map);
        player.x = player.y = -1; // off the level: no "@" in the way
        level_map m;
        level_map_make(map.level, 1, 1, m);
        ASSERT_EQ(m.cols, 1);
        ASSERT_EQ(m.rows, 1);
        EXPECT_EQ(ch(m.cell[0][0]), c.shows);
    }
}

TEST(LevelMap, NoLevelOrAnEmptyOneGivesAnEmptyMap)
{
    level_map m;
    level_map_make(nullptr, 80, 23, m);
    EXPECT_EQ(m.cols * m.rows, 0);
    level_type empty{};
    level_map_make(&empty, 80, 23, m);
    EXPECT_EQ(m.cols * m.rows, 0);
    EXPECT_EQ(m.player_col, -1);
}

TEST(LevelMap, OnlyWhatThePlayerKnowsOrSeesCounts)
{
    TestMap map({"...", ".<.", ",,,"});
    player.x = player.y = -1;
    level_map m;
    level_map_make(map.level, 1, 1, m);
    EXPECT_EQ(ch(m.cell[0][0]), ' '); // nothing seen yet
    map.at(0, 2).flags |= SQ_INVIEW | SQ_LIT; // dark floor in the light now
    level_map_make(map.level, 1, 1, m);
    EXPECT_EQ(ch(m.cell[0][0]), '.');
    map.at(1, 1).flags |= SQ_KNOWN; // the staircase remembered
    level_map_make(map.level, 1, 1, m);
    EXPECT_EQ(ch(m.cell[0][0]), '<');
    EXPECT_EQ(m.cell[0][0] >> 8, terrains[TER_STAIRSUP].color);
}

TEST(LevelMap, EntrancesAndFoundTrapsStandOut)
{
    TestMap map({"....", "....", "...."});
    map.wilderness();
    know_all(map);
    player.x = player.y = -1;
    for (int x = 0; x < 4; x++)
        set_terrain(map.level, x, 0, TER_ROAD);
    set_terrain(map.level, 3, 2, TER_CAVE);
    trap_create(map.level, 1, 1, TRAP_BOMB);
    map.at(1, 1).flags |= SQ_KNOWN;
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++)
            map.at(x, y).flags |= SQ_KNOWN;
    level_map m;
    // Two blocks of 2 x 3: the left one holds road, floor and a trap not found yet.
    level_map_make(map.level, 2, 1, m);
    ASSERT_EQ(m.cols, 2);
    EXPECT_EQ(ch(m.cell[0][0]), '.');
    EXPECT_EQ(m.cell[0][0] >> 8, terrains[TER_ROAD].color); // the road over the grass of the field
    EXPECT_EQ(ch(m.cell[0][1]), '*');
    map.at(1, 1).flags |= SQ_TRAPSEEN;
    level_map_make(map.level, 2, 1, m);
    EXPECT_EQ(ch(m.cell[0][0]), trap_kind(TRAP_BOMB).symbol);
}

class LevelMapPage : public CursesTest {};

TEST_F(LevelMapPage, ShowsThePlaceTheMapAndTheLegendUntilAKey)
{
    TestMap map({}, 160, 60);
    for (int x = 10; x < 150; x++) {
        set_terrain(map.level, x, 30, x < 149 ? TER_PASSAGE : TER_STAIRSDOWN);
        map.at(x, 30).flags |= SQ_KNOWN;
    }
    player.x = 10;
    player.y = 30;
    GAME_NOTIFYFLAGS = 0;
    keys({'x'});
    level_map_show(map.level);
    const std::string title = row(1);
    EXPECT_EQ(title.size(), 80u);
    EXPECT_EQ(title.front(), '-');
    EXPECT_NE(title.find("-=[ Very primitive dungeon Lvl:1 Top, every mark 2x3 squares ]=-"), std::string::npos)
        << title;
    // 80 x 20 cells from row 3 (a row spare above and below): the passage on row 3 + 30 / 3.
    EXPECT_EQ(text_at(1 + 5, 13, 1), "@");
    EXPECT_EQ(colour_at(1 + 5, 13), player.pcolor);
    EXPECT_EQ(text_at(1 + 6, 13, 69), std::string(68, '.') + ">");
    EXPECT_EQ(colour_at(1 + 74, 13), terrains[TER_STAIRSDOWN].color);
    EXPECT_EQ(row(12), "");
    EXPECT_EQ(row(25), "@ you   < > staircases   + / doors   ^ traps found" + std::string(14, ' ') + "Any key leaves.");
    // The game screen comes back after the page.
    EXPECT_NE(GAME_NOTIFYFLAGS & NOTIFY_REDRAW, 0u);
}

} // namespace
