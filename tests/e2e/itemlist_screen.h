#pragma once
// Reading the item list screen: the entry under a page letter, the letter of an entry, the marks.
#include <sstream>
#include <string>

#include "e2e/harness.h"

namespace e2e {

// The page row of `screen` that shows the entry under `letter`, or "" when no row does.
inline std::string entry_row(const std::string &screen, char letter)
{
    const std::string tag = std::string(" ") + letter + ") ";
    std::istringstream in(screen);
    std::string line;
    for (int r = 1; std::getline(in, line); r++)
        if (r >= 3 && r <= 21 && line.size() > 6 && line.compare(2, 4, tag) == 0)
            return line;
    return "";
}

inline std::string entry_row(GameSession &game, char letter) { return entry_row(game.screen(), letter); }

// The page letter of the first entry whose line holds `text`, or 0.
inline char entry_letter(GameSession &game, const std::string &text)
{
    const std::string screen = game.screen();
    for (char c = 'a'; c <= 'z'; c++)
        if (entry_row(screen, c).find(text) != std::string::npos)
            return c;
    return 0;
}

// The page letter of the first entry under the heading `heading`, or 0.
inline char letter_under(GameSession &game, const std::string &heading)
{
    std::istringstream in(game.screen());
    std::string line;
    bool next = false;
    for (int r = 1; std::getline(in, line); r++) {
        if (next)
            return line.size() > 4 && line[4] == ')' ? line[3] : 0;
        next = r >= 3 && line.rfind(heading, 0) == 0;
    }
    return 0;
}

// Waits until the marks on the page are the ones wanted (a letter per marked entry).
inline testing::AssertionResult wait_marks(GameSession &game, const std::string &wanted, int timeout_ms = WAIT_MS)
{
    return game.wait_until("the marks \"" + wanted + "\"", [&] {
        const std::string screen = game.screen();
        std::string now;
        for (char c = 'a'; c <= 'z'; c++)
            if (entry_row(screen, c).rfind(" +", 0) == 0)
                now += c;
        return now == wanted;
    }, timeout_ms);
}

// The description on an entry's line: after the letter, before the weight column.
inline std::string entry_text(const std::string &row)
{
    if (row.size() < 7)
        return "";
    std::string text = row.substr(6);
    const size_t end = text.find("  ");
    return end == std::string::npos ? text : text.substr(0, end);
}

inline std::string upper(char c) { return std::string(1, static_cast<char>(c - 'a' + 'A')); }

// Readies the pack's first entry holding `text` in the missile slot, through the equipment
// screen, and leaves it.
inline testing::AssertionResult ready_missiles(GameSession &game, const std::string &text)
{
    game.type("q");
    if (auto shown = game.wait_for("Equipment in use"); !shown)
        return shown;
    game.type("G");
    if (auto shown = game.wait_for("What do you want to equip?"); !shown)
        return shown;
    const char letter = entry_letter(game, text);
    if (!letter)
        return testing::AssertionFailure() << "no entry holds \"" << text << "\":\n" << game.screen();
    game.type(std::string(1, letter));
    if (auto shown = game.wait_for("missiles   : a"); !shown)
        return shown;
    game.keys("Space");
    return game.wait_gone("Equipment in use");
}

} // namespace e2e
