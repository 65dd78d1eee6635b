#include <gtest/gtest.h>

#include <termios.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "core/base/errors.h"
#include "core/base/hooks.h"
#include "storage/config.h"
#include "ui/curses_fixture.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace {

using UiScreen = CursesTest;

// Write calls of this process so far.
long writes_so_far()
{
    long n = -1;
    if (FILE *f = std::fopen("/proc/self/io", "r")) {
        char key[32];
        long v;
        while (std::fscanf(f, "%31s %ld", key, &v) == 2)
            if (std::string(key) == "syscw:")
                n = v;
        std::fclose(f);
    }
    return n;
}

int redraws;
void count_redraw()
{
    redraws++;
    my_puts(1, 1, "redrawn");
}

TEST(UiKeyname, NamesEveryCodeWithoutFailing)
{
    struct Case {
        int key;
        const char *name;
    } cases[] = {
        {0, "?-?"},        {1, "C-a"},       {9, "C-i"},         {16, "C-p"},       {26, "C-z"},
        {27, "ESC"},       {28, "?key?"},    {31, "?key?"},      {32, "SPACE"},     {33, "!"},
        {'a', "a"},        {126, "~"},       {127, "^?"},        {128, "?key?"},    {200, "?key?"},
        {255, "?key?"},    {-1, "?key?"},    {MKEY_DOWN, "DOWN"}, {MKEY_UP, "UP"},  {MKEY_LEFT, "LEFT"},
        {MKEY_RIGHT, "RIGHT"}, {MKEY_F(1), "F1"}, {MKEY_F(20), "F20"}, {MKEY_F(21), "?key?"},
        {MKEY_HOME, "?key?"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(my_keyname(c.key), c.name) << "key " << c.key;
}

TEST(UiScreenClosed, AnUnknownTerminalEndsWithTheGamesOwnMessage)
{
    EXPECT_EXIT(
        {
            setenv("TERM", "no-such-terminal-type", 1);
            my_initscr();
        },
        ::testing::ExitedWithCode(1), "^Can't init the screen!\n");
}

TEST(UiScreenClosed, CallsWithoutAScreenDoNothing)
{
    ASSERT_FALSE(screen_isopen());
    my_gotoxy(3, 3);
    my_addstr("x");
    my_clrscr();
    EXPECT_EQ(my_getx(), 1);
    EXPECT_EQ(my_getch(), 27);
    char buf[4] = "abc";
    EXPECT_LT(my_gets(buf, 3), 0);
    EXPECT_STREQ(buf, "");
}

TEST_F(UiScreen, SetupGivesTheGameSizesAndColours)
{
    EXPECT_EQ(SCREEN_LINES, 25);
    EXPECT_EQ(SCREEN_COLS, 80);
    EXPECT_EQ(MAPWIN_SIZEX, 60);
    EXPECT_EQ(MAPWIN_SIZEY, 20);
    EXPECT_EQ(MINSIZEX, 61);
    EXPECT_EQ(MINSIZEY, 21);
    EXPECT_EQ(numcolors, 8);
    // Red is colour pair 2 (the PC order maps to the curses colour numbers).
    short fg, bg;
    pair_content(2, &fg, &bg);
    EXPECT_EQ(fg, COLOR_RED);
    EXPECT_EQ(bg, COLOR_BLACK);
    pair_content(5, &fg, &bg);
    EXPECT_EQ(fg, COLOR_BLUE);
    for (int k = 0; k < 8; k++) {
        EXPECT_EQ(colortable[k], static_cast<unsigned long>(COLOR_PAIR(k + 1)));
        EXPECT_EQ(colortable[8 + k], COLOR_PAIR(k + 1) | A_BOLD);
        EXPECT_EQ(colortable[16 + k], COLOR_PAIR(k + 1) | A_BLINK);
        EXPECT_EQ(colortable[24 + k], COLOR_PAIR(k + 1) | A_BOLD | A_BLINK);
    }
    EXPECT_STREQ(color_names[C_LGREEN_BLINK], "light green  blinking");
    EXPECT_FALSE(is_notimeout(stdscr)) << "a lone escape would wait for the next key";
}

TEST_F(UiScreen, CentresAndFramesText)
{
    my_cputs(3, "abcd");
    EXPECT_EQ(text_at(38, 3, 4), "abcd");
    my_cputs(4, "abc"); // 40 - 1
    EXPECT_EQ(text_at(39, 4, 3), "abc");
    my_cputs(5, std::string(100, 'w').c_str());
    EXPECT_EQ(row(5), std::string(80, 'w'));

    makeborder(2, 10, 5, 3);
    EXPECT_EQ(row(10), " +===+");
    EXPECT_EQ(row(11), " |   |");
    EXPECT_EQ(row(12), " +===+");

    my_gotoxy(7, 9);
    EXPECT_EQ(my_getx(), 7);
    EXPECT_EQ(my_gety(), 9);
    clearline(10);
    EXPECT_EQ(row(10), "");
    my_cputch('Q', 9);
    EXPECT_EQ(colour_at(1, 10), 9);
}

TEST_F(UiScreen, GetchReturnsOddKeysAsTheyAre)
{
    keys({0, 28, 31, 200, 255, MKEY_DOWN, MKEY_F(20)});
    for (int k : {0, 28, 31, 200, 255, MKEY_DOWN, MKEY_F(20)})
        EXPECT_EQ(my_getch(), k);
}

TEST_F(UiScreen, LoneEscapeComesThroughAtOnce)
{
    type("\x1b");
    EXPECT_EQ(my_getch(), 27);
    const char *down = tigetstr(const_cast<char *>("kcud1"));
    ASSERT_TRUE(down != nullptr && down != reinterpret_cast<char *>(-1));
    type(down);
    EXPECT_EQ(my_getch(), MKEY_DOWN);
}

TEST_F(UiScreen, GetchDiscardsTypeAheadInPlay)
{
    screen_keep_typeahead(false);
    keys({'a', 'b'});
    type("c");
    // Wait until the byte sits in the terminal's input, then my_getch must drop it all.
    for (int i = 0; i < 500 && unread_input() == 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::thread later([this] {
        for (int i = 0; i < 500 && unread_input() > 0; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        type("z");
    });
    EXPECT_EQ(my_getch(), 'z');
    later.join();
}

TEST_F(UiScreen, GetsReadsABoundedLine)
{
    type("hello\n");
    char buf[16];
    EXPECT_NE(my_gets(buf, 15), ERR);
    EXPECT_STREQ(buf, "hello");

    type("abcdefgh\n");
    char small[5];
    my_gets(small, 4);
    EXPECT_STREQ(small, "abcd");
}

TEST_F(UiScreen, GetchNextKeepsTypeAhead)
{
    screen_keep_typeahead(false);
    type("bc");
    for (int i = 0; i < 500 && unread_input() < 2; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(my_getch_next(), 'b');
    EXPECT_EQ(my_getch_next(), 'c');
}

TEST_F(UiScreen, KeypadSequencesArriveAsTheirKeys)
{
    // The fixture's terminal description ("screen") has no keypad keys of its own.
    const struct {
        const char *bytes;
        int key;
    } cases[] = {
        {"\033Ow", MKEY_A1}, {"\033Oy", MKEY_A3}, {"\033Ou", MKEY_B2}, {"\033Oq", MKEY_C1},
        {"\033Os", MKEY_C3}, {"\033Ox", MKEY_UP}, {"\033Or", MKEY_DOWN}, {"\033Ot", MKEY_LEFT},
        {"\033Ov", MKEY_RIGHT}, {"\033OM", MKEY_ENTER},
    };
    for (const auto &c : cases) {
        type(c.bytes);
        EXPECT_EQ(my_getch_next(), c.key) << c.bytes + 1;
    }
}

TEST_F(UiScreen, GetsEditsAndEscapeAbandons)
{
    char buf[16];
    my_gotoxy(5, 10);
    type("abc\x1b");
    EXPECT_EQ(my_gets(buf, 15), ERR);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(row(10), "") << "the typed text is taken back";

    type("abx\x7f" "c\n");
    EXPECT_NE(my_gets(buf, 15), ERR);
    EXPECT_STREQ(buf, "abc");
}

TEST_F(UiScreen, GetsOnTheLastRowOfAScrollingScreenKeepsThePage)
{
    // A conversation scrolls as it goes; its prompt ends up on the last row.
    my_enablescroll();
    my_gotoxy(1, 24);
    my_addstr("above");
    my_gotoxy(1, 25);
    my_addstr("> ");
    type("rumour\n");
    char buf[16];
    EXPECT_NE(my_gets(buf, 15), ERR);
    my_disablescroll();
    EXPECT_STREQ(buf, "rumour");
    EXPECT_EQ(row(24), "above") << "the page did not scroll under the answer";
    EXPECT_EQ(row(25), "> rumour");
}

TEST_F(UiScreen, GetsSurvivesAResize)
{
    redraws = 0;
    game_hooks.redraw = count_redraw;
    my_gotoxy(5, 10);
    resizeterm(30, 90);
    type("abc\n");
    char buf[16];
    EXPECT_NE(my_gets(buf, 15), ERR);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(SCREEN_COLS, 90);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(text_at(5, 10, 3), "abc");
}

TEST_F(UiScreen, DebugModeShowsTheColourTestPageByPage)
{
    CONFIGVARS.DEBUGMODE = 1;
    // The heading and 22 lines fill the first page up to its (more) on the last row; the
    // second page holds the other ten and the closing line with the last (more).
    keys({' ', ' ', 'z'});
    my_setupscr();
    EXPECT_EQ(my_getch_next(), 'z') << "two (more) prompts";
    EXPECT_EQ(row(1), "########## cyan blinking");
    EXPECT_EQ(colour_at(1, 1), 22);
    EXPECT_EQ(colour_at(12, 1), 6) << "names are shown without blink";
    EXPECT_EQ(row(3), "########## gray blinking");
    EXPECT_EQ(colour_at(12, 3), 8);
    EXPECT_EQ(row(10), "########## light white blinking");
    EXPECT_EQ(row(11).rfind("If any line differs from its name", 0), 0u);
    EXPECT_EQ(colour_at(1, 11), 15);

    // On a taller screen all colour lines fit, and the closing line goes on a page of its own
    // rather than under the (more) row.
    resizeterm(36, 80);
    keys({' ', ' ', 'z'});
    my_setupscr();
    EXPECT_EQ(SCREEN_LINES, 36);
    EXPECT_EQ(my_getch_next(), 'z') << "two (more) prompts";
    EXPECT_EQ(row(1).rfind("If any line differs from its name", 0), 0u);
}

TEST_F(UiScreen, InterruptAsksAndGoesOnWaiting)
{
    SIGINT_PENDING = 1;
    keys({'n', 'z'});
    EXPECT_EQ(my_getch(), 'z');
    EXPECT_EQ(SIGINT_PENDING, 0);
    ASSERT_NE(msg.newest(), nullptr);
    EXPECT_STREQ(msg.newest()->text, "Do you want to quit (y/N)?");
    EXPECT_TRUE(msg.area_empty());
}

TEST_F(UiScreen, FlowControlIsOffWhileTheScreenIsOpen)
{
    const int fd = fileno(term);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    const tcflag_t before = t.c_iflag & (IXON | IXOFF);
    screen_noflowcontrol(fd);
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_NE(t.c_lflag & ISIG, 0u) << "C-c still interrupts";
    // Curses puts back the game's own mode after a suspend: still without flow control.
    reset_shell_mode();
    reset_prog_mode();
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
    my_endwin();
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), before);
}

TEST_F(UiScreen, GetsEchoesWithinTheMessageRowsAndTakesOnlyText)
{
    my_puts(1, 3, "map row");
    struct Case {
        int x, y;
        std::string typed;
        std::string answer;
        std::string row1, row2; // what the rows show from column x of row y on
    } cases[] = {
        // 30 characters from column 70: the echo goes on to row 2.
        {70, 1, std::string(30, 'a') + "\n", std::string(30, 'a'), std::string(11, 'a'), std::string(19, 'a')},
        // Longer than the room: the end of the answer shows, up to the last column of row 2.
        {40, 2, "0123456789" + std::string(50, 'b') + "\n", "0123456789" + std::string(50, 'b'), "",
         std::string(40, 'b')},
        // Erasing, killing the line, and no control bytes in the answer (Escape is not one
        // of them: it abandons the line).
        {1, 1, "xy\x7f" "\x15" "ab\x01\x07" "c\n", "abc", "abc", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        clearline(1);
        clearline(2);
        my_gotoxy(c.x, c.y);
        type(c.typed);
        char buf[100];
        EXPECT_EQ(my_gets(buf, 99), OK);
        EXPECT_EQ(std::string(buf), c.answer);
        EXPECT_EQ(row(3), "map row");
        if (c.y == 1) {
            EXPECT_EQ(row(1).substr(c.x - 1), c.row1);
        }
        EXPECT_EQ(c.y == 1 ? row(2) : row(2).substr(c.x - 1), c.row2);
    }
}

TEST_F(UiScreen, GetsGivesTheLineUpWhenAnInterruptDoesNotQuit)
{
    msg.add("Give a name?", 7);
    type("ab");
    SIGINT_PENDING = 1;
    keys({'n'});
    char buf[16] = "old";
    EXPECT_EQ(my_gets(buf, 15), ERR);
    EXPECT_STREQ(buf, "");
    EXPECT_STREQ(msg.newest()->text, "Do you want to quit (y/N)?");
    EXPECT_TRUE(msg.area_empty());
    EXPECT_EQ(row(1), "");
}

TEST_F(UiScreen, ResizeUpdatesTheSizesAndRedraws)
{
    redraws = 0;
    game_hooks.redraw = count_redraw;
    keys({'x'});
    resizeterm(66, 100); // queues its resize key in front of the x
    EXPECT_EQ(my_getch(), 'x');
    EXPECT_EQ(SCREEN_LINES, 66);
    EXPECT_EQ(SCREEN_COLS, 100);
    EXPECT_EQ(MAPWIN_SIZEY, 55); // 61 would be more than the map holds
    EXPECT_EQ(MINSIZEY, 62);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(row(1), "redrawn");
}

TEST_F(UiScreen, TooSmallWindowWaitsForItsSizeBack)
{
    redraws = 0;
    game_hooks.redraw = count_redraw;
    my_puts(1, 24, "kept");
    my_refresh();
    resize_terminal(70, 20);
    std::thread window([this] {
        auto wait_for = [this](const char *text) {
            for (int i = 0; i < 2000; i++) {
                if (output().find(text) != std::string::npos)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return false;
        };
        if (!wait_for("Please make the window at least 80x25 (now 70x20)."))
            ADD_FAILURE() << "no request for a larger window";
        type("a"); // a key meanwhile must not reach the game
        for (int i = 0; i < 1000 && unread_input() > 0; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::size_t asked = output().size();
        resize_terminal(80, 25);
        // At its old size the screen comes back as it was: nothing needs drawing again.
        for (int i = 0; i < 2000 && output().find("kept", asked) == std::string::npos; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        type("q");
    });
    EXPECT_EQ(my_getch(), 'q');
    window.join();
    EXPECT_EQ(SCREEN_LINES, 25);
    EXPECT_EQ(SCREEN_COLS, 80);
    EXPECT_EQ(MAPWIN_SIZEY, 20);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(row(24), "kept");
}

// Whatever waits for the player, or pauses, first shows what was drawn for later.
TEST_F(UiScreen, StagedDrawingIsSeenWhileTheGameWaitsOrPauses)
{
    struct Case {
        const char *what;
        void (*wait)();
    } cases[] = {
        {"key", [] { my_getch(); }},
        {"line", [] {
             char line[8];
             my_gets(line, 7);
         }},
        {"pause", [] { my_delay(400); }},
        {"refresh", [] { my_refresh(); }},
    };
    int n = 0;
    for (const Case &c : cases) {
        const std::string text = "staged for a " + std::string(c.what);
        my_puts(1, 3 + n++, text.c_str());
        my_refresh_later();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_EQ(output().find(text), std::string::npos) << c.what;
        bool seen = false;
        std::thread player([&] {
            for (int i = 0; i < 200 && !seen; i++) {
                seen = output().find(text) != std::string::npos;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            type("\n"); // ends the wait, seen or not
        });
        c.wait();
        player.join();
        EXPECT_TRUE(seen) << c.what;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        flushinp();
    }
}

// One refresh of changes all over the screen is one write to the terminal.
TEST_F(UiScreen, OneRefreshIsOneWrite)
{
    my_refresh();
    for (int row = 2; row <= 24; row += 3) {
        my_setcolor(row % 16);
        my_puts(row, row, "here and there");
    }
    my_puts(70, 1, "top");
    const long before = writes_so_far();
    ASSERT_GE(before, 0);
    my_refresh();
    EXPECT_EQ(writes_so_far() - before, 1);
}

// Ready cells land in the window as the same text and colours, are cut at the right edge,
// and reach the terminal with the next refresh.
TEST_F(UiScreen, ReadyCellsAreDrawnAndSent)
{
    my_refresh();
    const char text[] = "ready\x01" "cells";
    screen_cell coloured[sizeof text - 1], plain[sizeof text - 1];
    for (std::size_t k = 0; k < sizeof text - 1; k++) {
        coloured[k] = screen_cell_of(text[k], static_cast<int>(1 + k % 15));
        plain[k] = screen_cell_of(text[k], 2);
    }
    my_putscreencells(3, 7, coloured, 11);
    my_putscreencells(3, 9, plain, 11);
    my_putscreencells(75, 24, plain, 11); // six fit
    EXPECT_EQ(my_getx(), 75);
    EXPECT_EQ(my_gety(), 24);
    EXPECT_EQ(text_at(3, 7, 11), "ready cells"); // a control byte shows as a blank
    EXPECT_EQ(text_at(75, 24, 6), "ready ");
    for (int k = 0; k < 11; k++)
        EXPECT_EQ(colour_at(3 + k, 7), 1 + k % 15) << k;
    my_refresh();
    bool sent = false;
    for (int i = 0; i < 400 && !sent; i++) {
        sent = output().find("ready cells") != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(sent);
}

} // namespace
