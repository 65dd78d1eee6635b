// The README's table of first keys lists only keys that work in the game.
#include "e2e/play_helpers.h"
#include "e2e/storage_session.h"

#include <fstream>
#include <map>

using e2e::GameSession;

namespace {

// The backquoted keys of the first column of the "First keys" table.
std::vector<std::string> readme_first_keys()
{
    std::ifstream in(std::string(MORVANE_SOURCE_DIR) + "/README.md");
    std::vector<std::string> keys;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("### ", 0) == 0) {
            inside = line == "### First keys";
            continue;
        }
        if (!inside || line.rfind("| `", 0) != 0)
            continue;
        const std::string cell = line.substr(1, line.find(" |", 1));
        std::smatch m;
        for (auto it = cell.cbegin(); std::regex_search(it, cell.cend(), m, std::regex("`([^`]+)`")); it = m[0].second)
            keys.push_back(m[1]);
    }
    return keys;
}

} // namespace

TEST(Readme, FirstKeysAllWork)
{
    const std::vector<std::string> keys = readme_first_keys();
    ASSERT_GE(keys.size(), 10u);
    // How each key is sent, and what ends the question, page or sequence it opens.
    const std::map<std::string, std::pair<std::string, std::string>> how = {
        {"C-p", {"C-p", ""}}, {"C-o", {"C-o", "Escape"}}, {"C-r", {"C-r", ""}}, {"\\", {"\\", "Escape"}},
        {"?", {"?", "x"}},     {"Q", {"Q", "n"}},          {":m", {":m", "q"}},  {"w", {"w", "4"}},
        {"i", {"i", "Escape"}}, {"o", {"o", "5"}},      {"c", {"c", "5"}},    {"p", {"p", "5"}},
        {"q", {"q", "Space"}},  {"d", {"d", "Escape"}}, {"l", {"l", "Escape"}}, {"r", {"r", "Escape"}},
        {"C", {"C", "5"}},      {"S", {"S", "Escape"}}, {":q", {":q", "q"}}, {"M", {"M", "x"}},
        {"R", {"R", "Escape"}}, {"_", {"_", "Escape"}},
    };
    GameSession game;
    ASSERT_TRUE(game.start_game());
    // The first turns that take time say once what the turn itself cannot do yet.
    for (int turn = 0; turn < 3; turn++) {
        const int before = e2e::moves_on_screen(game);
        game.type(".");
        ASSERT_TRUE(e2e::wait_moves_past(game, before)) << game.screen();
        ASSERT_TRUE(game.skip_more());
    }

    for (const std::string &key : keys) {
        const size_t from = game.output_log().size();
        auto h = how.find(key);
        if (h == how.end()) {
            game.type(key);
        } else if (key.rfind("C-", 0) == 0) {
            game.keys(h->second.first);
        } else {
            game.type(h->second.first);
        }
        if (h != how.end() && !h->second.second.empty())
            game.keys(h->second.second);
        ASSERT_TRUE(game.skip_more()) << key;
        // Back to commands: a command with a known answer gets it, and all the key wrote is
        // in the output by then.
        ASSERT_TRUE(e2e::probe(game)) << key;
        const std::string log = e2e::written_before_probe(game, from);
        if (key == ":m") {
            // The history page lists earlier messages, the missing parts of the start among them.
            EXPECT_NE(log.find("Previous messages"), std::string::npos) << game.screen();
            continue;
        }
        EXPECT_EQ(log.find("is not available yet"), std::string::npos) << key << "\n" << game.screen();
        EXPECT_EQ(log.find("Unknown Cmd"), std::string::npos) << key << "\n" << game.screen();
    }
    QUIT_WITHOUT_SAVING(game);
}

// The game's own commands, after the table's first rows, are on the key page that ? leads to.
TEST(KeyPage, ListsTheGamesOwnCommands)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    game.type("?");
    ASSERT_TRUE(e2e::wait_message(game, "Which help [M]anual, [K]eybindings or [V]ariables?")) << game.screen();
    game.type("k");
    ASSERT_TRUE(game.wait_for("Legend of Morvane keyboard commands")) << game.screen();
    const std::string page = game.file("morvane/keytable.txt");
    for (const char *row : {"\x02M         \x07" "Display level map\n", "\x02:D        \x07" "Dump character to file\n",
                            "\x02R         \x07Rest until healed or for a number of turns\n",
                            "\x02_         \x07Travel to a location\n", "\x02X         \x07" "Explore the level\n"})
        EXPECT_NE(page.find(row), std::string::npos) << row << page;
    game.type("q");
    ASSERT_TRUE(game.wait_gone("keyboard commands")) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}
