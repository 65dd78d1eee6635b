#include "e2e/harness.h"

using e2e::GameSession;

TEST(Interrupt, AnsweringNoGoesBackToTheGame)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    const std::string under = game.row(2);
    game.keys("C-c");
    ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_gone("Do you want to quit")) << game.screen();
    // The message area is empty (its second row shows the map again) and the game still reads commands.
    EXPECT_EQ(game.row(1).find_first_not_of(' '), std::string::npos) << game.screen();
    EXPECT_EQ(game.row(2), under) << game.screen();
    game.type(":");
    ASSERT_TRUE(game.wait_for("Cmd \":\"")) << game.screen();
    game.type("x");
    ASSERT_TRUE(game.wait_for("Unknown Cmd.")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

TEST(Interrupt, AnsweringYesEndsAtOnceWithoutSaving)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.keys("C-c");
    ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
    // No save offer was made and nothing was saved.
    EXPECT_TRUE(!game.exists("morvane/save") ||
                std::filesystem::is_empty(game.dir() / "morvane" / "save"));
    EXPECT_EQ(game.output_log().find("Do you want to save"), std::string::npos);
    // The player chose to leave: nothing claims a game is still running.
    EXPECT_FALSE(game.exists("running.mrv"));
}

TEST(Interrupt, ASecondInterruptDuringTheQuestionIsTheSameQuestion)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.keys("C-c");
    ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
    game.keys("C-c");
    game.pause(200);
    game.type("n");
    ASSERT_TRUE(game.wait_gone("Do you want to quit")) << game.screen();
    game.type(":");
    ASSERT_TRUE(game.wait_for("Cmd \":\"")) << game.screen();
    game.keys("C-c");
    ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
}
