// The pack in the list screen, its filter, its marks and its help page, in the real game.
#include <gtest/gtest.h>

#include "e2e/harness.h"

#include <sstream>
#include <string>

using e2e::GameSession;

namespace {

// The page row of `screen` that shows the entry under `letter`, or "" when no row does.
std::string entry_row(const std::string &screen, char letter)
{
    const std::string tag = std::string(" ") + letter + ") ";
    std::istringstream in(screen);
    std::string line;
    for (int r = 1; std::getline(in, line); r++)
        if (r >= 3 && r <= 21 && line.size() > 6 && line.compare(2, 4, tag) == 0)
            return line;
    return "";
}

std::string entry_row(GameSession &game, char letter) { return entry_row(game.screen(), letter); }

// Waits until the marks on the page are the ones wanted (a letter per marked entry).
bool wait_marks(GameSession &game, const std::string &wanted, int timeout_ms = 5000)
{
    for (int waited = 0; waited <= timeout_ms; waited += 50) {
        const std::string screen = game.screen();
        std::string now;
        for (char c = 'a'; c <= 'z'; c++)
            if (entry_row(screen, c).rfind(" +", 0) == 0)
                now += c;
        if (now == wanted)
            return true;
        GameSession::pause(50);
    }
    return false;
}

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
