#pragma once
// Curses opened on /dev/null for benchmarks that draw: the game's screen set-up without a terminal.
#include <curses.h>

#include <cstdio>

#include "ui/message.h"
#include "ui/screen.h"

struct BenchCurses {
    FILE *out = nullptr, *in = nullptr;
    SCREEN *screen = nullptr;
    bool open()
    {
        // Messages queued so far would be drawn and could ask for "(more)".
        msg.notice();
        out = std::fopen("/dev/null", "w");
        in = std::fopen("/dev/null", "r");
        screen = out && in ? newterm("screen", out, in) : nullptr;
        if (!screen)
            return false;
        set_term(screen);
        resizeterm(25, 80);
        my_setupscr();
        return true;
    }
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
};
