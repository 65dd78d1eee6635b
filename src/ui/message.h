#pragma once
// The message line on the two top rows and the history of the 60 newest messages.
#include <cstdint>

struct level_type;

// The screen rows of the message line.
constexpr int MSG_ROW1 = 1;
constexpr int MSG_ROW2 = 2;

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
    // The message line as it was: the newest message already shown, if any.
    void redraw();
    void showall();
    void setdelay(uint16_t ms);

    // Read access for the history page and tests.
    const _msgnode *oldest() const { return first; }
    const _msgnode *newest() const { return last; }
    const _msgnode *waiting() const { return pending; }
    uint8_t size() const { return count; }
    bool area_empty() const { return curx == 1 && cury == MSG_ROW1; }

private:
    void show_node(const _msgnode *node);

    _msgnode *first;
    _msgnode *pending;
    _msgnode *last;
    uint8_t count;
    uint16_t delay;
    int16_t curx, cury;
    int showing; // notice calls under way: more than one when a question came during a (more)
};

extern char mbuffer[1024];
extern Message msg;

// What the messages need from the game, installed at start-up: whether the player sees a
// square (what happens out of sight is heard instead; without the hook nothing is seen),
// and entering the directory of work files for the history page (without it the page
// cannot be shown).
extern bool (*message_inview_hook)(const level_type *level, int x, int y);
extern bool (*message_tempdir_hook)();
