// Searching in the running game: the command looks around the player and takes its time.
#include "e2e/play_helpers.h"
#include "e2e/storage_session.h"

#include <regex>

using e2e::GameSession;

// The move counter is read before the key goes out, so the last wait compares against a value the
// search cannot already have raised.
TEST(Search, TheSearchCommandLooksAroundAndTakesATurn)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    const int before = e2e::moves_on_screen(game);
    game.type("s");
    ASSERT_TRUE(e2e::wait_message(game, "You search your surroundings...")) << game.screen();
    // Each of the four results passes; the test asks only that the search reports one of them.
    EXPECT_TRUE(std::regex_search(e2e::message_rows(game),
                                  std::regex("nothing found\\.|a secret door!|this door is trapped!|a TRAP!")))
        << game.screen();
    ASSERT_TRUE(e2e::wait_moves_past(game, before)) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}
