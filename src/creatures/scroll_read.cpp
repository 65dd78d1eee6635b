// Reading a scroll: its kind becomes known where it tells itself, spell scrolls cast for free,
// and a kind still unknown afterwards may be given a name by the player.
#include "creatures/scroll_read.h"

#include <iterator>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/table.h"
#include "creatures/spell_cast.h"
#include "items/itemlist.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "items/state/scrolls.h"
#include "player/experience.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/state/level.h"
#include "world/turn.h"

// Lets the player pick a scroll from the pack and read it. player_readscroll hands the chosen item
// to scroll_readit, which prints the messages, marks a self-identifying kind as known and runs the
// effect; afterwards the player may be asked for a name, and one scroll leaves the inventory that
// held it. An item whose effect field is 1 goes to spell_zap, the others to a table indexed by
// scroll kind. What is known about a kind sits as flags in its shared scroll_kind record, apart
// from the ITEM_KNOWN flag of the single item.
const char *const txt_rumours[RUMOUR_COUNT + 1] = {
    "Wanted: a brave adventurer to put right the chaos in a world beyond this one. Ask for Oskarin, "
    "the visitor from there, who knows the way.",
    "Wanted: a world designer for the Salmorrian mountains. Send your maps to the Guild of Cartographers, "
    "Santhel castle.",
    "Isn't it nice to have a rumour scroll in every roguelike.",
    "You're being watched...",
    "Some monsters can be lethal.",
    "You can buy items inside shops.",
    "You can sell items inside shops, just drop them.",
    "Salmorrian mages are constantly developing new spells.",
    "You should try naming the scrolls you find.",
    "There's a huge ocean to the east.",
    "Cursing a shopkeeper doesn't help a lot.",
    "Don't take this note too seriously.",
    "You could really use some food and coffee occasionally.",
    "Try asking for a quest when talking with someone.",
    "Observation is the key to survivement.",
    nullptr,
};
static_assert(std::size(txt_rumours) == 15 + 1);

const char *const txt_blankscrollmsg[BLANKSCROLL_COUNT] = {
    "There's no writing on this scroll.",
    "The scroll is blank!",
    "Empty scrolls won't do much.",
    "You see absolutely nothing written on this scroll.",
    "It's an empty scroll, maybe your imagination helps?",
};

namespace {

constexpr int NAME_LENGTH = 40;

// A kind without a record counts as having none of the flags, so callers need no null check.
bool kind_flag(uint32_t kind, uint32_t flag)
{
    const _Tscroll *k = scroll_kind(kind);
    return k && (k->flags & flag);
}

void set_kind_flag(uint32_t kind, uint32_t flag)
{
    if (_Tscroll *k = scroll_kind(kind))
        k->flags |= flag;
}

// Asks for a name of the unknown kind; the true name identifies it.
void name_kind(invnode *node)
{
    _Tscroll *kind = scroll_kind(node->item.type);
    if (!kind || !kind->name)
        return;
    // Set before the question, so the mark stays even when the player cancels the naming.
    kind->flags |= SCROLL_TRIED;
    // The spell may have moved the player or covered the map with a list of its own.
    game_noticeevents(c_level);
    msg.add("What do you want to call it?", C_WHITE);
    char name[NAME_LENGTH + 1] = {};
    // A negative result is treated like an empty answer, which cancels below.
    if (my_gets(name, NAME_LENGTH) < 0)
        name[0] = 0;
    name[NAME_LENGTH] = 0;
    msg.update();
    if (!name[0]) {
        msg.newmsg("Cancelled!", C_RED);
        return;
    }
    if (my_stricmp(name, kind->name) == 0) {
        // Both the item in hand and the shared kind become known, so other scrolls of the kind
        // profit from the guess too.
        node->item.flags |= ITEM_KNOWN;
        kind->flags |= SCROLL_KNOWN;
        // The sum of two draws below 200 gives 0 to 398, with middle amounts more likely than the
        // extremes.
        const long e = RANDU(200) + RANDU(200);
        msg.vnewmsg(C_YELLOW, "You get %ld experience for correctly identifying the scroll of %s!", e, kind->name);
        gain_experience(c_level, nullptr, static_cast<uint32_t>(e));
        return;
    }
    kind->flags |= SCROLL_NAMED;
    msg.vnewmsg(C_WHITE, "You just relabeled a scroll called \"%s\" to \"%s\"", kind->label, name);
    my_strcpy(kind->called, name, sizeof kind->called);
}

} // namespace

void scroll_rumour()
{
    msg.newmsg("The scroll contains a message:", C_WHITE);
    // The index has to stay below RUMOUR_COUNT, because the entry at that position is the closing
    // null.
    msg.newmsg(txt_rumours[RANDU(static_cast<uint16_t>(RUMOUR_COUNT))], C_GREEN);
}

void scroll_blank()
{
    msg.newmsg(txt_blankscrollmsg[RANDU(static_cast<uint16_t>(BLANKSCROLL_COUNT))], C_WHITE);
}

// Clears the known, lit and in-view marks of each square and asks for a redraw, since the screen
// still shows the old map. Without a level the message alone appears.
void scroll_amnesia(level_type *level)
{
    msg.newmsg("What? Who? Where? ... There's a hole in your mind!", C_WHITE);
    if (!level)
        return;
    for (int y = 0; y < level_rows(level); y++)
        for (int x = 0; x < level_cols(level); x++)
            level->loc[y][x].flags &= static_cast<uint16_t>(~(SQ_KNOWN | SQ_LIT | SQ_INVIEW));
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
}

namespace {

// What a scroll that casts no spell does; a kind without a row is not written yet.
using scroll_effect = void (*)(level_type *level);

constexpr keyed_row<scroll_effect> scroll_effect_rows[] = {
    {SCR_BLANK, [](level_type *) { scroll_blank(); }},
    {SCR_RUMOUR, [](level_type *) { scroll_rumour(); }},
    {SCR_AMNESIA, scroll_amnesia},
};
// Holds entries for kinds below SCR_END, so a kind must be checked against that limit before the
// lookup.
constexpr auto scroll_effects = sparse_table<scroll_effect_rows, SCR_END>(nullptr);

} // namespace

// Returns true for a scroll whatever its effect did: the result of spell_zap is dropped, so a
// scroll whose target was given up is still used up by player_readscroll.
bool scroll_readit(level_type *level, _Sitemdata *item)
{
    if (!item || item->category != CAT_SCROLL) {
        msg.newmsg("This item contains no writing.", C_WHITE);
        return false;
    }
    const uint32_t kind = item->type;
    // A blank scroll is not consumed, which matches the early return in player_readscroll.
    if (kind != SCR_BLANK)
        msg.newmsg("The scroll disappears in a huge puff of smoke.", C_WHITE);
    // Identification comes before the effect, so the player learns the name before being asked for
    // a target.
    if (!(item->flags & ITEM_KNOWN) && kind_flag(kind, SCROLL_SELFIDENT)) {
        item->flags |= ITEM_KNOWN;
        set_kind_flag(kind, SCROLL_KNOWN);
        const _Tscroll *k = scroll_kind(kind);
        msg.vnewmsg(C_YELLOW, "This is a scroll of %s.", k && k->name ? k->name : "?");
        showmore(true, true);
    }
    // Here effect2 is the spell number and effect3 the casting strength; the final true waives the
    // mana.
    if (item->effect == 1)
        spell_zap(level, item->effect2, item->effect3, true);
    else if (const scroll_effect effect = kind < SCR_END ? scroll_effects[kind] : nullptr)
        effect(level);
    else
        msg.newmsg("Woo-opsis! Scroll is not yet implemented!", C_LRED);
    return true;
}

void player_readscroll()
{
    level_type *level = c_level;
    invnode *node = inv_listitems(&player.inv, "Read which scroll", CAT_SCROLL, -1, -1);
    // What the scroll says and asks is seen over the map, not over the list.
    game_noticeevents(level);
    if (!node) {
        msg.newmsg("Nothing read.", C_WHITE);
        return;
    }
    if (node->item.category != CAT_SCROLL) {
        msg.newmsg("It's not a scroll.", C_WHITE);
        return;
    }
    if (node->item.flags & ITEM_UNPAID) {
        msg.newmsg("You can't quite make sense of it, the writing is oddly blurred here. ", C_MAGENTA);
        return;
    }
    // The spell may reach the scroll itself (identify, curse); its kind is read before.
    const uint32_t kind = node->item.type;
    if (!scroll_readit(level, &node->item))
        return;
    // A scroll read out of a bag is used up from that bag.
    _Sinventory *owner = inv_findowner(&player.inv, node);
    // With no inventory owning the node there is nothing to take the scroll from, so naming is
    // skipped as well.
    if (!owner)
        return;
    if (!(node->item.flags & ITEM_KNOWN) && !kind_flag(kind, SCROLL_SELFIDENT) && !kind_flag(kind, SCROLL_NAMED))
        name_kind(node);
    if (kind == SCR_BLANK)
        return;
    // Cleared for the last scroll of a stack alone: with a count of 3, the two that remain still
    // share this item.
    if (node->count <= 1)
        item_clearall(&node->item);
    // The equipment goes along when the scroll lay directly in the pack; for a bag it is null. The
    // weight is then worked out again from the pack down.
    inv_removeitem(owner, owner == &player.inv ? player.equip : nullptr, node, 1);
    inv_calcweight(&player.inv);
}
