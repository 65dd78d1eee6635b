// Shops on a hand-made level: setting up, prices, buying from the player, the keeper's rounds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/commands.h"
#include "creatures/behaviour.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "items/state/scrolls.h"
#include "player/experience.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "support/test_map.h"
#include "ui/curses_fixture.h"
#include "ui/message.h"
#include "world/shop.h"
#include "world/state/level.h"

namespace {

std::string last_message()
{
    const _msgnode *n = msg.newest();
    return n && n->text ? n->text : "";
}

// Every item of the level, on the floor and in the packs of its creatures and of the player:
// the goods one by one, and the money by its value (payments change coin piles, not worth).
long goods_in(const _Sinventory *inv)
{
    // Adds up the counts and not the nodes, so splitting or joining a stack does not change the
    // sum.
    long n = 0;
    for (const invnode *node = inv->first; node; node = node->next)
        if (node->item.category != CAT_VALUABLE)
            n += node->count;
    return n;
}

// Packs goods and money into one number that can be compared before and after an action: 3 goods
// and 1000 copper give 3000001000. This works as long as the money stays below 1000000000 copper.
// A difference means that something was lost, doubled or made from nothing.
long all_items(const level_type *level)
{
    long goods = goods_in(&level->items) + goods_in(&player.inv);
    uint64_t copper = inv_moneyamount(const_cast<_Sinventory *>(&level->items)) + inv_moneyamount(&player.inv);
    for (const _levmonster *m = level->monsters; m; m = m->next) {
        goods += goods_in(&m->inv);
        copper += inv_moneyamount(const_cast<_Sinventory *>(&m->inv));
    }
    return goods * 1000000000L + static_cast<long>(copper);
}

// A shop of 8 x 3 floor squares with its door in the south wall at (4, 4); outside a
// corridor leads south. The player stands outside.
std::vector<std::string> shop_map()
{
    return {
        "##########",
        "#........#",
        "#........#",
        "#........#",
        "####+#####",
        "    :     ",
        "    :     ",
        "    :     ",
        "    :     ",
        "    :     ",
        "    :     ",
        "    @     ",
    };
}

// The setting shared by all shop tests: the map with its shop as room 0, a fixed random seed so
// that runs repeat, and a keeper on request. A test that needs another shop type has to set it
// before add_keeper or shop_equip, since both work from the current type.
struct ShopLevel {
    testmap::TestMap map{shop_map(), 40, 30};
    // Bound to the map's level, so map must stay declared above it: members are initialised in the
    // order of their declaration.
    level_type &level = *map.level;
    _levmonster *keeper = nullptr;

    explicit ShopLevel(uint8_t type = SHOP_GENERAL)
    {
        _roomdef &r = map.room("a shop", 0, 0, 9, 4, ROOM_SHOP);
        r.doorx = 4;
        r.doory = 4;
        r.shoptype = type;
        init_exptable();
        RC4RandomSetSeed(5);
    }
    _roomdef &shop() { return level.room[0]; }
    // A keeper with its gold and nothing else, so the test knows what it carries.
    void add_keeper()
    {
        // ASSERT_TRUE returns from the function it stands in without a value, so this helper has
        // to return void.
        ASSERT_TRUE(shop_addshopkeeper(&level, 0));
        keeper = level.room[0].keeper;
        inv_removeall(&keeper->inv, keeper->equip);
        // 100 gold are worth 1000 copper, the sum that the refusal tests expect to find untouched.
        inv_additem(&keeper->inv, CAT_VALUABLE, COIN_GOLD, 100, -1);
        // shop_equip would set both factors, but tests with an empty shop do not call it, so they
        // are copied from the shop type here.
        shop().sellfactor = shop_typeinfo(shop().shoptype)->sellfactor;
        shop().buyfactor = shop_typeinfo(shop().shoptype)->buyfactor;
    }
    void put_player(int x, int y)
    {
        player.x = static_cast<int16_t>(x);
        player.y = static_cast<int16_t>(y);
    }
};

// Fields not set here are zero, so the item starts without flags and is not marked as unpaid. The
// price is the plain one, before material and shop factors are applied.
_Sitemdata make_item(uint8_t category, uint32_t type, int16_t material, uint32_t price)
{
    _Sitemdata it{};
    my_strcpy(it.name, "thing", sizeof it.name);
    it.category = category;
    it.type = type;
    it.material = material;
    it.price = price;
    it.weight = 100;
    it.life = -1;
    return it;
}

// Tests that answer a question use the prompt fixture, whose CursesTest base supplies keys(). As
// the first base it is constructed before the level.
struct ShopTest : ::testing::Test, ShopLevel {};
struct ShopPromptTest : CursesTest, ShopLevel {};

} // namespace

// A gold piece is worth 10 copper and a silver piece 5. So 17 is 1 gold, 1 silver and 2 copper,
// and the largest 32-bit amount ends in a 5, which becomes one silver.
TEST_F(ShopTest, CoinsOfACopperAmount)
{
    const struct {
        uint32_t copper, gold, silver, rest;
    } cases[] = {{0, 0, 0, 0}, {4, 0, 0, 4}, {5, 0, 1, 0}, {9, 0, 1, 4}, {10, 1, 0, 0}, {17, 1, 1, 2}, {4294967295u, 429496729, 1, 0}};
    for (const auto &c : cases) {
        // Starting at 99 exposes an output that is not written, which matters most where 0 is
        // expected.
        uint32_t g = 99, s = 99, r = 99;
        shopkeeper_coppervalue(c.copper, g, s, r);
        EXPECT_EQ(g, c.gold) << c.copper;
        EXPECT_EQ(s, c.silver) << c.copper;
        EXPECT_EQ(r, c.rest) << c.copper;
    }
}

// The payment is cut to whole copper once, for the whole stack: three pieces of food at 33 make
// 99, half of that is 49.5, and 49 is paid. Cutting per piece would give 3 x 16 = 48. The new
// price is worked out for a single piece, from the shop's selling factor.
TEST_F(ShopPromptTest, SellingPricesByShopAndItem)
{
    // What the keeper pays, in copper, and what the item costs on its floor afterwards.
    const struct {
        uint8_t shop;
        uint8_t category;
        uint32_t type;
        int16_t material;
        uint32_t price, count;
        uint32_t paid, newprice;
    } cases[] = {
        {SHOP_ARMOUR, CAT_ARMOR, EQ_UPPERBODY, MATERIAL_LEATHER, 100, 1, 28, 44},   // 100 x 70% x 0.4; 100 x 0.4 x 110%
        {SHOP_ARMOUR, CAT_SHIELD, EQ_LEFTHAND, MATERIAL_MITHRIL, 300, 1, 315, 495}, // 300 x 70% x 1.5; 300 x 1.5 x 110%
        {SHOP_WEAPON, CAT_ONEHANDED, WPN_SWORD, MATERIAL_IRON, 250, 2, 300, 200},   // 2 x 250 x 75% x 0.8
        {SHOP_WEAPON, CAT_AMMO, WPN_ARROW, MATERIAL_WOODEN, 7, 10, 10, 1},          // 10 x 7 x 75% x 0.2 = 10.5
        {SHOP_GENERAL, CAT_FOOD, FOOD_PREPARED, MATERIAL_GOLDEN, 33, 3, 49, 33},    // food ignores its material
        {SHOP_GENERAL, CAT_RING, 0, MATERIAL_GOLDEN, 120, 1, 132, 264},
        {SHOP_FOOD, CAT_FOOD, FOOD_FRUIT, MATERIAL_ORCISH, 10, 1, 3, 10},
        {SHOP_ARMOUR, CAT_ARMOR, EQ_UPPERBODY, MATERIAL_ORCISH, 250, 1, 244, 385}, // 175 x 1.4 is a hair below 245
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.category));
        shop().shoptype = c.shop;
        add_keeper();
        // Coins from the case before would otherwise be counted as part of this payment.
        inv_removeall(&player.inv, player.equip);
        const _Sitemdata item = make_item(c.category, c.type, c.material, c.price);
        invnode *node = inv_createitem(&level.items, &item, c.count);
        node->x = 3;
        node->y = 2;
        const uint32_t before = inv_moneyamount(&keeper->inv);
        keys({'y'});
        EXPECT_TRUE(shopkeeper_buy(&level, keeper, node));
        EXPECT_EQ(last_message(), "Sold!");
        EXPECT_EQ(inv_moneyamount(&player.inv), c.paid);
        EXPECT_EQ(inv_moneyamount(&keeper->inv), before - c.paid);
        // A sold item stays where it lies and becomes shop stock: the same node now carries the
        // unpaid mark and the shop's price, with its count unchanged.
        EXPECT_TRUE(node->item.flags & ITEM_UNPAID);
        EXPECT_EQ(node->item.price, c.newprice);
        EXPECT_EQ(node->count, c.count);
        inv_removeall(&level.items, nullptr);
        // The next case makes its own keeper, so this one has to leave the level first.
        level_removemonster(&level, keeper);
    }
}

// A refused sale must leave money, price, flags and goods alone, whatever the reason. The armour
// at 20000 fails on money: 20000 x 0.8 x 50% is 8000 copper, and the keeper has 1000.
TEST_F(ShopPromptTest, RefusedSalesChangeNothing)
{
    const struct {
        uint8_t shop;
        _Sitemdata item;
        uint32_t flags;
        const char *said;
    } cases[] = {
        {SHOP_ARMOUR, make_item(CAT_ONEHANDED, WPN_SWORD, MATERIAL_IRON, 500), 0,
         "\"Take your stuff elsewhere. We don't buy that.\", %s says."},
        {SHOP_WEAPON, make_item(CAT_ARMOR, EQ_UPPERBODY, MATERIAL_IRON, 500), 0,
         "\"Take your stuff elsewhere. We don't buy that.\", %s says."},
        {SHOP_FOOD, make_item(CAT_SCROLL, SCR_BLANK, MATERIAL_PAPYRUS, 50), 0,
         "\"Take your stuff elsewhere. We don't buy that.\", %s says."},
        {SHOP_GENERAL, make_item(CAT_VALUABLE, COIN_GOLD, MATERIAL_GOLDEN, 10), 0,
         "%s laughs: \"Like you want to sell your money right?\"."},
        {SHOP_GENERAL, make_item(CAT_FOOD, FOOD_CORPSE, MATERIAL_NONE, 5), 0, "%s vomits."},
        {SHOP_GENERAL, make_item(CAT_ARMOR, EQ_UPPERBODY, MATERIAL_IRON, 20000), 0,
         "\"Sorry, I can't afford to pay for that\", %s says."},
        // The shop's own goods: paying for them would make money out of nothing.
        {SHOP_GENERAL, make_item(CAT_ARMOR, EQ_UPPERBODY, MATERIAL_IRON, 500), ITEM_UNPAID, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said ? c.said : "unpaid");
        shop().shoptype = c.shop;
        add_keeper();
        _Sitemdata item = c.item;
        item.flags = c.flags;
        invnode *node = inv_createitem(&level.items, &item, 1);
        const long items = all_items(&level);
        // The node itself is remembered, not its text, so that even a repeated message would be
        // noticed in the case where nothing may be said.
        const _msgnode *before = msg.newest();
        // A yes is waiting, so if the keeper wrongly asked, the sale would go through and the
        // checks below would fail.
        keys({'y'});
        EXPECT_FALSE(shopkeeper_buy(&level, keeper, node));
        if (c.said) {
            char text[200];
            std::snprintf(text, sizeof text, c.said, keeper->info.pname);
            EXPECT_EQ(last_message(), text);
        } else {
            EXPECT_EQ(msg.newest(), before);
        }
        EXPECT_EQ(inv_moneyamount(&player.inv), 0u);
        EXPECT_EQ(inv_moneyamount(&keeper->inv), 1000u);
        EXPECT_EQ(node->item.price, item.price);
        EXPECT_EQ(node->item.flags, c.flags);
        EXPECT_EQ(all_items(&level), items);
        inv_removeall(&level.items, nullptr);
        level_removemonster(&level, keeper);
        // The answer was not read, so it is taken out here; left in the queue it would answer a
        // question in a later case.
        my_getch(); // the unused answer
    }
    const _Sitemdata item = make_item(CAT_ARMOR, EQ_UPPERBODY, MATERIAL_IRON, 500);
    invnode *node = inv_createitem(&level.items, &item, 1);
    // Without a keeper the sale is refused with a message of its own.
    EXPECT_FALSE(shopkeeper_buy(&level, nullptr, node));
    EXPECT_EQ(last_message(), "There's nobody to pay you for that!\n");
}

// The question names the sum for the whole stack: 2 x 500 x 0.8 x 50% is 400 copper, which is 40
// gold with no silver or copper left over.
TEST_F(ShopPromptTest, ANoKeepsTheItemAndTheMoney)
{
    add_keeper();
    const _Sitemdata item = make_item(CAT_ARMOR, EQ_UPPERBODY, MATERIAL_IRON, 500);
    invnode *node = inv_createitem(&level.items, &item, 2);
    keys({'n'});
    EXPECT_FALSE(shopkeeper_buy(&level, keeper, node));
    char question[200];
    std::snprintf(question, sizeof question, "%s asks: \"Do you want to sell those thing's for 40g, 0s, 0c?\"",
                  keeper->info.pname);
    bool asked = false;
    // The question need not be the newest message once it has been answered, so the whole log is
    // searched for it.
    for (const _msgnode *n = msg.oldest(); n; n = n->next)
        asked = asked || (n->text && std::string(n->text).find(question) != std::string::npos);
    EXPECT_TRUE(asked) << row(1) << "\n" << row(2) << "\n" << last_message();
    EXPECT_EQ(inv_moneyamount(&keeper->inv), 1000u);
    EXPECT_FALSE(node->item.flags & ITEM_UNPAID);
}

// Race, name and gold depend on the random numbers, so forty seeds are tried and the checks are
// rules and ranges. The starting square, the room's number and the borders taken from the room's
// rectangle must be the same for every seed.
TEST_F(ShopTest, AKeeperIsMadeForItsShop)
{
    for (uint32_t s = 1; s <= 40; s++) {
        RC4RandomSetSeed(s);
        ASSERT_TRUE(shop_addshopkeeper(&level, 0));
        _levmonster *k = shop().keeper;
        ASSERT_EQ(k, level.monsters);
        EXPECT_EQ(k->info.status, ST_SHOPKEEPER);
        EXPECT_EQ(k->x, 2);
        EXPECT_EQ(k->y, 2);
        EXPECT_EQ(k->shop, 0);
        EXPECT_EQ(k->shopx1, 0);
        EXPECT_EQ(k->shopx2, 9);
        EXPECT_EQ(k->shopy1, 0);
        EXPECT_EQ(k->shopy2, 4);
        const _Tnpcrace *race = race_of(k->info);
        ASSERT_NE(race, nullptr);
        EXPECT_FALSE(race->flags & RACE_ANIMAL);
        EXPECT_NE(race->align, 0) << "evil races keep no shops";
        EXPECT_EQ(k->info.level, 24) << "raised to the template's level";
        // The cast is needed because std::isupper is undefined for a negative char other than EOF.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(k->info.pname[0])));
        EXPECT_LT(std::strlen(k->info.pname), 20u);
        const uint32_t gold = inv_moneyamount(&k->inv);
        EXPECT_GE(gold, 40000u);
        EXPECT_LT(gold, 80000u);
        // The shop is used again: emptied as the level's freeing empties it.
        monster_removeall(&level);
        // Both pointers are cleared by hand, so the next round starts with an empty list and a
        // shop without a keeper.
        level.monsters = nullptr;
        shop().keeper = nullptr;
    }
    EXPECT_FALSE(shop_addshopkeeper(&level, 5)) << "no such room";
}

// Armour and food shops fill all 24 squares. The other two leave gaps: over 20 shops there are 480
// squares, of which 25 to 75, roughly 5 to 16 percent, must stay empty.
TEST_F(ShopTest, StockByShopType)
{
    const struct {
        uint8_t type;
        int empty_min, empty_max; // of 24 floor squares, over 20 shops
    } cases[] = {{SHOP_ARMOUR, 0, 0}, {SHOP_WEAPON, 25, 75}, {SHOP_FOOD, 0, 0}, {SHOP_GENERAL, 25, 75}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.type));
        int empty = 0;
        for (uint32_t s = 1; s <= 20; s++) {
            RC4RandomSetSeed(s);
            // The type is set before stocking because shop_equip would choose one itself if there
            // were none.
            shop().shoptype = c.type;
            shop_equip(&level, 0);
            const _Tshoptype *t = shop_typeinfo(c.type);
            EXPECT_EQ(shop().sellfactor, t->sellfactor);
            EXPECT_EQ(shop().buyfactor, t->buyfactor);
            EXPECT_LT(shop().shopname, t->namecount);
            long n = 0;
            for (invnode *node = level.items.first; node; node = node->next) {
                n++;
                // Rows 0..3 and columns 0..8: the walls it stands on are never passable.
                EXPECT_TRUE(node->x >= 1 && node->x <= 8 && node->y >= 1 && node->y <= 3);
                EXPECT_TRUE(node->item.flags & ITEM_UNPAID);
                if (c.type == SHOP_ARMOUR) {
                    EXPECT_TRUE(item_isarmor(&node->item));
                }
                if (c.type == SHOP_FOOD) {
                    EXPECT_EQ(node->item.category, CAT_FOOD);
                }
            }
            // Stock is one node for each filled square, so the nodes missing from 24 are the empty
            // squares.
            empty += 24 - static_cast<int>(n);
            inv_removeall(&level.items, nullptr);
        }
        EXPECT_GE(empty, c.empty_min);
        EXPECT_LE(empty, c.empty_max);
    }
}

// The order of the factors is part of the result, since floating point rounds after each step: 350
// x 1.4 x 110 / 100 ends just below 539 and is cut to 538. A product too large for 32 bits stops
// at the highest value and does not wrap round to a small price.
TEST_F(ShopTest, PricesAreTheProductTruncated)
{
    // price x material factor x sellfactor / 100 in that order; what falls a hair short of a
    // whole copper is not rounded up.
    const struct {
        uint32_t price;
        int16_t material;
        int sellfactor;
        uint32_t asked;
    } cases[] = {
        {350, MATERIAL_ORCISH, 110, 538}, // 538.99999999999989
        {250, MATERIAL_ORCISH, 110, 385},
        {100, MATERIAL_LEATHER, 110, 44},
        {300, MATERIAL_MITHRIL, 100, 450},
        {4000000000u, MATERIAL_DIAMOND, 110, 4294967295u}, // beyond what a price holds
        {0, MATERIAL_GOLDEN, 110, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shop_sellprice(c.price, item_material(c.material)->pfactor, c.sellfactor), c.asked)
            << c.price << " " << item_material(c.material)->name;
}

// Each piece is traced back to its template by name, because its own price already includes
// material and shop factor.
TEST_F(ShopTest, StockIsPricedByMaterialAndShop)
{
    // An armour shop: every piece costs its template's price x material x 110%.
    shop().shoptype = SHOP_ARMOUR;
    shop_equip(&level, 0);
    ASSERT_NE(level.items.first, nullptr);
    for (invnode *node = level.items.first; node; node = node->next) {
        const _Sitemdata *row = nullptr;
        // Rows without a name are skipped, as they are no templates.
        for (const _Sitemdata &a : armor)
            if (a.name[0] && std::strcmp(a.name, node->item.name) == 0)
                row = &a;
        ASSERT_NE(row, nullptr) << node->item.name;
        EXPECT_EQ(node->item.price, shop_sellprice(row->price, item_material(node->item.material)->pfactor, 110));
    }
    // A type not yet chosen is chosen: 20% armour, 20% weapons, 30% food, the rest general.
    int seen[SHOP_END] = {};
    for (uint32_t s = 1; s <= 200; s++) {
        RC4RandomSetSeed(s);
        inv_removeall(&level.items, nullptr);
        // shop_equip stores the type it picks, so it has to be cleared before every draw.
        shop().shoptype = SHOPTYPE_NONE;
        shop_equip(&level, 0);
        ASSERT_TRUE(shop().shoptype < SHOP_END && shop_typeinfo(shop().shoptype));
        seen[shop().shoptype]++;
    }
    // From 200 draws about 40, 40, 60 and 60 are expected. The bounds lie near half of that, so
    // they catch a type that is hardly ever chosen without depending on exact numbers.
    EXPECT_GT(seen[SHOP_ARMOUR], 20);
    EXPECT_GT(seen[SHOP_WEAPON], 20);
    EXPECT_GT(seen[SHOP_FOOD], 35);
    EXPECT_GT(seen[SHOP_GENERAL], 35);
    inv_removeall(&level.items, nullptr);
}

// keeper_greet compares where the player stands with ROOM_PLAYERINSHOP, so what it says depends on
// the call before. It has to see the player inside once before it can notice the leaving.
TEST_F(ShopTest, WalkingOutWithUnpaidGoodsMakesAThief)
{
    add_keeper();
    shop_equip(&level, 0);
    const long items = all_items(&level);
    // In, greeted, an item picked up.
    put_player(4, 3);
    keeper_greet(&level, keeper, nullptr);
    char text[200];
    std::snprintf(text, sizeof text, "Welcome to %s's %s, stranger!", keeper->info.pname, shop_name(&level, 0));
    EXPECT_EQ(last_message(), text);
    EXPECT_TRUE(keeper->info.status & ST_NAMEKNOWN);
    EXPECT_TRUE(shop().roomflags & ROOM_PLAYERINSHOP);
    invnode *node = level.items.first;
    const uint32_t price = node->item.price;
    invnode *taken = inv_transfer2inv(&level, &level.items, nullptr, &player.inv, node, -1, 0, 0);
    ASSERT_NE(taken, nullptr);
    // The debt is raised by hand to match the unpaid item in the pack. The price was read before
    // the transfer, so nothing here relies on the old node afterwards.
    player.debt += price;
    keeper_greet(&level, keeper, nullptr);
    EXPECT_EQ(last_message(), text) << "nothing said while the player stays";

    // Out of the door with it.
    put_player(4, 4);
    // The doorway at (4, 4) already counts as outside. Leaving settles the matter: debt and unpaid
    // mark are cleared, and what remains is the keeper's anger.
    keeper_greet(&level, keeper, nullptr);
    EXPECT_NE(last_message().find("screams: \"THIEEEEEEEF! WHERE'S THE SHERIFF!?!\"."), std::string::npos)
        << last_message();
    EXPECT_EQ(player.debt, 0u);
    EXPECT_FALSE(taken->item.flags & ITEM_UNPAID) << "the thief keeps it";
    EXPECT_TRUE(keeper->info.status & ST_KEEPERANGRY);
    EXPECT_FALSE(shop().roomflags & ROOM_PLAYERINSHOP);
    EXPECT_EQ(all_items(&level), items);

    // Back in: the keeper remembers.
    put_player(4, 3);
    keeper_greet(&level, keeper, nullptr);
    EXPECT_NE(last_message().find("yells: \"Get OUT of here, thief!\"."), std::string::npos) << last_message();
    // The anger turns into hostility when the thief comes back. A null target stands for the
    // player; for a creature it would point to that creature.
    EXPECT_TRUE(keeper->info.status & ST_HOSTILE);
    EXPECT_EQ(keeper->target, nullptr);
}

TEST_F(ShopTest, ACustomerWithoutDebtIsSeenOff)
{
    add_keeper();
    // The known name selects the greeting for a returning customer in place of the one for a
    // stranger.
    keeper->info.status |= ST_NAMEKNOWN;
    put_player(4, 3);
    keeper_greet(&level, keeper, nullptr);
    char text[200];
    std::snprintf(text, sizeof text, "Hello again Tester, welcome to %s's %s!", keeper->info.pname, shop_name(&level, 0));
    EXPECT_EQ(last_message(), text);
    put_player(4, 5);
    keeper_greet(&level, keeper, nullptr);
    EXPECT_NE(last_message().find("says: \"Come again soon, Tester!\"."), std::string::npos) << last_message();
    EXPECT_FALSE(keeper->info.status & ST_KEEPERANGRY);
}

// The same rules for a creature, through shopkeeper_greet. Its presence is kept in its own
// ST_INSHOP mark and its debt in its unpaid field, and the theft marks the creature itself with
// ST_THIEF.
TEST_F(ShopTest, ACreatureLeavingWithUnpaidGoodsBecomesAThief)
{
    add_keeper();
    _levmonster *c = monster_initnode(&level);
    c->x = 5;
    c->y = 2;
    c->room = 0;
    const _Sitemdata item = make_item(CAT_ARMOR, EQ_UPPERBODY, MATERIAL_IRON, 500);
    invnode *n = inv_createitem(&c->inv, &item, 1);
    // Mark and debt are set together, as the goods and the sum owed have to agree; both must be
    // gone once it has left.
    n->item.flags |= ITEM_UNPAID;
    c->unpaid = 500;
    // This call has to see the creature inside, or the next one would find no change from inside
    // to outside.
    shopkeeper_greet(&level, keeper);
    EXPECT_TRUE(c->info.status & ST_INSHOP);
    c->x = 4;
    c->y = 4; // in the doorway: no longer inside
    shopkeeper_greet(&level, keeper);
    EXPECT_FALSE(c->info.status & ST_INSHOP);
    EXPECT_TRUE(c->info.status & ST_THIEF);
    EXPECT_EQ(c->unpaid, 0u);
    EXPECT_FALSE(n->item.flags & ITEM_UNPAID);
    EXPECT_EQ(last_message(), "You hear someone calling for sheriff!") << "out of the player's sight";
    // A thief coming back is shown the door.
    c->x = 5;
    c->y = 2;
    shopkeeper_greet(&level, keeper);
    EXPECT_TRUE(keeper->info.status & ST_HOSTILE);
    EXPECT_EQ(keeper->target, c);
}

// Debt decides where the keeper wants to stand: in the doorway while the player in the shop owes
// something, at its post otherwise. Ten turns are ample for the two diagonal steps from (2, 2) to
// (4, 4) and for opening the door.
TEST_F(ShopTest, TheKeeperBlocksTheDoorForADebtor)
{
    add_keeper();
    put_player(7, 2);
    keeper_greet(&level, keeper, nullptr);
    player.debt = 100;
    for (int k = 0; k < 10; k++)
        shopkeeper_move(&level, keeper);
    EXPECT_EQ(keeper->x, 4);
    EXPECT_EQ(keeper->y, 4) << "in the doorway";
    EXPECT_EQ(level.loc[4][4].type, TER_OPENDOOR) << "it opened the door to stand there";
    // Paid up: back to its post, the first floor square diagonal to the door.
    player.debt = 0;
    for (int k = 0; k < 10; k++)
        shopkeeper_move(&level, keeper);
    int px = 0, py = 0;
    ASSERT_TRUE(shopkeeper_post(&level, keeper, px, py));
    // Both (3, 3) and (5, 3) are floor diagonal to the door at (4, 4); the first one found is
    // taken.
    EXPECT_EQ(px, 3);
    EXPECT_EQ(py, 3);
    EXPECT_EQ(keeper->x, 3);
    EXPECT_EQ(keeper->y, 3);
}

// A keeper without a post has nowhere to return to, so with no debt to guard against it stays
// where it is.
TEST_F(ShopTest, ADoorWithoutFloorOnItsDiagonalsGivesNoPost)
{
    add_keeper();
    shop().doorx = 4; // a door out in the corridor: rock on every diagonal
    shop().doory = 6;
    int px = -1, py = -1;
    EXPECT_FALSE(shopkeeper_post(&level, keeper, px, py));
    put_player(1, 2);
    keeper->x = 6;
    keeper->y = 2;
    shopkeeper_move(&level, keeper);
    EXPECT_EQ(keeper->x, 6);
    EXPECT_EQ(keeper->y, 2);
}

TEST_F(ShopTest, TheKeeperTidiesTheDoorwayAndPutsGoodsBackOnSale)
{
    add_keeper();
    const _Sitemdata item = make_item(CAT_ARMOR, EQ_UPPERBODY, MATERIAL_IRON, 500);
    invnode *n = inv_createitem(&level.items, &item, 1);
    n->item.flags |= ITEM_UNPAID;
    n->x = 5;
    n->y = 3; // beside the door, inside
    const long items = all_items(&level);
    put_player(4, 11); // far away
    // Stops as soon as the floor is empty, because another turn could already put the item back on
    // sale.
    for (int k = 0; k < 5 && level.items.first; k++)
        shopkeeper_move(&level, keeper);
    EXPECT_EQ(level.items.first, nullptr) << "taken up";
    EXPECT_EQ(inv_countitems(&keeper->inv, CAT_ARMOR, -1, -1, false), 1);
    EXPECT_EQ(all_items(&level), items);
    // With the player far off and the keeper away from the door it goes back on the floor.
    put_player(30, 25);
    // The item goes down on the square where the keeper stands, so it is placed well away from the
    // door, which it keeps clear. The unpaid mark must survive the time in its pack.
    keeper->x = 7;
    keeper->y = 1;
    shopkeeper_move(&level, keeper);
    ASSERT_NE(level.items.first, nullptr);
    EXPECT_EQ(level.items.first->x, 7);
    EXPECT_EQ(level.items.first->y, 1);
    EXPECT_TRUE(level.items.first->item.flags & ITEM_UNPAID);
    EXPECT_EQ(all_items(&level), items);
}

// A blow, opening the door and a step must all return the time of an 800 action at the keeper's
// speed and tactic. A turn that returned less would give a hostile keeper extra actions.
TEST_F(ShopTest, WhateverAHostileKeeperDoesItPaysAStep)
{
    const struct {
        const char *what;
        int kx, ky, px, py;
        int nx, ny;     // where the keeper is afterwards
        uint16_t door;  // the door's terrain afterwards
        bool hit;
    } cases[] = {
        {"a blow at the player beside it", 4, 2, 5, 2, 4, 2, TER_DOOR, true},
        {"opening the shop's door", 4, 3, 4, 6, 4, 3, TER_OPENDOOR, false},
        {"a step towards the player", 2, 2, 7, 2, 3, 2, TER_DOOR, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have left the door open, so terrain and state are both put back to
        // closed.
        set_terrain(&level, 4, 4, TER_DOOR);
        level.loc[4][4].state = DOOR_CLOSED;
        add_keeper();
        keeper->info.status |= ST_HOSTILE;
        keeper->target = nullptr;
        keeper->tactic = TACTIC_AGGRESSIVE;
        keeper->x = static_cast<int16_t>(c.kx);
        keeper->y = static_cast<int16_t>(c.ky);
        put_player(c.px, c.py);
        // Counts messages containing " you"; a rise during the turn shows that a blow was struck
        // or tried at the player.
        auto at_you = [] {
            int n = 0;
            for (const _msgnode *m = msg.oldest(); m; m = m->next)
                n += m->text && std::string(m->text).find(" you") != std::string::npos;
            return n;
        };
        const int before = at_you();
        const int speed = get_stat(&keeper->stat[STAT_SPD]);
        // Makes sure that 800 and 600 give different times at this speed. Were they equal, the
        // check below could not tell the two costs apart.
        ASSERT_NE(calc_time(speed, 800, TACTIC_AGGRESSIVE), calc_time(speed, 600, TACTIC_AGGRESSIVE));
        EXPECT_EQ(shopkeeper_move(&level, keeper), calc_time(speed, 800, TACTIC_AGGRESSIVE));
        EXPECT_EQ(keeper->x, c.nx);
        EXPECT_EQ(keeper->y, c.ny);
        EXPECT_EQ(level.loc[4][4].type, c.door);
        EXPECT_EQ(at_you() > before, c.hit) << "the blow's text";
        level_removemonster(&level, keeper);
    }
}

TEST_F(ShopTest, AKeeperFarFromItsDoorWalksBackAlongAPath)
{
    // A corridor of twenty squares south of the shop's door.
    for (int y = 5; y < 28; y++)
        set_terrain(&level, 4, y, TER_PASSAGE);
    add_keeper();
    // The door is open from the start, so no turn goes into opening it and the count of moves
    // measures the walk alone.
    set_terrain(&level, 4, 4, TER_OPENDOOR);
    level.loc[4][4].state = 0x01;
    keeper->x = 4;
    keeper->y = 26;
    keeper->info.status |= ST_HOSTILE;
    put_player(20, 20); // somewhere else entirely
    shopkeeper_move(&level, keeper);
    EXPECT_FALSE(keeper->info.status & ST_HOSTILE) << "it gives up the chase";
    int moves = 1;
    // The way from y = 26 to y = 4 is 22 squares, so 25 moves leave little room for detours. The
    // limit of 40 ends the loop if the keeper gets stuck.
    while (!(keeper->x == 4 && keeper->y == 4) && moves < 40) {
        shopkeeper_move(&level, keeper);
        moves++;
    }
    EXPECT_EQ(keeper->y, 4);
    EXPECT_LE(moves, 25);
    shopkeeper_move(&level, keeper);
    EXPECT_EQ(keeper->path, nullptr) << "the path ends at the door";
}

// With the keeper gone there is nobody to owe anything to, so the debt and the unpaid marks have
// to vanish both from the pack and from the shop's floor.
TEST_F(ShopTest, AKeeperWhoDiesWhileThePlayerOwesLeavesEverythingFree)
{
    add_keeper();
    shop_equip(&level, 0);
    put_player(4, 3);
    keeper_greet(&level, keeper, nullptr);
    invnode *node = level.items.first;
    const uint32_t price = node->item.price;
    invnode *taken = inv_transfer2inv(&level, &level.items, nullptr, &player.inv, node, -1, 0, 0);
    player.debt += price;
    const long items = all_items(&level);
    // The way a creature dies: its pack on its square, its shop released, then it goes.
    inv_dropall(&keeper->inv, keeper->equip, &level, keeper->x, keeper->y);
    // Comes before the removal because it still needs the keeper to find its shop. In the other
    // order the shop would keep a pointer to a creature that is gone.
    shopkeeper_clean(&level, keeper);
    level_removemonster(&level, keeper);
    EXPECT_EQ(shop().keeper, nullptr);
    EXPECT_EQ(player.debt, 0u) << "nobody is left to pay";
    EXPECT_FALSE(taken->item.flags & ITEM_UNPAID);
    for (invnode *n = level.items.first; n; n = n->next)
        EXPECT_FALSE(n->item.flags & ITEM_UNPAID);
    EXPECT_EQ(all_items(&level), items) << "the keeper's gold lies where it fell";
    // The shop goes on without anyone in it.
    keeper_greet(&level, nullptr, nullptr);
    put_player(4, 11);
    EXPECT_EQ(player.debt, 0u);
}

// The level then has the fixture's shop as room 0, a plain room as 1 and a second shop as 2. The
// plain one in between shows that shop_init goes on past rooms that are no shops, and that a shop
// without a type is given one.
TEST_F(ShopTest, ShopsOfALevelAllGetKeepersAndGoods)
{
    map.room("a dull looking room", 20, 0, 30, 5);
    _roomdef &second = map.room("a shop", 0, 0, 9, 4, ROOM_SHOP);
    second.shoptype = SHOPTYPE_NONE;
    shop_init(&level);
    EXPECT_NE(level.room[0].keeper, nullptr);
    EXPECT_EQ(level.room[1].keeper, nullptr);
    EXPECT_NE(level.room[2].keeper, nullptr);
    EXPECT_NE(level.room[2].shoptype, SHOPTYPE_NONE);
    int keepers = 0;
    for (_levmonster *m = level.monsters; m; m = m->next)
        keepers += (m->info.status & ST_SHOPKEEPER) != 0;
    EXPECT_EQ(keepers, 2);
    EXPECT_NE(level.items.first, nullptr);
}

// 137 copper make 13 gold, which leaves 7: one silver of 5 and 2 copper.
TEST_F(ShopTest, TheBillCommandTellsTheDebtInCoins)
{
    cmd_checkbill();
    EXPECT_EQ(last_message(), "You don't have any debts!");
    player.debt = 137;
    cmd_checkbill();
    EXPECT_EQ(last_message(), "Your current bill: 13 gold, 1 silver and 2 copper!");
}

// Here the keeper is not called directly: greeting, walking to the door and dying all have to come
// out of handle_monsters, the way other creatures take their turns.
TEST_F(ShopTest, TheKeeperTakesItsTurnsAmongTheCreaturesAndItsDeathFreesTheShop)
{
    add_keeper();
    shop_equip(&level, 0);
    put_player(7, 2);
    player.debt = 30;
    for (int turn = 0; turn < 80; turn++)
        handle_monsters(&level, 1);
    EXPECT_TRUE(shop().roomflags & ROOM_PLAYERINSHOP) << "greeted on its own turn";
    EXPECT_EQ(keeper->x, 4);
    EXPECT_EQ(keeper->y, 4) << "it went to stand in the doorway";
    const long items = all_items(&level);
    // Every body part is emptied along with the total, so that the two agree when the next turn
    // finds the keeper dead.
    for (_hpslot &part : keeper->hpslot)
        part.cur = 0;
    keeper->hp = 0; // as a killing blow leaves it
    handle_monsters(&level, 1);
    EXPECT_EQ(shop().keeper, nullptr);
    EXPECT_EQ(level.monsters, nullptr) << "the keeper is gone";
    EXPECT_EQ(player.debt, 0u);
    // Its pack lies in the doorway, beside the corpse it may have left.
    long corpses = 0;
    for (invnode *n = level.items.first; n; n = n->next)
        corpses += n->item.category == CAT_FOOD && n->item.type == FOOD_CORPSE;
    // A corpse is a new item that all_items counts as one good, so 1000000000 is taken off for
    // each before comparing. The rest must be what the keeper, the shop and the player held
    // before.
    EXPECT_EQ(all_items(&level) - corpses * 1000000000L, items);
    for (invnode *n = level.items.first; n; n = n->next)
        EXPECT_FALSE(n->item.flags & ITEM_UNPAID);
}
