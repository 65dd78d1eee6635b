// The pack in the list screen, its filter, its marks and its help page, in the real game.
#include <gtest/gtest.h>

#include "e2e/itemlist_screen.h"

using e2e::entry_row;
using e2e::GameSession;
using e2e::wait_marks;

namespace {

TEST(ItemListScreen, PackFilterAndHelp)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.type("i");
    ASSERT_TRUE(game.wait_for("Items in your backpack (Backpack)")) << game.screen();
    // The starting pack: a heading, then the first entry under its letter.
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

// Upper-case letters toggle marks and keep the list open; a category key starts a fresh
// list without them; a lower-case letter ends the list.
TEST(ItemListScreen, MarksInThePack)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.type("i");
    ASSERT_TRUE(game.wait_for("Items in your backpack (Backpack)")) << game.screen();
    ASSERT_FALSE(entry_row(game, 'd').empty()) << game.screen();
    const struct {
        const char *keys;
        const char *marks;
    } steps[] = {
        {"B", "b"}, {"D", "bd"}, {"B", "d"}, {"Z", "d"}, {"A", "ad"},
    };
    for (const auto &s : steps) {
        game.type(s.keys);
        EXPECT_TRUE(wait_marks(game, s.marks)) << s.keys << "\n" << game.screen();
    }
    EXPECT_NE(game.screen().find("Items in your backpack"), std::string::npos) << "marking keeps the list open";

    // The weapons only, then all again: a fresh list each time, the marks gone.
    game.type(")");
    ASSERT_TRUE(game.wait_for("[ Two handed weapons ]")) << game.screen();
    EXPECT_TRUE(wait_marks(game, "")) << game.screen();
    game.type("$");
    ASSERT_TRUE(game.wait_for("[ Valuables ]")) << game.screen();
    EXPECT_NE(game.row(3).find("Valuables ('$')"), std::string::npos) << game.screen();
    EXPECT_NE(entry_row(game, 'a').find("gold coins"), std::string::npos) << game.screen();
    EXPECT_TRUE(entry_row(game, 'b').empty()) << game.screen();
    game.type("[");
    ASSERT_TRUE(game.wait_for("[ Shields ]")) << game.screen();
    EXPECT_EQ(game.row(4).rfind("..Nothing...", 0), 0u) << game.screen();
    EXPECT_EQ(game.screen().find("[ Total of "), std::string::npos) << "nothing listed weighs nothing";
    game.type(".");
    ASSERT_TRUE(game.wait_for("[ all items ]")) << game.screen();
    EXPECT_TRUE(wait_marks(game, "")) << game.screen();

    game.type("C");
    ASSERT_TRUE(wait_marks(game, "c")) << game.screen();
    game.type("b"); // a choice ends the list
    ASSERT_TRUE(game.wait_gone("Items in your backpack")) << game.screen();
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

} // namespace
