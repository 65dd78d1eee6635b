// The bytes of a commit, on a terminal of ANSI-like capabilities described here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ui/screen_diff.h"

namespace {

const char CUP[] = "\033[%d;%dH", HPA[] = "\033[%dG", VPA[] = "\033[%dd";
const char CUF[] = "\033[%dC", CUB[] = "\033[%dD", CUU[] = "\033[%dA", CUD[] = "\033[%dB";
const char SETAF[] = "\033[3%dm", SETAB[] = "\033[4%dm";

int formats; // how many sequences were formatted

// Rows and columns from 1 on the wire, as terminfo's %i gives them.
std::string format(const char *cap, int a, int b)
{
    formats++;
    const int base = cap == CUP || cap == HPA || cap == VPA ? 1 : 0;
    char s[32];
    std::snprintf(s, sizeof s, cap, a + base, b + base);
    return s;
}

// Pairs 0 (white on black), 1 (red), 2 (green) in the bits of a curses cell.
constexpr screen_cell BOLD = 1u << 21, BLINK = 1u << 19, REVERSE = 1u << 18;
constexpr screen_cell pair(int n)
{
    return static_cast<screen_cell>(n) << 8;
}

terminal_caps caps()
{
    terminal_caps c;
    c.format = format;
    c.cup = CUP;
    c.home = "\033[H";
    c.cr = "\r";
    c.cub1 = "\b";
    c.cud1 = "\n";
    c.cuu1 = "\033[A";
    c.cuf1 = "\033[C";
    c.hpa = HPA;
    c.vpa = VPA;
    c.cuf = CUF;
    c.cub = CUB;
    c.cuu = CUU;
    c.cud = CUD;
    c.sgr0 = "\033[m";
    c.bold = "\033[1m";
    c.blink = "\033[5m";
    c.rev = "\033[7m";
    c.setaf = SETAF;
    c.setab = SETAB;
    c.am = true;
    c.xenl = true;
    c.fg = {7, 1, 2, 7};
    c.bg = {0, 0, 0, 4}; // pair 3 on blue
    c.bits = {0xFF, BOLD, BLINK, REVERSE, 0xFF00, 8};
    return c;
}

// The terminal of caps() as it takes the bytes: the cells it shows and the look it writes
// in. Enough of it for what the diff sends: the moves above, tabs every 8 columns, the
// attributes and colours, and the wrap held at the last column.
struct terminal_model {
    struct shown {
        char ch = ' ';
        int fg = -1, bg = -1; // -1: the terminal's own
        bool bold = false, blink = false, reverse = false;
    };
    int rows, cols, r, c;
    bool wrap = true, held = false, lf_returns = false, known;
    shown pen;
    std::vector<shown> cells;

    terminal_model(int rows_, int cols_, int row, int col)
        : rows(rows_), cols(cols_), r(row), c(col), known(row >= 0 && col >= 0), cells(rows_ * cols_)
    {
    }

    static int number(const std::string &s, std::size_t &k)
    {
        int n = 0;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9')
            n = n * 10 + (s[k++] - '0');
        return n;
    }

    void feed(const std::string &s)
    {
        for (std::size_t k = 0; k < s.size(); k++) {
            const char ch = s[k];
            if (ch == '\033') {
                ASSERT_LT(k + 1, s.size());
                ASSERT_EQ(s[k + 1], '[') << "an escape the diff does not send";
                k += 2;
                const int a = number(s, k);
                int b = 0;
                if (k < s.size() && s[k] == ';') {
                    k++;
                    b = number(s, k);
                }
                ASSERT_LT(k, s.size());
                const int n = a ? a : 1;
                held = held && s[k] == 'm';
                switch (s[k]) {
                case 'H': r = n - 1, c = (b ? b : 1) - 1; break;
                case 'G': c = n - 1; break;
                case 'd': r = n - 1; break;
                case 'C': c += n; break;
                case 'D': c -= n; break;
                case 'A': r -= n; break;
                case 'B': r += n; break;
                case 'm':
                    if (a == 0)
                        pen = shown{};
                    else if (a == 1)
                        pen.bold = true;
                    else if (a == 5)
                        pen.blink = true;
                    else if (a == 7)
                        pen.reverse = true;
                    else if (a >= 30 && a < 40)
                        pen.fg = a - 30;
                    else if (a >= 40 && a < 50)
                        pen.bg = a - 40;
                    break;
                default: FAIL() << "unknown sequence " << s[k];
                }
            } else if (ch == '\r' || ch == '\n' || ch == '\b' || ch == '\t') {
                held = false;
                if (ch == '\r')
                    c = 0;
                else if (ch == '\n')
                    r++, c = lf_returns ? 0 : c;
                else if (ch == '\b')
                    c--;
                else
                    c = std::min((c / 8 + 1) * 8, cols - 1);
            } else if (ch == '{' || ch == '}') {
                wrap = ch == '}';
            } else {
                ASSERT_FALSE(static_cast<unsigned char>(ch) < 32) << "a control character written";
                if (held) {
                    held = false;
                    c = 0;
                    r++;
                }
                ASSERT_TRUE(r >= 0 && r < rows && c >= 0 && c < cols) << "written at " << r << "," << c;
                shown cell = pen;
                cell.ch = ch;
                cells[static_cast<std::size_t>(r * cols + c)] = cell;
                if (c + 1 < cols)
                    c++;
                else
                    held = wrap;
            }
            // A cursor in no certain place may only be given one by its address.
            if (!known && (ch == '\033' && s[k] == 'H'))
                known = true;
            ASSERT_TRUE(!known || (r >= 0 && r < rows && c >= 0 && c < cols)) << "the cursor went off the screen";
            ASSERT_TRUE(known || ch == '\033') << "a move from a place not known";
        }
    }
};

// A screen of 10 rows of 20 columns the terminal shows blank, the cursor at the top left in
// the plain look with its colours set.
struct DiffTest : ::testing::Test {
    screen_diff d;
    cell_grid want, sent;
    terminal_state term{0, 0, 0, true};

    void SetUp() override { start(caps()); }

    void start(const terminal_caps &c)
    {
        diff_setup(d, c, 10, 20);
        want.resize(10, 20, ' ');
        sent.resize(10, 20, ' ');
    }

    void put(int r, int c, const std::string &text, screen_cell look = 0)
    {
        for (std::size_t k = 0; k < text.size(); k++)
            want.row(r)[c + static_cast<int>(k)] = static_cast<unsigned char>(text[k]) | look;
        want.touch(r, c, c + static_cast<int>(text.size()) - 1);
    }

    // The bytes of one commit, the cursor left at (wy, wx).
    std::string commit(int wy, int wx)
    {
        std::string out;
        diff_screen(d, want, sent, wy, wx, term, out);
        return out;
    }

    // What a cell of the game looks like on the terminal of caps(): a blank by what shows of
    // it.
    static terminal_model::shown look_of_cell(const terminal_caps &c, screen_cell cell)
    {
        terminal_model::shown s;
        const unsigned ch = cell & 0xFF;
        s.ch = static_cast<char>(ch < 32 || ch == 127 ? ' ' : ch);
        const std::size_t p = (cell & 0xFF00) >> 8;
        s.fg = c.fg[p];
        s.bg = c.bg[p];
        s.bold = (cell & BOLD) != 0;
        s.blink = (cell & BLINK) != 0;
        s.reverse = (cell & REVERSE) != 0;
        return s;
    }

    static bool alike(const terminal_model::shown &a, const terminal_model::shown &b)
    {
        if (a.ch != b.ch || a.blink != b.blink || a.reverse != b.reverse)
            return false;
        if (a.ch != ' ')
            return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold;
        return a.reverse ? a.fg == b.fg && a.bold == b.bold : a.bg == b.bg;
    }

    // Commits, and checks the bytes on a model of the terminal that shows `sent` with the
    // cursor and the look of `term`: it must show `want` after them, the cursor at (wy, wx),
    // its look the one the diff takes it to be in. Returns the bytes.
    std::string commit_shown(const terminal_caps &c, int wy, int wx)
    {
        terminal_model m(10, 20, term.row, term.col);
        m.lf_returns = c.lf_returns;
        for (std::size_t k = 0; k < m.cells.size(); k++)
            m.cells[k] = look_of_cell(c, sent.cells[k]);
        const terminal_model::shown pen = look_of_cell(c, term.look);
        if (term.colours_known)
            m.pen = pen;
        m.pen.bold = pen.bold, m.pen.blink = pen.blink, m.pen.reverse = pen.reverse;
        const std::vector<screen_cell> wanted(want.cells.begin(), want.cells.end() - 1);
        const std::string out = commit(wy, wx);
        SCOPED_TRACE(out);
        m.feed(out);
        for (std::size_t k = 0; k < m.cells.size(); k++)
            EXPECT_TRUE(alike(m.cells[k], look_of_cell(c, wanted[k])))
                << "row " << k / 20 << " column " << k % 20 << " shows '" << m.cells[k].ch << "'";
        EXPECT_EQ(m.r, wy);
        EXPECT_EQ(m.c, wx);
        const terminal_model::shown now = look_of_cell(c, term.look);
        EXPECT_TRUE(term.colours_known || out.empty());
        EXPECT_TRUE(m.pen.fg == now.fg && m.pen.bg == now.bg && m.pen.bold == now.bold && m.pen.blink == now.blink &&
                    m.pen.reverse == now.reverse)
            << "the look the terminal is in";
        return out;
    }
};

TEST_F(DiffTest, SendsTheChangedCellsOnlyAndOnce)
{
    put(2, 5, "ab");
    put(7, 0, "c");
    EXPECT_EQ(commit(7, 1), "\033[3;6Hab\r\033[8dc");
    EXPECT_EQ(sent.cells, want.cells);
    EXPECT_EQ(commit(7, 1), "") << "nothing changed since";
    put(2, 6, "X");
    EXPECT_EQ(commit(2, 7), "\033[3;7HX") << "the unchanged cells around it stay unsent";
}

TEST_F(DiffTest, AttributesSwitchOnlyWhereTheyChange)
{
    put(0, 0, "rr", pair(1));
    put(0, 2, "RR", pair(1) | BOLD);
    put(0, 4, "gg", pair(2));
    put(0, 6, "v", pair(2) | REVERSE | BLINK);
    put(0, 7, "w");
    // Along the row, each switch sending only what differs: bold added to the red, and all
    // off (with the colours) where bold goes.
    EXPECT_EQ(commit_shown(caps(), 0, 8), "\033[31mrr"
                                          "\033[1mRR"                // bold added
                                          "\033[m\033[32m\033[40mgg" // bold off: all off, both colours again
                                          "\033[5m\033[7mv"          // blink and reverse added
                                          "\033[m\033[37m\033[40mw");
    EXPECT_EQ(term.look, 0u);
}

TEST_F(DiffTest, EndsInThePlainLook)
{
    put(4, 4, "@", pair(1) | BOLD);
    EXPECT_EQ(commit(4, 4), "\033[5;5H\033[1m\033[31m@\b\033[m\033[37m\033[40m");
    EXPECT_EQ(term.look, 0u);
    EXPECT_EQ(term.row, 4);
    EXPECT_EQ(term.col, 4);
}

TEST_F(DiffTest, ColoursUnknownAreSetInFull)
{
    // As after curses painted: its plain look, in colours that may not be the game's.
    term = {0, 0, 0, false};
    put(0, 0, "a");
    put(0, 1, "b", pair(1));
    EXPECT_EQ(commit(0, 2), "\033[37m\033[40ma\033[31mb\033[37m");
}

TEST_F(DiffTest, MovesTheCheapestWay)
{
    struct Case {
        const char *what;
        int from_r, from_c; // -1: the cursor is in no certain place
        int r, c;
        const char *bytes; // the move, then the cell "x"
    } cases[] = {
        {"in place", 3, 5, 3, 5, "x"},
        {"unknown", -1, -1, 3, 5, "\033[4;6Hx"},
        {"home", 5, 5, 0, 0, "\033[Hx"},
        {"one back", 3, 5, 3, 4, "\bx"},
        {"two back", 3, 5, 3, 3, "\b\bx"},
        {"over two shown cells", 3, 5, 3, 7, "..x"},
        {"far right", 3, 1, 3, 15, "\033[16Gx"},
        {"next row's start", 3, 5, 4, 0, "\r\nx"},
        {"row start", 3, 5, 3, 0, "\rx"},
        {"down the column", 3, 5, 5, 5, "\033[6dx"},
        {"up one", 3, 5, 2, 5, "\033[Ax"},
        {"far", 9, 19, 1, 10, "\033[2;11Hx"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        start(caps());
        for (int r = 0; r < 10; r++)
            for (int c = 0; c < 20; c++)
                want.row(r)[c] = sent.row(r)[c] = '.';
        term = {k.from_r, k.from_c, 0, true};
        want.row(k.r)[k.c] = 'x';
        EXPECT_EQ(commit(k.r, k.c + 1), k.bytes);
    }
}

TEST_F(DiffTest, ShownCellsInOtherColoursAreMovedOver)
{
    put(0, 0, "..", pair(2));
    sent = want;
    term = {0, 0, pair(1), true};
    want.row(0)[2] = 'x' | pair(1);
    // Writing ".." again would cost two colour switches; the move costs less.
    EXPECT_EQ(commit(0, 3), "\033[3Gx\033[37m");
}

TEST_F(DiffTest, TheLastCellOnlyWhereItCannotScroll)
{
    struct Case {
        const char *what;
        bool am, xenl, wrap_switch;
        const char *bytes;
    } cases[] = {
        {"no automatic margins", false, false, false, "\033[10;20Hz\033[1;1H"},
        {"the wrap held", true, true, false, "\033[10;20Hz\033[1;1H"},
        {"the wrap switched off meanwhile", true, false, true, "\033[10;20H{z}\033[1;1H"},
        {"nothing to keep it from scrolling", true, false, false, "\r"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        terminal_caps c = caps();
        c.home = nullptr;
        c.am = k.am;
        c.xenl = k.xenl;
        if (k.wrap_switch) {
            c.rmam = "{";
            c.smam = "}";
        }
        start(c);
        term = {0, 5, 0, true};
        put(9, 19, "z");
        EXPECT_EQ(commit(0, 0), k.bytes);
        EXPECT_EQ(sent.row(9)[19] == want.row(9)[19], std::string(k.bytes).find('z') != std::string::npos)
            << "what was sent is what the terminal shows";
    }
}

TEST_F(DiffTest, ControlCharactersGoOutAsBlanks)
{
    want.row(0)[0] = '\n';
    want.row(0)[1] = 'a';
    EXPECT_EQ(commit(0, 2), " a");
}

TEST_F(DiffTest, BlanksThatLookAlikeAreNotSentAgain)
{
    struct Case {
        const char *what;
        screen_cell shown, wanted; // the looks of a blank
        bool sent;
    } cases[] = {
        {"another foreground", pair(1), 0, false},
        {"bold", 0, BOLD, false},
        {"bold in a colour", pair(2) | BOLD, pair(1), false},
        {"another background", 0, pair(3), true},
        {"blinking", 0, BLINK, true},
        {"reverse", 0, REVERSE, true},
        {"reverse in another colour", REVERSE | pair(1), REVERSE | pair(2), true},
        {"reverse and bold", REVERSE | pair(1), REVERSE | pair(1) | BOLD, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        start(caps());
        put(3, 3, "  ", k.shown);
        sent = want;
        put(3, 3, "  ", k.wanted);
        EXPECT_EQ(commit(0, 0) != "", k.sent);
        EXPECT_EQ(sent.cells, want.cells);
    }
}

TEST_F(DiffTest, OneClassOfAttributesAfterTheOther)
{
    put(2, 11, "xx");
    sent = want;
    // The edge of a light that moved: squares lit and squares remembered in bold, by turns.
    for (int r = 1; r <= 4; r++)
        put(r, 10, ".", r % 2 ? pair(1) | BOLD : 0);
    // Blanks over text: bold does not show on them, so they go with the plain cells.
    put(2, 11, "  ", BOLD);
    EXPECT_EQ(commit_shown(caps(), 0, 0), "\n\033[11G\033[1m\033[31m.\033[4d\b."   // bold, added once
                                          "\033[5d\b\033[m\033[37m\033[40m.\033[3d\b.  " // taken off once
                                          "\033[H");
}

TEST_F(DiffTest, TheCellUnderTheCursorGoesLast)
{
    // The player, where the cursor stays, and a square below him that changed too.
    put(2, 5, "@");
    put(4, 5, ".");
    EXPECT_EQ(commit(2, 5), "\033[5;6H.\033[3d\b@\b");
}

TEST_F(DiffTest, ALineFeedServesWhereItOnlyMovesDown)
{
    for (bool returns : {true, false}) {
        SCOPED_TRACE(returns ? "a line feed that returns the carriage" : "a plain line feed");
        terminal_caps c = caps();
        c.lf_returns = returns;
        start(c);
        term = {3, 5, 0, true};
        put(4, 5, "x");
        put(6, 6, "y");
        EXPECT_EQ(commit(6, 7), returns ? "\033[5dx\033[7dy" : "\nx\n\ny");
    }
}

// Any change on any terminal of these shows as wanted, with the cursor where it is to stay
// and the look the diff takes the terminal to be in.
TEST_F(DiffTest, ChangesShowAsWanted)
{
    struct Case {
        const char *what;
        void (*change)(terminal_caps &c, screen_diff &d);
    } cases[] = {
        {"all moves", [](terminal_caps &, screen_diff &) {}},
        {"tabs", [](terminal_caps &c, screen_diff &) {
             c.ht = "\t";
             c.tabs = 8;
         }},
        {"the look kept", [](terminal_caps &c, screen_diff &d) {
             c.ht = "\t";
             c.tabs = 8;
             d.keep_look = true;
         }},
        {"the cursor address alone", [](terminal_caps &c, screen_diff &) {
             c.home = c.cr = c.cub1 = c.cuf1 = c.cuu1 = c.cud1 = nullptr;
             c.cub = c.cuf = c.cuu = c.cud = c.hpa = c.vpa = nullptr;
         }},
        {"attributes off to move", [](terminal_caps &c, screen_diff &) { c.msgr = false; }},
        {"a line feed that returns", [](terminal_caps &c, screen_diff &) { c.lf_returns = true; }},
    };
    const screen_cell looks[] = {0, pair(1), pair(2) | BOLD, pair(1) | BOLD, BLINK, REVERSE | pair(2), pair(3), BOLD};
    const char chars[] = ". #@a ";
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        terminal_caps c = caps();
        screen_diff kept;
        k.change(c, kept);
        start(c);
        d.keep_look = kept.keep_look;
        term = {0, 0, 0, true};
        std::mt19937 random(7);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        for (int round = 0; round < 150; round++) {
            SCOPED_TRACE(round);
            // Edges of a light: short runs in a column or two, and now and then a line.
            const int changes = 1 + pick(12);
            for (int n = 0; n < changes; n++) {
                const int r = pick(10), col = pick(20), len = 1 + pick(pick(4) ? 3 : 15);
                const screen_cell look = looks[pick(8)];
                for (int x = col; x < col + len && x < 20; x++)
                    want.row(r)[x] = static_cast<unsigned char>(chars[pick(6)]) | look;
                want.touch(r, col, std::min(col + len, 20) - 1);
            }
            if (pick(20) == 0)
                term = {-1, -1, 0, false};
            commit_shown(c, pick(10), pick(20));
            if (HasFailure())
                return;
        }
    }
}

// Cells along the two edges of a light go down one edge and then the other, not row by row
// from one to the other (a line feed moving straight down, as in curses' mode).
TEST_F(DiffTest, TheEdgesOfALightGoDownTheirColumns)
{
    terminal_caps c = caps();
    c.lf_returns = false;
    start(c);
    for (int r = 2; r <= 5; r++) {
        put(r, 3, ".");
        put(r, 14, ".");
    }
    EXPECT_EQ(commit_shown(c, 0, 0), "\n\n   .\n\b.\n\b.\n\b.\033[3;15H.\n\b.\n\b.\n\b.\033[H");
}

TEST_F(DiffTest, TabsLeadWhereTheyCostLess)
{
    struct Case {
        const char *what;
        int tabs; // stops every so many columns, 0 for none
        int from, to;
        const char *bytes; // the move, then the cell "x"
    } cases[] = {
        {"to a stop", 8, 1, 16, "\t\tx"},
        {"on from a stop over a shown cell", 8, 1, 17, "\t\t.x"},
        {"past a stop and back", 8, 1, 15, "\t\t\bx"},
        {"within a stop's reach", 8, 9, 11, "..x"},
        {"without stops", 0, 1, 16, "\033[17Gx"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        terminal_caps c = caps();
        c.ht = "\t";
        c.tabs = k.tabs;
        start(c);
        for (int r = 0; r < 10; r++)
            for (int col = 0; col < 20; col++)
                want.row(r)[col] = sent.row(r)[col] = '.';
        term = {3, k.from, 0, true};
        want.row(3)[k.to] = 'x';
        EXPECT_EQ(commit_shown(c, 3, k.to + 1), k.bytes);
    }
}

// Where the look may stay, a commit leaves its last cell's on, and the next one starts from
// it.
TEST_F(DiffTest, AKeptLookStaysForTheNextCommit)
{
    d.keep_look = true;
    put(4, 4, "@", pair(1) | BOLD);
    EXPECT_EQ(commit_shown(caps(), 4, 4), "\033[5;5H\033[1m\033[31m@\b");
    EXPECT_EQ(term.look, pair(1) | BOLD);
    put(4, 4, "@", pair(2) | BOLD);
    EXPECT_EQ(commit_shown(caps(), 4, 4), "\033[32m@\b") << "only the colour changes";
}

// Each sequence is formatted once; what comes from the store is what formatting gives.
TEST_F(DiffTest, SequencesAreFormattedOnce)
{
    const auto changes = [this] {
        put(2, 5, "ab", pair(1));
        put(7, 15, "c", pair(2) | BOLD);
        put(9, 0, "d");
        return commit(0, 19);
    };
    const auto blank = [this] {
        put(2, 5, "  ");
        put(7, 15, " ");
        put(9, 0, " ");
        return commit(0, 19);
    };
    formats = 0;
    const std::string first = changes(), cleared = blank();
    const int formatted = formats;
    EXPECT_GT(formatted, 0);
    EXPECT_EQ(changes(), first);
    EXPECT_EQ(blank(), cleared);
    EXPECT_EQ(formats, formatted) << "formatted again";
    // A new screen of the same size formats them afresh, to the same bytes.
    start(caps());
    EXPECT_EQ(changes(), first);
    EXPECT_EQ(blank(), cleared);
}

} // namespace
