// The scroll kinds as a new game finds them.
// Rows name their fields; every field a row leaves out is zero.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "core/base/session.h"
#include "items/state/scrolls.h"

#include <iterator>

#include "core/base/memory.h"

namespace {
// Spells the scrolls cast.
enum : uint16_t { SP_HEAL = 0, SP_TELEPORT = 1, SP_IDENTIFY = 2, SP_BLESS = 3, SP_CURSE = 4, SP_UNCURSE = 5,
                  SP_CONFUZE = 6, SP_MAGICMAP = 7 };

constexpr _Tscroll start_scroll[SCROLL_ROWS + 1] = {
    {.name = "my own", .isspell = 0, .spell = 0, .power = 100, .flags = SCROLL_KNOWN},
    {.name = "blank paper", .isspell = 0, .spell = 1, .power = 100, .flags = 0},
    {.name = "rumour", .isspell = 0, .spell = 2, .power = 100, .flags = SCROLL_SELFIDENT},
    {.name = "healing", .isspell = 1, .spell = SP_HEAL, .power = 40, .flags = 0},
    {.name = "teleporting", .isspell = 1, .spell = SP_TELEPORT, .power = 40, .flags = 0},
    {.name = "cursing", .isspell = 1, .spell = SP_CURSE, .power = 40, .flags = 0},
    {.name = "uncursing", .isspell = 1, .spell = SP_UNCURSE, .power = 40, .flags = 0},
    {.name = "blessing", .isspell = 1, .spell = SP_BLESS, .power = 40, .flags = 0},
    {.name = "confuzion", .isspell = 1, .spell = SP_CONFUZE, .power = 40, .flags = 0},
    {.name = "identify", .isspell = 1, .spell = SP_IDENTIFY, .power = 40, .flags = SCROLL_SELFIDENT},
    {.name = "amnesia", .isspell = 0, .spell = 10, .power = 100, .flags = SCROLL_SELFIDENT},
    {.name = "magic mapping", .isspell = 1, .spell = SP_MAGICMAP, .power = 40, .flags = SCROLL_SELFIDENT},
    {.name = nullptr},
};
static_assert(std::size(start_scroll) == 12 + 1);
} // namespace

_Tscroll list_scroll[SCROLL_ROWS + 1] = {
    start_scroll[0], start_scroll[1], start_scroll[2],  start_scroll[3],  start_scroll[4],
    start_scroll[5], start_scroll[6], start_scroll[7],  start_scroll[8],  start_scroll[9],
    start_scroll[10], start_scroll[11], start_scroll[12],
};

_Tscroll *scroll_kind(uint32_t kind)
{
    return kind < SCROLL_ROWS ? &list_scroll[kind] : nullptr;
}

void scroll_resetkinds()
{
    for (int k = 0; k <= SCROLL_ROWS; k++)
        list_scroll[k] = start_scroll[k];
}

// What the player learnt and named of the scroll kinds goes with the game.
SESSION_PART(list_scroll, scroll_resetkinds);
