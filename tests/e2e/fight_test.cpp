// A fight to the death in the real game: out of the town, along the wilderness roads into
// the first dungeon, and there with bare hands against what comes, blow by blow, until the
// player falls; the end of the game names the killer and shows the game in the score table.
#include <gtest/gtest.h>

#include "e2e/fight_session.h"

using e2e::GameSession;

namespace {

TEST(Fight, BareHandsToTheDeathInTheFirstDungeon)
{
    GameSession game;
    game.seed = "3"; // a creature meets the player soon and is the stronger
    game.name = "Brawler";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::enter_first_dungeon(game)) << game.screen();
    e2e::fight_result fight;
    ASSERT_TRUE(e2e::fight_to_death(game, fight));
    EXPECT_TRUE(fight.hand);
    EXPECT_TRUE(fight.blow);
    const std::string killer = fight.killer;
    ASSERT_FALSE(killer.empty());

    // The end of the game: the pack may be looked at, then the killer and the score table
    // with this game in it.
    ASSERT_TRUE(e2e::wait_message(game, "Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Brawler, you were killed by " + killer + "!")) << game.screen();
    const std::string table = game.screen();
    const std::size_t best = table.find("All time best scores (1)");
    ASSERT_NE(best, std::string::npos) << table;
    EXPECT_NE(table.find(" 1 ", best), std::string::npos) << table;
    EXPECT_NE(table.find("Brawler the adventurer (l1 male human)", best), std::string::npos) << table;
    // The stored record keeps the killer with the name.
    const std::string scores = game.file("score.dat");
    EXPECT_NE(scores.find("Brawler"), std::string::npos);
    EXPECT_NE(scores.find(killer), std::string::npos) << killer;
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
    EXPECT_EQ(game.output_log().find("Do you want to save"), std::string::npos);
}

} // namespace
