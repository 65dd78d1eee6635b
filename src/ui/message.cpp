#include "ui/message.h"

#include <curses.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "storage/config.h"
#include "storage/directories.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "ui/viewer.h"
#include "world/level.h"

char mbuffer[1024];
void (*msg_row2_hook)();

namespace {

constexpr uint8_t MSG_HISTORY = 60;

bool is_ws(unsigned char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// A message is drawn on two rows only: line breaks and control bytes in a text must
// not move the cursor elsewhere.
int shown_byte(unsigned char c)
{
    if (is_ws(c))
        return ' ';
    if (c < 32 || c >= 127)
        return '?';
    return c;
}

bool square_inview(const level_type *level, int x, int y)
{
    if (!level || x < 0 || y < 0 || x >= LEVEL_MAXX || y >= LEVEL_MAXY)
        return false;
    if (x >= level->sizex || y >= level->sizey || !level->loc[y])
        return false;
    return (level->loc[y][x].flags & SQ_INVIEW) != 0;
}

void free_node(_msgnode *n)
{
    delete[] n->text;
    delete n;
}

} // namespace

Message::Message()
    : first(nullptr), pending(nullptr), last(nullptr), count(0), delay(0), curx(1), cury(1), area_node(nullptr),
      area_off(0), area_raw(false), pend_off(0), in_more(false), onrow2(false)
{
}

Message::~Message()
{
    while (first) {
        _msgnode *n = first->next;
        free_node(first);
        first = n;
    }
    pending = last = nullptr;
    count = 0;
}

void Message::newmsg(const char *text, int colour)
{
    if (!text) {
        text = "Null pointer passed to Message::newmsg()";
        colour = 25;
    } else if (!*text) {
        text = "Zero length message passed to Message::newmsg()";
        colour = 25;
    }

    if (last && CONFIGVARS.COMPACTMSG && std::strcmp(last->text, text) == 0) {
        if (last->times < UINT16_MAX)
            last->times++;
        if (!pending)
            pending = last;
        return;
    }

    std::size_t len = std::strlen(text);
    _msgnode *n = new (std::nothrow) _msgnode;
    if (!n)
        return;
    n->text = new (std::nothrow) char[len + 1];
    if (!n->text) {
        delete n;
        return;
    }
    std::memcpy(n->text, text, len + 1);
    n->times = 1;
    n->colour = static_cast<uint16_t>(colour);
    n->delay = delay;
    n->next = nullptr;

    if (last)
        last->next = n;
    else
        first = n;
    last = n;
    if (!pending)
        pending = n;

    if (count < MSG_HISTORY) {
        count++;
    } else {
        _msgnode *old = first;
        first = old->next;
        if (pending == old)
            pending = first;
        if (area_node == old) {
            area_node = first;
            area_off = 0;
            area_raw = false;
        }
        free_node(old);
    }
}

void Message::add(const char *text, int colour)
{
    newmsg(text, colour);
    notice();
}

void Message::addwait(const char *text, int colour)
{
    newmsg(text, colour);
    notice();
    showmore(false, true);
    update();
}

void Message::vnewmsg(int colour, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(mbuffer, sizeof mbuffer, format, ap);
    va_end(ap);
    newmsg(mbuffer, colour);
}

void Message::vadd(int colour, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(mbuffer, sizeof mbuffer, format, ap);
    va_end(ap);
    newmsg(mbuffer, colour);
    notice();
}

void Message::vaddwait(int colour, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(mbuffer, sizeof mbuffer, format, ap);
    va_end(ap);
    addwait(mbuffer, colour);
}

void Message::add_dist(level_type *level, int x, int y, const char *seentext, int seencolour,
                       const char *heardtext, int heardcolour)
{
    if (square_inview(level, x, y)) {
        if (seentext)
            newmsg(seentext, seencolour);
    } else if (heardtext) {
        newmsg(heardtext, heardcolour);
    }
}

void Message::vnewdist(level_type *level, int x, int y, int heardcolour, int seencolour,
                       const char *heardtext, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(mbuffer, sizeof mbuffer, format, ap);
    va_end(ap);
    if (square_inview(level, x, y))
        newmsg(mbuffer, seencolour);
    else if (heardtext)
        newmsg(heardtext, heardcolour);
}

void Message::notice()
{
    if (!screen_isopen()) {
        // Nothing to draw on: the history still keeps them.
        pending = nullptr;
        return;
    }
    while (pending) {
        if (!area_node) {
            area_node = pending;
            area_off = 0;
            area_raw = false;
        }
        my_gotoxy(curx, cury);
        if (!put_words(pending, 0, static_cast<std::size_t>(-1), true))
            return;
        my_addch(' ');
        note_row2();
        curx = static_cast<int16_t>(my_getx());
        cury = static_cast<int16_t>(my_gety());
        my_refresh();
        if (pending->delay)
            my_delay(pending->delay);
        pending = pending->next;
    }
}

// Lays out the words of a text from byte `from` up to byte `to` as notice does. Live, a full
// second row asks (more) and starts again on row 1; a replay stops there instead.
bool Message::put_words(_msgnode *node, std::size_t from, std::size_t to, bool live)
{
    // A word never grows past what fits before the (more) on the second row.
    const int maxword = SCREEN_COLS > 8 ? SCREEN_COLS - 7 : 1;
    const char *text = node->text;
    std::size_t len = std::strlen(text);
    std::unique_ptr<char[]> word(new (std::nothrow) char[len + 2]);
    if (!word) {
        my_addstr("Error!! No memory in msg.notice()!\n");
        return false;
    }
    const unsigned char *t = reinterpret_cast<const unsigned char *>(text);
    std::size_t i = from;
    while (t[i] && is_ws(t[i]))
        i++;
    while (t[i] && i < to) {
        const std::size_t start = i;
        int wlen = 0;
        while (t[i] && !is_ws(t[i]) && wlen < maxword)
            word[wlen++] = static_cast<char>(shown_byte(t[i++]));
        if (t[i] && is_ws(t[i]) && wlen < maxword)
            word[wlen++] = static_cast<char>(shown_byte(t[i++]));
        word[wlen] = 0;

        if (my_gety() == 1 && my_getx() + wlen > SCREEN_COLS) {
            my_addch('\n');
            clearline(2);
            onrow2 = true;
        }
        if (my_gety() == 2 && my_getx() + wlen > SCREEN_COLS - 6) {
            if (!live)
                return false;
            pend_off = start;
            in_more = true;
            showmore(false, true);
            in_more = false;
            pend_off = 0;
            clear_rows();
            area_node = node;
            area_off = start;
            area_raw = false;
            my_gotoxy(1, 1);
        }
        my_setcolor(CONFIGVARS.COLORMSG ? node->colour : 7);
        my_addstr(word.get());
    }
    return true;
}

// The blank after a message that ends one column before the edge takes the cursor to row 2:
// the next message starts there, on a cleared row as after a line break.
void Message::note_row2()
{
    if (!onrow2 && my_gety() == 2 && my_getx() == 1) {
        clearline(2);
        onrow2 = true;
    }
}

void Message::clear_rows()
{
    clearline(1);
    clearline(2);
    onrow2 = false;
    if (!msg_row2_hook || !screen_isopen())
        return;
    const int x = my_getx(), y = my_gety();
    attr_t attrs = 0;
    short pair = 0;
    wattr_get(stdscr, &attrs, &pair, nullptr);
    msg_row2_hook();
    wattr_set(stdscr, attrs, pair, nullptr);
    my_gotoxy(x, y);
}

void Message::update(bool force)
{
    (void)force;
    if (curx == 1 && cury == 1 && !area_node)
        return;
    curx = 1;
    cury = 1;
    area_node = nullptr;
    clear_rows();
}

void Message::showlast()
{
    show_node(last);
}

void Message::redraw()
{
    onrow2 = false;
    if (!area_node || !screen_isopen())
        return;
    my_gotoxy(1, 1);
    _msgnode *node = area_node;
    std::size_t from = area_off;
    if (area_raw) {
        draw_raw(node);
        node = node->next;
        from = 0;
    }
    bool room = true;
    for (; node && node != pending && room; node = node->next, from = 0) {
        room = put_words(node, from, static_cast<std::size_t>(-1), false);
        if (room) {
            my_addch(' ');
            note_row2();
        }
    }
    if (room && node && node == pending && in_more) {
        // notice is waiting at its (more) inside this message: the part shown so far and the prompt.
        put_words(node, from, pend_off, false);
        const int x = my_getx(), y = my_gety();
        my_setcolor(7);
        my_addstr("(more)");
        my_gotoxy(x, y);
        return;
    }
    curx = static_cast<int16_t>(my_getx());
    cury = static_cast<int16_t>(my_gety());
}

void Message::show_node(const _msgnode *node)
{
    if (!node)
        return;
    update();
    if (!screen_isopen())
        return;
    my_gotoxy(1, 1);
    draw_raw(node);
    area_node = const_cast<_msgnode *>(node);
    area_off = 0;
    area_raw = true;
    // Remember the filled area so the next update clears it.
    curx = static_cast<int16_t>(my_getx());
    cury = static_cast<int16_t>(my_gety());
    if (curx == 1 && cury == 1)
        curx = 2;
    my_refresh();
}

// The whole text as it stands, in its own colour, cut to the two message rows.
void Message::draw_raw(const _msgnode *node)
{
    my_setcolor(node->colour);
    // The two message rows hold the text; the rest is cut rather than drawn over the map.
    const int room = SCREEN_COLS * 2 - 1;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(node->text);
    int i = 0;
    for (; p[i] && i < room; i++)
        my_addch(shown_byte(p[i]));
    // A message shown next continues after a blank, as after notice.
    if (i < room)
        my_addch(' ');
    if (my_gety() >= 2)
        onrow2 = true;
}

void Message::showall()
{
    if (!first)
        newmsg("Message buffer is empty.", 7);

    FILE *f = nullptr;
    if (chdir_totempdir())
        f = std::fopen("textfile.tmp", "wb");
    if (!f) {
        newmsg("Error: unable to view last messages.", 9);
        return;
    }
    std::fputs("\x01Previous messages\n\n", f);
    int number = 1;
    for (const _msgnode *n = first; n; n = n->next, number++) {
        std::fprintf(f, "\x02%2d: \x07%s", number, n->text);
        if (n->times < 2)
            std::fputs("\n", f);
        else
            std::fprintf(f, " (x%d)\n", n->times);
    }
    if (std::fclose(f) != 0) {
        newmsg("Error: unable to view last messages.", 9);
        return;
    }
    viewfile("textfile.tmp");
}

void Message::setdelay(uint16_t ms)
{
    delay = ms;
}
