// The end of the first game ever played in a start directory: there is no score table yet,
// and the page says so instead of standing blank until a key is pressed.
#include "e2e/storage_session.h"

using e2e::GameSession;

TEST(Scores, AQuitBeforeAnyScoreSaysThereAreNone)
{
    GameSession game;
    ASSERT_FALSE(game.exists("score.dat"));
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, quitting doesn't give any scores.")) << game.screen();
    ASSERT_TRUE(game.wait_for("There are no scores yet.")) << game.screen();
    EXPECT_EQ(game.row(3), "There are no scores yet.") << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit());
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_FALSE(game.exists("score.dat"));
    EXPECT_NO_SANITIZER_REPORT(game);
}
