// Reading a scroll found on the floor of the first dungeon level: its writing takes effect and
// the scroll is used up. The seed is chosen for a scroll in the first room; whatever draws
// random numbers before that level is made changes the room, and the test then says that the
// seed needs a new choice.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/itemlist_screen.h"
#include "e2e/options.h"
#include "e2e/play_helpers.h"
#include "e2e/travel_session.h"

using e2e::GameSession;

namespace {

bool walk_to(GameSession &game, int col, int row)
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
bool light_up(GameSession &game)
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

std::vector<std::pair<int, int>> scrolls_in_sight(GameSession &game)
{
    std::vector<std::pair<int, int>> found;
    std::istringstream rows(game.screen());
    std::string line;
    for (int r = 1; std::getline(rows, line); r++)
        for (int c = 19; r >= 3 && r <= 21 && c < static_cast<int>(line.size()); c++)
            if (line[c] == '?')
                found.push_back({c + 1, r});
    return found;
}

bool take_at(GameSession &game, int col, int row)
{
    if (!walk_to(game, col, row))
        return false;
    const size_t from = game.output_log().size();
    game.type(",");
    for (int waited = 0; waited < 5000; waited += 50) {
        const std::string out = game.output_log().substr(from);
        if (out.find("You took") != std::string::npos || e2e::message_rows(game).find("You took") != std::string::npos)
            return game.skip_more();
        if (e2e::message_rows(game).find("How many") != std::string::npos)
            game.keys("Enter");
        GameSession::pause(50);
    }
    return false;
}

TEST(ReadScroll, AScrollFromTheFloorIsReadAndUsedUp)
{
    GameSession game;
    game.seed = "7"; // the first room holds a scroll of amnesia
    ASSERT_TRUE(e2e::start_playing(game) && e2e::enter_first_dungeon(game) && light_up(game)) << game.screen();
    const auto scrolls = scrolls_in_sight(game);
    ASSERT_FALSE(scrolls.empty()) << "no scroll in sight: the seed needs a new choice\n" << game.screen();
    ASSERT_TRUE(take_at(game, scrolls[0].first, scrolls[0].second)) << game.screen();

    game.type("r");
    ASSERT_TRUE(game.wait_for("Read which scroll")) << game.screen();
    const char letter = e2e::letter_under(game, "Scrolls ('?')");
    ASSERT_NE(letter, 0) << game.screen();
    game.type(std::string(1, letter));
    // Amnesia names itself as it is read, then wipes the map from the player's mind.
    ASSERT_TRUE(game.wait_for("The scroll disappears in a huge puff of smoke.")) << game.screen();
    ASSERT_TRUE(game.wait_for("This is a scroll of amnesia.")) << game.screen();
    ASSERT_TRUE(game.wait_for("(more)", 5000)) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("There's a hole in your mind!", 5000)) << game.screen();
    ASSERT_TRUE(game.skip_more()) << game.screen();

    // Used up: nothing is left to read.
    game.type("r");
    ASSERT_TRUE(game.wait_for("Read which scroll", 5000)) << game.screen();
    ASSERT_TRUE(game.wait_for("..Nothing...", 5000)) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(e2e::wait_message(game, "Nothing read.")) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}

} // namespace
