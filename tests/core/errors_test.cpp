/*
 * Checks the error log, the fatal exit, the signal handlers and the crash report, mostly through
 * the files and text they leave behind. Each test works in a scratch directory that the game's
 * directory globals point to. Code that ends the process runs in a forked child, whose exit status
 * and piped output the parent compares. Memory the child changes is lost with it, so the parent
 * looks at its files instead. The crash report tests add a hand-filled level and player, so that
 * the wording of the report can be matched exactly.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/errors.h"
#include "creatures/state/creature.h"
#include "player/state/player.h"
#include "storage/directories.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing log or report shows up as a
// failed comparison.
std::string slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A start directory with its temporary directory, current while the test runs.
class ErrorsTest : public testing::Test {
protected:
    fs::path start;
    fs::path old_cwd;

    void SetUp() override
    {
        old_cwd = fs::current_path();
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char templ[] = "/tmp/morvane-errors-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        start = templ;
        // Makes both levels at once: "morvane" is where the log tests find error.log, "save" holds
        // the saved games.
        fs::create_directories(start / "morvane" / "save");
        std::snprintf(FILE_STARTDIR, sizeof FILE_STARTDIR, "%s", start.c_str());
        std::snprintf(FILE_HOMEDIR, sizeof FILE_HOMEDIR, "%s", start.c_str());
        fs::current_path(start);
    }

    void TearDown() override
    {
        // Leave the directory before deleting it, or later tests in this process would start in
        // one that no longer exists.
        fs::current_path(old_cwd);
        // With an error code the removal reports failure instead of throwing out of the clean-up.
        std::error_code ec;
        fs::remove_all(start, ec);
    }

    // Runs body in a child process; returns its exit status and what it wrote to standard output.
    template <class F> int in_child(F body, std::string *out)
    {
        int pipefd[2];
        if (pipe(pipefd) != 0)
            return -1;
        // Text still waiting in stdio buffers would be copied by fork and could come out a second
        // time, in the child's captured output.
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            close(pipefd[0]);
            dup2(pipefd[1], STDOUT_FILENO);
            body();
            // Status 99 means that body returned when it should have ended the process. _exit
            // skips the exit handlers and buffers inherited from the test program.
            _exit(99);
        }
        // The parent has to drop its own write end, or read would never see the end of the stream.
        close(pipefd[1]);
        char buf[4096];
        ssize_t n;
        // Read to the end before waiting: a child that filled the pipe would block, and waitpid
        // would then never return.
        while ((n = read(pipefd[0], buf, sizeof buf)) > 0)
            out->append(buf, static_cast<size_t>(n));
        close(pipefd[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        // Death by a signal is kept apart from any exit status by going below -1000: signal 11
        // comes back as -1011.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
    }
};

TEST_F(ErrorsTest, LogAppendsDatedEntries)
{
    ASSERT_TRUE(log_error("Level %d has no %s", 3, "stairs"));
    ASSERT_TRUE(log_error("second"));
    std::string log = slurp(start / "morvane" / "error.log");
    // The day may be padded with a space, as in " 5", hence the blank in its first character
    // class.
    std::regex entry("--- Error generated at [A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] "
                     "[0-9]{4}\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, entry)) << log;
    EXPECT_EQ(m.position(0), 0);
    // What follows the first heading. Its first 24 characters are the 21 of the formatted message,
    // a newline and the "--" that opens the second heading, so no blank line separates entries.
    std::string rest = log.substr(m.length(0));
    EXPECT_EQ(rest.substr(0, 24), "Level 3 has no stairs\n--");
    EXPECT_NE(log.find("\nsecond\n"), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - 7), "second\n");
}

TEST_F(ErrorsTest, LogFailsWithoutTemporaryDirectory)
{
    fs::remove_all(start / "morvane");
    EXPECT_FALSE(log_error("lost"));
    // Without its directory the log is not written to the start directory instead.
    EXPECT_FALSE(fs::exists(start / "error.log"));
}

TEST_F(ErrorsTest, FatalErrorCleansUpAndExitsWithTen)
{
    // The game's own lock: its work files go. A lock of another copy: nothing of it is touched.
    for (bool own : {true, false}) {
        SCOPED_TRACE(own ? "own lock" : "another copy's lock");
        // The round before leaves its lock file behind, as the last check of the loop demands, so
        // it is removed here.
        fs::remove(start / "running.mrv");
        std::ofstream(start / "outworld.map") << "map";
        std::ofstream(start / "morvane" / "save" / "Mirelund.sav") << "save";
        if (!own)
            std::ofstream(start / "running.mrv") << "";
        std::string out;
        int status = in_child(
            [this, own] {
                // Only the first round takes the lock through init_directories; the second just
                // finds a lock file it did not make. Status 98 tells a failed set-up from a wrong
                // exit.
                if (own && !init_directories())
                    _exit(98);
                // These are written after init_directories, so their absence later must come from
                // the fatal exit and not from the set-up.
                std::ofstream(start / "morvane" / "D01L01.dat") << "level";
                std::ofstream(start / "morvane" / "packfile.tmp") << "pack";
                c_level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
                initlevel(c_level, TER_FLOOR, 10, 5);
                ERROROUT("---initlevel--- OUT OF MEMORY!");
            },
            &out);
        EXPECT_EQ(status, 10);
        EXPECT_NE(out.find("Fatal error!\n---initlevel--- OUT OF MEMORY!\n"), std::string::npos) << out;
        // With the own lock the work files must be gone (own is true, so exists must be false);
        // with the other lock they must still be there. The saved game survives in both rounds.
        EXPECT_EQ(fs::exists(start / "morvane" / "D01L01.dat"), !own);
        EXPECT_EQ(fs::exists(start / "morvane" / "packfile.tmp"), !own);
        EXPECT_TRUE(fs::exists(start / "morvane" / "save" / "Mirelund.sav"));
        // The lock file tells the next start that this game ended badly.
        EXPECT_TRUE(fs::exists(start / "running.mrv"));
    }
}

TEST_F(ErrorsTest, InterruptOnlyRecordsItself)
{
    // This test installs the handlers in the test program itself, so it keeps the old ones and
    // puts them back at the end.
    struct sigaction old {}, old_segv {};
    sigaction(SIGINT, nullptr, &old);
    sigaction(SIGSEGV, nullptr, &old_segv);
    ASSERT_TRUE(init_errorhandlers());
    SIGINT_PENDING = 0;
    std::raise(SIGINT);
    // raise returns after the handler has run, so the flag can be read at once. That the test gets
    // this far shows that the interrupt did not end the process.
    EXPECT_EQ(SIGINT_PENDING, 1);
    SIGINT_PENDING = 0;
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    // With SA_RESTART the system would resume an interrupted read by itself, and the waiting code
    // would not get to look at the flag.
    EXPECT_EQ(now.sa_flags & SA_RESTART, 0) << "a waiting key read must wake up";
    sigaction(SIGINT, &old, nullptr);
    sigaction(SIGSEGV, &old_segv, nullptr);
}

// What a hang-up keeps on the game's way out depends on how far the end of the game had come:
// a game still in play is saved; one whose save question was answered is not saved again
// against the answer, and a dead character is never saved: its score goes into the table,
// once.
TEST_F(ErrorsTest, AHangUpSavesOnlyAGameNotYetDecidedAbout)
{
    struct Case {
        const char *what;
        // The state the child starts from; the two fields after it say whether a save file and a
        // score file must exist afterwards.
        bool alive, save_settled, scored;
        bool saved, score;
    } cases[] = {
        {"in play", true, false, false, true, false},
        {"the save question answered", true, true, false, false, false},
        {"killed, the score still to come", false, false, false, false, true},
        {"killed, the score recorded", false, true, true, false, false},
    };
    std::ofstream(start / "outworld.map") << "map";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the directory too, so the "in play" case passes only if the child makes it again
        // before saving.
        fs::remove_all(start / "morvane" / "save");
        fs::remove(start / "score.dat");
        std::string out;
        int status = in_child(
            [&c] {
                init_worldtables();
                player_init();
                std::strcpy(player.name, "Hangman");
                if (!init_directories())
                    _exit(98);
                c_level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
                initlevel(c_level, TER_FLOOR, 40, 20);
                // Set after the set-up calls, so that nothing those do can overwrite the case.
                player.alive = c.alive;
                GAME_SAVE_SETTLED = c.save_settled;
                GAME_SCORE_RECORDED = c.scored;
                // Called directly, with no signal sent. It must end the process with status 0; if
                // it returned, in_child would report 99.
                handle_pending_hangup();
            },
            &out);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(fs::exists(start / "morvane" / "save" / "Hangman.sav"), c.saved);
        EXPECT_EQ(fs::exists(start / "score.dat"), c.score);
        // Unlike after a fatal error, the lock is gone: a hang-up counts as an orderly end.
        EXPECT_FALSE(fs::exists(start / "running.mrv"));
    }
}

class CrashReportTest : public ErrorsTest {
protected:
    // Starts zeroed, so the monster list is empty until a test links one in.
    level_type level{};

    void SetUp() override
    {
        ErrorsTest::SetUp();
        level.sizex = 40;
        level.sizey = 20;
        level.roomcount = 1;
        std::strcpy(level.room[0].name, "Armoury");
        level.room[0].kind = 4;
        level.room[0].x1 = 2;
        level.room[0].y1 = 3;
        level.room[0].x2 = 9;
        level.room[0].y2 = 7;
        c_level = &level;
        std::strcpy(player.name, "Mirelund");
        player.level = 2;
        player.exp = 150;
        player.x = 5;
        player.y = 6;
        player.race = 1;
        player.pclass = 3;
        player.moves = 42;
        player.sight = 8;
        player.dungeon = 0;
        player.dlevel = 0;
        player.room = -1;
        player.hp = 30;
        player.maxhp = 40;
        // The nine entries are alike, so the expected text is one line repeated nine times.
        for (int s = 0; s < 9; s++)
            player.stats[s] = {50, 1, 2, 0, 99};
        // Only the fourth of the slots is filled, which shows in the report as three lines of
        // zeros, then "12, 10, 15", then zeros again.
        player.hpslots[3] = {12, 10, 15, 0, 0, {}};
    }

    std::string report()
    {
        char *buf = nullptr;
        size_t size = 0;
        FILE *f = open_memstream(&buf, &size);
        write_crashreport(f);
        // Closing the stream brings buf and size up to date; before that they may not be used. The
        // buffer is then the caller's to free.
        std::fclose(f);
        std::string s(buf, size);
        std::free(buf);
        return s;
    }
};

TEST_F(CrashReportTest, EmptyLevelAndPlayer)
{
    std::string r = report();
    std::string head = std::string(MORVANE_VERSTRING) +
                       "\nError report caused by a crash!\n\n"
                       "Level information:\n------------------\n"
                       "Level size was: X40 * Y20 with 1 rooms.\n"
                       "   Armoury (type 4) (2,3 -> 9,7)\n"
                       "\nMonsters:\n---------\n"
                       "   No monsters in the level.\n"
                       "\nPlayer:\n-------\n"
                       "Name: \"Mirelund\", Level: 2 (150 exp), Pos: 5,6\n"
                       "Race: 1, class: 3, moves: 42, sight: 8\n"
                       "Dungeon: 0 (" +
                       std::string(dungeonlist[ENTRANCE_OUTWORLD].name) +
                       ") level 0, room -1\n"
                       "Stats: \n";
    EXPECT_EQ(r.substr(0, head.size()), head);
    std::string stats;
    for (int s = 0; s < 9; s++)
        stats += "\t50, 1, 2, 0, 99\n";
    // Searched for as one piece, so that the stats, the five hit point lines and the inventory
    // note must follow each other with nothing between.
    EXPECT_NE(r.find("Stats: \n" + stats + "Hitpoints (30/40): \n\t0, 0, 0\n\t0, 0, 0\n\t0, 0, 0\n\t12, 10, 15\n"
                                           "\t0, 0, 0\n\nNo inventory.\n"),
              std::string::npos)
        << r;
}

TEST_F(CrashReportTest, CreaturesTargetsAndItems)
{
    static _levmonster orc{}, rat{};
    static invnode dagger{}, coins{};
    std::strcpy(orc.info.name, "orc");
    orc.x = 3;
    orc.y = 4;
    // The orc heads the list and also targets the creature after it, so the rat is printed twice:
    // under the orc as its target and on a line of its own.
    orc.target = &rat;
    orc.next = &rat;
    std::strcpy(rat.info.name, "giant rat");
    rat.x = 7;
    rat.y = 1;
    std::strcpy(dagger.item.name, "dagger");
    dagger.count = 2;
    orc.inv.first = &dagger;
    std::strcpy(coins.item.name, "copper coins");
    coins.count = 17;
    player.inv.first = &coins;
    level.monsters = &orc;
    // A number with no dungeon behind it must be printed with "?" for the name.
    player.dungeon = 999;

    std::string r = report();
    EXPECT_NE(r.find("\nMonsters:\n---------\n   orc at 3,4\n     targets to giant rat at 7,1\n       dagger (2)\n"
                     "   giant rat at 7,1\n\nPlayer:"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("Dungeon: 999 (?) level 0"), std::string::npos) << r;
    EXPECT_NE(r.find("\t0, 0, 0\n  copper coins (17)\n"), std::string::npos) << r;
    EXPECT_EQ(r.find("No inventory."), std::string::npos);
    // The coins are this test's own: the next test's reset must not free them.
    player.inv.first = nullptr;
}

TEST_F(CrashReportTest, SegmentationFaultWritesReportAndExitsWithTen)
{
    std::string out;
    int status = in_child(
        [this] {
            c_level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
            std::memcpy(c_level, &level, sizeof level);
            init_errorhandlers();
            std::raise(SIGSEGV);
        },
        &out);
    // The handler turns the fault into an exit with the same status as a fatal error; an uncaught
    // signal would come back as a negative number.
    EXPECT_EQ(status, 10);
    std::string r = slurp(start / "MORVANE.ERR");
    // rfind from position 0 can match only at the very start, so this asks whether the report
    // begins with the version line.
    EXPECT_EQ(r.rfind(MORVANE_VERSTRING, 0), 0u) << r;
    EXPECT_NE(r.find("   No monsters in the level.\n"), std::string::npos) << r;
    EXPECT_NE(r.find("Name: \"Mirelund\""), std::string::npos) << r;
}

TEST_F(CrashReportTest, AFaultInsideTheReportEndsTheProcess)
{
    std::string out;
    int status = in_child(
        [] {
            alarm(20); // a handler that caught its own fault would spin here
            // Not null, so a plain null check lets it through, but no level can be read there: the
            // report itself faults while the first fault is being handled.
            c_level = reinterpret_cast<level_type *>(16);
            init_errorhandlers();
            std::raise(SIGSEGV);
        },
        &out);
    // The second fault must kill the child by SIGSEGV itself. A normal exit, or the alarm going
    // off, would give another number.
    EXPECT_EQ(status, -1000 - SIGSEGV);
}

} // namespace
