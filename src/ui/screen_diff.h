#pragma once
// The bytes that take a terminal from the screen it was last sent to the screen the game
// wants: only the cells that differ, each cursor move the cheapest the terminal offers, the
// attributes switched only where they change. No curses here: the terminal's capabilities
// come in as strings, so a test can read every byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/screen.h"

// A screen's worth of cells, row by row, with the columns of each row that may have changed
// since the last commit (from first to last; none where first is past last), and the rows
// where they are (from top to bottom).
//
// It also keeps the check of the characters it shows: the sum, over its squares, of each
// character (a cell's low byte) times a weight drawn from the square's place. A change moves
// the sum by what changed alone, so the check costs a multiply for each cell drawn anew and
// nothing to read; cells change through changing() or are summed again with resum().
struct cell_grid {
    int rows = 0, cols = 0;
    std::vector<screen_cell> cells;
    std::vector<int> first, last;
    int top = 0, bottom = -1;
    uint64_t sum = 0;
    uint64_t weights = 0; // of all squares: a blank screen's sum is its character times this

    void resize(int r, int c, screen_cell blank)
    {
        rows = r > 0 ? r : 0;
        cols = c > 0 ? c : 0;
        // One cell more: curses ends a row it copies out with a mark, which lands there.
        cells.assign(squares() + 1, blank);
        weights = 0;
        for (std::size_t k = 0; k < squares(); k++)
            weights += weight(k);
        blanked(blank);
        touch_all();
    }
    std::size_t squares() const { return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols); }
    static uint64_t weight(std::size_t k)
    {
        uint64_t z = (static_cast<uint64_t>(k) + 1) * 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Before n cells from row r, column x, are replaced by `now`.
    void changing(int r, int x, const screen_cell *now, int n)
    {
        const std::size_t k = static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(x);
        const screen_cell *was = cells.data() + k;
        for (int i = 0; i < n; i++)
            sum += weight(k + static_cast<std::size_t>(i)) * ((now[i] & 0xFFu) - static_cast<uint64_t>(was[i] & 0xFFu));
    }
    // Every cell has just been set to `blank`.
    void blanked(screen_cell blank) { sum = (blank & 0xFFu) * weights; }
    // The sum of rows from..to as they stand.
    uint64_t rows_sum(int from, int to) const
    {
        uint64_t s = 0;
        const std::size_t end = static_cast<std::size_t>(to + 1) * static_cast<std::size_t>(cols);
        for (std::size_t k = static_cast<std::size_t>(from) * static_cast<std::size_t>(cols); k < end; k++)
            s += weight(k) * (cells[k] & 0xFFu);
        return s;
    }
    void resum() { sum = rows > 0 ? rows_sum(0, rows - 1) : 0; }
    screen_cell *row(int r) { return cells.data() + static_cast<std::ptrdiff_t>(r) * cols; }
    const screen_cell *row(int r) const { return cells.data() + static_cast<std::ptrdiff_t>(r) * cols; }
    void touch(int r, int from, int to)
    {
        const std::size_t k = static_cast<std::size_t>(r);
        if (from < first[k])
            first[k] = from;
        if (to > last[k])
            last[k] = to;
        if (r < top)
            top = r;
        if (r > bottom)
            bottom = r;
    }
    void touch_all()
    {
        first.assign(static_cast<std::size_t>(rows), 0);
        last.assign(static_cast<std::size_t>(rows), cols - 1);
        top = 0;
        bottom = rows - 1;
    }
    void untouch()
    {
        first.assign(static_cast<std::size_t>(rows), cols);
        last.assign(static_cast<std::size_t>(rows), -1);
        top = rows;
        bottom = -1;
    }
};

// Where a cell keeps its character and the attributes the game draws with.
struct cell_bits {
    screen_cell text, bold, blink, reverse, pair;
    int pair_shift;
};

// What the terminal offers; a capability it lacks is null. Parameterised ones go through
// format with their parameters (tiparm for a real terminal). cup and sgr0 are needed.
struct terminal_caps {
    std::string (*format)(const char *cap, int a, int b) = nullptr;
    const char *cup = nullptr, *home = nullptr, *cr = nullptr;
    const char *cub1 = nullptr, *cuf1 = nullptr, *cuu1 = nullptr, *cud1 = nullptr;
    const char *cub = nullptr, *cuf = nullptr, *cuu = nullptr, *cud = nullptr, *hpa = nullptr, *vpa = nullptr;
    const char *ht = nullptr; // a tab, to the next of the stops every `tabs` columns
    int tabs = 0;             // 0 where the stops are not known to be there or tabs are expanded
    const char *sgr0 = nullptr, *bold = nullptr, *blink = nullptr, *rev = nullptr;
    const char *setaf = nullptr, *setab = nullptr; // null without colours
    const char *smam = nullptr, *rmam = nullptr;
    bool am = false, xenl = false; // automatic margins, and the wrap held until the next character
    bool msgr = true;              // the cursor may move with attributes on
    bool lf_returns = true;        // a line feed also returns the carriage (the output translates it)
    std::vector<short> fg, bg;     // each colour pair's colours, by pair number
    cell_bits bits{};
};

// The terminal as the last bytes left it. A row of -1 is a cursor in no certain place; until
// colours_known the terminal's colours may be anything its plain look shows.
struct terminal_state {
    int row = -1, col = -1;
    screen_cell look = 0;
    bool colours_known = false;
};

// Cells next to each other on a row, sent one after the other: `count` of them from `first`
// of the cells that wait, on row r from column c to before `end`.
struct cell_run {
    int first, count, r, c, end;
    screen_cell look_first, look_last, cell_first;
};

// The capabilities with what was formatted from them so far.
struct screen_diff {
    terminal_caps caps;
    int rows = 0, cols = 0;
    std::vector<std::vector<std::string>> cup; // by row, each row's once it is needed
    std::vector<std::string> hpa, vpa, cuf, cub, cuu, cud;
    std::unordered_map<uint64_t, std::string> switches; // (from, to, colours known) -> bytes
    // The switches used last, looked up before the map: a turn uses a handful of them.
    struct recent_switch {
        uint64_t key = ~uint64_t{0};
        const std::string *bytes = nullptr;
    };
    recent_switch recent[64];
    std::vector<int> pending;   // the cells of a commit that wait to be sent
    std::vector<cell_run> runs; // those cells as runs, when they are few
    std::vector<int> costs, order, left, forward, backward; // the order of the runs worked out
    // The bytes of moves that write no cell, by where they go (0xFF: not yet known), and
    // from where; vertical ones also by whether the cursor is in the first column.
    std::vector<uint8_t> cup_lens, vertical_lens, horizontal_lens;
    int cr_len = 0, home_len = 0, ht_len = 0;
    // The look a commit ends in stays, for the next, instead of the plain one: whoever writes
    // to the terminal otherwise is told of it.
    bool keep_look = false;
};

// Formats a capability made of literal bytes and decimal parameters (%p1, %p2, %d, %i, %%),
// as most cursor moves are, into out without the terminfo interpreter; false for any other,
// which the interpreter must format.
bool format_plain(const char *cap, int a, int b, std::string &out);

void diff_setup(screen_diff &d, const terminal_caps &caps, int rows, int cols);
screen_cell look_of(const screen_diff &d, screen_cell cell);
// False when the last cell is to change on a terminal that cannot write it without scrolling
// the screen: curses, which has its ways round that, must paint the screen then.
bool diff_can_send(const screen_diff &d, const cell_grid &want, const cell_grid &sent);
// Appends the bytes that show `want` where the terminal shows `sent`, leaving the cursor at
// (wy, wx) and the plain look (with keep_look, that of the last cell sent); `sent` and
// `term` then say what the terminal shows. Only the columns of `want` touched since are
// looked at, and none is touched afterwards. Both grids have the size given to diff_setup.
void diff_screen(screen_diff &d, cell_grid &want, cell_grid &sent, int wy, int wx, terminal_state &term,
                 std::string &out);
