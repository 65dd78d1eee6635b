// Drawing: text, cells and clears go into the game's cells and curses' window alike.
#include <curses.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ui/screen_input.h"
#include "ui/screen_parts.h"

namespace {

unsigned clears;
unsigned colours_version;

attr_t attr_of(int colour)
{
    if (colour < 0 || colour > C_COUNT)
        colour = C_WHITE;
    return static_cast<attr_t>(colortable[colour]);
}

// A null or control character would end a run or be drawn as two cells: a blank instead.
struct Shown {
    uint8_t of[256];
    Shown()
    {
        for (int c = 0; c < 256; c++)
            of[c] = static_cast<uint8_t>(c < 32 || c == 127 ? ' ' : c);
    }
};
const Shown shown;

// Rows curses may have changed from `first` to the cursor's row; all of them on a window
// that scrolls.
void take_to_cursor(int first)
{
    if (is_scrollok(stdscr)) {
        take_rows(0, LINES - 1);
        return;
    }
    const int now = getcury(stdscr);
    take_rows(first < now ? first : now, first > now ? first : now);
}

// n ready cells at row y, column x (from 0), cut to the screen. Only the cells that differ
// from what is there go into the game's cells and curses' window; the cursor is left in
// no certain place.
void store_cells(int y, int x, const screen_cell *cells, int n)
{
    cell_grid &w = wanted_cells();
    if (y >= w.rows || x >= w.cols) {
        // Curses' window has grown and the game has not heard of it yet: the resize takes
        // the cells from the window.
        mvwaddchnstr(stdscr, y, x, reinterpret_cast<const chtype *>(cells), n);
        return;
    }
    if (n > w.cols - x)
        n = w.cols - x;
    screen_cell *row = w.row(y) + x;
    int from = 0;
    // Most runs of the map are drawn again as they are.
    if (n > 8) {
        if (std::memcmp(row, cells, static_cast<std::size_t>(n) * sizeof *cells) == 0)
            return;
    }
    while (from < n && row[from] == cells[from])
        from++;
    if (from == n)
        return;
    int to = n - 1;
    while (row[to] == cells[to])
        to--;
    const int len = to - from + 1;
    mvwaddchnstr(stdscr, y, x + from, reinterpret_cast<const chtype *>(cells + from), len);
    w.changing(y, x + from, cells + from, len);
    std::memcpy(row + from, cells + from, static_cast<std::size_t>(len) * sizeof *cells);
    w.touch(y, x + from, x + to);
}

void put_cells(int y, int x, const screen_cell *cells, int n)
{
    store_cells(y, x, cells, n);
    wmove(stdscr, y, x);
}

bool printable(char c)
{
    return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127;
}

// Text at the cursor in the drawing attributes. Runs of printable characters and line ends
// above the last rows are laid out here, as curses would; from anything else on (a tab, a
// control character, the last rows, scrolling) curses lays out the rest and the rows it
// touched are taken from its window. As a string, text stops where
// curses cannot go on; character by character, every character is tried.
void put_text(const char *s, std::size_t n, bool as_string = true)
{
    int y, x;
    getyx(stdscr, y, x);
    const cell_grid &w = wanted_cells();
    // What curses makes of a printable character in a window of the plain background.
    const screen_cell attrs = static_cast<screen_cell>(getattrs(stdscr)) & ~static_cast<screen_cell>(A_CHARTEXT);
    screen_cell line[512];
    std::size_t k = 0;
    // The last column too, where the cursor then goes on to the start of a row above the
    // last: curses marks it as wrapped, which only matters on the last row.
    const int wrap_rows = w.rows - 2;
    while (k < n && y < w.rows) {
        const int end = y < wrap_rows ? w.cols : w.cols - 1;
        int run = 0;
        while (k + static_cast<std::size_t>(run) < n && printable(s[k + static_cast<std::size_t>(run)]) &&
               x + run < end && run < static_cast<int>(sizeof line / sizeof *line)) {
            line[run] = static_cast<unsigned char>(s[k + static_cast<std::size_t>(run)]) | attrs;
            run++;
        }
        if (run > 0) {
            store_cells(y, x, line, run);
            x += run;
            k += static_cast<std::size_t>(run);
            if (x == w.cols) {
                y++;
                x = 0;
            }
            continue;
        }
        if (s[k] != '\n' || y >= w.rows - 1 || w.cols - x > static_cast<int>(sizeof line / sizeof *line))
            break;
        // The rest of the row cleared, and on at the start of the next.
        for (int c = 0; c < w.cols - x; c++)
            line[c] = blank_cell();
        store_cells(y, x, line, w.cols - x);
        y++;
        x = 0;
        k++;
    }
    // Where nothing was laid out here the cursor stays untouched: curses may have marked it
    // as wrapped.
    if (k > 0)
        wmove(stdscr, y, x);
    if (k == n)
        return;
    if (as_string) {
        waddnstr(stdscr, s + k, static_cast<int>(n - k));
    } else {
        for (; k < n; k++)
            waddch(stdscr, static_cast<chtype>(static_cast<unsigned char>(s[k])));
    }
    take_to_cursor(y);
}

// One character, as put_text would lay it out: the word wrapper draws character by character.
void put_char(int ch)
{
    int y, x;
    getyx(stdscr, y, x);
    cell_grid &w = wanted_cells();
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 32 || c >= 127 || y >= w.rows || x >= (y < w.rows - 2 ? w.cols : w.cols - 1)) {
        const char text = static_cast<char>(c);
        put_text(&text, 1);
        return;
    }
    const screen_cell cell = c | (static_cast<screen_cell>(getattrs(stdscr)) & ~static_cast<screen_cell>(A_CHARTEXT));
    screen_cell &at = w.row(y)[x];
    if (at != cell) {
        w.changing(y, x, &cell, 1);
        at = cell;
        const chtype shown_cell = cell;
        waddchnstr(stdscr, &shown_cell, 1);
        w.touch(y, x, x);
    }
    if (++x == w.cols) {
        y++;
        x = 0;
    }
    wmove(stdscr, y, x);
}

} // namespace

static_assert(sizeof(screen_cell) == sizeof(chtype), "a ready cell is a curses cell");

void colours_changed()
{
    colours_version++;
}

void my_refresh()
{
    if (screen_isopen())
        commit();
}

void my_refresh_later()
{
    // Curses must not send anything by itself; the game's own cells wait for the commit as
    // they are.
    if (screen_isopen() && output_fd() < 0)
        wnoutrefresh(stdscr);
}

void my_clrscr()
{
    if (!screen_isopen())
        return;
    wattrset(stdscr, A_NORMAL);
    wmove(stdscr, 0, 0);
    wclrtobot(stdscr);
    cell_grid &w = wanted_cells();
    w.cells.assign(w.cells.size(), blank_cell());
    w.blanked(blank_cell());
    w.touch_all();
    clears++;
    screen_cleared();
}

void erase_window()
{
    werase(stdscr);
    cell_grid &w = wanted_cells();
    w.cells.assign(w.cells.size(), blank_cell());
    w.blanked(blank_cell());
    w.touch_all();
}

unsigned screen_clears()
{
    return clears;
}

void my_clr2bot()
{
    if (!screen_isopen())
        return;
    // From the top left corner this clears the whole screen, and counts as such.
    const int y = getcury(stdscr);
    if (y == 0 && getcurx(stdscr) == 0)
        clears++;
    wclrtobot(stdscr);
    take_rows(y, LINES - 1);
}

void my_clr2eol()
{
    if (!screen_isopen())
        return;
    wclrtoeol(stdscr);
    take_rows(getcury(stdscr), getcury(stdscr));
}

int my_getx()
{
    return screen_isopen() ? getcurx(stdscr) + 1 : 1;
}

int my_gety()
{
    return screen_isopen() ? getcury(stdscr) + 1 : 1;
}

void my_gotoxy(int x, int y)
{
    if (screen_isopen())
        wmove(stdscr, y - 1, x - 1);
}

void screen_draw_keeping(void (*draw)())
{
    if (!draw || !screen_isopen())
        return;
    int y, x;
    getyx(stdscr, y, x);
    attr_t attrs = 0;
    short pair = 0;
    wattr_get(stdscr, &attrs, &pair, nullptr);
    draw();
    wattr_set(stdscr, attrs, pair, nullptr);
    wmove(stdscr, y, x);
}

void my_cputch(int ch, int colour)
{
    if (!screen_isopen())
        return;
    wattrset(stdscr, attr_of(colour));
    put_char(ch);
}

void my_cputch_inverse(int ch, int colour)
{
    if (!screen_isopen())
        return;
    wattrset(stdscr, attr_of(colour) | A_REVERSE);
    put_char(ch);
    wattrset(stdscr, attr_of(colour));
}

void my_putcells(int x, int y, const uint16_t *cells, int n)
{
    if (!screen_isopen() || !cells || y < 1 || y > LINES || x < 1 || x > COLS)
        return;
    screen_cell line[512];
    if (n > COLS - x + 1)
        n = COLS - x + 1;
    if (n > static_cast<int>(sizeof line / sizeof *line))
        n = static_cast<int>(sizeof line / sizeof *line);
    if (n <= 0)
        return;
    // Tables rather than tests keep the loop free of branches; a colour outside the game's
    // table is the default one, as for attr_of.
    const unsigned long *attrs = colortable;
    for (int k = 0; k < n; k++) {
        const unsigned c = cells[k], colour = c >> 8;
        const unsigned shown_colour = colour <= C_COUNT ? colour : unsigned{C_WHITE};
        line[k] = shown.of[c & 0xFF] | static_cast<screen_cell>(attrs[shown_colour]);
    }
    put_cells(y - 1, x - 1, line, n);
}

screen_cell screen_cell_of(int ch, int colour)
{
    return static_cast<screen_cell>(shown.of[ch & 0xFF] | static_cast<chtype>(attr_of(colour)));
}

unsigned screen_colours_version()
{
    return colours_version;
}

void my_putscreencells(int x, int y, const screen_cell *cells, int n)
{
    if (!screen_isopen() || !cells || y < 1 || y > LINES || x < 1 || x > COLS)
        return;
    if (n > COLS - x + 1)
        n = COLS - x + 1;
    if (n <= 0)
        return;
    put_cells(y - 1, x - 1, cells, n);
}

void my_addch(int ch)
{
    if (screen_isopen())
        put_char(ch);
}

void my_addstr(const char *s)
{
    if (screen_isopen() && s)
        put_text(s, std::strlen(s));
}

void my_setcolor(int colour)
{
    if (screen_isopen())
        wattrset(stdscr, attr_of(colour));
}

screen_attr my_getattr()
{
    attr_t attrs = 0;
    short pair = 0;
    if (screen_isopen())
        wattr_get(stdscr, &attrs, &pair, nullptr);
    return {attrs, pair};
}

void my_setattr(screen_attr kept)
{
    if (screen_isopen())
        wattr_set(stdscr, static_cast<attr_t>(kept.attrs), kept.pair, nullptr);
}

void my_printw(const char *format, ...)
{
    if (!screen_isopen())
        return;
    char small[256];
    va_list ap;
    va_start(ap, format);
    va_list again;
    va_copy(again, ap);
    const int n = std::vsnprintf(small, sizeof small, format, ap);
    va_end(ap);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<std::size_t>(n) < sizeof small) {
        va_end(again);
        put_text(small, static_cast<std::size_t>(n));
        return;
    }
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, again);
    va_end(again);
    put_text(big.data(), static_cast<std::size_t>(n));
}

void hidecursor()
{
    if (screen_isopen())
        curs_set(0);
}

void showcursor()
{
    if (screen_isopen())
        curs_set(1);
}

void clearline(int row)
{
    if (!screen_isopen())
        return;
    if (row < 1 || row > LINES) {
        // No such row: the cursor stays, and the clear goes from there.
        wclrtoeol(stdscr);
        take_rows(getcury(stdscr), getcury(stdscr));
        return;
    }
    // As a clear to the end of the row from its start would leave it.
    static std::vector<screen_cell> blanks;
    if (blanks.size() != static_cast<std::size_t>(COLS))
        blanks.assign(static_cast<std::size_t>(COLS), blank_cell());
    put_cells(row - 1, 0, blanks.data(), COLS);
}

void makeborder(int x, int y, int width, int height)
{
    if (!screen_isopen() || width < 1 || height < 1)
        return;
    for (int i = 0; i < width; i++) {
        int ch = (i == 0 || i == width - 1) ? '+' : '=';
        mvwaddch(stdscr, y - 1, x - 1 + i, static_cast<chtype>(ch));
        mvwaddch(stdscr, y - 1 + height - 1, x - 1 + i, static_cast<chtype>(ch));
    }
    for (int j = 1; j < height - 1; j++) {
        mvwaddch(stdscr, y - 1 + j, x - 1, '|');
        mvwaddch(stdscr, y - 1 + j, x - 1 + width - 1, '|');
    }
    if (is_scrollok(stdscr))
        take_rows(0, LINES - 1);
    else
        take_rows(y - 1, y - 1 + height - 1);
}

void my_puts(int x, int y, const char *text)
{
    if (!screen_isopen() || !text)
        return;
    wmove(stdscr, y - 1, x - 1);
    put_text(text, std::strlen(text), false);
}

void my_cputs(int row, const char *text)
{
    if (!text)
        return;
    int len = 0;
    while (text[len])
        len++;
    int col = SCREEN_COLS / 2 - len / 2;
    my_puts(col < 1 ? 1 : col, row, text);
}

void my_delay(int ms)
{
    // What was drawn for later must be seen during the pause.
    if (screen_isopen())
        commit();
    if (ms > 0 && !input_pause(ms))
        napms(ms);
}

void my_enablescroll()
{
    if (screen_isopen())
        scrollok(stdscr, TRUE);
}

void my_disablescroll()
{
    if (screen_isopen())
        scrollok(stdscr, FALSE);
}

void my_scroll(int lines)
{
    if (!screen_isopen())
        return;
    wscrl(stdscr, lines);
    take_rows(0, LINES - 1);
}

void my_flash()
{
    if (screen_isopen()) {
        curses_takes_over();
        flash();
    }
}
