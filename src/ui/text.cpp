/*
 * Draws text through the screen layer and asks short questions on it. my_wordwraptext fills a
 * rectangle, tracking row and column in a wrapstate and pausing in showmore when the rectangle is
 * full, while ww_print and zprintf start at the cursor and break lines only at the screen's width.
 * confirm_yn and get_response read keys until one fits or the screen is closed.
 */
#include "ui/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/session.h"
#include "random/dice.h"
#include "core/base/table.h"
#include "ui/message.h"
#include "ui/screen.h"

// Each zprintf call overwrites this buffer, so its contents must not be passed back to zprintf as
// an argument.
char zbuffer[1024];
SESSION_PART(zbuffer, [] { session_renew(zbuffer); });

namespace {

// Colour selected by each in-text colour byte below 32 (-1: not a colour byte).
constexpr keyed_row<int8_t> wrap_colour_rows[] = {
    {0x01, C_RED},  {0x02, C_GREEN},  {0x03, C_YELLOW},  {0x04, C_BLUE},  {0x05, C_MAGENTA},
    {0x06, C_CYAN}, {0x07, C_WHITE},  {0x08, C_GRAY},    {0x15, C_LRED},  {0x16, C_LGREEN},
    {0x17, C_LYELLOW}, {0x18, C_LBLUE}, {0x19, C_LMAGENTA}, {0x1A, C_LCYAN}, {0x1B, C_LWHITE},
    {0x1C, C_BLACK_BLINK},
};
constexpr auto wrap_colour = sparse_table<wrap_colour_rows, 32>(-1);

// A longer word is not lost: it is drawn in pieces of at most this many bytes.
constexpr int WRAP_MAXWORD = 31;

bool ends_prompt(int key)
{
    return key == '\n' || key == '\r' || key == 27 || key == ' ' || key == MKEY_ENTER ||
           key == MKEY_KPENTER;
}

bool is_space(unsigned char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

struct wrapstate {
    uint8_t top, bottom, left, right;
    bool paging;
    int row, col;
};

// On the bottom row the position stays there, so the row is blanked and written over instead of
// running below the rectangle. Blanking moves the cursor, which is why it is set last.
void wrap_newline(wrapstate &w)
{
    w.col = w.left;
    if (w.row < w.bottom)
        w.row++;
    drawline_limit(w.row, w.left, w.right, ' ');
    my_gotoxy(w.left, w.row);
}

// The row above the bottom is kept for the prompt. With top 5 and bottom 10, text fills rows 5 to
// 8; reaching row 9 shows the prompt there, then rows 5 to 9 are blanked and the text goes on at
// row 5.
void wrap_pagecheck(wrapstate &w)
{
    if (!w.paging || w.row < w.bottom - 1)
        return;
    // The prompt picks its own colours; the text goes on in the one it had.
    const screen_attr kept = my_getattr();
    showmore(false, false);
    my_setattr(kept);
    for (int r = w.top; r <= w.bottom - 1; r++)
        drawline_limit(r, w.left, w.right, ' ');
    w.row = w.top;
    w.col = w.left;
    my_gotoxy(w.left, w.top);
}

} // namespace

void drawline(int row, int ch)
{
    my_gotoxy(1, row);
    for (int col = 1; col <= SCREEN_COLS; col++)
        my_addch(ch);
}

void drawline_limit(int row, int from, int to, int ch)
{
    if (from >= to)
        return;
    my_gotoxy(from, row);
    for (int col = from; col <= to; col++)
        my_addch(ch);
}

// A progress line goes one row higher and returns at once; any other text waits for a key, with
// the [KEY] mark on the last row.
void my_cputs_init(int colour, bool progress, const char *text)
{
    const int lines = SCREEN_LINES;
    const int row = progress ? lines - 2 : lines - 1;
    my_setcolor(colour);
    clearline(row);
    my_cputs(row, text);
    if (!progress) {
        my_setcolor(C_GREEN);
        clearline(lines);
        my_puts(SCREEN_COLS - 6, lines, "[KEY]");
        my_getch(); // shows the line itself
    }
    my_refresh();
}

// The position is taken before the first draw, so each repeat covers the prompt before it. A key
// that does not end the wait brings up the longer wording, unless shortprompt is set; with viamsg
// the prompt is added just once.
int showmore(bool viamsg, bool shortprompt)
{
    const int x = my_getx();
    const int y = my_gety();
    if (viamsg)
        msg.add("(more)", C_WHITE);
    int tries = 0;
    int colour = C_WHITE;
    for (;;) {
        if (!viamsg) {
            my_setcolor(colour);
            colour = 1 + RANDU(15); // the prompt flickers while it waits
            my_gotoxy(x, y);
            my_addstr(tries == 0 || shortprompt ? "(more)" : "(more, with SPC/ENTER/ESC)");
        }
        int key = my_getch();
        if (CONFIGVARS.ANYKEYMORE || ends_prompt(key))
            return key;
        tries++;
    }
}

void my_wordwraptext(const char *text, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right)
{
    if (!text)
        return;
    wrapstate w{top, bottom, left, right, top != bottom, top, left};
    // Limits beyond the screen are pulled in so nothing is drawn outside it.
    if (w.right > SCREEN_COLS)
        w.right = static_cast<uint8_t>(SCREEN_COLS);
    if (w.bottom > SCREEN_LINES)
        w.bottom = static_cast<uint8_t>(SCREEN_LINES);
    if (w.top > w.bottom)
        w.top = w.bottom;
    if (w.left < 1)
        w.left = 1;
    w.row = w.top;
    w.col = w.left;
    // Without one usable row every word would ask for (more).
    if (w.paging && w.bottom < w.top + 2)
        w.paging = false;
    // A word always fits between left and right, so a line never runs past the rectangle.
    int maxword = w.right - w.left - 1;
    // With left 10 and right 20 a piece holds 9 bytes: from column 10 it ends at 19, still short
    // of the edge.
    if (maxword > WRAP_MAXWORD)
        maxword = WRAP_MAXWORD;
    // With a limit below 1 no byte would be taken and the outer loop would never end.
    if (maxword < 1)
        maxword = 1;

    // Equal limits mean the text starts where the cursor already stands. Blanking that row moves
    // the cursor, so its place is saved and restored.
    if (top != bottom)
        my_gotoxy(w.left, w.top);
    const int cx = my_getx(), cy = my_gety();
    drawline_limit(cy, w.left, w.right, ' ');
    my_gotoxy(cx, cy);

    char word[WRAP_MAXWORD + 1];
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (*p) {
        if (*p < 32) {
            if (*p == '\n' || *p == '\r') {
                wrap_newline(w);
                wrap_pagecheck(w);
            } else if (*p == '\t') {
                w.col += 4;
                my_gotoxy(w.col, w.row);
            } else if (wrap_colour[*p] >= 0) {
                my_setcolor(wrap_colour[*p]);
            }
            p++;
            continue;
        }
        int len = 0;
        while (*p >= 32 && len < maxword) {
            unsigned char c = *p++;
            // Bytes outside ASCII would take several cells and break the column count.
            word[len++] = static_cast<char>(c >= 127 ? '?' : c);
            if (c == ' ')
                break;
        }
        word[len] = 0;
        // The length includes a trailing blank. With right 80 and column 75, four bytes still fit,
        // but five reach 80 and go to the next row.
        if (w.col + len >= w.right)
            wrap_newline(w);
        wrap_pagecheck(w);
        my_addstr(word);
        w.col += len;
    }
}

// Blanks and line ends are written as they are; only a word that would reach the last column gets
// a line end before it. A word wider than the screen is still written whole.
void ww_print(const char *text)
{
    if (!text)
        return;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (*p) {
        const unsigned char *end = p;
        while (*end && !is_space(*end))
            end++;
        if (my_getx() + (end - p) >= SCREEN_COLS)
            my_addch('\n');
        for (; p < end; p++)
            my_addch(*p);
        for (; *p && is_space(*p); p++)
            my_addch(*p);
    }
}

void zprintf(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(zbuffer, sizeof zbuffer, format, ap);
    va_end(ap);
    ww_print(zbuffer);
}

bool confirm_yn(const char *prompt, bool defaultyes, bool show)
{
    if (show) {
        const char *p = prompt ? prompt : "";
        // The added suffix takes 7 characters, and the terminating zero makes 8.
        std::size_t size = std::strlen(p) + 8;
        char *question = static_cast<char *>(std::malloc(size));
        if (!question)
            return false;
        std::snprintf(question, size, defaultyes ? "%s (Y/n)?" : "%s (y/N)?", p);
        msg.add(question, C_WHITE);
        std::free(question);
    }
    bool answer = defaultyes;
    // Keys typed before the question are dropped; those typed after it are its answer.
    for (bool first = true;; first = false) {
        int key = first ? my_getch() : my_getch_next();
        if (key == ' ' || key == '\n' || key == MKEY_ENTER || key == MKEY_KPENTER) {
            answer = defaultyes;
            break;
        }
        if (key == 'n' || key == 'N') {
            answer = false;
            break;
        }
        if (key == 'y' || key == 'Y') {
            answer = true;
            break;
        }
        if (!screen_isopen())
            break; // nobody to ask: the default stands
    }
    msg.update();
    return answer;
}

// Returns the index of the typed character in choices, case-sensitive: with "ynq", q gives 2. The
// result is -1 when there are no choices or the screen has closed.
int get_response(const char *prompt, const char *choices)
{
    if (!choices || !*choices) {
        my_addstr("Error, no choices in string!\n");
        return -1;
    }
    if (prompt)
        my_addstr(prompt);
    my_printw(" [%s] ?", choices);
    for (bool first = true;; first = false) {
        int key = first ? my_getch() : my_getch_next();
        // Zero would match the string's own terminator, and strchr cuts larger codes down to a
        // char, so 377 would pass for y (121).
        if (key > 0 && key < 256) {
            const char *hit = std::strchr(choices, key);
            if (hit)
                return static_cast<int>(hit - choices);
        }
        if (!screen_isopen())
            return -1;
    }
}
