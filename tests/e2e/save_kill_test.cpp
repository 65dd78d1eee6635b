// A game killed while it saves: the next start finds the save again.
#include <sys/syscall.h>

#include <atomic>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "e2e/process.h"
#include "e2e/storage_session.h"
#include "support/file_op_kill.h"

using e2e::GameSession;

namespace {

std::set<std::string> save_dir(const GameSession &game)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(game.dir() / "morvane" / "save", ec))
        names.insert(e.path().filename().string());
    return names;
}

std::string moves(GameSession &game)
{
    std::smatch m;
    const std::string s = game.screen();
    return std::regex_search(s, m, std::regex("Moves: *([0-9]+)")) ? m[1].str() : "";
}

// From the start to the restored game of `name`; false if a step did not come.
bool restore(GameSession &game, const std::string &name)
{
    game.start();
    if (!game.wait_for("[continue]"))
        return false;
    game.keys("Space");
    if (!game.wait_for("What is your name?"))
        return false;
    game.type(name);
    game.keys("Enter");
    if (!game.wait_for("Hey, you've an unfinished game! Continue it (Y/n)?"))
        return false;
    game.type("y");
    if (!game.wait_for("Welcome back."))
        return false;
    game.keys("Space");
    return game.wait_for("Moves:") && e2e::settle(game);
}

} // namespace

// Restoring uses the save up, so during the first save after it the work file of the new
// save is the only copy of the game; a kill as it is flushed leaves it whole.
TEST(SaveKilled, AKillAtTheFlushOfTheFirstSaveAfterARestoreLosesNothing)
{
    GameSession game;
    game.name = "Tester";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    const std::string at_save = moves(game);
    game.type(":S");
    ASSERT_TRUE(game.wait_for(" Ok!")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(e2e::wait_message(game, "Game saved.")) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();

    ASSERT_TRUE(restore(game, "Tester")) << game.screen();
    EXPECT_TRUE(save_dir(game).empty());
    game.type("6");
    game.type("6");
    ASSERT_TRUE(e2e::settle(game));
    const std::string at_kill = moves(game);
    ASSERT_FALSE(at_kill.empty()) << game.screen();
    ASSERT_NE(at_kill, at_save) << "the game went on after the restore";

    const pid_t pid = e2e::game_pid(game.dir());
    ASSERT_NE(pid, 0);
    std::atomic<bool> attached{false}, done{false};
    bool killed = false;
    std::thread tracer([&] {
        killed = kill_at_syscall(pid, SYS_fsync, 1, attached, std::chrono::seconds(60));
        done = true;
    });
    (void)game.wait_until("the tracer to attach", [&] { return attached || done; }, 10000);
    if (attached)
        game.type(":S");
    // A save that never flushes would leave the tracer waiting for good.
    if (!attached || !e2e::wait_process_gone(pid, 30000))
        ::kill(pid, SIGKILL);
    tracer.join();
    ASSERT_TRUE(attached) << "the test needs to trace the game";
    ASSERT_TRUE(killed) << "the save did not flush";
    const std::set<std::string> left = save_dir(game);
    EXPECT_EQ(left.count("Tester.sav"), 0u);
    EXPECT_EQ(left.size(), 2u) << "the pack and the work file of the save";

    // The player removes the lock the killed game left, and starts again.
    ASSERT_TRUE(std::filesystem::remove(game.dir() / "running.mrv"));
    const std::size_t from = game.output_log().size();
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    EXPECT_TRUE(game.logged("Save file Tester.sav recovered from an interrupted save.", from));
    EXPECT_EQ(save_dir(game), std::set<std::string>{"Tester.sav"});
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("What is your name?")) << game.screen();
    game.type("Tester");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Hey, you've an unfinished game! Continue it (Y/n)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Welcome back.")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    ASSERT_TRUE(e2e::settle(game));
    EXPECT_EQ(moves(game), at_kill);
    EXPECT_TRUE(save_dir(game).empty());

    const pid_t last = e2e::game_pid(game.dir());
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?"));
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save"));
    game.type("n");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, ")) << game.screen();
    game.keys("Space");
    EXPECT_TRUE(e2e::wait_process_gone(last));
    EXPECT_NO_SANITIZER_REPORT(game);
}
