// The bytes of a commit: cells that differ, cheap cursor moves, attributes as they change.
#include "ui/screen_diff.h"

#include <algorithm>
#include <climits>
#include <cstring>

screen_cell look_of(const screen_diff &d, screen_cell cell)
{
    const cell_bits &b = d.caps.bits;
    return cell & (b.bold | b.blink | b.reverse | b.pair);
}

namespace {

// The attributes of a look as a class: bold 1, blink 2, reverse 4.
int class_of(const screen_diff &d, screen_cell look)
{
    const cell_bits &b = d.caps.bits;
    return ((look & b.bold) ? 1 : 0) | ((look & b.blink) ? 2 : 0) | ((look & b.reverse) ? 4 : 0);
}

// Whether class k goes before class `best` after the class `now`: one that only adds
// attributes to it, then one of fewer attributes.
bool follows(int now, int k, int best)
{
    constexpr int attributes[8] = {0, 1, 1, 2, 1, 2, 2, 3};
    const bool adds = (now & ~k) == 0, best_adds = (now & ~best) == 0;
    return (adds && !best_adds) || (adds == best_adds && attributes[k] < attributes[best]);
}

enum move_kind { MOVE_NONE, MOVE_PARAM, MOVE_REPEAT, MOVE_GAP };

// One part of a cursor move and what it costs.
struct move_part {
    int len = INT_MAX;
    move_kind kind = MOVE_NONE;
    const std::string *param = nullptr;
    const char *single = nullptr;
    int count = 0; // repeats of `single`, or the cells written again for a gap
    screen_cell gap_look = 0;
    int tabs = 0, tab_to = 0; // tabs first, which take the cursor to column tab_to
};

int length(const char *s)
{
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

const std::string &formatted(screen_diff &d, std::vector<std::string> &cache, int at, const char *cap, int a, int b)
{
    std::string &s = cache[static_cast<std::size_t>(at)];
    if (s.empty())
        s = d.caps.format(cap, a, b);
    return s;
}

char char_of(const screen_diff &d, screen_cell cell)
{
    const unsigned ch = cell & d.caps.bits.text;
    // A control character would move the cursor instead of filling the cell.
    return static_cast<char>(ch < 32 || ch == 127 ? ' ' : ch);
}

void colours_of(const screen_diff &d, screen_cell look, short &fg, short &bg)
{
    const std::size_t pair = (look & d.caps.bits.pair) >> d.caps.bits.pair_shift;
    fg = pair < d.caps.fg.size() ? d.caps.fg[pair] : 7;
    bg = pair < d.caps.bg.size() ? d.caps.bg[pair] : 0;
}

bool is_blank(const screen_diff &d, screen_cell cell)
{
    const unsigned ch = cell & d.caps.bits.text;
    return ch <= ' ' || ch == 127;
}

// What a blank in a look shows: its background, or in reverse its foreground, which bold may
// brighten; blinking may brighten either. Blanks of the same key look alike.
uint32_t blank_key(const screen_diff &d, screen_cell look)
{
    const cell_bits &b = d.caps.bits;
    short fg, bg;
    colours_of(d, look, fg, bg);
    const bool reverse = (look & b.reverse) != 0;
    return static_cast<uint32_t>(static_cast<uint16_t>(reverse ? fg : bg)) << 8 | (reverse ? 1u : 0u) |
           ((look & b.blink) ? 2u : 0u) | (reverse && (look & b.bold) ? 4u : 0u);
}

// Two cells the terminal shows alike.
bool shown_alike(const screen_diff &d, screen_cell a, screen_cell b)
{
    return a == b ||
           (is_blank(d, a) && is_blank(d, b) && blank_key(d, look_of(d, a)) == blank_key(d, look_of(d, b)));
}

// The look a cell is written in from the terminal's look: a blank that looks the same in
// the terminal's look is written in it, any other blank without the bold it cannot show.
screen_cell look_to_write(const screen_diff &d, screen_cell cell, screen_cell now)
{
    const screen_cell look = look_of(d, cell);
    if (look == now || !is_blank(d, cell))
        return look;
    if (blank_key(d, now) == blank_key(d, look))
        return now;
    return look & d.caps.bits.reverse ? look : look & ~d.caps.bits.bold;
}

// The bytes from one look to another. Attributes go off only all together (sgr0), which also
// forgets the colours; otherwise only what differs is sent.
const std::string &switch_bytes(screen_diff &d, screen_cell from, screen_cell to, bool known)
{
    const uint64_t key = (static_cast<uint64_t>(from | (known ? 1u : 0u)) << 32) | to;
    const uint32_t hash = (from * 0x9E3779B1u) ^ (to * 0x85EBCA77u) ^ (known ? 0x27D4EB2Fu : 0u);
    screen_diff::recent_switch &slot = d.recent[hash >> 26];
    if (slot.key == key)
        return *slot.bytes;
    auto it = d.switches.find(key);
    if (it != d.switches.end()) {
        slot = {key, &it->second};
        return it->second;
    }
    const terminal_caps &c = d.caps;
    const screen_cell attrs = c.bits.bold | c.bits.blink | c.bits.reverse;
    std::string s;
    const bool reset = (from & attrs & ~to) != 0;
    const screen_cell have = reset ? 0 : from & attrs;
    if (reset)
        s += c.sgr0;
    const struct {
        screen_cell bit;
        const char *cap;
    } on[] = {{c.bits.bold, c.bold}, {c.bits.blink, c.blink}, {c.bits.reverse, c.rev}};
    for (const auto &a : on)
        if ((to & a.bit) && !(have & a.bit) && a.cap)
            s += a.cap;
    if (c.setaf && c.setab && !c.fg.empty()) {
        short ff, fb, tf, tb;
        colours_of(d, from, ff, fb);
        colours_of(d, to, tf, tb);
        const bool colours = known && !reset;
        if (!colours || ff != tf)
            s += c.format(c.setaf, tf, 0);
        if (!colours || fb != tb)
            s += c.format(c.setab, tb, 0);
    }
    const std::string &bytes = d.switches.emplace(key, std::move(s)).first->second;
    slot = {key, &bytes};
    return bytes;
}

void switch_to(screen_diff &d, terminal_state &term, screen_cell look, std::string &out)
{
    if (look == term.look && term.colours_known)
        return;
    out += switch_bytes(d, term.look, look, term.colours_known);
    term.look = look;
    term.colours_known = true;
}

void consider_param(move_part &best, const std::string &s)
{
    if (static_cast<int>(s.size()) < best.len)
        best = {static_cast<int>(s.size()), MOVE_PARAM, &s, nullptr, 0, 0};
}

void consider_repeat(move_part &best, const char *single, int n)
{
    const int len = length(single) * n;
    if (single && len < best.len)
        best = {len, MOVE_REPEAT, nullptr, single, n, 0};
}

// From row `from` to row r in the same column. Where a line feed also returns the carriage,
// it only serves once the cursor is in the first column anyway.
move_part vertical(screen_diff &d, int from, int r, bool in_first_column)
{
    move_part best;
    if (from == r)
        return {0, MOVE_NONE};
    const terminal_caps &c = d.caps;
    if (c.vpa)
        consider_param(best, formatted(d, d.vpa, r, c.vpa, r, 0));
    const int n = r - from;
    if (n > 0) {
        if (c.cud)
            consider_param(best, formatted(d, d.cud, n, c.cud, n, 0));
        if (c.cud1 && (in_first_column || !c.lf_returns || !std::strchr(c.cud1, '\n')))
            consider_repeat(best, c.cud1, n);
    } else {
        if (c.cuu)
            consider_param(best, formatted(d, d.cuu, -n, c.cuu, -n, 0));
        consider_repeat(best, c.cuu1, -n);
    }
    return best;
}

// The cells from column `from` up to c of row r written again as they are shown, when that
// is shorter than a move: what it costs, counting the look it leaves for the next cell.
void consider_gap(screen_diff &d, const cell_grid &shown, const terminal_state &term, int r, int from, int c,
                  screen_cell next, move_part &best)
{
    const screen_cell *line = shown.row(r);
    screen_cell look = term.look;
    bool known = term.colours_known;
    int len = 0;
    for (int k = from; k < c && len < best.len; k++) {
        const screen_cell l = look_to_write(d, line[k], look);
        if (l != look || !known) {
            len += static_cast<int>(switch_bytes(d, look, l, known).size());
            look = l;
            known = true;
        }
        len++;
    }
    if (len >= best.len)
        return;
    const int after = look == next && known ? 0 : static_cast<int>(switch_bytes(d, look, next, known).size());
    const int before = term.look == next && term.colours_known
                           ? 0
                           : static_cast<int>(switch_bytes(d, term.look, next, term.colours_known).size());
    len += after - before;
    if (len < best.len)
        best = {len, MOVE_GAP, nullptr, nullptr, c - from, look};
}

// Forward from column `from` to c by a count, by single steps or, where `shown` is given,
// over cells written again, in fewer than best.len bytes.
void consider_forward(screen_diff &d, const cell_grid *shown, const terminal_state &term, int r, int from, int c,
                      screen_cell next, move_part &best)
{
    const terminal_caps &cp = d.caps;
    const int n = c - from;
    if (cp.cuf)
        consider_param(best, formatted(d, d.cuf, n, cp.cuf, n, 0));
    consider_repeat(best, cp.cuf1, n);
    if (shown)
        consider_gap(d, *shown, term, r, from, c, next, best);
}

// From column `from` to c on row r, whose cells before c are as the terminal shows them in
// `shown`; without it, no cell is written again.
move_part horizontal(screen_diff &d, const cell_grid *shown, const terminal_state &term, int r, int from, int c,
                     screen_cell next)
{
    move_part best;
    if (from == c)
        return {0, MOVE_NONE};
    const terminal_caps &cp = d.caps;
    if (cp.hpa)
        consider_param(best, formatted(d, d.hpa, c, cp.hpa, c, 0));
    const int n = c - from;
    if (n > 0) {
        consider_forward(d, shown, term, r, from, c, next, best);
    } else {
        if (cp.cub)
            consider_param(best, formatted(d, d.cub, -n, cp.cub, -n, 0));
        consider_repeat(best, cp.cub1, -n);
    }
    // Tabs to the last stop up to c and on from there, or to the first stop past it and back.
    const int every = cp.ht ? cp.tabs : 0;
    if (every > 0 && n > 0) {
        const int ht = d.ht_len;
        int stop = from, k = 0;
        for (int t = (from / every + 1) * every; t <= c && t < d.cols; t += every) {
            stop = t;
            k++;
        }
        if (k > 0 && k * ht < best.len) {
            move_part rest;
            if (stop == c)
                rest = {0, MOVE_NONE};
            else {
                rest.len = best.len - k * ht;
                consider_forward(d, shown, term, r, stop, c, next, rest);
            }
            if (rest.kind != MOVE_NONE || stop == c) {
                best = rest;
                best.len += k * ht;
                best.tabs = k;
                best.tab_to = stop;
            }
        }
        const int over = (stop / every + 1) * every;
        if (over > c && over < d.cols && (k + 1) * ht < best.len) {
            move_part back;
            back.len = best.len - (k + 1) * ht;
            if (cp.cub)
                consider_param(back, formatted(d, d.cub, over - c, cp.cub, over - c, 0));
            consider_repeat(back, cp.cub1, over - c);
            if (back.kind != MOVE_NONE) {
                best = back;
                best.len += (k + 1) * ht;
                best.tabs = k + 1;
                best.tab_to = over;
            }
        }
    }
    return best;
}

void emit(screen_diff &d, const cell_grid &shown, terminal_state &term, int r, int from, const move_part &m,
          std::string &out)
{
    for (int k = 0; k < m.tabs; k++)
        out += d.caps.ht;
    if (m.tabs > 0)
        from = m.tab_to;
    switch (m.kind) {
    case MOVE_NONE:
        break;
    case MOVE_PARAM:
        out += *m.param;
        break;
    case MOVE_REPEAT:
        for (int k = 0; k < m.count; k++)
            out += m.single;
        break;
    case MOVE_GAP: {
        const screen_cell *line = shown.row(r);
        for (int k = from; k < from + m.count; k++) {
            switch_to(d, term, look_to_write(d, line[k], term.look), out);
            out += char_of(d, line[k]);
        }
        break;
    }
    }
}

const std::string &cup_of(screen_diff &d, int r, int c)
{
    std::vector<std::string> &row_cups = d.cup[static_cast<std::size_t>(r)];
    if (row_cups.empty())
        row_cups.resize(static_cast<std::size_t>(d.cols));
    return formatted(d, row_cups, c, d.caps.cup, r, c);
}

// The cheapest way there: the cursor address, home, or a vertical and a horizontal part,
// either from where the cursor is or from the first column after a carriage return.
struct move_plan {
    int len = 0;
    enum { BY_NONE, BY_CUP, BY_HOME, BY_PARTS, BY_RETURN } how = BY_NONE;
    move_part v, h;
};

move_plan plan_move(screen_diff &d, const cell_grid &shown, int r, int c, screen_cell next, const terminal_state &term)
{
    move_plan p;
    if (term.row == r && term.col == c)
        return p;
    const terminal_caps &cp = d.caps;
    p.len = static_cast<int>(cup_of(d, r, c).size());
    p.how = move_plan::BY_CUP;
    if (r == 0 && c == 0 && cp.home && d.home_len < p.len) {
        p.len = d.home_len;
        p.how = move_plan::BY_HOME;
    }
    if (term.row < 0 || term.col < 0)
        return p;
    const move_part v = vertical(d, term.row, r, term.col == 0);
    if (v.len < p.len) {
        const move_part h = horizontal(d, &shown, term, r, term.col, c, next);
        if (h.len < p.len && v.len + h.len < p.len) {
            p.len = v.len + h.len;
            p.how = move_plan::BY_PARTS;
            p.v = v;
            p.h = h;
        }
    }
    if (cp.cr && d.cr_len < p.len) {
        const move_part rv = vertical(d, term.row, r, true);
        if (rv.len < p.len - d.cr_len) {
            const move_part rh = horizontal(d, &shown, term, r, 0, c, next);
            if (rh.len < p.len && d.cr_len + rv.len + rh.len < p.len) {
                p.len = d.cr_len + rv.len + rh.len;
                p.how = move_plan::BY_RETURN;
                p.v = rv;
                p.h = rh;
            }
        }
    }
    return p;
}

void move_to(screen_diff &d, const cell_grid &shown, int r, int c, screen_cell next, terminal_state &term,
             std::string &out)
{
    if (term.row == r && term.col == c)
        return;
    if (!d.caps.msgr)
        switch_to(d, term, 0, out);
    const move_plan p = plan_move(d, shown, r, c, next, term);
    switch (p.how) {
    case move_plan::BY_NONE:
        break;
    case move_plan::BY_CUP:
        out += cup_of(d, r, c);
        break;
    case move_plan::BY_HOME:
        out += d.caps.home;
        break;
    case move_plan::BY_PARTS:
        emit(d, shown, term, r, term.col, p.v, out);
        emit(d, shown, term, r, term.col, p.h, out);
        break;
    case move_plan::BY_RETURN:
        out += d.caps.cr;
        emit(d, shown, term, r, 0, p.v, out);
        emit(d, shown, term, r, 0, p.h, out);
        break;
    }
    term.row = r;
    term.col = c;
}

// The bytes of the cheapest moves, kept by where they go from and to: the parts of a move
// that write no cell depend on the capabilities alone.
int cup_len(screen_diff &d, int r, int c)
{
    uint8_t &len = d.cup_lens[static_cast<std::size_t>(r) * static_cast<std::size_t>(d.cols) + static_cast<std::size_t>(c)];
    if (len == 0xFF)
        len = static_cast<uint8_t>(std::min(static_cast<int>(cup_of(d, r, c).size()), 0xFE));
    return len;
}

int vertical_len(screen_diff &d, int from, int r, bool in_first_column)
{
    uint8_t &len = d.vertical_lens[(static_cast<std::size_t>(from) * static_cast<std::size_t>(d.rows) +
                                    static_cast<std::size_t>(r)) * 2 + (in_first_column ? 1 : 0)];
    if (len == 0xFF)
        len = static_cast<uint8_t>(std::min(vertical(d, from, r, in_first_column).len, 0xFE));
    return len;
}

int horizontal_len(screen_diff &d, int from, int c)
{
    uint8_t &len = d.horizontal_lens[static_cast<std::size_t>(from) * static_cast<std::size_t>(d.cols) +
                                     static_cast<std::size_t>(c)];
    if (len == 0xFF)
        len = static_cast<uint8_t>(std::min(horizontal(d, nullptr, {}, 0, from, c, 0).len, 0xFE));
    return len;
}

// What plan_move would find, near enough to choose an order by, at a fraction of the work:
// cells are written again only where no tab leads on.
int move_len(screen_diff &d, const cell_grid &shown, int r, int c, screen_cell next, const terminal_state &term)
{
    if (term.row == r && term.col == c)
        return 0;
    int best = cup_len(d, r, c);
    if (r == 0 && c == 0 && d.caps.home)
        best = std::min(best, d.home_len);
    if (term.row < 0 || term.col < 0)
        return best;
    const auto across = [&](int from, int before) {
        int h = horizontal_len(d, from, c);
        if (c > from && before + c - from < best && c - from < h) {
            move_part gap;
            gap.len = h;
            consider_gap(d, shown, term, r, from, c, next, gap);
            h = gap.len;
        }
        best = std::min(best, before + h);
    };
    const int v = vertical_len(d, term.row, r, term.col == 0);
    if (v < best)
        across(term.col, v);
    if (d.caps.cr && d.cr_len < best) {
        const int rv = vertical_len(d, term.row, r, true);
        if (d.cr_len + rv < best)
            across(0, d.cr_len + rv);
    }
    return best;
}

// What it costs to write a cell in `look` at (r, c) from where the terminal is: the move and
// the switch of attributes.
int cost_to(screen_diff &d, const cell_grid &shown, int r, int c, screen_cell look, const terminal_state &term)
{
    terminal_state t = term;
    int len = 0;
    if (!d.caps.msgr && !(t.row == r && t.col == c) && (t.look != 0 || !t.colours_known)) {
        len += static_cast<int>(switch_bytes(d, t.look, 0, t.colours_known).size());
        t.look = 0;
        t.colours_known = true;
    }
    len += move_len(d, shown, r, c, look, t);
    if (look != t.look || !t.colours_known)
        len += static_cast<int>(switch_bytes(d, t.look, look, t.colours_known).size());
    return len;
}

// The order to send runs in that costs least, moves and attributes together, ending with
// the move to `end` (row * cols + column, or -1) and, unless the look may stay, the plain
// look; the costs are those of the screen as it stands before any run is sent. Up to four
// runs, the best of all orders. More: the classes of attributes one after the other (as in
// diff_screen), the nearest run next within each, then bettered a few times by turning a
// part of the way round or moving up to three runs elsewhere, where that shortens it most.
void order_runs(screen_diff &d, const cell_grid &shown, const terminal_state &term, const std::vector<cell_run> &runs,
                int end, std::vector<int> &order)
{
    const int n = static_cast<int>(runs.size()), cols = d.cols;
    const std::size_t stride = static_cast<std::size_t>(n) + 1;
    const auto switch_len = [&](screen_cell from, bool known, screen_cell to) {
        return from == to && known ? 0 : static_cast<int>(switch_bytes(d, from, to, known).size());
    };
    // cost[i * (n + 1) + j]: from after run i (n: where the cursor is) to the start of run j
    // (n: the end).
    std::vector<int> &cost = d.costs;
    cost.assign(stride * stride, 0);
    for (int i = 0; i <= n; i++) {
        terminal_state from = term;
        if (i < n) {
            const cell_run &ri = runs[static_cast<std::size_t>(i)];
            from = {ri.end < cols ? ri.r : -1, ri.end < cols ? ri.end : -1, ri.look_last, true};
        }
        int *row = cost.data() + static_cast<std::size_t>(i) * stride;
        for (int j = 0; j < n; j++) {
            if (i == j)
                continue;
            const cell_run &rj = runs[static_cast<std::size_t>(j)];
            const screen_cell look =
                is_blank(d, rj.cell_first) ? look_to_write(d, rj.cell_first, from.look) : rj.look_first;
            if (!d.caps.msgr) {
                row[j] = cost_to(d, shown, rj.r, rj.c, look, from);
                continue;
            }
            row[j] = move_len(d, shown, rj.r, rj.c, look, from) + switch_len(from.look, from.colours_known, look);
        }
        row[n] = end >= 0 ? move_len(d, shown, end / cols, end % cols, 0, from) : 0;
        if (!d.keep_look && from.look != 0)
            row[n] += switch_len(from.look, from.colours_known, 0);
    }
    const auto at = [&](int i, int j) { return cost[static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(j)]; };
    order.clear();
    // Very few: every order tried.
    if (n <= 4) {
        int perm[4] = {0, 1, 2, 3}, best = INT_MAX;
        do {
            int sum = at(n, perm[0]);
            for (int k = 1; k < n; k++)
                sum += at(perm[k - 1], perm[k]);
            sum += at(perm[n - 1], n);
            if (sum < best) {
                best = sum;
                order.assign(perm, perm + n);
            }
        } while (std::next_permutation(perm, perm + n));
        return;
    }
    // The runs left, each with its class.
    std::vector<int> &left = d.left;
    left.clear();
    for (int k = 0; k < n; k++)
        left.push_back(k << 3 | class_of(d, runs[static_cast<std::size_t>(k)].look_first));
    int from = n, now = class_of(d, term.look);
    while (!left.empty()) {
        int next = -1;
        for (const int k : left)
            if (next < 0 || follows(now, k & 7, next))
                next = k & 7;
        for (;;) {
            std::size_t best = left.size();
            for (std::size_t m = 0; m < left.size(); m++)
                if ((left[m] & 7) == next && (best == left.size() || at(from, left[m] >> 3) < at(from, left[best] >> 3)))
                    best = m;
            if (best == left.size())
                break;
            from = left[best] >> 3;
            now = class_of(d, runs[static_cast<std::size_t>(from)].look_last);
            order.push_back(from);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
        }
    }
    // The sums of the way forward and backward up to each run make the cost of a change a
    // few additions.
    std::vector<int> &fwd = d.forward, &bwd = d.backward;
    fwd.assign(static_cast<std::size_t>(n), 0);
    bwd.assign(static_cast<std::size_t>(n), 0);
    const auto p = [&](int k) { return order[static_cast<std::size_t>(k)]; };
    for (int round = 0; round < 4; round++) {
        for (int k = 1; k < n; k++) {
            fwd[static_cast<std::size_t>(k)] = fwd[static_cast<std::size_t>(k - 1)] + at(p(k - 1), p(k));
            bwd[static_cast<std::size_t>(k)] = bwd[static_cast<std::size_t>(k - 1)] + at(p(k), p(k - 1));
        }
        int gain = 0, how = 0, bi = 0, bj = 0, bl = 1;
        const auto better = [&](int g, int h, int i, int j, int l) {
            if (g > gain) {
                gain = g;
                how = h;
                bi = i;
                bj = j;
                bl = l;
            }
        };
        for (int i = 0; i < n; i++) {
            const int a = i > 0 ? p(i - 1) : n, pi = p(i);
            for (int j = i + 1; j < n; j++) {
                const int z = j + 1 < n ? p(j + 1) : n, pj = p(j);
                const int was_ends = at(a, pi) + at(pj, z);
                // i..j turned round
                const int inner = fwd[static_cast<std::size_t>(j)] - fwd[static_cast<std::size_t>(i)];
                const int inner_back = bwd[static_cast<std::size_t>(j)] - bwd[static_cast<std::size_t>(i)];
                better(was_ends + inner - (at(a, pj) + inner_back + at(pi, z)), 0, i, j, 0);
                // up to three runs from i moved to after run j, or up to three up to j to
                // before run i
                for (int l = 1; l <= 3 && i + l <= j; l++) {
                    const int e = p(i + l - 1), b = p(i + l);
                    better(was_ends + at(e, b) - (at(a, b) + at(pj, pi) + at(e, z)), 1, i, j, l);
                    const int s = p(j - l + 1), w = p(j - l);
                    better(was_ends + at(w, s) - (at(a, s) + at(pj, pi) + at(w, z)), 2, i, j, l);
                }
            }
        }
        if (gain <= 0)
            break;
        const auto first = order.begin() + bi, last = order.begin() + bj + 1;
        if (how == 0)
            std::reverse(first, last);
        else if (how == 1)
            std::rotate(first, first + bl, last);
        else
            std::rotate(first, last - bl, last);
    }
}

} // namespace

bool format_plain(const char *cap, int a, int b, std::string &out)
{
    if (!cap)
        return false;
    char buf[64];
    int n = 0;
    int params[2] = {a, b};
    int stack[4], depth = 0;
    for (const char *p = cap; *p; p++) {
        if (n > static_cast<int>(sizeof buf) - 12)
            return false;
        if (*p != '%') {
            buf[n++] = *p;
            continue;
        }
        switch (*++p) {
        case '%':
            buf[n++] = '%';
            break;
        case 'i':
            params[0]++;
            params[1]++;
            break;
        case 'p':
            if ((p[1] != '1' && p[1] != '2') || depth == 4)
                return false;
            stack[depth++] = params[*++p - '1'];
            break;
        case 'd': {
            if (depth == 0 || stack[depth - 1] < 0)
                return false;
            unsigned v = static_cast<unsigned>(stack[--depth]);
            char digits[10];
            int k = 0;
            do {
                digits[k++] = static_cast<char>('0' + v % 10);
                v /= 10;
            } while (v);
            while (k)
                buf[n++] = digits[--k];
            break;
        }
        default:
            return false;
        }
    }
    out.assign(buf, static_cast<std::size_t>(n));
    return true;
}

void diff_setup(screen_diff &d, const terminal_caps &caps, int rows, int cols)
{
    d.caps = caps;
    d.rows = rows;
    d.cols = cols;
    const std::size_t r = static_cast<std::size_t>(rows > 0 ? rows : 0), c = static_cast<std::size_t>(cols > 0 ? cols : 0);
    d.cup.assign(r, std::vector<std::string>());
    d.hpa.assign(c + 1, std::string());
    d.cuf.assign(c + 1, std::string());
    d.cub.assign(c + 1, std::string());
    d.vpa.assign(r + 1, std::string());
    d.cuu.assign(r + 1, std::string());
    d.cud.assign(r + 1, std::string());
    d.cup_lens.assign(r * c, 0xFF);
    d.vertical_lens.assign(r * r * 2, 0xFF);
    d.horizontal_lens.assign(c * c, 0xFF);
    d.cr_len = length(caps.cr);
    d.home_len = length(caps.home);
    d.ht_len = length(caps.ht);
    d.switches.clear();
    for (screen_diff::recent_switch &r : d.recent)
        r = {};
}

bool diff_can_send(const screen_diff &d, const cell_grid &want, const cell_grid &sent)
{
    const terminal_caps &cp = d.caps;
    if (!cp.am || cp.xenl || (cp.smam && cp.rmam) || d.rows <= 0 || d.cols <= 0)
        return true;
    return shown_alike(d, want.row(d.rows - 1)[d.cols - 1], sent.row(d.rows - 1)[d.cols - 1]);
}

void diff_screen(screen_diff &d, cell_grid &want, cell_grid &sent, int wy, int wx, terminal_state &term,
                 std::string &out)
{
    const terminal_caps &cp = d.caps;
    const int rows = d.rows, cols = d.cols;
    // The last cell on a terminal that wraps at once would scroll the screen, unless the
    // wrap can be switched off meanwhile; without that it stays as it is.
    const bool corner_wraps = cp.am && !cp.xenl;
    const bool corner_ok = !corner_wraps || (cp.smam && cp.rmam);
    const auto send = [&](int r, int c, screen_cell cell, screen_cell look) {
        // Most cells follow the last in its look.
        if (term.row != r || term.col != c)
            move_to(d, sent, r, c, look, term, out);
        if (look != term.look || !term.colours_known)
            switch_to(d, term, look, out);
        const bool corner = r == rows - 1 && c == cols - 1;
        if (corner && corner_wraps)
            out += cp.rmam;
        out += char_of(d, cell);
        if (corner && corner_wraps)
            out += cp.smam;
        sent.row(r)[c] = cell;
        // After the last column the cursor is in no certain place.
        if (c + 1 < cols) {
            term.col = c + 1;
        } else {
            term.row = term.col = -1;
        }
    };
    // The cells that differ wait as row * cols + column with their class of attributes (see
    // below), from the top row down.
    std::vector<int> &waiting = d.pending;
    waiting.clear();
    int in_class[8] = {};
    const int top = want.top < 0 ? 0 : want.top, bottom = want.bottom < rows ? want.bottom : rows - 1;
    want.top = rows;
    want.bottom = -1;
    for (int r = top; r <= bottom; r++) {
        const std::size_t k = static_cast<std::size_t>(r);
        const int from = want.first[k], to = want.last[k] < cols ? want.last[k] : cols - 1;
        if (from > to)
            continue;
        want.first[k] = cols;
        want.last[k] = -1;
        const screen_cell *w = want.row(r);
        screen_cell *s = sent.row(r);
        for (int c = from < 0 ? 0 : from; c <= to; c++) {
            if (w[c] == s[c])
                continue;
            const bool blank = is_blank(d, w[c]);
            if (blank && shown_alike(d, w[c], s[c])) {
                s[c] = w[c];
                continue;
            }
            if (r == rows - 1 && c == cols - 1 && !corner_ok)
                continue;
            const int waits = class_of(d, blank ? look_to_write(d, w[c], 0) : look_of(d, w[c]));
            waiting.push_back((r * cols + c) << 4 | (blank ? 8 : 0) | waits);
            in_class[waits]++;
        }
    }
    const bool cursor_on_screen = wy >= 0 && wx >= 0 && wy < rows && wx < cols;
    // A few runs of cells next to each other, each sent whole, go in the order that costs
    // least: the cells that change on the map lie along the edges of a light, which row by
    // row would cost a long move from one edge to the other on every row. A run breaks where
    // the look changes; a blank takes the look of the cell before it where it looks alike.
    std::vector<cell_run> &runs = d.runs;
    runs.clear();
    constexpr std::size_t most_runs = 32;
    for (std::size_t i = 0; i < waiting.size() && runs.size() <= most_runs; i++) {
        const int entry = waiting[i], at = entry >> 4;
        const screen_cell cell = want.cells[static_cast<std::size_t>(at)];
        const bool next_to = i > 0 && at == (waiting[i - 1] >> 4) + 1 && at % cols != 0;
        const screen_cell look =
            (entry & 8) ? look_to_write(d, cell, next_to ? runs.back().look_last : 0) : look_of(d, cell);
        if (!next_to || look != runs.back().look_last)
            runs.push_back({static_cast<int>(i), 0, at / cols, at % cols, at % cols, look, look, cell});
        cell_run &run = runs.back();
        run.count++;
        run.end = at % cols + 1;
        run.look_last = look;
    }
    if (runs.size() >= 2 && runs.size() <= most_runs) {
        order_runs(d, sent, term, runs, cursor_on_screen ? wy * cols + wx : -1, d.order);
        for (const int k : d.order) {
            const cell_run &run = runs[static_cast<std::size_t>(k)];
            for (int i = run.first; i < run.first + run.count; i++) {
                const int entry = waiting[static_cast<std::size_t>(i)], at = entry >> 4;
                const screen_cell cell = want.cells[static_cast<std::size_t>(at)];
                send(at / cols, at % cols, cell, (entry & 8) ? look_to_write(d, cell, term.look) : look_of(d, cell));
            }
        }
        waiting.clear();
    }
    // Many, as on a page, go in the order of the rows, which serves as well at less work.
    // Attributes go off only all together, with the colours: the cells are sent class of
    // attributes by class (bold 1, blink 2, reverse 4), each adding attributes to the last
    // where it can, the terminal's class first. A blank that looks the same in the
    // terminal's look goes with whichever class is being sent.
    // A look left on from the last commit goes first where plain cells wait, as it would
    // have gone off at the end of that commit: the blanks over a page go with the plain text
    // beside them.
    std::size_t left = waiting.size();
    if (left > 0 && in_class[0] > 0 && class_of(d, term.look) != 0)
        switch_to(d, term, 0, out);
    while (left > 0) {
        const int now = class_of(d, term.look);
        int next = -1;
        for (int k = 0; k < 8; k++)
            if (in_class[k] && (next < 0 || follows(now, k, next)))
                next = k;
        int others = 0;
        for (int k = 0; k < 8; k++)
            others += k == next ? 0 : in_class[k];
        std::size_t kept = 0;
        int held = -1;
        for (std::size_t i = 0; i < left; i++) {
            const int entry = waiting[i], cls = entry & 7, at = entry >> 4;
            const bool blank = (entry & 8) != 0;
            if (!blank && cls != next) {
                waiting[kept++] = entry;
                continue;
            }
            const int r = at / cols, c = at % cols;
            // The cell under the cursor goes last where it can: the cursor stays on it after
            // the commit (the player on the map).
            if (r == wy && c == wx && others == 0 && cls == next) {
                held = entry;
                continue;
            }
            const screen_cell cell = want.row(r)[c];
            const screen_cell look = blank ? look_to_write(d, cell, term.look) : look_of(d, cell);
            if (blank && look != term.look && class_of(d, look) != next) {
                waiting[kept++] = entry;
                continue;
            }
            in_class[cls]--;
            send(r, c, cell, look);
        }
        if (held >= 0) {
            const int at = held >> 4, r = at / cols, c = at % cols;
            const screen_cell cell = want.row(r)[c];
            in_class[next]--;
            send(r, c, cell, (held & 8) ? look_to_write(d, cell, term.look) : look_of(d, cell));
        }
        left = kept;
    }
    if (cursor_on_screen)
        move_to(d, sent, wy, wx, 0, term, out);
    // Colours not known yet stay so: nothing was drawn in them.
    if (!d.keep_look && term.look != 0)
        switch_to(d, term, 0, out);
}
