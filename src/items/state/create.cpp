// Making items individual, and the records that have no template row of their own.
#include "items/state/create.h"

#include <iterator>
#include <new>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "items/state/inventory.h"
#include "items/state/inventory_walk.h"
#include "items/state/scrolls.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "random/syllables.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/state/level.h"

namespace {

// A draw that cannot find a suitable material (a Luck far below any rarity) gives up
// instead of drawing for ever; the item keeps its template's material.
constexpr long MATERIAL_TRIES = 100000;

// True means the drawn material is rejected and another draw follows. MAT_NORANDOM bars a material
// from the draw for any category; the other flags matter only to the categories tested with them.
bool unsuited(const _Sitemdata &item, const _Tmaterial &m)
{
    const uint8_t c = item.category;
    if (m.flags & MAT_NORANDOM)
        return true;
    if (c == CAT_MISSILEWEAPON && item.type == WPN_BOW && (m.flags & MAT_NOBOW))
        return true;
    if (c == CAT_AMMO && (m.flags & MAT_NOAMMO))
        return true;
    if ((c == CAT_ONEHANDED || c == CAT_TWOHANDED || c == CAT_SHIELD || c == CAT_BRACELET) &&
        (m.flags & MAT_NOWEAPON))
        return true;
    // Rings work the other way round: a material needs MAT_RING to be allowed, where the other
    // flags forbid.
    if (c == CAT_RING && !(m.flags & MAT_RING))
        return true;
    return c == CAT_ARMOR && (m.flags & MAT_NOARMOR);
}

// Adds as int, so a small type cannot wrap before the limits apply: 120 + 20 in an int8_t becomes
// 127. The limits passed in must fit T.
template <typename T> T add_clamped(T v, int add, int lo, int hi)
{
    const int s = v + add;
    return static_cast<T>(s < lo ? lo : (s > hi ? hi : s));
}

// Trusts a row counter only from 1 up to the table's size. Before inititems has counted, a 0
// therefore means the whole table and not an empty draw.
int16_t rows_of(int16_t counted, int table_rows)
{
    return counted > 0 && counted <= table_rows ? counted : static_cast<int16_t>(table_rows);
}

} // namespace

int item_luck()
{
    return get_stat(&player.stats[STAT_LUC]);
}

// Counts the leading named rows of the tables, since later draws take these counters as their
// upper limits. Scroll labels are drawn here as well, so this has to run before init_scrollitem
// copies one, and a second run gives the kinds new labels.
void inititems()
{
    scroll_resetkinds();
    num_valuables = 0;
    while (num_valuables < COIN_END && valuables[num_valuables].name && valuables[num_valuables].name[0])
        num_valuables++;
    num_specials = count_templates(SPECIAL_ITEMS.data(), SPECIALITEM_END);
    num_weapons = count_templates(weapons.data(), WEAPON_END);
    num_artifacts = count_templates(artifacts.data(), ARTIFACT_END);
    num_armors = count_templates(armor.data(), ARMOR_END);
    num_miscitems = count_templates(miscitems.data(), MISC_END);
    num_scrolls = 0;
    for (int k = SCR_BLANK; k < SCR_END && list_scroll[k].name; k++) {
        random_scrollname(list_scroll[k].label, sizeof list_scroll[k].label);
        num_scrolls++;
    }
    num_materials = 0;
    while (num_materials < MATERIAL_END && materials[num_materials].name)
        num_materials++;
}

void items_printcounts()
{
    my_clrscr();
    my_printw("%d weapons\n%d artifacts\n%d armor\n%d scrolls\n", num_weapons, num_artifacts, num_armors,
              num_scrolls);
    my_printw("%d classes\n%d races\n%d valuables\n", num_classes, num_npcraces, num_valuables);
    my_printw("%d lair templates\n%d general room templates\n", num_lairs, num_rooms);
    my_printw("%d materials\n", num_materials);
    my_printw("%d shopkeeper templates\n%d dungeon specials\n", num_shopkeepers, num_dungeons);
    my_getch();
}

void set_alignment(_Sitemdata *item)
{
    if (!item)
        return;
    // Luck widens both ends of the roll. With luck 20, b is 10: 1 to 10 curses, 90 to 100 blesses
    // and the rest leaves the flags alone. The curse is tested first, so it wins where the ends
    // overlap.
    const int b = item_luck() / 2;
    const int r = throwdice(1, 100, 0);
    if (r <= b)
        item->flags |= ITEM_CURSED;
    else if (r >= 100 - b)
        item->flags |= ITEM_BLESSED;
    item->spare = 6000;
}

// Gives an item its alignment and, where its category allows, a material that changes its values.
// Pass -1 to draw one at random. Weight and bonuses are worked out from what the item already
// holds, so a second call would add to the first.
void set_material(_Sitemdata *item, int material)
{
    if (!item || (item->flags & ITEM_FIXED) || item->category == CAT_SPECIAL)
        return;
    // Comes before the category tests, so food, containers and scrolls can be cursed or blessed
    // although they get no material.
    set_alignment(item);
    const uint8_t c = item->category;
    if (c == CAT_FOOD || c == CAT_CONTAINER || c == CAT_SCROLL)
        return;
    if (c == CAT_LIGHT) {
        item->material = MATERIAL_WOODEN;
        return;
    }
    if (c == CAT_POTION) {
        item->material = MATERIAL_GLASS;
        return;
    }
    // These keep their material and get just a random colour from 1 to 15.
    if (item->material == MATERIAL_NONE || item->material == MATERIAL_CLOTH) {
        item->color = static_cast<int16_t>(1 + RANDU(15));
        return;
    }
    const int16_t rows = rows_of(num_materials, MATERIAL_END);
    if (material == -1) {
        const int luck = item_luck();
        long tries = 0;
        for (;; tries++) {
            if (tries >= MATERIAL_TRIES)
                return;
            const int m = RANDU(static_cast<uint16_t>(rows));
            // A material is drawn evenly, then has to pass its rarity: ten hundred-sided dice plus
            // luck must reach it. With luck 20, a rarity of 750 needs 730 from the dice, whose
            // average is 505, so high rarities seldom pass.
            const int roll = throwdice(10, 100, 0) + luck;
            if (roll < materials[m].rarity || unsuited(*item, materials[m]))
                continue;
            material = m;
            break;
        }
        // Only a random draw brings this message; a material named by the caller does not.
        if (materials[material].rarity >= 750)
            msg.add("Somehow you feel fortunate.", C_LGREEN);
    }
    const _Tmaterial *mat = item_material(material);
    if (!mat)
        return; // an index beyond the table gives nothing
    item->material = static_cast<int16_t>(material);
    item->life = mat->durability;
    item->weight = scale_truncate(item->weight, mat->wfactor);
    // The material's bonus goes to the one value its category uses: melee to dbonus, missiles to
    // mbonus, protection to ac. Other categories that get this far, such as rings, take only the
    // pv bonus below.
    if (c == CAT_ONEHANDED || c == CAT_TWOHANDED)
        item->dbonus = add_clamped<int8_t>(item->dbonus, mat->bonus, -128, 127);
    else if (c == CAT_MISSILEWEAPON || c == CAT_AMMO)
        item->mbonus = add_clamped<int8_t>(item->mbonus, mat->bonus, -128, 127);
    else if (c == CAT_SHIELD || c == CAT_ARMOR || c == CAT_BRACELET)
        item->ac = add_clamped<int16_t>(item->ac, mat->bonus, -32768, 32767);
    item->pv = add_clamped<int16_t>(item->pv, mat->pvbonus, -32768, 32767);
}

// Walks five steps from 2. Each step goes down by one with a chance of c in a hundred, otherwise
// up, and a walk standing at 5 is redrawn from 0 to 4. With c at 0 it goes 3, 4, 5, then a redraw,
// then one up.
void item_setrandomcondition(_Sitemdata *item)
{
    if (!item || (item->flags & ITEM_FIXED) || item->category == CAT_SPECIAL || item->category == CAT_VALUABLE)
        return;
    int cond = 2;
    const int c = item_luck() * RANDU(5);
    for (int k = 0; k < 5; k++) {
        if (RANDU(100) < c) {
            if (cond > 0)
                cond--;
        } else if (cond <= 4) {
            cond++;
        } else {
            cond = RANDU(5);
        }
    }
    // A newly made item does not start out broken; such a result is stored as 4.
    if (cond == COND_BROKEN)
        cond = 4;
    item->condition = static_cast<uint8_t>(cond);
}

// Returns a new item that the caller owns, or null without memory. A kind outside the table, such
// as -1, asks for a random one.
_Sitemdata *init_moneyitem(int kind)
{
    _Sitemdata *item = new (std::nothrow) _Sitemdata{};
    if (!item) {
        msg.newmsg("init_moneyitem(): no memory!", C_LRED);
        return nullptr;
    }
    const int16_t rows = rows_of(num_valuables, COIN_END);
    if (kind < 0 || kind >= rows)
        kind = RANDU(static_cast<uint16_t>(rows));
    my_strcpy(item->name, valuables[kind].name, 40);
    item->life = -1;
    item->category = CAT_VALUABLE;
    item->type = static_cast<uint32_t>(kind);
    item->spare = 6000;
    item->material = valuables[kind].material;
    item->weight = valuables[kind].weight;
    item->price = 0;
    return item;
}

_Sitemdata *init_scrollitem(int kind)
{
    _Sitemdata *item = new (std::nothrow) _Sitemdata(templ_scroll);
    if (!item) {
        msg.newmsg("init_scrollitem(): no memory!", C_LRED);
        return nullptr;
    }
    const int16_t kinds = num_scrolls > 0 && num_scrolls < SCR_END ? num_scrolls : SCR_END - 1;
    if (kind < 0 || kind >= kinds)
        kind = RANDU(static_cast<uint16_t>(kinds));
    // Whether asked for or drawn, SCR_MYOWN turns into a blank scroll here.
    if (kind == SCR_MYOWN)
        kind = SCR_BLANK;
    const _Tscroll &s = list_scroll[kind];
    item->type = static_cast<uint32_t>(kind);
    item->effect = static_cast<int16_t>(s.isspell);
    item->effect2 = static_cast<int16_t>(s.spell);
    item->effect3 = static_cast<int16_t>(s.power);
    // label is the random name inititems drew for this kind, so scrolls of one kind share it;
    // realname holds the true one.
    my_strcpy(item->label, s.label, 41);
    my_strcpy(item->realname, s.name, 41);
    if (s.flags & SCROLL_KNOWN)
        item->flags |= ITEM_KNOWN;
    set_material(item, -1);
    return item;
}

// Leaves a container with a new, empty list, dropping any contents it had. False means the item is
// null, is not a container or memory ran out.
bool container_init(_Sitemdata *item)
{
    if (!item)
        return false;
    if (item->contents)
        container_removeinventory(item);
    if (item->category != CAT_CONTAINER)
        return false;
    _Sinventory *inv = new (std::nothrow) _Sinventory{};
    if (!inv)
        return false;
    inv_init(inv, nullptr);
    item->contents = inv;
    return true;
}

bool container_removeinventory(_Sitemdata *item)
{
    if (!item) {
        msg.newmsg("Error: NULL item pointer passed to container_clear().", C_LRED_BLINK);
        return false;
    }
    if (item->category != CAT_CONTAINER)
        return true;
    if (!item->contents) {
        msg.vnewmsg(C_LRED_BLINK, "Error: item %.40s is a container but the inventory hasn't been initialized!",
                    item->name);
        return false;
    }
    _Sinventory *inv = item->contents;
    item->contents = nullptr; // never left dangling
    // A contents list met again while it is being freed (a container stored inside
    // itself) is freed by the outer call only; one nested beyond any real pack is kept.
    static const _Sinventory *freeing[INV_MAXDEPTH];
    // Together with freeing this forms a stack that outlives the single call, so nested calls can
    // see which lists are already being emptied.
    static int depth = 0;
    for (int k = 0; k < depth; k++)
        if (freeing[k] == inv)
            return true;
    if (depth >= INV_MAXDEPTH)
        return true;
    freeing[depth++] = inv;
    inv_removeall(inv, nullptr);
    // Lowered only after inv_removeall returns, so the list stays on the stack during the calls
    // nested in it. Each raise needs this matching step, or later calls would reach the depth
    // limit.
    depth--;
    delete inv;
    return true;
}

// Releases what the item contains; the item record itself stays with its owner.
void item_clearall(_Sitemdata *item)
{
    container_removeinventory(item);
}

// Draws rows until one fits, which gives each row of the category the same chance. The loop ends
// only if the counted rows hold one of that category, so the test above admits just three; others
// get -1.
int get_randomitem(int category)
{
    if (category != CAT_LIGHT && category != CAT_FOOD && category != CAT_CONTAINER)
        return -1;
    const int16_t rows = rows_of(num_miscitems, MISC_END);
    for (;;) {
        const int k = RANDU(static_cast<uint16_t>(rows));
        if (miscitems[k].category == category)
            return k;
    }
}

bool random_scrollname(char *buffer, std::size_t size)
{
    if (!buffer || size < 2)
        return false;
    if (std::size(syllables) == 0) {
        my_strcpy(buffer, "error", size);
        return false;
    }
    buffer[0] = 0;
    // One to five syllables, with three the likeliest: both draws give 0 to 2.
    const int wanted = 1 + RANDU(3) + RANDU(3);
    std::size_t used = 0;
    int have = 0;
    while (used + 1 < size) {
        const std::size_t room = size - 1 - used;
        const char *syl = syllables[RANDU(static_cast<uint16_t>(std::size(syllables)))];
        const std::size_t len = my_strlen(syl);
        // The syllable must leave one character of room over, because a blank may still go in
        // front of it. With size 10 and 5 used, room is 4: three letters pass, and with the blank
        // they fill 9 and leave the end its place.
        if (len >= room || have >= wanted)
            break;
        // Ten draws in a hundred put a blank before the syllable, though not at the start of the
        // name.
        if (RANDU(100) <= 9 && used > 0) {
            buffer[used++] = ' ';
            buffer[used] = 0;
        }
        used += my_strcpy(buffer + used, syl, size - used);
        have++;
    }
    return true;
}

void removeitems(level_type *level)
{
    if (!level)
        return;
    inv_removeall(&level->items, nullptr);
    // Sets the list up again after emptying it, so the level can take new items at once.
    inv_init(&level->items, nullptr);
}
