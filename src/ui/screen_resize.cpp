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

// What the screen showed before the window became too small; it comes back once the
// window is large enough, since not every page can draw itself again. The game's own cells
// still hold all of it when the resize is heard of.
cell_grid covered;

bool size_ok()
{
    return SCREEN_LINES >= SCREEN_NEEDLINES && SCREEN_COLS >= SCREEN_NEEDCOLS;
}

void uncover_screen()
{
    erase_window();
    const int rows = std::min(static_cast<int>(SCREEN_LINES), covered.rows);
    for (int r = 0; r < rows; r++)
        my_putscreencells(1, r + 1, covered.row(r), covered.cols);
    covered = cell_grid();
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
    covered = cell_grid();
}

void handle_resize()
{
    read_size();
    if (!size_ok()) {
        if (!too_small)
            covered = wanted_cells();
        too_small = true;
        output_resized();
        show_too_small();
        return;
    }
    output_resized();
    if (too_small)
        uncover_screen();
    too_small = false;
    // A page that draws itself does so; otherwise the game draws its screen again, or leaves
    // what is there when the page is another's.
    if (open_page)
        open_page->redraw();
    else if (game_hooks.redraw)
        game_hooks.redraw();
    commit();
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
