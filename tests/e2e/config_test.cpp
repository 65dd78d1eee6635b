/*
 * Follows the options file through a whole game: it is written before the start, read at start-up,
 * changed by the options command and written anew when the game ends. Tests therefore put their
 * content in place before starting and look at the result only after the game has quit. They cover
 * good and bad values, junk, a directory where the file should be, and the cheat setting, which is
 * saved as False whatever was chosen. After a report of bad lines one key leads on to the
 * "[continue]" prompt, and another to creating the character.
 */
#include "e2e/options.h"

using e2e::GameSession;

TEST(ConfigFile, ValuesAreReadAtStartAndTheFileRewrittenAtTheEnd)
{
    GameSession game;
    // Two of these lines are errors: BOGUS is no variable, and REPEATCOUNT has no value. The
    // latter also ends the file without a newline, so the last line must be read even then.
    game.write_file("morvane/morvane.cfg", "# written by hand\n"
                                           "TICKSMIN 300\n"
                                           "PICKUPTYPES \"!=\"\n"
                                           "CHEAT True\n"
                                           "COLORMSG yes\n"
                                           "BOGUS 1\n"
                                           "REPEATCOUNT");
    game.start();
    ASSERT_TRUE(game.wait_for("2 lines of morvane.cfg could not be read, shown above.")) << game.screen();
    EXPECT_NE(game.row(25).find("[KEY]"), std::string::npos);
    EXPECT_NE(game.row(2).find("Error! Unknown configuration variable: \"BOGUS\"."), std::string::npos);
    EXPECT_NE(game.row(3).find("Error! Config string \"REPEATCOUNT\" configured inproperly."), std::string::npos);
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    std::string log = game.output_log();
    EXPECT_NE(log.find("Variable TICKSMIN set to 300"), std::string::npos);
    EXPECT_NE(log.find("Variable PICKUPTYPES set to \"!=\""), std::string::npos);
    // The value "yes" is not taken as true and is not counted among the bad lines either; the
    // variable ends up False.
    EXPECT_NE(log.find("Variable COLORMSG = False"), std::string::npos);
    game.keys("Space");
    ASSERT_TRUE(game.wait_gone("[continue]"));
    ASSERT_TRUE(game.create_character()) << game.screen();
    ASSERT_TRUE(e2e::settle(game)) << game.screen();

    // The loaded values are the ones the game now holds.
    ASSERT_TRUE(e2e::choose_option(game, "?", e2e::OptionsKey::backslash)) << game.screen();
    ASSERT_TRUE(game.wait_for("Configuration variables")) << game.screen();
    game.type("b");
    ASSERT_TRUE(game.wait_for("PICKUPTYPES     \"!=\"")) << game.screen();
    game.type("q");
    ASSERT_TRUE(game.wait_gone("Configuration variables"));

    // Cheating set from the file holds for this game only; CHEAT is saved as False.
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    std::string cfg = game.file("morvane/morvane.cfg");
    // A match at position 0 means that the file begins with this header. It is written from
    // scratch, so the hand-written remark is gone.
    EXPECT_EQ(cfg.rfind("#$(CONFIG) Legend of Morvane options and configuration file\n", 0), 0u) << cfg;
    EXPECT_EQ(cfg.find("written by hand"), std::string::npos);
    EXPECT_NE(cfg.find("\nTICKSMIN        300\n"), std::string::npos);
    EXPECT_NE(cfg.find("\nPICKUPTYPES     \"!=\"\n"), std::string::npos);
    EXPECT_NE(cfg.find("\nCOLORMSG        False\n"), std::string::npos);
    EXPECT_NE(cfg.find("\nCHEAT           False\n"), std::string::npos);
    // The line without a value left the variable alone, and the file gets the number the game held
    // for it.
    EXPECT_NE(cfg.find("\nREPEATCOUNT     50\n"), std::string::npos);
    // The closing text is 17 characters long: a newline, 14 for the marker and two more newlines.
    EXPECT_EQ(cfg.substr(cfg.size() - 17), "\n#$(END_CONFIG)\n\n");
    // No file with the ".new" ending may be left behind after the game has quit.
    EXPECT_FALSE(game.exists("morvane/morvane.cfg.new"));
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(ConfigFile, GarbageInTheFileDoesNotStopTheGame)
{
    GameSession game;
    std::string junk;
    // Every 251st byte, from the first on, is a newline, since 37 and 251 share no factor. The
    // rest cycle through eight characters: the literal shows seven, and index 7 is its closing
    // zero byte, so zeros occur in the junk too.
    for (int k = 0; k < 200000; k++)
        junk += static_cast<char>((k * 37) % 251 == 0 ? '\n' : "#!-\"\x01\xff "[k % 8]);
    // A thousand sevens are far beyond the range of any integer type, yet the line has to count as
    // a number and be clamped to the upper limit of 2000. The newline in front keeps it apart from
    // the junk, and the long row of "!" after it is one more line to get past.
    junk += "\nTICKSMIN " + std::string(1000, '7') + "\n" + std::string(2000, '!') + "\n";
    game.write_file("morvane/morvane.cfg", junk);
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    EXPECT_TRUE(game.logged("Variable TICKSMIN set to 2000"));
    game.keys("Space");
    ASSERT_TRUE(game.wait_gone("[continue]"));
    ASSERT_TRUE(game.create_character()) << game.screen();
    ASSERT_TRUE(e2e::settle(game)) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NE(game.file("morvane/morvane.cfg").find("\nTICKSMIN        2000\n"), std::string::npos);
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(ConfigFile, AFileReadWithErrorsIsKeptBesideTheNewOne)
{
    GameSession game;
    // The unknown variable stands between two good ones, so the values on both sides of the error
    // must be read.
    const std::string mine = "TICKSMIN 300\nTICKSPERMINUTE 5\nCOLORMSG False\n";
    game.write_file("morvane/morvane.cfg", mine);
    game.start();
    ASSERT_TRUE(game.wait_for("Error! Unknown configuration variable: \"TICKSPERMINUTE\".")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_gone("[continue]"));
    ASSERT_TRUE(game.create_character()) << game.screen();
    ASSERT_TRUE(e2e::settle(game)) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    // The copy is the player's text unchanged, including the line the game could not use.
    EXPECT_EQ(game.file("morvane/morvane.cfg.bak"), mine);
    std::string cfg = game.file("morvane/morvane.cfg");
    EXPECT_NE(cfg.find("\nTICKSMIN        300\n"), std::string::npos);
    EXPECT_NE(cfg.find("\nCOLORMSG        False\n"), std::string::npos);

    // A clean file is simply rewritten.
    GameSession clean;
    // Without a bad line there is nothing to preserve, so no ".bak" file may appear.
    clean.write_file("morvane/morvane.cfg", "TICKSMIN 300\n");
    ASSERT_TRUE(e2e::start_playing(clean)) << clean.screen();
    ASSERT_TRUE(e2e::quit_game(clean)) << clean.screen();
    EXPECT_FALSE(clean.exists("morvane/morvane.cfg.bak"));
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(ConfigFile, ADirectoryInPlaceOfTheFileIsLeftAlone)
{
    GameSession game;
    // A directory can't be read as an options file, nor can the game write its own file under that
    // name at the end.
    std::filesystem::create_directories(game.dir() / "morvane/morvane.cfg");
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_gone("[continue]"));
    ASSERT_TRUE(game.create_character()) << game.screen();
    ASSERT_TRUE(e2e::settle(game)) << game.screen();
    // The questions are answered one by one here, because an extra message about the configuration
    // comes after the score line and needs a key of its own.
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?"));
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save"));
    game.type("n");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, "));
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Can't save the configuration.")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit());
    // Failing to save the options is reported but does not count as a failure of the game.
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(game.dir() / "morvane/morvane.cfg"));
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(OptionsCommand, ChangesEachKindOfVariable)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();

    // A number, clamped into its range.
    size_t from = game.output_log().size();
    // The name is typed in small letters and still found. 5000 lies above the range of 100 to 2000
    // shown in the question, so 2000 is stored.
    ASSERT_TRUE(e2e::set_option(game, "ticksmin", "5000", "Give a value for var TICKSMIN (100..2000)?"))
        << game.screen();
    ASSERT_TRUE(e2e::wait_output(game, "Variable TICKSMIN set to 2000", from)) << game.screen();

    // A truth value toggles without a question.
    from = game.output_log().size();
    ASSERT_TRUE(e2e::choose_option(game, "CMDSORT")) << game.screen();
    // Searching from the remembered log position keeps earlier output from passing for the answer
    // to this command.
    ASSERT_TRUE(e2e::wait_output(game, "Variable CMDSORT = True", from)) << game.screen();

    // A text.
    from = game.output_log().size();
    ASSERT_TRUE(e2e::set_option(game, "PICKUPTYPES", "$!", "Give a string for PICKUPTYPES?",
                                e2e::OptionsKey::backslash))
        << game.screen();
    // The message wraps here; the quoted value comes only from it, not from the typing.
    ASSERT_TRUE(e2e::wait_output(game, "\"$!\"", from)) << game.screen();

    // Unknown names and empty answers.
    from = game.output_log().size();
    ASSERT_TRUE(e2e::choose_option(game, "NOPE", e2e::OptionsKey::backslash)) << game.screen();
    ASSERT_TRUE(e2e::wait_output(game, "Variable \"NOPE\" not found!", from)) << game.screen();
    // An empty answer names no variable; the question simply goes away.
    ASSERT_TRUE(e2e::choose_option(game, "", e2e::OptionsKey::backslash)) << game.screen();
    ASSERT_TRUE(game.wait_gone("Which variable to modify"));

    // The list shows the changed values.
    ASSERT_TRUE(e2e::choose_option(game, "list", e2e::OptionsKey::backslash)) << game.screen();
    ASSERT_TRUE(game.wait_for("Configuration variables")) << game.screen();
    game.type("b");
    ASSERT_TRUE(game.wait_for("TICKSMIN        2000")) << game.screen();
    EXPECT_TRUE(game.wait_for("PICKUPTYPES     \"$!\""));
    game.type("q");
    ASSERT_TRUE(game.wait_gone("Configuration variables"));

    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    // The file is read after quitting, so it shows that values changed during the game are the
    // ones saved.
    std::string cfg = game.file("morvane/morvane.cfg");
    EXPECT_NE(cfg.find("\nTICKSMIN        2000\n"), std::string::npos);
    EXPECT_NE(cfg.find("\nCMDSORT         True\n"), std::string::npos);
    EXPECT_NE(cfg.find("\nPICKUPTYPES     \"$!\"\n"), std::string::npos);
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(OptionsCommand, CheatModeAsksAndIsNeverSaved)
{
    // Runs a whole game for each answer. After "n" the game still offers to save and gives the
    // usual words for quitting; after "y" it goes straight to the question about the pack and
    // refuses the score as a cheater's.
    for (bool confirm : {false, true}) {
        GameSession game;
        ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
        ASSERT_TRUE(e2e::choose_option(game, "cheat")) << game.screen();
        ASSERT_TRUE(e2e::wait_message(game, "You're entering the cheatmode, no scores will be saved."))
            << game.screen();
        ASSERT_TRUE(e2e::wait_message(game, "Are you sure (y/N)?")) << game.screen();
        game.type(confirm ? "y" : "n");
        ASSERT_TRUE(game.wait_gone("Are you sure"));
        game.type("Q");
        ASSERT_TRUE(game.wait_for("Really quit (y/N)?"));
        game.type("y");
        // Only the refused case may wait for the save offer; with cheating on, it does not come
        // and the wait would fail.
        if (!confirm) {
            ASSERT_TRUE(game.wait_for("Do you want to save"));
            game.type("n");
        }
        ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
        game.type("n");
        ASSERT_TRUE(game.wait_for(confirm ? "Sorry, cheaters don't get scores!"
                                          : "Sorry, quitting doesn't give any scores."))
            << game.screen();
        game.keys("Space");
        ASSERT_TRUE(game.wait_exit());
        // Checked for both answers: even a confirmed cheat mode is written as False, so the next
        // game does not start with it on.
        EXPECT_NE(game.file("morvane/morvane.cfg").find("\nCHEAT           False\n"),
                  std::string::npos);
        EXPECT_NO_SANITIZER_REPORT(game);
    }
}
