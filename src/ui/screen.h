#pragma once
// The only door to the terminal: everything else draws through these.
// Rows and columns given here count from 1.
#include <array>
#include <cstdint>

#include "core/base/colour.h"

extern int16_t SCREEN_LINES;
extern int16_t SCREEN_COLS;
extern int16_t MAPWIN_SIZEX;
extern int16_t MAPWIN_SIZEY;
extern int16_t MINSIZEX;
extern int16_t MINSIZEY;
// MINSIZEX and MINSIZEY on the least screen the layout needs.
constexpr int MINSIZEX_LEAST = 61;
constexpr int MINSIZEY_LEAST = 21;
extern int16_t numcolors;

// Attribute words of the 32 game colours (one spare entry).
extern unsigned long colortable[C_COUNT + 1];
extern const std::array<const char *, C_COUNT> color_names;
extern const char *const keyname_ctrl[28];
extern const char *const keyname_func[20];

// Special key codes the game compares against (the curses values).
extern const int MKEY_DOWN, MKEY_UP, MKEY_LEFT, MKEY_RIGHT;
extern const int MKEY_HOME, MKEY_END, MKEY_NPAGE, MKEY_PPAGE;
extern const int MKEY_ENTER, MKEY_KPENTER, MKEY_RESIZE;
// The keypad's corners and centre (7, 9, 5, 1, 3 on it).
extern const int MKEY_A1, MKEY_A3, MKEY_B2, MKEY_C1, MKEY_C3;
int MKEY_F(int n);
bool is_enter_key(int key); // newline, return, Enter or keypad Enter
// The keypad direction a cursor picker reads from a digit or a cursor key; 0 for any other.
int key_direction(int key);

// Opens curses on the terminal; a terminal below 80x25 ends the process with status 1.
void my_initscr();
// The set-up after curses is open (colours, sizes, input modes); tests call it after newterm.
void my_setupscr();
// C-s and C-q must reach the game as keys: the terminal's XON/XOFF flow control is off
// while the screen is open and comes back with my_endwin. my_initscr does it for the game.
void screen_noflowcontrol(int fd);
bool screen_isopen();
// Where the game writes what changed on the screen itself: my_initscr gives it standard
// output; a screen opened with newterm on another terminal passes that one's descriptor, or
// none, and curses sends everything.
void screen_output_to(int fd);
void my_endwin();
// The reason the game is about to stop for: my_endwin writes it to standard error once the
// screen is closed, where it can still be read.
void screen_stop_reason(const char *text);
void my_refresh();
// Stages what was drawn for the next refresh (my_refresh, a key wait or a pause) without
// writing to the terminal: a turn draws in several places and goes out in one write.
void my_refresh_later();
// Blanks the screen for what is drawn next; the next refresh sends only what differs from
// what the terminal shows.
void my_clrscr();
// The next refresh paints the whole screen afresh, whatever the terminal shows now (for the
// player's redraw, when something else has written over it).
void screen_repaint();
// Counts the clears of the whole screen, so a drawing can tell whether it is still showing.
unsigned screen_clears();
void my_clr2bot();
void my_clr2eol();
int my_getx();
int my_gety();
void my_gotoxy(int x, int y);
// Handles resizes and pending interrupts itself and only returns real keys.
// Without an open screen it returns escape at once.
// Keys typed ahead are thrown away first: a key pressed during an animation, a delay or
// before a "(more)" or a question appeared never answers it by accident.
int my_getch();
// The same, keeping what was typed ahead: for the keys that go on with something already
// begun (the rest of a key sequence, further keys of a question that is waiting).
int my_getch_next();
// The top rows an interrupt question asked during key reading gives back as they were,
// for a prompt waiting there; 0 (the start) leaves them cleared. Returns the old value.
int screen_keep_rows(int rows);
// Runs draw, then puts the cursor and the drawing attributes back as they were.
void screen_draw_keeping(void (*draw)());
void my_cputch(int ch, int colour);
void my_cputch_inverse(int ch, int colour); // the same in reverse video
// n cells from column x, row y, each the character in its low byte and the colour above it;
// cut at the right edge, the cursor is left at (x, y). For drawing whole runs of the map.
void my_putcells(int x, int y, const uint16_t *cells, int n);
// A cell as the terminal layer keeps it: made once by screen_cell_of, copied to the screen
// as it is. For drawing code that fills whole windows from tables of ready cells.
using screen_cell = uint32_t;
screen_cell screen_cell_of(int ch, int colour);
// Changes whenever the colour table does: cells made before are stale then.
unsigned screen_colours_version();
// n ready cells from column x, row y, cut at the right edge; the cursor is left at (x, y).
void my_putscreencells(int x, int y, const screen_cell *cells, int n);
void my_addch(int ch);
void my_addstr(const char *s);
void my_setcolor(int colour);
// The drawing attributes as they are, to be put back after something that picks its own.
struct screen_attr {
    unsigned long attrs;
    short pair;
};
screen_attr my_getattr();
void my_setattr(screen_attr kept);
void my_printw(const char *format, ...) __attribute__((format(printf, 1, 2)));
void hidecursor();
void showcursor();
void clearline(int row);
void makeborder(int x, int y, int width, int height);
void my_puts(int x, int y, const char *text);
void my_cputs(int row, const char *text);
// A line of at most maxlen printable characters (buf holds maxlen + 1 bytes), echoed by
// the game itself within the room of its rows: up to the end of row 2 from a prompt on
// the message rows, else to the end of its own row; Backspace and C-u edit it. Escape
// abandons it, and so does an interrupt that does not quit: ERR and an empty buf, as for
// a lost terminal.
int my_gets(char *buf, int maxlen);
const char *my_keyname(int key);
void my_delay(int ms);
void my_enablescroll();
void my_disablescroll();
void my_scroll(int lines);
void my_flash();

// A page that draws itself again after a resize to another size (the viewer, a picker's mark
// over the map) stands in for the game's redraw while it is open; pages nest, and closing
// one gives the resize back to the outer. The redraw is given the page's context.
struct screen_page {
    void (*redraw)(void *context);
    void *context;
    screen_page *outer;
};
void screen_open_page(screen_page &page);
void screen_close_page(screen_page &page);
// For a redraw after a resize: the size the screen had before it, and where the cursor was
// then (from 1). The cursor is there again, as far as the new size allows, when the redraw begins.
struct screen_layout {
    int cols, lines;
    int col, row;
};
screen_layout screen_before_resize();
// The least size the layout needs.
constexpr int SCREEN_NEEDCOLS = 80;
constexpr int SCREEN_NEEDLINES = 25;
// Tests only: keep keys pushed ahead of my_getch instead of discarding them.
void screen_keep_typeahead(bool keep);
