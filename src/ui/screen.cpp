#include "ui/screen.h"

#include <curses.h>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/colour.h"
#include "core/configvars.h"
#include "core/errors.h"
#include "ui/text.h"

int16_t SCREEN_LINES = 25;
int16_t SCREEN_COLS = 80;
int16_t MAPWIN_SIZEX = 60;
int16_t MAPWIN_SIZEY = 20;
int16_t MINSIZEX = MINSIZEX_LEAST;
int16_t MINSIZEY = MINSIZEY_LEAST;
int16_t numcolors;

unsigned long colortable[C_COUNT + 1];

const char *const color_names[C_COUNT] = {
    "black", "red", "green", "yellow", "blue", "magenta", "cyan", "white",
    "gray", "light red", "light green", "light yellow", "light blue", "light magenta", "light cyan",
    "light white",
    "black blinking", "red blinking", "green blinking", "yellow blinking", "blue blinking",
    "magenta blinking", "cyan blinking", "white blinking",
    "gray blinking", "light red blinking", "light green  blinking", "light yellow blinking",
    "light blue blinking", "light magenta blinking", "light cyan blinking", "light white blinking",
};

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

void (*screen_redraw_hook)();
void (*screen_interrupt_hook)();
void (*screen_hangup_hook)();

namespace {

bool screen_open;
unsigned clears;
bool keep_typeahead;
bool too_small;
bool in_interrupt;
int input_fd = -1; // the terminal's input when the game opened it itself
int keep_rows;     // top rows an interrupt question gives back (a waiting prompt there)
int flow_fd = -1;  // the terminal whose flow control the game turned off
tcflag_t flow_bits; // its flow-control bits as they were

// Escape must come through at once; the rest of a key sequence arrives within this time.
constexpr int ESCAPE_DELAY_MS = 25;

// Key reading wakes up this often to notice an interrupt even when the handler
// restarts the interrupted read.
constexpr int KEY_POLL_MS = 100;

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

void show_too_small()
{
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    clears++;
    char line[128];
    std::snprintf(line, sizeof line, "Please make the window at least %dx%d (now %dx%d).",
                  SCREEN_NEEDCOLS, SCREEN_NEEDLINES, SCREEN_COLS, SCREEN_LINES);
    mvwaddnstr(stdscr, 0, 0, line, SCREEN_COLS > 1 ? SCREEN_COLS - 1 : 1);
    wrefresh(stdscr);
}

void handle_resize()
{
    read_size();
    if (!size_ok()) {
        too_small = true;
        show_too_small();
        return;
    }
    too_small = false;
    clearok(curscr, TRUE);
    if (screen_redraw_hook) {
        werase(stdscr);
        clears++;
        screen_redraw_hook();
    }
    wrefresh(stdscr);
}

// The top ends the game on a hang-up; without its hook the signal is only cleared.
void hang_up()
{
    if (screen_hangup_hook)
        screen_hangup_hook();
    HANGUP_PENDING = 0;
}

// Reads keys until the window is large enough again; nothing else is drawn meanwhile.
void wait_for_size()
{
    wtimeout(stdscr, KEY_POLL_MS);
    while (too_small) {
        if (HANGUP_PENDING)
            hang_up();
        if (wgetch(stdscr) == KEY_RESIZE)
            handle_resize();
    }
}

// The interrupt question. The rows a waiting prompt asked to keep come back after a "no".
void ask_interrupt()
{
    in_interrupt = true;
    const int rows = keep_rows < LINES ? keep_rows : LINES;
    std::vector<std::vector<chtype>> saved(static_cast<std::size_t>(rows), std::vector<chtype>(COLS + 1));
    int y, x;
    getyx(stdscr, y, x);
    const attr_t attr = static_cast<attr_t>(getattrs(stdscr));
    for (int r = 0; r < rows; r++)
        mvwinchnstr(stdscr, r, 0, saved[r].data(), COLS);
    if (screen_interrupt_hook)
        screen_interrupt_hook();
    for (int r = 0; r < rows; r++)
        mvwaddchnstr(stdscr, r, 0, saved[r].data(), COLS);
    wmove(stdscr, y, x);
    wattrset(stdscr, attr);
    wrefresh(stdscr);
    in_interrupt = false;
    wtimeout(stdscr, KEY_POLL_MS);
}

// Once the terminal has gone, every read fails at once: treat it as the hang-up it is
// instead of spinning.
void check_terminal_gone()
{
    if (input_fd < 0)
        return;
    pollfd p{input_fd, POLLIN, 0};
    if (poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        std::raise(SIGHUP);
        napms(KEY_POLL_MS);
    }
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
    endwin();
    screen_open = false;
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
        wrefresh(stdscr);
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
    wrefresh(stdscr);
}

unsigned screen_clears()
{
    return clears;
}

void my_clr2bot()
{
    if (screen_isopen())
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
    wrefresh(stdscr);
    wtimeout(stdscr, KEY_POLL_MS);
    for (;;) {
        if (HANGUP_PENDING)
            hang_up();
        if (SIGINT_PENDING && !too_small) {
            SIGINT_PENDING = 0;
            // The question reads keys through here again; a second interrupt meanwhile
            // must not stack another question on top of it.
            if (!in_interrupt)
                ask_interrupt();
            continue;
        }
        int key = wgetch(stdscr);
        if (key == ERR) {
            check_terminal_gone();
            continue;
        }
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
    // A null or control character would end the run or be drawn as two cells: a blank instead.
    // Tables rather than tests keep the loop free of branches; a colour outside the game's
    // table is the default one, as for attr_of.
    static const struct Shown {
        uint8_t of[256];
        Shown()
        {
            for (int c = 0; c < 256; c++)
                of[c] = static_cast<uint8_t>(c < 32 || c == 127 ? ' ' : c);
        }
    } shown;
    const unsigned long *attrs = colortable;
    for (int k = 0; k < n; k++) {
        const unsigned c = cells[k], colour = c >> 8;
        const unsigned shown_colour = colour <= C_COUNT ? colour : unsigned{C_WHITE};
        line[k] = shown.of[c & 0xFF] | static_cast<chtype>(attrs[shown_colour]);
    }
    mvwaddchnstr(stdscr, y - 1, x - 1, line, n);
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
    for (int i = 0; i <= room; i++) {
        int at = x + i;
        chtype ch = i < len - from ? static_cast<unsigned char>(buf[from + i]) : ' ';
        mvwaddch(stdscr, y + at / COLS, at % COLS, ch);
    }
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
    wrefresh(stdscr);
    wtimeout(stdscr, KEY_POLL_MS);
    for (;;) {
        if (HANGUP_PENDING)
            hang_up();
        if (SIGINT_PENDING && !too_small) {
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
        int key = wgetch(stdscr);
        if (key == ERR) {
            check_terminal_gone();
            continue;
        }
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
            wrefresh(stdscr);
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
        wrefresh(stdscr);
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

bool is_enter_key(int key)
{
    return key == '\n' || key == '\r' || key == KEY_ENTER;
}

void my_delay(int ms)
{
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
    if (screen_isopen())
        flash();
}
