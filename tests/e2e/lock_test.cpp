/*
 * Checks that a file running.mrv in the game's directory keeps a second game from starting there,
 * and that the copy turned away leaves the files checked here as they were. Two sessions share one
 * directory through a symbolic link, so what one writes or deletes the other sees. The refusal
 * page is left either by a key, with exit status 10, or by an interrupt and a yes, with status 0.
 * A game that did start removes the lock when it quits.
 */
#include "e2e/storage_session.h"

using e2e::GameSession;

namespace {

// Waits for one line of the page, then looks for all five in a single copy of the screen. A failed
// ASSERT returns from this helper only, so the calling test runs on.
void expect_lock_texts(GameSession &game)
{
    ASSERT_TRUE(game.wait_for("which indicates that you're already playing the game.")) << game.screen();
    std::string s = game.screen();
    for (const char *line : {"In the Morvane directory there's a file \"running.mrv\",",
                             "which indicates that you're already playing the game.",
                             "If you're not playing it then the game might have",
                             "crashed while you were playing it. In that case you",
                             "should delete the file \"running.mrv\" by yourself."})
        EXPECT_NE(s.find(line), std::string::npos) << line << "\n" << s;
}

} // namespace

TEST(LockFile, AStaleLockStopsTheStartUntilItIsRemoved)
{
    GameSession game;
    game.write_file("running.mrv", "");
    // Lies there before the start so that both outcomes show: the refused start must keep it, the
    // later accepted one must clear it away.
    game.write_file("morvane/D01L01.dat", "level of the crashed game");
    game.start();
    expect_lock_texts(game);
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 10);
    // The refused start leaves the other game's files alone.
    EXPECT_TRUE(game.exists("running.mrv"));
    EXPECT_TRUE(game.exists("morvane/D01L01.dat"));
    EXPECT_NO_SANITIZER_REPORT(game);

    // Only the lock goes; the old level file stays for the next start to clean.
    std::filesystem::remove(game.dir() / "running.mrv");
    GameSession again;
    // The link can't be created while something exists under its name, so the session's own
    // directory goes first.
    std::filesystem::remove_all(again.dir());
    std::filesystem::create_directory_symlink(game.dir(), again.dir());
    ASSERT_TRUE(again.start_game()) << again.screen();
    EXPECT_TRUE(again.exists("running.mrv"));
    EXPECT_FALSE(again.exists("morvane/D01L01.dat")); // old work files are cleaned
    ASSERT_TRUE(e2e::quit_game(again)) << again.screen();
    EXPECT_EQ(again.exit_status(), 0);
    EXPECT_FALSE(again.exists("running.mrv"));
}

TEST(LockFile, ASecondCopyInTheSameDirectoryIsRefused)
{
    GameSession first;
    // Must read the same at the end, after a start, a refusal and a quit in this directory.
    first.write_file("morvane/save/HERO.sav", "saved game");
    ASSERT_TRUE(first.start_game()) << first.screen();

    // The second session starts in the first one's directory.
    GameSession second(false);
    std::filesystem::remove_all(second.dir());
    std::filesystem::create_directory_symlink(first.dir(), second.dir());
    second.start();
    expect_lock_texts(second);
    second.keys("Space");
    ASSERT_TRUE(second.wait_exit()) << second.screen();
    EXPECT_EQ(second.exit_status(), 10);

    // The first game goes on and ends normally, taking its lock with it.
    EXPECT_TRUE(first.exists("running.mrv"));
    ASSERT_TRUE(e2e::quit_game(first)) << first.screen();
    EXPECT_EQ(first.exit_status(), 0);
    EXPECT_FALSE(first.exists("running.mrv"));
    EXPECT_EQ(first.file("morvane/save/HERO.sav"), "saved game");
    EXPECT_NO_SANITIZER_REPORT(first);
    EXPECT_NO_SANITIZER_REPORT(second);
}

TEST(LockFile, ASecondCopyThatIsInterruptedTouchesNothingOfTheFirst)
{
    GameSession first;
    ASSERT_TRUE(first.start_game()) << first.screen();
    // Written after the start, which would have cleaned old level files away.
    first.write_file("morvane/D01L02.dat", "a level of the running game");
    first.write_file("morvane/packfile.tmp", "work file of the running game");

    GameSession second(false);
    std::filesystem::remove_all(second.dir());
    std::filesystem::create_directory_symlink(first.dir(), second.dir());
    second.start();
    expect_lock_texts(second);
    second.keys("C-c");
    ASSERT_TRUE(second.wait_for("Do you want to quit (y/N)?")) << second.screen();
    second.type("y");
    ASSERT_TRUE(second.wait_exit()) << second.screen();
    EXPECT_EQ(second.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(second);

    // Looked at while the first game still runs, since its own quit removes the lock and the level
    // file too.
    EXPECT_TRUE(first.exists("running.mrv"));
    EXPECT_EQ(first.file("morvane/D01L02.dat"), "a level of the running game");
    EXPECT_EQ(first.file("morvane/packfile.tmp"), "work file of the running game");
    // The first game still owns its lock and takes it, with its work files, at its end.
    ASSERT_TRUE(e2e::quit_game(first)) << first.screen();
    EXPECT_EQ(first.exit_status(), 0);
    EXPECT_FALSE(first.exists("running.mrv"));
    EXPECT_FALSE(first.exists("morvane/D01L02.dat"));
    EXPECT_NO_SANITIZER_REPORT(first);
}
