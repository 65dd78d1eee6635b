#pragma once
// Helpers shared by the tests that play: the message rows, the output, settling, quitting.
#include "e2e/harness.h"

namespace e2e {

// The two message rows as one text: messages wrap from the first row onto the second.
inline std::string message_rows(GameSession &game)
{
    return game.row(1) + " " + game.row(2);
}

// Answers a "(more)" on the message rows with Space when the game waits at one: a "(more)"
// looked at while the game is still busy may already be answered.
inline void answer_more(GameSession &game)
{
    if (game.waiting_for_key() && message_rows(game).find("(more)") != std::string::npos)
        game.keys("Space");
}

// Waits for a text on the message rows; a "(more)" before it is answered with Space.
inline testing::AssertionResult wait_message(GameSession &game, const std::string &text, int timeout_ms = WAIT_MS)
{
    return game.wait_until("\"" + text + "\" on the message rows", [&] {
        if (message_rows(game).find(text) != std::string::npos)
            return true;
        answer_more(game);
        return false;
    }, timeout_ms);
}

// Waits for a text in what the game wrote to the terminal after `from` bytes of it.
// Row 2 also carries the terrain name, which can cover a message on the screen later.
inline testing::AssertionResult wait_output(GameSession &game, const std::string &text, size_t from,
                                            int timeout_ms = WAIT_MS)
{
    return game.wait_until("\"" + text + "\" written", [&] {
        if (game.output_log().find(text, from) != std::string::npos)
            return true;
        answer_more(game);
        return false;
    }, timeout_ms);
}

// A command with a known answer that changes nothing, an unknown one (":x"), for a key whose
// answer is that nothing happens: once this answer is written, so is all the game drew for
// the keys before, on the screen and in the output log.
inline testing::AssertionResult probe(GameSession &game)
{
    const size_t from = game.output_log().size();
    game.type(":x");
    return wait_output(game, "\":x\" Unknown Cmd.", from);
}

// What the game wrote after `from` bytes of its output and before the last probe.
inline std::string written_before_probe(GameSession &game, size_t from)
{
    const std::string log = game.output_log();
    const size_t probe = log.rfind("Cmd \":\"");
    return probe == std::string::npos || probe < from ? log.substr(from) : log.substr(from, probe - from);
}

// A harmless redraw, so that messages queued before are shown, and their "(more)" prompts
// answered, before the test's own keys.
inline testing::AssertionResult settle(GameSession &game)
{
    game.keys("C-r");
    return game.skip_more();
}

// Start-up to the first game screen, settled.
inline testing::AssertionResult start_playing(GameSession &game)
{
    if (auto started = game.start_game(); !started)
        return started;
    return settle(game);
}

// Quits without saving and waits for the end.
inline testing::AssertionResult quit_game(GameSession &game)
{
    game.type("Q");
    if (auto asked = game.wait_for("Really quit (y/N)?"); !asked)
        return asked;
    game.type("y");
    // A cheat is not offered the save; every new character carries a pack.
    const std::string save = "Do you want to save", pack = "Do you want to see your stuff (Y/n)?";
    std::string now;
    if (auto asked = game.wait_until("the save or the pack question", [&] {
            now = game.screen();
            return now.find(save) != std::string::npos || now.find(pack) != std::string::npos;
        });
        !asked)
        return asked;
    if (now.find(save) != std::string::npos) {
        game.type("n");
        if (auto asked = game.wait_for(pack); !asked)
            return asked;
    }
    game.type("n");
    if (auto said = game.wait_for("Sorry, "); !said)
        return said;
    game.keys("Space");
    return game.wait_exit();
}

} // namespace e2e
