// The town's shops in the running game: their keepers stand in them and tidy the goods that
// lie about their doors.
#include "e2e/travel_session.h"

using e2e::GameSession;

TEST(Shops, TheTownsKeepersTidyTheirGoods)
{
    GameSession game;
    game.seed = "3";
    game.write_file("morvane/morvane.cfg", "MONSTERDISTURB False\n");
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    // Out of sight of the shops the player only hears the keepers take goods away from their
    // doorways; the message history keeps what went by.
    for (int turn = 0; turn < 40; turn++)
        ASSERT_TRUE(e2e::step(game, 5));
    ASSERT_TRUE(game.skip_more()) << game.screen();
    game.type(":m");
    ASSERT_TRUE(game.wait_for("You hear someone cursing shoplifters.")) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_gone("cursing shoplifters")) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}
