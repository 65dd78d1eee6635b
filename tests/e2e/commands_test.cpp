/*
 * Types commands into a running game and reads the answers from its screen, its output log and the
 * files it writes. A helper sends one key and checks the top line, and the tests chain it to walk
 * through key sequences. Each test starts a game in its own session, and those that change or
 * remove files do so through that session's directory. Tests end by quitting, and where the
 * options file matters it is read only after that.
 */
#include "e2e/options.h"

using e2e::GameSession;

namespace {

// Types one key and waits until the top line shows the answer.
void key_and_wait(GameSession &game, const std::string &key, const std::string &top, bool literal = true)
{
    // Plain text goes through type(); names of keys such as F4 or C-Space have to go through
    // keys(), or they would arrive as separate letters.
    if (literal)
        game.type(key);
    else
        game.keys(key);
    // A failed assertion here leaves only this helper, not the test that called it, so the message
    // names the key. The wait accepts the text anywhere on the screen; the check after it demands
    // the top line.
    ASSERT_TRUE(game.wait_for(top)) << "after " << key << ":\n" << game.screen();
    EXPECT_NE(game.row(1).find(top), std::string::npos) << game.screen();
}

} // namespace

TEST(Commands, PartialSequencesAndUnknownCommands)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    key_and_wait(game, ":", "Cmd \":\"");
    key_and_wait(game, "x", "\":x\" Unknown Cmd.");
    key_and_wait(game, ":", "Cmd \":\"");
    key_and_wait(game, "?", "Cmd \":?\"");
    // The whole sequence is reported and then dropped: the next key starts a new one, which is why
    // the last "x" of this test is answered as "x" alone.
    key_and_wait(game, "z", "\":?z\" Unknown Cmd.");
    key_and_wait(game, "w", "Cmd \"w\"");
    key_and_wait(game, "5", "\"w5\" Unknown Cmd.");
    key_and_wait(game, "x", "\"x\" Unknown Cmd.");
    QUIT_WITHOUT_SAVING(game);
}

TEST(Commands, OddKeysAreUnknownCommands)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    const struct {
        const char *tmux_key;
        const char *top;
    } cases[] = {
        {"C-Space", "\"?-?\" Unknown Cmd."},  // key code 0
        {"C-_", "\"?key?\" Unknown Cmd."},    // key code 31
        {"F4", "\"F4\" Unknown Cmd."},
        {"F12", "\"F12\" Unknown Cmd."},
        {"Insert", "\"?key?\" Unknown Cmd."},
    };
    // Each key is tried twice, first as the second key of a sequence begun with ":" and then on
    // its own.
    for (auto &c : cases) {
        key_and_wait(game, ":", "Cmd \":\"");
        // Skips the opening quote of the expected text and puts a quote and a colon in its place,
        // so "F4" becomes ":F4" inside the quotes.
        key_and_wait(game, c.tmux_key, std::string("\":") + (c.top + 1), false);
        key_and_wait(game, c.tmux_key, c.top, false);
    }
    // C-\ is the terminal's quit key; the game ignores it and goes on.
    game.ignored_key("C-\\\\");
    key_and_wait(game, ":", "Cmd \":\"");
    key_and_wait(game, "x", "\":x\" Unknown Cmd.");
    // Bytes above 127: the two of a UTF-8 letter.
    key_and_wait(game, "x", "\"x\" Unknown Cmd.");
    // Both bytes are sent in one go and the expected text names neither, so this shows the answer
    // without telling which byte gave it.
    key_and_wait(game, "\xc3\xa9", "\"?key?\" Unknown Cmd.");
    QUIT_WITHOUT_SAVING(game);
}

TEST(Commands, KeyBindingPage)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    key_and_wait(game, ":", "Cmd \":\"");
    key_and_wait(game, "?", "Cmd \":?\"");
    game.type("k");
    ASSERT_TRUE(game.wait_for("Legend of Morvane keyboard commands")) << game.screen();
    ASSERT_TRUE(game.wait_for("[q Quit]")) << game.screen();
    // Sorted by description: the quick skills come first; no colour byte is printed.
    std::string page = game.screen();
    // The page has to begin at its top, where the sorted list puts this entry.
    EXPECT_NE(page.find("Apply quickskill number 0"), std::string::npos) << page;
    EXPECT_EQ(page.find('\x02'), std::string::npos);

    std::string file = game.file("morvane/keytable.txt");
    // A search backwards from position 0 can match only at the very start, so this tests the
    // beginning of the file. The literals are split after \x01 and \x07 because a hex escape takes
    // in all hex digits that follow, and the C of "C-a" or "Commands" would become part of it.
    EXPECT_EQ(file.rfind("\x01Legend of Morvane keyboard commands\n\n\n\x07"
                         "Commands like '\x01"
                         "C-a\x07' means",
                         0),
              0u)
        << file;
    // Key names are padded to ten columns: ":?k" is followed by seven blanks, "SPACE" by five.
    EXPECT_NE(file.find("\x02:?k       \x07"
                        "Display keybindings\n"),
              std::string::npos);
    EXPECT_NE(file.find("\x02SPACE     \x07"
                        "Editor: Set terrain\n"),
              std::string::npos);
    EXPECT_NE(file.find("\x02\\         \x07"
                        "Change game options\n"),
              std::string::npos);
    EXPECT_NE(file.find("\x02" "C-o       \x07"
                        "Change game options\n"),
              std::string::npos);
    EXPECT_LT(file.find("Apply quickskill number 0"), file.find("Walk west"));
    const std::string tail = "\nCommands are case sensitive.\n\n";
    // The sizes are unsigned, so a file shorter than the tail would make the subtraction below
    // wrap round.
    ASSERT_GE(file.size(), tail.size());
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail);

    game.type("q");
    ASSERT_TRUE(game.wait_gone("[q Quit]")) << game.screen();
    // The help menu reaches the same page, and other keys leave it.
    key_and_wait(game, "?", "Which help [M]anual, [K]eybindings or [V]ariables?");
    game.type("k");
    ASSERT_TRUE(game.wait_for("Legend of Morvane keyboard commands")) << game.screen();
    game.type("q");
    ASSERT_TRUE(game.wait_gone("[q Quit]")) << game.screen();
    key_and_wait(game, "?", "Which help [M]anual, [K]eybindings or [V]ariables?");
    // A key that is none of the three choices just closes the question.
    game.type("x");
    ASSERT_TRUE(game.wait_gone("Which help")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

TEST(Commands, AKeyTableThatCannotBeWrittenIsReportedAsSuch)
{
    // Writing to this device always reports a full disk, but not every system has it.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    GameSession game;
    // Every write to the page fails as on a full disk.
    std::filesystem::create_directories(game.dir() / "morvane");
    // The link must be in place before the page is asked for, so that the game opens it as its own
    // file and fails only on writing.
    std::filesystem::create_symlink("/dev/full", game.dir() / "morvane/keytable.txt");
    ASSERT_TRUE(game.start_game());
    // Remembers where the log ends now, so the searches below see only what the command itself
    // printed.
    size_t from = game.output_log().size();
    game.type(":?k");
    ASSERT_TRUE(game.wait_for("Error: Unable to write keytable.txt (No space left on device).")) << game.screen();
    std::string log = game.output_log().substr(from);
    // The failed write must be the error reported, not a later complaint about an empty file or
    // one from the viewer.
    EXPECT_EQ(log.find("of size 0"), std::string::npos);
    EXPECT_EQ(log.find("viewfile()"), std::string::npos);
    QUIT_WITHOUT_SAVING(game);
}

TEST(Commands, ManualAndAMissingManual)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    key_and_wait(game, "?", "Which help [M]anual, [K]eybindings or [V]ariables?");
    game.type("m");
    ASSERT_TRUE(game.wait_for("Legend of Morvane - the manual")) << game.screen();
    game.type("q");
    ASSERT_TRUE(game.wait_gone("[q Quit]")) << game.screen();

    // Removed while the game runs and after the manual was shown once, so the second request has
    // to open the file again.
    std::filesystem::remove(game.dir() / "help" / "manual.txt");
    key_and_wait(game, ":", "Cmd \":\"");
    key_and_wait(game, "?", "Cmd \":?\"");
    game.type("m");
    ASSERT_TRUE(game.wait_for("Error: viewfile() can't open text file \"manual.txt\" for viewing.")) << game.screen();
    game.keys("Space");
    // The game screen comes back.
    ASSERT_TRUE(game.wait_gone("can't open text file")) << game.screen();
    EXPECT_NE(game.screen().find("Moves:"), std::string::npos) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

TEST(Commands, VersionAndPlaceholders)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.keys("C-v");
    ASSERT_TRUE(game.wait_for("Legend of Morvane V0.34.15-Linux")) << game.screen();
    game.type("r");
    ASSERT_TRUE(game.wait_for("Read which scroll")) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_for("Nothing read.")) << game.screen();
    game.type(">");
    ASSERT_TRUE(game.wait_for("You start foolishly digging your way down...")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

TEST(Commands, ConfirmedCheatModeTakesTheScoreAndTheSaveOffer)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    ASSERT_TRUE(e2e::choose_option(game, "CHEAT", e2e::OptionsKey::backslash)) << game.screen();
    ASSERT_TRUE(game.wait_for("Are you sure (y/N)?")) << game.screen();
    EXPECT_NE(game.screen().find("You're entering the cheatmode, no scores will be saved."), std::string::npos);
    game.type("y");
    ASSERT_TRUE(game.wait_gone("Are you sure")) << game.screen();
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, cheaters don't get scores!")) << game.screen();
    // The log is searched rather than the screen, since a save question could have come and gone
    // between two looks at the screen.
    EXPECT_EQ(game.output_log().find("Do you want to save"), std::string::npos);
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit());
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(Commands, RefusedCheatModeTurnsCheatingOffAgain)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    ASSERT_TRUE(e2e::choose_option(game, "CHEAT")) << game.screen();
    ASSERT_TRUE(game.wait_for("Are you sure (y/N)?")) << game.screen();
    // Enter gives no explicit answer, so the capital N of "(y/N)" applies and cheating stays off.
    game.keys("Enter");
    ASSERT_TRUE(game.wait_gone("Are you sure")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
    std::string cfg = game.file("morvane/morvane.cfg");
    size_t at = cfg.find("CHEAT");
    ASSERT_NE(at, std::string::npos) << cfg;
    // Looks only at the rest of the CHEAT line, because other variables may be False too.
    EXPECT_NE(cfg.substr(at, cfg.find('\n', at) - at).find("False"), std::string::npos) << cfg;
}
