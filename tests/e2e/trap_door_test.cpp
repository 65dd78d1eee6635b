// A trapped door of the first dungeon level in the running game: searching beside it finds
// the trap, looking at the door names it, and opening the door sets it off.
#include <cstdint>
#include <filesystem>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "e2e/dungeon_room.h"
#include "e2e/stored_level.h"
#include "world/state/level.h"

using e2e::GameSession;
using e2e::StoredLevel;
using e2e::level_files;
using e2e::read_level;

namespace {

constexpr int DX[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
constexpr int DY[10] = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1};

// Keypad steps over open squares from one square to a closed, trapped door that is neither
// secret, locked nor stuck, ending with the step into the door; empty when no such door can be reached.
// Doorways are entered and left straight, never diagonally.
std::vector<int> walk_to_trapped_door(const StoredLevel &level, int fx, int fy)
{
    const int w = level.width;
    std::vector<int> from(static_cast<std::size_t>(w * level.height), -1);
    std::queue<std::pair<int, int>> queue;
    from[static_cast<std::size_t>(fy * w + fx)] = 5;
    queue.push({fx, fy});
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop();
        for (int d : {2, 4, 6, 8}) {
            const int tx = x + DX[d], ty = y + DY[d];
            // Locked and stuck doors would need more than a push.
            if (!level.inside(tx, ty) || level.type(tx, ty) != TER_DOOR || !level.trap(tx, ty) ||
                (level.state(tx, ty) & 0x14))
                continue;
            std::vector<int> path{d};
            for (int cx = x, cy = y; !(cx == fx && cy == fy);) {
                const int back = from[static_cast<std::size_t>(cy * w + cx)];
                path.insert(path.begin(), back);
                cx -= DX[back];
                cy -= DY[back];
            }
            return path;
        }
        for (int d : {1, 2, 3, 4, 6, 7, 8, 9}) {
            const int nx = x + DX[d], ny = y + DY[d];
            const bool diagonal = DX[d] && DY[d];
            if (!level.open(nx, ny) || from[static_cast<std::size_t>(ny * w + nx)] != -1)
                continue;
            if (diagonal && ((level.flags(nx, ny) & SQ_DOOR) || (level.flags(x, y) & SQ_DOOR)))
                continue;
            from[static_cast<std::size_t>(ny * w + nx)] = d;
            queue.push({nx, ny});
        }
    }
    return {};
}

bool staircase_up(const StoredLevel &level, int &x, int &y)
{
    int found = 0;
    for (int sy = 0; sy < level.height; sy++)
        for (int sx = 0; sx < level.width; sx++)
            if (level.type(sx, sy) == TER_STAIRSUP) {
                x = sx;
                y = sy;
                found++;
            }
    return found == 1;
}

// One step of a walk planned ahead: a creature in the way is fought or waited for until
// the step is made. False when the player does not get past in a few turns.
bool step_on(GameSession &game, int dir)
{
    for (int tries = 0; tries < 12; tries++) {
        int col, row, c, r;
        if (!e2e::find_player(game, col, row) || !e2e::step(game, dir) || !e2e::find_player(game, c, r))
            return false;
        if (game.row(1).find("Really attack") != std::string::npos || game.row(2).find("Really attack") != std::string::npos) {
            game.type("n");
            if (!game.wait_gone("Really attack") || !e2e::step(game, 5))
                return false;
            continue;
        }
        if (c != col || r != row)
            return true;
    }
    return false;
}

} // namespace

TEST(Traps, ATrappedDoorIsFoundBySearchingNamedByLookingAndGoesOffWhenOpened)
{
    GameSession game;
    // With this seed a trapped door lies a few steps from the staircase, out of harm's way.
    game.seed = "34";
    ASSERT_TRUE(e2e::into_the_first_room(game)) << game.screen();

    // Up the stairs and down again: the level now lies on disk as the game keeps it.
    const std::set<std::string> before = level_files(game);
    game.type("<");
    ASSERT_TRUE(game.wait_for("Salmorrian mountains")) << game.screen();
    ASSERT_TRUE(game.skip_more()) << game.screen();
    std::string stored;
    for (const std::string &name : level_files(game))
        if (!before.count(name))
            stored = name;
    ASSERT_FALSE(stored.empty()) << "leaving the level wrote no level file";
    StoredLevel level;
    ASSERT_TRUE(read_level(game.dir() / "morvane" / stored, level)) << stored;
    const std::size_t from = game.output_log().size();
    game.type(">");
    ASSERT_TRUE(e2e::wait_output(game, "Entering Very primitive dungeon!", from)) << game.screen();
    ASSERT_TRUE(game.skip_more()) << game.screen();

    int x, y;
    ASSERT_TRUE(staircase_up(level, x, y));
    const std::vector<int> walk = walk_to_trapped_door(level, x, y);
    ASSERT_FALSE(walk.empty()) << "with this seed no trapped door can be walked to";
    for (std::size_t k = 0; k + 1 < walk.size(); k++)
        ASSERT_TRUE(step_on(game, walk[k])) << "step " << k << "\n" << game.screen();

    // Beside the door: without the skill a search seldom finds, but it does in the end.
    const std::size_t searched = game.output_log().size();
    bool found = false;
    for (int k = 0; k < 300 && !found; k++) {
        const int moves = e2e::moves_shown(game);
        game.type("s");
        ASSERT_TRUE(e2e::wait_moves_past(game, moves)) << game.screen();
        found = game.output_log().find("this door is trapped!", searched) != std::string::npos;
    }
    ASSERT_TRUE(found) << game.screen();
    ASSERT_TRUE(game.skip_more()) << game.screen();

    // Looking at the door names the trap found in it.
    const int into = walk.back();
    const std::size_t look = game.output_log().size();
    game.type("l");
    ASSERT_TRUE(e2e::wait_output(game, "Use movement keys for location", look));
    game.type(std::to_string(into));
    ASSERT_TRUE(e2e::wait_message(game, " trap.")) << game.screen();
    const std::string named = e2e::message_rows(game);
    EXPECT_TRUE(named.find("A boulder trap.") != std::string::npos || named.find("A bomb trap.") != std::string::npos)
        << named;
    game.keys("Escape");

    // Opening it sets the trap off: a boulder drops or the door goes up in flames.
    const std::size_t opened = game.output_log().size();
    game.type(std::to_string(into));
    ASSERT_TRUE(e2e::wait_message(game, "There's a door, open it (Y/n)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(e2e::wait_output(game, "You trigger a trap...", opened)) << game.screen();
    const std::string boulder = "A large boulder drops as the door opens!", bomb = "You're burned by the soaring flames..";
    EXPECT_TRUE(game.wait_until("the boulder or the flames", [&] {
        const std::string log = game.output_log().substr(opened);
        if (log.find(boulder) != std::string::npos || log.find(bomb) != std::string::npos)
            return true;
        e2e::answer_more(game);
        return false;
    }));
    ASSERT_TRUE(game.skip_more()) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}
