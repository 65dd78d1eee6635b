// Opening and closing the screen, and the game's colours on it.
#include "ui/screen.h"

#include <curses.h>

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/table.h"
#include "ui/screen_input.h"
#include "ui/screen_parts.h"
#include "ui/text.h"

int16_t numcolors;

unsigned long colortable[C_COUNT + 1];

namespace {

constexpr keyed_row<const char *> colour_name_rows[] = {
    {C_BLACK, "black"},
    {C_RED, "red"},
    {C_GREEN, "green"},
    {C_YELLOW, "yellow"},
    {C_BLUE, "blue"},
    {C_MAGENTA, "magenta"},
    {C_CYAN, "cyan"},
    {C_WHITE, "white"},
    {C_GRAY, "gray"},
    {C_LRED, "light red"},
    {C_LGREEN, "light green"},
    {C_LYELLOW, "light yellow"},
    {C_LBLUE, "light blue"},
    {C_LMAGENTA, "light magenta"},
    {C_LCYAN, "light cyan"},
    {C_LWHITE, "light white"},
    {C_BLACK_BLINK, "black blinking"},
    {C_RED_BLINK, "red blinking"},
    {C_GREEN_BLINK, "green blinking"},
    {C_YELLOW_BLINK, "yellow blinking"},
    {C_BLUE_BLINK, "blue blinking"},
    {C_MAGENTA_BLINK, "magenta blinking"},
    {C_CYAN_BLINK, "cyan blinking"},
    {C_WHITE_BLINK, "white blinking"},
    {C_GRAY_BLINK, "gray blinking"},
    {C_LRED_BLINK, "light red blinking"},
    {C_LGREEN_BLINK, "light green  blinking"},
    {C_LYELLOW_BLINK, "light yellow blinking"},
    {C_LBLUE_BLINK, "light blue blinking"},
    {C_LMAGENTA_BLINK, "light magenta blinking"},
    {C_LCYAN_BLINK, "light cyan blinking"},
    {C_LWHITE_BLINK, "light white blinking"},
};

} // namespace

constexpr std::array<const char *, C_COUNT> color_names = dense_table<colour_name_rows>();

namespace {

bool screen_open;
int flow_fd = -1;   // the terminal whose flow control the game turned off
tcflag_t flow_bits; // its flow-control bits as they were
char stop_reason[1024];

void init_colors()
{
    static const short ct[8] = {COLOR_BLACK, COLOR_RED,     COLOR_GREEN, COLOR_YELLOW,
                                COLOR_BLUE,  COLOR_MAGENTA, COLOR_CYAN,  COLOR_WHITE};
    numcolors = 8;
    start_color();
    for (int k = 0; k < 8; k++) {
        init_pair(static_cast<short>(k + 1), ct[k], COLOR_BLACK);
        unsigned long pair = COLOR_PAIR(k + 1);
        colortable[k] = pair;
        colortable[8 + k] = pair | A_BOLD;
        colortable[16 + k] = pair | A_BLINK;
        colortable[24 + k] = pair | A_BOLD | A_BLINK;
    }
    colours_changed();
}

void show_colour_test()
{
    // More lines than a screen holds: text that would leave no row for a (more) below it
    // goes on the next page.
    const auto make_room = [](int rows) {
        if (my_gety() + rows <= SCREEN_LINES)
            return;
        showmore(false, false);
        my_clrscr();
    };
    my_clrscr();
    my_setcolor(C_LWHITE);
    my_addstr("This text should be LIGHT WHITE and the rest colors should be:\n\n");
    for (int k = 0; k < C_COUNT; k++) {
        make_room(1);
        my_setcolor(k);
        my_addstr("########## ");
        my_setcolor(k & 15);
        my_printw("%s\n", color_names[k]);
    }
    make_room(2);
    my_setcolor(C_LWHITE);
    my_addstr("If any line differs from its name, please write to the authors by e-mail "
              "which ones and what terminal you use.\n");
    showmore(false, false);
}

} // namespace

bool screen_isopen()
{
    return screen_open && stdscr != nullptr;
}

void my_initscr()
{
    // initscr would print its own message and exit on a terminal it cannot use.
    if (!newterm(nullptr, stdout, stdin)) {
        std::fputs("Can't init the screen!\n", stderr);
        std::exit(1);
    }
    int lines, cols;
    getmaxyx(stdscr, lines, cols);
    if (lines < SCREEN_NEEDLINES || cols < SCREEN_NEEDCOLS) {
        endwin();
        std::fprintf(stderr, "Legend of Morvane needs a terminal of at least %dx%d (this one is %dx%d).\n",
                     SCREEN_NEEDCOLS, SCREEN_NEEDLINES, cols, lines);
        std::exit(1);
    }
    wait_input_fd(STDIN_FILENO);
    screen_output_to(STDOUT_FILENO);
    my_setupscr();
    screen_noflowcontrol(STDIN_FILENO);
}

void screen_noflowcontrol(int fd)
{
    termios t;
    if (!screen_isopen() || fd < 0 || tcgetattr(fd, &t) != 0)
        return;
    flow_bits = t.c_iflag & (IXON | IXOFF);
    t.c_iflag &= ~(IXON | IXOFF);
    if (tcsetattr(fd, TCSANOW, &t) != 0)
        return;
    flow_fd = fd;
    // Curses keeps this as the game's mode: it comes back after a suspend, too.
    def_prog_mode();
}

void my_setupscr()
{
    screen_open = true;
    resize_reset();
    // Until a screen has once been ended and taken up again, this curses writes every cursor
    // movement out on its own; one such round before anything is drawn makes one refresh one
    // write. Nothing has been shown yet, so the player sees nothing of it.
    endwin();
    wrefresh(stdscr);
    flash();
    // Sizes and input modes come before the colours: the colour test waits for a key.
    read_size();
    cbreak();
    noecho();
    keys_setup();
    // The screen starts blank, on the terminal as in the game's cells.
    werase(stdscr);
    wrefresh(stdscr);
    if (has_colors())
        init_colors();
    output_start();
    if (has_colors() && CONFIGVARS.DEBUGMODE)
        show_colour_test();
}

void screen_stop_reason(const char *text)
{
    if (text)
        std::snprintf(stop_reason, sizeof stop_reason, "%s", text);
}

void my_endwin()
{
    if (!screen_isopen())
        return;
    input_closing();
    echo();
    curses_takes_over();
    keys_close();
    endwin();
    screen_open = false;
    output_close();
    // Curses gives back the terminal's modes of before; the flow control is made sure of.
    termios t;
    if (flow_fd >= 0 && tcgetattr(flow_fd, &t) == 0) {
        t.c_iflag = (t.c_iflag & ~(IXON | IXOFF)) | flow_bits;
        tcsetattr(flow_fd, TCSANOW, &t);
    }
    flow_fd = -1;
    if (stop_reason[0]) {
        std::fprintf(stderr, "%s\n", stop_reason);
        stop_reason[0] = 0;
    }
}

void screen_force_size(int lines, int cols)
{
    // Curses takes the size from these over the terminal's own, also at its next resize.
    char text[16];
    std::snprintf(text, sizeof text, "%d", lines);
    setenv("LINES", text, 1);
    std::snprintf(text, sizeof text, "%d", cols);
    setenv("COLUMNS", text, 1);
    if (!screen_isopen())
        return;
    resizeterm(lines, cols);
    // The whole terminal is cleared at the next commit: it may be larger than the screen and
    // keep cells of a larger one.
    clearok(curscr, TRUE);
}
