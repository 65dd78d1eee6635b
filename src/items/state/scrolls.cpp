// The scroll kinds as a new game finds them.
// Rows name their fields; every field a row leaves out is zero.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "items/state/scrolls.h"

#include <algorithm>
#include <iterator>

#include "core/base/session.h"
#include "core/base/table.h"
#include "creatures/state/spells.h"

namespace {

// A scroll that casts no spell carries its own kind in `spell`.
constexpr keyed_row<_Tscroll> scroll_rows[] = {
    {SCR_MYOWN, {.name = "my own", .isspell = 0, .spell = SCR_MYOWN, .power = 100, .flags = SCROLL_KNOWN}},
    {SCR_BLANK, {.name = "blank paper", .isspell = 0, .spell = SCR_BLANK, .power = 100, .flags = 0}},
    {SCR_RUMOUR, {.name = "rumour", .isspell = 0, .spell = SCR_RUMOUR, .power = 100, .flags = SCROLL_SELFIDENT}},
    {SCR_HEALING, {.name = "healing", .isspell = 1, .spell = SPELL_HEAL, .power = 40, .flags = 0}},
    {SCR_TELEPORTING, {.name = "teleporting", .isspell = 1, .spell = SPELL_TELEPORT, .power = 40, .flags = 0}},
    {SCR_CURSING, {.name = "cursing", .isspell = 1, .spell = SPELL_CURSE, .power = 40, .flags = 0}},
    {SCR_UNCURSING, {.name = "uncursing", .isspell = 1, .spell = SPELL_UNCURSE, .power = 40, .flags = 0}},
    {SCR_BLESSING, {.name = "blessing", .isspell = 1, .spell = SPELL_BLESS, .power = 40, .flags = 0}},
    {SCR_CONFUZION, {.name = "confuzion", .isspell = 1, .spell = SPELL_CONFUZE, .power = 40, .flags = 0}},
    {SCR_IDENTIFY,
     {.name = "identify", .isspell = 1, .spell = SPELL_IDENTIFY, .power = 40, .flags = SCROLL_SELFIDENT}},
    {SCR_AMNESIA, {.name = "amnesia", .isspell = 0, .spell = SCR_AMNESIA, .power = 100, .flags = SCROLL_SELFIDENT}},
    {SCR_MAGICMAPPING,
     {.name = "magic mapping", .isspell = 1, .spell = SPELL_MAGICMAP, .power = 40, .flags = SCROLL_SELFIDENT}},
    {SCR_END, {.name = nullptr}},
};
constexpr std::array<_Tscroll, SCR_END + 1> start_scroll = dense_table<scroll_rows>();
static_assert(start_scroll.size() == 12 + 1);

} // namespace

std::array<_Tscroll, SCR_END + 1> list_scroll = start_scroll;

_Tscroll *scroll_kind(uint32_t kind)
{
    return kind < SCR_END ? &list_scroll[kind] : nullptr;
}

void scroll_resetkinds()
{
    list_scroll = start_scroll;
}

void scroll_forgetkinds()
{
    for (std::size_t k = 0; k < list_scroll.size(); k++) {
        list_scroll[k].flags = start_scroll[k].flags;
        std::fill(std::begin(list_scroll[k].called), std::end(list_scroll[k].called), '\0');
    }
}

// What the player learnt and named of the scroll kinds goes with the game.
SESSION_PART(list_scroll, scroll_resetkinds);
