#pragma once
// What the lower layers ask of the game above them, in one place. The top fills it in once
// at start-up (install_game_hooks); an empty hook does the plain thing its comment names,
// so a tool, a benchmark or a test can run a layer alone.
struct level_type;

struct _Tgamehooks {
    // The game screen drawn again after the terminal was resized to a usable size (as for
    // C-r); without it what the screen showed stays.
    void (*redraw)();
    // Draws again what the message line's second row covered once it is free (the map
    // window's top row and the terrain name), keeping attributes and cursor; without it
    // the row stays blank.
    void (*under_messages)();
    // Whether the player sees a square: what happens out of sight is heard instead.
    // Without it nothing is seen.
    bool (*sees_square)(const level_type *level, int x, int y);
    // Asks the interrupt question when an interrupt came while waiting for a key; without
    // it an interrupt is only taken off the keyboard.
    void (*interrupt)();
    // Ends the game after a hang-up or termination signal (the handlers only set a flag);
    // without it the signal is only cleared.
    void (*hangup)();
    // Frees the game and gives the terminal back before a fatal error ends the program.
    void (*before_fatal)();
};

extern _Tgamehooks game_hooks;
