// An arrow readied from the starting pile, shot and picked up again goes back onto its pile,
// and the sentences about it read as sentences: the details one blank after the name.
#include "e2e/itemlist_screen.h"
#include "e2e/storage_session.h"

#include <regex>

using e2e::GameSession;

namespace {

// The item list rows that name arrows.
std::vector<std::string> arrow_rows(GameSession &game)
{
    std::vector<std::string> rows;
    for (int r = 3; r <= 21; r++)
        if (game.row(r).find(" arrow") != std::string::npos)
            rows.push_back(game.row(r));
    return rows;
}

} // namespace

TEST(ArrowPile, AShotArrowPickedUpGoesBackOnItsPile)
{
    GameSession game;
    game.seed = "4242";
    ASSERT_TRUE(e2e::start_playing(game));

    ASSERT_TRUE(e2e::ready_missiles(game, "a pile of 24 ")) << game.screen();
    ASSERT_TRUE(e2e::wait_message(game, "arrow [1d2,+0] {2d4,+0}!")) << game.screen();
    EXPECT_TRUE(std::regex_search(e2e::message_rows(game), std::regex("Equipped an? [a-z ]+ arrow \\[1d2,\\+0\\] "
                                                                       "\\{2d4,\\+0\\}!")))
        << game.screen();

    // Shot at the player's own square: it misses everything and lies at his feet.
    game.type("t");
    ASSERT_TRUE(e2e::wait_message(game, "Target = yourself.")) << game.screen();
    game.type("t");
    ASSERT_TRUE(e2e::wait_message(game, "You missed everything.")) << game.screen();
    game.type(",");
    ASSERT_TRUE(e2e::wait_message(game, "arrow [1d2,+0] {2d4,+0}!")) << game.screen();
    EXPECT_TRUE(std::regex_search(e2e::message_rows(game), std::regex("You took an? [a-z ]+ arrow \\[1d2")))
        << game.screen();

    // The pack: the pile whole again beside the one readied, no arrow on its own.
    game.type("i");
    ASSERT_TRUE(game.wait_for("Items in your backpack")) << game.screen();
    const std::vector<std::string> rows = arrow_rows(game);
    ASSERT_EQ(rows.size(), 2u) << game.screen();
    EXPECT_NE(rows[0].find("a pile of 23 "), std::string::npos) << game.screen();
    EXPECT_NE(rows[1].find("[missiles]"), std::string::npos) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_gone("Items in your backpack")) << game.screen();

    // The first save makes the save directory: its notice on a line of its own.
    game.type(":");
    ASSERT_TRUE(e2e::wait_message(game, "Cmd \":\"")) << game.screen();
    game.type("S");
    ASSERT_TRUE(game.wait_for(" Ok!")) << game.screen();
    EXPECT_EQ(game.row(1), "Saving: .") << game.screen();
    EXPECT_EQ(game.row(2), "Save directory created.") << game.screen();
    game.keys("Space");
    ASSERT_TRUE(e2e::wait_message(game, "Game saved.")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}
