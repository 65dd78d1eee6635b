// Inventories: adding, removing, piling, splitting, weighing, counting and listing.
#include "items/state/inventory.h"

#include <new>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "core/base/table.h"
#include "items/state/create.h"
#include "items/state/inventory_walk.h"
#include "items/state/item_fields.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "world/state/level.h"

namespace {

// Rows are matched by their key, not by position, so they may stand in any order. Slot numbers
// without a row get the question marks passed to sparse_table below.
constexpr keyed_row<const char *> slotname_rows[] = {
    {EQ_HEAD, "head"},         {EQ_NECK, "neck"},           {EQ_LEFTRING, "left ring"}, {EQ_RIGHTRING, "right ring"},
    {EQ_LEFTHAND, "left hand"}, {EQ_RIGHTHAND, "right hand"}, {EQ_MISSILES, "missiles"},  {EQ_TOOL, "tool"},
    {EQ_CLOAK, "cloak"},       {EQ_SHIRT, "shirt"},         {EQ_GLOVES, "gloves"},      {EQ_PANTS, "pants"},
    {EQ_BOOTS, "boots"},       {EQ_UPPERBODY, "upper body"}, {EQ_LEFTARM, "left arm"},   {EQ_RIGHTARM, "right arm"},
    {EQ_LEGS, "legs"},         {EQUIP_SLOTS, "Odd slot"}, // the number after the last slot
};

} // namespace

constexpr std::array<const char *, EQUIP_SLOTNAMES> equip_slotdesc =
    sparse_table<slotname_rows, EQUIP_SLOTNAMES>("?????????");

// Accepts any number: one outside the table gives the question marks, so callers need not check
// the slot first.
const char *equip_slotname(int slot)
{
    return slot >= 0 && slot < EQUIP_SLOTNAMES ? equip_slotdesc[slot] : "?????????";
}

bool encode_invnode(const invnode &node, uint8_t *out, std::size_t size)
{
    return out && size >= INVNODE_SIZE && rec_encode(node, out, INVNODE_SIZE);
}

// Fails on a null or short buffer before touching node. After that point node.item has been
// cleared, so a node from a failed read must not be used as if it still held its old item.
bool decode_invnode(const uint8_t *in, std::size_t size, invnode &node)
{
    if (!in || size < INVNODE_SIZE)
        return false;
    // Whatever the record does not set in the item stays zero instead of keeping values from an
    // earlier use of node.
    mem_clear(&node.item, sizeof node.item);
    rec_reader r = rec_reader_on(in, INVNODE_SIZE);
    rec_read(r, node);
    return rec_complete(r);
}

// ---- Walking nested containers ---------------------------------------------------

bool inv_path::enter(const _Sinventory *inv)
{
    // The stack holds the inventories between the start of a walk and the current one. Refusing
    // one that is already there ends a loop of containers, and the depth limit bounds the
    // recursion. A walk calls leave() only after enter() succeeded; an extra leave() would drop an
    // inventory that is still being walked.
    if (!inv || depth >= INV_MAXDEPTH)
        return false;
    for (int k = 0; k < depth; k++)
        if (stack[k] == inv)
            return false;
    stack[depth++] = inv;
    return true;
}

namespace {

// Searches depth first and stops at the first hit. The comparison comes before enter(), so a
// target just beyond the depth limit is still recognised.
bool reaches_walk(const _Sinventory *inv, const _Sinventory *target, inv_path &path)
{
    if (inv == target)
        return true;
    if (!path.enter(inv))
        return false;
    bool found = false;
    for (const invnode *n = inv->first; n && !found; n = n->next)
        if (n->item.contents)
            found = reaches_walk(n->item.contents, target, path);
    path.leave();
    return found;
}

// Looks at the top level of the list only, unlike owner() below, which also goes into containers.
_Sinventory *owner_of(_Sinventory *inv, const invnode *node)
{
    for (const invnode *n = inv->first; n; n = n->next)
        if (n == node)
            return inv;
    return nullptr;
}

} // namespace

bool inv_path::reaches(const _Sinventory *inv, const _Sinventory *target)
{
    inv_path path;
    return inv && reaches_walk(inv, target, path);
}

namespace {

// Adds without wrapping: a sum too large for 32 bits stays at 0xFFFFFFFF. The product of two
// 32-bit numbers plus a still fits in 64 bits, so callers widen before they multiply.
uint32_t sat_add(uint32_t a, uint64_t b)
{
    const uint64_t s = a + b;
    return s > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(s);
}

// Adds up the pieces and, by recursion, what lies inside them. The total is also stored in each
// inventory that is walked, so one call on the outer inventory refreshes the nested ones. A
// refused inventory adds 0 and keeps its stored weight.
uint32_t weigh(_Sinventory *inv, inv_path &path)
{
    if (!path.enter(inv))
        return 0;
    uint32_t total = 0;
    for (invnode *n = inv->first; n; n = n->next) {
        total = sat_add(total, static_cast<uint64_t>(n->item.weight) * n->count);
        // Contents count once, not once per piece: a node has a single contents pointer whatever
        // its count.
        if (n->item.contents)
            total = sat_add(total, weigh(n->item.contents, path));
    }
    path.leave();
    inv->weight = total;
    return total;
}

// Works like weigh(), but sums coin values and stores them in the money field. Valuables with a
// type from COIN_END on have no coin value and add nothing.
uint32_t money(_Sinventory *inv, inv_path &path)
{
    if (!path.enter(inv))
        return 0;
    uint32_t total = 0;
    for (invnode *n = inv->first; n; n = n->next) {
        if (n->item.category == CAT_VALUABLE && n->item.type < COIN_END)
            total = sat_add(total, static_cast<uint64_t>(coin_value(n->item.type)) * n->count);
        else if (n->item.contents)
            total = sat_add(total, money(n->item.contents, path));
    }
    path.leave();
    inv->money = total;
    return total;
}

// A negative category or coordinate switches that test off. Containers pass any category, so that
// a recursive count can look inside them; they are therefore counted and listed as well.
bool passes(const invnode *n, int category, int x, int y)
{
    const bool cat = category < 0 || n->item.category == category || n->item.category == CAT_CONTAINER;
    const bool pos = x < 0 || y < 0 || (n->x == x && n->y == y);
    return cat && pos;
}

// Counts nodes, not pieces. Searching for valuables, a bag that holds two piles of coins gives 3,
// as the bag itself passes the filter.
long count(const _Sinventory *inv, int category, int x, int y, bool recurse, inv_path &path)
{
    if (!path.enter(inv))
        return 0;
    long total = 0;
    for (const invnode *n = inv->first; n; n = n->next) {
        if (!passes(n, category, x, y))
            continue;
        total++;
        // Positions are ignored inside a container, since only the container itself has to lie on
        // the wanted square.
        if (recurse && n->item.category == CAT_CONTAINER && n->item.contents)
            total += count(n->item.contents, category, -1, -1, true, path);
    }
    path.leave();
    return total;
}

// The index k and the limit room are shared by all levels of the recursion, so nested coins go on
// filling the same list and cannot run past its end.
void collect_coins(_Sinventory *inv, _playerptrlistdef *list, long &k, long room, inv_path &path)
{
    if (!path.enter(inv))
        return;
    for (invnode *n = inv->first; n && k < room; n = n->next) {
        if (n->item.category == CAT_VALUABLE)
            list[k++] = {n, 0};
        else if (n->item.category == CAT_CONTAINER && n->item.contents)
            collect_coins(n->item.contents, list, k, room, path);
    }
    path.leave();
}

// Returns the inventory whose own list holds the node, at any depth the path allows. Removal needs
// this one, because inv_removeitem does not search containers.
_Sinventory *owner(_Sinventory *inv, const invnode *node, inv_path &path)
{
    if (!path.enter(inv))
        return nullptr;
    _Sinventory *found = nullptr;
    for (invnode *n = inv->first; n && !found; n = n->next) {
        if (n == node)
            found = inv;
        else if (n->item.contents)
            found = owner(n->item.contents, node, path);
    }
    path.leave();
    return found;
}

// Deleting a node does not release what its item points to, so a container's contents have to be
// cleared first.
void free_node(invnode *n)
{
    if (n->item.category == CAT_CONTAINER && n->item.contents)
        item_clearall(&n->item);
    delete n;
}

void recompute(_Sinventory *inv)
{
    inv_calcweight(inv);
}

} // namespace

// ---- Creating -------------------------------------------------------------------

namespace {
// The counted rows; before the tables are counted (or with a count beyond its table) the table's own size.
int16_t table_rows(int16_t counted, int rows)
{
    return counted > 0 && counted <= rows ? counted : static_cast<int16_t>(rows);
}
} // namespace

void inv_init(_Sinventory *inv, _Tequipslot *slots)
{
    if (!inv)
        return;
    // The nodes are forgotten here, not freed. A list that still owns nodes must go through
    // inv_removeall, which frees them and then calls this.
    inv->first = nullptr;
    inv->reserved = 0;
    inv->money = 0;
    inv->weight = 0;
    // The totals are already zero; for the player's inventory this call also raises the weight
    // notice.
    inv_calcweight(inv);
    if (slots)
        for (int k = 0; k < EQUIP_SLOTS; k++)
            slots[k] = {nullptr, 0, 0, 0};
}

// Puts a zeroed node at the head of the list, with slot -1 for not equipped. The totals are left
// alone, so the caller fills in the item and recomputes them.
invnode *inv_inititem(_Sinventory *inv)
{
    if (!inv)
        return nullptr;
    invnode *n = new (std::nothrow) invnode{};
    if (!n) {
        msg.newmsg("inv_inititem(): no memory!", C_LRED);
        return nullptr;
    }
    n->slot = -1;
    n->item.life = -1;
    n->next = inv->first;
    inv->first = n;
    return n;
}

// Copies the item into a new node, raising a count below 1 to 1. The contents pointer is copied as
// it is, so two items share one inventory until the caller clears one pointer or drops the source.
invnode *inv_createitem(_Sinventory *inv, const _Sitemdata *item, long count)
{
    if (!inv || !item)
        return nullptr;
    invnode *n = inv_inititem(inv);
    if (!n) {
        msg.newmsg("inv_createitem(): no memory!", C_LRED);
        return nullptr;
    }
    n->item = *item;
    n->count = count < 1 ? 1 : (count > 0xFFFFFFFFL ? 0xFFFFFFFFu : static_cast<uint32_t>(count));
    recompute(inv);
    return n;
}

// Copies a table row, or a freshly made scroll or coin, into the inventory and returns the new
// node. Null means nothing was added.
invnode *inv_additem(_Sinventory *inv, int group, int index, long count, int material)
{
    if (!inv)
        return nullptr;
    const _Sitemdata *table = nullptr;
    int16_t rows = 0;
    switch (group) {
    case CAT_ONEHANDED:
    case CAT_TWOHANDED:
    case CAT_MISSILEWEAPON: table = weapons.data(); rows = table_rows(num_weapons, WEAPON_END); break;
    case CAT_ARMOR: table = armor.data(); rows = table_rows(num_armors, ARMOR_END); break;
    case CAT_LIGHT:
    case CAT_FOOD:
    case CAT_CONTAINER:
    case GROUP_MISC: table = miscitems.data(); rows = table_rows(num_miscitems, MISC_END); break;
    case CAT_SPECIAL: table = SPECIAL_ITEMS.data(); rows = table_rows(num_specials, SPECIALITEM_END); break;
    case CAT_SCROLL: {
        // The record is only a pattern: inv_createitem copies it, so it is deleted here even when
        // no node could be made. Scrolls and coins return at this point and ignore the material
        // argument.
        _Sitemdata *s = init_scrollitem(index);
        invnode *n = s ? inv_createitem(inv, s, count) : nullptr;
        delete s;
        return n;
    }
    case CAT_VALUABLE: {
        _Sitemdata *c = init_moneyitem(index);
        if (!c) {
            msg.newmsg("init_moneyitem(): returned null!", C_LRED);
            return nullptr;
        }
        invnode *n = inv_createitem(inv, c, count);
        delete c;
        return n;
    }
    default:
        msg.vnewmsg(C_LRED_BLINK, "Error: Item group %d not supported by inv_additem().", group);
        return nullptr;
    }
    // An index outside the table, such as -1, asks for a random row.
    if (index < 0 || index >= rows)
        index = RANDU(static_cast<uint16_t>(rows));
    invnode *n = inv_createitem(inv, &table[index], count);
    if (!n)
        return nullptr;
    // Applied to the node's own copy, so the table row stays as it was for later items.
    set_material(&n->item, material);
    // A new container needs an inventory of its own before anything can go in; it starts with 10
    // gold coins. The nested call takes the coin branch, so the recursion ends there.
    if (n->item.category == CAT_CONTAINER) {
        if (container_init(&n->item))
            inv_additem(n->item.contents, CAT_VALUABLE, COIN_GOLD, 10, -1);
        else
            msg.vnewmsg(C_LRED_BLINK, "Failed to initialize container %.40s.", n->item.name);
    }
    // inv_createitem took the totals before the container had any contents, so they are taken
    // again.
    recompute(inv);
    return n;
}

// Adds an item to the level's own inventory, gives it a random condition and places it at x, y.
invnode *level_createitem(level_type *level, int x, int y, int group, int index, long count, int material)
{
    if (!level)
        return nullptr;
    invnode *n = inv_additem(&level->items, group, index, count, material);
    if (!n) {
        msg.newmsg("Error: inv_additem() returned a NULL pointer.", C_LRED_BLINK);
        msg.vnewmsg(C_LRED_BLINK, "Group = %d, Type = %d, count = %ld!", group, index, count);
        return nullptr;
    }
    item_setrandomcondition(&n->item);
    n->x = static_cast<int16_t>(x);
    n->y = static_cast<int16_t>(y);
    // A blocking item closes its square by clearing SQ_OPEN; the other flags of the square stay.
    if (n->item.flags & ITEM_BLOCKS)
        if (levelsquare *sq = level_square(level, x, y))
            sq->flags &= static_cast<uint16_t>(~SQ_OPEN);
    return n;
}

// ---- Removing -------------------------------------------------------------------

void inv_clearequipslot(_Sinventory *inv, _Tequipslot *slots, int index)
{
    (void)inv;
    // Frees the slot only. The node's own slot field is left to the caller, as inv_removeitem
    // shows.
    if (!slots || index < 0 || index >= EQUIP_SLOTS)
        return;
    const invnode *n = slots[index].item;
    // A hand's reserved field holds the slot number of the weapon that keeps it, so it is compared
    // with index before it is released.
    if (n && (n->item.category == CAT_TWOHANDED || n->item.category == CAT_MISSILEWEAPON)) {
        // Only the hand this item holds: a staff readied as a missile must not free the
        // hand that a two-handed weapon in the other hand keeps.
        for (int hand : {EQ_LEFTHAND, EQ_RIGHTHAND})
            if (slots[hand].reserved == index)
                slots[hand].reserved = 0;
    } else {
        slots[index].reserved = 0;
    }
    slots[index].item = nullptr;
    slots[index].used = 0;
}

// Returns how many pieces went: -1 if there is no inventory, no node or an empty list, and 0 if
// count is 0 or the node is not directly in this list. A negative count takes the whole pile.
long inv_removeitem(_Sinventory *inv, _Tequipslot *slots, invnode *node, long count)
{
    if (count == 0)
        return 0;
    if (!inv || !inv->first || !node)
        return -1;
    // link points at the pointer that leads to the node, so unlinking the first node needs no
    // special case.
    invnode **link = &inv->first;
    while (*link && *link != node)
        link = &(*link)->next;
    if (!*link)
        return 0;
    // This must come before the node can be deleted, or the slot would go on pointing at freed
    // memory.
    if (node->slot >= 0) {
        inv_clearequipslot(inv, slots, node->slot);
        node->slot = -1;
    }
    // From a pile of 5, a count of 2 leaves 3. A count of -1 or 9 removes all 5 and deletes the
    // node, after which the caller's pointer is no longer valid.
    long removed = (count < 0 || count >= static_cast<long>(node->count)) ? node->count : count;
    node->count -= static_cast<uint32_t>(removed);
    if (node->count == 0) {
        *link = node->next;
        delete node; // the contents went with the copy that moved, or were freed by the caller
    }
    recompute(inv);
    return removed;
}

void inv_removeall(_Sinventory *inv, _Tequipslot *slots)
{
    if (!inv)
        return;
    invnode *n = inv->first;
    // The list is detached first, so the inventory never shows nodes that are already freed.
    inv->first = nullptr;
    while (n) {
        invnode *next = n->next;
        free_node(n);
        n = next;
    }
    inv_init(inv, slots);
}

// ---- Piles ----------------------------------------------------------------------

namespace {

// A container's contents are its own even when the stored bytes agree.
bool pileable(const invnode *a, const invnode *b)
{
    // An equipped node is kept apart because a slot points at that very node.
    return a->slot < 0 && b->slot < 0 && a->item.contents == b->item.contents && item_sameimage(a->item, b->item);
}

// Compares each unequipped node with those after it and merges equal ones into the earlier node.
// Pointers to the later node are invalid afterwards. With coords set, only items on the same
// square merge.
void pile(_Sinventory *inv, bool coords)
{
    if (!inv)
        return;
    bool merged = false;
    for (invnode *a = inv->first; a; a = a->next) {
        if (a->slot >= 0)
            continue;
        for (invnode **p = &a->next; *p;) {
            invnode *b = *p;
            if (pileable(a, b) && (!coords || (a->x == b->x && a->y == b->y))) {
                const uint64_t sum = static_cast<uint64_t>(a->count) + b->count;
                // A sum that does not fit the counter would lose pieces, so the two piles stay
                // separate.
                if (sum > 0xFFFFFFFFu) {
                    p = &b->next;
                    continue;
                }
                a->count = static_cast<uint32_t>(sum);
                *p = b->next;
                // p is not advanced here: it already leads to the node after the deleted one,
                // which is checked next.
                delete b;
                merged = true;
            } else {
                p = &b->next;
            }
        }
    }
    if (merged)
        recompute(inv);
}

} // namespace

void inv_pileitems(_Sinventory *inv)
{
    pile(inv, false);
}

void inv_pileitems_coords(_Sinventory *inv)
{
    pile(inv, true);
}

// Returns a node that holds exactly one piece. A pile of 5 becomes 4 plus a new node of 1 at the
// same position, while a single piece is returned as it is, still equipped if it was.
invnode *inv_splitpile(_Sinventory *inv, invnode *node)
{
    if (!inv || !node)
        return nullptr;
    if (node->count <= 1)
        return node;
    _Sitemdata copy = node->item;
    copy.contents = nullptr; // one container's contents cannot belong to two nodes
    invnode *n = inv_createitem(inv, &copy, 1);
    if (!n)
        return nullptr;
    n->x = node->x;
    n->y = node->y;
    node->count--;
    // inv_createitem took the totals while the old pile still had its full count, so one piece was
    // counted twice until now.
    recompute(inv);
    return n;
}

// ---- Weights and money ----------------------------------------------------------

uint32_t inv_calcweight(_Sinventory *inv)
{
    if (!inv)
        return 0;
    // Weight and money are refreshed together, so a change to a list needs just this one call to
    // bring both stored totals up to date.
    inv_path path;
    const uint32_t w = weigh(inv, path);
    inv_moneyamount(inv);
    // The notice is raised only for the player's outer inventory. After a change inside one of the
    // player's bags, the outer inventory has to be recomputed as well.
    if (inv == &player.inv)
        GAME_NOTIFYFLAGS |= NOTIFY_WEIGHT;
    return w;
}

// Gives the weight of one piece plus its contents. The sum is not stored in the item, but the
// stored weights of the nested inventories are refreshed on the way.
uint32_t item_calcweight(_Sitemdata *item)
{
    if (!item)
        return 0;
    uint32_t w = item->weight;
    if (item->contents) {
        inv_path path;
        w = sat_add(w, weigh(item->contents, path));
    }
    return w;
}

// Counts afresh instead of reading the stored money field, so the answer does not depend on an
// earlier recompute.
uint32_t inv_moneyamount(_Sinventory *inv)
{
    if (!inv)
        return 0;
    inv_path path;
    return money(inv, path);
}

long inv_countitems(const _Sinventory *inv, int category, int x, int y, bool recurse)
{
    if (!inv)
        return 0;
    inv_path path;
    return count(inv, category, x, y, recurse, path);
}

_Sinventory *inv_findowner(_Sinventory *inv, const invnode *node)
{
    if (!inv || !node)
        return nullptr;
    inv_path path;
    return owner(inv, node, path);
}

// Lists the coin piles at all levels the path allows, closed by an entry with a null node. The
// result is null if there are none. The caller releases it with inv_freemultilist.
_playerptrlistdef *inv_collectmoneyptr(_Sinventory *inv)
{
    if (!inv) {
        msg.newmsg("Error: NULL inventory passed to inv_collectmoney().", C_LRED_BLINK);
        return nullptr;
    }
    // An upper limit, since containers are counted too: a bag with two piles gives room 3, of
    // which 2 are filled. The spare entries stay zero and also end the list.
    const long room = inv_countitems(inv, CAT_VALUABLE, -1, -1, true);
    if (room <= 0)
        return nullptr;
    _playerptrlistdef *list = new (std::nothrow) _playerptrlistdef[room + 1]();
    if (!list) {
        msg.newmsg("Error: can't determine the money amount!", C_LRED);
        return nullptr;
    }
    long k = 0;
    inv_path path;
    collect_coins(inv, list, k, room, path);
    if (k == 0) {
        delete[] list;
        return nullptr;
    }
    return list;
}

// Lists matching nodes of the top level, sorted by category and closed by a null node. With no
// match the list is still allocated and holds just that closing entry; null means an error.
_playerptrlistdef *inv_builditemarray(_Sinventory *inv, int category, int x, int y)
{
    if (!inv) {
        msg.newmsg("Error: Inv_builditemarray() got NULL inventory.", C_LRED_BLINK);
        return nullptr;
    }
    const long n = inv_countitems(inv, category, x, y, false);
    _playerptrlistdef *list = new (std::nothrow) _playerptrlistdef[n + 1]();
    if (!list) {
        msg.newmsg("inv_listitems -- out of memory!", C_LRED_BLINK);
        msg.newmsg("I suggest you save the game and exit now!", C_LRED);
        return nullptr;
    }
    long k = 0;
    for (invnode *node = inv->first; node && k < n; node = node->next)
        if (passes(node, category, x, y))
            list[k++] = {node, 0};
    // Neighbours are swapped only if strictly out of order, so items of the same category keep
    // their order from the inventory.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (long j = 0; j + 1 < k; j++) {
            if (list[j + 1].node->item.category < list[j].node->item.category) {
                const _playerptrlistdef t = list[j];
                list[j] = list[j + 1];
                list[j + 1] = t;
                swapped = true;
            }
        }
    }
    return list;
}

// Takes the address of the caller's pointer and sets it to null, so a second call on the same
// variable does nothing.
void inv_freemultilist(_playerptrlistdef **list)
{
    if (!list)
        return;
    delete[] *list;
    *list = nullptr;
}

// ---- Paying ---------------------------------------------------------------------

void copper_tocoins(uint32_t copper, uint32_t &gold, uint32_t &silver, uint32_t &rest)
{
    // Takes as many of the larger coins as fit, then splits what remains. Were gold worth 100
    // copper and silver 10, 234 copper would give 2, 3 and 4.
    gold = copper / coin_value(COIN_GOLD);
    copper -= gold * coin_value(COIN_GOLD);
    silver = copper / coin_value(COIN_SILVER);
    rest = copper - silver * coin_value(COIN_SILVER);
}

void inv_addcopper(_Sinventory *inv, uint32_t copper)
{
    if (!inv || copper == 0)
        return;
    uint32_t n[3];
    copper_tocoins(copper, n[0], n[1], n[2]);
    const uint32_t kinds[3] = {COIN_GOLD, COIN_SILVER, COIN_COPPER};
    // A pile holds at most 65535 coins; a larger amount is given as several piles, not lost.
    for (int k = 0; k < 3; k++)
        for (uint32_t left = n[k]; left > 0;) {
            // 150000 coins of one kind become piles of 65535, 65535 and 18930.
            const uint32_t pile = left > 65535 ? 65535 : left;
            if (!inv_additem(inv, CAT_VALUABLE, static_cast<int>(kinds[k]), pile, -1))
                return;
            left -= pile;
        }
}

// Moves coins worth amount from one inventory to the other, including coins in nested containers.
// With checkonly set it only reports whether the money is there. A null payee is allowed: the
// coins are taken and go nowhere.
bool inv_paymoney(_Sinventory *from, _Sinventory *to, _Tequipslot *slots, uint32_t amount, bool checkonly)
{
    if (!from || inv_moneyamount(from) < amount)
        return false;
    if (checkonly)
        return true;
    // The list is made before anything changes. Change handed back later arrives in new nodes that
    // are not on it, so it is not taken again, and adding coins merges no piles, so the remaining
    // pointers stay valid.
    _playerptrlistdef *list = inv_collectmoneyptr(from);
    if (!list)
        return false;
    // Each pile reaches the payee as coins of its own worth, one after the other.
    for (long k = 0; list[k].node && amount > 0; k++) {
        invnode *n = list[k].node;
        if (n->item.type >= COIN_END)
            continue;
        const uint64_t worth64 = static_cast<uint64_t>(coin_value(n->item.type)) * n->count;
        const uint32_t worth = worth64 > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(worth64);
        // Coins inside a container leave that container, not just the list.
        _Sinventory *holder = inv_findowner(from, n);
        if (!holder)
            continue;
        // Slots belong to the outer inventory, so they are passed on only if the pile lay directly
        // in it.
        inv_removeitem(holder, holder == from ? slots : nullptr, n, -1);
        // To pay 30 from piles worth 20 and 50, the first goes over whole and leaves 10 due. The
        // second is removed too: 10 go to the payee and 40 come back as change.
        if (worth <= amount) {
            inv_addcopper(to, worth);
            amount -= worth;
        } else {
            inv_addcopper(to, amount);
            inv_addcopper(from, worth - amount);
            amount = 0;
        }
    }
    inv_freemultilist(&list);
    // Removing coins from a bag refreshed that bag's totals only, so the payer's outer inventory
    // is recomputed here.
    inv_calcweight(from);
    return true;
}

namespace {

void payall(_Sinventory *inv, inv_path &path)
{
    if (!path.enter(inv))
        return;
    for (invnode *n = inv->first; n; n = n->next) {
        n->item.flags &= ~ITEM_UNPAID;
        if (n->item.contents)
            payall(n->item.contents, path);
    }
    path.leave();
}

// Declared early because unpaid_in and unpaid_of call each other, one for a list and the other for
// a single node.
uint32_t unpaid_of(const invnode *node, inv_path &path);

uint32_t unpaid_in(const _Sinventory *inv, inv_path &path)
{
    if (!path.enter(inv))
        return 0;
    uint32_t total = 0;
    for (const invnode *n = inv->first; n; n = n->next)
        total = sat_add(total, unpaid_of(n, path));
    path.leave();
    return total;
}

// Adds price times count if the node itself is unpaid: 3 pieces at 20 cost 60. The contents are
// checked in either case, so unpaid goods in a paid bag are still charged.
uint32_t unpaid_of(const invnode *node, inv_path &path)
{
    uint32_t total = 0;
    if (node->item.flags & ITEM_UNPAID)
        total = sat_add(total, static_cast<uint64_t>(node->item.price) * node->count);
    if (node->item.contents)
        total = sat_add(total, unpaid_in(node->item.contents, path));
    return total;
}

} // namespace

uint32_t inv_unpaidprice(const invnode *node)
{
    inv_path path;
    return node ? unpaid_of(node, path) : 0;
}

// Goods put into a bag before paying are paid with the rest.
void inv_payall(_Sinventory *inv)
{
    inv_path path;
    if (inv)
        payall(inv, path);
}

// ---- Moving ---------------------------------------------------------------------

invnode *inv_transfer2inv(level_type *level, _Sinventory *from, _Tequipslot *slots, _Sinventory *to,
                          invnode *node, long count, int x, int y)
{
    if (from && from == to) {
        msg.newmsg("Error: inv_transfer2inv() trying to move items from same source and destination inventory!",
                   C_LRED_BLINK);
        return nullptr;
    }
    if (!from || !to) {
        msg.newmsg("Error: inv_transfer2inv() got NULL source or destination inventory pointer.", C_LRED_BLINK);
        return nullptr;
    }
    if (!node)
        return nullptr;
    // A container never goes into its own contents, however deep.
    if (owner_of(from, node) != from)
        return nullptr; // a node of another list would be copied without being removed
    if (node->item.contents && inv_path::reaches(node->item.contents, to))
        return nullptr;
    // A negative count, or one above the pile, means the whole pile.
    if (count < 0 || count > static_cast<long>(node->count))
        count = node->count;
    // The copy is made before the source is touched, so running out of memory loses nothing. For a
    // whole pile the contents pointer passes to the copy, and inv_removeitem then deletes the old
    // node without freeing the contents.
    invnode *n = inv_createitem(to, &node->item, count);
    if (!n)
        return nullptr;
    if (count < static_cast<long>(node->count))
        n->item.contents = nullptr; // part of a pile: the contents stay with the rest
    if (level) {
        if (from == &level->items)
            slots = nullptr;
        // Only items on the level's floor keep a position; in other inventories it is set to zero.
        if (to == &level->items) {
            n->x = static_cast<int16_t>(x);
            n->y = static_cast<int16_t>(y);
            n->slot = -1;
        } else {
            n->x = n->y = 0;
        }
    }
    n->slot = -1;
    inv_removeitem(from, slots, node, count);
    // The contents may have been taken off the new node after its list was last weighed, so the
    // totals are taken again.
    inv_calcweight(to);
    return n;
}

// Moves everything to the floor at x, y. A failure stops at once: earlier items are already on the
// floor, the rest stay in the inventory.
bool inv_dropall(_Sinventory *inv, _Tequipslot *slots, level_type *level, int x, int y)
{
    if (!inv || !level)
        return false;
    // A successful transfer removes the first node whole, so the next one moves up and the loop
    // ends. Going on after a failure would meet the same node again without end.
    while (invnode *n = inv->first) {
        if (!inv_transfer2inv(level, inv, slots, &level->items, n, -1, x, y)) {
            msg.newmsg("Error: inv_dropall() failed!", C_LRED_BLINK);
            return false;
        }
    }
    inv_init(inv, slots);
    return true;
}
