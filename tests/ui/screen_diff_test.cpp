// The bytes of a commit, on a terminal of ANSI-like capabilities described here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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
    // The cells without attributes first, then those that add bold, then those that cannot
    // keep it.
    EXPECT_EQ(commit(0, 8), "\033[31mrr"
                            "  "                // blanks over cells still to come: shorter than a move
                            "\033[32mgg "       // the colour only
                            "\033[37mw"
                            "\033[3G\033[1m\033[31mRR" // bold added
                            "\033[7G\033[m\033[5m\033[7m\033[32m\033[40mv" // bold off: all off, both colours again
                            "\033[C\033[m\033[37m\033[40m"); // plain in white on black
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
    EXPECT_EQ(commit(0, 0), "\033[3;11H.  \033[5;11H."                  // the plain cells
                            "\033[2d\b\033[1m\033[31m.\033[4d\b."          // then bold, added once
                            "\033[H\033[m\033[37m\033[40m");              // and taken off once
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
