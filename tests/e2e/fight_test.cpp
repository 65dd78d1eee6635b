// A fight to the death in the real game: out of the town, along the wilderness roads into
// the first dungeon, and there with bare hands against what comes, blow by blow, until the
// player falls; the end of the game names the killer and shows the game in the score table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "e2e/play_helpers.h"
#include "e2e/travel_session.h"

using e2e::GameSession;

namespace {

// The keys that step from the player towards the nearest other "@" on the map: straight at
// him first, then along each axis alone. Empty when nobody else is in view.
std::string towards_nearest(GameSession &game)
{
    int pc, pr;
    if (!e2e::find_player(game, pc, pr))
        return "";
    std::istringstream in(game.screen());
    std::string line;
    int best = -1, bc = 0, br = 0;
    for (int r = 1; std::getline(in, line); r++) {
        if (r < 3 || r > 21)
            continue;
        for (int c = 20; c <= 79 && c <= static_cast<int>(line.size()); c++) {
            const char ch = line[static_cast<std::size_t>(c - 1)];
            if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '@'))
                continue;
            if (c == pc && r == pr)
                continue;
            const int d = std::max(std::abs(c - pc), std::abs(r - pr));
            if (best < 0 || d < best) {
                best = d;
                bc = c;
                br = r;
            }
        }
    }
    if (best < 0)
        return "";
    const auto key = [](int dx, int dy) {
        static const char keypad[3][3] = {{'7', '8', '9'}, {'4', '5', '6'}, {'1', '2', '3'}};
        return keypad[dy + 1][dx + 1];
    };
    const int dx = (bc > pc) - (bc < pc), dy = (br > pr) - (br < pr);
    std::string keys(1, key(dx, dy));
    if (dx && dy) {
        keys += key(dx, 0);
        keys += key(0, dy);
    }
    return keys;
}

TEST(Fight, BareHandsToTheDeathInTheFirstDungeon)
{
    GameSession game;
    game.seed = "3"; // a creature meets the player soon and is the stronger
    game.name = "Brawler";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::enter_first_dungeon(game)) << game.screen();
    // The dungeon is dark: the lantern goes into the tool slot.
    game.type("qH");
    ASSERT_TRUE(game.wait_for("lantern")) << game.screen();
    std::istringstream pack(game.screen());
    for (std::string line; std::getline(pack, line);)
        if (line.find("lantern") != std::string::npos && line.size() > 4 && line[4] == ')')
            game.type(std::string(1, line[3]));
    ASSERT_TRUE(game.wait_for("tool       : a new wooden lantern")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    ASSERT_TRUE(e2e::settle(game));
    // Berzerk: the hardest blows and the weakest guard, so that the fight ends soon.
    game.type("TTT");
    ASSERT_TRUE(game.wait_for("Tactic: Berzerk")) << game.screen();
    ASSERT_TRUE(game.skip_more());

    // Walks on until a creature is in sight, then at it, blow by blow.
    bool hand = false, blow = false, died = false;
    int tried = 0, explore = 0;
    std::string killer;
    const std::regex death("You die\\.\\.\\. \\(([^)]+)\\)\\.");
    for (int turn = 0; turn < 400 && !died; turn++) {
        // What the last key did, once the game is done with it.
        ASSERT_TRUE(game.wait_reading());
        const std::string s = game.screen();
        hand = hand || s.find("Hand attack!") != std::string::npos;
        blow = blow || s.find("injured!") != std::string::npos || s.find("You miss.") != std::string::npos;
        const std::string rows = std::regex_replace(game.row(1) + " " + game.row(2), std::regex(" +"), " ");
        std::smatch m;
        if (std::regex_search(rows, m, death)) {
            died = true;
            killer = m[1];
        } else if (s.find("(more") != std::string::npos) {
            game.keys("Space");
        } else if (const std::string dirs = towards_nearest(game); !dirs.empty()) {
            game.type(std::string(1, dirs[tried++ % dirs.size()]));
        } else {
            static const char ways[] = "26842684";
            game.type(std::string("w") + ways[(explore++ / 3) % 8]);
        }
    }
    EXPECT_TRUE(hand);
    EXPECT_TRUE(blow);
    ASSERT_TRUE(died) << game.screen();
    ASSERT_FALSE(killer.empty());

    // The end of the game: the pack may be looked at, then the killer and the score table
    // with this game in it.
    ASSERT_TRUE(e2e::wait_message(game, "Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Brawler, you were killed by " + killer + "!")) << game.screen();
    const std::string table = game.screen();
    const std::size_t best = table.find("All time best scores (1)");
    ASSERT_NE(best, std::string::npos) << table;
    EXPECT_NE(table.find(" 1 ", best), std::string::npos) << table;
    EXPECT_NE(table.find("Brawler the adventurer (l1 male human)", best), std::string::npos) << table;
    // The stored record keeps the killer with the name.
    const std::string scores = game.file("score.dat");
    EXPECT_NE(scores.find("Brawler"), std::string::npos);
    EXPECT_NE(scores.find(killer), std::string::npos) << killer;
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
    EXPECT_EQ(game.output_log().find("Do you want to save"), std::string::npos);
}

} // namespace
