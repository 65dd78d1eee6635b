// Resizes while the game waits for a key, as a window dragged by the player sends them: what
// the screen holds once it has a usable size again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/base/hooks.h"
#include "ui/curses_fixture.h"
#include "ui/screen.h"
#include "ui/screen_parts.h"

namespace {

using size = std::pair<int, int>; // columns, lines

// The game's cells with the cursor and the drawing attributes.
struct shown {
    int rows = 0, cols = 0;
    std::vector<screen_cell> cells;
    int y = 0, x = 0;
    screen_attr attr{};
};

shown now_shown()
{
    shown s;
    const cell_grid &w = wanted_cells();
    s.rows = w.rows;
    s.cols = w.cols;
    s.cells.assign(w.cells.begin(), w.cells.begin() + static_cast<std::ptrdiff_t>(w.rows) * w.cols);
    s.y = my_gety();
    s.x = my_getx();
    s.attr = my_getattr();
    return s;
}

::testing::AssertionResult same(const shown &got, const shown &want)
{
    if (got.rows != want.rows || got.cols != want.cols)
        return ::testing::AssertionFailure() << got.cols << "x" << got.rows << " against " << want.cols << "x"
                                             << want.rows;
    for (std::size_t k = 0; k < got.cells.size(); k++)
        if (got.cells[k] != want.cells[k])
            return ::testing::AssertionFailure()
                   << "row " << k / static_cast<std::size_t>(got.cols) + 1 << " column "
                   << k % static_cast<std::size_t>(got.cols) + 1 << ": '" << static_cast<char>(got.cells[k] & 0xFF)
                   << "' (" << (got.cells[k] & ~0xFFu) << ") against '" << static_cast<char>(want.cells[k] & 0xFF)
                   << "' (" << (want.cells[k] & ~0xFFu) << ")";
    if (got.y != want.y || got.x != want.x)
        return ::testing::AssertionFailure() << "the cursor at column " << got.x << ", row " << got.y << " against "
                                             << want.x << ", " << want.y;
    if (got.attr.attrs != want.attr.attrs || got.attr.pair != want.attr.pair)
        return ::testing::AssertionFailure() << "drawing in " << got.attr.attrs << " against " << want.attr.attrs;
    return ::testing::AssertionSuccess();
}

// A page the game cannot draw again: text to the bottom and the right edge in colours, a
// mark, the cursor beside it where a question waits, the colour of its answer set.
void draw_page()
{
    for (int r = 1; r <= SCREEN_LINES; r++) {
        my_setcolor(r % 16);
        my_gotoxy(1, r);
        my_printw("row %d", r);
        my_gotoxy(SCREEN_COLS - 9, r);
        my_printw("end of %d", r % 10);
    }
    my_gotoxy(30, 9);
    my_cputch('*', C_LRED);
    my_setcolor(C_LYELLOW);
    my_gotoxy(26, 7);
    my_refresh();
}

// The game screen, laid out for the size: its map keeps to the right edge.
int game_redraws;
void draw_game()
{
    game_redraws++;
    my_clrscr();
    for (int r = 2; r < SCREEN_LINES - 4; r++)
        my_puts(SCREEN_COLS - 30, r, "......map......");
    my_puts(1, SCREEN_LINES - 2, "status");
    my_gotoxy(SCREEN_COLS - 22, 9);
}

// The same within the size both have; blank where only one of them reaches.
::testing::AssertionResult same_within(const shown &got, const shown &want)
{
    shown cut = want;
    cut.rows = got.rows;
    cut.cols = got.cols;
    cut.cells.assign(got.cells.size(), blank_cell());
    for (int r = 0; r < std::min(got.rows, want.rows); r++)
        for (int c = 0; c < std::min(got.cols, want.cols); c++)
            cut.cells[static_cast<std::size_t>(r * got.cols + c)] = want.cells[static_cast<std::size_t>(r * want.cols + c)];
    return same(got, cut);
}

class UiResize : public CursesTest {
protected:
    // The window dragged through the sizes, each sent once the game has taken the one before
    // and waits for a key again; then the key.
    std::thread drag(std::vector<size> sizes, char key)
    {
        return std::thread([this, sizes, key] {
            wait_until(main_waits_for_key);
            for (auto [cols, lines] : sizes) {
                const long before = main_sleeps();
                resize_terminal(cols, lines);
                wait_until([&] { return main_sleeps() > before && main_waits_for_key(); });
            }
            type(std::string(1, key));
        });
    }

    // The window at this size with no signal, taken by the game as a resize key.
    void set_size(size to)
    {
        struct winsize ws{};
        ws.ws_col = static_cast<unsigned short>(to.first);
        ws.ws_row = static_cast<unsigned short>(to.second);
        ioctl(master, TIOCSWINSZ, &ws);
        keys({'x'});
        resizeterm(to.second, to.first); // its resize key comes before the x
        EXPECT_EQ(my_getch(), 'x');
    }
};

TEST_F(UiResize, AtAUsableSizeAgainTheScreenIsWhatItWasOrWhatTheGameDrawsThere)
{
    enum class then { as_it_was, cut_to_size, as_the_game_draws_it };
    struct Case {
        const char *what;
        size start;
        std::vector<size> sizes; // the window stays at the last
        bool game;               // the game's screen, which it draws again at another size, a mark over it
        then want;
    } cases[] = {
        {"a page, too small and back", {80, 25}, {{60, 20}, {80, 25}}, false, then::as_it_was},
        {"a page, larger and back", {80, 25}, {{100, 30}, {80, 25}}, false, then::as_it_was},
        {"a page, smaller but usable and back", {100, 30}, {{80, 25}, {100, 30}}, false, then::as_it_was},
        {"a page, smaller, too small and back", {100, 30}, {{80, 25}, {70, 20}, {100, 30}}, false, then::as_it_was},
        {"a page, too small and then larger", {80, 25}, {{60, 20}, {90, 28}}, false, then::cut_to_size},
        {"a page, too small and then smaller", {100, 30}, {{60, 20}, {90, 28}}, false, then::cut_to_size},
        {"the game screen, too small and back", {80, 25}, {{60, 20}, {80, 25}}, true, then::as_it_was},
        {"the game screen, larger and back", {80, 25}, {{100, 30}, {80, 25}}, true, then::as_the_game_draws_it},
        {"the game screen, too small and then larger", {80, 25}, {{60, 20}, {90, 28}}, true,
         then::as_the_game_draws_it},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        game_hooks.redraw = nullptr;
        set_size(c.start);
        my_clrscr();
        if (c.game) {
            // A picker's mark over the map, the cursor on it.
            draw_game();
            my_gotoxy(SCREEN_COLS - 25, 9);
            my_cputch('*', C_LRED);
            my_gotoxy(SCREEN_COLS - 25, 9);
            my_refresh();
        } else {
            draw_page();
        }
        const shown before = now_shown();
        game_redraws = 0;
        game_hooks.redraw = c.game ? draw_game : nullptr;
        std::thread window = drag(c.sizes, 'k');
        EXPECT_EQ(my_getch(), 'k');
        window.join();
        const shown after = now_shown();
        ASSERT_EQ(SCREEN_COLS, c.sizes.back().first);
        ASSERT_EQ(SCREEN_LINES, c.sizes.back().second);
        switch (c.want) {
        case then::as_it_was:
            EXPECT_TRUE(same(after, before));
            EXPECT_EQ(game_redraws, 0);
            break;
        case then::cut_to_size:
            EXPECT_TRUE(same_within(after, before));
            break;
        case then::as_the_game_draws_it:
            draw_game();
            EXPECT_TRUE(same(after, now_shown()));
            break;
        }
    }
    game_hooks.redraw = nullptr;
}

// The size and the cursor before a resize reach the redraw, for a cursor that has to keep
// its place on what is drawn again.
TEST_F(UiResize, TheRedrawIsToldTheSizeAndTheCursorBefore)
{
    static screen_layout told;
    game_hooks.redraw = [] { told = screen_before_resize(); };
    my_gotoxy(70, 22);
    std::thread window = drag({{100, 30}}, 'k');
    EXPECT_EQ(my_getch(), 'k');
    window.join();
    EXPECT_EQ(told.cols, 80);
    EXPECT_EQ(told.lines, 25);
    EXPECT_EQ(told.col, 70);
    EXPECT_EQ(told.row, 22);
    // Through a window too small the cursor is told as it was before: curses moved it inside
    // the small one.
    my_gotoxy(95, 28);
    window = drag({{60, 20}, {90, 28}}, 'k');
    EXPECT_EQ(my_getch(), 'k');
    window.join();
    EXPECT_EQ(told.cols, 100);
    EXPECT_EQ(told.lines, 30);
    EXPECT_EQ(told.col, 95);
    EXPECT_EQ(told.row, 28);
    game_hooks.redraw = nullptr;
}

} // namespace
