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
inline bool step(GameSession &game, int dir)
{
    const int before = moves_shown(game);
    game.type(std::to_string(dir));
    for (int waited = 0; waited < 5000; waited += 50) {
        if (moves_shown(game) > before)
            return true;
        if (message_rows(game).find("(more)") != std::string::npos)
            game.keys("Space");
        GameSession::pause(50);
    }
    return false;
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

// From the town's first screen into the first level of the primitive dungeon.
inline bool enter_first_dungeon(GameSession &game)
{
    // North in walk mode where it goes (the walk that crosses the edge leaves the level
    // under its feet), else step by step.
    bool asked = false;
    // After a long message the question can begin before a "(more)" and end after it.
    auto prompted = [&] { return message_rows(game).find("leave Town (y/N)?") != std::string::npos; };
    for (int k = 0; k < 60 && !asked; k++) {
        const int before = moves_shown(game);
        game.type("w8");
        GameSession::pause(300);
        asked = prompted();
        if (!asked && moves_shown(game) == before) {
            game.type("8");
            GameSession::pause(150);
            asked = prompted();
        }
        if (!asked && message_rows(game).find("(more)") != std::string::npos)
            game.keys("Space");
    }
    if (!asked)
        return false;
    game.type("y");
    if (!game.wait_for("Salmorrian mountains"))
        return false;
    if (!game.skip_more())
        return false;
    // The town's entrance square, then the primitive dungeon's.
    const std::vector<int> walk = wilderness_walk(game.file("outworld.map"), 8, 33, 2, 12);
    if (walk.empty())
        return false;
    for (int dir : walk)
        if (!step(game, dir))
            return false;
    const std::size_t from = game.output_log().size();
    game.type(">");
    return wait_output(game, "Entering Very primitive dungeon!", from) && game.skip_more();
}

// Cheat mode on, then the map editor makes the whole level known, so that all of it is drawn.
inline bool make_level_known(GameSession &game)
{
    if (!choose_option(game, "CHEAT") || !game.wait_for("Are you sure (y/N)?"))
        return false;
    game.type("y");
    if (!game.wait_gone("Are you sure"))
        return false;
    game.keys("F10");
    if (!wait_message(game, "(SPC) Place terrain"))
        return false;
    game.keys("F7");
    game.keys("F10");
    return settle(game);
}

} // namespace e2e
