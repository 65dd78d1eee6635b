// The colour test of debug mode, as it meets the player before the title.
#include "e2e/harness.h"

using e2e::GameSession;

TEST(DebugColours, PagedWhenTheScreenIsFullThenTheTitleOnACleanScreen)
{
    GameSession game;
    game.start({"-debug"});
    ASSERT_TRUE(game.wait_for("(more)")) << game.screen();
    // First page: the heading and the lines down to the prompt on the last row.
    EXPECT_EQ(game.row(1), "This text should be LIGHT WHITE and the rest colors should be:");
    EXPECT_EQ(game.row(3), "########## black");
    EXPECT_EQ(game.row(24), "########## magenta blinking") << game.screen();
    EXPECT_EQ(game.row(25).rfind("(more)", 0), 0u) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("cyan blinking")) << game.screen();
    EXPECT_EQ(game.row(1), "########## cyan blinking") << game.screen();
    EXPECT_NE(game.screen().find("please write to the authors"), std::string::npos) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    EXPECT_EQ(game.screen().find("##########"), std::string::npos) << game.screen();
    EXPECT_NE(game.row(12).find("Legend of Morvane"), std::string::npos) << game.screen();
}
