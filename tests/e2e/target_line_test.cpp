// Aiming with the target line on (as the options start): the line runs from the player to the
// cursor and the player's "@" stays on the screen.
#include "e2e/play_helpers.h"
#include "e2e/itemlist_screen.h"
#include "e2e/storage_session.h"

using e2e::GameSession;

namespace {

char cell(GameSession &game, int col, int row)
{
    const std::string line = game.row(row);
    return col - 1 < static_cast<int>(line.size()) ? line[col - 1] : ' ';
}

bool wait_cell(GameSession &game, int col, int row, char c)
{
    return game.wait_until(std::string("'") + c + "' on the screen", [&] { return cell(game, col, row) == c; }, 5000);
}

} // namespace

TEST(TargetLine, ThePlayerStaysInSightWhileAiming)
{
    GameSession game;
    game.seed = "4242";
    ASSERT_TRUE(e2e::start_playing(game));
    int col = 0, row = 0;
    ASSERT_TRUE(e2e::find_player(game, col, row)) << game.screen();

    // The starting arrows into the missile slot.
    ASSERT_TRUE(e2e::ready_missiles(game, "arrows")) << game.screen();

    // Aim two squares west: the line's first square beside the player, the cursor beyond.
    game.type("t");
    ASSERT_TRUE(e2e::wait_message(game, "Target with movement keys")) << game.screen();
    for (int k = 1; k <= 2; k++) {
        game.type("4");
        ASSERT_TRUE(wait_cell(game, col - k, row, 'X')) << game.screen();
    }
    EXPECT_EQ(cell(game, col - 1, row), '-') << game.screen();
    EXPECT_EQ(cell(game, col, row), '@') << game.screen();
    game.keys("Escape");
    EXPECT_TRUE(e2e::wait_message(game, "No target selected.")) << game.screen();
}
