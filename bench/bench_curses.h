#pragma once
// Curses opened without a terminal for benchmarks that draw: the game's screen set-up writing
// to /dev/null. The keys come from a file of Escapes, so that a (more) or a question the timed
// part should never reach is answered and shows in keys_read() instead of waiting for ever at
// the end of the input.
#include <curses.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ui/message.h"
#include "ui/screen.h"

struct BenchCurses {
    FILE *out = nullptr, *in = nullptr;
    SCREEN *screen = nullptr;
    bool open(int lines = 25, int cols = 80)
    {
        // Messages queued so far would be drawn and could ask for "(more)".
        msg.notice();
        out = std::fopen("/dev/null", "w");
        in = escapes();
        screen = out && in ? newterm("screen", out, in) : nullptr;
        if (!screen)
            return false;
        set_term(screen);
        resizeterm(lines, cols);
        my_setupscr();
        return true;
    }
    // Keys the game has read since open: 0 unless something asked or waited.
    long keys_read() const { return in ? lseek(fileno(in), 0, SEEK_CUR) : 0; }
    ~BenchCurses()
    {
        if (screen) {
            my_endwin();
            delscreen(screen);
        }
        if (out)
            std::fclose(out);
        if (in)
            std::fclose(in);
    }

private:
    // An unlinked scratch file of a million Escapes, read from its start.
    static FILE *escapes()
    {
        char name[] = "/tmp/morvane-bench-keys-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            return nullptr;
        unlink(name);
        const std::vector<char> keys(1 << 20, 27);
        if (write(fd, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()) || lseek(fd, 0, SEEK_SET) != 0) {
            close(fd);
            return nullptr;
        }
        return fdopen(fd, "r");
    }
};
