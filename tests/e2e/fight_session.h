#pragma once
// A fight to the death in the first dungeon: the lantern lit, the tactic berzerk, then at
// whatever comes into view, blow by blow, walking on while nothing does.
#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>

#include "e2e/play_helpers.h"
#include "e2e/travel_session.h"

namespace e2e {

// The keys that step from the player towards the nearest other "@" or letter on the map:
// straight at it first, then along each axis alone. Empty when nobody else is in view.
inline std::string towards_nearest(GameSession &game)
{
    int pc, pr;
    if (!find_player(game, pc, pr))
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

struct fight_result {
    bool died = false;
    bool hand = false; // "Hand attack!" was seen
    bool blow = false; // a blow landed or missed
    std::string killer;
};

// From the first screen of the first dungeon level: the lantern into the tool slot, berzerk,
// then up to 400 turns of fighting. A seed where a creature soon meets the player and is the
// stronger (3 is one) ends in the player's death.
inline testing::AssertionResult fight_to_death(GameSession &game, fight_result &out)
{
    // The dungeon is dark: the lantern goes into the tool slot.
    game.type("qH");
    if (auto listed = game.wait_for("lantern"); !listed)
        return listed;
    std::istringstream pack(game.screen());
    for (std::string line; std::getline(pack, line);)
        if (line.find("lantern") != std::string::npos && line.size() > 4 && line[4] == ')')
            game.type(std::string(1, line[3]));
    if (auto lit = game.wait_for("tool       : a new wooden lantern"); !lit)
        return lit;
    game.keys("Space");
    if (auto back = game.wait_for("Moves:"); !back)
        return back;
    if (auto settled = settle(game); !settled)
        return settled;
    // Berzerk: the hardest blows and the weakest guard, so that the fight ends soon.
    game.type("TTT");
    if (auto berzerk = game.wait_for("Tactic: Berzerk"); !berzerk)
        return berzerk;
    if (auto skipped = game.skip_more(); !skipped)
        return skipped;

    // Walks on until a creature is in sight, then at it, blow by blow.
    int tried = 0, explore = 0;
    const std::regex death("You die\\.\\.\\. \\(([^)]+)\\)\\.");
    for (int turn = 0; turn < 400 && !out.died; turn++) {
        // What the last key did, once the game is done with it.
        if (auto read = game.wait_reading(); !read)
            return read;
        const std::string s = game.screen();
        out.hand = out.hand || s.find("Hand attack!") != std::string::npos;
        out.blow = out.blow || s.find("injured!") != std::string::npos || s.find("You miss.") != std::string::npos;
        const std::string rows = std::regex_replace(game.row(1) + " " + game.row(2), std::regex(" +"), " ");
        std::smatch m;
        if (std::regex_search(rows, m, death)) {
            out.died = true;
            out.killer = m[1];
        } else if (s.find("(more") != std::string::npos) {
            game.keys("Space");
        } else if (const std::string dirs = towards_nearest(game); !dirs.empty()) {
            game.type(std::string(1, dirs[tried++ % dirs.size()]));
        } else {
            static const char ways[] = "26842684";
            game.type(std::string("w") + ways[(explore++ / 3) % 8]);
        }
    }
    if (!out.died)
        return testing::AssertionFailure() << "still alive after 400 turns; the screen:\n" << game.screen();
    return testing::AssertionSuccess();
}

} // namespace e2e
