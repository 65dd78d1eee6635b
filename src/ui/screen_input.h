#pragma once
// What the key reader takes from outside, handed to a recorder, or taken from a replay
// instead of the terminal. Without hooks (tests, tools) the terminal serves as ever.
#include <cstdint>

enum input_kind { INPUT_KEY, INPUT_RESIZE, INPUT_INTERRUPT, INPUT_HANGUP };

struct input_event {
    input_kind kind = INPUT_KEY;
    int key = 0;          // INPUT_KEY
    int cols = 0, lines = 0; // INPUT_RESIZE: the new size
    uint32_t screen = 0;  // the screen's check when the game took it
};

struct _Tinputhooks {
    // Every event the game took, as it takes it (a recorder).
    void (*heard)(const input_event &e);
    // The next event instead of the terminal's (a replay); it may end the process itself
    // when there is none.
    input_event (*next)();
    // A pause of the game (an animation's); true when the hook took care of it.
    bool (*pause)(int ms);
    // The screen is about to close.
    void (*closing)();
};

// Set once by the top for the game or replay this process runs.
extern _Tinputhooks input_hooks;

// The check of the characters the game shows, never 0: kept up as they are drawn, so it
// costs nothing to read. Anew: the same, summed again from every cell (what a replay compares
// with, so that a change the sum missed shows). v1: the hash recordings of format 1 keep.
uint32_t screen_check();
uint32_t screen_check_anew();
uint32_t screen_check_v1();
// A real size for the terminal the game believes in, for a replayed resize.
void screen_force_size(int lines, int cols);
// A key of the terminal itself within timeout_ms (-1: until one comes or a signal), for a
// replay's own controls; -1 without one. The resize key comes as MKEY_RESIZE.
int screen_control_key(int timeout_ms);
// Text on the terminal's row `row` (1-based, may lie below the game's screen), in reverse,
// without touching the game's cells: a row of the game's is drawn again at its next commit.
void screen_status_row(int row, const char *text);
// The rows and columns of the real terminal, 0 when unknown.
void screen_real_size(int &lines, int &cols);

// What the key loops and the signal handling call (the terminal layer's own).
// The next key or resize, as wait_key gives it, from the replay when there is one.
int take_key(bool (*pending)());
// The game acts on an interrupt or a hang-up.
void input_signal(input_kind kind);
// A pause of my_delay; false leaves it to the caller.
bool input_pause(int ms);
void input_closing();
