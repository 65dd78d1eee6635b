// The bytes of a commit: cells that differ, cheap cursor moves, attributes as they change.
#include "ui/screen_diff.h"

#include <bit>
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
            switch_to(d, term, look_to_write(d, line[k], term.look), out);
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
    // Attributes go off only all together, with the colours: the cells are sent class of
    // attributes by class, each adding attributes to the last where it can. The terminal's
    // class goes first, as the rows are looked at; the others wait, as row * cols + column
    // with their class. A blank that looks the same in the terminal's look goes with
    // whichever class is being sent.
    std::vector<int> &waiting = d.pending;
    waiting.clear();
    int in_class[8] = {};
    const int first_class = class_of(d, term.look);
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
            const screen_cell look = blank ? look_to_write(d, w[c], term.look) : look_of(d, w[c]);
            const int cls = class_of(d, look);
            // The cell under the cursor waits, to go last where it can: the cursor stays on
            // it after the commit (the player on the map).
            if ((cls == first_class || look == term.look) && !(r == wy && c == wx)) {
                send(r, c, w[c], look);
                continue;
            }
            const int waits = blank ? class_of(d, look_to_write(d, w[c], 0)) : cls;
            waiting.push_back((r * cols + c) << 4 | (blank ? 8 : 0) | waits);
            in_class[waits]++;
        }
    }
    std::size_t left = waiting.size();
    while (left > 0) {
        const int now = class_of(d, term.look);
        int next = -1;
        for (int k = 0; k < 8; k++) {
            if (!in_class[k])
                continue;
            const bool adds = (now & ~k) == 0, best_adds = next >= 0 && (now & ~next) == 0;
            const bool fewer = next >= 0 && std::popcount(unsigned(k)) < std::popcount(unsigned(next));
            if (next < 0 || (adds && !best_adds) || (adds == best_adds && fewer))
                next = k;
        }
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
    if (wy >= 0 && wx >= 0 && wy < rows && wx < cols)
        move_to(d, sent, wy, wx, 0, term, out);
    // Colours not known yet stay so: nothing was drawn in them.
    if (term.look != 0)
        switch_to(d, term, 0, out);
}
