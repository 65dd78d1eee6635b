// Resizes: the sizes the layout uses, the page drawn again, the wait while too small.
#include <algorithm>
#include <cstdio>

#include "core/base/errors.h"
#include "core/base/hooks.h"
#include "ui/screen_input.h"
#include "ui/screen_parts.h"

int16_t SCREEN_LINES = 25;
int16_t SCREEN_COLS = 80;
int16_t MAPWIN_SIZEX = 60;
int16_t MAPWIN_SIZEY = 20;
int16_t MINSIZEX = MINSIZEX_LEAST;
int16_t MINSIZEY = MINSIZEY_LEAST;

namespace {

bool too_small;
screen_page *open_page; // the innermost page that draws itself

// The screen as the game drew it, with its cursor and drawing attributes.
struct shown_screen {
    cell_grid cells;
    int y = 0, x = 0;
    screen_attr attr{};
};

// The screen from before the resizes that followed one another with nothing else drawn
// between them: each of them gives it back, whole at its own size (after a window too
// small, say), else cut to fit under the page's or the game's redraw. Not every page can
// draw itself again, and what a picker marks over the map no redraw of the map knows of.
// Once a redraw has drawn, the screen is the redraw's.
shown_screen kept;
bool keeping;
// What the last resize left, to tell whether anything has drawn since.
shown_screen left;

// Where the cursor was as the last key wait began: curses pulls it inside a window that
// shrinks before the game hears of the resize.
int waiting_y, waiting_x;

// The size and cursor before the resize being drawn, from 1, for the redraws.
screen_layout before;

bool size_ok()
{
    return SCREEN_LINES >= SCREEN_NEEDLINES && SCREEN_COLS >= SCREEN_NEEDCOLS;
}

shown_screen shown_now(int y, int x)
{
    shown_screen s;
    s.cells = wanted_cells();
    s.y = y;
    s.x = x;
    s.attr = my_getattr();
    return s;
}

bool nothing_drawn_since(const shown_screen &s)
{
    const cell_grid &now = wanted_cells();
    const screen_attr attr = my_getattr();
    return now.rows == s.cells.rows && now.cols == s.cells.cols && now.cells == s.cells.cells && waiting_y == s.y &&
           waiting_x == s.x && attr.attrs == s.attr.attrs && attr.pair == s.attr.pair;
}

// The shown screen again on the window of its new size, as much of it as fits.
void give_back(const shown_screen &s)
{
    erase_window();
    const int rows = std::min(static_cast<int>(SCREEN_LINES), s.cells.rows);
    for (int r = 0; r < rows; r++)
        my_putscreencells(1, r + 1, s.cells.row(r), s.cells.cols);
    my_gotoxy(std::min(s.x + 1, static_cast<int>(SCREEN_COLS)), std::min(s.y + 1, static_cast<int>(SCREEN_LINES)));
    my_setattr(s.attr);
}

// Not a clear of the page below: that comes back when the window is large enough again.
void show_too_small()
{
    my_setattr({0, 0});
    erase_window();
    char line[128];
    std::snprintf(line, sizeof line, "Please make the window at least %dx%d (now %dx%d).",
                  SCREEN_NEEDCOLS, SCREEN_NEEDLINES, SCREEN_COLS, SCREEN_LINES);
    const int room = SCREEN_COLS > 1 ? SCREEN_COLS - 1 : 1;
    if (room < static_cast<int>(sizeof line))
        line[room] = 0;
    my_gotoxy(1, 1);
    my_addstr(line);
    commit();
}

} // namespace

void read_size()
{
    int lines, cols;
    window_size(lines, cols);
    SCREEN_LINES = static_cast<int16_t>(lines);
    SCREEN_COLS = static_cast<int16_t>(cols);
    MAPWIN_SIZEX = 60;
    MAPWIN_SIZEY = static_cast<int16_t>(SCREEN_LINES - 5);
    MINSIZEX = MINSIZEX_LEAST;
    MINSIZEY = static_cast<int16_t>(SCREEN_LINES - 4);
    if (MAPWIN_SIZEY > 60)
        MAPWIN_SIZEY = 55;
}

bool screen_too_small()
{
    return too_small;
}

void resize_reset()
{
    too_small = false;
    keeping = false;
    kept = left = shown_screen();
}

void resize_note_cursor()
{
    waiting_y = my_gety() - 1;
    waiting_x = my_getx() - 1;
}

screen_layout screen_before_resize()
{
    return before;
}

void handle_resize()
{
    read_size();
    if (!keeping || !nothing_drawn_since(left)) {
        kept = shown_now(waiting_y, waiting_x);
        keeping = true;
    }
    too_small = !size_ok();
    output_resized();
    if (too_small) {
        show_too_small();
    } else {
        give_back(kept);
        // At another size a page that draws itself does so; otherwise the game draws its
        // screen again, or leaves what is there when the page is another's.
        if (kept.cells.rows != SCREEN_LINES || kept.cells.cols != SCREEN_COLS) {
            before = {kept.cells.cols, kept.cells.rows, kept.x + 1, kept.y + 1};
            const std::vector<screen_cell> cut = wanted_cells().cells;
            if (open_page)
                open_page->redraw(open_page->context);
            else if (game_hooks.redraw)
                game_hooks.redraw();
            keeping = wanted_cells().cells == cut;
        }
        commit();
    }
    left = shown_now(my_gety() - 1, my_getx() - 1);
}

void wait_for_size()
{
    while (too_small) {
        if (HANGUP_PENDING)
            hang_up();
        if (is_resize_key(take_key(hangup_pending)))
            handle_resize();
    }
}

void screen_open_page(screen_page &page)
{
    page.outer = open_page;
    open_page = &page;
}

void screen_close_page(screen_page &page)
{
    if (open_page == &page)
        open_page = page.outer;
}
