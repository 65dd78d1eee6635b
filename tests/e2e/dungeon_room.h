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
inline bool light_up(GameSession &game)
{
    if (!e2e::choose_option(game, "CHEAT") || !game.wait_for("Are you sure (y/N)?"))
        return false;
    game.type("y");
    if (!game.wait_gone("Are you sure"))
        return false;
    game.keys("C-l");
    game.type(".");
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
    for (int waited = 0; waited < 5000; waited += 50) {
        const std::string out = game.output_log().substr(from);
        if (out.find("You took") != std::string::npos || e2e::message_rows(game).find("You took") != std::string::npos)
            return game.skip_more() ? Taken::yes : Taken::no;
        if (e2e::message_rows(game).find("How many") != std::string::npos)
            game.keys("Enter");
        GameSession::pause(50);
    }
    return Taken::no;
}

// The way down to the first room, lit up; false when a step failed.
inline bool into_the_first_room(GameSession &game)
{
    return e2e::start_playing(game) && e2e::enter_first_dungeon(game) && light_up(game);
}

} // namespace e2e
