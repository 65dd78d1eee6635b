#pragma once
// The scroll kinds: true names, the labels of this game and what the player called them.
#include <cstdint>

enum : uint32_t {
    SCROLL_SELFIDENT = 0x1, // reading identifies the kind
    SCROLL_KNOWN = 0x2,
    SCROLL_NAMED = 0x4,     // the player gave the kind a name
    SCROLL_TRIED = 0x8,     // the player has been asked for a name
};

struct _Tscroll {
    const char *name;
    char label[41];
    char called[41];
    uint16_t isspell;
    uint16_t spell;
    uint16_t power;
    uint32_t flags;
};

// Row 0 is no kind of its own; the kinds are rows 1 onward, then a row with a null name.
constexpr int SCROLL_ROWS = 12;
extern _Tscroll list_scroll[SCROLL_ROWS + 1];
// The row of a kind, or null for a kind beyond the table.
_Tscroll *scroll_kind(uint32_t kind);
// Back to the flags a new game starts with, labels and given names emptied.
void scroll_resetkinds();
