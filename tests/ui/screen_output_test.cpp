// The game's own cells of the screen and the commit that sends them, on a real curses screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/hooks.h"
#include "ui/curses_fixture.h"
#include "ui/screen.h"
#include "ui/screen_input.h"
#include "ui/screen_parts.h"

namespace {

using UiOutput = CursesTest;

// Where the game's cells and curses' window first differ, or "" where they agree.
std::string cells_against_window()
{
    const cell_grid &w = wanted_cells();
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    if (w.rows != rows || w.cols != cols)
        return "the cells are " + std::to_string(w.rows) + "x" + std::to_string(w.cols);
    int y, x;
    getyx(stdscr, y, x);
    std::vector<chtype> line(static_cast<std::size_t>(cols) + 1);
    std::string found;
    for (int r = 0; r < rows && found.empty(); r++) {
        mvwinchnstr(stdscr, r, 0, line.data(), cols);
        for (int c = 0; c < cols && found.empty(); c++)
            if (line[static_cast<std::size_t>(c)] != w.row(r)[c])
                found = "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + ": '" +
                        static_cast<char>(w.row(r)[c] & 0xFF) + "' against '" +
                        static_cast<char>(line[static_cast<std::size_t>(c)] & A_CHARTEXT) + "'";
    }
    wmove(stdscr, y, x);
    return found;
}

// What reached the terminal from `from` on.
std::string sent_since(const std::string &all, std::size_t from)
{
    return all.size() > from ? all.substr(from) : std::string();
}

TEST_F(UiOutput, EveryDrawingKeepsTheCellsAsCursesWindow)
{
    struct Case {
        const char *what;
        void (*draw)();
    } cases[] = {
        {"plain text", [] { my_puts(3, 4, "plain text"); }},
        {"text in a colour", [] {
             my_setcolor(C_LRED);
             my_puts(10, 5, "red");
         }},
        {"line ends and a tab", [] {
             my_gotoxy(5, 6);
             my_addstr("one\ntwo\tthree\n");
         }},
        {"line ends after text up to the last column and into it", [] {
             my_gotoxy(1, 18);
             my_addstr((std::string(79, 'q') + "\nnext\n" + std::string(80, 'r') + "\nafter").c_str());
         }},
        {"a line end on the last row", [] {
             my_gotoxy(70, 25);
             my_addstr("end\n");
         }},
        {"a control character", [] { my_puts(1, 7, "a\x01z"); }},
        {"wrapping at the right edge", [] { my_puts(75, 8, "wrapped round"); }},
        {"the last cell", [] { my_puts(79, 25, "xyz"); }},
        {"formatted past the buffer", [] {
             my_gotoxy(1, 9);
             my_printw("%s|", std::string(300, 'p').c_str());
         }},
        {"a character in reverse", [] {
             my_gotoxy(20, 14);
             my_cputch_inverse('R', C_GREEN);
         }},
        {"map cells", [] {
             const uint16_t cells[] = {'#' | C_YELLOW << 8, '.' | C_GREEN << 8, 7, '@' | 99 << 8};
             my_putcells(78, 15, cells, 4);
         }},
        {"a frame", [] { makeborder(40, 16, 10, 4); }},
        {"a cleared line", [] { clearline(4); }},
        {"the end of a row", [] {
             my_gotoxy(3, 6);
             my_clr2eol();
         }},
        {"the rest of the screen", [] {
             my_gotoxy(50, 17);
             my_clr2bot();
         }},
        {"a page scrolled up and down", [] {
             my_scroll(2);
             my_scroll(-1);
         }},
        {"text that scrolls the page", [] {
             my_enablescroll();
             my_gotoxy(1, 25);
             my_addstr("bottom\nand beyond\n");
             my_disablescroll();
         }},
    };
    for (int r = 1; r <= 25; r++)
        my_puts(1, r, std::string(80, static_cast<char>('a' + r % 26)).c_str());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.draw();
        EXPECT_EQ(cells_against_window(), "");
        EXPECT_EQ(screen_check(), screen_check_anew()) << "the kept check missed a change";
    }
}

// Recordings of format 1 keep this check of their screens: it must not change.
TEST_F(UiOutput, TheCheckOfTheFirstRecordingsStaysAsItWas)
{
    for (int r = 1; r <= 25; r++)
        my_puts(1, r, std::string(80, static_cast<char>('a' + r % 26)).c_str());
    my_puts(3, 4, "Legend of Morvane");
    EXPECT_EQ(screen_check_v1(), 3949685218u);
}

// What the game lays out itself it lays out as curses would: the same text on a copy of the
// window, through curses alone, leaves the same cells and the cursor in the same place.
TEST_F(UiOutput, TextIsLaidOutAsCursesLaysItOut)
{
    struct Case {
        int x, y; // from 1
        bool scrolling;
        std::string text;
    } cases[] = {
        {3, 4, false, "plain"},
        {5, 6, false, "one\ntwo\tthree\n"},
        {1, 18, false, std::string(79, 'q') + "\nnext\n" + std::string(80, 'r') + "\nafter"},
        {70, 24, false, "end\nlast\n"},
        {70, 25, false, "end\n"},
        {70, 25, true, "end\nscrolled"},
        {75, 8, false, "wrapped round"},
        {75, 23, false, "wrapped onto the last row\n"},
        {75, 24, false, "wrapped round the last row"},
        {76, 24, false, "wraps\nthen"},
        {1, 23, false, std::string(80, 'w') + "\n" + std::string(80, 'v')},
        {1, 7, false, "a\x01z\x7f!"},
    };
    for (const Case &c : cases)
        for (bool by_char : {false, true}) {
            SCOPED_TRACE(c.text + (by_char ? " by character" : " as a string"));
            for (int r = 1; r <= 25; r++)
                my_puts(1, r, std::string(80, static_cast<char>('a' + r % 26)).c_str());
            my_setcolor(C_LCYAN);
            WINDOW *ref = dupwin(stdscr);
            ASSERT_NE(ref, nullptr);
            scrollok(ref, c.scrolling);
            wmove(ref, c.y - 1, c.x - 1);
            if (c.scrolling)
                my_enablescroll();
            my_gotoxy(c.x, c.y);
            if (by_char) {
                for (char ch : c.text) {
                    waddch(ref, static_cast<unsigned char>(ch));
                    my_addch(ch);
                }
            } else {
                waddstr(ref, c.text.c_str());
                my_addstr(c.text.c_str());
            }
            my_disablescroll();
            EXPECT_EQ(getcury(stdscr), getcury(ref));
            EXPECT_EQ(getcurx(stdscr), getcurx(ref));
            std::string differs;
            for (int r = 0; r < 25 && differs.empty(); r++)
                for (int x = 0; x < 80 && differs.empty(); x++)
                    if (mvwinch(stdscr, r, x) != mvwinch(ref, r, x))
                        differs = "row " + std::to_string(r + 1) + " column " + std::to_string(x + 1);
            EXPECT_EQ(differs, "");
            EXPECT_EQ(cells_against_window(), "");
            delwin(ref);
        }
}

TEST_F(UiOutput, ACommitSendsTheChangedCellsAndNothingElse)
{
    my_puts(10, 5, "abcdefgh");
    my_refresh();
    const std::size_t before = output().size();
    my_puts(13, 5, "X");
    my_refresh();
    const std::string sent = sent_since(output(), before);
    EXPECT_NE(sent.find('X'), std::string::npos);
    EXPECT_EQ(sent.find("ab"), std::string::npos) << "the cells around it were shown already";
    EXPECT_EQ(sent.find("ef"), std::string::npos);

    const std::size_t again = output().size();
    my_puts(13, 5, "X");
    my_refresh();
    EXPECT_EQ(sent_since(output(), again), "") << "drawn again as it was: nothing to send";
}

// A clear is a change of the cells like any other: what the terminal shows already is not sent
// again, and closing a page over the map sends only the cells where the two differ.
TEST_F(UiOutput, AClearSendsOnlyWhatDiffersFromTheTerminal)
{
    // A dark map: unknown squares are blanks in black, lit ones dots, a wall in bold.
    const auto draw_map = [] {
        for (int r = 3; r <= 21; r++) {
            std::vector<uint16_t> cells(60, ' ' | C_BLACK << 8);
            if (r >= 8 && r <= 12)
                for (int c = 20; c < 40; c++)
                    cells[static_cast<std::size_t>(c)] =
                        static_cast<uint16_t>(c == 20 ? '#' | C_GRAY << 8 : '.' | C_WHITE << 8);
            my_putcells(20, r, cells.data(), 60);
        }
        my_setcolor(C_WHITE);
        my_puts(1, 4, "Moves: 12");
        my_gotoxy(45, 10);
    };
    draw_map();
    my_refresh();
    std::size_t before = output().size();
    my_clrscr();
    draw_map();
    my_refresh();
    EXPECT_EQ(sent_since(output(), before), "") << "cleared and drawn again as it was";

    // A page over the top rows: its text, and blanks where the map showed something.
    my_clrscr();
    my_setcolor(C_LWHITE);
    my_puts(30, 2, "Page");
    my_puts(1, 9, "A line over the lit room");
    my_refresh();
    before = output().size();
    my_clrscr();
    draw_map();
    my_refresh();
    const std::string closed = sent_since(output(), before);
    EXPECT_NE(closed.find("Moves: 12"), std::string::npos) << "the page had covered it";
    EXPECT_NE(closed.find("...."), std::string::npos) << "the room's row under the page's line";
    // 137 cells differ: the page's 4 and 24 of text, the 9 of the moves and the room's 100,
    // which the page had blanked. A screen sent whole would be some 2,000 bytes.
    EXPECT_LT(closed.size(), 250u) << closed;
    EXPECT_EQ(closed.find("                                        "), std::string::npos)
        << "the blanks of the dark map look as the page's did";
    EXPECT_EQ(cells_against_window(), "");
}

// A commit leaves its last look on; curses is told of it before it writes, so that ending it
// turns the attributes off again rather than leaving the shell in bold.
TEST_F(UiOutput, CursesTurnsOffTheLookACommitLeftOn)
{
    my_refresh();
    my_setcolor(C_LRED);
    my_puts(10, 5, "@");
    my_gotoxy(10, 5);
    my_refresh();
    const std::size_t before = output().size();
    my_endwin();
    const std::string ended = sent_since(output(), before);
    EXPECT_NE(ended.find(tigetstr("sgr0")), std::string::npos) << ended;
}

// The moves and colours of the terminal, and parameterised capabilities of other shapes,
// come out of the game's own formatting as out of terminfo's, or are left to terminfo.
TEST_F(UiOutput, PlainCapabilitiesAreFormattedAsTerminfoFormatsThem)
{
    std::vector<std::string> caps;
    for (const char *name : {"cup", "hpa", "vpa", "cuf", "cub", "cuu", "cud", "setaf", "setab"}) {
        const char *cap = tigetstr(name);
        if (cap && cap != reinterpret_cast<char *>(-1))
            caps.push_back(cap);
    }
    ASSERT_GE(caps.size(), 4u) << "the terminal's moves";
    for (const char *cap : {"\033[%i%p1%d;%p2%dH", "\033[%p2%d;%p1%dR", "%p1%d%%%p2%d", "x$<5>\033[%p1%dC"})
        caps.push_back(cap);
    for (const std::string &cap : caps) {
        SCOPED_TRACE(cap);
        for (int a = 0; a < 100; a += 7)
            for (int b = 0; b < 100; b += 9) {
                std::string plain;
                ASSERT_TRUE(format_plain(cap.c_str(), a, b, plain));
                EXPECT_EQ(plain, std::string(tiparm(cap.c_str(), a, b)));
            }
    }
    for (const char *cap : {"\033[%p1%{8}%+%dm", "\033[%?%p1%{8}%<%t3%p1%d%e9%p1%d%;m", "\033[%p1%2dG",
                            "%p1%c", "\033[%p3%dm", "\033[%dm", "\033[%"}) {
        SCOPED_TRACE(cap);
        std::string plain;
        EXPECT_FALSE(format_plain(cap, 3, 4, plain));
    }
}

// Curses paints the whole screen itself after a forced repaint or a resize; what it leaves is
// what the game takes as shown. Were that wrong, the text drawn again here would not be sent.
TEST_F(UiOutput, WhatCursesPaintedIsWhatTheGameTakesAsShown)
{
    my_puts(5, 3, "kept");
    my_refresh();
    my_clrscr();
    screen_repaint();
    my_refresh();
    std::size_t before = output().size();
    my_puts(5, 3, "kept");
    my_refresh();
    EXPECT_NE(sent_since(output(), before).find("kept"), std::string::npos) << "drawn on a cleared screen";

    game_hooks.redraw = [] { my_puts(5, 3, "kept"); };
    keys({'x'});
    resizeterm(30, 90); // its resize key comes before the x
    EXPECT_EQ(my_getch(), 'x');
    EXPECT_EQ(cells_against_window(), "");
    before = output().size();
    my_puts(85, 28, "far");
    my_refresh();
    EXPECT_NE(sent_since(output(), before).find("far"), std::string::npos) << "the cells have the new size";
    before = output().size();
    my_puts(5, 3, "kept");
    my_puts(85, 28, "far");
    my_refresh();
    EXPECT_EQ(sent_since(output(), before), "") << "both shown already";
}

} // namespace
