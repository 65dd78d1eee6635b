// Saving at the end of the game.
#include "e2e/storage_session.h"

#include <filesystem>

using e2e::GameSession;

// A quit whose save failed does not throw the game away: the player may go back to it, and
// a later quit saves it once the save file can be written.
TEST(SaveAtQuit, AFailedSaveLetsThePlayerGoOnInsteadOfLosingTheGame)
{
    GameSession game;
    game.name = "Blocked";
    // A directory where the save file belongs cannot be replaced by it.
    std::filesystem::create_directories(game.dir() / "morvane" / "save" / "Blocked.sav");
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Save failed!")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Quit anyway (y/N)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    EXPECT_EQ(game.screen().find("Quit anyway"), std::string::npos) << game.screen();
    EXPECT_TRUE(game.exists("running.mrv"));

    std::filesystem::remove(game.dir() / "morvane" / "save" / "Blocked.sav");
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Ok!")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, quitting doesn't give any scores.")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(game.dir() / "morvane" / "save" / "Blocked.sav"));
    EXPECT_NO_SANITIZER_REPORT(game);
}
