/*
 * Interrupts a running game with Ctrl-C in different states and checks what each answer to the
 * quit question does. A session is started, brought into the state under test and sent C-c; the
 * test waits for the question before it answers. After a "no" the screen has to be as it was or
 * cleared, and a later key has to get its known reply, which shows that the game reads commands
 * again. Such a session then leaves through QUIT_WITHOUT_SAVING, while a "yes" ends the process
 * itself, so only the exit is waited for.
 */
#include "e2e/play_helpers.h"

using e2e::GameSession;

TEST(Interrupt, AnsweringNoGoesBackToTheGame)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    // Taken before the interrupt, once start_game has paged through the first messages, so that it
    // can serve as the reference for what the question must give back.
    const std::string under = game.row(2);
    game.keys("C-c");
    ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_gone("Do you want to quit")) << game.screen();
    // The message area is empty (its second row shows the map again) and the game still reads commands.
    EXPECT_EQ(game.row(1).find_first_not_of(' '), std::string::npos) << game.screen();
    EXPECT_EQ(game.row(2), under) << game.screen();
    game.type(":");
    ASSERT_TRUE(game.wait_for("Cmd \":\"")) << game.screen();
    // The "x" completes the command begun with ":", which also closes that prompt, so the "Q" of
    // QUIT_WITHOUT_SAVING is read as a command of its own.
    game.type("x");
    ASSERT_TRUE(game.wait_for("Unknown Cmd.")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

TEST(Interrupt, AnsweringYesEndsAtOnceWithoutSaving)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.keys("C-c");
    ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
    game.type("y");
    // The wait has to come first: exit_status() gives -1 until the shell has written the status
    // file, and a leak report reaches standard error only as the process ends.
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
    // No save offer was made and nothing was saved.
    EXPECT_TRUE(!game.exists("morvane/save") ||
                std::filesystem::is_empty(game.dir() / "morvane" / "save"));
    // Searches the whole terminal output, not the screen, so an offer that was drawn and
    // overwritten at once would be found too.
    EXPECT_EQ(game.output_log().find("Do you want to save"), std::string::npos);
    // The player chose to leave: nothing claims a game is still running.
    EXPECT_FALSE(game.exists("running.mrv"));
}

TEST(Interrupt, ASecondInterruptDuringTheQuestionIsTheSameQuestion)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.keys("C-c");
    ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
    game.keys("C-c");
    // One "n" has to be enough. Had the second interrupt stacked another question, the text would
    // still stand and the wait below would run out.
    game.type("n");
    ASSERT_TRUE(game.wait_gone("Do you want to quit")) << game.screen();
    game.type(":");
    ASSERT_TRUE(game.wait_for("Cmd \":\"")) << game.screen();
    // This time the interrupt comes in the middle of a command, with ":" typed and its second key
    // still due.
    game.keys("C-c");
    ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(Interrupt, DuringAMoreTheQuestionComesAloneAndTheMessagesGoOn)
{
    // A message longer than both rows: the name of an unknown variable, told back whole.
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.keys("C-o");
    ASSERT_TRUE(game.wait_for("Which variable to modify (? to list)?")) << game.screen();
    // Two rows hold 160 cells. The 150 letters with "Variable" (8) before them and "\" not found!"
    // (12) after them need at least 170, so a (more) must come.
    e2e::paste(game, std::string(150, 'Z'));
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("(more)")) << game.screen();
    // Both rows are kept as one string, so the later comparisons also catch text that returns on
    // the wrong row.
    const std::string waiting = game.row(1) + "\n" + game.row(2);
    ASSERT_NE(waiting.find("Variable"), std::string::npos) << game.screen();

    game.keys("C-c");
    ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
    EXPECT_EQ(game.row(1).find("Do you want to quit (y/N)?"), 0u) << game.screen();
    EXPECT_EQ(game.screen().find("(more)"), std::string::npos) << game.screen();
    EXPECT_EQ(game.screen().find("ZZZ"), std::string::npos) << game.screen();
    // Space takes the default, no: the (more) that was waiting is back as it was.
    game.keys("Space");
    ASSERT_TRUE(game.wait_gone("Do you want to quit")) << game.screen();
    EXPECT_EQ(game.row(1) + "\n" + game.row(2), waiting);
    game.type("n"); // no key for a (more): it still waits, as an interrupt answered no shows
    game.keys("C-c");
    ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_gone("Do you want to quit")) << game.screen();
    EXPECT_EQ(game.row(1) + "\n" + game.row(2), waiting);
    // The rest of the message, then a question: the keys are commands again.
    game.keys("Space");
    // The closing quote belongs to the text after the name, so this is the tail of the same
    // message and not a new one.
    ASSERT_TRUE(game.wait_for("\" not found!")) << game.screen();
    EXPECT_EQ(game.screen().find("(more)"), std::string::npos) << game.screen();
    game.type("?");
    ASSERT_TRUE(game.wait_for("[V]ariables?")) << game.screen();
    game.type("x");
    ASSERT_TRUE(game.wait_gone("[V]ariables?")) << game.screen();
    game.type(":");
    ASSERT_TRUE(game.wait_for("Cmd \":\"")) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_for("Unknown Cmd.")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
    EXPECT_FALSE(game.exists("running.mrv"));
    EXPECT_FALSE(game.exists("MORVANE.ERR"));
}

TEST(Interrupt, AtATextPromptItAsksToQuitInsteadOfTyping)
{
    // Each answer gets a session of its own, since "yes" leaves no game to go on with.
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "go on");
        GameSession game;
        ASSERT_TRUE(game.start_game());
        game.keys("C-o");
        ASSERT_TRUE(game.wait_for("Which variable to modify (? to list)?")) << game.screen();
        game.type("TICK");
        // The echo stands right behind the prompt's own question mark. Waiting for it makes sure
        // the interrupt meets a partly typed answer and not an empty prompt.
        ASSERT_TRUE(game.wait_for("? TICK")) << game.screen();
        game.keys("C-c");
        ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
        game.type(quit ? "y" : "n");
        if (quit) {
            ASSERT_TRUE(game.wait_exit()) << game.screen();
            EXPECT_EQ(game.exit_status(), 0);
            EXPECT_FALSE(game.exists("running.mrv"));
            EXPECT_NO_SANITIZER_REPORT(game);
            // The game has ended here; the checks below need one that still reads keys.
            continue;
        }
        // Not quitting gives the answer up: the prompt is gone, keys are commands again.
        ASSERT_TRUE(game.wait_gone("Do you want to quit")) << game.screen();
        EXPECT_EQ(game.row(1).find_first_not_of(' '), std::string::npos) << game.screen();
        game.type(":");
        ASSERT_TRUE(game.wait_for("Cmd \":\"")) << game.screen();
        game.keys("Escape");
        ASSERT_TRUE(game.wait_for("Unknown Cmd.")) << game.screen();
        QUIT_WITHOUT_SAVING(game);
    }
}

TEST(Interrupt, OverAPageTheQuestionStandsAloneAndNoGivesThePageBack)
{
    const struct {
        // The title must be text that the map screen does not show, because its disappearance is
        // the sign that the page was closed.
        const char *what, *keys, *title;
    } cases[] = {
        {"the manual", "?m", "Legend of Morvane - the manual"},
        {"the message history", ":m", "Previous messages"},
        {"the pack", "i", "Items in your backpack (Backpack)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        GameSession game;
        ASSERT_TRUE(game.start_game());
        game.type(c.keys);
        ASSERT_TRUE(game.wait_for(c.title)) << game.screen();
        const std::string page = game.screen();
        game.keys("C-c");
        ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
        // Nothing of the page's top row is left beside the question.
        EXPECT_EQ(game.row(1).rfind("Do you want to quit (y/N)?", 0), 0u) << game.screen();
        // The question is 26 characters long and fills indexes 0 to 25, so from index 26 on only
        // blanks may follow. A row that ends there gives npos as well.
        EXPECT_EQ(game.row(1).find_first_not_of(' ', 26), std::string::npos) << game.screen();
        game.type("n");
        ASSERT_TRUE(game.wait_gone("Do you want to quit")) << game.screen();
        EXPECT_EQ(game.screen(), page);
        game.keys("Escape");
        ASSERT_TRUE(game.wait_gone(c.title)) << game.screen();
        // The title can vanish before the map is drawn again; the status text shows that the main
        // screen is back before "Q" is typed.
        ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
        QUIT_WITHOUT_SAVING(game);
    }
}
