// Setting shops up and the keeper's trade with the player. The order of the random draws is
// part of what a seed reproduces.
#include "world/shop.h"

#include <cctype>
#include <cstdio>
#include <iterator>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/table.h"
#include "creatures/create.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "random/names_random.h"
#include "ui/message.h"
#include "ui/text.h"
#include "world/state/level.h"

namespace {

const char *const shopname_armour[] = {"Armour Emporium", "Protectionware", "Fine Armour"};
const char *const shopname_weapon[] = {"Weapon Emporium", "Blades'n Bows", "Sharp Blades", "Blades'n Daggers"};
const char *const shopname_general[] = {"Shop O'Goodies", "General Store", "Used Goodies", "Worthy Equipment",
                                        "Abandoned Wares"};
const char *const shopname_food[] = {"Food Emporium", "Tasty Snackbite", "Hack'n Snack", "Rations of Life",
                                     "Eat or Die"};

// The keeper starts with this many gold coins and up to as many again.
constexpr int KEEPER_GOLD = 4000;

// Checks the array's size as well as the room count, so that a room number that passes can index
// level->room.
bool valid_room(const level_type *level, int room)
{
    return level && room >= 0 && room < LEVEL_MAXROOMS && room < level->roomcount;
}

} // namespace

namespace {

// What each kind of shop puts on a floor square; the draws are part of what a seed reproduces.
void stock_armour(int &group, int &)
{
    group = CAT_ARMOR;
}

// When the draw is 90 or more, group keeps the -1 it came with and the square stays empty.
void stock_weapon(int &group, int &)
{
    if (RANDU(100) < 90)
        group = CAT_ONEHANDED;
}

// Draws 0 to 9 give a scroll, 10 to 24 GROUP_MISC, 25 to 59 a one-handed weapon, 60 to 89 armour;
// from 90 on the square stays empty.
void stock_general(int &group, int &)
{
    const int d = RANDU(100);
    group = d < 10 ? CAT_SCROLL : d < 25 ? GROUP_MISC : d < 60 ? CAT_ONEHANDED : d < 90 ? CAT_ARMOR : -1;
}

// The item is picked here and not left to level_createitem. If no food can be picked, the square
// stays empty.
void stock_food(int &group, int &index)
{
    group = CAT_FOOD;
    index = get_randomitem(CAT_FOOD);
    if (index < 0)
        group = -1;
}

// The factors are percentages of an item's price: sellfactor for what the shop asks, buyfactor for
// what it pays. stock picks the goods for one square, deals says what the keeper will buy. A shop
// type without a row is left with null names, and shop_typeinfo takes that as unknown.
constexpr keyed_row<_Tshoptype> shop_rows[] = {
    {SHOP_ARMOUR,
     {.names = shopname_armour, .namecount = static_cast<int>(std::size(shopname_armour)), .sellfactor = 110,
      .buyfactor = 70, .stock = stock_armour, .deals = [](const invnode &n) { return item_isarmor(&n.item); }}},
    {SHOP_WEAPON,
     {.names = shopname_weapon, .namecount = static_cast<int>(std::size(shopname_weapon)), .sellfactor = 100,
      .buyfactor = 75, .stock = stock_weapon, .deals = [](const invnode &n) { return item_isweapon(&n.item); }}},
    {SHOP_GENERAL,
     {.names = shopname_general, .namecount = static_cast<int>(std::size(shopname_general)), .sellfactor = 100,
      .buyfactor = 50, .stock = stock_general, .deals = [](const invnode &) { return true; }}},
    {SHOP_FOOD,
     {.names = shopname_food, .namecount = static_cast<int>(std::size(shopname_food)), .sellfactor = 100,
      .buyfactor = 30, .stock = stock_food,
      .deals = [](const invnode &n) { return n.item.category == CAT_FOOD; }}},
};
// The number of names sets the range of the name draw in shop_equip, so a longer or shorter list
// changes what a seed gives.
static_assert(std::size(shopname_armour) == 3 && std::size(shopname_weapon) == 4 &&
              std::size(shopname_general) == 5 && std::size(shopname_food) == 5);

// A shop of a number that names none is run as a general store.
const _Tshoptype &shop_row(int type)
{
    const _Tshoptype *t = shop_typeinfo(type);
    return t ? *t : shop_types[SHOP_GENERAL];
}

} // namespace

constexpr std::array<_Tshoptype, SHOP_END> shop_types = sparse_table<shop_rows>(_Tshoptype{});
static_assert(shop_types.size() == 8);

// Each line is a format with one %s for the keeper's name.
const char *const keep_throwmsg[4] = {
    "%s yells: \"GET OUT OF MY SHOP YOU LOWLIFE SCUM!\".",
    "%s screams: \"...AND STAY AWAY FROM MY SHOP!\".",
    "%s yells: \"...AND DON'T COME BACK THIEF!\".",
    "%s swears: \"#&#! NEXT TIME YOU'RE HISTORY!\".",
};
const char *const keep_noseemsg[1] = {"You hear someone cursing shoplifters."};

const _Tshoptype *shop_typeinfo(int type)
{
    // The range is tested before the table is read; null stands both for a number out of range and
    // for a type without a row.
    return type >= 0 && type < SHOP_END && shop_types[type].names ? &shop_types[type] : nullptr;
}

const char *shop_name(const level_type *level, int room)
{
    if (!valid_room(level, room))
        return shopname_general[0];
    const _roomdef &r = level->room[room];
    const _Tshoptype *t = shop_typeinfo(r.shoptype);
    if (!t)
        return shopname_general[0];
    // A stored name number past the end of the list falls back to the first name.
    return r.shopname < t->namecount ? t->names[r.shopname] : t->names[0];
}

// Meant for a level being set up: a second call would add another keeper and another load of goods
// to each shop. The keeper's draws come before those of the stock, and swapping the two calls
// would change what a seed gives.
void shop_init(level_type *level)
{
    if (!level)
        return;
    for (int r = 0; r < level->roomcount && r < LEVEL_MAXROOMS; r++) {
        if (level->room[r].kind != ROOM_SHOP)
            continue;
        shop_addshopkeeper(level, r);
        shop_equip(level, r);
    }
}

bool shop_addshopkeeper(level_type *level, int room)
{
    if (!valid_room(level, room))
        return false;
    _levmonster *k = monster_initnode(level);
    if (!k) {
        msg.newmsg("Could not create shopkeeper!", C_LRED_BLINK);
        return false;
    }
    // A count of zero or one beyond the table is replaced by the table's full size, so the draw
    // stays inside shopkeeper_list. The races below are handled in the same way.
    const int rows = num_shopkeepers > 0 && num_shopkeepers <= NPC_SHOPKEEPERS ? num_shopkeepers : NPC_SHOPKEEPERS;
    k->info = shopkeeper_list[RANDU(static_cast<uint16_t>(rows))];
    const int races = num_npcraces > 0 && num_npcraces <= RACE_END ? num_npcraces : int{RACE_END};
    // Animals and evil races never keep shops; a table without any other race keeps the template's.
    for (int tries = 0; tries < 10000; tries++) {
        const int race = RANDU(static_cast<uint16_t>(races));
        if (!(npc_races[race].flags & RACE_ANIMAL) && npc_races[race].align != 0) {
            k->info.race = static_cast<uint8_t>(race);
            break;
        }
    }
    random_name(k->info.pname, 20);
    // toupper is undefined for negative values, which a plain char can hold, hence the cast.
    k->info.pname[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k->info.pname[0])));

    _roomdef &r = level->room[room];
    k->shopx1 = r.x1;
    k->shopx2 = r.x2;
    k->shopy1 = r.y1;
    k->shopy2 = r.y2;
    // Keeper and room refer to each other, the keeper by room number and the room by pointer. The
    // pointer must be cleared when the keeper is gone, which shopkeeper_clean does.
    k->shop = static_cast<int16_t>(room);
    k->keeperstate = 0;
    r.keeper = k;
    k->x = static_cast<int16_t>(r.x1 + 2);
    k->y = static_cast<int16_t>(r.y1 + 2);
    k->info.status = ST_SHOPKEEPER;

    // Experience for the template's level, hit points, the merchant's kit and putting it on.
    monster_postgeneration(level, k);
    inv_additem(&k->inv, CAT_VALUABLE, COIN_GOLD, RANDU(KEEPER_GOLD) + KEEPER_GOLD, -1);
    // Set after monster_postgeneration, so nothing it may have left in these two fields stays.
    k->energy = 0;
    k->target = nullptr;
    return true;
}

// Food is never scaled by its material, and an item whose material is unknown counts as 1.0, so a
// price always has a usable factor.
double shop_pricefactor(const invnode *node)
{
    if (!node || node->item.category == CAT_FOOD)
        return 1.0;
    const _Tmaterial *m = item_material(node->item.material);
    return m ? m->pfactor : 1.0;
}

// Both are worked out in the order they are written: the order decides on which side of a
// whole copper a product a hair away from it falls.
uint32_t shop_sellprice(uint32_t price, double factor, int sellfactor)
{
    // A price of 15 with factor 1.0 and a sellfactor of 110 gives 16.5, which is cut to 16.
    return truncate_u32(static_cast<double>(price) * factor * sellfactor / 100.0);
}

uint32_t shop_buyoffer(uint32_t count, uint32_t price, int buyfactor, double factor)
{
    // Three pieces at 50 with a buyfactor of 70 and factor 1.0 bring 105. The count is made a
    // double first, so that count times price can't overflow 32 bits.
    return truncate_u32(static_cast<double>(count) * price * buyfactor / 100.0 * factor);
}

void shop_equip(level_type *level, int room)
{
    if (!valid_room(level, room))
        return;
    _roomdef &r = level->room[room];
    // A type set beforehand is kept and takes no draw. Otherwise 0 to 19 gives armour, 20 to 39
    // weapons, 40 to 69 food, and the rest a general store.
    if (r.shoptype == SHOPTYPE_NONE) {
        const int d = RANDU(100);
        r.shoptype = d < 20 ? SHOP_ARMOUR : d < 40 ? SHOP_WEAPON : d < 70 ? SHOP_FOOD : SHOP_GENERAL;
    }
    const _Tshoptype &row = shop_row(r.shoptype);
    r.shopname = static_cast<uint8_t>(RANDU(static_cast<uint16_t>(row.namecount)));
    // The room gets its own copy of the factors, and shopkeeper_buy works with that copy and not
    // with the table.
    r.sellfactor = row.sellfactor;
    r.buyfactor = row.buyfactor;
    r.roomflags = 0;

    // x2 and y2 lie just outside the squares that are stocked.
    for (int y = r.y1; y < r.y2; y++) {
        for (int x = r.x1; x < r.x2; x++) {
            if (!ispassable(level, x, y))
                continue;
            // Both start at -1 for each square because a stock function writes only what it
            // decides: a group left at -1 means no item, an index left at -1 leaves the choice to
            // level_createitem.
            int group = -1, index = -1;
            row.stock(group, index);
            if (group < 0)
                continue;
            invnode *n = level_createitem(level, x, y, group, index, 1, -1);
            if (!n)
                continue;
            // The flag marks the item as the shop's property: shopkeeper_buy refuses to pay for
            // it, and shopkeeper_clean takes the flag off again. Food keeps the price it was
            // created with.
            n->item.flags |= ITEM_UNPAID;
            if (n->item.category != CAT_FOOD)
                n->item.price = shop_sellprice(n->item.price, shop_pricefactor(n), r.sellfactor);
        }
    }
}

// A gold coin is worth 10 copper and a silver one 5, so 27 copper come to 2 gold, 1 silver and 2
// copper.
void shopkeeper_coppervalue(uint32_t copper, uint32_t &gold, uint32_t &silver, uint32_t &rest)
{
    gold = copper / 10;
    silver = copper % 10 / 5;
    rest = copper % 10 % 5;
}

bool shop_deals(int shoptype, const invnode *node)
{
    return node && shop_row(shoptype).deals(*node);
}

// The refusals come first, then the test of the keeper's purse, then the question, and only after
// a yes does money change hands. Until then neither the item nor the purses are changed, and false
// means that no sale took place.
bool shopkeeper_buy(level_type *level, _levmonster *keeper, invnode *node)
{
    if (!keeper || !level) {
        msg.newmsg("There's nobody to pay you for that!\n", C_WHITE);
        return false;
    }
    // Goods of the shop itself are the keeper's already: paying for them would make money.
    if (!node || (node->item.flags & ITEM_UNPAID))
        return false;
    const char *pname = keeper->info.pname;
    if (node->item.category == CAT_VALUABLE) {
        msg.vnewmsg(C_MAGENTA, "%s laughs: \"Like you want to sell your money right?\".", pname);
        return false;
    }
    if (node->item.category == CAT_FOOD && node->item.type == FOOD_CORPSE) {
        msg.vnewmsg(C_MAGENTA, "%s grins: \"Yuck! I don't have so sick needs...\".", pname);
        msg.vnewmsg(C_WHITE, "%s vomits.", pname);
        return false;
    }
    const int room = keeper->shop;
    // The keeper's room number must be checked before it is used as an index; a keeper without a
    // room has no shop type or factors to trade by.
    if (!valid_room(level, room)) {
        msg.newmsg("There's nobody to pay you for that!\n", C_WHITE);
        return false;
    }
    const _roomdef &r = level->room[room];
    if (!shop_deals(r.shoptype, node)) {
        msg.vnewmsg(C_MAGENTA, "\"Take your stuff elsewhere. We don't buy that.\", %s says.", pname);
        return false;
    }
    const double f = shop_pricefactor(node);
    // The offer is for the whole stack, since it includes the count; a stack can't be sold in part
    // here.
    const uint32_t offer = shop_buyoffer(node->count, node->item.price, r.buyfactor, f);
    uint32_t g, s, c;
    shopkeeper_coppervalue(offer, g, s, c);
    char amount[80];
    std::snprintf(amount, sizeof amount, "%ldg, %lds, %ldc", static_cast<long>(g), static_cast<long>(s),
                  static_cast<long>(c));
    const bool many = node->count > 1;
    // The call with true only asks whether the keeper can pay, so the player is not offered a
    // price that can't be met. The call with false after the question makes the payment.
    if (!inv_paymoney(&keeper->inv, &player.inv, keeper->equip, offer, true)) {
        msg.vnewmsg(C_MAGENTA, "\"Sorry, I can't afford to pay for %s\", %s says.", many ? "those" : "that", pname);
        return false;
    }
    char question[300];
    if (many)
        std::snprintf(question, sizeof question, "%s asks: \"Do you want to sell those %s's for %s?\"", pname,
                      node->item.name, amount);
    else
        std::snprintf(question, sizeof question, "%s asks: \"Do you want to sell that %s for %s?\"", pname,
                      node->item.name, amount);
    if (!confirm_yn(question, false, true))
        return false;
    if (!inv_paymoney(&keeper->inv, &player.inv, keeper->equip, offer, false))
        return false;
    msg.newmsg("Sold!", C_GREEN);
    // The node stays where it is and only changes owner through the flag, which also keeps it from
    // being sold a second time. Armour priced at 100 with factor 1.0 is bought for 70 and then
    // marked at 110.
    node->item.flags |= ITEM_UNPAID;
    node->item.price = shop_sellprice(node->item.price, f, r.sellfactor);
    return true;
}

// Ends a keeper's claims: on his own goods, on those lying in the shop, and on the player's debt
// there. He must still have his position and room number when this runs.
void shopkeeper_clean(level_type *level, _levmonster *keeper)
{
    if (!level || !keeper)
        return;
    const int room = keeper->shop;
    // What the keeper carried is nobody's now, wherever it falls.
    inv_payall(&keeper->inv);
    // The keeper's own square is included because he may stand outside his shop, where the room
    // test would miss what falls from him.
    for (invnode *n = level->items.first; n; n = n->next)
        if ((valid_room(level, room) && inside_room(level, room, n->x, n->y)) ||
            (n->x == keeper->x && n->y == keeper->y))
            n->item.flags &= ~ITEM_UNPAID;
    // Comes after the loop so that a keeper without a valid room still has the goods on his square
    // released.
    if (!valid_room(level, room))
        return;
    _roomdef &r = level->room[room];
    // The pointer is cleared only if it is this keeper's, so another keeper entered for the room
    // stays.
    if (r.keeper == keeper)
        r.keeper = nullptr;
    // A debt run up in this shop has nobody to be paid to any more: the goods are the player's.
    if ((r.roomflags & ROOM_PLAYERINSHOP) && player.debt) {
        inv_payall(&player.inv);
        player.debt = 0;
    }
}
