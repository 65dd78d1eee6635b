// What a command asks after its item list is asked over the map: the list is gone by then.
// The shop beside the start of seed 4242 has scrolls among its wares; the one labelled
// "kotisa" is a scroll of teleporting, which asks the kind of target, then a direction,
// and then, being still unknown, a name. Whatever draws random numbers before the town is made
// changes the labels, and the test then says that the seed needs a new look.
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/dungeon_room.h"
#include "e2e/itemlist_screen.h"
#include "e2e/town_shop.h"
#include "e2e/travel_session.h"

using e2e::GameSession;

namespace {

const std::string LABEL = "\"kotisa\"";

// Walks onto the scrolls in sight until one with the label lies underfoot, and takes it.
bool take_scroll(GameSession &game, const std::string &label)
{
    std::vector<std::pair<int, int>> tried;
    for (int k = 0; k < 12; k++) {
        std::vector<std::pair<int, int>> scrolls;
        for (const auto &at : e2e::items_in_sight(game, "?"))
            if (std::find(tried.begin(), tried.end(), at) == tried.end())
                scrolls.push_back(at);
        if (scrolls.empty())
            return false;
        tried.push_back(scrolls[0]);
        const size_t from = game.output_log().size();
        if (!e2e::walk_to(game, scrolls[0].first, scrolls[0].second))
            continue;
        if (!game.logged("labeled " + label, from, 3000))
            continue;
        game.type(",");
        return e2e::wait_message(game, "You took a papyrus scroll labeled " + label) && game.skip_more();
    }
    return false;
}

// The shopkeeper: the "@" in the map window that is not the player.
bool find_keeper(GameSession &game, int pcol, int prow, int &col, int &row)
{
    std::istringstream in(game.screen());
    std::string line;
    for (int r = 1; std::getline(in, line); r++)
        for (int c = 20; r >= 3 && r <= 21 && c <= static_cast<int>(line.size()); c++)
            if (line[c - 1] == '@' && !(c == pcol && r == prow)) {
                col = c;
                row = r;
                return true;
            }
    return false;
}

// Pays the bill, going up to the shopkeeper first when he asks for it.
bool pay(GameSession &game)
{
    static const int dirs[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int k = 0; k < 12; k++) {
        int pc, pr, kc, kr;
        if (!e2e::find_player(game, pc, pr) || !find_keeper(game, pc, pr, kc, kr))
            return false;
        if (std::abs(kc - pc) > 1 || std::abs(kr - pr) > 1) {
            if (!e2e::step(game, dirs[(kr > pr) - (kr < pr) + 1][(kc > pc) - (kc < pc) + 1]))
                return false;
            continue;
        }
        game.type("P");
        if (!e2e::wait_message(game, "Do you want to pay your bill"))
            return false;
        game.type("y");
        return e2e::wait_message(game, "You've paid your bill!");
    }
    return false;
}

// The game screen, not the list: the status column and the map, and nothing of the list.
std::string list_left_over(GameSession &game)
{
    const std::string screen = game.screen();
    std::string below; // the rows under the message line
    std::istringstream in(screen);
    std::string line;
    for (int r = 1; std::getline(in, line); r++)
        if (r >= 3)
            below += line + "\n";
    for (const char *text : {"Read which scroll", "Select item group", "To get help with this screen"})
        if (screen.find(text) != std::string::npos)
            return std::string("the list's \"") + text + "\" is on the screen";
    if (below.find(LABEL) != std::string::npos)
        return "the scroll is still listed";
    if (game.row(4).find("Moves:") == std::string::npos || game.row(10).find("Str:") == std::string::npos)
        return "no status column";
    int col, row;
    if (!e2e::find_player(game, col, row))
        return "no player on the map";
    return "";
}

} // namespace

TEST(QuestionsAfterAList, ReadingAnUnknownScrollAsksOverTheMap)
{
    GameSession game;
    game.seed = "4242";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::into_the_shop(game)) << game.screen();
    ASSERT_TRUE(take_scroll(game, LABEL)) << "no scroll labeled " << LABEL << ": the seed needs a new look\n"
                                          << game.screen();
    ASSERT_TRUE(pay(game)) << game.screen();

    game.type("r");
    ASSERT_TRUE(game.wait_for("Read which scroll")) << game.screen();
    const char letter = e2e::entry_letter(game, LABEL);
    ASSERT_NE(letter, 0) << game.screen();
    game.type(std::string(1, letter));
    ASSERT_TRUE(e2e::wait_message(game, "Which type of target, [T]arget [D]ir?")) << game.screen();
    EXPECT_EQ(list_left_over(game), "") << game.screen();
    game.type("d");
    ASSERT_TRUE(e2e::wait_message(game, "Cast into which direction")) << game.screen();
    EXPECT_EQ(list_left_over(game), "") << game.screen();
    game.type("8");
    ASSERT_TRUE(e2e::wait_message(game, "What do you want to call it?")) << game.screen();
    EXPECT_EQ(list_left_over(game), "") << game.screen();
    game.type("tele");
    game.keys("Enter");
    ASSERT_TRUE(e2e::wait_message(game, "You just relabeled a scroll called " + LABEL + " to \"tele\"")) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}
