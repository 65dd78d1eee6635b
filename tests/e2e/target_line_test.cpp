// Aiming with the target line on (as the options start): the line runs from the player to the
// cursor and the player's "@" stays on the screen.
#include "e2e/play_helpers.h"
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

// The letter of the first item list line that names `what`, or 0.
char letter_of(GameSession &game, const std::string &what)
{
    for (int r = 3; r <= 21; r++) {
        const std::string line = game.row(r);
        const size_t paren = line.find(") ");
        if (paren != std::string::npos && paren >= 1 && line.find(what) != std::string::npos)
            return line[paren - 1];
    }
    return 0;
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
    game.type("q");
    ASSERT_TRUE(game.wait_for("Equipment in use")) << game.screen();
    game.type("G");
    ASSERT_TRUE(game.wait_for("What do you want to equip?")) << game.screen();
    const char arrows = letter_of(game, "arrows");
    ASSERT_NE(arrows, 0) << game.screen();
    game.type(std::string(1, arrows));
    ASSERT_TRUE(game.wait_for("missiles   : a")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_gone("Equipment in use")) << game.screen();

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
