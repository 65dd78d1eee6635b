// Enter at the command prompt, pressed out of habit after a message: it clears the message
// line like any key and does nothing else.
#include "e2e/play_helpers.h"
#include "e2e/storage_session.h"

using e2e::GameSession;

TEST(CommandPrompt, EnterIsNoCommandAndSaysNothing)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    const int moves = e2e::moves_on_screen(game);
    for (const char *enter : {"Enter", "C-j", "C-m", "KPEnter"}) {
        game.type("E");
        ASSERT_TRUE(e2e::wait_message(game, "exp points")) << enter << "\n" << game.screen();
        const size_t from = game.output_log().size();
        game.keys(enter);
        ASSERT_TRUE(game.wait_gone("exp points")) << enter << "\n" << game.screen();
        // A command after it runs, and nothing came before it.
        game.type("E");
        ASSERT_TRUE(e2e::wait_message(game, "exp points")) << enter << "\n" << game.screen();
        const std::string out = game.output_log().substr(from);
        EXPECT_EQ(out.find("Unknown Cmd"), std::string::npos) << enter << "\n" << game.screen();
        EXPECT_EQ(out.find("Cmd \""), std::string::npos) << enter << "\n" << game.screen();
    }
    EXPECT_EQ(e2e::moves_on_screen(game), moves) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}
