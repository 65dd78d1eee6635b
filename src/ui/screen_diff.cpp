// The bytes of a commit: cells that differ, cheap cursor moves, attributes as they change.
#include "ui/screen_diff.h"

#include <climits>
#include <cstring>

namespace {

enum move_kind { MOVE_NONE, MOVE_PARAM, MOVE_REPEAT, MOVE_GAP };

// One part of a cursor move and what it costs.
struct move_part {
    int len = INT_MAX;
    move_kind kind = MOVE_NONE;
    const std::string *param = nullptr;
    const char *single = nullptr;
    int count = 0; // repeats of `single`, or the cells written again for a gap
    screen_cell gap_look = 0;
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
    if (look == term.look)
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

// From row `from` to row r in the same column. A line feed may also return the carriage, so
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
        if (c.cud1 && (in_first_column || !std::strchr(c.cud1, '\n')))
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
        const screen_cell l = look_of(d, line[k]);
        if (l != look) {
            len += static_cast<int>(switch_bytes(d, look, l, known).size());
            look = l;
            known = true;
        }
        len++;
    }
    if (len >= best.len)
        return;
    const int after = look == next ? 0 : static_cast<int>(switch_bytes(d, look, next, known).size());
    const int before =
        term.look == next ? 0 : static_cast<int>(switch_bytes(d, term.look, next, term.colours_known).size());
    len += after - before;
    if (len < best.len)
        best = {len, MOVE_GAP, nullptr, nullptr, c - from, look};
}

// From column `from` to c on row r, whose cells before c are as the terminal shows them.
move_part horizontal(screen_diff &d, const cell_grid &shown, const terminal_state &term, int r, int from, int c,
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
        if (cp.cuf)
            consider_param(best, formatted(d, d.cuf, n, cp.cuf, n, 0));
        consider_repeat(best, cp.cuf1, n);
        consider_gap(d, shown, term, r, from, c, next, best);
    } else {
        if (cp.cub)
            consider_param(best, formatted(d, d.cub, -n, cp.cub, -n, 0));
        consider_repeat(best, cp.cub1, -n);
    }
    return best;
}

void emit(screen_diff &d, const cell_grid &shown, terminal_state &term, int r, int from, const move_part &m,
          std::string &out)
{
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
            switch_to(d, term, look_of(d, line[k]), out);
            out += char_of(d, line[k]);
        }
        break;
    }
    }
}

// The cheapest way there: the cursor address, home, or a vertical and a horizontal part,
// either from where the cursor is or from the first column after a carriage return.
void move_to(screen_diff &d, const cell_grid &shown, int r, int c, screen_cell next, terminal_state &term,
             std::string &out)
{
    if (term.row == r && term.col == c)
        return;
    const terminal_caps &cp = d.caps;
    if (!cp.msgr)
        switch_to(d, term, 0, out);
    std::vector<std::string> &row_cups = d.cup[static_cast<std::size_t>(r)];
    if (row_cups.empty())
        row_cups.resize(static_cast<std::size_t>(d.cols));
    const std::string &cup = formatted(d, row_cups, c, cp.cup, r, c);
    int best = static_cast<int>(cup.size());
    enum { BY_CUP, BY_HOME, BY_PARTS, BY_RETURN } how = BY_CUP;
    if (r == 0 && c == 0 && cp.home && length(cp.home) < best) {
        best = length(cp.home);
        how = BY_HOME;
    }
    move_part v, h, rv, rh;
    if (term.row >= 0 && term.col >= 0) {
        v = vertical(d, term.row, r, term.col == 0);
        if (v.len < best) {
            h = horizontal(d, shown, term, r, term.col, c, next);
            if (h.len < best && v.len + h.len < best) {
                best = v.len + h.len;
                how = BY_PARTS;
            }
        }
        const int ret = length(cp.cr);
        if (cp.cr && ret < best) {
            rv = vertical(d, term.row, r, true);
            if (rv.len < best - ret) {
                rh = horizontal(d, shown, term, r, 0, c, next);
                if (rh.len < best && ret + rv.len + rh.len < best) {
                    best = ret + rv.len + rh.len;
                    how = BY_RETURN;
                }
            }
        }
    }
    switch (how) {
    case BY_CUP:
        out += cup;
        break;
    case BY_HOME:
        out += cp.home;
        break;
    case BY_PARTS:
        emit(d, shown, term, r, term.col, v, out);
        emit(d, shown, term, r, term.col, h, out);
        break;
    case BY_RETURN:
        out += cp.cr;
        emit(d, shown, term, r, 0, rv, out);
        emit(d, shown, term, r, 0, rh, out);
        break;
    }
    term.row = r;
    term.col = c;
}

} // namespace

screen_cell look_of(const screen_diff &d, screen_cell cell)
{
    const cell_bits &b = d.caps.bits;
    return cell & (b.bold | b.blink | b.reverse | b.pair);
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
    d.switches.clear();
    for (screen_diff::recent_switch &r : d.recent)
        r = {};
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
    for (int r = 0; r < rows; r++) {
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
            const bool corner = r == rows - 1 && c == cols - 1;
            if (corner && !corner_ok)
                continue;
            const screen_cell look = look_of(d, w[c]);
            move_to(d, sent, r, c, look, term, out);
            switch_to(d, term, look, out);
            if (corner && corner_wraps)
                out += cp.rmam;
            out += char_of(d, w[c]);
            if (corner && corner_wraps)
                out += cp.smam;
            s[c] = w[c];
            // After the last column the cursor is in no certain place.
            if (c + 1 < cols) {
                term.col = c + 1;
            } else {
                term.row = term.col = -1;
            }
        }
    }
    if (wy >= 0 && wx >= 0 && wy < rows && wx < cols)
        move_to(d, sent, wy, wx, 0, term, out);
    switch_to(d, term, 0, out);
}
