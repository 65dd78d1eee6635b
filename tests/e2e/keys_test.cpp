// Keys as a player's terminal delivers them: several in one write, cursor keys and the
// numeric keypad.
#include "e2e/play_helpers.h"

using e2e::GameSession;

TEST(TypeAhead, KeySequencesAndAnswersArriveWhole)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    // The keys of one sequence in one write: the second and third key are kept.
    e2e::paste(game, ":t");
    ASSERT_TRUE(game.wait_for("Time is ")) << game.screen();
    e2e::paste(game, ":T");
    ASSERT_TRUE(game.wait_for("You've been adventuring")) << game.screen();
    e2e::paste(game, ":?k");
    ASSERT_TRUE(game.wait_for("Legend of Morvane keyboard commands")) << game.screen();
    game.type("q");
    ASSERT_TRUE(game.wait_gone("keyboard commands")) << game.screen();

    // Keys typed once a question is up answer it, the ones it ignores included.
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    e2e::paste(game, "xy");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, quitting doesn't give any scores.")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit());
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(TypeAhead, KeysTypedBeforeAQuestionOrAfterACommandAreDropped)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    // A whole command ends the sequence: what follows in the same write starts nothing.
    size_t from = game.output_log().size();
    e2e::paste(game, "HE");
    ASSERT_TRUE(game.wait_for("Hp: head")) << game.screen();
    ASSERT_TRUE(e2e::probe(game));
    EXPECT_EQ(game.output_log().find("exp points", from), std::string::npos) << game.screen();
    // A key sent together with the command that asks was typed before the question: the
    // question is still open for the next key.
    from = game.output_log().size();
    e2e::paste(game, "Qy");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_gone("Really quit")) << game.screen();
    ASSERT_TRUE(e2e::probe(game));
    EXPECT_EQ(game.output_log().find("Do you want to save", from), std::string::npos) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

TEST(Keypad, CursorAndKeypadKeysMoveAsTheDigits)
{
    GameSession game;
    game.env["TERM"] = "tmux-256color"; // what tmux gives its panes
    ASSERT_TRUE(game.start_game());
    const struct {
        const char *key;
        int dx, dy;
    } cases[] = {
        {"Up", 0, -1},  {"Down", 0, 1},   {"Left", -1, 0}, {"Right", 1, 0},
        {"KP7", -1, -1}, {"KP3", 1, 1},   {"KP9", 1, -1},  {"KP1", -1, 1},
        {"KP8", 0, -1}, {"KP2", 0, 1},    {"KP4", -1, 0},  {"KP6", 1, 0},
        {"Home", -1, -1}, {"NPage", 1, 1}, {"PPage", 1, -1}, {"End", -1, 1},
        {"KP5", 0, 0},
    };
    // Into the middle of the map window first, where a single step never scrolls it and
    // all eight squares around are open.
    for (const char *step : {"2", "2", "2"}) {
        const int before = e2e::moves_on_screen(game);
        game.type(step);
        ASSERT_TRUE(e2e::wait_moves_past(game, before)) << game.screen();
    }
    for (const auto &c : cases) {
        int col, row;
        ASSERT_TRUE(e2e::find_player(game, col, row)) << game.screen();
        const int before = e2e::moves_on_screen(game);
        game.keys(c.key);
        ASSERT_TRUE(e2e::wait_moves_past(game, before)) << c.key;
        // The player is drawn where the step led; the cursor rests on him.
        EXPECT_TRUE(game.wait_cursor(col + c.dx, row + c.dy)) << c.key;
        int ncol, nrow;
        ASSERT_TRUE(e2e::find_player(game, ncol, nrow)) << game.screen();
        EXPECT_EQ(ncol - col, c.dx) << c.key << "\n" << game.screen();
        EXPECT_EQ(nrow - row, c.dy) << c.key << "\n" << game.screen();
        EXPECT_EQ(game.screen().find("Unknown Cmd"), std::string::npos) << c.key << "\n" << game.screen();
    }
    // Inside a key sequence too: w and a cursor key walk (or are refused as a walk while
    // creatures are about).
    const int before = e2e::moves_on_screen(game);
    const size_t from = game.output_log().size();
    game.type("w");
    game.keys("Left");
    EXPECT_TRUE(game.wait_until("a walk or its refusal", [&] {
        return e2e::moves_on_screen(game) > before ||
               game.output_log().find("hostile monsters around", from) != std::string::npos;
    }));
    ASSERT_TRUE(game.skip_more());
    ASSERT_TRUE(e2e::probe(game));
    EXPECT_EQ(e2e::written_before_probe(game, from).find("Unknown Cmd"), std::string::npos) << game.screen();

    // The key page lists them once, as the digits they stand for.
    game.type(":?k");
    ASSERT_TRUE(game.wait_for("Legend of Morvane keyboard commands")) << game.screen();
    const std::string page = game.file("morvane/keytable.txt");
    const std::string up = "\x02UP        \x07same as 8\n";
    ASSERT_NE(page.find(up), std::string::npos) << page;
    EXPECT_EQ(page.find(up, page.find(up) + 1), std::string::npos);
    EXPECT_NE(page.find("\x02KP-5      \x07same as 5\n"), std::string::npos) << page;
    game.type("q");
    ASSERT_TRUE(game.wait_gone("keyboard commands")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}
