#pragma once
// Curses opened on a private pseudo-terminal at 80x25, for tests that draw or read keys.
//
//   class MyDrawTest : public CursesTest {};
//   TEST_F(MyDrawTest, Something) {
//       keys({'x', ' ', MKEY_DOWN});   // queued for my_getch, read in this order
//       type("\x1b");                  // raw bytes from the keyboard (escape sequences too)
//       ... code under test ...
//       EXPECT_EQ(row(1), "Hello");    // screen row 1 (rows and columns from 1), trailing blanks cut
//       EXPECT_EQ(text_at(5, 2, 3), "abc");
//       EXPECT_EQ(colour_at(5, 2), 2); // colortable index of the cell's attribute, -1 if none
//       output()                       // everything sent to the terminal so far
//       resize_terminal(100, 30);      // from another thread too, as are main_waits_for_key()
//                                      // and main_sleeps(): whether my_getch waits, and again
//   }
//
// The game state is the clean one of every unit test (support/game_state.h). SetUp runs
// my_setupscr, so the colour table and the screen globals are those of the game. my_getch
// keeps the queued keys
// (screen_keep_typeahead) instead of discarding them. A test that waits for a key nobody
// sends is killed after a minute (SIGALRM) rather than hanging the run.
#include <gtest/gtest.h>

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>

#include "core/base/hooks.h"
#include "ui/message.h"
#include "ui/screen.h"

class CursesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        struct winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        ioctl(master, TIOCSWINSZ, &ws);
        int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
        term = fdopen(slave, "r+");
        ASSERT_NE(term, nullptr);
        reader = std::thread([this] { drain(); });
        alarm(60);
        // "screen" flashes without xterm's 100 ms pause.
        screen = newterm("screen", term, term);
        ASSERT_NE(screen, nullptr);
        set_term(screen);
        resizeterm(25, 80);
        flushinp(); // resizeterm queues a resize key of its own
        // The game writes what changed itself, as it does on its own terminal.
        screen_output_to(fileno(term));
        my_setupscr();
        screen_keep_typeahead(true);
        game_hooks.redraw = nullptr;
        msg.update();
    }

    void TearDown() override
    {
        screen_keep_typeahead(false);
        game_hooks.redraw = nullptr;
        my_endwin();
        if (screen)
            delscreen(screen);
        screen = nullptr;
        alarm(0);
        stop = true;
        if (reader.joinable())
            reader.join();
        if (term)
            std::fclose(term);
        if (master >= 0)
            close(master);
    }

    // Keys for my_getch, first one first (special keys such as MKEY_DOWN too).
    void keys(std::initializer_list<int> list)
    {
        for (auto it = std::rbegin(list); it != std::rend(list); ++it)
            ungetch(*it);
    }

    // Bytes typed on the keyboard; they arrive after the queued keys().
    void type(const std::string &bytes)
    {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    std::string text_at(int x, int y, int len)
    {
        std::string s;
        for (int i = 0; i < len; i++)
            s += static_cast<char>(mvwinch(stdscr, y - 1, x - 1 + i) & A_CHARTEXT);
        return s;
    }

    std::string row(int y)
    {
        int cy, cx;
        getyx(stdscr, cy, cx);
        std::string s = text_at(1, y, COLS);
        wmove(stdscr, cy, cx);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    int colour_at(int x, int y)
    {
        int cy, cx;
        getyx(stdscr, cy, cx);
        chtype a = mvwinch(stdscr, y - 1, x - 1) & (A_COLOR | A_BOLD | A_BLINK);
        wmove(stdscr, cy, cx);
        for (int k = 0; k < 32; k++)
            if (colortable[k] == a)
                return k;
        return -1;
    }

    std::string output()
    {
        // The reader thread collects asynchronously: wait until the terminal has nothing
        // left for it, then one more of its polls, so what was drawn is all there.
        std::fflush(term);
        for (int k = 0; k < 1000; k++) {
            int queued = 0;
            if (ioctl(fileno(term), TIOCOUTQ, &queued) != 0 || queued == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Everything is in the reader's reach now; a poll of the reader's that ends with
        // nothing to read, after this point, has taken all of it. A fixed pause was not
        // enough on a busy machine.
        const unsigned mark = idle_polls.load();
        for (int k = 0; k < 5000 && idle_polls.load() == mark; k++)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::lock_guard<std::mutex> lock(output_mutex);
        return written;
    }

    // Changes the pseudo-terminal's size as a terminal window would and signals it.
    // Safe from any thread: it does not touch curses.
    void resize_terminal(int cols, int lines)
    {
        struct winsize ws{};
        ws.ws_row = static_cast<unsigned short>(lines);
        ws.ws_col = static_cast<unsigned short>(cols);
        ioctl(master, TIOCSWINSZ, &ws);
        kill(getpid(), SIGWINCH);
    }

    // Keyboard bytes the game has not read yet. Safe from any thread.
    int unread_input()
    {
        int n = 0;
        ioctl(fileno(term), FIONREAD, &n);
        return n;
    }

    // For another thread that acts while the test's own waits for a key: how often the test's
    // thread has gone to sleep, and whether it sleeps in a key wait now. After an event that
    // wakes it, it has dealt with it once it waits again with more sleeps than before.
    static long main_sleeps()
    {
        std::ifstream in("/proc/self/task/" + std::to_string(getpid()) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                return std::stol(line.substr(line.find(':') + 1));
        return -1;
    }

    static bool main_waits_for_key()
    {
        std::ifstream in("/proc/self/task/" + std::to_string(getpid()) + "/syscall");
        long nr = -1;
        return in >> nr && (nr == SYS_read || nr == SYS_ppoll);
    }

    // Polls until ready() holds, for at most 20 s.
    template <class F> static bool wait_until(F ready)
    {
        for (int i = 0; i < 10000; i++) {
            if (ready())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    int master = -1;
    FILE *term = nullptr;
    SCREEN *screen = nullptr;

private:
    // The terminal's output must be read, or curses blocks once the pty buffer is full.
    void drain()
    {
        char buf[4096];
        while (!stop) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) {
                idle_polls++;
                continue;
            }
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0)
                continue;
            std::lock_guard<std::mutex> lock(output_mutex);
            written.append(buf, static_cast<std::size_t>(n));
        }
    }

    std::thread reader;
    std::atomic<bool> stop{false};
    std::atomic<unsigned> idle_polls{0};
    std::mutex output_mutex;
    std::string written;
};
