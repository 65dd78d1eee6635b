// A fight in the real game: the player follows a townsman of the seed-10 town across the
// grass and beats him with bare hands, blow by blow, until he falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "e2e/play_helpers.h"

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
        if (r < 2 || r > 21)
            continue;
        for (std::size_t at = line.find('@', 19); at != std::string::npos; at = line.find('@', at + 1)) {
            const int c = static_cast<int>(at) + 1;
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

TEST(Fight, BareHandsAgainstATownsman)
{
    GameSession game;
    game.seed = "10"; // a townsman starts in sight
    ASSERT_TRUE(game.start_game());
    game.type("TTT");
    ASSERT_TRUE(game.wait_for("Tactic: Berzerk")) << game.screen();
    ASSERT_TRUE(game.skip_more());

    // He walks about meanwhile: the steps follow him to wherever he is now.
    bool asked = false, hand = false, blow = false, killed = false;
    int tried = 0, resting = 0;
    for (int turn = 0; turn < 600 && !killed; turn++) {
        const std::string s = game.screen();
        hand = hand || s.find("Hand attack!") != std::string::npos;
        blow = blow || s.find("injured!") != std::string::npos || s.find("You miss.") != std::string::npos;
        killed = s.find(" exp)!") != std::string::npos;
        if (killed)
            break;
        if (s.find("Really attack") != std::string::npos) {
            asked = true;
            game.type("y");
        } else if (s.find("(more") != std::string::npos) {
            game.keys("Space");
        } else if (s.find("Do you want to leave Town") != std::string::npos) {
            // He fled into the town's edge, where a step asks to leave instead: wait for him
            // to come back.
            game.type("n");
            resting = 10;
        } else if (resting > 0) {
            resting--;
            game.type(".");
        } else {
            // A wall in the way: the other directions towards him are tried in turn.
            const std::string dirs = towards_nearest(game);
            if (!dirs.empty())
                game.type(std::string(1, dirs[tried++ % dirs.size()]));
            else
                game.type(".");
        }
        GameSession::pause(30);
    }
    EXPECT_TRUE(asked); // he is peaceful and walks in daylight
    EXPECT_TRUE(hand);
    EXPECT_TRUE(blow);
    ASSERT_TRUE(killed) << game.screen();
    ASSERT_TRUE(game.skip_more());
    QUIT_WITHOUT_SAVING(game);
}

} // namespace
