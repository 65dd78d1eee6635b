// The cells the game wants and the cells it sent, and the commit that sends the difference.
#include <curses.h>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "ui/screen_parts.h"

namespace {

struct output {
    int fd = -1;      // the terminal, when the game writes to it itself
    bool ours = false; // the terminal has what the commit needs; else curses sends everything
    bool repaint = false;
    cell_grid wanted, sent;
    screen_diff diff;
    terminal_state term;
    // Curses does not know where the cursor is: the game wrote since curses last did.
    bool curses_lost = false;
    // The cursor as curses' idea of the screen last took it.
    int staged_y = -1, staged_x = -1;
    // The look curses takes the terminal to be in: a commit leaves the look of its last cell
    // on, and curses is told of it, so that it switches from there when it writes.
    screen_cell told = 0;
    std::string out;
    // Curses' window as a window of its own on the same cells: reading it moves only its own
    // cursor, so the window's cursor keeps what curses knows of it (that it wrapped).
    WINDOW *reader = nullptr;
};
output o;

const char *cap(const char *name)
{
    char *s = tigetstr(name);
    return s == reinterpret_cast<char *>(-1) ? nullptr : s;
}

bool flag(const char *name)
{
    return tigetflag(name) > 0;
}

std::string format_cap(const char *capability, int a, int b)
{
    // The interpreter costs a hundred times more, and a commit may need tens of new moves.
    std::string plain;
    if (format_plain(capability, a, b, plain))
        return plain;
    const char *s = tiparm(capability, a, b);
    return s ? s : "";
}

int discard(int ch)
{
    return ch;
}

// Curses is told the look the terminal is in, without writing anything, as if it had sent
// it: before it writes (curses_takes_over) and when the game is stopped (C-z), as its own
// handler then ends curses, which turns the attributes off with its own bytes.
void tell_curses(screen_cell look)
{
    if (look == o.told)
        return;
    vidputs(look, discard);
    o.told = look;
}

struct sigaction curses_stop{};
volatile sig_atomic_t resumed = 0;

void on_stop(int sig)
{
    if (o.ours && o.term.colours_known)
        tell_curses(o.term.look);
    curses_stop.sa_handler(sig);
    // Back, and curses has painted the screen: the next commit starts from its plain look,
    // the cursor where it left it.
    resumed = 1;
}

// Once, in front of curses' own handler of a stop, which puts back what it found after it.
void handle_stop()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    struct sigaction ours{};
    if (sigaction(SIGTSTP, nullptr, &curses_stop) != 0 || curses_stop.sa_handler == SIG_DFL ||
        curses_stop.sa_handler == SIG_IGN || (curses_stop.sa_flags & SA_SIGINFO))
        return;
    ours = curses_stop;
    ours.sa_handler = on_stop;
    sigaction(SIGTSTP, &ours, nullptr);
}

int pair_shift()
{
    int shift = 0;
    while (shift < 32 && !((static_cast<chtype>(COLOR_PAIR(1)) >> shift) & 1))
        shift++;
    return shift;
}

terminal_caps read_caps()
{
    terminal_caps c;
    c.format = format_cap;
    c.cup = cap("cup");
    c.home = cap("home");
    c.cr = cap("cr");
    c.cub1 = cap("cub1");
    c.cuf1 = cap("cuf1");
    c.cuu1 = cap("cuu1");
    c.cud1 = cap("cud1");
    c.cub = cap("cub");
    c.cuf = cap("cuf");
    c.cuu = cap("cuu");
    c.cud = cap("cud");
    c.hpa = cap("hpa");
    c.vpa = cap("vpa");
    c.sgr0 = cap("sgr0");
    c.bold = cap("bold");
    c.blink = cap("blink");
    c.rev = cap("rev");
    c.smam = cap("smam");
    c.rmam = cap("rmam");
    c.am = flag("am");
    c.xenl = flag("xenl");
    c.msgr = flag("msgr");
    // A line feed moves straight down unless the output translates it (curses' mode does not).
    termios t;
    const bool modes = o.fd >= 0 && tcgetattr(o.fd, &t) == 0;
    c.lf_returns = !(modes && !((t.c_oflag & OPOST) && (t.c_oflag & ONLCR)));
    // Tabs, to the stops every `it` columns the terminal starts with (as curses takes them),
    // unless the output turns them into blanks.
    c.ht = cap("ht");
    const int every = tigetnum("it");
    c.tabs = modes && !((t.c_oflag & OPOST) && (t.c_oflag & TABDLY) == TAB3) && every > 0 ? every : 0;
    c.bits = {A_CHARTEXT, A_BOLD, A_BLINK, A_REVERSE, A_COLOR, pair_shift()};
    if (has_colors()) {
        c.setaf = cap("setaf");
        c.setab = cap("setab");
        // The pairs of the game's colour table; pair 0 is what curses draws plain cells in.
        int pairs = 1;
        for (unsigned long attrs : colortable)
            pairs = std::max(pairs, static_cast<int>(PAIR_NUMBER(attrs)) + 1);
        for (int p = 0; p < pairs; p++) {
            short fg = COLOR_WHITE, bg = COLOR_BLACK;
            pair_content(static_cast<short>(p), &fg, &bg);
            c.fg.push_back(fg);
            c.bg.push_back(bg);
        }
    }
    return c;
}

void send(const std::string &bytes)
{
    if (bytes.empty())
        return;
    o.curses_lost = true;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(o.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // a terminal that has gone: the key wait notices
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

void screen_output_to(int fd)
{
    o.fd = fd;
}

cell_grid &wanted_cells()
{
    return o.wanted;
}

screen_cell blank_cell()
{
    return ' ';
}

void window_size(int &rows, int &cols)
{
    getmaxyx(stdscr, rows, cols);
}

namespace {

// Cells of the window's size and what the terminal offers.
void output_size()
{
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    if (o.reader)
        delwin(o.reader);
    o.reader = derwin(stdscr, rows, cols, 0, 0);
    o.wanted.resize(rows, cols, blank_cell());
    const terminal_caps caps = read_caps();
    o.ours = o.fd >= 0 && caps.cup && caps.sgr0 && (!has_colors() || (caps.setaf && caps.setab));
    diff_setup(o.diff, caps, rows, cols);
    o.diff.keep_look = true;
    handle_stop();
}

} // namespace

void output_start()
{
    output_size();
    o.sent = o.wanted;
    o.wanted.untouch();
    // The terminal's blanks are in its own colours until curses has painted them in the
    // game's: the first commit lets it.
    o.repaint = true;
    int y, x;
    getyx(stdscr, y, x);
    o.term = {y, x, 0, false};
    o.told = 0;
    o.curses_lost = false;
}

void output_resized()
{
    output_size();
    take_rows(0, o.wanted.rows - 1);
    o.sent = o.wanted;
    o.repaint = true;
    // A resize may have moved the cursor, as curses knows it and as the game does.
    o.term = {-1, -1, 0, false};
    o.curses_lost = o.ours;
}

void take_rows(int first, int last)
{
    cell_grid &w = o.wanted;
    if (first < 0)
        first = 0;
    if (last >= w.rows)
        last = w.rows - 1;
    if (first > last)
        return;
    int y, x;
    getyx(stdscr, y, x);
    WINDOW *from = o.reader ? o.reader : stdscr;
    // The end mark curses puts after a row falls on the first cell of the next, or on the
    // spare cell after the last row.
    const screen_cell after = w.row(last)[w.cols];
    w.sum -= w.rows_sum(first, last);
    for (int r = first; r <= last; r++) {
        mvwinchnstr(from, r, 0, reinterpret_cast<chtype *>(w.row(r)), w.cols);
        w.touch(r, 0, w.cols - 1);
    }
    w.row(last)[w.cols] = after;
    w.sum += w.rows_sum(first, last);
    if (from == stdscr)
        wmove(stdscr, y, x);
}

void repaint_all()
{
    o.repaint = true;
}

void screen_repaint()
{
    if (screen_isopen())
        repaint_all();
}

void screen_cleared()
{
    if (o.ours)
        return;
    o.repaint = true;
    commit();
}

void commit()
{
    if (resumed) {
        resumed = 0;
        o.term = {-1, -1, 0, false};
        o.told = 0;
    }
    int y, x;
    getyx(stdscr, y, x);
    if (!o.ours || o.repaint || !diff_can_send(o.diff, o.wanted, o.sent)) {
        // Curses paints the whole screen (or, on a terminal the game does not write to
        // itself, everything): it must know where the cursor is, and afterwards the terminal
        // shows the window as it is.
        wnoutrefresh(stdscr);
        curses_takes_over();
        if (o.repaint)
            clearok(curscr, TRUE);
        doupdate();
        o.repaint = false;
        o.sent.cells = o.wanted.cells;
        o.wanted.untouch();
        getyx(stdscr, y, x);
        // Curses leaves the terminal in the plain look.
        o.term = {y, x, 0, false};
        o.told = 0;
        o.curses_lost = false;
        o.staged_y = y;
        o.staged_x = x;
        return;
    }
    // Curses keeps its own idea of the screen up to date as well, which it paints by itself
    // when the game comes back from a suspend; what was drawn is in the rows of the wanted
    // cells touched since the last commit.
    if (o.wanted.top <= o.wanted.bottom || y != o.staged_y || x != o.staged_x) {
        wnoutrefresh(stdscr);
        o.staged_y = y;
        o.staged_x = x;
    }
    o.out.clear();
    diff_screen(o.diff, o.wanted, o.sent, y, x, o.term, o.out);
    send(o.out);
}

void curses_takes_over()
{
    if (!o.curses_lost)
        return;
    o.curses_lost = false;
    // Curses is told the look a commit ended in, colours and all, and the cursor with a move
    // of its own. That goes out through stdio's standard output, at once and before curses'
    // own output; on a terminal elsewhere (a test's), standard output is that terminal
    // meanwhile.
    if (o.term.row < 0 || o.term.col < 0)
        o.term.row = o.term.col = 0;
    if (o.term.colours_known)
        tell_curses(o.term.look);
    std::fflush(stdout);
    const int saved = o.fd != STDOUT_FILENO ? dup(STDOUT_FILENO) : -1;
    if (saved >= 0)
        dup2(o.fd, STDOUT_FILENO);
    mvcur(-1, -1, o.term.row, o.term.col);
    std::fflush(stdout);
    if (saved >= 0) {
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
}

int output_fd()
{
    return o.fd;
}

void output_close()
{
    o.fd = -1;
    o.ours = false;
    if (o.reader)
        delwin(o.reader);
    o.reader = nullptr;
}
