/*
 * Runs the game from its command line to its first screens and checks what a player or a script
 * would notice: output, exit status, screen rows and files left behind. Each test works in a
 * GameSession of its own, prepared before start() where a missing file or a small window is the
 * point. From there a test waits for a text before it sends the key that answers it, because the
 * game runs as a separate process and draws in its own time. The lock file running.mrv is followed
 * throughout: present during play, gone after a quit or a refused start.
 */
#include "e2e/harness.h"

using e2e::GameSession;

TEST(CommandLine, OptionsAndTheirStatuses)
{
    GameSession game;
    // Options are taken from left to right, and the first unknown one ends the run with status 1.
    // Letter case does not matter: "-DEBUG" passes and only "-bogus" is reported, and "-L" prints
    // the license.
    const struct {
        std::vector<std::string> args;
        std::string want;
        int status;
    } cases[] = {
        {{"-?"}, "The following command line parameters are available:\n\n-l      license\n"
                 "-s      skip the animated logo at startup\n-?      this help\n"
                 "-debug  start the game in debug mode\n\n", 0},
        {{"-s", "-?"}, "The following command line parameters are available:", 0},
        {{"-x", "-?"}, "Unknown command \"-x\" in parameter list!\n", 1},
        {{"-DEBUG", "-bogus"}, "Unknown command \"-bogus\" in parameter list!\n", 1},
        {{"-L"}, "free software", 0},
    };
    for (auto &c : cases) {
        // All cases share one session, so the file checks at the end cover every run together.
        auto r = game.run_plain(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_NE(r.out.find(c.want), std::string::npos) << r.out;
    }
    // A mistyped option is an error a script can see: on standard error, not as the output.
    EXPECT_EQ(e2e::run_capture(game.command_line({"-x"}) + " </dev/null 2>/dev/null"), "");
    // "-x" stops before anything else is looked at: no help text after it.
    EXPECT_EQ(game.run_plain({"-x", "-?"}).out.find("parameters are available"), std::string::npos);
    // Nothing was started: no lock file, no temporary directory.
    EXPECT_FALSE(game.exists("running.mrv"));
    EXPECT_FALSE(game.exists("morvane"));
}

TEST(Startup, StillTitleProgressLinesAndQuit)
{
    GameSession game;
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    // Still title: rows L/2-1 .. L/2+2 of a 25-line screen.
    EXPECT_NE(game.row(11).find("the"), std::string::npos);
    EXPECT_NE(game.row(12).find("Legend of Morvane"), std::string::npos);
    EXPECT_NE(game.row(13).find("V0.34.15-Linux (Mon Apr 19 03:24:42 1999)"), std::string::npos);
    EXPECT_NE(game.row(23).find("Initialization ok!"), std::string::npos);
    EXPECT_NE(game.row(25).find("[continue]"), std::string::npos);

    // Every stage announced itself, in order.
    std::string log = game.output_log();
    // The texts are looked for in the output log and not on the screen, where earlier lines may
    // have been overwritten by then.
    const char *stages[] = {"Global game data...",        "Random system and dice...",
                            "Tables and global variables...", "Magic spells ...",
                            "Signal (error) handlers...", "Level structures and memory...",
                            "Directories and files...",   "Loading configuration file...",
                            "Player...",                  "Items...",
                            "Performing a transdimensional time jump...", "Creating a new level...",
                            "Initialization ok!"};
    // Each search begins where the previous stage was found. A stage written too early lies before
    // that point, is not found and fails the test, just like one that is missing.
    size_t at = 0;
    for (const char *stage : stages) {
        size_t found = log.find(stage, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << stage;
        at = found;
    }
    EXPECT_TRUE(game.exists("running.mrv"));

    game.keys("Space");
    ASSERT_TRUE(game.wait_gone("[continue]"));
    ASSERT_TRUE(game.create_character()) << game.screen();
    // The redraw brings up queued messages and skip_more() answers their "(more)" prompts;
    // otherwise a prompt could swallow the first key of the quit.
    game.keys("C-r");
    ASSERT_TRUE(game.skip_more());
    QUIT_WITHOUT_SAVING(game);
    EXPECT_FALSE(game.exists("running.mrv"));
    EXPECT_TRUE(game.exists("morvane/morvane.cfg"));
    EXPECT_NO_SANITIZER_REPORT(game);
}

// Enter stands for the capital letter in "(y/N)". The full quit afterwards shows that the game
// went on and still takes commands.
TEST(Startup, QuitQuestionDefaultsToNo)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?"));
    game.keys("Enter");
    ASSERT_TRUE(game.wait_gone("Really quit"));
    QUIT_WITHOUT_SAVING(game);
}

TEST(Startup, AnimatedTitleEndsOnTheSamePicture)
{
    GameSession game;
    game.start({"-s"});
    ASSERT_TRUE(game.wait_for("[continue]", 30000)) << game.screen();
    // Line k of the logo comes to rest on row L - 4 - k.
    EXPECT_NE(game.row(21).find("Feedback"), std::string::npos) << game.screen();
    EXPECT_NE(game.row(18).find("A roguelike fantasy roleplaying game."), std::string::npos);
    EXPECT_NE(game.row(13).find("Legend of Morvane  #.######"), std::string::npos);
    EXPECT_NE(game.row(6).find("Welcome to"), std::string::npos);
}

TEST(Startup, MissingMapFileStopsTheStart)
{
    GameSession game;
    std::filesystem::remove(game.dir() / "outworld.map");
    game.start();
    ASSERT_TRUE(game.wait_for("You've no access to Morvane datafiles!")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit());
    EXPECT_EQ(game.exit_status(), 10);
    // A lock left by a failed start would make the next one stop with the claim that the game is
    // already being played.
    EXPECT_FALSE(game.exists("running.mrv"));
}

TEST(Terminal, TooSmallIsRefusedBeforeDrawing)
{
    // Each size is one short in a single direction, so a check of only the width or only the
    // height would let one of them through. The refusal ends with status 1, unlike the 10 of a
    // start stopped by a missing map.
    for (auto [w, h] : {std::pair{79, 25}, std::pair{80, 24}}) {
        GameSession game;
        game.width = w;
        game.height = h;
        game.start();
        ASSERT_TRUE(game.wait_exit()) << game.screen();
        EXPECT_EQ(game.exit_status(), 1);
        EXPECT_NE(game.stderr_text().find("80x25"), std::string::npos) << game.stderr_text();
        EXPECT_FALSE(game.exists("running.mrv"));
    }
}

TEST(Terminal, ResizeRedrawsAndAsksForRoomWhenTooSmall)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.resize(60, 20);
    ASSERT_TRUE(game.wait_for("80x25")) << game.screen();
    // Exactly 80x25 is the smallest size accepted, so the request for room must disappear here.
    game.resize(80, 25);
    ASSERT_TRUE(game.wait_gone("80x25")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

// A resize, also through a window too small, gives back the page that was showing, not
// the game screen under it, and the page goes on taking its keys.
TEST(Terminal, AResizeKeepsThePageThatIsShowing)
{
    GameSession game;
    // start() is used instead of start_game() because the test has to stop at the name page,
    // before there is a character.
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]"));
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("What is your name?"));
    // The second resize follows without a wait, so the game may have to cope with both at once.
    game.resize(100, 30);
    game.resize(60, 20);
    ASSERT_TRUE(game.wait_for("Please make the window at least 80x25")) << game.screen();
    game.resize(80, 25);
    ASSERT_TRUE(game.wait_gone("80x25")) << game.screen();
    EXPECT_TRUE(game.wait_for("But before anything, please select a name for yourself or press enter and"));
    // "Moves:" belongs to the game screen; seeing it here would mean that the wrong layer was
    // redrawn.
    EXPECT_EQ(game.screen().find("Moves:"), std::string::npos) << game.screen();
    game.keys("Enter");
    // The rest of the quick way through creation.
    for (auto [wait, key] : {std::pair{"(m)ale or (f)emale", "m"}, std::pair{"What will it be?", "b"},
                             std::pair{"[ Description ]", "q"}, std::pair{"(more)", "Space"},
                             std::pair{"What is your title?", "Enter"}}) {
        // Every key waits for its own page, as one sent early could be taken by the page before.
        ASSERT_TRUE(game.wait_for(wait)) << game.screen();
        game.keys(key);
    }
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    game.keys("C-r");
    ASSERT_TRUE(game.skip_more());

    // The same check for a page opened during play, where a real game screen lies underneath.
    // Escape then has to close the page, which shows that it still reads keys after the resize.
    game.type("i");
    ASSERT_TRUE(game.wait_for("Items in your backpack")) << game.screen();
    game.resize(90, 28);
    ASSERT_TRUE(game.wait_reading());
    EXPECT_NE(game.screen().find("Items in your backpack"), std::string::npos) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_gone("Items in your backpack")) << game.screen();
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}
