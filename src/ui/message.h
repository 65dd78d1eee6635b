#pragma once
// The message line on the two top rows and the history of the 60 newest messages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
    // On a cleared screen: the message line exactly as the player had it (a dismissed line
    // stays empty); messages still waiting are left to the next notice.
    void redraw();
    // The history page is written in the current directory, which must be the work
    // directory: without it the page cannot be shown.
    void showall(bool in_workdir);
    void setdelay(uint16_t ms);

    // Read access for the history page and tests.
    const _msgnode *oldest() const { return first; }
    const _msgnode *newest() const { return last; }
    const _msgnode *waiting() const { return pending; }
    uint8_t size() const { return count; }
    bool area_empty() const { return curx == 1 && cury == MSG_ROW1; }
    // Whether a message (or its (more)) is on the second row, which the map window shares.
    bool row2_used() const { return onrow2; }

private:
    void show_node(const _msgnode *node);
    void draw_raw(const char *text, int colour);
    bool put_words(const char *text, int colour, std::size_t from, std::size_t to, bool live);
    void clear_rows();
    void note_row2();

    _msgnode *first;
    _msgnode *pending;
    _msgnode *last;
    uint8_t count;
    uint16_t delay;
    int16_t curx, cury;
    // What is on the line now, for redraw: each message's bytes from..to as notice laid
    // them out, or whole as showlast draws it (raw). Copies: the history may drop a
    // message while it is still on the line.
    struct line_piece {
        std::string text;
        std::size_t from, to;
        int colour;
        bool raw;
    };
    std::vector<line_piece> shown;
    // While a (more) waits: the line it waits on. An interrupt question asked meanwhile
    // shows its own line (line_gen moves on); after a "no" the waiting line comes back.
    std::vector<line_piece> more_rows;
    bool in_more;
    unsigned line_gen, more_gen;
    bool onrow2;
    int showing; // notice calls under way: more than one when a question came during a (more)
};

extern char mbuffer[1024];
extern Message msg;
