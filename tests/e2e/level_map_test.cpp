// The level map in the running game: M shows the whole level on one page, known squares
// only, the player and the staircases or entrances on it, and any key goes back to the game.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "e2e/play_helpers.h"
#include "e2e/travel_session.h"

using e2e::GameSession;

namespace {

// The rows of the page between its title and its legend.
std::string page_map(GameSession &game)
{
    std::istringstream in(game.screen());
    std::string line, out;
    for (int row = 1; std::getline(in, line); row++)
        if (row >= 2 && row <= 24)
            out += line + "\n";
    return out;
}

int count_of(const std::string &text, char c)
{
    int n = 0;
    for (const char k : text)
        n += k == c;
    return n;
}

int marks_on(const std::string &map)
{
    int n = 0;
    for (const char k : map)
        n += k != ' ' && k != '\n';
    return n;
}

// M, then the page with its title.
testing::AssertionResult open_map(GameSession &game, const std::string &title)
{
    game.type("M");
    if (auto shown = game.wait_for("=[ " + title + " ]="); !shown)
        return shown;
    return game.wait_for("Any key leaves.");
}

// Any key leaves the page; the game screen is there again.
testing::AssertionResult close_map(GameSession &game)
{
    game.type("x");
    if (auto gone = game.wait_gone("Any key leaves."); !gone)
        return gone;
    return game.wait_for("Moves:");
}

TEST(LevelMapPage, InTheTownOnlyWhatIsKnownShows)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(open_map(game, "Santhel Lvl:1 Town, every mark 1x2 squares")) << game.screen();
    EXPECT_EQ(game.row(25).rfind("@ you   < > staircases   + / doors   ^ traps found", 0), 0u) << game.screen();
    const std::string seen = page_map(game);
    EXPECT_EQ(count_of(seen, '@'), 1) << seen;
    ASSERT_TRUE(close_map(game)) << game.screen();

    // The whole town known: far more of it shows, its staircase down among it.
    ASSERT_TRUE(e2e::make_level_known(game)) << game.screen();
    ASSERT_TRUE(open_map(game, "Santhel Lvl:1 Town, every mark 1x2 squares")) << game.screen();
    const std::string all = page_map(game);
    EXPECT_EQ(count_of(all, '@'), 1) << all;
    EXPECT_GE(count_of(all, '>'), 1) << all;
    EXPECT_GT(marks_on(all), 2 * marks_on(seen)) << seen << all;
    ASSERT_TRUE(close_map(game)) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(LevelMapPage, InTheWildernessTheEntranceLeftBehindShows)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::leave_town(game)) << game.screen();
    // Three steps of the road towards the first dungeon: off the town's entrance, out of its block.
    const std::vector<int> walk = e2e::wilderness_walk(game.file("outworld.map"), 8, 33, 2, 12);
    ASSERT_GE(walk.size(), 3u);
    for (int k = 0; k < 3; k++)
        ASSERT_TRUE(e2e::step(game, walk[static_cast<std::size_t>(k)])) << game.screen();
    ASSERT_TRUE(open_map(game, "Salmorrian mountains Lvl:0, every mark 2x3 squares")) << game.screen();
    EXPECT_EQ(game.row(25).rfind("@ you   o O * entrances", 0), 0u) << game.screen();
    const std::string map = page_map(game);
    EXPECT_EQ(count_of(map, '@'), 1) << map;
    EXPECT_EQ(count_of(map, 'O'), 1) << map;
    // The player and the entrance in the cells of their squares: (x / 2, y / 3) from the page's
    // first column and its row 3 (80 x 20 cells below the title, a row spare above and below).
    EXPECT_EQ(game.row(3 + 33 / 3).substr(8 / 2, 1), "O") << game.screen();
    ASSERT_TRUE(close_map(game)) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

TEST(LevelMapPage, OnADungeonLevelTheStaircasesShow)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::enter_first_dungeon(game)) << game.screen();
    ASSERT_TRUE(e2e::make_level_known(game)) << game.screen();
    game.type("M");
    ASSERT_TRUE(game.wait_for("=[ Very primitive dungeon Lvl:1 Top")) << game.screen();
    ASSERT_TRUE(game.wait_for("Any key leaves.")) << game.screen();
    const std::string map = page_map(game);
    EXPECT_EQ(count_of(map, '@'), 1) << map;
    // The player stands on one staircase; another leads on.
    EXPECT_GE(count_of(map, '<') + count_of(map, '>'), 1) << map;
    EXPECT_GE(count_of(map, '#'), 1) << map;
    ASSERT_TRUE(close_map(game)) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}

} // namespace
