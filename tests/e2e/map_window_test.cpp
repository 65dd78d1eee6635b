// The map window as the player sees it scroll: out of the town onto the wilderness, a step
// north moves the window, and the step back south leaves it where it is.
#include "e2e/play_helpers.h"
#include "e2e/storage_session.h"

using e2e::GameSession;

namespace {

// One keypad step and the player's place on the screen after it (every step moves him
// there, by a row or with the window). False when no move came.
bool step_to(GameSession &game, char dir, int &col, int &row)
{
    const int before = e2e::moves_on_screen(game), fromcol = col, fromrow = row;
    game.type(std::string(1, dir));
    if (!e2e::wait_moves_past(game, before))
        return false;
    return game.wait_until("the player to move", [&] {
        return e2e::find_player(game, col, row) && (col != fromcol || row != fromrow);
    }, 5000);
}

} // namespace

TEST(Scrolling, TheStepBackAfterTheWindowMovedLeavesItWhereItIs)
{
    GameSession game;
    game.seed = "4242";
    ASSERT_TRUE(e2e::start_playing(game));
    // North to the town's edge, which asks before the player leaves.
    int col = 0, row = 0;
    ASSERT_TRUE(e2e::find_player(game, col, row)) << game.screen();
    for (int k = 0; k < 10 && e2e::message_rows(game).find("leave Town (y/N)?") == std::string::npos; k++) {
        const int before = e2e::moves_on_screen(game);
        game.type("8");
        ASSERT_TRUE(game.wait_until("the step north", [&] {
            return e2e::moves_on_screen(game) > before ||
                   e2e::message_rows(game).find("leave Town") != std::string::npos;
        }, 5000));
    }
    ASSERT_TRUE(e2e::wait_message(game, "leave Town (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Salmorrian mountains")) << game.screen();
    ASSERT_TRUE(game.skip_more());

    // The window's fifth row, with open ground north and south of the town's entrance.
    ASSERT_TRUE(e2e::find_player(game, col, row)) << game.screen();
    ASSERT_EQ(row, 6) << game.screen();
    // Into the window's top margin: the window moves up.
    ASSERT_TRUE(step_to(game, '8', col, row)) << game.screen();
    ASSERT_GT(row, 6) << game.screen();
    const int movedcol = col, movedrow = row;
    // Back onto the entrance: one row down on a window that stays.
    ASSERT_TRUE(step_to(game, '2', col, row)) << game.screen();
    EXPECT_EQ(col, movedcol) << game.screen();
    EXPECT_EQ(row, movedrow + 1) << game.screen();
}
