// The README and the manual say what the game does: the quit key and what the map keeps
// of what was seen.
#include <regex>
#include <sstream>
#include <string>

#include "e2e/town_shop.h"

using e2e::GameSession;

namespace {

// The paragraph of `text` that holds `phrase`, without the manual's colour codes; "" if none.
std::string paragraph_with(std::string text, const std::string &phrase)
{
    text = std::regex_replace(text, std::regex("[\\x01-\\x07]"), "");
    const size_t at = text.find(phrase);
    if (at == std::string::npos)
        return "";
    const size_t begin = text.rfind("\n\n", at);
    const size_t end = text.find("\n\n", at);
    return text.substr(begin == std::string::npos ? 0 : begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::string readme()
{
    return e2e::read_file(std::string(MORVANE_SOURCE_DIR) + "/README.md");
}

// Map window rows that show a shop's row of bare floor between its walls.
int bare_shop_rows(GameSession &game)
{
    int n = 0;
    std::istringstream in(game.screen());
    std::string line;
    for (int r = 1; std::getline(in, line); r++)
        if (r >= 3 && r <= 21 && line.size() > 19 && std::regex_search(line.substr(19), std::regex("#\\.{6}[#/]")))
            n++;
    return n;
}

} // namespace

TEST(ManualAgrees, QuitAsksAndOffersToSaveWhatTheKeyPageCallsIt)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    game.type(":?k");
    ASSERT_TRUE(game.wait_for("Legend of Morvane keyboard commands")) << game.screen();
    const std::string name = "Quit without saving";
    EXPECT_NE(game.file("morvane/keytable.txt").find("\x02Q         \x07" + name + "\n"), std::string::npos);
    game.type("q");
    ASSERT_TRUE(game.wait_gone("keyboard commands")) << game.screen();
    // Both say what the key page's name hides.
    for (const std::string &doc : {readme(), game.file("help/manual.txt")}) {
        const std::string said = paragraph_with(doc, "\"" + name + "\"");
        EXPECT_NE(said.find("offer"), std::string::npos) << said;
        EXPECT_NE(said.find("save"), std::string::npos) << said;
    }
    // What Q does: it asks, then offers the save.
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, quitting doesn't give any scores.")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit());
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(ManualAgrees, TheMapKeepsTheGroundSeenAndShowsItemsOnlyInSight)
{
    GameSession game;
    game.seed = "4242";
    const std::string said = paragraph_with(game.file("help/manual.txt"), "You are the @.");
    EXPECT_NE(said.find("The ground you have seen stays on the map"), std::string::npos) << said;
    EXPECT_NE(said.find("Items and creatures are shown only while you see them"), std::string::npos) << said;

    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::into_the_shop(game)) << game.screen();
    EXPECT_EQ(bare_shop_rows(game), 0) << "the wares are in sight\n" << game.screen();
    // Out of the door and round the corner, where the walls hide the inside.
    for (int dir : {6, 6, 8, 8, 8, 4, 4, 4})
        ASSERT_TRUE(e2e::step(game, dir)) << dir << "\n" << game.screen();
    EXPECT_GE(bare_shop_rows(game), 4) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}
