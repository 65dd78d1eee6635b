// The line questions of the options command: answers that hold no number, and Escape.
#include "e2e/play_helpers.h"

using e2e::GameSession;

namespace {

// Asks for the variable, then answers its value question with `answer` and the key `end`;
// returns once the game has done with the answer.
void set_variable(GameSession &game, const std::string &name, const std::string &answer, const char *end)
{
    game.keys("C-o");
    ASSERT_TRUE(game.wait_for("Which variable to modify (? to list)?")) << game.screen();
    game.type(name);
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Give a ")) << game.screen();
    game.type(answer);
    game.keys(end);
    ASSERT_TRUE(game.wait_gone("Give a ")) << game.screen();
    ASSERT_TRUE(game.wait_reading());
}

} // namespace

TEST(NumberQuestion, AnAnswerWithoutANumberKeepsTheValue)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    const std::string under = game.row(2);
    const struct {
        const char *answer;
        const char *said;
    } cases[] = {
        {"", "No number given, variable REPEATCOUNT stays 50"},
        {"abc", "No number given, variable REPEATCOUNT stays 50"},
        {"  -", "No number given, variable REPEATCOUNT stays 50"},
        {"12abc", "Variable REPEATCOUNT set to 12"},
        {"5000", "Variable REPEATCOUNT set to 1000"},
        {"x", "No number given, variable REPEATCOUNT stays 1000"},
    };
    for (const auto &c : cases) {
        set_variable(game, "REPEATCOUNT", c.answer, "Enter");
        ASSERT_TRUE(game.wait_for(c.said)) << "answer \"" << c.answer << "\"\n" << game.screen();
        // Alone on the line, and the row under it untouched.
        EXPECT_EQ(game.row(1), c.said) << game.screen();
        EXPECT_EQ(game.row(2), under) << game.screen();
    }
    ASSERT_TRUE(game.skip_more());
    QUIT_WITHOUT_SAVING(game);
    EXPECT_NE(game.file("morvane/morvane.cfg").find("\nREPEATCOUNT     1000\n"), std::string::npos);
}

TEST(LinePrompt, EscapeLeavesEverythingAsItWas)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    const std::string under = game.row(2);

    // Escape at the name: nothing is looked up.
    game.keys("C-o");
    ASSERT_TRUE(game.wait_for("Which variable to modify (? to list)?")) << game.screen();
    game.type("REPEAT");
    game.keys("Escape");
    ASSERT_TRUE(game.wait_gone("Which variable")) << game.screen();
    ASSERT_TRUE(game.wait_reading());
    EXPECT_EQ(game.row(1), "") << game.screen();
    EXPECT_EQ(game.row(2), under) << game.screen();

    // Escape at a value: number and text stay.
    set_variable(game, "REPEATCOUNT", "12", "Escape");
    set_variable(game, "PICKUPTYPES", "ab", "Escape");
    std::string screen = game.screen();
    EXPECT_EQ(screen.find("^["), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Variable"), std::string::npos) << screen;
    EXPECT_EQ(game.row(2), under) << screen;

    // Backspace still edits an answer.
    set_variable(game, "REPEATCOUNT", "79", "BSpace Enter");
    ASSERT_TRUE(game.wait_for("Variable REPEATCOUNT set to 7")) << game.screen();

    // The yes/no questions keep their keys: Escape does not answer them, the next key does.
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.keys("Escape");
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?"));
    game.type("n");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?"));
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, quitting doesn't give any scores."));
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit());
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
    const std::string cfg = game.file("morvane/morvane.cfg");
    EXPECT_NE(cfg.find("\nREPEATCOUNT     7\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("\nPICKUPTYPES     \"$%?\"\n"), std::string::npos) << cfg;
}
