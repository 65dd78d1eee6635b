#pragma once
// The scroll kinds: true names, the labels of this game and what the player called them.
#include <array>
#include <cstdint>

enum : uint32_t {
    SCROLL_SELFIDENT = 0x1, // reading identifies the kind
    SCROLL_KNOWN = 0x2,
    SCROLL_NAMED = 0x4,     // the player gave the kind a name
    SCROLL_TRIED = 0x8,     // the player has been asked for a name
};
// What a game learns of a kind; the other bits are the kind's own.
constexpr uint32_t SCROLL_LEARNT = SCROLL_KNOWN | SCROLL_NAMED | SCROLL_TRIED;

struct _Tscroll {
    const char *name;
    char label[41];
    char called[41];
    uint16_t isspell;
    uint16_t spell;
    uint16_t power;
    uint32_t flags;
};

// Scroll kinds, the `type` of a scroll. SCR_MYOWN is no kind of its own: no scroll is made of it.
enum : int {
    SCR_MYOWN = 0,
    SCR_BLANK,
    SCR_RUMOUR,
    SCR_HEALING,
    SCR_TELEPORTING,
    SCR_CURSING,
    SCR_UNCURSING,
    SCR_BLESSING,
    SCR_CONFUZION,
    SCR_IDENTIFY,
    SCR_AMNESIA,
    SCR_MAGICMAPPING,
    SCR_END,
};
// One row per kind, then a row with a null name.
extern std::array<_Tscroll, SCR_END + 1> list_scroll;
// The row of a kind, or null for a kind beyond the table.
_Tscroll *scroll_kind(uint32_t kind);
// Back to the flags a new game starts with, labels and given names emptied.
void scroll_resetkinds();
// Back to the flags a new game starts with and no given names; the labels stay.
void scroll_forgetkinds();
