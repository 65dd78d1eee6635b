// Keys: reading them, their names, the interrupt question asked while waiting, line input.
#include <curses.h>

#include <algorithm>

#include "core/base/errors.h"
#include "core/base/hooks.h"
#include "ui/screen_input.h"
#include "ui/screen_parts.h"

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

static_assert(KEY_NONE == ERR, "no key is curses' ERR");

namespace {

bool keep_typeahead;
bool in_interrupt;
int keep_rows; // top rows an interrupt question gives back (a waiting prompt there)

// Keys are read from a window of their own that is never drawn on: curses would otherwise
// refresh the window it reads from by itself, behind the game's own output.
WINDOW *key_window;

// Escape must come through at once; the rest of a key sequence arrives within this time.
constexpr int ESCAPE_DELAY_MS = 25;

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

// The interrupt question. The rows a waiting prompt asked to keep come back after a "no";
// the question itself may ask for more of them (all, over a page).
void ask_interrupt()
{
    in_interrupt = true;
    input_signal(INPUT_INTERRUPT);
    const int kept = keep_rows;
    const cell_grid saved = wanted_cells();
    int y, x;
    getyx(stdscr, y, x);
    const attr_t attr = static_cast<attr_t>(getattrs(stdscr));
    if (game_hooks.interrupt)
        game_hooks.interrupt();
    cell_grid &now = wanted_cells();
    const int rows = std::min({keep_rows, saved.rows, now.rows});
    const int cols = std::min(saved.cols, now.cols);
    keep_rows = kept;
    for (int r = 0; r < rows; r++)
        mvwaddchnstr(stdscr, r, 0, reinterpret_cast<const chtype *>(saved.row(r)), cols);
    take_rows(0, rows - 1);
    wmove(stdscr, y, x);
    wattrset(stdscr, attr);
    commit();
    in_interrupt = false;
}

int read_key(bool discard)
{
    if (!screen_isopen())
        return 27;
    if (discard && !keep_typeahead)
        flushinp();
    commit();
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
        int key = take_key(key_flags_pending);
        if (key == KEY_NONE)
            continue;
        if (key == KEY_RESIZE) {
            handle_resize();
            continue;
        }
        if (screen_too_small())
            continue;
        return key;
    }
}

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
    take_rows(y, last);
    int at = x + (len - from);
    wmove(stdscr, y + at / COLS, at % COLS);
}

bool is_erase_key(int key)
{
    return key == KEY_BACKSPACE || key == KEY_LEFT || key == KEY_DC || key == 8 || key == 127 || key == erasechar();
}

} // namespace

void keys_setup()
{
    // A lone Escape waits only ESCAPE_DELAY_MS for the rest of a key sequence. With the
    // time-out switched off (notimeout) curses would hold it until the next key.
    set_escdelay(ESCAPE_DELAY_MS);
    if (key_window)
        delwin(key_window);
    key_window = newpad(1, 1);
    for (WINDOW *w : {stdscr, key_window}) {
        if (!w)
            continue;
        notimeout(w, FALSE);
        keypad(w, TRUE);
    }
    define_keypad();
}

void keys_close()
{
    if (key_window)
        delwin(key_window);
    key_window = nullptr;
}

int keys_read(int timeout_ms)
{
    WINDOW *w = key_window ? key_window : stdscr;
    wtimeout(w, timeout_ms);
    return wgetch(w);
}

bool is_resize_key(int key)
{
    return key == KEY_RESIZE;
}

void screen_keep_typeahead(bool keep)
{
    keep_typeahead = keep;
}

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
    commit();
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
        int key = take_key(key_flags_pending);
        if (key == KEY_NONE)
            continue;
        if (key == KEY_RESIZE) {
            // The line goes on where it was on the redrawn screen.
            handle_resize();
            wait_for_size();
            if (y >= LINES || x >= COLS)
                y = x = 0;
            last = y < 1 ? 1 : y;
        } else if (screen_too_small()) {
            continue;
        } else if (is_enter_key(key)) {
            break;
        } else if (key == 27) {
            // Escape abandons the question: no answer, as if it had never been asked.
            show_answer(buf, 0, y, x, last);
            commit();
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
        commit();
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
