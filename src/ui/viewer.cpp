#include "ui/viewer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace {

int16_t lcolor = C_WHITE;

// Larger files are refused like a failed allocation instead of asking for gigabytes.
constexpr long VIEW_MAXSIZE = 64L * 1024 * 1024;

int colour_byte(unsigned char c)
{
    if (c >= 1 && c <= 7)
        return c;
    if (c >= 20 && c <= 27)
        return c - 12;
    return -1;
}

bool view_space(unsigned char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

bool word_byte(unsigned char c)
{
    return c > 32 && c < 127;
}

// Lays out up to n screen lines from p and returns where it stopped. Drawing or not, the
// same rules apply, so the pager can step through lines exactly as they are shown. No
// word or tab ever reaches the last column, so the cursor never wraps on its own and
// every screen row is one counted line end.
char *layout(char *p, int n, bool draw)
{
    const int cols = SCREEN_COLS;
    const int maxword = cols > 3 ? cols - 2 : 1;
    int col = draw ? my_getx() : 1;
    int lines = 0;
    auto line_end = [&]() {
        if (draw)
            my_addch('\n');
        col = 1;
        lines++;
    };

    while (*p && lines < n) {
        unsigned char *u = reinterpret_cast<unsigned char *>(p);
        int len = 0;
        while (word_byte(u[len]) && len < maxword)
            len++;
        if (len > 0) {
            if (col > 1 && col + len >= cols) {
                line_end();
                if (lines >= n)
                    break;
            }
            if (draw)
                for (int i = 0; i < len; i++)
                    my_addch(u[i]);
            col += len;
            p += len;
            u += len;
            if (word_byte(*u))
                continue; // a word wider than the screen goes on in the next row
        }
        unsigned char c = *u;
        if (!c)
            break;
        p++;
        int colour = colour_byte(c);
        if (colour >= 0) {
            if (draw && CONFIGVARS.COLORTXT) {
                lcolor = static_cast<int16_t>(colour);
                my_setcolor(lcolor);
            }
            continue;
        }
        if (!view_space(c))
            continue; // other control bytes and bytes above 127 are not shown
        if (c == '\n') {
            line_end();
            continue;
        }
        if (c == '\r')
            continue;
        int width = 1;
        if (c == '\t')
            width = 8 - (col - 1) % 8;
        if (col + width > cols)
            width = cols - col;
        if (draw)
            for (int i = 0; i < width; i++)
                my_addch(' ');
        col += width;
        if (col >= cols)
            line_end();
    }
    return p;
}

// The start of the screen row that ends right before p.
char *screen_back(char *text, char *p)
{
    if (p <= text)
        return text;
    char *s = backline(text, p);
    for (;;) {
        char *next = layout(s, 1, false);
        if (next >= p || next == s)
            return s;
        s = next;
    }
}

long count_lines(const char *from, const char *to)
{
    long n = 0;
    while (from < to) {
        const void *nl = std::memchr(from, '\n', static_cast<std::size_t>(to - from));
        if (!nl)
            break;
        n++;
        from = static_cast<const char *>(nl) + 1;
    }
    return n;
}

struct viewstate {
    char *text;
    char *end;
    char *top;
    char *bottom;
    long count;
    const std::string *original; // the text before it was wrapped
    int width;                   // the screen width it was wrapped for
};
viewstate *current_view;

void draw_page(viewstate &v, bool fullclear)
{
    if (fullclear) {
        my_clrscr();
    } else {
        my_gotoxy(1, 1);
        my_clr2bot();
    }
    my_setcolor(C_WHITE);
    my_gotoxy(1, 1);
    v.bottom = displaylines(v.top, v.text, SCREEN_LINES - 2);
}

// One row further: the rows on screen move up and keep the colours they were drawn in;
// only the new bottom row is drawn.
void scroll_down(viewstate &v)
{
    v.top = layout(v.top, 1, false);
    my_scroll(1);
    clearline(SCREEN_LINES - 2);
    v.bottom = displaylines(v.bottom, v.text, 1);
}

// One row back: the rows move down and the new top row is drawn.
void scroll_up(viewstate &v)
{
    v.top = screen_back(v.text, v.top);
    my_scroll(-1);
    my_gotoxy(1, 1);
    displaylines(v.top, v.text, 1);
    v.bottom = layout(v.top, SCREEN_LINES - 2, false);
}

void draw_status(const viewstate &v)
{
    const int lines = SCREEN_LINES;
    my_setcolor(C_YELLOW);
    drawline(lines - 1, '=');
    my_setcolor(C_LYELLOW);
    my_cputs(lines - 1, "-[HOME/t Top]-[END/b End]-[PGDN/+ NextPg]-[PGUP/- PrevPg]-[q Quit]-");
    clearline(lines);
    long topline = count_lines(v.text, v.top);
    long percent = 100;
    if (v.count > 0) {
        percent = (lines - 2 + topline) * 100 / v.count;
        if (percent > 100)
            percent = 100;
    }
    my_gotoxy(1, lines);
    my_printw("Line %4ld/%4ld (%3d%%)", topline, v.count, static_cast<int>(percent));
    my_refresh();
}

// The text wrapped again for a screen of another width; the top row stays the row that
// holds the first byte shown before.
void rewrap(viewstate &v)
{
    const std::size_t at = static_cast<std::size_t>(v.top - v.text);
    std::memcpy(v.text, v.original->data(), v.original->size());
    processtext(v.text);
    v.width = SCREEN_COLS;
    v.end = findbottom(v.text, v.count);
    v.top = v.text + at;
    if (v.top > v.text && v.top < v.end)
        v.top = screen_back(v.text, v.top + 1);
}

void redraw_view(void *)
{
    if (!current_view)
        return;
    if (current_view->width != SCREEN_COLS)
        rewrap(*current_view);
    my_enablescroll();
    draw_page(*current_view, true);
    draw_status(*current_view);
}

bool refuse(const char *format, const char *name, long size)
{
    if (name)
        my_printw(format, name);
    else
        my_printw(format, size);
    showmore(false, false);
    return false;
}

} // namespace

bool viewfile(const char *name)
{
    my_clrscr();
    my_setcolor(C_LRED);
    const char *shown = name ? name : "";
    static const char cantopen[] = "Error: viewfile() can't open text file \"%s\" for viewing.\n\n";
    static const char sizezero[] = "Error: viewfile() trying to load a text file \"%s\" of size 0.\n\n";
    static const char noalloc[] = "Error: viewfile can't allocate buffer of %ld bytes.\n\n";

    // Non-blocking open: a FIFO in place of a help file must not hang the game.
    int fd = name ? open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0)
        return refuse(cantopen, shown, 0);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return refuse(cantopen, shown, 0);
    }
    long size = static_cast<long>(st.st_size);
    if (size == 0) {
        close(fd);
        return refuse(sizezero, shown, 0);
    }
    char *buf = size <= VIEW_MAXSIZE ? static_cast<char *>(std::malloc(static_cast<std::size_t>(size) + 1)) : nullptr;
    if (!buf) {
        close(fd);
        return refuse(noalloc, nullptr, size);
    }
    long got = 0;
    while (got < size) {
        ssize_t r = read(fd, buf + got, static_cast<std::size_t>(size - got));
        if (r <= 0)
            break;
        got += r;
    }
    close(fd);
    if (got == 0) {
        std::free(buf);
        return refuse(cantopen, shown, 0);
    }
    buf[got] = 0;
    // A zero byte inside the file would end the text early; it is not shown either way.
    for (long i = 0; i < got; i++)
        if (buf[i] == 0)
            buf[i] = 127;
    displaybuffer(buf);
    std::free(buf);
    return true;
}

void processtext(char *text)
{
    if (!text)
        return;
    const int cols = SCREEN_COLS;
    int col = 1;
    char *lastblank = nullptr;
    char *wordend = text; // the run measured at a word's first byte holds for the whole word
    for (char *p = text; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (p >= wordend) {
            int run = 0;
            while (p[run] && !view_space(static_cast<unsigned char>(p[run])))
                run++;
            wordend = p + (run > 0 ? run : 1);
            if (col + run >= cols && lastblank) {
                *lastblank = '\n';
                col = 1 + static_cast<int>(p - lastblank - 1);
                lastblank = nullptr;
            }
        }
        if (c == '\n') {
            col = 1;
            lastblank = nullptr;
            continue;
        }
        if (c == ' ')
            lastblank = p;
        col++;
    }
}

char *findbottom(char *text, long &count)
{
    count = 0;
    if (!text)
        return text;
    char *p = text;
    for (; *p; p++)
        if (*p == '\n')
            count++;
    return p;
}

char *nextline(char *p, char *end)
{
    if (!p || p >= end)
        return p;
    void *nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    return nl ? static_cast<char *>(nl) + 1 : p;
}

char *backline(char *start, char *p)
{
    if (!start || !p || p <= start)
        return start;
    char *q = p - 1;
    while (q > start && q[-1] != '\n')
        q--;
    return q;
}

char *displaylines(char *text, char *start, int n)
{
    if (!text || !start) {
        my_addstr("Error: textpointer null at displaybuffer(char *txt)\n");
        return nullptr;
    }
    if (!CONFIGVARS.COLORTXT)
        lcolor = C_WHITE;
    my_setcolor(lcolor);
    return layout(text, n, true);
}

void displaybuffer(char *text)
{
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    if (!text) {
        displaylines(nullptr, nullptr, 0);
        showmore(false, false);
        return;
    }
    my_clrscr();
    my_setcolor(C_WHITE);
    my_enablescroll();
    // Wrapping replaces blanks by line ends, so the original is kept for another width.
    const std::string original(text);
    processtext(text);

    viewstate v{};
    v.original = &original;
    v.width = SCREEN_COLS;
    v.text = text;
    v.top = text;
    v.end = findbottom(text, v.count);
    draw_page(v, false);

    viewstate *outer_view = current_view;
    current_view = &v;
    screen_page page{redraw_view, nullptr, nullptr};
    screen_open_page(page);

    for (;;) {
        draw_status(v);
        const int key = my_getch();
        const int page = SCREEN_LINES - 3;
        char *top = v.top;
        bool jump = false;
        if (key == 'q' || key == '\n' || key == '\r' || key == 27 || key == MKEY_ENTER || key == MKEY_KPENTER)
            break;
        if (key == '2' || key == MKEY_DOWN) {
            if (v.bottom < v.end)
                scroll_down(v);
        } else if (key == '8' || key == MKEY_UP) {
            if (v.top > v.text)
                scroll_up(v);
        } else if (key == 't' || (key == MKEY_HOME && v.top > v.text)) {
            top = v.text;
            jump = true;
        } else if (key == 'b' || (key == MKEY_END && v.bottom < v.end)) {
            top = v.end;
            for (int i = 0; i < SCREEN_LINES - 2; i++)
                top = screen_back(v.text, top);
            jump = true;
        } else if (key == ' ' || key == '+' || key == '3' || key == MKEY_NPAGE) {
            if (v.bottom < v.end) {
                top = layout(v.top, page, false);
                jump = true;
            }
        } else if (key == '-' || key == '9' || key == MKEY_PPAGE) {
            if (v.top > v.text) {
                for (int i = 0; i < page; i++)
                    top = screen_back(v.text, top);
                jump = true;
            }
        }
        if (jump) {
            v.top = top;
            draw_page(v, true);
        }
    }

    screen_close_page(page);
    current_view = outer_view;
    my_disablescroll();
}
