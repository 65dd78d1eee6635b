// Level changes in the real game: into a dungeon from the wilderness, out again and back,
// and the level is the one that was left.
#include "e2e/options.h"
#include "e2e/travel_session.h"

using e2e::GameSession;

TEST(Travel, IntoADungeonOutAndBackFindsTheSameLevel)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::enter_first_dungeon(game)) << game.screen();
    // The level is dark: the map editor makes all of it known, so that it can be compared.
    ASSERT_TRUE(e2e::choose_option(game, "CHEAT")) << game.screen();
    ASSERT_TRUE(game.wait_for("Are you sure (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_gone("Are you sure")) << game.screen();
    game.keys("F10");
    ASSERT_TRUE(e2e::wait_message(game, "(SPC) Place terrain")) << game.screen();
    game.keys("F7");
    game.keys("F10");
    ASSERT_TRUE(e2e::settle(game));
    const std::string first = e2e::map_window(game);
    EXPECT_NE(game.row(22).find("Lvl:1"), std::string::npos) << game.screen();
    ASSERT_NE(first.find_first_of("#."), std::string::npos) << "something of the level is seen\n" << game.screen();

    // Up the way out: the wilderness, on the dungeon's entrance.
    game.type("<");
    ASSERT_TRUE(game.wait_for("Salmorrian mountains")) << game.screen();
    ASSERT_TRUE(game.skip_more());
    EXPECT_TRUE(game.exists("morvane/D01L01.dat"));
    EXPECT_TRUE(game.exists("morvane/D04L01.dat")) << "the town was kept too";

    const std::size_t from = game.output_log().size();
    game.type(">");
    ASSERT_TRUE(e2e::wait_output(game, "Entering Very primitive dungeon!", from)) << game.screen();
    ASSERT_TRUE(e2e::settle(game));
    EXPECT_EQ(e2e::map_window(game), first) << "the stored level, not a new one";
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
}
