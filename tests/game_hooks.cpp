// Every unit test runs with the hooks and tables the game installs at start-up, so code
// of a lower layer behaves in a test as it does in the game.
#include <gtest/gtest.h>

#include "core/base/globals.h"
#include "core/startup.h"
#include "creatures/state/races.h"
#include "player/experience.h"

namespace {

class GameHooks : public ::testing::Environment {
public:
    void SetUp() override
    {
        install_game_hooks();
        // The tables the game fills at start-up: without them every skill would rise to
        // the top at its first mark.
        init_tables();
        init_exptable();
        init_creaturetables();
    }
};

[[maybe_unused]] ::testing::Environment *const hooks_environment =
    ::testing::AddGlobalTestEnvironment(new GameHooks);

} // namespace
