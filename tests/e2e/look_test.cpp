// The look command in the town: a star for a cursor, the ground named, Escape to leave; and
// in a dungeon, the map's top row kept while the cursor looks.
#include "e2e/options.h"
#include "e2e/storage_session.h"
#include "e2e/travel_session.h"

using e2e::GameSession;

namespace {

// The screen column (1-based) of the first c on a row, 0 when none is there.
int column_of(GameSession &game, int row, char c)
{
    const std::string r = game.row(row);
    const std::size_t at = r.find(c, 19);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// The screen row of the player on the map window, 0 when not found.
int player_row(GameSession &game)
{
    for (int r = 3; r <= 21; r++)
        if (column_of(game, r, '@'))
            return r;
    return 0;
}

TEST(Look, TheCursorWalksOverTheTownAndEscapeEndsIt)
{
    GameSession game;
    game.seed = "3";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    const int row = player_row(game);
    ASSERT_GT(row, 0) << game.screen();
    const int col = column_of(game, row, '@');

    game.type("l");
    ASSERT_TRUE(e2e::wait_output(game, "Use movement keys for location, quit with ESC or ENTER.", 0))
        << game.screen();
    game.type("4");
    ASSERT_TRUE(game.wait_until("the star west of the player", [&] { return column_of(game, row, '*') == col - 1; }));
    EXPECT_NE(e2e::message_rows(game).find("."), std::string::npos) << "the square under it is named";

    game.keys("Escape");
    EXPECT_TRUE(game.wait_until("the star gone, the player drawn", [&] {
        return column_of(game, row, '*') == 0 && column_of(game, row, '@') == col;
    }));

    // The game goes on: a rest passes a turn.
    game.type(".");
    EXPECT_TRUE(game.wait_for("Moves: 1 "));
    EXPECT_TRUE(e2e::quit_game(game)) << game.screen();
}

// The map's top row shares the screen with the message rows: a look that needs only the first
// message row leaves the map's row as it was, the remembered squares out of sight too.
TEST(Look, TheMapsTopRowStaysWhileLooking)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::enter_first_dungeon(game)) << game.screen();
    ASSERT_TRUE(e2e::make_level_known(game)) << game.screen();
    const std::string before = game.row(2).substr(19);
    ASSERT_NE(before.find('#'), std::string::npos) << "the level reaches the top row\n" << game.screen();

    game.type("l");
    ASSERT_TRUE(e2e::wait_output(game, "Use movement keys for location, quit with ESC or ENTER.", 0))
        << game.screen();
    // No key to show the look is drawn, as any might mend the row: it waits for one.
    ASSERT_TRUE(game.wait_reading());
    ASSERT_EQ(game.row(2).find("(More"), std::string::npos) << "the look's words took the second row\n"
                                                             << game.screen();
    EXPECT_EQ(game.row(2).substr(19), before) << game.screen();
    game.keys("Escape");
    EXPECT_TRUE(e2e::quit_game(game)) << game.screen();
}

} // namespace
