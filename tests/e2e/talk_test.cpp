// Talking to a townsperson, reading and shooting from the keyboard, and the quest log.
#include "e2e/storage_session.h"

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

using e2e::GameSession;

namespace {

using Square = std::pair<int, int>; // screen column, row

// The keypad digit of a step by (dx, dy).
char step_key(int dx, int dy)
{
    // The table is indexed by dy + 1 and dx + 1, with y growing downwards: (1, -1) reads
    // keys[0][2], which is '9'. Both steps must lie in -1..1, or the lookup leaves the table.
    static const char keys[3][3] = {{'7', '8', '9'}, {'4', '5', '6'}, {'1', '2', '3'}};
    return keys[dy + 1][dx + 1];
}

// Reduces a distance to the -1, 0 or 1 that step_key can take: for -7 it is 0 - 1 = -1.
int sgn(int v)
{
    return (v > 0) - (v < 0);
}

// Every '@' on the map window but the player's (where the cursor rests).
std::vector<Square> others(GameSession &game, Square me)
{
    // Columns and rows count from 1, so column 21 is row[20]. A row shorter than 80 characters
    // ends its scan early instead of being read past its end.
    std::vector<Square> found;
    for (int r = 3; r <= 22; r++) {
        const std::string row = game.row(r);
        for (int c = 21; c <= 80 && c <= static_cast<int>(row.size()); c++)
            if (row[c - 1] == '@' && Square(c, r) != me)
                found.push_back({c, r});
    }
    return found;
}

// Where the town's special characters start depends on the seed: a game on the first seed
// of a few that shows one of them on the first screen.
std::unique_ptr<GameSession> game_with_townsperson()
{
    // Seeds are tried in rising order, and a game that shows nobody is quit before the next one
    // starts. Null means that a start or a quit failed or that all 40 seeds were used up, so
    // callers must check the result.
    for (int seed = 1; seed <= 40; seed++) {
        auto game = std::make_unique<GameSession>();
        game->seed = std::to_string(seed);
        if (!e2e::start_playing(*game))
            return nullptr;
        Square me;
        // Without the cursor position the player's own '@' could not be told from the others, so
        // such a game is passed over.
        if (game->cursor(me.first, me.second) && !others(*game, me).empty())
            return game;
        if (!e2e::quit_game(*game))
            return nullptr;
    }
    return nullptr;
}

} // namespace

TEST(Talk, WalkUpToATownspersonAndTalk)
{
    std::unique_ptr<GameSession> found = game_with_townsperson();
    ASSERT_TRUE(found) << "no seed shows a townsperson at the start";
    GameSession &game = *found;
    bool talked = false;
    for (int tries = 0; tries < 80 && !talked; tries++) {
        Square me;
        ASSERT_TRUE(game.cursor(me.first, me.second));
        std::vector<Square> people = others(game, me);
        if (people.empty()) {
            game.type(".");
        } else {
            Square best = people.front();
            for (const Square &p : people)
                if (std::abs(p.first - me.first) + std::abs(p.second - me.second) <
                    std::abs(best.first - me.first) + std::abs(best.second - me.second))
                    best = p;
            const int dx = best.first - me.first, dy = best.second - me.second;
            if (std::abs(dx) <= 1 && std::abs(dy) <= 1) {
                game.type(std::string("C") + step_key(dx, dy));
                talked = true;
                break;
            }
            game.type(std::string(1, step_key(sgn(dx), sgn(dy))));
        }
        // A step can be refused without a turn: what it did shows once the game waits again.
        ASSERT_TRUE(game.wait_reading());
        e2e::answer_more(game);
    }
    ASSERT_TRUE(talked) << game.screen();
    ASSERT_TRUE(game.wait_for("you are now talking with")) << game.screen();
    game.type("hello");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("my name is")) << game.screen();
    game.type("quest");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Sorry, I don't have any quests for you.")) << game.screen();
    game.type("bye");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    EXPECT_TRUE(e2e::quit_game(game)) << game.screen();
}

TEST(Talk, ReadShootAndTheQuestLogWithAnEmptyHand)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    // A new character carries no scroll and has nothing readied to throw.
    game.type("r");
    ASSERT_TRUE(game.wait_for("Read which scroll")) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(e2e::wait_message(game, "Nothing read.")) << game.screen();
    game.type("t");
    ASSERT_TRUE(e2e::wait_message(game, "You don't have any missiles readied!")) << game.screen();
    game.type(":q");
    ASSERT_TRUE(game.wait_for("You're involved in these quests:")) << game.screen();
    EXPECT_TRUE(game.wait_for("The quests you have solved by now:")) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    EXPECT_TRUE(e2e::quit_game(game)) << game.screen();
}

TEST(Talk, ThrowAtATownspersonInSight)
{
    std::unique_ptr<GameSession> found = game_with_townsperson();
    ASSERT_TRUE(found) << "no seed shows a townsperson at the start";
    GameSession &game = *found;
    // The missile slot (g) takes the pack's first item; space leaves the equipment page.
    game.type("q");
    ASSERT_TRUE(game.wait_for("missiles")) << game.screen();
    game.type("g");
    ASSERT_TRUE(game.wait_for("What do you want to equip?")) << game.screen();
    game.type("a");
    ASSERT_TRUE(game.wait_gone("What do you want to equip?"));
    game.type(" ");
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    const size_t from = game.output_log().size();
    game.type("t");
    ASSERT_TRUE(game.wait_for("Target with movement keys")) << game.screen();
    ASSERT_TRUE(e2e::wait_output(game, "Target = ", from)) << game.screen();
    game.type("t");
    ASSERT_TRUE(e2e::wait_output(game, "Skill value is", from)) << game.screen();
    EXPECT_TRUE(game.wait_until("a hit or a miss", [&] {
        const std::string log = game.output_log().substr(from);
        if (log.find(" hits ") != std::string::npos || log.find("You missed everything.") != std::string::npos)
            return true;
        e2e::answer_more(game);
        return false;
    }));
    const std::string log = game.output_log().substr(from);
    EXPECT_EQ(log.find("is not available yet"), std::string::npos) << game.screen();
    game.skip_more();
    EXPECT_TRUE(e2e::quit_game(game)) << game.screen();
}
