#include "support/game_state.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/base/hooks.h"
#include "core/session.h"
#include "random/dice.h"
#include "storage/recording.h"
#include "ui/screen.h"
#include "ui/screen_input.h"

void reset_game_state()
{
    session_reset();
    // No test records or replays unless it says so.
    recording_reset();
    input_hooks = {};

    // The tests' own seed of both sources: the maze generator draws from rand().
    RC4RandomSetSeed(1);
    std::srand(1);

    if (!screen_isopen()) {
        SCREEN_LINES = 25;
        SCREEN_COLS = 80;
        MAPWIN_SIZEX = 60;
        MAPWIN_SIZEY = 20;
        MINSIZEX = 61;
        MINSIZEY = 21;
        game_hooks.redraw = nullptr;
    }
}

namespace {

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { reset_game_state(); }
};

// Installed while the test program starts, before any test runs.
[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return true;
}();

} // namespace
