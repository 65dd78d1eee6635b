// The long actions in the real game: travelling to the first dungeon level's staircase down,
// resting after a trapped door has hurt the player until he is healed, and exploring the town
// until nothing is left.
#include <cstdint>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/dungeon_room.h"
#include "e2e/stored_level.h"
#include "world/doors.h"
#include "world/state/level.h"

using e2e::GameSession;
using e2e::StoredLevel;
using e2e::level_files;
using e2e::read_level;

namespace {

// Up to the wilderness and down again, so that the first dungeon level lies on disk; the
// player is back on its one staircase up. False when the level could not be read.
testing::AssertionResult stored_level(GameSession &game, StoredLevel &level)
{
    const std::set<std::string> before = level_files(game);
    game.type("<");
    if (auto out = game.wait_for("Salmorrian mountains"); !out)
        return out;
    if (auto skipped = game.skip_more(); !skipped)
        return skipped;
    std::string stored;
    for (const std::string &name : level_files(game))
        if (!before.count(name))
            stored = name;
    if (stored.empty() || !read_level(game.dir() / "morvane" / stored, level))
        return testing::AssertionFailure() << "no level file to read";
    const std::size_t from = game.output_log().size();
    game.type(">");
    if (auto in = e2e::wait_output(game, "Entering Very primitive dungeon!", from); !in)
        return in;
    return game.skip_more();
}

bool only_staircase(const StoredLevel &level, uint16_t type, int &x, int &y)
{
    int found = 0;
    for (int sy = 0; sy < level.height; sy++)
        for (int sx = 0; sx < level.width; sx++)
            if (level.type(sx, sy) == type) {
                x = sx;
                y = sy;
                found++;
            }
    return found == 1;
}

// The cursor keys that take the travel cursor from (x, y) to (tx, ty) over a level known
// all over: diagonally first, then straight.
std::string cursor_keys(int x, int y, int tx, int ty)
{
    static const char keypad[3][3] = {{'7', '8', '9'}, {'4', '5', '6'}, {'1', '2', '3'}};
    std::string keys;
    while (x != tx || y != ty) {
        const int dx = (tx > x) - (tx < x), dy = (ty > y) - (ty < y);
        keys += keypad[dy + 1][dx + 1];
        x += dx;
        y += dy;
    }
    return keys;
}

// Sends `keys` ("\n" is Enter), then answers (more) prompts and the questions a walk may
// meet with `no`, until the game waits for a command; true when `text` was written meanwhile.
bool command_says(GameSession &game, const std::string &keys, const std::string &text)
{
    const std::size_t from = game.output_log().size();
    for (char c : keys) {
        if (c == '\n')
            game.keys("Enter");
        else
            game.type(std::string(1, c));
    }
    for (int k = 0; k < 50; k++) {
        if (!game.wait_reading())
            return false;
        const std::string rows = e2e::message_rows(game);
        if (rows.find("(more)") != std::string::npos)
            game.keys("Space");
        else if (rows.find("(y/N)?") != std::string::npos)
            game.type("n");
        else
            break;
    }
    return game.output_log().find(text, from) != std::string::npos;
}

// Hit points of the status column, now and at most.
bool hitpoints(GameSession &game, int &now, int &most)
{
    std::smatch m;
    const std::string screen = game.screen();
    if (!std::regex_search(screen, m, std::regex("Hp: +([0-9]+)/([0-9]+)")))
        return false;
    now = std::stoi(m[1]);
    most = std::stoi(m[2]);
    return true;
}

// The ground under the player, as the status column names it once a command has cleared the
// message rows.
std::string ground(GameSession &game)
{
    if (!e2e::probe(game))
        return "";
    std::string name = game.row(2).substr(0, 15);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

} // namespace

TEST(Travelling, ToTheStaircaseDownOfTheFirstDungeonLevel)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::enter_first_dungeon(game)) << game.screen();
    ASSERT_TRUE(e2e::make_level_known(game)) << game.screen();

    // The cursor jumps to the staircase known; Enter goes. A stop on the way (a door, a
    // creature run into in the dark) is gone on from with the last target.
    game.type("_");
    ASSERT_TRUE(e2e::wait_message(game, "Travel where?")) << game.screen();
    game.type(">");
    ASSERT_TRUE(e2e::wait_message(game, "stairs down.")) << game.screen();
    const int before = e2e::moves_shown(game);
    game.keys("Enter");
    ASSERT_TRUE(game.skip_more()) << game.screen();
    int tries = 0;
    for (; tries < 30 && ground(game) != "stairs down"; tries++) {
        game.type("_");
        ASSERT_TRUE(e2e::wait_message(game, "Travel where?")) << game.screen();
        game.type("_");
        ASSERT_TRUE(e2e::wait_message(game, "stairs down.")) << game.screen();
        game.keys("Enter");
        ASSERT_TRUE(game.skip_more()) << game.screen();
    }
    ASSERT_EQ(ground(game), "stairs down") << game.screen();
    EXPECT_GT(e2e::moves_shown(game), before + 3) << "one turn a step";
    // Where it has gone, the staircase takes the player down.
    const std::size_t from = game.output_log().size();
    game.type(">");
    ASSERT_TRUE(e2e::wait_output(game, "You entered down stairs...", from)) << game.screen();
    ASSERT_TRUE(game.skip_more());
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(Travelling, BackAlongTheWildernessRoadToTheTown)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::enter_first_dungeon(game)) << game.screen();
    game.type("<");
    ASSERT_TRUE(game.wait_for("Salmorrian mountains")) << game.screen();
    ASSERT_TRUE(game.skip_more()) << game.screen();

    // Outside, > jumps to the entrances known, the nearest first: from the dungeon's, under
    // the player, to the town's at the other end of the road walked, and round again.
    game.type("_");
    ASSERT_TRUE(e2e::wait_message(game, "Travel where?")) << game.screen();
    game.type(">");
    ASSERT_TRUE(e2e::wait_message(game, "Small town.")) << game.screen();
    game.type(">");
    ASSERT_TRUE(e2e::wait_message(game, "Cave.")) << game.screen();
    game.type(">");
    ASSERT_TRUE(e2e::wait_message(game, "Small town.")) << game.screen();
    game.keys("Enter");
    ASSERT_TRUE(game.skip_more()) << game.screen();
    for (int tries = 0; tries < 30 && ground(game) != "Small town"; tries++) {
        game.type("_");
        ASSERT_TRUE(e2e::wait_message(game, "Travel where?")) << game.screen();
        game.type("_");
        ASSERT_TRUE(e2e::wait_message(game, "Small town.")) << game.screen();
        game.keys("Enter");
        ASSERT_TRUE(game.skip_more()) << game.screen();
    }
    ASSERT_EQ(ground(game), "Small town") << game.screen();
    const std::size_t from = game.output_log().size();
    game.type(">");
    ASSERT_TRUE(e2e::wait_output(game, "Entering Santhel!", from)) << game.screen();
    ASSERT_TRUE(game.skip_more());
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(Resting, AfterATrappedDoorUntilHealed)
{
    GameSession game;
    // With this seed a trapped door lies a few steps from the staircase up.
    game.seed = "34";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::enter_first_dungeon(game)) << game.screen();
    StoredLevel level;
    ASSERT_TRUE(stored_level(game, level)) << game.screen();
    int sx, sy;
    ASSERT_TRUE(only_staircase(level, TER_STAIRSUP, sx, sy));
    int dx = -1, dy = -1;
    for (int y = 0; y < level.height && dx < 0; y++)
        for (int x = 0; x < level.width && dx < 0; x++)
            if (level.type(x, y) == TER_DOOR && level.trap(x, y) && !(level.state(x, y) & (DOOR_LOCKED | DOOR_STUCK)) &&
                std::abs(x - sx) + std::abs(y - sy) < 20)
                dx = x, dy = y;
    ASSERT_GE(dx, 0) << "no trapped door near the staircase";
    ASSERT_TRUE(e2e::make_level_known(game)) << game.screen();

    int now, most;
    ASSERT_TRUE(hitpoints(game, now, most)) << game.screen();
    ASSERT_EQ(now, most);
    // Travel to the door: it stops in front of it, and going on opens it.
    game.type("_");
    ASSERT_TRUE(e2e::wait_message(game, "Travel where?")) << game.screen();
    game.type(cursor_keys(sx, sy, dx, dy));
    ASSERT_TRUE(e2e::wait_message(game, "closed door.")) << game.screen();
    bool stopped = command_says(game, "\n", "You stop: a door is in the way.");
    for (int k = 0; k < 10 && !stopped; k++)
        stopped = command_says(game, "__\n", "You stop: a door is in the way.");
    ASSERT_TRUE(stopped) << game.screen();
    ASSERT_TRUE(command_says(game, "__\n", "You trigger a trap...")) << game.screen();
    ASSERT_TRUE(hitpoints(game, now, most)) << game.screen();
    ASSERT_LT(now, most) << "the trap hurt\n" << game.screen();

    // Resting until healed: whatever stops it on the way, resting again goes on.
    bool healed = false;
    for (int k = 0; k < 40 && !healed; k++) {
        game.type("R");
        ASSERT_TRUE(e2e::wait_message(game, "Rest how many turns [ENTER until healed]?")) << game.screen();
        healed = command_says(game, "\n", "You stop resting: you are healed.");
    }
    ASSERT_TRUE(healed) << game.screen();
    ASSERT_TRUE(hitpoints(game, now, most)) << game.screen();
    EXPECT_EQ(now, most) << game.screen();
    game.type("R");
    ASSERT_TRUE(e2e::wait_message(game, "Rest how many turns")) << game.screen();
    EXPECT_TRUE(command_says(game, "\n", "You don't need any rest.")) << game.screen();

    // A number rests that many turns.
    const int moves = e2e::moves_shown(game);
    game.type("R");
    ASSERT_TRUE(e2e::wait_message(game, "Rest how many turns")) << game.screen();
    EXPECT_TRUE(command_says(game, "12\n", "You stop resting: 12 turns have passed.")) << game.screen();
    EXPECT_EQ(e2e::moves_shown(game), moves + 12) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(Exploring, TheTownUntilExplored)
{
    GameSession game;
    game.seed = "3";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    bool done = false;
    int presses = 0;
    for (; presses < 120 && !done; presses++)
        done = command_says(game, "X", "Explored.");
    ASSERT_TRUE(done) << game.screen();
    EXPECT_GT(presses, 3);
    // Nothing left: exploring again takes no step.
    const int moves = e2e::moves_shown(game);
    EXPECT_TRUE(command_says(game, "X", "Explored.")) << game.screen();
    EXPECT_EQ(e2e::moves_shown(game), moves);
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}
