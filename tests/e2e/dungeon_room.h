#pragma once
// The first room of the first dungeon level, lit up, and what lies in it: walking to a square
// of the screen and taking what lies there through the real keys.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/options.h"
#include "e2e/play_helpers.h"
#include "e2e/travel_session.h"

namespace e2e {

// Walks straight towards a square of the screen; false when a step does not happen.
inline bool walk_to(GameSession &game, int col, int row)
{
    static const int dirs[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int k = 0; k < 40; k++) {
        int c, r;
        if (!e2e::find_player(game, c, r))
            return false;
        if (c == col && r == row)
            return true;
        if (!e2e::step(game, dirs[(row > r) - (row < r) + 1][(col > c) - (col < c) + 1]))
            return false;
    }
    return false;
}

// Lights the level up around the player (a cheat), so that what lies in the room is seen.
inline testing::AssertionResult light_up(GameSession &game)
{
    if (!e2e::choose_option(game, "CHEAT"))
        return testing::AssertionFailure() << "no options prompt; the screen:\n" << game.screen();
    if (auto asked = game.wait_for("Are you sure (y/N)?"); !asked)
        return asked;
    game.type("y");
    if (auto gone = game.wait_gone("Are you sure"); !gone)
        return gone;
    game.keys("C-l");
    const int before = e2e::moves_on_screen(game);
    game.type(".");
    if (auto rested = e2e::wait_moves_past(game, before); !rested)
        return rested;
    return e2e::settle(game);
}

// The squares of the map window that show an item of one of the `symbols`.
inline std::vector<std::pair<int, int>> items_in_sight(GameSession &game, const std::string &symbols)
{
    std::vector<std::pair<int, int>> items;
    std::istringstream rows(game.screen());
    std::string line;
    for (int r = 1; std::getline(rows, line); r++)
        for (int c = 19; r >= 3 && r <= 21 && c < static_cast<int>(line.size()); c++)
            if (symbols.find(line[c]) != std::string::npos)
                items.push_back({c + 1, r});
    return items;
}

enum class Taken { yes, no };

// Walks onto a square and takes what lies there, whole piles.
inline Taken take_at(GameSession &game, int col, int row)
{
    if (!walk_to(game, col, row))
        return Taken::no;
    const size_t from = game.output_log().size();
    game.type(",");
    const bool took = game.wait_until("\"You took\"", [&] {
        if (game.output_log().find("You took", from) != std::string::npos ||
            e2e::message_rows(game).find("You took") != std::string::npos)
            return true;
        if (game.waiting_for_key() && e2e::message_rows(game).find("How many") != std::string::npos)
            game.keys("Enter");
        return false;
    });
    return took && game.skip_more() ? Taken::yes : Taken::no;
}

// The way down to the first room, lit up; false when a step failed.
inline testing::AssertionResult into_the_first_room(GameSession &game)
{
    if (auto started = e2e::start_playing(game); !started)
        return started;
    if (auto entered = e2e::enter_first_dungeon(game); !entered)
        return entered;
    return light_up(game);
}

} // namespace e2e
