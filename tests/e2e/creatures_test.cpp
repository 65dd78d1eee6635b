// Creatures of the town walk about on their own while the player rests.
#include "e2e/storage_session.h"

#include <algorithm>
#include <set>
#include <utility>

using e2e::GameSession;

namespace {

using Square = std::pair<int, int>; // screen column, row

// Every '@' on the map window (rows 3..21, columns 20..79).
std::set<Square> people(GameSession &game)
{
    std::set<Square> found;
    for (int r = 3; r <= 21; r++) {
        const std::string row = game.row(r);
        for (int c = 20; c <= 79 && c <= static_cast<int>(row.size()); c++)
            if (row[c - 1] == '@')
                found.insert({c, r});
    }
    return found;
}

int moves_shown(GameSession &game)
{
    const std::string r = game.row(4);
    const std::size_t at = r.find("Moves: ");
    return at == std::string::npos ? -1 : std::atoi(r.c_str() + at + 7);
}

TEST(Creatures, WalkAboutTheTownWhileThePlayerRests)
{
    GameSession game;
    game.seed = "10"; // a townsperson starts in sight
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    std::set<Square> first = people(game);
    ASSERT_GE(first.size(), 2u) << game.screen();

    // The player is the one who stays put; every other place a '@' is seen counts.
    std::vector<std::set<Square>> seen{first};
    for (int turn = 1; turn <= 24; turn++) {
        game.type(".");
        ASSERT_TRUE(game.wait_until("move " + std::to_string(turn), [&] { return moves_shown(game) >= turn; }));
        ASSERT_EQ(moves_shown(game), turn) << game.screen();
        seen.push_back(people(game));
    }
    std::set<Square> player = seen.front();
    for (const auto &s : seen) {
        std::set<Square> both;
        std::set_intersection(player.begin(), player.end(), s.begin(), s.end(), std::inserter(both, both.end()));
        player = both;
    }
    ASSERT_EQ(player.size(), 1u) << game.screen();
    std::set<Square> others;
    for (const auto &s : seen)
        for (const Square &q : s)
            if (!player.count(q))
                others.insert(q);
    EXPECT_GE(others.size(), 4u) << "the townsman was drawn on only " << others.size() << " squares\n"
                                 << game.screen();
    EXPECT_TRUE(e2e::quit_game(game)) << game.screen();
}

} // namespace
