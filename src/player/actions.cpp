// The player's commands on items, doors and neighbouring squares.
#include "player/actions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "core/base/hooks.h"
#include "core/base/memory.h"
#include "core/base/words.h"
#include "creatures/combat.h"
#include "creatures/state/monster.h"
#include "creatures/talk.h"
#include "items/itemlist.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/body.h"
#include "player/itembonus.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/display.h"
#include "world/doors.h"
#include "world/items_upkeep.h"
#include "world/movement.h"
#include "world/shop.h"
#include "world/state/level.h"
#include "world/state/vision_terrain.h"
#include "world/traps.h"
#include "world/turn.h"
#include "world/vision.h"

// equip_resulttext picks one of these with RANDU(5), so the number of texts here and the argument
// there have to agree.
const char *const item_unpaymsg[5] = {"But you have not paid for that!", "That's not yours yet.",
                                      "Maybe you should pay for it first?", "The shopkeeper would not like that!",
                                      "You don't want make the shopkeeper angry!"};

namespace {

// The nominal cost is scaled by calc_time from the speed stat and the current tactic, so changing
// tactics also changes what a later action costs.
int16_t action_cost(int nominal)
{
    return calc_time(get_stat(&player.stats[STAT_SPD]), nominal, player.tactic);
}

void spend(int nominal)
{
    // Time is paid by lowering player.timer. The callers here do so after the action has
    // succeeded, so a refused drop or a door that did not move costs nothing.
    player.timer = static_cast<int16_t>(player.timer - action_cost(nominal));
}

const char *material_name(const _Sitemdata &item)
{
    // An unknown material gives an empty string and not null, because the result goes straight
    // into %s.
    const _Tmaterial *m = item_material(item.material);
    return m ? m->name : "";
}

// "How many ..." answered: the whole pile for an empty line or "all", else the number.
long ask_count(const char *format, const char *name, long count)
{
    // The format has to take a %s and then a %ld, in that order, for the name and the pile size.
    msg.vadd(C_GREEN, format, name, count);
    char buf[8] = "";
    // A negative return is treated like an empty line, so it too answers with the whole pile.
    if (my_gets(buf, 6) < 0)
        buf[0] = 0;
    if (!buf[0])
        return count;
    char lower[8];
    for (int k = 0; k < 8; k++)
        lower[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(buf[k])));
    if (std::strcmp(lower, "all") == 0)
        return count;
    // Text without a leading number gives 0, and "12x" gives 12. The result may be negative or
    // larger than the pile; both callers check for that before using it.
    return std::strtol(buf, nullptr, 10);
}

invnode *first_at(_Sinventory *inv, int x, int y)
{
    // The first match in list order wins. Where several entries share a square the others are not
    // seen, so callers count the entries first.
    for (invnode *n = inv->first; n; n = n->next)
        if (n->x == x && n->y == y)
            return n;
    return nullptr;
}

bool symbol_wanted(const _Sitemdata &item)
{
    // The setting is either the word "all" in any case, or a set of category symbols such as would
    // be typed one after another.
    const char *types = CONFIGVARS.PICKUPTYPES;
    char lower[sizeof CONFIGVARS.PICKUPTYPES];
    for (std::size_t k = 0; k < sizeof lower; k++)
        lower[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(types[k])));
    // The setting may fill its array to the last byte, so the copy is closed by hand before strcmp
    // reads it.
    lower[sizeof lower - 1] = 0;
    if (std::strcmp(lower, "all") == 0)
        return true;
    const _Tcategory *cat = item_category(item.category);
    // The symbol is looked up in the setting as written, not in the lowered copy, so case matters
    // here. strnlen keeps the search inside the array, and an item without a known category is not
    // wanted.
    return cat && std::memchr(types, cat->symbol, strnlen(types, sizeof CONFIGVARS.PICKUPTYPES));
}

} // namespace

int dir_askdir(const char *prompt, bool allowhere)
{
    // allowhere changes the prompt alone: '.' and '5' return 5 either way, so a caller that cannot
    // use its own square has to refuse 5 itself, as player_push does.
    msg.vadd(C_WHITE, allowhere ? "%s which direction [84261397.]?" : "%s which direction [84261397]?", prompt);
    const int key = my_getch();
    // Directions follow the numeric keypad: 8 is up, 2 down, 4 left, 6 right, and 5 the player's
    // own square. The result indexes move_dx and move_dy in the callers.
    int dir = DIR_INVALID;
    if (key == '.' || key == '5')
        dir = 5;
    else if (key >= '1' && key <= '9')
        dir = key - '0';
    else if (key == MKEY_DOWN)
        dir = 2;
    else if (key == MKEY_UP)
        dir = 8;
    else if (key == MKEY_LEFT)
        dir = 4;
    else if (key == MKEY_RIGHT)
        dir = 6;
    // The message is already given here, so callers can return without a word on DIR_INVALID.
    if (dir == DIR_INVALID)
        msg.newmsg("Not a valid direction!", C_WHITE);
    msg.update();
    return dir;
}

// ---- Taking and dropping ----------------------------------------------------------

void player_getitem()
{
    level_type *level = c_level;
    if (!level)
        return;
    const long n = inv_countitems(&level->items, -1, player.x, player.y, false);
    if (n == 0) {
        msg.newmsg("You fill your pockets with dust...", C_WHITE);
        return;
    }
    // A single entry is taken without a menu; player_getitem_inner still asks how many if it is a
    // pile.
    if (n == 1) {
        player_getitem_inner(level, first_at(&level->items, player.x, player.y));
        return;
    }
    _playerptrlistdef *list =
        inv_listitems_multi(&level->items, "Select items to get!", -1, true, player.x, player.y);
    // What is taken is told over the map, not over the list that still shows it.
    game_noticeevents(level);
    if (!list)
        return;
    // The list holds the chosen nodes only.
    for (_playerptrlistdef *p = list; p->node; p++)
        if (player_getitem_inner(level, p->node) < 0)
            break;
    // The loop above leaves by break and not by return, so that the list is freed here even after
    // a failed transfer.
    inv_freemultilist(&list);
}

long player_getitem_inner(level_type *level, invnode *node)
{
    // Returns the number taken, 0 when the player declined or the load is too heavy, and -1 on a
    // failure. player_getitem goes on to the next chosen entry after 0 but stops at -1.
    if (!level || !node)
        return -1;
    _Sitemdata &item = node->item;
    long n = 1;
    if (node->count > 1) {
        game_noticeevents(level);
        // With GETALLMONEY set, a pile of valuables is taken whole without the question.
        if (item.category == CAT_VALUABLE && CONFIGVARS.GETALLMONEY)
            n = node->count;
        else
            n = ask_count("How many %s's to get [0..%ld, ENTER for all]?", item.name, node->count);
    }
    if (n <= 0) {
        msg.vnewmsg(C_WHITE, "Item %s %s was not taken.", material_name(item), item.name);
        return 0;
    }
    // Asking for too many is no refusal: 20 out of a pile of 7 gives the message and then takes 7.
    if (n > static_cast<long>(node->count)) {
        msg.vnewmsg(C_WHITE, "There are only %ld %s's!", static_cast<long>(node->count), item.name);
        n = node->count;
    }
    // The count is widened to 64 bits before the multiplication, so a large pile of heavy goods
    // cannot wrap round to a small weight and pass the test. A load exactly equal to the capacity
    // is still accepted.
    const uint64_t weight = static_cast<uint64_t>(n) * item_calcweight(&item) + player.inv.weight;
    if (weight > player_carrycapacity()) {
        if (n != 1)
            msg.vnewmsg(C_WHITE, "Those %ld %s %s's weight too much for you.", n, material_name(item), item.name);
        else
            msg.vnewmsg(C_WHITE, "The %s %s weights too much for you.", material_name(item), item.name);
        return 0;
    }
    // From here on the code works with the returned node, since part of the pile may remain on the
    // floor under the old one.
    invnode *taken = inv_transfer2inv(level, &level->items, nullptr, &player.inv, node, n, 0, 0);
    if (!taken) {
        msg.newmsg("Error: Can't get item, item transfer failed!", C_LRED_BLINK);
        return -1;
    }
    // Goods of the shop put away in a bag are owed as well as the bag.
    player.debt += inv_unpaidprice(taken);
    // Goods that cost nothing are the player's at once: no bill would ever free them for use.
    if ((taken->item.flags & ITEM_UNPAID) && taken->item.price == 0)
        taken->item.flags &= ~ITEM_UNPAID;
    item_printinfo(&taken->item, taken->item.weight, n, "You took");
    return n;
}

bool player_autopickup(level_type *level)
{
    // Works without asking, so it wants exactly one entry on the square and a setting that is not
    // empty. True means that the whole pile went into the pack.
    if (!level || inv_countitems(&level->items, -1, player.x, player.y, false) != 1 || !CONFIGVARS.PICKUPTYPES[0])
        return false;
    invnode *node = first_at(&level->items, player.x, player.y);
    if (!node)
        return false;
    // The pile is weighed as a whole, because no smaller number is ever offered: 10 pieces of 50
    // add 500 to the load or stay where they are.
    const uint64_t weight = static_cast<uint64_t>(item_calcweight(&node->item)) * node->count + player.inv.weight;
    if (weight > player_carrycapacity()) {
        msg.newmsg("You tried to take an item, but it weights too much.", C_WHITE);
        return false;
    }
    // Picking up shop goods creates a debt, which should not happen unasked. The price test also
    // catches a paid bag with unpaid goods in it.
    if ((node->item.flags & ITEM_UNPAID) || inv_unpaidprice(node) > 0)
        return false;
    if (!symbol_wanted(node->item))
        return false;
    const long count = node->count;
    invnode *taken = inv_transfer2inv(level, &level->items, nullptr, &player.inv, node, count, 0, 0);
    if (!taken) {
        msg.newmsg("Autopickup: Can't get item, no memory!", C_LRED_BLINK);
        return false;
    }
    item_printinfo(&taken->item, taken->item.weight, count, "You took");
    return true;
}

void player_dropitem()
{
    _playerptrlistdef *list = inv_listitems_multi(&player.inv, "Select items to drop!", -1, true, -1, -1);
    // What is dropped is told over the map, not over the list that still shows it.
    game_noticeevents(c_level);
    if (!list)
        return;
    // player_dropitem_inner returns false just for a missing node or level. Refusals such as an
    // item in use return true, so the rest of the selection is still dropped.
    for (_playerptrlistdef *p = list; p->node; p++)
        if (!player_dropitem_inner(p->node))
            break;
    inv_freemultilist(&list);
}

bool player_dropitem_inner(invnode *node)
{
    level_type *level = c_level;
    if (!node || !level)
        return false;
    _Sitemdata &item = node->item;
    // A slot of 0 or more means that an equipment slot points to this node. Moving it to the floor
    // would leave player.equip holding something the player no longer carries.
    if (node->slot >= 0) {
        msg.vnewmsg(C_YELLOW, "Item %s %s is in use, unequip it first!", material_name(item), item.name);
        return true;
    }
    long n = node->count;
    // With DROPPILES set the whole pile goes without the question.
    if (node->count > 1 && !CONFIGVARS.DROPPILES) {
        game_noticeevents(level);
        n = ask_count("How many %s's to drop [0..%ld, ENTER for all]?", item.name, node->count);
        if (n <= 0) {
            msg.newmsg("Nothing dropped.", C_WHITE);
            return true;
        }
        if (n > static_cast<long>(node->count)) {
            msg.vnewmsg(C_WHITE, "But you only have %ld %s's.", static_cast<long>(node->count), item.name);
            n = node->count;
        }
    }
    msg.update(); // the prompt goes, and the message line knows it
    invnode *dropped = inv_transfer2inv(level, &player.inv, player.equip, &level->items, node, n, player.x, player.y);
    if (!dropped) {
        msg.newmsg("You kept the item.", C_WHITE);
        return true;
    }
    // Read before the shopkeeper is involved, since the flag decides below whether the goods may
    // be offered for sale.
    const bool unpaid = dropped->item.flags & ITEM_UNPAID;
    const uint32_t owed = inv_unpaidprice(dropped);
    // Goods put back come off the bill. The result stops at zero instead of wrapping: a debt of 50
    // less 80 owed gives 0.
    player.debt = player.debt > owed ? player.debt - owed : 0;
    spend(400);
    const char *prefix = "You drop";
    // The range of player.room is tested before it indexes the room table. Unpaid goods are merely
    // laid back, for the player cannot sell what is not yet his.
    if (player.room >= 0 && player.room < LEVEL_MAXROOMS && level->room[player.room].kind == ROOM_SHOP && !unpaid) {
        game_noticeevents(level);
        if (shopkeeper_buy(level, level->room[player.room].keeper, dropped))
            prefix = "You just sold";
    }
    // The node is read again after shopkeeper_buy, so a sale must leave it valid.
    item_printinfo(&dropped->item, dropped->item.weight, n, prefix);
    return true;
}

// ---- Equipment --------------------------------------------------------------------

int equip_checkfit(int slot, const _Sitemdata *item)
{
    // The result is -1 for a plain fit, -10 for no fit, and -9 when a two-handed item needs a hand
    // that is disabled. A result of 0 or more is also a fit, and names the other slot that has to
    // be reserved.
    if (!item || slot < 0 || slot >= EQUIP_SLOTS)
        return -10;
    // Tested before any category, so these two slots take everything, and a two-handed item put
    // here reserves no hand.
    if (slot == EQ_MISSILES || slot == EQ_TOOL)
        return -1;
    if (slot == EQ_LEFTRING || slot == EQ_RIGHTRING)
        return item->category == CAT_RING ? -1 : -10;
    // A two-handed item needs the opposite hand unused. For the left hand with the right one free
    // the result is EQ_RIGHTHAND, which equipitem then marks as reserved.
    if (item->category == CAT_TWOHANDED) {
        if (slot == EQ_LEFTHAND && !player.equip[EQ_RIGHTHAND].used)
            return player.equip[EQ_RIGHTHAND].disabled ? -9 : EQ_RIGHTHAND;
        if (slot == EQ_RIGHTHAND && !player.equip[EQ_LEFTHAND].used)
            return player.equip[EQ_LEFTHAND].disabled ? -9 : EQ_LEFTHAND;
        return -10;
    }
    // For armour the item's type is itself the slot number it belongs to, so the two numberings
    // have to stay in step.
    if (item->category == CAT_ARMOR)
        return static_cast<int>(item->type) == slot ? -1 : -10;
    if (item->category == CAT_AMMO)
        return slot == EQ_LEFTHAND || slot == EQ_RIGHTHAND || slot == EQ_MISSILES ? -1 : -10;
    // What is left over goes into either hand and nowhere else.
    return slot == EQ_LEFTHAND || slot == EQ_RIGHTHAND ? -1 : -10;
}

int equipitem(int slot)
{
    // One call does either job: a filled slot is emptied, an empty one asks for an item to put in.
    if (slot < 0 || slot >= EQUIP_SLOTS)
        return -10;
    _Tequipslot &es = player.equip[slot];
    // A reserved hand belongs to the two-handed item in the other slot, and is dealt with by way
    // of that slot.
    if (es.reserved)
        return EQUIP_RESERVED;
    if (es.item) {
        invnode *node = es.item;
        if (node->item.flags & ITEM_CURSED)
            return EQUIP_CURSED;
        // Node and slot point at each other, so both sides are cleared together. With slot left at
        // -1 the item can be dropped or equipped again.
        node->slot = -1;
        inv_clearequipslot(&player.inv, player.equip, slot);
        // Worked out after the slot is cleared, so that the light just taken off no longer counts.
        if (node->item.category == CAT_LIGHT)
            player.light = player_equippedlight();
        item_printinfo(&node->item, node->item.weight, 1, "Removed");
        return EQUIP_REMOVED;
    }
    invnode *node = inv_listitems(&player.inv, "What do you want to equip?", -1, -1, -1);
    // A null choice has two meanings, told apart by counting the pack: nothing was chosen, or
    // there was nothing to choose from.
    if (!node)
        return inv_countitems(&player.inv, -1, -1, -1, false) ? EQUIP_NOTCHOSEN : EQUIP_NOITEMS;
    if (node->item.flags & ITEM_UNPAID)
        return EQUIP_UNPAID;
    // Without this test two equipment slots could point to the same node.
    if (node->slot >= 0)
        return EQUIP_INUSE;
    const int fit = equip_checkfit(slot, &node->item);
    if (fit == -9)
        return EQUIP_NOTWOHANDED;
    // Just -10 is left to catch here, as -9 returned above; -1 and the slot numbers pass.
    if (fit < -1)
        return EQUIP_NOFIT;
    // A slot holds a single item, so one is split off the pile. `one` is what gets worn, while
    // `node` is still the entry that was chosen.
    invnode *one = inv_splitpile(&player.inv, node);
    if (!one)
        return EQUIP_NOMEMORY;
    // Reserved only once the item is really taken, so a failed split leaves the hand free.
    if (fit >= 0)
        player.equip[fit].reserved = static_cast<uint8_t>(slot);
    // The rest of the pile is the same thing, now known as well: a readied arrow, once shot,
    // piles again with the arrows it was taken from.
    if (item_isweapon(&one->item) || item_isarmor(&one->item)) {
        one->item.flags |= ITEM_KNOWN;
        node->item.flags |= ITEM_KNOWN;
    }
    // The other half of the link that removal undoes: the node records its slot, and the slot
    // records the node. Both have to be set for the in-use tests to work.
    one->slot = static_cast<int16_t>(slot);
    es.used = 1;
    es.item = one;
    if (one->item.category == CAT_LIGHT) {
        // Light types above 3 are brought down to 3 on the item itself, before the player's light
        // is worked out: a type 5 stays a 3 even after removal.
        if (one->item.type > 3)
            one->item.type = 3;
        // A fainter light put on beside a brighter one does not dim the player.
        player.light = player_equippedlight();
    }
    item_printinfo(&one->item, one->item.weight, 1, "Equipped");
    return EQUIP_DONE;
}

const char *equip_resulttext(int code, const _Sitemdata *item, char *buffer, unsigned size)
{
    // The buffer is filled for EQUIP_DONE alone; the other codes return fixed texts and leave it
    // untouched. Callers must print the returned pointer, and not keep it longer than their buffer
    // lives.
    switch (code) {
    case EQUIP_DONE:
        std::snprintf(buffer, size, "Equipped %s.", item ? item->name : "");
        return buffer;
    case EQUIP_REMOVED: return "Item removed.";
    case EQUIP_NOITEMS: return "You have no items to equip!";
    case EQUIP_NOTCHOSEN: return "Nothing equipped.";
    case EQUIP_NOMEMORY: return "Out of memory!";
    case EQUIP_RESERVED: return "That slot is reserved!";
    case EQUIP_NOFIT: return "Item doesn't fit there!";
    case EQUIP_NOTWOHANDED: return "Can't use two handed weapons now!";
    case EQUIP_UNPAID: return item_unpaymsg[RANDU(5)];
    case EQUIP_CURSED: return "This item is cursed, can't remove!";
    case EQUIP_INUSE: return "Item is already in use!";
    default: return "Error! Unknown result code!";
    }
}

void player_equip_show()
{
    my_clrscr();
    my_setcolor(C_WHITE);
    const char *title = "Equipment in use";
    // Columns count from 1. On a screen of 80 the 16 letters of the title start at (80 - 16) / 2 +
    // 1 = 33.
    my_gotoxy((SCREEN_COLS - static_cast<int>(std::strlen(title))) / 2 + 1, 1);
    my_addstr(title);
    drawline(2, '=');
    my_gotoxy(1, 3);
    for (int s = 0; s < EQUIP_SLOTS; s++) {
        // Each heading is printed just before the first slot of its group, so the headings depend
        // on the order of the slot numbers.
        if (s == EQ_HEAD)
            my_printw("Helmet, crown & jewelry\n");
        else if (s == EQ_LEFTHAND)
            my_printw("Weapons & Tools\n");
        else if (s == EQ_CLOAK)
            my_printw("Clothes, Protection & Armour\n");
        const _Tequipslot &es = player.equip[s];
        // player_equip turns the letter back into a slot by the same offset, so slot 2 shows as C
        // and is chosen with C or c.
        const char letter = static_cast<char>('A' + s);
        // Disabled is tested before reserved, so a slot that is both shows as unusable.
        if (es.disabled) {
            my_printw(" !%c) %-10s  broken or unusable!\n", letter, equip_slotname(s));
        } else if (es.reserved) {
            my_printw("  %c) %-10s  reserved by another item!\n", letter, equip_slotname(s));
        } else {
            my_printw("  %c", letter);
            my_printw(") %-10s ", equip_slotname(s));
            my_printw(": ");
            if (es.item) {
                item_text text;
                item_describe(&es.item->item, es.item->item.weight, 1, nullptr, text);
                // The text before the description takes 18 columns: 3 up to the letter, 13 for the
                // bracket and the padded slot name, and 2 for the colon. Cutting the rest to fit
                // keeps the row from running over.
                my_printw("%.*s\n", SCREEN_COLS - 18, text.main);
            } else {
                my_printw("no item\n");
            }
        }
    }
    drawline(SCREEN_LINES - 2, '=');
    my_cputs(SCREEN_LINES - 1, "Select slot to access      [SPACE] to return");
}

void player_equip()
{
    // The equipment page covers the map, so a redraw is requested for when it closes.
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    player_equip_show();
    for (;;) {
        const int key = my_getch();
        int slot = -1;
        // A to Q give slots 0 to 16. The number indexes player.equip below before equipitem checks
        // its range, so the table needs at least 17 slots.
        if (key >= 'A' && key <= 'Q')
            slot = key - 'A';
        else if (key >= 'a' && key <= 'q')
            slot = key - 'a';
        if (slot < 0) {
            clearline(SCREEN_LINES);
            // Space is the way out; other keys without a slot just clear the last message.
            if (key == ' ')
                break;
            continue;
        }
        if (player.equip[slot].disabled) {
            clearline(SCREEN_LINES);
            my_cputs(SCREEN_LINES, "That slot is unusable!");
            continue;
        }
        const int code = equipitem(slot);
        // Drawn again before the result is printed, because clearing the screen would wipe out the
        // message.
        player_equip_show();
        char buffer[80];
        // Looked up after equipitem has run, so it is the item now worn. After a removal it is
        // null, and equip_resulttext accepts that.
        const _Sitemdata *item = player.equip[slot].item ? &player.equip[slot].item->item : nullptr;
        clearline(SCREEN_LINES);
        my_cputs(SCREEN_LINES, equip_resulttext(code, item, buffer, sizeof buffer));
    }
    // Done once on leaving, as equipitem does not update the bonuses itself. It has to come before
    // the burden, which depends on the strength they give.
    calculate_itembonus(nullptr);
    // Strength from what is now worn carries the load before the next turn, not after it.
    player_updateburden();
}

// ---- Neighbouring squares ---------------------------------------------------------

bool player_push(level_type *level, int dir)
{
    if (!level)
        return false;
    // Direction 0 means that the player is to be asked. A caller that already knows the direction
    // gets its refusal below as a silent false.
    const bool asked = dir == 0;
    if (asked)
        dir = dir_askdir("Push", false);
    // The prompt does not offer 5, but dir_askdir can still return it. Values above 9 are turned
    // away before they index the move tables.
    if (dir == 5 || dir == 0 || dir > 9) {
        if (asked)
            msg.newmsg("Not a good idea.", C_WHITE);
        return false;
    }
    const int x = player.x + move_dx[dir], y = player.y + move_dy[dir];
    if (_levmonster *m = istheremonster(level, x, y)) {
        char name[MONSTER_NAMESIZE];
        monster_sprintf(name, sizeof name, m, true, false);
        msg.vnewmsg(C_WHITE, "%s doesnt really want to be pushed around!", name);
        return false;
    }
    // One push moves one entry, the one largestitem picks, and the rest of the square stays.
    invnode *node = largestitem(level, x, y);
    if (!node)
        return false;
    // Zero means that the item moved, and 1 picks the extra hint about noises. An item that will
    // not budge still returns true: there was something to push.
    const int moved = move_item(level, node, dir, true);
    if (moved != 0) {
        msg.vnewmsg(C_WHITE, "You push the %s, but it won't move.", node->item.name);
        if (moved == 1)
            msg.newmsg("You hear some noises on the other side, maybe that's the reason.", C_WHITE);
        return true;
    }
    item_printinfo(&node->item, node->item.weight, node->count, "You push");
    // The position is taken from the node after the move, since x and y are the square it was
    // pushed from. A weight of exactly 300000 does not crush yet.
    if (item_calcweight(&node->item) > 300000)
        crush_items(level, node->x, node->y, node);
    return true;
}

void player_chat()
{
    const int dir = dir_askdir("Talk to", true);
    if (dir == DIR_INVALID)
        return;
    if (dir == 5) {
        msg.newmsg("You chat deeply with yourself!", C_WHITE);
        return;
    }
    if (_levmonster *m = istheremonster(c_level, player.x + move_dx[dir], player.y + move_dy[dir]))
        monster_talk(m);
    else
        msg.newmsg("You mumble by yourself...", C_WHITE);
}

namespace {

void door_action(const char *prompt, const char *here, bool open)
{
    // Opening and closing share this path. The player's own square is a valid answer, but it earns
    // just the caller's joke and takes no time.
    const int dir = dir_askdir(prompt, true);
    if (dir == DIR_INVALID || !c_level)
        return;
    if (dir == 5) {
        msg.newmsg(here, C_WHITE);
        return;
    }
    const int x = player.x + move_dx[dir], y = player.y + move_dy[dir];
    const int r = open ? door_open(c_level, x, y, nullptr) : door_close(c_level, x, y, nullptr);
    // Time passes when the door really moved; with any other result the turn is still the
    // player's.
    if (r == DOOR_DONE)
        spend(600);
}

} // namespace

void player_opendoor()
{
    door_action("Open door -", "You have lost the key...", true);
}

void player_closedoor()
{
    door_action("Close door -", "Close your mouth.", false);
}

namespace {

void post_lookhelp()
{
    clearline(MSG_ROW1);
    msg.newmsg("Use movement keys for location, quit with ESC or ENTER.", C_WHITE);
    clearline(MSG_ROW2);
    // The second message row is the map's top row: give back what the player knows there.
    if (game_hooks.under_messages)
        screen_draw_keeping(game_hooks.under_messages);
}

// The square looked at, and where its mark is on the screen.
struct look_mark {
    // Shared by the selection loop and redraw_look. The loop keeps the map position current, and
    // both refresh the screen position through draw_look_mark.
    level_type *level;
    int x, y;
    int col = 0, row = 0;
    bool onscreen = false;
};

void draw_look_mark(look_mark &mark)
{
    // When the square falls outside the visible map, col and row must not be used; onscreen guards
    // every later use of them.
    mark.onscreen = map_to_screen(mark.x, mark.y, &mark.col, &mark.row);
    if (mark.onscreen) {
        my_gotoxy(mark.col, mark.row);
        my_cputch('*', C_LRED);
    }
}

// After a resize to another size: the game screen again, with the mark and the cursor on it.
void redraw_look(void *context)
{
    // Another page may be in front, and drawing the map would then spoil it.
    if (!game_screen_showing())
        return;
    look_mark &mark = *static_cast<look_mark *>(context);
    // The map goes first, as it would otherwise paint over the mark.
    do_redraw(mark.level);
    draw_look_mark(mark);
    if (mark.onscreen)
        my_gotoxy(mark.col, mark.row);
}

} // namespace

void player_locationselect(level_type *level)
{
    if (!level)
        return;
    // The cursor is kept in map window coordinates, and the player's place in the window ties them
    // to the level. With the player at map x 40 and window x 30, a cursor at 32 looks at 32 - 30 +
    // 40 = 42.
    int cx = player.scrx, cy = player.scry;
    look_mark mark{level, player.x, player.y};
    // The page keeps a pointer to the local mark, so it has to be closed before this method
    // returns. That is why the loop ends by break.
    screen_page page{redraw_look, &mark, nullptr};
    screen_open_page(page);
    post_lookhelp();
    _levmonster *described = nullptr;
    // Starting as if '5' had been pressed makes the first pass describe a square before any key is
    // read.
    int key = '5';
    for (;;) {
        if (key == '\n' || key == 27 || is_enter_key(key))
            break;
        // Each square gets the message rows to itself; piling the texts up would stop the
        // cursor with a (more) that eats the next key.
        msg.update();
        // `described` still holds the creature from the previous pass. Its description covers the
        // map, so the screen and the help line are put back afterwards.
        if (key == ' ' && described) {
            monster_showdesc(described);
            do_redraw(level);
            post_lookhelp();
        }
        const int dir = key_direction(key);
        const int nx = cx + move_dx[dir], ny = cy + move_dy[dir];
        // The window counts from 1 in both directions. A step past its edge is ignored and the
        // cursor stays where it was.
        if (nx >= 1 && nx <= MAPWIN_SIZEX && ny >= 1 && ny <= MAPWIN_SIZEY) {
            const int mx = nx - player.scrx + player.x, my = ny - player.scry + player.y;
            const levelsquare *sq = level_square(level, mx, my);
            // A dark room's floor is never known, yet what the light shows there can be looked at.
            if (sq && (sq->flags & (SQ_KNOWN | SQ_INVIEW))) {
                cx = nx;
                cy = ny;
            }
        }
        // Drawn before the mark, which would otherwise be lost under it.
        showplayer(level);
        const int x = cx - player.scrx + player.x, y = cy - player.scry + player.y;
        // The mark is updated before the key is awaited, because a resize during the wait redraws
        // from it.
        mark.x = x;
        mark.y = y;
        draw_look_mark(mark);
        // Cleared on each pass, so SPACE cannot open the description of a creature on a square
        // already left.
        described = nullptr;
        const levelsquare *sq = level_square(level, x, y);
        // The player's own square skips the creature search and goes on to the terrain and items
        // there.
        _levmonster *m = (x == player.x && y == player.y) ? nullptr : istheremonster(level, x, y);
        // Out of view a creature is still described, as "something".
        if (m) {
            char name[MONSTER_NAMESIZE];
            monster_sprintf(name, sizeof name, m, true, false);
            msg.vnewmsg(C_RED, "%s. (More info with SPACE)", name);
            described = m;
        } else if (sq) {
            const long n = inv_countitems(&level->items, -1, x, y, false);
            if (n == 0) {
                msg.vnewmsg(C_WHITE, "%s.", terrain_name(sq->type));
            } else if (n == 1) {
                invnode *node = first_at(&level->items, x, y);
                if (node)
                    item_printinfo(&node->item, node->item.weight, node->count, "It's");
            } else {
                msg.newmsg("A pile of items.", C_WHITE);
            }
            // A trap is told in addition to the terrain or items, and just when it has been seen,
            // so that looking around gives no hidden trap away.
            if (sq->trap && (sq->flags & SQ_TRAPSEEN))
                msg.vnewmsg(C_LRED, "%s %s trap.", article_of(trap_kind(sq->trap).name, true), trap_kind(sq->trap).name);
        }
        msg.notice();
        if (mark.onscreen)
            my_gotoxy(mark.col, mark.row);
        key = my_getch();
        // The cursor leaves the square as it was; the redraw of the player covers only what
        // is in sight.
        if (mark.onscreen && sq) {
            // The position is read from the mark again, since a resize during the wait may have
            // moved it on the screen.
            my_gotoxy(mark.col, mark.row);
            output_type(sq->type, sq->flags);
        }
        // A resize may have moved the map window: the mark keeps its square.
        cx = std::clamp(mark.x - player.x + player.scrx, 1, static_cast<int>(MAPWIN_SIZEX));
        cy = std::clamp(mark.y - player.y + player.scry, 1, static_cast<int>(MAPWIN_SIZEY));
    }
    screen_close_page(page);
    msg.update();
    showplayer(level);
}

void player_lookdir()
{
    player_locationselect(c_level);
}

// ---- The shop bill and tactics -----------------------------------------------------

void player_paybill()
{
    level_type *level = c_level;
    if (player.debt == 0) {
        msg.newmsg("You don't have any debts.", C_WHITE);
        return;
    }
    // The room number is checked for range before it indexes the table, as the player need not be
    // in a room at all.
    if (!level || player.room < 0 || player.room >= LEVEL_MAXROOMS || level->room[player.room].kind != ROOM_SHOP) {
        msg.newmsg("You're not in a shop.", C_WHITE);
        return;
    }
    _levmonster *keeper = level->room[player.room].keeper;
    if (!keeper) {
        msg.newmsg("There's no one to pay your bill to.", C_WHITE);
        return;
    }
    // Searches the player's square and the eight around it for a creature with the shopkeeper
    // status. Once one is found, the flag ends all three loops.
    bool near = false;
    for (int dy = -1; dy <= 1 && !near; dy++)
        for (int dx = -1; dx <= 1 && !near; dx++)
            for (_levmonster *m = level->monsters; m && !near; m = m->next)
                near = m->x == player.x + dx && m->y == player.y + dy && (m->info.status & ST_SHOPKEEPER);
    if (!near) {
        msg.newmsg("Shopkeeper says: \"Would you please come closer first!\".", C_YELLOW);
        return;
    }
    uint32_t gold, silver, copper;
    copper_tocoins(player.debt, gold, silver, copper);
    char question[160];
    // The precision limits the name to the size of its array, so it prints correctly even when it
    // fills the array without a terminator.
    std::snprintf(question, sizeof question, "Do you want to pay your bill (%ldg, %lds and %ldc) to %.*s",
                  static_cast<long>(gold), static_cast<long>(silver), static_cast<long>(copper),
                  static_cast<int>(sizeof keeper->info.pname), keeper->info.pname);
    if (!confirm_yn(question, false, true))
        return;
    // The money goes from the pack into the keeper's inventory. Goods and debt are settled
    // together and just on success, so a failed payment leaves the bill standing.
    if (inv_paymoney(&player.inv, &keeper->inv, player.equip, player.debt, false)) {
        msg.newmsg("You've paid your bill!", C_RED);
        inv_payall(&player.inv);
        player.debt = 0;
    } else {
        msg.newmsg("But you don't have enough money!", C_MAGENTA);
    }
}

void player_changetactics()
{
    // Steps through the tactics and returns from the last one to TACTIC_COWARD; the >= also brings
    // a value beyond the end back into range. The table lookup below relies on that.
    player.tactic = static_cast<uint8_t>(player.tactic >= TACTIC_END - 1 ? int{TACTIC_COWARD} : player.tactic + 1);
    msg.update();
    const _Ttactic &t = tactics[player.tactic];
    // Speed is shown as the time saved: a time of 90 prints as +10%, and one of 120 as -20%.
    msg.vnewmsg(C_WHITE, "Tactic: %s (Hit:%+d, Dodge:%+d, DAM:%+d, AC:%+d, SPD:%+d%%)!", t.name, t.hit, t.dodge, t.dam,
                t.ac, 100 - t.time);
}
