// When its standard input ends the game ends as on a hang-up: a game under way is saved,
// the lock goes, and it does not spin on reads that give nothing.
#include <cstdio>

#include "e2e/harness.h"

using e2e::GameSession;

namespace {

// The CPU seconds of the game's shell's children, from the "times" the shell wrote after them.
double children_cpu(const std::string &times)
{
    const std::size_t line = times.find('\n');
    int um = 0, sm = 0;
    double us = 0, ss = 0;
    if (line == std::string::npos || std::sscanf(times.c_str() + line + 1, "%dm%lfs %dm%lfs", &um, &us, &sm, &ss) != 4)
        return -1;
    return um * 60 + us + sm * 60 + ss;
}

// The quick way through creation, then the first key of the game is never given.
const char creation_keys[] = " Ended\nmbq \n";

} // namespace

TEST(InputEnd, TheGameEndsAsOnAHangUp)
{
    struct Case {
        const char *what;
        const char *input;
        bool plays; // the keys in keys.txt start a game before they run out
    } cases[] = {
        {"/dev/null", "</dev/null", false},
        {"a closed pipe", "true |", false},
        {"a file of keys", "<keys.txt", true},
        {"a pipe of keys", "cat keys.txt |", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GameSession game;
        game.input = c.input;
        game.after = "times > cpu.txt";
        game.write_file("keys.txt", c.plays ? creation_keys : "");
        game.start();
        ASSERT_TRUE(game.wait_exit()) << game.screen();
        EXPECT_EQ(game.exit_status(), 0);
        EXPECT_FALSE(game.exists("running.mrv"));
        EXPECT_EQ(game.exists("morvane/save/Ended.sav"), c.plays);
        // Start-up and creation on the sanitizer build take well under this; a read that
        // spins takes all it gets.
        const double cpu = children_cpu(game.file("cpu.txt"));
        EXPECT_GE(cpu, 0) << game.file("cpu.txt");
        EXPECT_LT(cpu, 5) << game.file("cpu.txt");
        EXPECT_NO_SANITIZER_REPORT(game);
    }
}
