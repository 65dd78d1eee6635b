// The key wait on the game's own input: once the input has ended it ends the game as a
// hang-up does, and nothing else that wakes it is taken for that end.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/base/errors.h"
#include "core/base/hooks.h"
#include "ui/curses_fixture.h"
#include "ui/screen.h"
#include "ui/screen_parts.h"

namespace {

using UiKeyWait = CursesTest;

// What the hang-up hook does here instead of ending the process.
struct hung_up {};
void throw_hung_up()
{
    throw hung_up{};
}

TEST_F(UiKeyWait, InputThatEndsEndsTheGameAsAHangUp)
{
    struct Case {
        const char *what;
        FILE *(*open)(); // the input, holding the keys "ab" or nothing
        bool keys;
    } cases[] = {
        {"a file of keys", [] {
             FILE *f = std::tmpfile();
             std::fputs("ab", f);
             std::rewind(f);
             return f;
         }, true},
        {"/dev/null", [] { return std::fopen("/dev/null", "r"); }, false},
        {"a pipe of keys, closed", [] {
             int fds[2];
             if (pipe(fds) != 0)
                 return static_cast<FILE *>(nullptr);
             (void)!write(fds[1], "ab", 2);
             close(fds[1]);
             return fdopen(fds[0], "r");
         }, true},
    };
    my_endwin();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FILE *in = c.open();
        ASSERT_NE(in, nullptr);
        // A screen of its own on the terminal, as the game opens it, reading from the input.
        SCREEN *own = newterm("screen", term, in);
        ASSERT_NE(own, nullptr);
        set_term(own);
        screen_output_to(fileno(term));
        my_setupscr();
        wait_input_fd(fileno(in));
        game_hooks.hangup = throw_hung_up;
        if (c.keys) {
            EXPECT_EQ(my_getch(), 'a');
            EXPECT_EQ(my_getch(), 'b');
        }
        EXPECT_THROW(my_getch(), hung_up);
        HANGUP_PENDING = 0;
        game_hooks.hangup = nullptr;
        wait_input_fd(-1);
        my_endwin();
        delscreen(own);
        std::fclose(in);
    }
    set_term(screen);
}

// An Escape alone, the start of a key sequence and signals that wake the wait with nothing
// to read all leave the input going on.
TEST_F(UiKeyWait, NothingElseIsTakenForTheEnd)
{
    struct sigaction interrupt{}, before{};
    interrupt.sa_handler = [](int) { SIGINT_PENDING = 1; };
    sigaction(SIGINT, &interrupt, &before);
    struct Case {
        const char *what;
        int signal;        // sent while the game waits with nothing to read, or 0
        std::string typed; // then typed
        std::vector<int> keys;
    } cases[] = {
        {"an Escape alone", 0, "\x1b", {27}},
        {"the start of a key sequence", 0, "\x1bO", {27, 'O'}},
        {"a resize", SIGWINCH, "q", {'q'}},
        {"an interrupt, its question answered no", SIGINT, "nq", {'q'}},
    };
    wait_input_fd(fileno(term));
    game_hooks.hangup = throw_hung_up;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::thread keyboard([&] {
            wait_until(main_waits_for_key);
            if (c.signal) {
                const long sleeps = main_sleeps();
                kill(getpid(), c.signal);
                wait_until([&] { return main_sleeps() > sleeps && main_waits_for_key(); });
            }
            type(c.typed);
        });
        for (int key : c.keys)
            EXPECT_NO_THROW(EXPECT_EQ(my_getch_next(), key));
        keyboard.join();
    }
    game_hooks.hangup = nullptr;
    wait_input_fd(-1);
    sigaction(SIGINT, &before, nullptr);
}

} // namespace
