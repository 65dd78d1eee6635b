/*
 * Checks the item lists behind a pack, a container and a level's floor: linked nodes that are
 * added at the front, piled, split, moved, removed, weighed, counted and spent as money. The tests
 * fill two inventories from the item templates, one with equipment slots and one without, act on
 * them, then read back nodes, counts, weights and purse. A container's item points to a list of
 * its own, so many checks go down through nested lists, some of which contain themselves. Money is
 * counted in copper, with silver worth 5 and gold 10.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "items/items_testutil.h"
#include "ui/message.h"
#include "world/state/level.h"

namespace {

// Gives an empty string when there is no message or it has no text, because building a std::string
// from a null pointer is undefined. msg is global, so read this straight after the call under
// test, before a later message takes its place.
std::string newest()
{
    const _msgnode *m = msg.newest();
    return m && m->text ? m->text : "";
}

class Inventory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The templates must be ready before a test's first inv_additem(). inv comes with
        // equipment slots, while other passes null for them and stands for an inventory that
        // equips nothing.
        items_setup();
        inv_init(&inv, slots);
        inv_init(&other, nullptr);
    }
    void TearDown() override
    {
        // Runs even when an ASSERT ends the test early. A test that makes a level or a further
        // list has to empty that itself, as these two calls don't reach it.
        inv_removeall(&inv, slots);
        inv_removeall(&other, nullptr);
    }
    // Counts nodes of the top level: a pile of 5 is one node, and a container's contents are not
    // entered. That tells piles that joined from piles kept apart.
    long nodes(const _Sinventory &i) const
    {
        long n = 0;
        for (const invnode *p = i.first; p; p = p->next)
            n++;
        return n;
    }
    // The new node becomes the first of the list, so coins added last are the first that a payment
    // comes to.
    invnode *coins(_Sinventory &i, uint32_t kind, long n) { return inv_additem(&i, CAT_VALUABLE, kind, n, -1); }
    _Sinventory inv{}, other{};
    // Zeroed for each test, since gtest makes a new fixture object every time. A free slot has a
    // null item, used 0 and reserved 0; otherwise reserved holds the number of the slot whose
    // two-handed weapon claims this hand.
    _Tequipslot slots[EQUIP_SLOTS] = {};
};

TEST(InventoryNode, StoredLayout)
{
    invnode n{};
    // The values make a wrong width or byte order visible: -2 is stored as FE FF, 300 (0x012C) as
    // 2C 01, and the count has four different bytes.
    n.x = -2;
    n.y = 300;
    n.count = 0x01020304;
    // A pointer means nothing once stored, so even a non-null next must leave bytes 8 to 11,
    // between count and slot, at zero and come back as null.
    n.next = &n;
    n.slot = 5;
    std::strcpy(n.item.name, "bag");
    n.item.category = CAT_CONTAINER;
    n.item.weight = 1500;
    std::vector<uint8_t> expect(INVNODE_SIZE, 0);
    expect[0] = 0xFE, expect[1] = 0xFF;
    expect[2] = 0x2C, expect[3] = 0x01;
    expect[4] = 4, expect[5] = 3, expect[6] = 2, expect[7] = 1;
    expect[12] = 5;
    std::memcpy(&expect[16], "bag", 3);
    // The item record starts at byte 16 of the node, so its own offsets are added to that:
    // category at 124, weight at 148, where 1500 (0x05DC) becomes DC 05.
    expect[16 + 124] = 20;
    expect[16 + 148] = 0xDC, expect[16 + 149] = 0x05;
    // Filled with 0xAA so that a byte the encoder does not write, padding included, differs from
    // the expected zero.
    std::vector<uint8_t> out(INVNODE_SIZE, 0xAA);
    ASSERT_TRUE(encode_invnode(n, out.data(), out.size()));
    EXPECT_EQ(out, expect);
    invnode back{};
    ASSERT_TRUE(decode_invnode(expect.data(), expect.size(), back));
    EXPECT_EQ(back.x, -2);
    EXPECT_EQ(back.y, 300);
    EXPECT_EQ(back.count, 0x01020304u);
    EXPECT_EQ(back.next, nullptr);
    EXPECT_EQ(back.slot, 5);
    EXPECT_STREQ(back.item.name, "bag");
    EXPECT_FALSE(decode_invnode(expect.data(), INVNODE_SIZE - 1, back));
}

TEST_F(Inventory, AddingFromTheTemplates)
{
    // The second row asks for 0 arrows and gets 1, so a count of 0 makes no empty node. Groups 3
    // and 42 are refused with null and a message naming the group; the loop leaves those rows
    // before it touches the node.
    const struct {
        int group, index;
        long count;
        const char *name; // null: refused
        uint32_t count_made;
    } cases[] = {
        {0, 0, 1, "dagger", 1},     {2, 20, 0, "arrow", 1},        {4, 18, 3, "cloak", 3},
        {13, 11, 1, "ring", 1},     {19, 0, 1, "large stone boulder", 1}, {17, COIN_SILVER, 7, "silver coin", 7},
        {10, 3, 2, "scroll", 2},    {3, 0, 1, nullptr, 0},         {42, 0, 1, nullptr, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.index));
        invnode *n = inv_additem(&inv, c.group, c.index, c.count, MATERIAL_IRON);
        if (!c.name) {
            EXPECT_EQ(n, nullptr);
            EXPECT_EQ(newest(), "Error: Item group " + std::to_string(c.group) + " not supported by inv_additem().");
            continue;
        }
        ASSERT_NE(n, nullptr);
        EXPECT_STREQ(n->item.name, c.name);
        EXPECT_EQ(n->count, c.count_made);
        EXPECT_EQ(n->slot, -1);
        EXPECT_EQ(inv.first, n) << "new nodes go to the front";
    }
    // Beyond the table or negative: some row of that table.
    for (int index : {-1, 23, 30000}) {
        invnode *n = inv_additem(&inv, CAT_ONEHANDED, index, 1, -1);
        ASSERT_NE(n, nullptr);
        // Which row is chosen is left open, so the name is looked for in the whole weapon table
        // instead of being compared with one entry.
        bool found = false;
        for (int k = 0; k < num_weapons; k++)
            found |= std::strcmp(weapons[k].name, n->item.name) == 0;
        EXPECT_TRUE(found) << n->item.name;
    }
    EXPECT_EQ(inv_additem(nullptr, CAT_ONEHANDED, WEAPON_DAGGER, 1, -1), nullptr);
}

TEST_F(Inventory, NewContainersHoldTenGoldCoins)
{
    // Ten gold coins at 10 copper make 100 in each container's own list, and three containers give
    // the pack 300. The test reads inv.money before asking for any recalculation, so adding an
    // item has to refresh that field.
    for (int row : {MISC_BAG, MISC_POUCH, MISC_CHEST}) {
        invnode *c = inv_additem(&inv, CAT_CONTAINER, row, 1, -1);
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->item.contents, nullptr);
        ASSERT_NE(c->item.contents->first, nullptr);
        EXPECT_STREQ(c->item.contents->first->item.name, "gold coin");
        EXPECT_EQ(c->item.contents->first->count, 10u);
        EXPECT_EQ(c->item.contents->money, 100u);
    }
    EXPECT_EQ(inv.money, 300u);
    EXPECT_EQ(inv_moneyamount(&inv), 300u);
    // Material -1 asks for the default, which for a chest is wood.
    EXPECT_EQ(inv_additem(&inv, CAT_CONTAINER, MISC_CHEST, 1, -1)->item.material, MATERIAL_WOODEN);
}

// The purse the status column shows follows the pack down to nothing: dropping the last coins,
// or the bag that held them, leaves no money behind.
TEST_F(Inventory, PurseFollowsThePackDownToEmpty)
{
    // The pack can lose its money as loose coins or together with a bag, and both inv_calcweight()
    // and inv_moneyamount() have to refresh the purse. Each row starts from a purse that is not
    // zero, 12 gold coins for 120 or a bag's ten for 100, so a stale value would show.
    const struct {
        const char *what;
        bool in_bag;
        bool weigh; // false: only the money is asked for
    } cases[] = {{"coins, weighed", false, true}, {"coins, counted", false, false}, {"bag, weighed", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        invnode *n = c.in_bag ? inv_additem(&inv, CAT_CONTAINER, MISC_BAG, 1, -1) : coins(inv, COIN_GOLD, 12);
        ASSERT_NE(n, nullptr);
        inv_calcweight(&inv);
        ASSERT_EQ(inv.money, c.in_bag ? 100u : 120u);
        // Has to be copied before the removal: the node is gone afterwards, while the copy still
        // holds the pointer to the contents.
        _Sitemdata gone = n->item; // its bag, if any, goes with it; nothing else frees it
        inv_removeitem(&inv, slots, n, -1);
        item_clearall(&gone);
        ASSERT_EQ(inv.first, nullptr);
        // The list is empty by now. A function that returned early for an empty list without
        // storing 0 would leave the old purse standing, which is why the field itself is read
        // after either branch.
        if (c.weigh)
            inv_calcweight(&inv);
        else
            EXPECT_EQ(inv_moneyamount(&inv), 0u);
        EXPECT_EQ(inv.money, 0u);
    }
}

TEST_F(Inventory, RemovingFromPiles)
{
    // The return value is the number really taken. Asking for 5 of 3 takes 3 and the node goes, 0
    // changes nothing, 1 leaves 2, and -1 stands for the whole pile.
    const struct {
        uint32_t pile;
        long take;
        long removed;
        uint32_t left; // 0: node gone
    } cases[] = {{3, 5, 3, 0}, {3, 0, 0, 3}, {3, 1, 1, 2}, {3, -1, 3, 0}, {3, 3, 3, 0}};
    for (const auto &c : cases) {
        invnode *n = inv_additem(&inv, CAT_ONEHANDED, WEAPON_DAGGER, c.pile, MATERIAL_IRON);
        EXPECT_EQ(inv_removeitem(&inv, slots, n, c.take), c.removed) << c.take;
        if (c.left)
            EXPECT_EQ(n->count, c.left);
        else
            EXPECT_NE(inv.first, n);
        inv_removeall(&inv, slots);
    }
    invnode *n = inv_additem(&inv, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON);
    // A node of another list removes 0, while a null node or an empty list returns -1. A count of
    // 0 is answered with 0 even when the node is null.
    invnode *elsewhere = inv_additem(&other, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON);
    EXPECT_EQ(inv_removeitem(&inv, slots, elsewhere, 1), 0);
    EXPECT_EQ(inv_removeitem(&inv, slots, nullptr, 1), -1);
    EXPECT_EQ(inv_removeitem(&other, nullptr, nullptr, 0), 0);
    _Sinventory empty{};
    EXPECT_EQ(inv_removeitem(&empty, nullptr, n, 1), -1);

    // An equipped two-handed weapon frees both hands when it goes.
    invnode *claymore = inv_additem(&inv, CAT_TWOHANDED, WEAPON_CLAYMORE, 1, MATERIAL_IRON);
    claymore->slot = EQ_RIGHTHAND;
    // This assignment replaces the whole slot, so the reservations are written after it. Both
    // hands carry the number of the slot that holds the claymore, and its removal has to clear
    // both.
    slots[EQ_RIGHTHAND] = {claymore, 1, 0, 0};
    slots[EQ_LEFTHAND].reserved = EQ_RIGHTHAND;
    slots[EQ_RIGHTHAND].reserved = EQ_RIGHTHAND;
    EXPECT_EQ(inv_removeitem(&inv, slots, claymore, 1), 1);
    EXPECT_EQ(slots[EQ_RIGHTHAND].item, nullptr);
    EXPECT_EQ(slots[EQ_RIGHTHAND].used, 0);
    EXPECT_EQ(slots[EQ_LEFTHAND].reserved, 0);
    EXPECT_EQ(slots[EQ_RIGHTHAND].reserved, 0);

    // A staff leaving the missile slot keeps the hand that a claymore in the other holds.
    claymore = inv_additem(&inv, CAT_TWOHANDED, WEAPON_CLAYMORE, 1, MATERIAL_IRON);
    claymore->slot = EQ_LEFTHAND;
    slots[EQ_LEFTHAND] = {claymore, 1, 0, 0};
    slots[EQ_RIGHTHAND].reserved = EQ_LEFTHAND;
    // A staff is in the two-handed category too, so the category alone does not tell whether a
    // hand is to be freed. The right hand is reserved for the left one, not for the missile slot,
    // and stays so until the claymore itself goes.
    invnode *staff = inv_additem(&inv, CAT_TWOHANDED, WEAPON_STAFF, 1, MATERIAL_WOODEN);
    staff->slot = EQ_MISSILES;
    slots[EQ_MISSILES] = {staff, 1, 0, 0};
    EXPECT_EQ(inv_removeitem(&inv, slots, staff, 1), 1);
    EXPECT_EQ(slots[EQ_MISSILES].item, nullptr);
    EXPECT_EQ(slots[EQ_RIGHTHAND].reserved, EQ_LEFTHAND);
    EXPECT_EQ(inv_removeitem(&inv, slots, claymore, 1), 1);
    EXPECT_EQ(slots[EQ_RIGHTHAND].reserved, 0);
}

TEST_F(Inventory, PilingAndSplitting)
{
    // New nodes go to the front, so the list will read equipped, worn, b, a. Piling comes to b
    // before a, and b takes a in: 3 + 2 = 5.
    invnode *a = inv_additem(&inv, CAT_ONEHANDED, WEAPON_DAGGER, 2, MATERIAL_IRON);
    invnode *b = inv_additem(&inv, CAT_ONEHANDED, WEAPON_DAGGER, 3, MATERIAL_IRON);
    b->item.flags = a->item.flags; // the alignment is random
    invnode *worn = inv_additem(&inv, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON);
    worn->item.flags = a->item.flags;
    worn->item.condition = 3;
    invnode *equipped = inv_additem(&inv, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON);
    equipped->item.flags = a->item.flags;
    equipped->slot = EQ_LEFTHAND;
    slots[EQ_LEFTHAND] = {equipped, 1, 0, 0};
    inv_pileitems(&inv);
    EXPECT_EQ(nodes(inv), 3) << "differing condition and equipped items stay apart";
    EXPECT_EQ(b->count, 5u);
    // Piling moves counts between nodes and must not change the weight: 2 + 3 + 1 + 1 daggers of
    // 200 g are 1400 g before and after.
    EXPECT_EQ(inv.weight, 7u * 200);

    // Splitting puts one item into a new node at the front and leaves the other 4 in the old one.
    // Callers must go on with the returned node, which is the pile itself when it holds a single
    // item.
    invnode *one = inv_splitpile(&inv, b);
    ASSERT_NE(one, b);
    EXPECT_EQ(one->count, 1u);
    EXPECT_EQ(b->count, 4u);
    EXPECT_EQ(inv.first, one);
    EXPECT_EQ(inv_splitpile(&inv, one), one) << "a single item is its own split";
    EXPECT_EQ(inv.weight, 7u * 200);

    // Floor piles join only on the same square.
    invnode *f1 = inv_createitem(&other, &b->item, 1);
    invnode *f2 = inv_createitem(&other, &b->item, 1);
    invnode *f3 = inv_createitem(&other, &b->item, 1);
    f1->x = f2->x = 4;
    f3->x = 5;
    inv_pileitems_coords(&other);
    EXPECT_EQ(nodes(other), 2);
    EXPECT_EQ(f3->count, 1u);
    EXPECT_EQ(f2->count, 2u); // f1 lies behind f2 on the same square and joins it

    // Containers never pile: their contents are their own.
    inv_removeall(&other, nullptr);
    invnode *bag1 = inv_additem(&other, CAT_CONTAINER, MISC_BAG, 1, -1);
    invnode *bag2 = inv_additem(&other, CAT_CONTAINER, MISC_BAG, 1, -1);
    // Made equal so that the flags can't be what keeps the two bags apart.
    bag2->item.flags = bag1->item.flags;
    inv_pileitems(&other);
    EXPECT_EQ(nodes(other), 2);
}

TEST_F(Inventory, WeightsOfNestedContainers)
{
    invnode *chest = inv_additem(&inv, CAT_CONTAINER, MISC_CHEST, 1, -1); // 8500 g, 10 gold coins of 15 g
    // The bag goes straight into the chest's list, so the pack's own weight is out of date until
    // inv_calcweight(&inv) walks down from the top. That walk also stores the weight of the nested
    // lists, which the checks on contents->weight rely on.
    invnode *bag = inv_additem(chest->item.contents, CAT_CONTAINER, MISC_BAG, 2, -1);
    inv_additem(&inv, CAT_ONEHANDED, WEAPON_DAGGER, 3, MATERIAL_IRON);
    inv_calcweight(&inv);
    // The bag pile (1500 g twice, its coins once) sits in the chest.
    const uint32_t bag_total = 2 * 1500 + 150;
    // Worked through: the bag pile is 2 x 1500 + 150 = 3150, the chest's contents 150 + 3150 =
    // 3300, the pack 8500 + 3300 + 600 = 12400. Coins in a container pile count once, as the pile
    // has a single contents pointer.
    EXPECT_EQ(bag->item.contents->weight, 150u);
    EXPECT_EQ(chest->item.contents->weight, 150u + bag_total);
    EXPECT_EQ(inv.weight, 8500u + 150 + bag_total + 3 * 200);
    EXPECT_EQ(item_calcweight(&chest->item), 8500u + 150 + bag_total);
    EXPECT_EQ(inv.money, 200u) << "the bag pile shares one purse";
    EXPECT_EQ(item_calcweight(nullptr), 0u);
    EXPECT_EQ(inv_calcweight(nullptr), 0u);

    // A container stored inside its own contents is neither looped over nor counted twice.
    invnode *self = inv_createitem(bag->item.contents, &bag->item, 1);
    self->item.contents = chest->item.contents;
    EXPECT_EQ(inv_calcweight(&inv), 8500u + 150 + bag_total + 1500 + 3 * 200);
    EXPECT_GT(inv_countitems(&inv, -1, -1, -1, true), 0);
    EXPECT_EQ(inv_moneyamount(&inv), 200u);
    _playerptrlistdef *coinlist = inv_collectmoneyptr(&inv);
    ASSERT_NE(coinlist, nullptr);
    inv_freemultilist(&coinlist);
    EXPECT_EQ(coinlist, nullptr);
    // Opens the ring again, so TearDown() gets a plain tree to free.
    self->item.contents = nullptr;
}

TEST_F(Inventory, CountingAndListingByCategory)
{
    inv_additem(&inv, CAT_ARMOR, ARMOR_HELMET, 1, MATERIAL_IRON);
    invnode *bag = inv_additem(&inv, CAT_CONTAINER, MISC_BAG, 1, -1); // holds one coin node
    inv_additem(&inv, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON);
    inv_additem(&inv, CAT_ONEHANDED, WEAPON_TANTO, 1, MATERIAL_IRON);
    inv_additem(&inv, CAT_FOOD, MISC_SMALLRATION, 1, -1);
    // The bag passes every category filter: one-handed gives 3 (dagger, tanto, bag) and tools give
    // 1, the bag itself. Recursing adds the bag's coin node, which makes 6 nodes in all and 2 for
    // valuables.
    const struct {
        int category;
        bool recurse;
        long expect;
    } cases[] = {{-1, false, 5},          {-1, true, 6},           {CAT_ONEHANDED, false, 3}, {CAT_VALUABLE, true, 2},
                 {CAT_VALUABLE, false, 1}, {CAT_FOOD, false, 2}, {CAT_TOOL, false, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(inv_countitems(&inv, c.category, -1, -1, c.recurse), c.expect) << c.category << c.recurse;
    EXPECT_EQ(inv_countitems(nullptr, -1, -1, -1, true), 0);

    // The array points to the nodes themselves and ends at an entry whose node is null, as no
    // length is returned. The bag's coins are missing from it because contents are not entered.
    _playerptrlistdef *list = inv_builditemarray(&inv, -1, -1, -1);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    for (int k = 0; list[k].node; k++)
        names.push_back(list[k].node->item.name);
    // By category, list order kept within one: the tanto was added last, so it comes first.
    EXPECT_EQ(names, (std::vector<std::string>{"tanto", "dagger", "helmet", "small ration", "bag"}));
    inv_freemultilist(&list);
    list = inv_builditemarray(&inv, CAT_SCROLL, -1, -1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0].node, bag) << "a container always passes";
    EXPECT_EQ(list[1].node, nullptr);
    inv_freemultilist(&list);
    EXPECT_EQ(inv_builditemarray(nullptr, -1, -1, -1), nullptr);
    EXPECT_EQ(newest(), "Error: Inv_builditemarray() got NULL inventory.");
}

TEST_F(Inventory, PayingAndChange)
{
    // Paying 7 copper with one gold coin: the payee gets 1 silver and 2 copper, the payer 3 copper back.
    coins(inv, COIN_GOLD, 1);
    EXPECT_TRUE(inv_paymoney(&inv, &other, slots, 7, false));
    EXPECT_EQ(inv_moneyamount(&other), 7u);
    EXPECT_EQ(inv_moneyamount(&inv), 3u);
    ASSERT_NE(inv.first, nullptr);
    EXPECT_STREQ(inv.first->item.name, "copper coin");
    EXPECT_EQ(inv.first->count, 3u);
    EXPECT_EQ(nodes(other), 2);
    inv_removeall(&inv, slots);
    inv_removeall(&other, nullptr);

    // Piles are spent in list order. In the third row 2 silver coins cover the 10, so the 9 copper
    // behind them stay. In the fourth the silver coin pays 5, the gold coin the other 3, and 7
    // come back as change.
    const struct {
        std::vector<std::pair<uint32_t, long>> purse; // coin kind, count; the last listed lies first
        uint32_t amount;
        bool ok;
        uint32_t payer_after, payee_after;
    } cases[] = {
        {{{COIN_COPPER, 4}}, 5, false, 4, 0},                    // more than there is: nothing moves
        {{{COIN_COPPER, 4}}, 4, true, 0, 4},                     // exactly everything
        {{{COIN_COPPER, 9}, {COIN_SILVER, 2}}, 10, true, 9, 10}, // exactly the first pile's worth: stops there
        {{{COIN_GOLD, 1}, {COIN_SILVER, 1}}, 8, true, 7, 8},     // silver, then change from the gold
        {{{COIN_GOLD, 3}}, 0, true, 30, 0},                      // nothing to pay
        {{}, 0, true, 0, 0},
        {{}, 1, false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        for (auto [kind, n] : c.purse)
            coins(inv, kind, n);
        const uint32_t before = inv_moneyamount(&inv);
        // With true as the last argument the call is a dry run: it tells whether the money
        // suffices and leaves the payer's sum as it was.
        EXPECT_TRUE(inv_paymoney(&inv, &other, slots, c.amount, true) == (before >= c.amount));
        EXPECT_EQ(inv_moneyamount(&inv), before) << "a check moves nothing";
        // The two modes differ for an empty purse and an amount of 0: the dry run says yes, since
        // 0 covers 0, but the real payment returns false.
        EXPECT_EQ(inv_paymoney(&inv, &other, slots, c.amount, false), c.ok && !c.purse.empty());
        EXPECT_EQ(inv_moneyamount(&inv), c.payer_after);
        EXPECT_EQ(inv_moneyamount(&other), c.payee_after);
        inv_removeall(&inv, slots);
        inv_removeall(&other, nullptr);
    }
    EXPECT_FALSE(inv_paymoney(nullptr, &other, nullptr, 0, false));
}

TEST_F(Inventory, ThePayeeGetsEachCoinPileItsOwnCoins)
{
    // Every pile paid reaches the payee as coins of its own worth; the sum is never recoined.
    using Piles = std::vector<std::pair<uint32_t, long>>; // coin kind, count; first in list order
    // Coins are made up pile by pile. Two silver coins in separate nodes arrive as two nodes, but
    // two in one node are worth 10 and arrive as one gold coin. When three piles of 3 copper pay
    // 8, two go over whole and the last gives 2, which therefore lie first at the payee.
    const struct {
        const char *what;
        Piles purse; // the last listed lies first
        uint32_t amount;
        Piles payee, payer;
        uint32_t payee_weight;
    } cases[] = {
        {"two silver coins pay 10", {{COIN_SILVER, 1}, {COIN_SILVER, 1}}, 10, {{COIN_SILVER, 1}, {COIN_SILVER, 1}}, {}, 10},
        {"three times 3 copper pay 8", {{COIN_COPPER, 3}, {COIN_COPPER, 3}, {COIN_COPPER, 3}}, 8,
         {{COIN_COPPER, 2}, {COIN_COPPER, 3}, {COIN_COPPER, 3}}, {{COIN_COPPER, 1}}, 80},
        {"a gold coin pays 7", {{COIN_GOLD, 1}}, 7, {{COIN_COPPER, 2}, {COIN_SILVER, 1}}, {{COIN_COPPER, 3}}, 25},
        {"two silver in one pile pay 10", {{COIN_SILVER, 2}}, 10, {{COIN_GOLD, 1}}, {}, 15},
    };
    // Keeps the list order, so the comparison covers how the coins are spread over nodes and not
    // just their sum.
    auto piles = [](const _Sinventory &i) {
        Piles out;
        for (const invnode *n = i.first; n; n = n->next)
            out.emplace_back(n->item.type, static_cast<long>(n->count));
        return out;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (auto [kind, n] : c.purse)
            coins(inv, kind, n);
        EXPECT_TRUE(inv_paymoney(&inv, &other, slots, c.amount, false));
        EXPECT_EQ(piles(other), c.payee);
        EXPECT_EQ(piles(inv), c.payer);
        // Weight tells apart coins of equal worth: 10 copper's worth is 10 g in silver but 15 g in
        // gold, and 8 copper coins weigh 80 g.
        EXPECT_EQ(inv_calcweight(&other), c.payee_weight);
        inv_removeall(&inv, slots);
        inv_removeall(&other, nullptr);
    }
}

TEST_F(Inventory, PayingFromAPouchEmptiesThePouch)
{
    // There are no loose coins, so the full 100 must come out of the pouch's own list. Crediting
    // the payee without taking them out there would double the money.
    invnode *pouch = inv_additem(&inv, CAT_CONTAINER, MISC_POUCH, 1, -1); // 10 gold coins inside
    ASSERT_EQ(inv_moneyamount(&inv), 100u);
    EXPECT_TRUE(inv_paymoney(&inv, &other, slots, 100, false));
    EXPECT_EQ(inv_moneyamount(&other), 100u);
    EXPECT_EQ(inv_moneyamount(&inv), 0u) << "coins paid from a container leave it";
    EXPECT_EQ(pouch->item.contents->first, nullptr);
}

TEST_F(Inventory, LargeAmountsAreNotCutAtOnePile)
{
    // 70000 is above 65535, the most a 16-bit count can hold. The sum is what is checked, so it
    // doesn't matter over how many nodes the coins are spread.
    inv_addcopper(&other, 700000); // 70000 gold coins
    EXPECT_EQ(inv_moneyamount(&other), 700000u);
    uint32_t g, s, c;
    // Largest coins first: 27 is 2 x 10, then 5, then 2.
    copper_tocoins(27, g, s, c);
    EXPECT_EQ(g, 2u);
    EXPECT_EQ(s, 1u);
    EXPECT_EQ(c, 2u);
}

TEST_F(Inventory, MovingBetweenInventoriesAndToTheFloor)
{
    level_type level{};
    ASSERT_TRUE(initlevel(&level, TER_FLOOR, 10, 10));
    invnode *arrows = inv_additem(&inv, CAT_MISSILEWEAPON, WEAPON_ARROW, 10, MATERIAL_IRON);
    // Taking 4 of 10 makes a node at the target with the given square and lowers the old one to 6.
    // Both weights are read without a recalculation, so the transfer has to bring source and
    // target up to date.
    invnode *moved = inv_transfer2inv(&level, &inv, slots, &level.items, arrows, 4, 3, 2);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->count, 4u);
    EXPECT_EQ(moved->x, 3);
    EXPECT_EQ(moved->y, 2);
    EXPECT_EQ(arrows->count, 6u);
    EXPECT_EQ(inv.weight, 6u * 20);
    EXPECT_EQ(level.items.weight, 4u * 20);
    // -1 moves the whole pile. The arrows come back as a second node beside the 6 and don't join
    // them, which is why the drop further down finds two arrow piles.
    invnode *back = inv_transfer2inv(&level, &level.items, slots, &inv, moved, -1, 0, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->x, 0);
    EXPECT_EQ(level.items.first, nullptr);

    EXPECT_EQ(inv_transfer2inv(&level, &inv, slots, &inv, back, 1, 0, 0), nullptr);
    EXPECT_EQ(newest(),
              "Error: inv_transfer2inv() trying to move items from same source and destination inventory!");
    EXPECT_EQ(inv_transfer2inv(&level, nullptr, slots, &inv, back, 1, 0, 0), nullptr);
    EXPECT_EQ(newest(), "Error: inv_transfer2inv() got NULL source or destination inventory pointer.");
    // The source list has to hold the node. Copying a node it doesn't hold would leave the
    // original in place and double the item.
    invnode *stranger = inv_additem(&other, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON);
    EXPECT_EQ(inv_transfer2inv(&level, &inv, slots, &level.items, stranger, 1, 1, 1), nullptr)
        << "a node of another list is not copied";

    // A container cannot go into itself, however deep.
    invnode *bag = inv_additem(&inv, CAT_CONTAINER, MISC_BAG, 1, -1);
    // The pouch's list is a target two levels below the bag. Moving the bag there would hang it
    // below itself and cut it off from the pack, so looking at the bag's direct contents alone is
    // not enough.
    invnode *pouch = inv_additem(bag->item.contents, CAT_CONTAINER, MISC_POUCH, 1, -1);
    EXPECT_EQ(inv_transfer2inv(&level, &inv, slots, bag->item.contents, bag, -1, 0, 0), nullptr);
    EXPECT_EQ(inv_transfer2inv(&level, &inv, slots, pouch->item.contents, bag, -1, 0, 0), nullptr);

    EXPECT_TRUE(inv_dropall(&inv, slots, &level, 5, 5));
    EXPECT_EQ(inv.first, nullptr);
    EXPECT_EQ(inv.weight, 0u);
    long floor = 0;
    for (invnode *n = level.items.first; n; n = n->next, floor++)
        EXPECT_TRUE(n->x == 5 && n->y == 5);
    EXPECT_EQ(floor, 3); // the two arrow piles and the bag
    // 100 from the bag and 100 from the pouch inside it: the floor's purse includes nested coins.
    EXPECT_EQ(level.items.money, 200u);
    freelevel(&level);
}

TEST_F(Inventory, MovingMoreThanAPileHoldsMovesThePileAndNoMore)
{
    invnode *arrows = inv_additem(&inv, CAT_MISSILEWEAPON, WEAPON_ARROW, 10, MATERIAL_IRON);
    // The 25 asked for are cut to the 10 there are. The level may be null here, where neither side
    // is a floor list.
    invnode *moved = inv_transfer2inv(nullptr, &inv, slots, &other, arrows, 25, 0, 0);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->count, 10u) << "no arrow is made out of nothing";
    EXPECT_EQ(inv.first, nullptr);
    EXPECT_EQ(other.weight, 10u * 20);
}

TEST_F(Inventory, FloorItemsAndTheirSquares)
{
    level_type level{};
    ASSERT_TRUE(initlevel(&level, TER_FLOOR, 10, 10));
    invnode *boulder = level_createitem(&level, 2, 3, CAT_SPECIAL, SPECIALITEM_BOULDER, 1, -1);
    ASSERT_NE(boulder, nullptr);
    EXPECT_EQ(boulder->x, 2);
    EXPECT_EQ(boulder->y, 3);
    // loc is indexed row first, so the square at x 2, y 3 is loc[3][2].
    EXPECT_FALSE(level.loc[3][2].flags & SQ_OPEN) << "a boulder blocks its square";
    invnode *dagger = level_createitem(&level, 4, 4, CAT_ONEHANDED, WEAPON_DAGGER, 1, -1);
    ASSERT_NE(dagger, nullptr);
    EXPECT_TRUE(level.loc[4][4].flags & SQ_OPEN);
    EXPECT_LT(dagger->item.condition, COND_BROKEN);
    // Group 3 gives null here as it does in inv_additem(), but the newest message is a different
    // one, with the group, type and count asked for.
    EXPECT_EQ(level_createitem(&level, 1, 1, CAT_SHIELD, 0, 1, -1), nullptr);
    EXPECT_EQ(newest(), "Group = 3, Type = 0, count = 1!");
    removeitems(&level);
    EXPECT_EQ(level.items.first, nullptr);
    freelevel(&level);
}

TEST_F(Inventory, PayAllAndSlotNames)
{
    invnode *a = inv_additem(&inv, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON);
    a->item.flags |= ITEM_UNPAID;
    inv_payall(&inv);
    EXPECT_FALSE(a->item.flags & ITEM_UNPAID);
    EXPECT_STREQ(equip_slotname(EQ_LEGS), "legs");
    EXPECT_STREQ(equip_slotname(17), "Odd slot");
    EXPECT_STREQ(equip_slotname(-1), "?????????");
    EXPECT_STREQ(equip_slotname(400), "?????????");
}

} // namespace

namespace {

TEST_F(Inventory, ContainersInsideThemselvesAreFreedOnce)
{
    // A bag whose contents hold a copy of the bag itself, and a chain of two pouches
    // that hold each other: freeing the pack frees each contents list once.
    invnode *bag = inv_additem(&inv, CAT_CONTAINER, MISC_BAG, 1, -1);
    inv_createitem(bag->item.contents, &bag->item, 1);
    // p1 lies in the pack, p2 in p1, and a copy of p1 in p2, so following the contents from p1
    // leads back to p1. Weighing and listing have to come to an end on such a ring too.
    invnode *p1 = inv_additem(&inv, CAT_CONTAINER, MISC_POUCH, 1, -1);
    invnode *p2 = inv_additem(p1->item.contents, CAT_CONTAINER, MISC_POUCH, 1, -1);
    inv_createitem(p2->item.contents, &p1->item, 1);
    EXPECT_GT(inv_calcweight(&inv), 0u);
    _playerptrlistdef *list = inv_builditemarray(&inv, -1, -1, -1);
    ASSERT_NE(list, nullptr);
    inv_freemultilist(&list);
    // Several items can lead to the same contents list here, so releasing contents item by item
    // without regard to that would free a list twice.
    inv_removeall(&inv, slots);
    EXPECT_EQ(inv.first, nullptr);
}

} // namespace

namespace {

TEST_F(Inventory, CollectingCoinsDepthFirstInListOrder)
{
    // The nodes go in back to front, and the finished list reads silver, dagger, bag, copper. The
    // bag is entered where it stands, which puts its gold between the two loose piles.
    invnode *last = coins(inv, COIN_COPPER, 3);
    invnode *bag = inv_additem(&inv, CAT_CONTAINER, MISC_BAG, 1, -1);
    inv_additem(&inv, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON);
    invnode *first = coins(inv, COIN_SILVER, 2);
    _playerptrlistdef *list = inv_collectmoneyptr(&inv);
    ASSERT_NE(list, nullptr);
    std::vector<invnode *> got;
    for (int k = 0; list[k].node; k++)
        got.push_back(list[k].node);
    EXPECT_EQ(got, (std::vector<invnode *>{first, bag->item.contents->first, last}));
    inv_freemultilist(&list);

    // No coins gives null and not an array with just the end mark, so callers must test the
    // pointer before they read list[0].
    EXPECT_EQ(inv_collectmoneyptr(&other), nullptr) << "no coins";
    EXPECT_EQ(inv_collectmoneyptr(nullptr), nullptr);
    EXPECT_EQ(newest(), "Error: NULL inventory passed to inv_collectmoney().");
    _playerptrlistdef *none = nullptr;
    // Freeing accepts a null list as well as a null address, so a null result from collecting can
    // be handed on untested.
    inv_freemultilist(&none);
    inv_freemultilist(nullptr);
}

} // namespace
