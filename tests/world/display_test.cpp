#include <gtest/gtest.h>

#include "ui/curses_fixture.h"

#include "core/base/globals.h"
#include "storage/config.h"
#include "support/test_map.h"
#include "support/window_rules.h"
#include "world/display.h"
#include "world/status.h"
#include "world/turn.h"
#include "world/vision.h"

namespace {

using testmap::TestMap;

class DisplayTest : public CursesTest {
protected:
    // Screen cell of map square (x, y) while the window origin is (0, 0).
    static int col(int x) { return 20 + x; }
    static int row_of(int y) { return y + 2; }
};

TEST_F(DisplayTest, DarkRoomSquareIsBlankOnceOutOfView)
{
    TestMap map({"##########",
                 "#@.,,,,..#",
                 "##########"});
    map.dungeon();
    player.light = 3;
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    // Light 3 reaches two squares; the first of them is dark-room floor, drawn while in view.
    EXPECT_EQ(text_at(col(1), row_of(1), 5), "@..  ");
    player.x = 7;
    // The place in the window counts from 1, so it is x - viewx + 1 = 8. It is set by hand because
    // printmaze() leaves it alone when the origin needs no clamping.
    player.scrx = 8;
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    EXPECT_EQ(text_at(col(1), row_of(1), 3), ".. "); // the known floor stays, the dark floor is gone
    EXPECT_EQ(text_at(col(3), row_of(1), 1), " ");
    EXPECT_EQ(colour_at(col(2), row_of(1)), 8); // remembered in the dark: dimmed
}

TEST_F(DisplayTest, DaylightMemoryKeepsTheTerrainColour)
{
    std::vector<std::string> open(9, std::string(15, '.'));
    open[4][2] = '@';
    open[4][12] = '<';
    TestMap map(open);
    map.wilderness();
    // The stairs are ten squares from the player, beyond a sight of 4, so they are drawn from
    // memory and need SQ_KNOWN set by hand.
    player.sight = 4;
    map.at(12, 4).flags |= SQ_KNOWN;
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    EXPECT_FALSE(map.inview(12, 4));
    EXPECT_EQ(text_at(col(12), row_of(4), 1), "<");
    EXPECT_EQ(colour_at(col(12), row_of(4)), 2); // stairs keep their green
    EXPECT_EQ(text_at(col(2), row_of(4), 1), "@");
    EXPECT_EQ(colour_at(col(2), row_of(4)), 9);
    EXPECT_EQ(row(2), "Floor"); // the terrain under the player
}

TEST_F(DisplayTest, OutputTypeCases)
{
    // Without SQ_KNOWN a square is blank even when lit and in view. In view, daylight or
    // torchlight brings out the terrain's own colour, here 2; from memory only SQ_LIT does, and
    // otherwise the symbol is dimmed to 8.
    struct Case {
        uint16_t flags;
        char sym;
        int colour;
    } cases[] = {
        {SQ_KNOWN | SQ_INVIEW | SQ_LIT, '<', 2},
        {SQ_KNOWN | SQ_INVIEW | SQ_TORCHLIT, '<', 2},
        {SQ_KNOWN | SQ_INVIEW, '<', 8},
        {SQ_KNOWN | SQ_INVIEW | SQ_UNMAPPED, ' ', 8},
        {SQ_KNOWN | SQ_LIT, '<', 2},
        {SQ_KNOWN, '<', 8},
        {SQ_KNOWN | SQ_TORCHLIT, '<', 8}, // memory counts daylight only
        {SQ_KNOWN | SQ_UNMAPPED | SQ_LIT, ' ', 0},
        {SQ_INVIEW | SQ_LIT, ' ', 0},
        {0, ' ', 0},
    };
    for (const auto &c : cases) {
        my_gotoxy(5, 5);
        output_type(TER_STAIRSUP, c.flags);
        EXPECT_EQ(text_at(5, 5, 1), std::string(1, c.sym)) << std::hex << c.flags;
        // A blank shows no foreground colour, so the colours listed for blank cases are not
        // compared.
        if (c.sym != ' ') {
            EXPECT_EQ(colour_at(5, 5), c.colour) << std::hex << c.flags;
        }
    }
    my_gotoxy(5, 5);
    output_type(999, SQ_KNOWN | SQ_LIT); // a corrupt code draws as the blank terrain
    EXPECT_EQ(text_at(5, 5, 1), " ");
}

TEST_F(DisplayTest, InverseSightUsesReverseVideo)
{
    CONFIGVARS.INVERSESIGHT = 1;
    my_gotoxy(5, 5);
    output_type(TER_STAIRSUP, SQ_KNOWN | SQ_INVIEW | SQ_LIT);
    // mvwinch() takes the row first and counts from 0, so (4, 4) is the cell that my_gotoxy(5, 5)
    // addressed.
    EXPECT_TRUE(mvwinch(stdscr, 4, 4) & A_REVERSE);
}

TEST_F(DisplayTest, TrapOnADoorShowsTheDoorInLightRed)
{
    TestMap map({"#####",
                 "#@+.#",
                 "#####"});
    map.at(2, 1).flags |= SQ_TRAPSEEN;
    // disp_trap() takes map coordinates only to look up the square; it draws at the cursor, which
    // has to be placed first.
    my_gotoxy(5, 5);
    disp_trap(2, 1);
    EXPECT_EQ(text_at(5, 5, 1), "+");
    EXPECT_EQ(colour_at(5, 5), 9);
}

TEST_F(DisplayTest, PrintmazeKeepsTheOriginOnTheLevelAndThePlayerInTheWindow)
{
    std::vector<std::string> rows(30, std::string(100, '.'));
    TestMap map(rows);
    map.town();
    struct Case {
        int px, py, vx, vy, wantx, wanty;
    } cases[] = {
        {90, 25, 70, 20, 40, 10}, // past the right and bottom edges
        {50, 15, -5, -3, 0, 0},   // before the left and top edges
        {50, 15, 10, 5, 10, 5},   // inside: kept
        {90, 25, 10, 5, 31, 6},   // on the level, but the player right of and below the window
        {5, 2, 30, 10, 5, 2},     // the player left of and above it
    };
    for (const auto &c : cases) {
        testmap::reset_player(c.px, c.py);
        map.town();
        player.scrx = player.scry = 0;
        printmaze(map.level, c.vx, c.vy);
        EXPECT_EQ(player.viewx, c.wantx) << c.px << " " << c.vx;
        EXPECT_EQ(player.viewy, c.wanty) << c.py << " " << c.vy;
        // The player's place in the window follows from the origin, whatever it was.
        EXPECT_EQ(window_problems(*map.level), "") << c.px << " " << c.vx;
    }
}

TEST_F(DisplayTest, LevelAsLargeAsTheWindowFillsItExactly)
{
    std::vector<std::string> rows(20, std::string(60, '#'));
    rows[0][0] = '<';
    rows[19][59] = '>';
    TestMap map(rows);
    // Squares not known would be drawn blank, and the corners could not be checked.
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 60; x++)
            map.at(x, y).flags |= SQ_KNOWN;
    testmap::reset_player(59, 19);
    map.town();
    // No other origin than (0, 0) fits a level of the window's size, so (5, 5) is pulled back. The
    // last square then lands at 20 + 59 = 79 and 19 + 2 = 21.
    printmaze(map.level, 5, 5);
    EXPECT_EQ(player.viewx, 0);
    EXPECT_EQ(player.viewy, 0);
    EXPECT_EQ(text_at(20, 2, 1), "<");
    EXPECT_EQ(text_at(79, 21, 1), ">");
    EXPECT_EQ(text_at(80, 21, 1), " "); // nothing beyond the window
    EXPECT_EQ(row(22), "");
    showplayer(map.level);
    EXPECT_EQ(text_at(79, 21, 1), "@");
}

TEST_F(DisplayTest, StatusColumnAndLines)
{
    TestMap map({"###", "#@#", "###"});
    map.town();
    player.moves = 42;
    player.exp = 1234;
    // Money is held in tenths, so 125 shows as 12.5.
    player.inv.money = 125;
    player.hp = 17;
    player.maxhp = 20;
    player.sp = 5;
    player.maxsp = 20;
    player.level = 3;
    player.alignment = 6000;
    // The number shown is the base with both modifiers added: 50 + 5 - 2 = 53 here and 40 - 3 + 4
    // = 41 for the next. Each modifier has its own pair of colours, 2 and 1 for the first when
    // positive or negative, 10 and 9 for the second.
    player.stats[STAT_STR] = {50, 5, -2, 0, 99};
    player.stats[STAT_DEX] = {40, -3, 4, 0, 99};
    GAME_NOTIFYFLAGS = NOTIFY_ALLSTATUS;
    showstatus();
    EXPECT_EQ(row(4), "Moves: 42");
    EXPECT_EQ(row(6).substr(0, 7), "Wealth:");
    EXPECT_EQ(row(7).substr(0, 6), "  12.5");
    EXPECT_EQ(row(8).substr(0, 9), "Exp: 1234");
    EXPECT_EQ(row(9), "");
    EXPECT_EQ(row(10).substr(0, 18), "Str: 53 (+5) (-2)");
    EXPECT_EQ(colour_at(9, 10), 2);   // the first modifier, positive
    EXPECT_EQ(colour_at(14, 10), 9);  // the second, negative
    EXPECT_EQ(row(11).substr(0, 7), "Tgh: 50");
    EXPECT_EQ(row(12).substr(0, 18), "Dex: 41 (-3) (+4)");
    EXPECT_EQ(colour_at(9, 12), 1);
    EXPECT_EQ(colour_at(14, 12), 10);
    EXPECT_EQ(row(17), "Spd: 100");
    EXPECT_EQ(row(18).substr(0, 7), "Lck: 50");
    EXPECT_EQ(row(19).substr(0, 10), "Hp:  17/20");
    EXPECT_EQ(row(20).substr(0, 10), "Sp:   5/20");
    EXPECT_EQ(row(22), "Tester the adventurer (lvl 3)                                Santhel Lvl:1 Town");
    EXPECT_EQ(text_at(80, 22, 1), " "); // ends one column before the edge
    EXPECT_EQ(text_at(77, 23, 2), "N=");
}

TEST_F(DisplayTest, StatusRedrawLeavesTheMapAlone)
{
    TestMap map({"###", "#@#", "###"});
    my_gotoxy(20, 10);
    my_addstr("MAP");
    player.stats[STAT_STR] = {50, 30, 20, 0, 99};
    // Raised once for both calls, so the second one works only if showstatus() leaves the flag
    // set; do_redraw() is the one that ends with the flags cleared.
    GAME_NOTIFYFLAGS = NOTIFY_STATS;
    showstatus();
    player.stats[STAT_STR] = {50, 0, 0, 0, 99};
    showstatus();
    // Stats and map share the row. Clearing to the end of the line would take the text at column
    // 20 with it, so the wiping has to stop at column 19.
    EXPECT_EQ(row(10), "Str: 50            MAP"); // the shorter line wipes the old modifiers only
}

TEST(DisplayAlignment, Codes)
{
    // The cases sit on both sides of each limit: C up to 3998, N from 3999 to 7999, L from 8000 to
    // 11999. The signs - and = and + belong to the exact values 0, 6000 and 12000, and anything
    // above gives an empty code.
    struct Case {
        int a;
        const char *code;
    } cases[] = {{0, "C-"},    {1, "C "},    {3998, "C "},  {3999, "N "},  {6000, "N="},
                 {7999, "N "}, {8000, "L "}, {11999, "L "}, {12000, "L+"}, {12001, ""}};
    for (const auto &c : cases)
        EXPECT_STREQ(alignment_code(c.a), c.code) << c.a;
}

TEST_F(DisplayTest, EditorLineWhileTheEditorIsOn)
{
    TestMap map({"###", "#@#", "###"});
    editmode = true;
    editerrain = TER_WATER;
    showstatus();
    // The first equals sign, in column 9, is the symbol of water itself; the second one is part of
    // the line's text.
    EXPECT_EQ(row(24), "Edit: 26=  = Water                [  1][  1]");
    EXPECT_EQ(colour_at(1, 24), 25);
    EXPECT_EQ(colour_at(9, 24), 12); // the terrain's own symbol and colour
}

TEST_F(DisplayTest, RedrawClearsTheNotifications)
{
    TestMap map({"#####", "#@.<#", "#####"});
    map.town();
    GAME_NOTIFYFLAGS = NOTIFY_REDRAW;
    do_redraw(map.level);
    EXPECT_EQ(GAME_NOTIFYFLAGS, 0u);
    EXPECT_EQ(text_at(col(1), row_of(1), 3), "@.<");
    EXPECT_EQ(row(4).substr(0, 8), "Moves: 0");
    EXPECT_EQ(row(22).substr(0, 6), "Tester");
}

} // namespace

namespace {

using testmap::TestMap;

class TurnDisplayTest : public CursesTest {
protected:
    void SetUp() override
    {
        msg.notice();
        CursesTest::SetUp();
    }
};

TEST_F(TurnDisplayTest, AStepKeepsTheSecondRowOfAMessageShownBefore)
{
    // The player stands on the map's top row, so the sight pass draws screen row 2.
    TestMap map({"......................................", "..@...................................",
                 "......................................"});
    map.town();
    CONFIGVARS.FOODWARN = 0;
    do_redraw(map.level);
    // A first step says once what the turn cannot do yet; the line is cleared after it.
    keys({' ', ' ', ' '});
    player.timer = 200;
    game_passturn(map.level, true, true);
    msg.update();
    std::string text = "This message is long enough to run from the first row onto the second one, "
                       "where it goes on for a while.";
    msg.add(text.c_str(), C_WHITE);
    // The test means nothing unless the message really reaches the second row, so it stops here
    // otherwise.
    ASSERT_TRUE(msg.row2_used());
    const std::string row2 = row(2);
    ASSERT_EQ(row2, "where it goes on for a while.");
    for (int timer : {200, 1000}) {
        player.timer = timer;
        game_passturn(map.level, true, true);
        // The 29 characters run into columns 20 to 29, which belong to the top row of the map
        // window, so a plain map redraw would overwrite them. Only that length is compared, as map
        // squares may show to the right.
        EXPECT_EQ(row(2).substr(0, row2.size()), row2) << "timer " << timer << "\n" << row(1) << "\n" << row(2);
    }
    msg.update();
}

} // namespace
