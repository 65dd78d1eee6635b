// The taps on the key reader for recording a game and the source that replays one.
#include "ui/screen_input.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/base/errors.h"
#include "ui/screen_parts.h"

// Lets a recorder listen to the input the game takes, or a replay supply it, through one shared
// table of optional hooks. Key loops call take_key, which asks the replay's hook or else waits on
// the terminal and reports what came. Each reported event carries a hash of the wanted cells, so a
// replay can compare screens. The remaining functions read and write the real terminal directly,
// past the game's cells.
_Tinputhooks input_hooks;

namespace {

uint32_t folded(uint64_t h, const cell_grid &g)
{
    // The size is mixed in too, so equal sums on differently shaped grids still give different
    // checks: 25 by 80 adds 25 * 4099 + 80 = 102555.
    h ^= static_cast<uint64_t>(g.rows * 4099 + g.cols) * 0xC4CEB9FE1A85EC53ull;
    h = (h ^ (h >> 29)) * 0xFF51AFD7ED558CCDull;
    const uint32_t v = static_cast<uint32_t>(h ^ (h >> 32));
    return v ? v : 1;
}

} // namespace

// Only the characters: a replay on a terminal without colours shows the same game. The
// cursor is left out: after a resize curses may leave it a row apart on the same cells.
uint32_t screen_check()
{
    return folded(wanted_cells().sum, wanted_cells());
}

uint32_t screen_check_anew()
{
    const cell_grid &g = wanted_cells();
    // Without rows the last index would be -1, so the sum is taken as 0.
    return folded(g.rows > 0 ? g.rows_sum(0, g.rows - 1) : 0, g);
}

uint32_t screen_check_v1()
{
    const cell_grid &g = wanted_cells();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(g.rows * 4099 + g.cols);
    const std::size_t n = g.squares();
    const screen_cell *c = g.cells.data();
    std::size_t k = 0;
    // Packs the low bytes of eight cells into one word, the first cell lowest; 2001 squares make
    // 250 words and leave one cell for the loop below.
    for (; k + 8 <= n; k += 8) {
        uint64_t w = 0;
        for (int b = 0; b < 8; b++)
            w |= static_cast<uint64_t>(c[k + b] & 0xFF) << (8 * b);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    for (; k < n; k++)
        h = (h ^ (c[k] & 0xFF)) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    const uint32_t v = static_cast<uint32_t>(h ^ (h >> 32));
    return v ? v : 1;
}

int screen_control_key(int timeout_ms)
{
    if (timeout_ms >= 0)
        return keys_read(timeout_ms);
    // A wake signal also yields KEY_NONE, so the wait resumes unless an interrupt or hang-up is
    // pending; those flags stay set for the caller.
    for (;;) {
        if (SIGINT_PENDING || HANGUP_PENDING)
            return KEY_NONE;
        const int key = wait_key(key_flags_pending);
        if (key != KEY_NONE)
            return key;
    }
}

void screen_real_size(int &lines, int &cols)
{
    winsize ws{};
    const int fd = output_fd() >= 0 ? output_fd() : STDOUT_FILENO;
    if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        lines = ws.ws_row;
        cols = ws.ws_col;
    } else {
        lines = cols = 0;
    }
}

void screen_status_row(int row, const char *text)
{
    int lines, cols;
    screen_real_size(lines, cols);
    if (cols <= 0)
        cols = SCREEN_COLS;
    std::string line = text ? text : "";
    // The last column stays free, so the cursor never wraps: 80 columns take 79 bytes.
    if (static_cast<int>(line.size()) > cols - 1)
        line.resize(static_cast<std::size_t>(cols > 1 ? cols - 1 : 0));
    // The cursor and look of the game are kept by the terminal meanwhile (DECSC, DECRC).
    char move[32];
    std::snprintf(move, sizeof move, "\0337\033[%d;1H\033[0;7m", row);
    std::string out = move + line + "\033[0m\033[K\0338";
    const int fd = output_fd() >= 0 ? output_fd() : STDOUT_FILENO;
    for (std::size_t done = 0; done < out.size();) {
        const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // The commit compares against the cells it last sent and cannot notice this text, so a full
    // repaint is requested.
    if (row <= SCREEN_LINES)
        repaint_all();
}

int take_key(bool (*pending)())
{
    if (input_hooks.next) {
        // A pending flag is dealt with before another event is used up.
        if (pending && pending())
            return KEY_NONE;
        const input_event e = input_hooks.next();
        switch (e.kind) {
        case INPUT_KEY:
            return e.key;
        case INPUT_RESIZE:
            // The size must change before the key is returned, as handle_resize reads it from the
            // window.
            screen_force_size(e.lines, e.cols);
            return MKEY_RESIZE;
        case INPUT_INTERRUPT:
            // The caller's loop finds the flag on its next turn, as after a real signal.
            SIGINT_PENDING = 1;
            return KEY_NONE;
        case INPUT_HANGUP:
            HANGUP_PENDING = 1;
            return KEY_NONE;
        }
        return KEY_NONE;
    }
    const int key = wait_key(pending);
    if (key != KEY_NONE && input_hooks.heard) {
        input_event e;
        // Taken before the game acts on the key.
        e.screen = screen_check();
        if (is_resize_key(key)) {
            e.kind = INPUT_RESIZE;
            window_size(e.lines, e.cols);
        } else {
            e.key = key;
        }
        input_hooks.heard(e);
    }
    return key;
}

void input_signal(input_kind kind)
{
    if (input_hooks.heard) {
        input_event e;
        e.kind = kind;
        e.screen = screen_check();
        input_hooks.heard(e);
    }
}

bool input_pause(int ms)
{
    return input_hooks.pause && input_hooks.pause(ms);
}

void input_closing()
{
    if (input_hooks.closing)
        input_hooks.closing();
}
