// A saved game taken up again: the pack as the player left it, in its order, and the name
// he gave a scroll kind.
#include <regex>
#include <string>
#include <vector>

#include "e2e/itemlist_screen.h"
#include "e2e/process.h"
#include "e2e/storage_session.h"

using e2e::GameSession;

namespace {

int moves(GameSession &game)
{
    std::smatch m;
    const std::string r = game.row(4);
    return std::regex_search(r, m, std::regex("Moves: ([0-9]+)")) ? std::stoi(m[1]) : -1;
}

// One key, then what it must show: a text on the screen, or the move counter at `count`.
struct key_step {
    const char *key; // a tmux key name
    const char *shows;
    int count;
};

bool play(GameSession &game, const key_step &s)
{
    game.keys(s.key);
    if (s.count < 0)
        return game.wait_for(s.shows);
    return game.wait_until("the moves to reach " + std::to_string(s.count), [&] { return moves(game) == s.count; },
                           15000);
}

// The entries of the item list on the screen, letter by letter.
std::vector<std::string> entries(GameSession &game)
{
    const std::string screen = game.screen();
    std::vector<std::string> rows;
    for (char c = 'a'; c <= 'z'; c++)
        if (const std::string row = e2e::entry_row(screen, c); !row.empty())
            rows.push_back(row);
    return rows;
}

} // namespace

// Seed 4242: a random character walks into the shop west of the start, buys the scroll
// labeled "safenaar", reads it (it is blank) and calls the kind "blank", then takes a tanto
// beside the iron dagger he carries. Saved at the quit and taken up again, the pack lists the
// same entries under the same letters, the scroll with the name the player gave its kind.
TEST(Restore, ThePackComesBackInItsOrderWithTheNamesThePlayerGave)
{
    GameSession game;
    game.seed = "4242";
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    const key_step creation[] = {
        {"Space", "What is your name?", -1},
        {"Enter", "your name is \"Thha\" today.", -1},
        {"f", "What will it be?", -1},
        {"b", "Left:  10", -1},
        {"Right", "Left:   9", -1},
        {"Right", "Left:   8", -1},
        {"Right", "Left:   7", -1},
        {"Right", "Left:   6", -1},
        {"Right", "Left:   5", -1},
        {"Down", "Left:   5", -1},
        {"Right", "Left:   4", -1},
        {"Right", "Left:   3", -1},
        {"Right", "Left:   2", -1},
        {"Right", "Left:   1", -1},
        {"Right", "Left:   0", -1},
        {"Enter", "You studied 3 years with Albinia", -1},
        {"Space", "What is your title?", -1},
        {"Enter", "Moves:", 0},
    };
    for (const key_step &s : creation)
        ASSERT_TRUE(play(game, s)) << s.key << " should show " << s.shows << "\n" << game.screen();
    // West in walk mode until a message stops the walk.
    game.type("w");
    ASSERT_TRUE(game.wait_for("Cmd \"w\"")) << game.screen();
    game.type("4");
    ASSERT_TRUE(game.wait_for("(more)")) << game.screen();
    ASSERT_TRUE(game.skip_more()) << game.screen();
    ASSERT_EQ(moves(game), 9) << game.screen();
    // Along the town wall, round the trees, in at the shop's door and up to the scroll; then
    // to the shopkeeper to pay for it.
    const key_step to_the_shop[] = {
        {"6", "", 10},
        {"6", "", 11},
        {"6", "", 12},
        {"6", "", 13},
        {"6", "", 14},
        {"6", "", 15},
        {"6", "", 16},
        {"3", "Bonk!", -1},
        {"2", "Kilk!", -1},
        {"1", "Wham!", -1},
        {"6", "", 17},
        {"3", "", 18},
        {"2", "", 19},
        {"2", "", 20},
        {"4", "There's a door, open it (Y/n)?", -1},
        {"y", "", 21},
        {"4", "", 22},
        {"4", "", 23},
        {"4", "", 24},
        {"4", "", 25},
        {"4", "", 26},
        {",", "You took a papyrus scroll labeled \"safenaar\"", -1},
        {"7", "", 27},
        {"3", "", 28},
        {"6", "", 29},
        {"6", "", 30},
        {"6", "", 31},
        {"P", "Do you want to pay your bill", -1},
        {"y", "You've paid your bill!", -1},
        {"r", "Read which scroll", -1},
        {"a", "What do you want to call it?", -1},
    };
    for (const key_step &s : to_the_shop)
        ASSERT_TRUE(play(game, s)) << s.key << " should show " << (s.count < 0 ? s.shows : "a move") << "\n"
                                   << game.screen();
    game.type("blank");
    game.keys("Enter");
    ASSERT_TRUE(e2e::wait_message(game, "to \"blank\"")) << game.screen();
    ASSERT_TRUE(game.skip_more()) << game.screen();
    ASSERT_TRUE(play(game, {"7", "", 32})) << game.screen();
    ASSERT_TRUE(play(game, {",", "tanto", -1})) << game.screen();
    ASSERT_TRUE(game.skip_more()) << game.screen();

    game.type("i");
    ASSERT_TRUE(game.wait_for("Items in your backpack")) << game.screen();
    const std::vector<std::string> before = entries(game);
    // Two weapons under one heading show the order; the scroll shows the kind's name.
    ASSERT_NE(e2e::entry_row(game, 'a').find("tanto"), std::string::npos) << game.screen();
    ASSERT_NE(e2e::entry_row(game, 'b').find("dagger"), std::string::npos) << game.screen();
    ASSERT_NE(game.screen().find("labeled \"safenaar\" (\"blank\")"), std::string::npos) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_gone("Items in your backpack")) << game.screen();
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for(" Ok!")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, quitting doesn't give any scores.")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);

    game.start();
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("What is your name?")) << game.screen();
    game.type("Thha");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Hey, you've an unfinished game! Continue it (Y/n)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Welcome back.")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    ASSERT_TRUE(e2e::settle(game)) << game.screen();
    ASSERT_EQ(moves(game), 32) << game.screen();
    game.type("i");
    ASSERT_TRUE(game.wait_for("Items in your backpack")) << game.screen();
    EXPECT_EQ(entries(game), before) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_gone("Items in your backpack")) << game.screen();

    const pid_t pid = e2e::game_pid(game.dir());
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, quitting doesn't give any scores.")) << game.screen();
    game.keys("Space");
    EXPECT_TRUE(e2e::wait_process_gone(pid));
    EXPECT_NO_SANITIZER_REPORT(game);
}
