// A fight in the real game: the player walks through the seed-1 town to the knight standing
// on the grass and beats him with bare hands, blow by blow, until he falls.
#include <gtest/gtest.h>

#include <regex>

#include "e2e/harness.h"

using e2e::GameSession;

namespace {

// The way from the start to the knight's square with MORVANE_SEED=1; the last step is the
// attack. It follows the town as it is made today: a change in the town's making (shops,
// more townsfolk) moves the knight and asks for a new way.
const char ROUTE[] = "111311444714111111122211111141114774444444477777";

int moves(GameSession &game)
{
    std::smatch m;
    const std::string s = game.screen();
    if (std::regex_search(s, m, std::regex("Moves: ([0-9]+)")))
        return std::stoi(m[1]);
    return -1;
}

// One step that uses the turn, paging any "(more)" that swallowed the key.
bool step(GameSession &game, char key)
{
    const int before = moves(game);
    for (int tries = 0; tries < 5; tries++) {
        game.type(std::string(1, key));
        for (int waited = 0; waited < 2000; waited += 20) {
            const int now = moves(game);
            if (now > before)
                return true;
            const std::string s = game.screen();
            if (s.find("Really attack") != std::string::npos)
                return true;
            if (s.find("(more") != std::string::npos) {
                game.keys("Space");
                GameSession::pause(50);
            }
            GameSession::pause(20);
        }
    }
    return false;
}

TEST(Fight, BareHandsAgainstTheKnight)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.type("TTT");
    ASSERT_TRUE(game.wait_for("Tactic: Berzerk")) << game.screen();
    ASSERT_TRUE(game.skip_more());

    const std::string route = ROUTE;
    for (std::size_t k = 0; k + 1 < route.size(); k++)
        ASSERT_TRUE(step(game, route[k])) << "step " << k << "\n" << game.screen();

    const char attack = route.back();
    bool asked = false, hand = false, blow = false, killed = false;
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
        } else {
            game.type(std::string(1, attack));
        }
        GameSession::pause(30);
    }
    EXPECT_TRUE(asked); // he is peaceful and stands in daylight
    EXPECT_TRUE(hand);
    EXPECT_TRUE(blow);
    ASSERT_TRUE(killed) << game.screen();
    ASSERT_TRUE(game.skip_more());
    QUIT_WITHOUT_SAVING(game);
}

} // namespace
