#pragma once
// Reading scrolls: what each kind does, and naming the kinds the player does not know.
#include <cstddef>

struct level_type;
struct _Sitemdata;

constexpr std::size_t RUMOUR_COUNT = 15;
extern const char *const txt_rumours[RUMOUR_COUNT + 1];
constexpr std::size_t BLANKSCROLL_COUNT = 5;
extern const char *const txt_blankscrollmsg[BLANKSCROLL_COUNT];

// False for an item that is no scroll.
bool scroll_readit(level_type *level, _Sitemdata *item);
void scroll_rumour();
void scroll_blank();
void scroll_amnesia(level_type *level);
// The read command on the current level.
void player_readscroll();
