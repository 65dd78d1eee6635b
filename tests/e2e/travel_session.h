#pragma once
// The way from the start into the first dungeon: over the town's edge, along the
// wilderness roads to the primitive dungeon's entrance, and down.
#include <cstdint>
#include <queue>
#include <regex>
#include <string>
#include <vector>

#include "e2e/options.h"
#include "e2e/storage_session.h"

namespace e2e {

// The map window without its creatures (letters move between two looks) and without row 2,
// which the second message row can cover.
inline std::string map_window(GameSession &game)
{
    std::istringstream in(game.screen());
    std::string line, out;
    for (int row = 1; std::getline(in, line); row++) {
        if (row < 3 || row > 21)
            continue;
        line.resize(80, ' ');
        std::string part = line.substr(19, 60);
        for (char &c : part)
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                c = '?';
        out += part + "\n";
    }
    return out;
}

inline int moves_shown(GameSession &game)
{
    std::smatch m;
    std::string r = game.row(4);
    return std::regex_search(r, m, std::regex("Moves: ([0-9]+)")) ? std::stoi(m[1]) : -1;
}

// One step in a keypad direction; true when the move counter went on.
inline testing::AssertionResult step(GameSession &game, int dir)
{
    const int before = moves_shown(game);
    game.type(std::to_string(dir));
    return game.wait_until("a step to " + std::to_string(dir), [&] {
        if (moves_shown(game) > before)
            return true;
        answer_more(game);
        return false;
    });
}

// Keypad directions of a shortest walk over roads and open ground of the shipped
// wilderness map, from one square to another; empty when there is none.
inline std::vector<int> wilderness_walk(const std::string &map, int fx, int fy, int tx, int ty)
{
    auto u16 = [&](std::size_t at) {
        return at + 1 < map.size() ? static_cast<int>(static_cast<uint8_t>(map[at]) |
                                                      static_cast<uint8_t>(map[at + 1]) << 8)
                                   : -1;
    };
    const int w = u16(4), h = u16(6);
    if (w <= 0 || h <= 0)
        return {};
    auto terrain = [&](int x, int y) { return u16(4 + 1616 + (static_cast<std::size_t>(y) * w + x) * 8 + 2); };
    auto open = [&](int x, int y) {
        const int t = terrain(x, y);
        return t == 14 || t == 30 || t == 32 || (t >= 60 && t <= 67);
    };
    std::vector<int> from(static_cast<std::size_t>(w * h), -1);
    std::queue<std::pair<int, int>> q;
    from[static_cast<std::size_t>(fy * w + fx)] = 5;
    q.push({fx, fy});
    static const int dirs[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop();
        if (x == tx && y == ty)
            break;
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                const int nx = x + dx, ny = y + dy;
                if ((!dx && !dy) || nx < 1 || ny < 1 || nx >= w - 1 || ny >= h - 1)
                    continue;
                if (from[static_cast<std::size_t>(ny * w + nx)] != -1 || !open(nx, ny))
                    continue;
                from[static_cast<std::size_t>(ny * w + nx)] = dirs[dy + 1][dx + 1];
                q.push({nx, ny});
            }
    }
    std::vector<int> path;
    int x = tx, y = ty;
    while (!(x == fx && y == fy)) {
        const int d = from[static_cast<std::size_t>(y * w + x)];
        if (d <= 0 || d == 5)
            return {};
        path.insert(path.begin(), d);
        x -= (d == 1 || d == 4 || d == 7) ? -1 : (d == 3 || d == 6 || d == 9) ? 1 : 0;
        y -= (d >= 7) ? -1 : (d <= 3) ? 1 : 0;
    }
    return path;
}

// From the town's first screen over its edge onto the wilderness map, on the town's entrance.
inline testing::AssertionResult leave_town(GameSession &game)
{
    // North in walk mode where it goes (the walk that crosses the edge leaves the level
    // under its feet), else step by step. Each key is looked at once the game has done
    // with it and waits for the next.
    bool asked = false;
    // After a long message the question can begin before a "(more)" and end after it.
    auto prompted = [&] {
        if (auto read = game.wait_reading(); !read)
            ADD_FAILURE() << read.message();
        return message_rows(game).find("leave Town (y/N)?") != std::string::npos;
    };
    for (int k = 0; k < 60 && !asked; k++) {
        const int before = moves_shown(game);
        game.type("w8");
        asked = prompted();
        if (!asked && moves_shown(game) == before) {
            game.type("8");
            asked = prompted();
        }
        if (!asked)
            answer_more(game);
    }
    if (!asked)
        return testing::AssertionFailure() << "the town's edge did not ask; the screen:\n" << game.screen();
    game.type("y");
    if (auto out = game.wait_for("Salmorrian mountains"); !out)
        return out;
    return game.skip_more();
}

// From the town's first screen into the first level of the primitive dungeon.
inline testing::AssertionResult enter_first_dungeon(GameSession &game)
{
    if (auto out = leave_town(game); !out)
        return out;
    // The town's entrance square, then the primitive dungeon's.
    const std::vector<int> walk = wilderness_walk(game.file("outworld.map"), 8, 33, 2, 12);
    if (walk.empty())
        return testing::AssertionFailure() << "no road to the primitive dungeon";
    for (int dir : walk)
        if (auto stepped = step(game, dir); !stepped)
            return stepped;
    const std::size_t from = game.output_log().size();
    game.type(">");
    if (auto entered = wait_output(game, "Entering Very primitive dungeon!", from); !entered)
        return entered;
    return game.skip_more();
}

// Cheat mode on, then the map editor makes the whole level known, so that all of it is drawn.
inline testing::AssertionResult make_level_known(GameSession &game)
{
    if (!choose_option(game, "CHEAT"))
        return testing::AssertionFailure() << "no options prompt; the screen:\n" << game.screen();
    if (auto asked = game.wait_for("Are you sure (y/N)?"); !asked)
        return asked;
    game.type("y");
    if (auto gone = game.wait_gone("Are you sure"); !gone)
        return gone;
    game.keys("F10");
    if (auto editing = wait_message(game, "(SPC) Place terrain"); !editing)
        return editing;
    game.keys("F7");
    game.keys("F10");
    return settle(game);
}

} // namespace e2e
