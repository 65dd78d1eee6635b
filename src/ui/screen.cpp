#include "ui/screen.h"

#include <curses.h>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/errors.h"
#include "core/base/hooks.h"
#include "core/base/table.h"
#include "ui/text.h"

int16_t SCREEN_LINES = 25;
int16_t SCREEN_COLS = 80;
int16_t MAPWIN_SIZEX = 60;
int16_t MAPWIN_SIZEY = 20;
int16_t MINSIZEX = MINSIZEX_LEAST;
int16_t MINSIZEY = MINSIZEY_LEAST;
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

const char *const keyname_ctrl[28] = {
    "?-?", "C-a", "C-b", "C-c", "C-d", "C-e", "C-f", "C-g", "C-h", "C-i", "C-j", "C-k", "C-l", "C-m",
    "C-n", "C-o", "C-p", "C-q", "C-r", "C-s", "C-t", "C-u", "C-v", "C-w", "C-x", "C-y", "C-z", "ESC",
};

const char *const keyname_func[20] = {
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
    "F11", "F12", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20",
};

const int MKEY_DOWN = KEY_DOWN, MKEY_UP = KEY_UP, MKEY_LEFT = KEY_LEFT, MKEY_RIGHT = KEY_RIGHT;
const int MKEY_HOME = KEY_HOME, MKEY_END = KEY_END, MKEY_NPAGE = KEY_NPAGE, MKEY_PPAGE = KEY_PPAGE;
// ncurses reports the keypad Enter as KEY_ENTER as well.
const int MKEY_ENTER = KEY_ENTER, MKEY_KPENTER = KEY_ENTER, MKEY_RESIZE = KEY_RESIZE;
const int MKEY_A1 = KEY_A1, MKEY_A3 = KEY_A3, MKEY_B2 = KEY_B2, MKEY_C1 = KEY_C1, MKEY_C3 = KEY_C3;


namespace {

void refresh_now();
void curses_takes_over();

bool screen_open;
unsigned clears;
bool keep_typeahead;
bool too_small;
bool in_interrupt;
int input_fd = -1; // the terminal's input when the game opened it itself
int keep_rows;     // top rows an interrupt question gives back (a waiting prompt there)
int flow_fd = -1;  // the terminal whose flow control the game turned off
tcflag_t flow_bits; // its flow-control bits as they were
screen_page *open_page; // the innermost page that draws itself

// Escape must come through at once; the rest of a key sequence arrives within this time.
constexpr int ESCAPE_DELAY_MS = 25;

// A terminal that has gone is looked at again after this pause rather than in a busy loop.
constexpr int GONE_PAUSE_MS = 100;

// The signals whose handlers must end a wait for a key: they only set a flag, which the
// key loop looks at once the wait has ended.
constexpr int WAKE_SIGNALS[] = {SIGINT, SIGHUP, SIGTERM, SIGWINCH};

attr_t attr_of(int colour)
{
    if (colour < 0 || colour > C_COUNT)
        colour = C_WHITE;
    return static_cast<attr_t>(colortable[colour]);
}

void read_size()
{
    int lines, cols;
    getmaxyx(stdscr, lines, cols);
    SCREEN_LINES = static_cast<int16_t>(lines);
    SCREEN_COLS = static_cast<int16_t>(cols);
    MAPWIN_SIZEX = 60;
    MAPWIN_SIZEY = static_cast<int16_t>(SCREEN_LINES - 5);
    MINSIZEX = MINSIZEX_LEAST;
    MINSIZEY = static_cast<int16_t>(SCREEN_LINES - 4);
    if (MAPWIN_SIZEY > 60)
        MAPWIN_SIZEY = 55;
}

bool size_ok()
{
    return SCREEN_LINES >= SCREEN_NEEDLINES && SCREEN_COLS >= SCREEN_NEEDCOLS;
}

// What the screen showed before the window became too small; it comes back once the
// window is large enough, since not every page can draw itself again. Curses cuts the
// screen to the new size as soon as it hears of a resize, so the game's own handler stands
// in front of curses's: the screen is copied while still whole, and then curses is told.
std::vector<std::vector<chtype>> before_resize, covered;
volatile std::sig_atomic_t resize_signalled;
void (*curses_on_resize)(int);

void note_resize(int)
{
    resize_signalled = 1;
}

void copy_screen(std::vector<std::vector<chtype>> &rows)
{
    int y, x;
    getyx(stdscr, y, x);
    rows.assign(static_cast<std::size_t>(LINES), std::vector<chtype>(static_cast<std::size_t>(COLS) + 1, 0));
    for (int r = 0; r < LINES; r++)
        mvwinchnstr(stdscr, r, 0, rows[static_cast<std::size_t>(r)].data(), COLS);
    wmove(stdscr, y, x);
}

// Without a handler of curses's own (a screen opened on something not a terminal), resizes
// come from the caller alone and nothing is copied ahead of them.
void stand_before_curses()
{
    struct sigaction now {};
    if (sigaction(SIGWINCH, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) || now.sa_handler == SIG_DFL ||
        now.sa_handler == SIG_IGN || now.sa_handler == note_resize)
        return;
    curses_on_resize = now.sa_handler;
    now.sa_handler = note_resize;
    sigaction(SIGWINCH, &now, nullptr);
}

// Hands curses a resize signalled meanwhile, once the screen is copied.
void pass_on_resize()
{
    if (!resize_signalled || !curses_on_resize)
        return;
    resize_signalled = 0;
    if (!too_small)
        copy_screen(before_resize);
    curses_on_resize(SIGWINCH);
}

// A resize that came without the signal leaves only what curses kept of the screen.
void cover_screen()
{
    if (before_resize.empty())
        copy_screen(covered);
    else
        covered.swap(before_resize);
}

void uncover_screen()
{
    werase(stdscr);
    const int rows = std::min(LINES, static_cast<int>(covered.size()));
    for (int r = 0; r < rows; r++) {
        const std::vector<chtype> &row = covered[static_cast<std::size_t>(r)];
        mvwaddchnstr(stdscr, r, 0, row.data(), std::min(COLS, static_cast<int>(row.size()) - 1));
    }
    covered.clear();
}

// Not a clear of the page below: that comes back when the window is large enough again.
void show_too_small()
{
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    char line[128];
    std::snprintf(line, sizeof line, "Please make the window at least %dx%d (now %dx%d).",
                  SCREEN_NEEDCOLS, SCREEN_NEEDLINES, SCREEN_COLS, SCREEN_LINES);
    mvwaddnstr(stdscr, 0, 0, line, SCREEN_COLS > 1 ? SCREEN_COLS - 1 : 1);
    refresh_now();
}

void handle_resize()
{
    read_size();
    if (!size_ok()) {
        if (!too_small)
            cover_screen();
        too_small = true;
        before_resize.clear();
        show_too_small();
        return;
    }
    if (too_small)
        uncover_screen();
    too_small = false;
    before_resize.clear();
    clearok(curscr, TRUE);
    // A page that draws itself does so; otherwise the game draws its screen again, or leaves
    // what is there when the page is another's.
    if (open_page)
        open_page->redraw();
    else if (game_hooks.redraw)
        game_hooks.redraw();
    refresh_now();
}

// Once the terminal has gone, every read fails at once: treat it as the hang-up it is
// instead of spinning.
void terminal_gone()
{
    std::raise(SIGHUP);
    napms(GONE_PAUSE_MS);
}

// The next key, KEY_RESIZE, or ERR once a wake signal came or the terminal has gone.
// `pending` says whether a flag the caller looks at is already set: then nothing is read.
// The process sleeps until one of these happens, with no time-out. The wake signals are
// held back from the look at the flags to the wait, which lets them in again, so one that
// comes in between still ends the wait instead of being noticed only at the next key.
int wait_key(bool (*pending)())
{
    // Curses refreshes a window drawn on since its last refresh before it reads.
    if (is_wintouched(stdscr) || (stdscr->_flags & _HASMOVED))
        refresh_now();
    if (input_fd < 0) {
        // A terminal the game did not open itself: a plain blocking read, which the wake
        // signals (installed without SA_RESTART) interrupt.
        if (pending && pending())
            return ERR;
        pass_on_resize();
        wtimeout(stdscr, -1);
        return wgetch(stdscr);
    }
    sigset_t wake, old;
    sigemptyset(&wake);
    for (int sig : WAKE_SIGNALS)
        sigaddset(&wake, sig);
    sigprocmask(SIG_BLOCK, &wake, &old);
    int key = ERR;
    if (!(pending && pending())) {
        pass_on_resize();
        // Keys curses has read ahead are not seen by ppoll: take those first.
        wtimeout(stdscr, 0);
        key = wgetch(stdscr);
        if (key == ERR) {
            pollfd p{input_fd, POLLIN, 0};
            const bool gone = ppoll(&p, 1, nullptr, &old) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
            sigprocmask(SIG_SETMASK, &old, nullptr);
            if (gone)
                terminal_gone();
            return ERR;
        }
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return key;
}

bool interrupt_pending()
{
    return SIGINT_PENDING && !too_small;
}

// What a key loop looks at before it waits: a hang-up that came in between must end the
// wait as well, or the loop would sleep on until the next key.
bool key_flags_pending()
{
    return HANGUP_PENDING || interrupt_pending();
}

bool hangup_pending()
{
    return HANGUP_PENDING;
}

// The top ends the game on a hang-up; without its hook the signal is only cleared.
void hang_up()
{
    if (game_hooks.hangup)
        game_hooks.hangup();
    HANGUP_PENDING = 0;
}

// Reads keys until the window is large enough again; nothing else is drawn meanwhile.
void wait_for_size()
{
    while (too_small) {
        if (HANGUP_PENDING)
            hang_up();
        if (wait_key(hangup_pending) == KEY_RESIZE)
            handle_resize();
    }
}

// The interrupt question. The rows a waiting prompt asked to keep come back after a "no";
// the question itself may ask for more of them (all, over a page).
void ask_interrupt()
{
    in_interrupt = true;
    const int kept = keep_rows;
    std::vector<std::vector<chtype>> saved(static_cast<std::size_t>(LINES), std::vector<chtype>(COLS + 1));
    int y, x;
    getyx(stdscr, y, x);
    const attr_t attr = static_cast<attr_t>(getattrs(stdscr));
    for (int r = 0; r < LINES; r++)
        mvwinchnstr(stdscr, r, 0, saved[r].data(), COLS);
    if (game_hooks.interrupt)
        game_hooks.interrupt();
    const int rows = keep_rows < LINES ? keep_rows : LINES;
    keep_rows = kept;
    for (int r = 0; r < rows; r++)
        mvwaddchnstr(stdscr, r, 0, saved[r].data(), COLS);
    wmove(stdscr, y, x);
    wattrset(stdscr, attr);
    refresh_now();
    in_interrupt = false;
}

unsigned colours_version;

// How this curses keeps a row of a window: its cells and the range changed since the last
// refresh. The layout is checked against the library when the screen is set up (lines_check)
// before anything relies on it.
struct screen_line {
    chtype *text;
    short firstchar, lastchar, oldindex;
};
bool direct_lines;

// The turn's refresh, written by the game itself: the changed cells of the screen curses is
// about to send, each at its place with its attributes, in one write. Curses stays the owner
// of everything else (clearing, line input, resizes, the end); its idea of the screen is kept
// up to date cell by cell, and its idea of the cursor is set right before it writes again.
struct fast_output {
    int fd = -1;                // the terminal, when the game opened it itself
    bool ok = false;            // the terminal has what this needs
    bool curses_lost = false;   // curses does not know where the cursor is
    const char *cup = nullptr, *sgr0 = nullptr, *setaf = nullptr, *setab = nullptr, *op = nullptr;
    const char *bold = nullptr, *blink = nullptr, *rev = nullptr;
    std::unordered_map<chtype, std::string> looks; // attribute -> what selects it
    std::string normal;                            // the attributes curses leaves behind
    std::string out;
};
fast_output fast;
constexpr chtype FAST_ATTRS = A_COLOR | A_BOLD | A_BLINK | A_REVERSE;

const char *cap(const char *name)
{
    char *s = tigetstr(name);
    return s == reinterpret_cast<char *>(-1) ? nullptr : s;
}

void fast_setup()
{
    fast.ok = false;
    fast.looks.clear();
    if (fast.fd < 0 || !direct_lines)
        return;
    fast.cup = cap("cup");
    fast.sgr0 = cap("sgr0");
    fast.setaf = cap("setaf");
    fast.setab = cap("setab");
    fast.op = cap("op");
    fast.bold = cap("bold");
    fast.blink = cap("blink");
    fast.rev = cap("rev");
    if (!fast.cup || !fast.sgr0 || (has_colors() && (!fast.setaf || !fast.setab)))
        return;
    // Curses ends each refresh in the plain attributes, in the colours of pair 0.
    fast.normal = fast.sgr0;
    if (has_colors()) {
        if (fast.op)
            fast.normal += fast.op;
        fast.normal += tiparm(fast.setaf, COLOR_WHITE);
        fast.normal += tiparm(fast.setab, COLOR_BLACK);
    }
    fast.ok = true;
}

const std::string &fast_look(chtype attrs)
{
    auto it = fast.looks.find(attrs);
    if (it != fast.looks.end())
        return it->second;
    std::string seq = fast.sgr0;
    if ((attrs & A_BOLD) && fast.bold)
        seq += fast.bold;
    if ((attrs & A_BLINK) && fast.blink)
        seq += fast.blink;
    if ((attrs & A_REVERSE) && fast.rev)
        seq += fast.rev;
    if (has_colors()) {
        short fg = COLOR_WHITE, bg = COLOR_BLACK;
        const int pair = PAIR_NUMBER(attrs);
        if (pair != 0)
            pair_content(static_cast<short>(pair), &fg, &bg);
        seq += tiparm(fast.setaf, fg);
        seq += tiparm(fast.setab, bg);
    }
    return fast.looks.emplace(attrs, std::move(seq)).first->second;
}

// Tells curses where the cursor is before curses itself writes to the terminal again.
void curses_takes_over()
{
    if (!fast.curses_lost)
        return;
    fast.curses_lost = false;
    mvcur(-1, -1, getcury(curscr), getcurx(curscr));
    // mvcur writes through stdio: at once, before curses' own output, not at the exit.
    std::fflush(stdout);
}

// A printable character in attributes fast_look knows.
bool fast_plain(chtype cell)
{
    const chtype ch = cell & A_CHARTEXT;
    return !(cell & A_ATTRIBUTES & ~FAST_ATTRS) && ch >= 32 && ch < 127;
}

// Sends what wnoutrefresh staged; false (with nothing sent) when curses has to do it.
bool fast_update()
{
    if (!fast.ok || !newscr || !curscr || newscr->_clear || curscr->_clear || newscr->_leaveok)
        return false;
    const int rows = getmaxy(newscr), cols = getmaxx(newscr);
    if (rows != getmaxy(curscr) || cols != getmaxx(curscr))
        return false;
    screen_line *fresh = reinterpret_cast<screen_line *>(newscr->_line);
    screen_line *shown_now = reinterpret_cast<screen_line *>(curscr->_line);
    // Only plain characters in the attributes above; the last cell could scroll the screen.
    for (int r = 0; r < rows; r++) {
        const screen_line &line = fresh[r];
        if (line.firstchar == _NOCHANGE)
            continue;
        const int last = line.lastchar < cols ? line.lastchar : cols - 1;
        for (int c = line.firstchar < 0 ? 0 : line.firstchar; c <= last; c++) {
            const chtype n = line.text[c];
            if (n == shown_now[r].text[c])
                continue;
            if (!fast_plain(n) || (r == rows - 1 && c == cols - 1))
                return false;
        }
    }
    std::string &out = fast.out;
    out.clear();
    int row = getcury(curscr), col = getcurx(curscr);
    chtype attrs = A_NORMAL;
    for (int r = 0; r < rows; r++) {
        screen_line &line = fresh[r];
        if (line.firstchar == _NOCHANGE)
            continue;
        const int last = line.lastchar < cols ? line.lastchar : cols - 1;
        for (int c = line.firstchar < 0 ? 0 : line.firstchar; c <= last; c++) {
            const chtype n = line.text[c];
            chtype &old = shown_now[r].text[c];
            if (n == old)
                continue;
            if (r != row || c != col) {
                const char *move = tiparm(fast.cup, r, c);
                // A few unchanged cells just passed cost less to write again than a move,
                // and leave the text in one piece.
                const int gap = r == row && col >= 0 && c > col ? c - col : -1;
                bool plain = gap > 0 && gap <= static_cast<int>(std::strlen(move));
                for (int k = col; plain && k < c; k++)
                    plain = fast_plain(line.text[k]);
                if (plain) {
                    for (int k = col; k < c; k++) {
                        const chtype same = line.text[k];
                        if ((same & FAST_ATTRS) != attrs) {
                            attrs = same & FAST_ATTRS;
                            out += fast_look(attrs);
                        }
                        out += static_cast<char>(same & A_CHARTEXT);
                    }
                } else {
                    out += move;
                }
            }
            if ((n & FAST_ATTRS) != attrs) {
                attrs = n & FAST_ATTRS;
                out += fast_look(attrs);
            }
            out += static_cast<char>(n & A_CHARTEXT);
            old = n;
            row = r;
            // After the last column the terminal's cursor is in no certain place.
            col = c + 1 < cols ? c + 1 : -1;
        }
        line.firstchar = line.lastchar = _NOCHANGE;
    }
    const int wy = getcury(newscr), wx = getcurx(newscr);
    if (wy != row || wx != col)
        out += tiparm(fast.cup, wy, wx);
    if (attrs != A_NORMAL)
        out += fast.normal;
    for (std::size_t done = 0; done < out.size();) {
        const ssize_t n = write(fast.fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // a terminal that has gone: the key wait notices
        done += static_cast<std::size_t>(n);
    }
    wmove(curscr, wy, wx);
    if (!out.empty())
        fast.curses_lost = true;
    return true;
}

// Everything drawn on stdscr to the terminal.
void refresh_now()
{
    wnoutrefresh(stdscr);
    if (fast_update())
        return;
    curses_takes_over();
    doupdate();
}

// A null or control character would end a run or be drawn as two cells: a blank instead.
struct Shown {
    uint8_t of[256];
    Shown()
    {
        for (int c = 0; c < 256; c++)
            of[c] = static_cast<uint8_t>(c < 32 || c == 127 ? ' ' : c);
    }
};
const Shown shown;

// Whether rows of stdscr can be filled through screen_line: cells written through curses in
// two corners must read back through it, their rows marked changed. The window is as it was
// afterwards. Without that, ready cells go through curses one run at a time.
bool lines_check()
{
    const int rows = getmaxy(stdscr), cols = getmaxx(stdscr);
    if (rows < 1 || cols < 1 || !stdscr->_line)
        return false;
    int cy, cx;
    getyx(stdscr, cy, cx);
    bool ok = true;
    const int spots[2][2] = {{0, 0}, {rows - 1, cols - 1}};
    for (const auto &spot : spots) {
        const int r = spot[0], c = spot[1];
        const chtype old = mvwinch(stdscr, r, c);
        const chtype probe = ((old & A_CHARTEXT) == 'Q' ? 'R' : 'Q') | A_BOLD;
        mvwaddchnstr(stdscr, r, c, &probe, 1);
        const screen_line &line = reinterpret_cast<const screen_line *>(stdscr->_line)[r];
        ok = ok && mvwinch(stdscr, r, c) == probe && line.text && line.text[c] == probe && line.firstchar >= 0 &&
             line.firstchar <= c && line.lastchar >= c;
        mvwaddchnstr(stdscr, r, c, &old, 1);
    }
    wmove(stdscr, cy, cx);
    return ok;
}

// In keypad mode the numeric keypad sends its own sequences. Terminal descriptions such as
// those of tmux and screen leave them out, so curses would hand them over as Escape and
// letters; they are taken as the keys they are where the description has nothing else.
void define_keypad()
{
    static const struct {
        const char *seq;
        int code;
    } pad[] = {
        {"\033Ow", KEY_A1},   {"\033Ox", KEY_UP},   {"\033Oy", KEY_A3},
        {"\033Ot", KEY_LEFT}, {"\033Ou", KEY_B2},   {"\033Ov", KEY_RIGHT},
        {"\033Oq", KEY_C1},   {"\033Or", KEY_DOWN}, {"\033Os", KEY_C3},
        {"\033OM", KEY_ENTER},
    };
    for (const auto &k : pad)
        if (key_defined(k.seq) == 0)
            define_key(k.seq, k.code);
}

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
    colours_version++;
    if (!CONFIGVARS.DEBUGMODE)
        return;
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

void screen_keep_typeahead(bool keep)
{
    keep_typeahead = keep;
}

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
    input_fd = STDIN_FILENO;
    fast.fd = STDOUT_FILENO;
    my_setupscr();
    screen_noflowcontrol(input_fd);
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
    too_small = false;
    fast.ok = false;
    fast.curses_lost = false;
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
    // A lone Escape waits only ESCAPE_DELAY_MS for the rest of a key sequence. With the
    // time-out switched off (notimeout) curses would hold it until the next key.
    notimeout(stdscr, FALSE);
    set_escdelay(ESCAPE_DELAY_MS);
    keypad(stdscr, TRUE);
    define_keypad();
    wrefresh(stdscr);
    stand_before_curses();
    direct_lines = lines_check();
    fast_setup();
    if (has_colors())
        init_colors();
}

namespace {
char stop_reason[1024];
} // namespace

void screen_stop_reason(const char *text)
{
    if (text)
        std::snprintf(stop_reason, sizeof stop_reason, "%s", text);
}

void my_endwin()
{
    if (!screen_isopen())
        return;
    echo();
    curses_takes_over();
    endwin();
    screen_open = false;
    fast.fd = -1;
    fast.ok = false;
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

void my_refresh()
{
    if (screen_isopen())
        refresh_now();
}

void my_refresh_later()
{
    if (screen_isopen())
        wnoutrefresh(stdscr);
}

void my_clrscr()
{
    if (!screen_isopen())
        return;
    wattrset(stdscr, A_NORMAL);
    clearok(stdscr, TRUE);
    wmove(stdscr, 0, 0);
    wclrtobot(stdscr);
    clears++;
    refresh_now();
}

unsigned screen_clears()
{
    return clears;
}

void my_clr2bot()
{
    if (!screen_isopen())
        return;
    // From the top left corner this clears the whole screen, and counts as such.
    if (getcury(stdscr) == 0 && getcurx(stdscr) == 0)
        clears++;
    wclrtobot(stdscr);
}

void my_clr2eol()
{
    if (screen_isopen())
        wclrtoeol(stdscr);
}

int my_getx()
{
    return screen_isopen() ? getcurx(stdscr) + 1 : 1;
}

int my_gety()
{
    return screen_isopen() ? getcury(stdscr) + 1 : 1;
}

void my_gotoxy(int x, int y)
{
    if (screen_isopen())
        wmove(stdscr, y - 1, x - 1);
}

namespace {

int read_key(bool discard)
{
    if (!screen_isopen())
        return 27;
    if (discard && !keep_typeahead)
        flushinp();
    refresh_now();
    for (;;) {
        if (HANGUP_PENDING)
            hang_up();
        if (interrupt_pending()) {
            SIGINT_PENDING = 0;
            // The question reads keys through here again; a second interrupt meanwhile
            // must not stack another question on top of it.
            if (!in_interrupt)
                ask_interrupt();
            continue;
        }
        int key = wait_key(key_flags_pending);
        if (key == ERR)
            continue;
        if (key == KEY_RESIZE) {
            handle_resize();
            continue;
        }
        if (too_small)
            continue;
        return key;
    }
}

} // namespace

int my_getch()
{
    return read_key(true);
}

int my_getch_next()
{
    return read_key(false);
}

int screen_keep_rows(int rows)
{
    int old = keep_rows;
    keep_rows = rows > 0 ? rows : 0;
    return old;
}

void screen_draw_keeping(void (*draw)())
{
    if (!draw || !screen_isopen())
        return;
    int y, x;
    getyx(stdscr, y, x);
    attr_t attrs = 0;
    short pair = 0;
    wattr_get(stdscr, &attrs, &pair, nullptr);
    draw();
    wattr_set(stdscr, attrs, pair, nullptr);
    wmove(stdscr, y, x);
}

void my_cputch(int ch, int colour)
{
    if (!screen_isopen())
        return;
    wattrset(stdscr, attr_of(colour));
    waddch(stdscr, static_cast<chtype>(static_cast<unsigned char>(ch)));
}

void my_cputch_inverse(int ch, int colour)
{
    if (!screen_isopen())
        return;
    wattrset(stdscr, attr_of(colour) | A_REVERSE);
    waddch(stdscr, static_cast<chtype>(static_cast<unsigned char>(ch)));
    wattrset(stdscr, attr_of(colour));
}

void my_putcells(int x, int y, const uint16_t *cells, int n)
{
    if (!screen_isopen() || !cells || y < 1 || y > LINES || x < 1 || x > COLS)
        return;
    chtype line[512];
    if (n > COLS - x + 1)
        n = COLS - x + 1;
    if (n > static_cast<int>(sizeof line / sizeof *line))
        n = static_cast<int>(sizeof line / sizeof *line);
    if (n <= 0)
        return;
    // Tables rather than tests keep the loop free of branches; a colour outside the game's
    // table is the default one, as for attr_of.
    const unsigned long *attrs = colortable;
    for (int k = 0; k < n; k++) {
        const unsigned c = cells[k], colour = c >> 8;
        const unsigned shown_colour = colour <= C_COUNT ? colour : unsigned{C_WHITE};
        line[k] = shown.of[c & 0xFF] | static_cast<chtype>(attrs[shown_colour]);
    }
    mvwaddchnstr(stdscr, y - 1, x - 1, line, n);
}

static_assert(sizeof(screen_cell) == sizeof(chtype), "a ready cell is a curses cell");

screen_cell screen_cell_of(int ch, int colour)
{
    return static_cast<screen_cell>(shown.of[ch & 0xFF] | static_cast<chtype>(attr_of(colour)));
}

unsigned screen_colours_version()
{
    return colours_version;
}

void my_putscreencells(int x, int y, const screen_cell *cells, int n)
{
    if (!screen_isopen() || !cells || y < 1 || y > LINES || x < 1 || x > COLS)
        return;
    if (n > COLS - x + 1)
        n = COLS - x + 1;
    if (n <= 0)
        return;
    wmove(stdscr, y - 1, x - 1);
    if (direct_lines) {
        screen_line &line = reinterpret_cast<screen_line *>(stdscr->_line)[y - 1];
        std::memcpy(line.text + (x - 1), cells, static_cast<std::size_t>(n) * sizeof *cells);
        const short first = static_cast<short>(x - 1), last = static_cast<short>(x - 2 + n);
        if (line.firstchar == _NOCHANGE || line.firstchar > first)
            line.firstchar = first;
        if (line.lastchar == _NOCHANGE || line.lastchar < last)
            line.lastchar = last;
        return;
    }
    mvwaddchnstr(stdscr, y - 1, x - 1, reinterpret_cast<const chtype *>(cells), n);
}

void my_addch(int ch)
{
    if (screen_isopen())
        waddch(stdscr, static_cast<chtype>(static_cast<unsigned char>(ch)));
}

void my_addstr(const char *s)
{
    if (screen_isopen() && s)
        waddstr(stdscr, s);
}

void my_setcolor(int colour)
{
    if (screen_isopen())
        wattrset(stdscr, attr_of(colour));
}

screen_attr my_getattr()
{
    attr_t attrs = 0;
    short pair = 0;
    if (screen_isopen())
        wattr_get(stdscr, &attrs, &pair, nullptr);
    return {attrs, pair};
}

void my_setattr(screen_attr kept)
{
    if (screen_isopen())
        wattr_set(stdscr, static_cast<attr_t>(kept.attrs), kept.pair, nullptr);
}

void my_printw(const char *format, ...)
{
    if (!screen_isopen())
        return;
    va_list ap;
    va_start(ap, format);
    vw_printw(stdscr, format, ap);
    va_end(ap);
}

void hidecursor()
{
    if (screen_isopen())
        curs_set(0);
}

void showcursor()
{
    if (screen_isopen())
        curs_set(1);
}

void clearline(int row)
{
    if (!screen_isopen())
        return;
    wmove(stdscr, row - 1, 0);
    wclrtoeol(stdscr);
}

void makeborder(int x, int y, int width, int height)
{
    if (!screen_isopen() || width < 1 || height < 1)
        return;
    for (int i = 0; i < width; i++) {
        int ch = (i == 0 || i == width - 1) ? '+' : '=';
        mvwaddch(stdscr, y - 1, x - 1 + i, static_cast<chtype>(ch));
        mvwaddch(stdscr, y - 1 + height - 1, x - 1 + i, static_cast<chtype>(ch));
    }
    for (int j = 1; j < height - 1; j++) {
        mvwaddch(stdscr, y - 1 + j, x - 1, '|');
        mvwaddch(stdscr, y - 1 + j, x - 1 + width - 1, '|');
    }
}

void my_puts(int x, int y, const char *text)
{
    if (!screen_isopen() || !text)
        return;
    wmove(stdscr, y - 1, x - 1);
    for (const char *p = text; *p; p++)
        waddch(stdscr, static_cast<chtype>(static_cast<unsigned char>(*p)));
}

void my_cputs(int row, const char *text)
{
    if (!text)
        return;
    int len = 0;
    while (text[len])
        len++;
    int col = SCREEN_COLS / 2 - len / 2;
    my_puts(col < 1 ? 1 : col, row, text);
}

namespace {

// The echo of a line being typed: from (x, y) to the end of row `last`, 0-based, the cursor
// after the text. An answer longer than the room shows its end.
void show_answer(const char *buf, int len, int y, int x, int last)
{
    const int room = (last - y) * COLS + COLS - x - 1;
    const int from = len > room ? len - room : 0;
    // The answer's last cell may be the screen's last: on a scrolling page (a conversation)
    // writing it would scroll the page up under the answer.
    const bool scrolling = is_scrollok(stdscr);
    scrollok(stdscr, FALSE);
    for (int i = 0; i <= room; i++) {
        int at = x + i;
        chtype ch = i < len - from ? static_cast<unsigned char>(buf[from + i]) : ' ';
        mvwaddch(stdscr, y + at / COLS, at % COLS, ch);
    }
    scrollok(stdscr, scrolling);
    int at = x + (len - from);
    wmove(stdscr, y + at / COLS, at % COLS);
}

bool is_erase_key(int key)
{
    return key == KEY_BACKSPACE || key == KEY_LEFT || key == KEY_DC || key == 8 || key == 127 || key == erasechar();
}

} // namespace

int my_gets(char *buf, int maxlen)
{
    if (!buf)
        return ERR;
    if (maxlen < 1 || !screen_isopen()) {
        if (maxlen >= 0)
            buf[0] = 0;
        return ERR;
    }
    int y, x;
    getyx(stdscr, y, x);
    // A prompt on the message rows keeps its answer there; anywhere else on its own row.
    // Nothing below is ever written over.
    int last = y < 1 ? 1 : y;
    // The question has just appeared: only what is typed from now on answers it.
    if (!keep_typeahead)
        flushinp();
    int len = 0;
    buf[0] = 0;
    show_answer(buf, len, y, x, last);
    refresh_now();
    for (;;) {
        if (HANGUP_PENDING)
            hang_up();
        if (interrupt_pending()) {
            SIGINT_PENDING = 0;
            if (in_interrupt)
                continue;
            // The question follows the prompt; not quitting leaves the question's cleared
            // rows, and the line is given up.
            show_answer(buf, 0, y, x, last);
            ask_interrupt();
            buf[0] = 0;
            return ERR;
        }
        int key = wait_key(key_flags_pending);
        if (key == ERR)
            continue;
        if (key == KEY_RESIZE) {
            // The line goes on where it was on the redrawn screen.
            handle_resize();
            wait_for_size();
            if (y >= LINES || x >= COLS)
                y = x = 0;
            last = y < 1 ? 1 : y;
        } else if (too_small) {
            continue;
        } else if (is_enter_key(key)) {
            break;
        } else if (key == 27) {
            // Escape abandons the question: no answer, as if it had never been asked.
            show_answer(buf, 0, y, x, last);
            refresh_now();
            buf[0] = 0;
            return ERR;
        } else if (is_erase_key(key)) {
            if (len > 0)
                buf[--len] = 0;
        } else if (key == 21 || key == killchar()) {
            len = 0;
            buf[0] = 0;
        } else if (key >= 32 && key < 127 && len < maxlen) {
            buf[len++] = static_cast<char>(key);
            buf[len] = 0;
        } else {
            continue;
        }
        show_answer(buf, len, y, x, last);
        refresh_now();
    }
    buf[len] = 0;
    return OK;
}

const char *my_keyname(int key)
{
    static char single[96][2];
    if (key >= 0 && key <= 27)
        return keyname_ctrl[key];
    if (key == 32)
        return "SPACE";
    if (key == 127)
        return "^?";
    if (key > 32 && key < 127) {
        char *s = single[key - 32];
        s[0] = static_cast<char>(key);
        s[1] = 0;
        return s;
    }
    if (key == KEY_DOWN)
        return "DOWN";
    if (key == KEY_UP)
        return "UP";
    if (key == KEY_LEFT)
        return "LEFT";
    if (key == KEY_RIGHT)
        return "RIGHT";
    if (key >= KEY_F(1) && key <= KEY_F(20))
        return keyname_func[key - KEY_F(1)];
    return "?key?";
}

int MKEY_F(int n)
{
    return KEY_F(n);
}

int key_direction(int key)
{
    if (key >= '1' && key <= '9')
        return key - '0';
    if (key == KEY_DOWN)
        return 2;
    if (key == KEY_UP)
        return 8;
    if (key == KEY_LEFT)
        return 4;
    if (key == KEY_RIGHT)
        return 6;
    return 0;
}

bool is_enter_key(int key)
{
    return key == '\n' || key == '\r' || key == KEY_ENTER;
}

void my_delay(int ms)
{
    // What was drawn for later must be seen during the pause.
    if (screen_isopen())
        refresh_now();
    if (ms > 0)
        napms(ms);
}

void my_enablescroll()
{
    if (screen_isopen())
        scrollok(stdscr, TRUE);
}

void my_disablescroll()
{
    if (screen_isopen())
        scrollok(stdscr, FALSE);
}

void my_scroll(int lines)
{
    if (screen_isopen())
        wscrl(stdscr, lines);
}

void my_flash()
{
    if (screen_isopen()) {
        curses_takes_over();
        flash();
    }
}

void screen_open_page(screen_page &page)
{
    page.outer = open_page;
    open_page = &page;
}

void screen_close_page(screen_page &page)
{
    if (open_page == &page)
        open_page = page.outer;
}
