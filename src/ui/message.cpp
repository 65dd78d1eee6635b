#include "ui/message.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/configvars.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "ui/viewer.h"

char mbuffer[1024];
bool (*message_inview_hook)(const level_type *level, int x, int y);
bool (*message_tempdir_hook)();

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
    return message_inview_hook && message_inview_hook(level, x, y);
}

void free_node(_msgnode *n)
{
    delete[] n->text;
    delete n;
}

} // namespace

Message::Message() : first(nullptr), pending(nullptr), last(nullptr), count(0), delay(0), curx(1), cury(1) {}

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
    // A word never grows past what fits before the (more) on the second row.
    const int maxword = SCREEN_COLS > 8 ? SCREEN_COLS - 7 : 1;

    while (pending) {
        my_gotoxy(curx, cury);
        const char *text = pending->text;
        std::size_t len = std::strlen(text);
        std::unique_ptr<char[]> word(new (std::nothrow) char[len + 2]);
        if (!word) {
            my_addstr("Error!! No memory in msg.notice()!\n");
            return;
        }

        const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
        while (*p && is_ws(*p))
            p++;
        while (*p) {
            int wlen = 0;
            while (*p && !is_ws(*p) && wlen < maxword)
                word[wlen++] = static_cast<char>(shown_byte(*p++));
            if (*p && is_ws(*p) && wlen < maxword)
                word[wlen++] = static_cast<char>(shown_byte(*p++));
            word[wlen] = 0;

            if (my_gety() == 1 && my_getx() + wlen > SCREEN_COLS) {
                my_addch('\n');
                clearline(2);
            }
            if (my_gety() == 2 && my_getx() + wlen > SCREEN_COLS - 6) {
                showmore(false, true);
                clearline(1);
                clearline(2);
                my_gotoxy(1, 1);
            }
            my_setcolor(CONFIGVARS.COLORMSG ? pending->colour : 7);
            my_addstr(word.get());
        }

        my_addch(' ');
        curx = static_cast<int16_t>(my_getx());
        cury = static_cast<int16_t>(my_gety());
        my_refresh_later();
        if (pending->delay)
            my_delay(pending->delay);
        pending = pending->next;
    }
}

void Message::update(bool force)
{
    (void)force;
    if (curx == 1 && cury == 1)
        return;
    curx = 1;
    cury = 1;
    clearline(1);
    clearline(2);
}

void Message::showlast()
{
    show_node(last);
}

void Message::redraw()
{
    // Messages still waiting are shown by the next notice; showing one now would show it twice.
    const _msgnode *shown = nullptr;
    for (const _msgnode *n = first; n && n != pending; n = n->next)
        shown = n;
    show_node(shown);
}

void Message::show_node(const _msgnode *node)
{
    if (!node)
        return;
    update();
    if (!screen_isopen())
        return;
    my_gotoxy(1, 1);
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
    // Remember the filled area so the next update clears it.
    curx = static_cast<int16_t>(my_getx());
    cury = static_cast<int16_t>(my_gety());
    if (curx == 1 && cury == 1)
        curx = 2;
    my_refresh_later();
}

void Message::showall()
{
    if (!first)
        newmsg("Message buffer is empty.", 7);

    FILE *f = nullptr;
    if (message_tempdir_hook && message_tempdir_hook())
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
