// The pack in the list screen, its filter and its help page, in the real game.
#include <gtest/gtest.h>

#include "e2e/harness.h"

using e2e::GameSession;

namespace {

TEST(ItemListScreen, PackFilterAndHelp)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.type("i");
    ASSERT_TRUE(game.wait_for("Items in your backpack (Backpack)")) << game.screen();
    // The class kit: a heading, then the first entry under its letter.
    EXPECT_NE(game.row(3).find("('"), std::string::npos) << game.screen();
    EXPECT_EQ(game.row(4).rfind("   a) ", 0), 0u) << game.screen();
    EXPECT_NE(game.screen().find("[ Total of "), std::string::npos) << game.screen();
    EXPECT_NE(game.row(2).find("[ all items ]"), std::string::npos) << game.screen();
    EXPECT_NE(game.row(23).find("Select item group with [ ()}[]-&\\=\"?!{+/~%$*_0 or . for all ]"), std::string::npos)
        << game.screen();
    EXPECT_NE(game.row(25).find("To get help with this screen, press CTRL+I."), std::string::npos);

    game.type("]");
    ASSERT_TRUE(game.wait_for("[ Armor ]")) << game.screen();
    game.type(".");
    ASSERT_TRUE(game.wait_for("[ all items ]")) << game.screen();
    game.type("x"); // no such entry: nothing happens
    game.keys("C-i");
    ASSERT_TRUE(game.wait_for("The items are grouped under headings")) << game.screen();
    game.type("q");
    ASSERT_TRUE(game.wait_for("Items in your backpack (Backpack)")) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_gone("Items in your backpack")) << game.screen();
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

} // namespace
