// Every unit test runs with the hooks the game installs at start-up, so code of a lower
// layer behaves in a test as it does in the game.
#include <gtest/gtest.h>

#include "core/startup.h"

namespace {

class GameHooks : public ::testing::Environment {
public:
    void SetUp() override { install_game_hooks(); }
};

[[maybe_unused]] ::testing::Environment *const game_hooks =
    ::testing::AddGlobalTestEnvironment(new GameHooks);

} // namespace
