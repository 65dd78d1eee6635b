#pragma once
// What the files of the screen share among themselves; the rest of the game uses screen.h.
// Rows and columns here count from 0.
#include "ui/screen.h"
#include "ui/screen_diff.h"

// The cells the game wants on the terminal. Every drawing function keeps them and curses'
// window (which line input, the tests and curses' own repaints read) alike.
cell_grid &wanted_cells();
// The blank a clear leaves.
screen_cell blank_cell();
// The size of curses' window.
void window_size(int &rows, int &cols);
// Blanks the whole screen in the plain look without counting as a clear of it.
void erase_window();
// Cells of the size of curses' window, blank as the window is at the set-up; the first
// commit has curses paint them.
void output_start();
// Cells of the window's new size, taken from it; curses paints them all at the next commit.
void output_resized();
// Takes rows first..last of curses' window into the wanted cells, after curses drew there
// itself (text it lays out, scrolling, line input).
void take_rows(int first, int last);
// The next commit lets curses paint the whole screen afresh (a resize, the player's redraw).
void repaint_all();
// The wanted cells were blanked. Where the game knows what the terminal shows, the next
// commit sends only what differs from it; else curses paints the blank screen now.
void screen_cleared();
// Sends what changed since the last commit, in one write.
void commit();
// Moves the terminal's cursor back to where curses believes it is, before curses itself
// writes to the terminal again.
void curses_takes_over();
// The terminal's output for the game's own writes: -1 leaves all output to curses.
int output_fd();
void output_close();
// The colour table changed: cells made before are stale.
void colours_changed();

// Keys (screen_keys.cpp).
constexpr int KEY_NONE = -1; // no key: a wake signal, a time-out, a terminal gone
// The set-up of the keys: their window, the keypad, the time-outs; keys_close ends it.
void keys_setup();
void keys_close();
// A key read within timeout_ms (-1: no limit), KEY_NONE without one; the resize key too.
int keys_read(int timeout_ms);
bool is_resize_key(int key);

// Signals and the key wait (screen_signals.cpp).
// The next key, the resize key, or KEY_NONE once a wake signal came or the terminal has gone.
// `pending` says whether a flag the caller looks at is already set: then nothing is read.
int wait_key(bool (*pending)());
bool interrupt_pending();
bool hangup_pending();
bool key_flags_pending(); // a hang-up or an interrupt to be dealt with
void hang_up();
// The terminal's input when the game opened it itself, for the key wait; -1 otherwise.
void wait_input_fd(int fd);

// Resizes (screen_resize.cpp).
void read_size();
bool screen_too_small();
void resize_reset();
void handle_resize();
// Notes where the cursor is as a key wait begins, for a resize heard of during it.
void resize_note_cursor();
// Reads keys until the window is large enough again; nothing else is drawn meanwhile.
void wait_for_size();
