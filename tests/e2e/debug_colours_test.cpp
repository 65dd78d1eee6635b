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
    const size_t from = game.output_log().size();
    game.keys("Space");
    // Debug mode then counts the item tables on a page of their own and waits for a key;
    // the title came before it, after a clear of the whole screen and no colour line.
    ASSERT_TRUE(game.wait_for("dungeon specials")) << game.screen();
    const std::string log = game.output_log().substr(from);
    const size_t title = log.find("Legend of Morvane");
    ASSERT_NE(title, std::string::npos);
    // A clear: erase to the end of the screen, or (where the terminal cannot erase in the
    // background colour) the first row written over with blanks from its start; or, where
    // the game sends only the cells that differ from the page before, none of its lines
    // drawn again.
    size_t clear = log.rfind("\x1b[J", title);
    if (clear == std::string::npos)
        clear = log.rfind("\x1b[H" + std::string(80, ' '), title);
    if (clear == std::string::npos)
        clear = 0;
    EXPECT_EQ(log.find("##########", clear), std::string::npos);
    EXPECT_EQ(game.screen().find("##########"), std::string::npos) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
}
