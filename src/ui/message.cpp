#include "ui/message.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/hooks.h"
#include "core/base/session.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "ui/viewer.h"

char mbuffer[1024];
Message msg;
SESSION_PART(mbuffer, [] { session_renew(mbuffer); });
SESSION_PART(msg, [] { session_renew(msg); });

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
    return game_hooks.sees_square && game_hooks.sees_square(level, x, y);
}

void free_node(_msgnode *n)
{
    delete[] n->text;
    delete n;
}

} // namespace

Message::Message()
    : first(nullptr), pending(nullptr), last(nullptr), count(0), delay(0), curx(1), cury(MSG_ROW1), in_more(false),
      line_gen(0), more_gen(0), onrow2(false), showing(0)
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
        colour = C_LRED_BLINK;
    } else if (!*text) {
        text = "Zero length message passed to Message::newmsg()";
        colour = C_LRED_BLINK;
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
    // A (more) below reads a key, and reading a key can ask a question (an interrupt) that
    // shows messages itself. That inner call gets the message rows to itself; this one
    // then starts its rows again after the key that ends its (more).
    if (showing) {
        clear_rows();
        shown.clear();
        line_gen++;
        curx = 1;
        cury = MSG_ROW1;
    }
    showing++;

    struct shown_text {
        std::size_t at; // offset in the copied texts
        int colour;
        uint16_t wait;
    };
    while (pending) {
        // The whole batch leaves the queue as copies before anything can read a key: an
        // inner call then shows only its own messages, and frees nothing we still read.
        std::size_t n = 0, bytes = 0;
        for (const _msgnode *p = pending; p; p = p->next) {
            n++;
            bytes += std::strlen(p->text) + 1;
        }
        std::unique_ptr<shown_text[]> batch(new (std::nothrow) shown_text[n]);
        std::unique_ptr<char[]> texts(new (std::nothrow) char[bytes]);
        if (!batch || !texts) {
            my_gotoxy(curx, cury);
            my_addstr("Error!! No memory in msg.notice()!\n");
            break;
        }
        std::size_t k = 0, at = 0;
        for (const _msgnode *p = pending; p; p = p->next, k++) {
            std::size_t len = std::strlen(p->text);
            std::memcpy(texts.get() + at, p->text, len + 1);
            batch[k] = {at, CONFIGVARS.COLORMSG ? p->colour : int{C_WHITE}, p->delay};
            at += len + 1;
        }
        pending = nullptr;

        for (k = 0; k < n; k++) {
            const char *text = texts.get() + batch[k].at;
            my_gotoxy(curx, cury);
            shown.push_back({text, 0, std::string::npos, batch[k].colour, false});
            if (!put_words(text, batch[k].colour, 0, std::string::npos, true))
                break;
            my_addch(' ');
            note_row2();
            curx = static_cast<int16_t>(my_getx());
            cury = static_cast<int16_t>(my_gety());
            my_refresh_later();
            if (batch[k].wait)
                my_delay(batch[k].wait);
        }
        // Messages queued meanwhile (by a redraw, say) and not shown by an inner call
        // are shown on the next round.
    }
    showing--;
}

// Lays out the words of a text from byte `from` up to byte `to` as notice does. Live, a full
// second row asks (more) and starts again on row 1; a replay stops there instead.
bool Message::put_words(const char *text, int colour, std::size_t from, std::size_t to, bool live)
{
    // A word never grows past what fits before the (more) on the second row.
    const int maxword = SCREEN_COLS > 8 ? SCREEN_COLS - 7 : 1;
    std::unique_ptr<char[]> word(new (std::nothrow) char[maxword + 2]);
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

        if (my_gety() == MSG_ROW1 && my_getx() + wlen > SCREEN_COLS) {
            my_addch('\n');
            clearline(MSG_ROW2);
            onrow2 = true;
        }
        if (my_gety() == MSG_ROW2 && my_getx() + wlen > SCREEN_COLS - 6) {
            if (!live)
                return false;
            // The line as it waits, for a redraw meanwhile; a (more) of an inner call keeps
            // ours for after it.
            if (!shown.empty())
                shown.back().to = start;
            std::vector<line_piece> outer_rows = std::move(more_rows);
            const bool outer_more = in_more;
            const unsigned outer_gen = more_gen;
            more_rows = shown;
            more_gen = line_gen;
            in_more = true;
            const int kept = screen_keep_rows(2);
            showmore(false, true);
            screen_keep_rows(kept);
            in_more = outer_more;
            more_gen = outer_gen;
            more_rows = std::move(outer_rows);
            clear_rows();
            shown.clear();
            shown.push_back({text, start, std::string::npos, colour, false});
            my_gotoxy(1, MSG_ROW1);
        }
        my_setcolor(colour);
        my_addstr(word.get());
    }
    return true;
}

// The blank after a message that ends one column before the edge takes the cursor to row 2:
// the next message starts there, on a cleared row as after a line break.
void Message::note_row2()
{
    if (!onrow2 && my_gety() == MSG_ROW2 && my_getx() == 1) {
        clearline(MSG_ROW2);
        onrow2 = true;
    }
}

void Message::clear_rows()
{
    clearline(MSG_ROW1);
    clearline(MSG_ROW2);
    onrow2 = false;
    if (game_hooks.under_messages)
        screen_draw_keeping(game_hooks.under_messages);
}

void Message::update(bool force)
{
    (void)force;
    if (in_more) {
        // Only a question asked during a (more) ends while it waits: the key reader gives
        // the waiting rows back, and with them the line they hold.
        clear_rows();
        shown = more_rows;
        line_gen = more_gen;
        onrow2 = true;
        curx = 1;
        cury = MSG_ROW1;
        return;
    }
    if (curx == 1 && cury == MSG_ROW1 && shown.empty())
        return;
    curx = 1;
    cury = MSG_ROW1;
    shown.clear();
    clear_rows();
}

void Message::showlast()
{
    show_node(last);
}

void Message::redraw()
{
    onrow2 = false;
    if (shown.empty() || !screen_isopen())
        return;
    my_gotoxy(1, MSG_ROW1);
    bool room = true;
    for (const line_piece &p : shown) {
        if (p.raw) {
            draw_raw(p.text.c_str(), p.colour);
            continue;
        }
        room = put_words(p.text.c_str(), p.colour, p.from, p.to, false);
        if (!room)
            break;
        if (p.to == std::string::npos) {
            my_addch(' ');
            note_row2();
        }
    }
    if (room && in_more && line_gen == more_gen) {
        // notice is waiting at its (more) inside the last message: the part shown so far and the prompt.
        const int x = my_getx(), y = my_gety();
        my_setcolor(C_WHITE);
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
    my_gotoxy(1, MSG_ROW1);
    draw_raw(node->text, node->colour);
    shown.push_back({node->text, 0, std::string::npos, node->colour, true});
    // Remember the filled area so the next update clears it.
    curx = static_cast<int16_t>(my_getx());
    cury = static_cast<int16_t>(my_gety());
    if (curx == 1 && cury == MSG_ROW1)
        curx = 2;
    my_refresh_later();
}

// The whole text as it stands, in its own colour, cut to the two message rows.
void Message::draw_raw(const char *text, int colour)
{
    my_setcolor(colour);
    // The two message rows hold the text; the rest is cut rather than drawn over the map.
    const int room = SCREEN_COLS * 2 - 1;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    int i = 0;
    for (; p[i] && i < room; i++)
        my_addch(shown_byte(p[i]));
    // A message shown next continues after a blank, as after notice.
    if (i < room)
        my_addch(' ');
    if (my_gety() >= MSG_ROW2)
        onrow2 = true;
}

void Message::showall(bool in_workdir)
{
    if (!first)
        newmsg("Message buffer is empty.", C_WHITE);

    FILE *f = nullptr;
    if (in_workdir)
        f = std::fopen("textfile.tmp", "wb");
    if (!f) {
        newmsg("Error: unable to view last messages.", C_LRED);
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
        newmsg("Error: unable to view last messages.", C_LRED);
        return;
    }
    viewfile("textfile.tmp");
}

void Message::setdelay(uint16_t ms)
{
    delay = ms;
}
