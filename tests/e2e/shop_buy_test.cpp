// Buying in the town: goods taken from a shop are unpaid, the keeper bars the door until the
// bill is paid, and then lets the player out.
#include "e2e/play_helpers.h"
#include "e2e/travel_session.h"

using e2e::GameSession;

TEST(Shops, TheKeeperBarsTheDoorUntilTheBillIsPaid)
{
    GameSession game;
    game.seed = "5";
    game.write_file("morvane/morvane.cfg", "MONSTERDISTURB False\n");
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    // With this seed a shop's door lies a few steps south-west of the start.
    for (int dir : {1, 1, 1, 2, 2})
        ASSERT_TRUE(e2e::step(game, dir));
    game.type("4");
    ASSERT_TRUE(e2e::wait_message(game, "There's a door, open it (Y/n)?")) << game.screen();
    int before = e2e::moves_shown(game);
    game.type("y");
    ASSERT_TRUE(e2e::wait_moves_past(game, before));
    size_t from = game.output_log().size();
    ASSERT_TRUE(e2e::step(game, 4));
    ASSERT_TRUE(e2e::step(game, 4));
    ASSERT_TRUE(e2e::wait_output(game, "Welcome to ", from)) << game.screen();
    ASSERT_TRUE(e2e::step(game, 4));

    // The price after the name marks the goods as not paid for.
    game.type(",");
    ASSERT_TRUE(e2e::wait_message(game, "wooden short bow (20g)!")) << game.screen();

    // The keeper has stepped in front of the door: going that way means going through him.
    game.type("6");
    ASSERT_TRUE(e2e::wait_message(game, "the male merchant (y/N)?")) << game.screen();
    EXPECT_NE(e2e::message_rows(game).find("Really attack"), std::string::npos) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_gone("Really attack"));

    game.type("P");
    ASSERT_TRUE(e2e::wait_message(game, "Do you want to pay your bill (20g")) << game.screen();
    game.type("y");
    ASSERT_TRUE(e2e::wait_message(game, "You've paid your bill!")) << game.screen();

    // Paid up, the keeper leaves the doorway within a few turns and the way out is free.
    from = game.output_log().size();
    bool out = false;
    for (int step = 0; step < 20 && !out; step++) {
        before = e2e::moves_shown(game);
        game.type("6");
        bool barred = false;
        ASSERT_TRUE(game.wait_until("a step or the keeper in the way", [&] {
            barred = e2e::message_rows(game).find("Really attack") != std::string::npos;
            return barred || e2e::moves_shown(game) > before;
        }));
        if (barred) {
            game.type("n");
            ASSERT_TRUE(game.wait_gone("Really attack"));
            ASSERT_TRUE(e2e::step(game, 5));
        }
        out = game.output_log().find("Come again soon", from) != std::string::npos;
    }
    ASSERT_TRUE(e2e::probe(game));
    out = out || game.output_log().find("Come again soon", from) != std::string::npos;
    EXPECT_TRUE(out) << game.screen();
    EXPECT_EQ(game.output_log().find("THIEEEEEEEF", from), std::string::npos) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}
