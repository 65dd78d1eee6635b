#pragma once
// Helpers shared by the configuration, calendar and lock tests.
#include "e2e/harness.h"

namespace e2e {

// The two message rows as one text: messages wrap from the first row onto the second.
inline std::string message_rows(GameSession &game)
{
    return game.row(1) + " " + game.row(2);
}

// Waits for a text on the message rows; a "(more)" before it is answered with Space.
inline bool wait_message(GameSession &game, const std::string &text, int timeout_ms = 15000)
{
    for (int waited = 0; waited <= timeout_ms; waited += 50) {
        std::string rows = message_rows(game);
        if (rows.find(text) != std::string::npos)
            return true;
        if (rows.find("(more)") != std::string::npos) {
            game.keys("Space");
            GameSession::pause(150);
        }
        GameSession::pause(50);
    }
    return false;
}

// Waits for a text in what the game wrote to the terminal after `from` bytes of it.
// Row 2 also carries the terrain name, which can cover a message on the screen later.
inline bool wait_output(GameSession &game, const std::string &text, size_t from,
                        int timeout_ms = 15000)
{
    for (int waited = 0; waited <= timeout_ms; waited += 50) {
        if (game.output_log().find(text, from) != std::string::npos)
            return true;
        if (message_rows(game).find("(more)") != std::string::npos) {
            game.keys("Space");
            GameSession::pause(150);
        }
        GameSession::pause(50);
    }
    return false;
}

// Start-up to the first game screen, then a harmless redraw so that messages queued
// during start-up are shown and answered before the test's own keys.
inline bool settle(GameSession &game)
{
    game.keys("C-r");
    for (int k = 0; k < 20; k++) {
        GameSession::pause(150);
        if (message_rows(game).find("(more)") == std::string::npos)
            return true;
        game.keys("Space");
    }
    return false;
}

inline bool start_playing(GameSession &game)
{
    return game.start_game() && settle(game);
}

// Quits without saving and waits for the end; false if any step did not come.
inline bool quit_game(GameSession &game)
{
    game.type("Q");
    if (!game.wait_for("Really quit (y/N)?"))
        return false;
    game.type("y");
    if (game.wait_for("Do you want to save", 3000))
        game.type("n");
    // Every new character carries a pack.
    if (!game.wait_for("Do you want to see your stuff (Y/n)?"))
        return false;
    game.type("n");
    if (!game.wait_for("Sorry, "))
        return false;
    game.keys("Space");
    return game.wait_exit();
}

} // namespace e2e
