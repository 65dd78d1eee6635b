#pragma once
// The message line on the two top rows and the history of the 60 newest messages.
#include <cstddef>
#include <cstdint>

struct level_type;

struct _msgnode {
    char *text;
    uint16_t times;
    uint16_t colour;
    uint16_t delay;
    _msgnode *next;
};

class Message {
public:
    Message();
    ~Message();
    Message(const Message &) = delete;
    Message &operator=(const Message &) = delete;

    void newmsg(const char *text, int colour);
    void add(const char *text, int colour);
    void addwait(const char *text, int colour);
    void vnewmsg(int colour, const char *format, ...) __attribute__((format(printf, 3, 4)));
    void vadd(int colour, const char *format, ...) __attribute__((format(printf, 3, 4)));
    void vaddwait(int colour, const char *format, ...) __attribute__((format(printf, 3, 4)));
    void add_dist(level_type *level, int x, int y, const char *seentext, int seencolour,
                  const char *heardtext, int heardcolour);
    void vnewdist(level_type *level, int x, int y, int heardcolour, int seencolour,
                  const char *heardtext, const char *format, ...) __attribute__((format(printf, 8, 9)));
    void notice();
    void update(bool force = false);
    void showlast();
    // On a cleared screen: the message line exactly as the player had it (a dismissed line
    // stays empty); messages still waiting are left to the next notice.
    void redraw();
    void showall();
    void setdelay(uint16_t ms);

    // Read access for the history page and tests.
    const _msgnode *oldest() const { return first; }
    const _msgnode *newest() const { return last; }
    const _msgnode *waiting() const { return pending; }
    uint8_t size() const { return count; }
    bool area_empty() const { return curx == 1 && cury == 1; }
    // Whether a message (or its (more)) is on the second row, which the map window shares.
    bool row2_used() const { return onrow2; }

private:
    void show_node(const _msgnode *node);
    void draw_raw(const _msgnode *node);
    bool put_words(_msgnode *node, std::size_t from, std::size_t to, bool live);
    void clear_rows();
    void note_row2();

    _msgnode *first;
    _msgnode *pending;
    _msgnode *last;
    uint8_t count;
    uint16_t delay;
    int16_t curx, cury;
    // What is on the line now, for redraw: shown from area_node's byte area_off on (the whole
    // node as showlast draws it when area_raw), up to pending's byte pend_off.
    _msgnode *area_node;
    std::size_t area_off;
    bool area_raw;
    std::size_t pend_off;
    bool in_more;
    bool onrow2;
};

// Draws again what the second message row covers once no message is on it (the map
// window's top row and the terrain name); the game sets it. Attributes and cursor are kept.
extern void (*msg_row2_hook)();

extern char mbuffer[1024];
extern Message msg;
