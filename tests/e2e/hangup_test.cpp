/*
 * Ends the running game from outside, by SIGTERM, SIGHUP or by taking its terminal away, and
 * checks what is left on the disk. A test brings the game to some point, finds its process by the
 * start directory, signals it and waits for it to be gone. Then it looks at the save, the
 * configuration, the level files and the lock file running.mrv. Two tests let sessions share a
 * directory through a symbolic link.
 */
#include "e2e/process.h"
#include "e2e/storage_session.h"

#include <memory>

using e2e::GameSession;

namespace {

// An option changed in play, so that the end can be seen to save the configuration.
void change_an_option(GameSession &game)
{
    game.keys("C-o");
    ASSERT_TRUE(e2e::wait_message(game, "Which variable to modify (? to list)?")) << game.screen();
    // Taken before the name is typed, so that the wait can start from the output that follows.
    size_t from = game.output_log().size();
    game.type("CMDSORT");
    game.keys("Enter");
    ASSERT_TRUE(e2e::wait_output(game, "Variable CMDSORT = True", from)) << game.screen();
}

} // namespace

TEST(Hangup, BeingToldToStopEndsAsAQuit)
{
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGHUP");
        GameSession game;
        ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
        change_an_option(game);
        // A planted level file: its absence after the end shows that the game cleared it away.
        game.write_file("morvane/D01L02.dat", "level");
        pid_t pid = e2e::game_pid(game.dir());
        // Must hold before kill: a pid of 0 would signal the test's own process group, and -1 all
        // processes it may signal.
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, sig), 0);
        ASSERT_TRUE(game.wait_exit()) << game.screen();
        // Zero means the game ended by itself; death by the signal would give 143 (128 + 15) for
        // SIGTERM or 129 for SIGHUP in the shell.
        EXPECT_EQ(game.exit_status(), 0);
        EXPECT_FALSE(game.exists("running.mrv"));
        EXPECT_FALSE(game.exists("morvane/D01L02.dat"));
        EXPECT_NE(game.file("morvane/morvane.cfg").find("\nCMDSORT         True\n"), std::string::npos);
        EXPECT_NO_SANITIZER_REPORT(game);
        // The game was saved on its way out.
        int saves = 0;
        // No character name was set here, so saves are counted by their extension.
        for (const auto &e : std::filesystem::directory_iterator(game.dir() / "morvane" / "save"))
            saves += e.path().extension() == ".sav";
        EXPECT_EQ(saves, 1);
    }
}

TEST(Hangup, TheNextStartOffersTheGameThatWasStopped)
{
    GameSession game;
    game.name = "Stopped";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    const std::string moves = game.row(4);
    ASSERT_EQ(kill(e2e::game_pid(game.dir()), SIGTERM), 0);
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    ASSERT_TRUE(game.exists("morvane/save/Stopped.sav"));

    // Runs the game again in the same directory and pane; the name typed below must be that of the
    // save.
    game.start({});
    ASSERT_TRUE(game.wait_for("[continue]"));
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("What is your name?")) << game.screen();
    game.type("Stopped");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Hey, you've an unfinished game! Continue it (Y/n)?")) << game.screen();
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Stopped, Welcome back.")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    ASSERT_TRUE(e2e::settle(game));
    EXPECT_EQ(game.row(4), moves);
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
}

// Once the player has said no to saving at the end, a hang-up does not save against that.
TEST(Hangup, AfterTheSaveWasDeclinedNothingIsSaved)
{
    GameSession game;
    game.name = "Declined";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    // Sent after the "no" to saving but before the game has ended, while the next question waits.
    ASSERT_EQ(kill(e2e::game_pid(game.dir()), SIGHUP), 0);
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_FALSE(game.exists("morvane/save/Declined.sav"));
    EXPECT_FALSE(game.exists("running.mrv"));
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(Hangup, ClosingTheTerminalKeepsTheOptionsAndTakesTheLock)
{
    // The files outlive the terminal session: it plays in this directory through a link.
    GameSession files;
    // Made without data, as its directory is replaced by a link to that of "files". Its clean-up
    // removes the link and not what it points to, so the files can still be read afterwards.
    auto game = std::make_unique<GameSession>(false);
    std::filesystem::remove_all(game->dir());
    std::filesystem::create_directory_symlink(files.dir(), game->dir());
    ASSERT_TRUE(e2e::start_playing(*game)) << game->screen();
    change_an_option(*game);
    pid_t pid = e2e::game_pid(files.dir());
    ASSERT_GT(pid, 0);

    // The destructor kills the tmux server and deletes the session's own directory, exit status
    // file included, so the process itself is waited for.
    game.reset(); // the terminal goes away under the running game
    ASSERT_TRUE(e2e::wait_process_gone(pid));
    EXPECT_FALSE(files.exists("running.mrv"));
    EXPECT_NE(files.file("morvane/morvane.cfg").find("\nCMDSORT         True\n"), std::string::npos);
}

TEST(Hangup, ARefusedSecondCopyLeavesTheFirstGamesFiles)
{
    GameSession first;
    ASSERT_TRUE(e2e::start_playing(first)) << first.screen();
    change_an_option(first); // held in memory until the first game ends
    pid_t first_pid = e2e::game_pid(first.dir());
    ASSERT_GT(first_pid, 0);
    // Known contents, so that a write by the second copy would show.
    first.write_file("morvane/morvane.cfg", "CMDSORT True\nTICKSMIN 300\n");
    first.write_file("morvane/D01L02.dat", "level");

    GameSession second(false);
    std::filesystem::remove_all(second.dir());
    std::filesystem::create_directory_symlink(first.dir(), second.dir());
    second.start();
    ASSERT_TRUE(second.wait_for("which indicates that you're already playing the game.")) << second.screen();
    pid_t pid = e2e::game_pid(first.dir(), first_pid);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGHUP), 0);
    ASSERT_TRUE(second.wait_exit()) << second.screen();
    EXPECT_NO_SANITIZER_REPORT(second);

    // Checked while the first game still runs, since its own end removes the lock.
    EXPECT_TRUE(first.exists("running.mrv"));
    EXPECT_TRUE(first.exists("morvane/D01L02.dat"));
    EXPECT_EQ(first.file("morvane/morvane.cfg"), "CMDSORT True\nTICKSMIN 300\n");
    ASSERT_TRUE(e2e::quit_game(first)) << first.screen();
    EXPECT_FALSE(first.exists("running.mrv"));
}

// A hang-up while the game waits inside line input or for the window to grow again ends the
// game just as in a key wait.
TEST(Hangup, WhileTypingALineOrWaitingForRoom)
{
    for (bool too_small : {false, true}) {
        SCOPED_TRACE(too_small ? "window too small" : "typing a line");
        GameSession game;
        ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
        game.keys("C-o");
        ASSERT_TRUE(e2e::wait_message(game, "Which variable to modify (? to list)?")) << game.screen();
        // No Enter follows, so the line input is still open when the signal comes.
        game.type("CMD");
        ASSERT_TRUE(game.wait_for("CMD")) << game.screen();
        if (too_small) {
            // Smaller than the 80x25 of the start, so the game stops to ask for room with the line
            // unfinished.
            game.resize(60, 20);
            ASSERT_TRUE(game.wait_for("Please make the window at least")) << game.screen();
        }
        pid_t pid = e2e::game_pid(game.dir());
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, SIGHUP), 0);
        ASSERT_TRUE(game.wait_exit()) << game.screen();
        EXPECT_EQ(game.exit_status(), 0);
        EXPECT_FALSE(game.exists("running.mrv"));
        EXPECT_NO_SANITIZER_REPORT(game);
    }
}
