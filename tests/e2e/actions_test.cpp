// The player's commands through the real keys, and a death by hunger that ends the game
// through its end sequence.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "e2e/play_helpers.h"

using e2e::GameSession;
using e2e::moves_on_screen;

namespace {

TEST(PlayerCommands, EmptyHandedThroughTheKeys)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());

    game.type("T");
    ASSERT_TRUE(game.wait_for("Tactic: Aggressive (Hit:+5, Dodge:-10, DAM:+1, AC:-4, SPD:+0%)!")) << game.screen();
    game.type(",");
    ASSERT_TRUE(game.wait_for("You fill your pockets with dust...")) << game.screen();
    game.type("e");
    ASSERT_TRUE(game.wait_for("Sorry, you've no food on the ground or in your backpack!")) << game.screen();

    game.type("o");
    ASSERT_TRUE(game.wait_for("Open door - which direction [84261397.]?")) << game.screen();
    game.type("5");
    ASSERT_TRUE(game.wait_for("You have lost the key...")) << game.screen();
    game.type("c");
    ASSERT_TRUE(game.wait_for("Close door - which direction [84261397.]?")) << game.screen();
    game.type("x");
    ASSERT_TRUE(game.wait_for("Not a valid direction!")) << game.screen();
    game.type("p");
    ASSERT_TRUE(game.wait_for("Push which direction [84261397]?")) << game.screen();
    game.type("5");
    ASSERT_TRUE(game.wait_for("Not a good idea.")) << game.screen();

    game.type("q");
    ASSERT_TRUE(game.wait_for("Equipment in use")) << game.screen();
    EXPECT_TRUE(game.wait_for("Helmet, crown & jewelry")) << game.screen();
    EXPECT_TRUE(game.wait_for("Select slot to access      [SPACE] to return")) << game.screen();
    EXPECT_TRUE(game.wait_for("  F) right hand : no item")) << game.screen();
    game.type(" ");
    ASSERT_TRUE(game.wait_gone("Equipment in use")) << game.screen();
    ASSERT_TRUE(game.skip_more());

    game.type("d");
    ASSERT_TRUE(game.wait_for("Select items to drop!")) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_gone("Select items to drop!")) << game.screen();
    ASSERT_TRUE(game.skip_more());

    // Step west up to the town wall, then into it: the bumps go through their words.
    bool bonk = false;
    for (int k = 0; k < 12 && !bonk; k++) {
        const int before = moves_on_screen(game);
        game.type("4");
        ASSERT_TRUE(game.wait_until("a step or a bump", [&] {
            bonk = e2e::message_rows(game).find("Bonk!") != std::string::npos;
            return bonk || moves_on_screen(game) > before;
        }));
    }
    ASSERT_TRUE(bonk) << game.screen();
    game.type("4");
    ASSERT_TRUE(game.wait_for("Kilk!")) << game.screen();
    ASSERT_TRUE(game.wait_for("Satiated")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

// Nothing to eat in the town: resting turn after turn, the character goes hungry, starves and
// the game ends with the death's own words.
TEST(PlayerBody, StarvingToDeathEndsTheGame)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    // Creation names the character; the last words name it too.
    std::smatch named;
    const std::string first = game.screen();
    ASSERT_TRUE(std::regex_search(first, named, std::regex("\\n(\\S+) the adventurer \\(lvl"))) << first;
    const std::string name = named[1];
    bool hungry = false, dead = false;
    const auto start = std::chrono::steady_clock::now();
    while (!dead && std::chrono::steady_clock::now() - start < std::chrono::seconds(240)) {
        for (int k = 0; k < 60; k++)
            game.keys("5");
        ASSERT_TRUE(game.wait_reading());
        const std::string s = game.screen();
        hungry = hungry || s.find("Hungry") != std::string::npos;
        dead = s.find("you were killed by") != std::string::npos;
        // The end of the game asks about the pack before it names the cause; a rest key
        // is no answer and would wait there for ever.
        if (!dead && s.find("Do you want to see your stuff") != std::string::npos)
            game.type("n");
        else if (!dead && s.find("(more") != std::string::npos)
            game.keys("Space");
    }
    ASSERT_TRUE(dead) << game.screen();
    EXPECT_TRUE(hungry);
    EXPECT_TRUE(game.wait_for(name + ", you were killed by Starved to death!")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0) << game.stderr_text();
}

} // namespace
