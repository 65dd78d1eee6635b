// The message line as a player meets it: the first screen, full redraws, questions that
// have ended, and the second row it shares with the map window and the status column.
#include "e2e/play_helpers.h"

using e2e::GameSession;

namespace {

bool blank(const std::string &s)
{
    return s.find_first_not_of(' ') == std::string::npos;
}

} // namespace

TEST(FirstScreen, StartMessagesGreetThePlayerBeforeTheFirstKey)
{
    GameSession game;
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.create_character()) << game.screen();
    // The game screen is up and the messages of the start are on it, with no key read yet:
    // the first of them on the first row.
    ASSERT_TRUE(game.wait_for("Moves: 0")) << game.screen();
    ASSERT_TRUE(game.wait_until("a message on the first row",
                                [&] { return !blank(game.row(1)); }));
    // Either all of them fit, the last one whole, or a (more) waits for the rest.
    const std::string first = std::regex_replace(game.row(1) + " " + game.row(2), std::regex(" +"), " ");
    EXPECT_TRUE(first.find("years later, you suddenly find yourself in a small cave...") != std::string::npos ||
                first.find("(more)") != std::string::npos)
        << game.screen();
    // A redraw forced by the terminal while the (more) waits shows both rows and the prompt again.
    const std::string rows = game.row(1) + "\n" + game.row(2);
    game.resize(82, 26);
    game.resize(80, 25);
    ASSERT_TRUE(game.wait_reading());
    EXPECT_EQ(game.row(1) + "\n" + game.row(2), rows) << game.screen();

    // Keys at their "(more)" only page through them: no command runs. The pages read
    // together hold the last start message whole, which the last page ends with.
    std::string pages;
    const auto add_page = [&] {
        std::string page = game.row(1) + " " + game.row(2);
        const size_t more = page.find("(more)");
        if (more != std::string::npos)
            page.erase(more);
        pages += " " + page;
    };
    for (int k = 0; k < 10 && game.screen().find("(more)") != std::string::npos; k++) {
        add_page();
        const std::string page = game.screen();
        game.keys("Space");
        ASSERT_TRUE(game.wait_change(page));
    }
    add_page();
    pages = std::regex_replace(pages, std::regex(" +"), " ");
    std::string top = game.row(1) + game.row(2);
    EXPECT_EQ(game.screen().find("(more)"), std::string::npos) << game.screen();
    EXPECT_NE(pages.find("years later, you suddenly find yourself in a small cave..."), std::string::npos) << pages;
    EXPECT_NE(top.find("cave..."), std::string::npos) << game.screen();
    EXPECT_EQ(game.screen().find("Unknown Cmd"), std::string::npos) << game.screen();
    EXPECT_EQ(e2e::moves_on_screen(game), 0);

    // The next key is the first command.
    game.type("E");
    ASSERT_TRUE(game.wait_for("exp points")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

TEST(MessageLine, AFullRedrawShowsWhatThePlayerHad)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.type("H");
    ASSERT_TRUE(game.wait_for("Hp: head")) << game.screen();

    // Still on the line: a redraw forced by the terminal brings it back, once.
    game.resize(82, 26);
    game.resize(80, 25);
    ASSERT_TRUE(game.wait_reading());
    std::string screen = game.screen();
    size_t at = screen.find("Hp: head");
    EXPECT_NE(at, std::string::npos) << screen;
    EXPECT_EQ(screen.find("Hp: head", at + 1), std::string::npos) << screen;

    // Dismissed by the next key: the redraw after the key page leaves the line empty.
    game.type(":?k");
    ASSERT_TRUE(game.wait_for("Legend of Morvane keyboard commands")) << game.screen();
    game.type("q");
    ASSERT_TRUE(game.wait_gone("keyboard commands")) << game.screen();
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    EXPECT_TRUE(blank(game.row(1))) << game.screen();
    EXPECT_EQ(game.screen().find("Hp: head"), std::string::npos) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

TEST(MessageLine, AQuestionThatHasEndedLeavesTheLine)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    const struct {
        const char *ask, *question, *answer;
    } cases[] = {
        {"Q", "Really quit (y/N)?", "n"},
        {"?", "Which help [M]anual, [K]eybindings or [V]ariables?", "x"},
    };
    for (const auto &c : cases) {
        game.type(c.ask);
        ASSERT_TRUE(game.wait_for(c.question)) << game.screen();
        game.type(c.answer);
        ASSERT_TRUE(game.wait_gone(c.question)) << game.screen();
        // The redraw and a command after it: the question is drawn by neither.
        const size_t from = game.output_log().size();
        game.keys("C-r");
        ASSERT_TRUE(e2e::probe(game));
        EXPECT_EQ(game.output_log().find(c.question, from), std::string::npos) << c.ask << "\n" << game.screen();
    }

    // The options question answered with the list: after the list it is gone, and what is
    // typed next runs as commands.
    game.keys("C-o");
    ASSERT_TRUE(game.wait_for("Which variable to modify (? to list)?")) << game.screen();
    game.type("?");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Configuration variables")) << game.screen();
    game.type("q");
    ASSERT_TRUE(game.wait_gone("Configuration variables")) << game.screen();
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    EXPECT_EQ(game.screen().find("Which variable"), std::string::npos) << game.screen();
    game.type("E");
    ASSERT_TRUE(game.wait_for("exp points")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

TEST(MessageLine, ATwoRowMessageKeepsItsSecondRowAndGivesItBackToTheMap)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    const std::string under = game.row(2);
    ASSERT_EQ(under.rfind("Grass", 0), 0u) << game.screen();

    // A message of no time that runs onto the second row.
    const std::string name(64, 'Z');
    game.keys("C-o");
    ASSERT_TRUE(game.wait_for("Which variable to modify (? to list)?")) << game.screen();
    game.type(name);
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("not found!")) << game.screen();
    EXPECT_EQ(game.row(1).substr(0, 76), "Variable \"" + name + "\"") << game.screen();
    EXPECT_EQ(game.row(2).rfind("not found!", 0), 0u) << game.screen();
    // So does a full redraw: the map window does not cover the second row.
    const std::string rows = game.row(1) + "\n" + game.row(2);
    game.resize(82, 26);
    game.resize(80, 25);
    ASSERT_TRUE(game.wait_reading());
    EXPECT_EQ(game.row(1) + "\n" + game.row(2), rows) << game.screen();

    // The next key clears both rows: the map row and the terrain name come back.
    game.type("E");
    ASSERT_TRUE(game.wait_for("exp points")) << game.screen();
    EXPECT_EQ(game.row(2), under) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

TEST(MessageLine, TheRememberedMapRowComesBackAfterAMessage)
{
    GameSession game;
    game.seed = "5"; // a town with open ground west of the start
    ASSERT_TRUE(game.start_game()) << game.screen();
    // Far enough west that the squares seen at the start lie beyond what the sight pass redraws.
    for (int k = 0; k < 14; k++) {
        const int before = e2e::moves_on_screen(game);
        game.type("4");
        ASSERT_TRUE(e2e::wait_moves_past(game, before)) << game.screen();
    }
    ASSERT_TRUE(game.skip_more());
    game.keys("C-r");
    ASSERT_TRUE(game.wait_reading());
    const std::string full = game.row(2);
    ASSERT_GE(full.size(), 75u) << game.screen();
    ASSERT_FALSE(blank(full.substr(69))) << game.screen();

    const struct {
        const char *key, *said;
    } messages[] = {{"H", "Hp: head"}, {"E", "exp points"}, {"A", "Damage resistance:"}};
    for (const auto &m : messages) {
        game.type(m.key);
        ASSERT_TRUE(game.wait_for(m.said));
        ASSERT_TRUE(game.skip_more());
        EXPECT_EQ(game.row(2), full) << "after " << m.key << "\n" << game.screen();
    }
    QUIT_WITHOUT_SAVING(game);
}

TEST(MessageLine, AQuestionLeavesThePlayerOnTheItemUnderHim)
{
    GameSession game;
    ASSERT_TRUE(game.start_game()) << game.screen();
    // The first thing in the pack, dropped where the player stands.
    game.type("d");
    ASSERT_TRUE(game.wait_for("Select items to drop!")) << game.screen();
    game.type("a");
    ASSERT_TRUE(game.wait_for("You drop")) << game.screen();
    ASSERT_TRUE(game.skip_more());
    int col = 0, row = 0;
    ASSERT_TRUE(e2e::find_player(game, col, row)) << game.screen();

    // Asking clears the message rows and draws the map's top row again, items and all: the
    // player stays drawn over what lies under him.
    const struct {
        const char *ask, *question, *answer;
    } cases[] = {
        {"Q", "Really quit (y/N)?", "n"},
        {"?", "Which help [M]anual", "x"},
    };
    for (const auto &c : cases) {
        game.type(c.ask);
        ASSERT_TRUE(game.wait_for(c.question)) << game.screen();
        EXPECT_EQ(game.row(row)[col - 1], '@') << c.ask << "\n" << game.screen();
        game.type(c.answer);
        ASSERT_TRUE(game.wait_gone(c.question)) << game.screen();
    }
    QUIT_WITHOUT_SAVING(game);
}
