#pragma once
// Small helpers for playing a session: keys sent in one terminal write, the move counter,
// the player's place on the screen, resting until a message has come.
#include "e2e/harness.h"
#include "e2e/storage_session.h"

#include <regex>

namespace e2e {

// The whole text in one write, as a paste or a fast typist's terminal delivers it.
inline void paste(GameSession &game, const std::string &text)
{
    game.keys("-l " + shell_quote(text));
}

// The "Moves:" counter of the status column, -1 when it is not on the screen.
inline int moves_on_screen(GameSession &game)
{
    std::smatch m;
    std::string r = game.row(4);
    return std::regex_search(r, m, std::regex("Moves: ([0-9]+)")) ? std::stoi(m[1]) : -1;
}

// Waits until the move counter has gone past `before`, answering "(more)" prompts.
inline testing::AssertionResult wait_moves_past(GameSession &game, int before, int timeout_ms = WAIT_MS)
{
    return game.wait_until("the move counter past " + std::to_string(before), [&] {
        if (moves_on_screen(game) > before)
            return true;
        answer_more(game);
        return false;
    }, timeout_ms);
}

// The player's "@" in the map window (rows 2..21, columns 20..79), as (column, row); false if absent.
inline bool find_player(GameSession &game, int &col, int &row)
{
    // Creatures are drawn as '@' too; the game leaves the cursor on the player.
    const std::string screen = game.screen();
    int ccol, crow;
    if (game.cursor(ccol, crow) && crow >= 2 && crow <= 21) {
        std::istringstream rows(screen);
        std::string line;
        for (int r = 1; std::getline(rows, line) && r <= crow; r++) {
            if (r == crow && ccol - 1 < static_cast<int>(line.size()) && line[ccol - 1] == '@') {
                col = ccol;
                row = crow;
                return true;
            }
        }
    }
    std::istringstream in(screen);
    std::string line;
    for (int r = 1; std::getline(in, line); r++) {
        if (r < 2 || r > 21)
            continue;
        size_t at = line.find('@', 19);
        if (at != std::string::npos) {
            col = static_cast<int>(at) + 1;
            row = r;
            return true;
        }
    }
    return false;
}

// Rests one turn at a time until `text` has been written to the terminal; false after `turns`.
inline bool rest_until(GameSession &game, const std::string &text, int turns)
{
    const size_t from = game.output_log().size();
    for (int k = 0; k < turns; k++) {
        const int before = moves_on_screen(game);
        game.type(".");
        if (!wait_moves_past(game, before))
            return false;
        if (game.output_log().find(text, from) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace e2e
