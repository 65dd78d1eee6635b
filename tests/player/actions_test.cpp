// The player's commands on items, equipment, doors and neighbouring squares.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "creatures/combat.h"
#include "creatures/missile.h"
#include "creatures/state/conditions.h"
#include "creatures/state/races.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/actions.h"
#include "player/body.h"
#include "player/itembonus.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "support/said.h"
#include "support/test_map.h"
#include "ui/curses_fixture.h"
#include "ui/message.h"
#include "world/display.h"
#include "world/doors.h"

namespace {

using testmap::TestMap;

// The room is 7 wide and 5 high with walls all round. The '@' at column 3, row 2 is the player's
// square, which leaves two floor squares on either side of him for pushing, shooting and placing
// creatures.
std::vector<std::string> room()
{
    return {"#######", "#.....#", "#..@..#", "#.....#", "#######"};
}

// The node is only in the pack, not worn. A test that wants it worn must set both the node's slot
// and the matching player.equip entry, since the two refer to each other.
invnode *carry(const _Sitemdata &item, long count)
{
    return inv_createitem(&player.inv, &item, count);
}

// Floor items live in one list for the whole level and are told apart by their coordinates, so x
// and y have to be set before the node counts as lying on a square. Slot -1 means it is in no
// equipment slot.
invnode *on_floor(level_type *level, const _Sitemdata &item, long count, int x, int y)
{
    invnode *n = inv_createitem(&level->items, &item, count);
    n->x = static_cast<int16_t>(x);
    n->y = static_cast<int16_t>(y);
    n->slot = -1;
    return n;
}

// The item starts zeroed, so flags, price, effect and contents stay empty unless a test fills them
// in. The wooden material is why messages speak of a "wooden arrow" or a "wooden club". The name
// is copied without a length check and must fit the field.
_Sitemdata thing(const char *name, uint8_t category, uint32_t type = 0, uint32_t weight = 100)
{
    _Sitemdata t{};
    std::strcpy(t.name, name);
    t.category = category;
    t.type = type;
    t.weight = weight;
    t.material = MATERIAL_WOODEN;
    return t;
}

// Adds up the counts of the nodes rather than the nodes themselves, so a pile of 5 is 5. Only the
// pack's top level is walked: what lies inside a carried bag is not counted.
long count_carried(uint8_t category)
{
    long n = 0;
    for (invnode *i = player.inv.first; i; i = i->next)
        n += i->item.category == category ? i->count : 0;
    return n;
}

long count_at(level_type *level, int x, int y)
{
    long n = 0;
    for (invnode *i = level->items.first; i; i = i->next)
        if (i->x == x && i->y == y)
            n += i->count;
    return n;
}

// Worn items are still nodes of the pack's list, so they are counted here too. Readying one of
// three clubs therefore leaves the result at 3.
long count_pack()
{
    long n = 0;
    for (invnode *i = player.inv.first; i; i = i->next)
        n += i->count;
    return n;
}

// Tests that feed keys or read the screen use this fixture. The plain TEST cases below call only
// code paths that need no key pressed.
class PlayerActions : public CursesTest {};

} // namespace

// Runs one pile of 10 through the answers to the count prompt: 3 leaves 7, 0 takes nothing, and 99
// is more than there is and takes the 7 that remain. The pack ends at 3 + 7 = 10.
TEST_F(PlayerActions, TakingPartOfAPileLeavesTheRest)
{
    TestMap map(room());
    on_floor(map.level, thing("arrow", CAT_AMMO, WPN_ARROW, 20), 10, player.x, player.y);
    msg.update(); // the rows are read: no (more) waits for a key
    type("3\n");
    player_getitem();
    EXPECT_EQ(count_at(map.level, player.x, player.y), 7);
    EXPECT_EQ(count_pack(), 3);
    EXPECT_TRUE(said_prefix("How many arrow's to get [0..10, ENTER for all]?"));
    msg.update(); // the rows are read: no (more) waits for a key
    type("0\n");
    player_getitem();
    EXPECT_TRUE(said_prefix("Item wooden arrow was not taken."));
    msg.update(); // the rows are read: no (more) waits for a key
    // Too large a number is not refused: the player is told how many there are and gets them all.
    type("99\n");
    player_getitem();
    EXPECT_TRUE(said_prefix("There are only 7 arrow's!"));
    EXPECT_EQ(count_at(map.level, player.x, player.y), 0);
    EXPECT_EQ(count_pack(), 10);
    // No key is queued for this call, because an empty square has to be answered with a message
    // and no prompt.
    player_getitem();
    EXPECT_EQ(times_said("You fill your pockets with dust..."), 1);
    EXPECT_EQ(player.timer, 1000); // taking costs no time
    inv_removeall(&player.inv, player.equip);
}

// With both options on, neither taking nor dropping the 25 coins may ask for a number, so the test
// queues no keys at all.
TEST_F(PlayerActions, CoinsAreTakenWholeAndPilesDroppedWholeByOption)
{
    TestMap map(room());
    CONFIGVARS.GETALLMONEY = 1;
    CONFIGVARS.DROPPILES = 1;
    invnode *coins = inv_additem(&map.level->items, CAT_VALUABLE, COIN_SILVER, 25, -1);
    ASSERT_NE(coins, nullptr);
    coins->x = player.x;
    coins->y = player.y;
    player_getitem();
    EXPECT_EQ(count_pack(), 25);
    EXPECT_FALSE(said_prefix("How many"));
    ASSERT_NE(player.inv.first, nullptr);
    EXPECT_TRUE(player_dropitem_inner(player.inv.first));
    EXPECT_EQ(count_pack(), 0);
    EXPECT_EQ(count_at(map.level, player.x, player.y), 25);
    // Dropping costs time, unlike taking. The expected value comes from calc_time itself, so this
    // checks the arguments the command passes (100 and 400) and not the formula.
    EXPECT_EQ(player.timer, 1000 - calc_time(100, 400, TACTIC_NORMAL));
    inv_removeall(&map.level->items, nullptr);
}

TEST_F(PlayerActions, DroppingAskedPilesAndEquippedItems)
{
    TestMap map(room());
    CONFIGVARS.DROPPILES = 0;
    invnode *rocks = carry(thing("rock", CAT_ROCK), 5);
    ASSERT_NE(rocks, nullptr);
    msg.update(); // the rows are read: no (more) waits for a key
    type("0\n");
    // True is returned even though the answer 0 drops nothing. In this test only the null node
    // gives false, so the return value does not tell whether anything left the pack.
    EXPECT_TRUE(player_dropitem_inner(rocks));
    EXPECT_EQ(times_said("Nothing dropped."), 1);
    msg.update(); // the rows are read: no (more) waits for a key
    type("2\n");
    EXPECT_TRUE(player_dropitem_inner(rocks));
    EXPECT_EQ(count_pack(), 3);
    EXPECT_EQ(count_at(map.level, player.x, player.y), 2);

    invnode *club = carry(thing("club", CAT_ONEHANDED, WPN_BLUNT), 1);
    // The club is put in the hand directly, both halves of the link set by hand, so the drop meets
    // an item in use without going through the equip list.
    club->slot = EQ_RIGHTHAND;
    player.equip[EQ_RIGHTHAND] = {club, 1, 0, 0};
    EXPECT_TRUE(player_dropitem_inner(club));
    EXPECT_EQ(times_said("Item wooden club is in use, unequip it first!"), 1);
    // The refused drop must leave the equipment entry pointing at the club. An entry cleared here
    // would leave the node still marked as worn with no slot holding it.
    EXPECT_EQ(player.equip[EQ_RIGHTHAND].item, club);
    EXPECT_FALSE(player_dropitem_inner(nullptr));
    inv_removeall(&player.inv, player.equip);
    inv_removeall(&map.level->items, nullptr);
}

TEST_F(PlayerActions, DroppingOntoACrowdedSquareLosesNothing)
{
    TestMap map(room());
    CONFIGVARS.DROPPILES = 1;
    // Each pebble gets its own weight, 1 to 200, and the sticks below get 1000 to 1019, so no two
    // of the 220 items are alike and the square holds that many separate things.
    for (int k = 0; k < 200; k++)
        on_floor(map.level, thing("pebble", CAT_ROCK, 0, 1 + k), 1, player.x, player.y);
    for (int k = 0; k < 20; k++)
        carry(thing("stick", CAT_ROCK, 0, 1000 + k), 1);
    // The head of the list is dropped until the pack is empty. A refused drop ends the test at
    // once, as the loop would otherwise try the same node for ever.
    while (player.inv.first)
        ASSERT_TRUE(player_dropitem_inner(player.inv.first));
    EXPECT_EQ(count_at(map.level, player.x, player.y), 220);
    inv_removeall(&map.level->items, nullptr);
}

TEST_F(PlayerActions, AutomaticPickupByCategorySymbol)
{
    TestMap map(room());
    // The first two rows show that a list of symbols takes a matching category and leaves another.
    // The next two show that the word for everything takes a weapon, but still not one that is
    // unpaid.
    struct Case {
        const char *types;
        uint8_t category;
        uint32_t flags;
        bool taken;
    } cases[] = {
        {"$%?", CAT_VALUABLE, 0, true},
        {"$%?", CAT_ONEHANDED, 0, false},
        {"ALL", CAT_ONEHANDED, 0, true},
        {"all", CAT_ONEHANDED, ITEM_UNPAID, false},
        {"", CAT_VALUABLE, 0, false},
    };
    for (const Case &c : cases) {
        std::strcpy(CONFIGVARS.PICKUPTYPES, c.types);
        _Sitemdata t = thing("gizmo", c.category);
        t.flags = c.flags;
        on_floor(map.level, t, 1, player.x, player.y);
        EXPECT_EQ(player_autopickup(map.level), c.taken) << c.types << " " << int{c.category};
        // The item must be in exactly one place, pack or floor, whether or not it was taken. This
        // catches one that is lost or doubled on the way.
        EXPECT_EQ(count_pack() + count_at(map.level, player.x, player.y), 1);
        inv_removeall(&player.inv, player.equip);
        inv_removeall(&map.level->items, nullptr);
    }
}

// The answer is a code: -1 means the item fits, -10 that it does not, and -9 that the other hand
// cannot be used. A slot number means it fits and that slot must be reserved as well, as for a
// two-handed weapon, where either hand names the other.
TEST(EquipFit, WhereItemsGo)
{
    TestMap map({"@"});
    // For armour the type holds the slot it is made for, so boots fit EQ_BOOTS and not EQ_HEAD.
    // The missile slot also accepts food, and the tool slot a rock.
    struct Case {
        int slot;
        uint8_t category;
        uint32_t type;
        int fit;
    } cases[] = {
        {EQ_MISSILES, CAT_FOOD, 0, -1},
        {EQ_TOOL, CAT_ROCK, 0, -1},
        {EQ_LEFTRING, CAT_RING, 0, -1},
        {EQ_RIGHTRING, CAT_AMULET, 0, -10},
        {EQ_LEFTHAND, CAT_TWOHANDED, 0, EQ_RIGHTHAND},
        {EQ_RIGHTHAND, CAT_TWOHANDED, 0, EQ_LEFTHAND},
        {EQ_HEAD, CAT_TWOHANDED, 0, -10},
        {EQ_BOOTS, CAT_ARMOR, EQ_BOOTS, -1},
        {EQ_HEAD, CAT_ARMOR, EQ_BOOTS, -10},
        {EQ_MISSILES, CAT_AMMO, 0, -1},
        {EQ_HEAD, CAT_AMMO, 0, -10},
        {EQ_LEFTHAND, CAT_SHIELD, 0, -1},
        {EQ_CLOAK, CAT_SHIELD, 0, -10},
    };
    for (const Case &c : cases) {
        const _Sitemdata t = thing("x", c.category, c.type);
        EXPECT_EQ(equip_checkfit(c.slot, &t), c.fit) << c.slot << " " << int{c.category};
    }
    // A two-handed weapon needs the other hand free and usable.
    const _Sitemdata two = thing("x", CAT_TWOHANDED);
    // An empty node is enough, since the check only has to find the other hand occupied. It is a
    // local variable, so player.equip must not keep pointing at it after the test.
    invnode shield{};
    player.equip[EQ_RIGHTHAND] = {&shield, 1, 0, 0};
    EXPECT_EQ(equip_checkfit(EQ_LEFTHAND, &two), -10);
    // The hand holds nothing now but is marked unusable by the last field, which gives -9 where an
    // occupied hand gave -10.
    player.equip[EQ_RIGHTHAND] = {nullptr, 0, 0, 10};
    EXPECT_EQ(equip_checkfit(EQ_LEFTHAND, &two), -9);
    // The player is global, so the unusable hand is cleared before another test finds it.
    player.equip[EQ_RIGHTHAND] = {};
}

// A two-handed weapon is held in one slot, while the other slot's reserved field names the slot
// that holds it. Removing the weapon has to undo both, or the free hand would stay blocked.
TEST(Equip, RemovingATwoHandedWeaponFreesTheOtherHand)
{
    TestMap map({"@"});
    invnode *axe = carry(thing("axe", CAT_TWOHANDED, WPN_AXE), 1);
    axe->slot = EQ_RIGHTHAND;
    player.equip[EQ_RIGHTHAND] = {axe, 1, 0, 0};
    player.equip[EQ_LEFTHAND].reserved = EQ_RIGHTHAND;
    // The reserved hand refuses before any list is offered. The weapon can only be taken off
    // through the slot that really holds it.
    EXPECT_EQ(equipitem(EQ_LEFTHAND), EQUIP_RESERVED);
    EXPECT_EQ(equipitem(EQ_RIGHTHAND), EQUIP_REMOVED);
    EXPECT_EQ(player.equip[EQ_LEFTHAND].reserved, 0);
    EXPECT_EQ(player.equip[EQ_RIGHTHAND].item, nullptr);
    EXPECT_EQ(axe->slot, -1);
    // The same axe goes back into the hand by direct assignment, now cursed, so the only
    // difference from the removal above is the flag.
    axe->item.flags |= ITEM_CURSED;
    axe->slot = EQ_RIGHTHAND;
    player.equip[EQ_RIGHTHAND] = {axe, 1, 0, 0};
    EXPECT_EQ(equipitem(EQ_RIGHTHAND), EQUIP_CURSED);
    inv_removeall(&player.inv, player.equip);
}

TEST_F(PlayerActions, EquippingFromTheList)
{
    TestMap map(room());
    carry(thing("club", CAT_ONEHANDED, WPN_BLUNT), 3);
    msg.update(); // the rows are read: no (more) waits for a key
    // The letter picks the first entry and Enter closes the list.
    keys({'a', '\n'});
    EXPECT_EQ(equipitem(EQ_RIGHTHAND), EQUIP_DONE);
    ASSERT_NE(player.equip[EQ_RIGHTHAND].item, nullptr);
    // One club is split off the pile of three into a node of its own with the slot set, and the
    // other two stay behind. The pack total is still 3.
    EXPECT_EQ(player.equip[EQ_RIGHTHAND].item->count, 1u);
    EXPECT_EQ(player.equip[EQ_RIGHTHAND].item->slot, EQ_RIGHTHAND);
    EXPECT_NE(player.equip[EQ_RIGHTHAND].item->item.flags & ITEM_KNOWN, 0u);
    EXPECT_EQ(count_pack(), 3);
    // The list left without a choice is not an empty pack.
    keys({27});
    // Two clubs are still loose in the pack, so Escape means the player chose nothing. Once the
    // pack is emptied below, the same key must give the other code, which has its own message.
    EXPECT_EQ(equipitem(EQ_LEFTHAND), EQUIP_NOTCHOSEN);
    inv_removeall(&player.inv, player.equip);
    keys({27});
    EXPECT_EQ(equipitem(EQ_LEFTHAND), EQUIP_NOITEMS);
}

// One arrow of the pile is readied; shot and picked up again it is the same thing as the
// arrows it came from, and goes back onto their pile.
TEST_F(PlayerActions, AShotArrowGoesBackOnItsPile)
{
    TestMap map(room());
    carry(weapons[WEAPON_ARROW], 24);
    msg.update();
    keys({'a', '\n'});
    ASSERT_EQ(equipitem(EQ_MISSILES), EQUIP_DONE);
    invnode *readied = player.equip[EQ_MISSILES].item;
    ASSERT_NE(readied, nullptr);
    EXPECT_EQ(readied->count, 1u);
    EXPECT_NE(readied->item.flags & ITEM_KNOWN, 0u);

    // The shot, as a miss leaves it: on the floor, and the next arrow readied.
    invnode *shot = inv_transfer2inv(map.level, &player.inv, player.equip, &map.level->items, readied, 1, 5, 2);
    ASSERT_NE(shot, nullptr);
    // The slot is empty after the shot, so a second arrow is split off the pile: 22 loose and 1
    // readied, with the shot one still on the floor.
    ASSERT_TRUE(ready_newmissile(&player.inv, player.equip, CAT_AMMO, WPN_ARROW));
    EXPECT_EQ(player_getitem_inner(map.level, shot), 1);
    inv_pileitems(&player.inv);
    int nodes = 0;
    for (invnode *n = player.inv.first; n; n = n->next) {
        nodes++;
        // The 22 loose arrows and the one picked up make 23, beside the one in the slot. A third
        // node would mean the returned arrow was not recognised as the same thing as its pile.
        EXPECT_EQ(n->count, n->slot == EQ_MISSILES ? 1u : 23u);
        // Readying makes an arrow known, so the pile must be known as well. If only the readied
        // arrow changed, it would no longer match the ones it came from.
        EXPECT_NE(n->item.flags & ITEM_KNOWN, 0u);
    }
    EXPECT_EQ(nodes, 2);
    inv_removeall(&player.inv, player.equip);
}

// Directions are numbered as on a keypad: 2 is down, 8 up, 4 left, 6 right and 5 the player's own
// square. The second argument adds '.' to the keys offered in the prompt, while the digit 5 is
// answered with 5 even without it.
TEST_F(PlayerActions, DirectionKeys)
{
    struct Case {
        int key;
        bool here;
        int dir;
    } cases[] = {
        {'.', true, 5}, {'5', false, 5}, {'7', true, 7}, {'3', false, 3}, {MKEY_DOWN, true, 2},
        {MKEY_UP, true, 8}, {MKEY_LEFT, true, 4}, {MKEY_RIGHT, true, 6}, {'x', true, DIR_INVALID},
    };
    for (const Case &c : cases) {
        keys({c.key});
        EXPECT_EQ(dir_askdir("Test", c.here), c.dir) << c.key;
    }
    EXPECT_TRUE(said_prefix("Test which direction [84261397.]?"));
    EXPECT_TRUE(said_prefix("Test which direction [84261397]?"));
    // Only the 'x' is refused, so a count of one also shows that none of the valid keys led to the
    // complaint.
    EXPECT_EQ(times_said("Not a valid direction!"), 1);
}

// The door is straight below the player, which is why the answer is 2. Opening and closing must
// cost the same time.
TEST_F(PlayerActions, DoorsOpenAndCloseForTheirTime)
{
    TestMap map({"#####", "#.@.#", "##+##"});
    msg.update(); // the rows are read: no (more) waits for a key
    type("2");
    player_opendoor();
    EXPECT_EQ(map.at(2, 2).state & DOOR_OPEN, DOOR_OPEN);
    EXPECT_EQ(player.timer, 1000 - calc_time(100, 600, TACTIC_NORMAL));
    // The timer is filled up again so that the cost of closing is measured alone and not added to
    // that of opening.
    player.timer = 1000;
    msg.update(); // the rows are read: no (more) waits for a key
    type("2");
    player_closedoor();
    EXPECT_EQ(map.at(2, 2).state & DOOR_CLOSED, DOOR_CLOSED);
    EXPECT_EQ(player.timer, 1000 - calc_time(100, 600, TACTIC_NORMAL));
    msg.update(); // the rows are read: no (more) waits for a key
    // Direction 5 points at the player himself, where there is no door, and each command has its
    // own joke for it.
    type("5");
    player_opendoor();
    EXPECT_EQ(times_said("You have lost the key..."), 1);
    msg.update(); // the rows are read: no (more) waits for a key
    type("5");
    player_closedoor();
    EXPECT_EQ(times_said("Close your mouth."), 1);
}

// Direction 6 is right and 4 is left. An item gives way by one square, and a creature never does.
TEST(Pushing, ItemsMoveCreaturesRefuse)
{
    TestMap map(room());
    _Sitemdata crate = thing("crate", CAT_SPECIAL, 0, 5000);
    invnode *n = on_floor(map.level, crate, 1, player.x + 1, player.y);
    EXPECT_TRUE(player_push(map.level, 6));
    // The crate moves from one square away to two, so a gap opens between it and the player. That
    // is why the next push in the same direction finds nothing.
    EXPECT_EQ(n->x, player.x + 2);
    EXPECT_TRUE(said_prefix("You push"));
    EXPECT_TRUE(player_push(map.level, 6) == false); // nothing next to the player any more
    _levmonster &m = map.creature(player.x - 1, player.y);
    std::strcpy(m.info.name, "orc");
    // A creature and an empty square both give false, so the message is what shows that the
    // creature was found and refused.
    EXPECT_FALSE(player_push(map.level, 4));
    EXPECT_TRUE(said_prefix("Something doesnt really want to be pushed around!"));
    inv_removeall(&map.level->items, nullptr);
}

// Tactics run from 0 to 6 and the command steps to the next, so 3 becomes 4 and 6 wraps round to
// 0. The message describes the tactic just reached, not the one left.
TEST(Tactics, CycleAndTell)
{
    TestMap map({"@"});
    player.tactic = 3;
    player_changetactics();
    EXPECT_EQ(player.tactic, 4);
    EXPECT_EQ(times_said("Tactic: Aggressive (Hit:+5, Dodge:-10, DAM:+1, AC:-4, SPD:+0%)!"), 1);
    player.tactic = 6;
    player_changetactics();
    EXPECT_EQ(player.tactic, 0);
    EXPECT_EQ(times_said("Tactic: Coward (Hit:-30, Dodge:+30, DAM:-4, AC:+8, SPD:+30%)!"), 1);
}

// Each step removes just the obstacle named by the message before it, so the next refusal shows
// which check follows: debt, being in a shop, having a keeper, and standing near him.
TEST(PayBill, RefusalsInOrder)
{
    TestMap map(room());
    player_paybill();
    EXPECT_EQ(times_said("You don't have any debts."), 1);
    player.debt = 100;
    player_paybill();
    EXPECT_EQ(times_said("You're not in a shop."), 1);
    map.room("a shop", 1, 1, 5, 3, ROOM_SHOP);
    player.room = 0;
    player_paybill();
    EXPECT_EQ(times_said("There's no one to pay your bill to."), 1);
    // The keeper stands at (1, 1) and the player at (3, 2), two columns apart, which is too far to
    // pay.
    _levmonster &keeper = map.creature(1, 1);
    map.level->room[0].keeper = &keeper;
    player_paybill();
    EXPECT_EQ(times_said("Shopkeeper says: \"Would you please come closer first!\"."), 1);
}

TEST_F(PlayerActions, PayingTheBillTakesTheDebtOnlyFromWhoCanPay)
{
    TestMap map(room());
    map.room("a shop", 0, 0, 6, 4, ROOM_SHOP);
    player.room = 0;
    _levmonster &keeper = map.creature(player.x + 1, player.y);
    keeper.info.status |= ST_SHOPKEEPER;
    std::strcpy(keeper.info.pname, "Tom");
    map.level->room[0].keeper = &keeper;
    _Sitemdata goods = thing("lantern", CAT_LIGHT);
    goods.flags = ITEM_UNPAID;
    invnode *lantern = carry(goods, 1);
    // More of the shop's goods put away in a bag before paying.
    invnode *bag = carry(thing("sack", CAT_CONTAINER), 1);
    // A container needs its own inventory before anything can be created in item.contents.
    ASSERT_TRUE(container_init(&bag->item));
    invnode *bagged = inv_createitem(bag->item.contents, &goods, 1);
    player.debt = 250;
    // Adds up both purses, so a payment that goes through must leave the sum unchanged.
    const auto money = [&] { return inv_moneyamount(&player.inv) + inv_moneyamount(&keeper.inv); };
    // The debt is 250, so 249 and 250 are the two sides of the limit. The paying case has to come
    // last, because it clears the debt and the unpaid marks that the others rely on.
    const struct {
        uint32_t copper; // what the player carries
        bool paid;
    } cases[] = {{0, false}, {249, false}, {250, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.copper);
        inv_removeall(&keeper.inv, keeper.equip);
        // Only the difference from what the player already has is added: 0, then 249, then 1. The
        // amounts have to rise from case to case, as the subtraction is unsigned and would wrap if
        // he held more than the case asks for.
        inv_addcopper(&player.inv, c.copper - inv_moneyamount(&player.inv));
        const uint64_t before = money();
        keys({'y'});
        player_paybill();
        ASSERT_NE(msg.newest(), nullptr);
        EXPECT_STREQ(msg.newest()->text, c.paid ? "You've paid your bill!" : "But you don't have enough money!");
        EXPECT_EQ(player.debt, c.paid ? 0u : 250u);
        EXPECT_EQ(money(), before) << "coins change hands, none made or lost";
        EXPECT_EQ(inv_moneyamount(&keeper.inv), c.paid ? 250u : 0u);
        EXPECT_EQ((lantern->item.flags & ITEM_UNPAID) != 0, !c.paid);
        // Paying has to reach into bags too, or the lantern in the sack would stay unpaid with no
        // debt left to settle.
        EXPECT_EQ((bagged->item.flags & ITEM_UNPAID) != 0, !c.paid);
        // The answer is 1 and not 2 because the count does not look inside the sack.
        EXPECT_EQ(count_carried(CAT_LIGHT), 1) << "the goods stay with the player either way";
    }
}

// A shop's goods that cost nothing are the player's as soon as he takes them: left marked
// unpaid with nothing owed, no bill would ever free them to be used.
TEST_F(PlayerActions, TakingTheShopsGoodsOwesTheirPrice)
{
    const struct {
        uint32_t price;
        bool unpaid;
        const char *said;
    } cases[] = {{0, false, "You took a new wooden rock!"}, {40, true, "You took a new wooden rock (4g)!"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        TestMap map(room());
        map.room("a shop", 0, 0, 6, 4, ROOM_SHOP);
        player.room = 0;
        player.debt = 0;
        _Sitemdata goods = thing("rock", CAT_AMMO);
        goods.flags = ITEM_UNPAID;
        goods.price = c.price;
        invnode *lying = on_floor(map.level, goods, 1, player.x, player.y);
        ASSERT_EQ(player_getitem_inner(map.level, lying), 1);
        invnode *taken = player.inv.first;
        ASSERT_NE(taken, nullptr);
        // The debt rises by exactly the price, and the mark stays only where something is owed: 40
        // adds 40 and keeps it, 0 adds nothing and clears it.
        EXPECT_EQ((taken->item.flags & ITEM_UNPAID) != 0, c.unpaid);
        EXPECT_EQ(player.debt, c.price);
        ASSERT_NE(msg.newest(), nullptr);
        EXPECT_STREQ(msg.newest()->text, c.said);
        inv_removeall(&player.inv, player.equip);
    }
}

TEST_F(PlayerActions, TwoHandedWeaponBesideAShieldDoesNotFit)
{
    TestMap map(room());
    // The shield is in the right hand and the axe is tried in the left. A two-handed weapon needs
    // both, so the hand that was not asked for is the one that makes it fail.
    invnode *shield = carry(thing("shield", CAT_SHIELD), 1);
    shield->slot = EQ_RIGHTHAND;
    player.equip[EQ_RIGHTHAND] = {shield, 1, 0, 0};
    carry(thing("greataxe", CAT_TWOHANDED, WPN_AXE), 1);
    keys({'a'}); // the axe heads the list
    const int code = equipitem(EQ_LEFTHAND);
    EXPECT_EQ(code, EQUIP_NOFIT);
    char buffer[80];
    // This text does not name the item, so no item has to be passed.
    EXPECT_STREQ(equip_resulttext(code, nullptr, buffer, sizeof buffer), "Item doesn't fit there!");
    EXPECT_EQ(player.equip[EQ_LEFTHAND].item, nullptr);
    // The refusal must come before anything is changed. A reservation left behind would block a
    // hand for a weapon that was never taken up.
    EXPECT_EQ(player.equip[EQ_RIGHTHAND].reserved, 0);

    // The screen: a disabled slot is refused, space leaves and asks for a full redraw.
    player.equip[EQ_LEGS].disabled = LIMB_DISABLED;
    // The flags are cleared first so that the redraw bit found afterwards can only have been set
    // while the screen was open.
    GAME_NOTIFYFLAGS = 0;
    keys({'Q', 'x', ' '});
    player_equip();
    EXPECT_NE(GAME_NOTIFYFLAGS & NOTIFY_REDRAW, 0u);
    my_refresh();
    bool shown = false;
    // What is drawn reaches output() with a delay, so the text is looked for every 20 ms for up to
    // 3 seconds, and the loop ends as soon as it turns up.
    for (int waited = 0; waited < 3000 && !shown; waited += 20) {
        shown = output().find("broken or unusable!") != std::string::npos;
        if (!shown)
            usleep(20000); // the terminal's reader catches up
    }
    EXPECT_TRUE(shown);
    inv_removeall(&player.inv, player.equip);
}

// The load is the ring's 100 and the boulder's 8000. It is too much at strength 50 and bearable at
// 70, so the same pack is a burden or not depending on the ring alone.
TEST_F(PlayerActions, PuttingOnStrengthLightensTheBurdenAtOnce)
{
    TestMap map(room());
    player.carrybase = 10000;
    player.stats[STAT_STR] = {50, 0, 0, 0, 99};
    player.stats[STAT_TGH] = {50, 0, 0, 0, 99};
    _Sitemdata ring = thing("ring", CAT_RING);
    ring.flags |= ITEM_BONUS;
    ring.statbonus[0] = 20; // strength
    carry(ring, 1);
    carry(thing("boulder", CAT_ROCK, 0, 8000), 1);
    // The pack's weight is added up before player_handlestatus uses it to decide whether the
    // player is burdened. The assertion after it makes sure the test really starts from a burdened
    // player.
    inv_calcweight(&player.inv);
    player_handlestatus(map.level, 1);
    ASSERT_NE(cond_check(player.conditions, COND_BURDENED), 0);

    keys({'c', 'a', ' '}); // the left ring's slot, the ring heads the list, leave
    player_equip();
    ASSERT_NE(player.equip[EQ_LEFTRING].item, nullptr);
    EXPECT_EQ(get_stat(&player.stats[STAT_STR]), 70);
    // player_handlestatus is not called again by the test, so the change must come from
    // player_equip itself and not from the next turn.
    EXPECT_EQ(cond_check(player.conditions, COND_BURDENED), 0);

    keys({'c', ' '}); // taken off again
    player_equip();
    EXPECT_EQ(player.equip[EQ_LEFTRING].item, nullptr);
    EXPECT_NE(cond_check(player.conditions, COND_BURDENED), 0);
    inv_removeall(&player.inv, player.equip);
    // The bonuses are worked out again after the pack is emptied and the conditions are dropped,
    // so that neither carries over into a later test.
    calculate_itembonus(nullptr);
    cond_removeall(&player.conditions);
}

TEST(Equip, ResultTexts)
{
    _Sitemdata club{};
    std::strcpy(club.name, "club");
    char buffer[80];
    // The last two rows are codes without a meaning of their own, one negative and one positive,
    // and both must give the general error text.
    struct Case {
        int code;
        const char *text;
    } cases[] = {
        {EQUIP_DONE, "Equipped club."},
        {EQUIP_REMOVED, "Item removed."},
        {EQUIP_NOITEMS, "You have no items to equip!"},
        {EQUIP_NOTCHOSEN, "Nothing equipped."},
        {EQUIP_NOMEMORY, "Out of memory!"},
        {EQUIP_RESERVED, "That slot is reserved!"},
        {EQUIP_NOFIT, "Item doesn't fit there!"},
        {EQUIP_NOTWOHANDED, "Can't use two handed weapons now!"},
        {EQUIP_CURSED, "This item is cursed, can't remove!"},
        {EQUIP_INUSE, "Item is already in use!"},
        {-10, "Error! Unknown result code!"},
        {7, "Error! Unknown result code!"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(equip_resulttext(c.code, &club, buffer, sizeof buffer), c.text) << c.code;
    // The unpaid code has several possible texts, so any entry of item_unpaymsg is accepted
    // instead of one fixed sentence.
    const char *unpaid = equip_resulttext(EQUIP_UNPAID, &club, buffer, sizeof buffer);
    bool known = false;
    for (const char *m : item_unpaymsg)
        known = known || std::strcmp(m, unpaid) == 0;
    EXPECT_TRUE(known);
}

// Capital letters mark entries and Enter then acts on all the marked ones. Two of three items are
// dropped, then both are marked on the floor and taken back.
TEST_F(PlayerActions, MarkedItemsAreDroppedAndTakenTogether)
{
    TestMap map(room());
    CONFIGVARS.DROPPILES = 1;
    CONFIGVARS.GETALLMONEY = 1;
    carry(thing("club", CAT_ONEHANDED, WPN_BLUNT, 1000), 1);
    carry(thing("plank", CAT_ROCK, 0, 2000), 1);
    carry(thing("stick", CAT_ROCK, 0, 3000), 1);
    msg.update();
    keys({'A', 'C', '\n'});
    player_dropitem();
    EXPECT_EQ(count_pack(), 1);
    EXPECT_EQ(count_at(map.level, player.x, player.y), 2);
    msg.update();
    keys({'A', 'B', '\n'});
    player_getitem();
    EXPECT_EQ(count_pack(), 3);
    EXPECT_EQ(count_at(map.level, player.x, player.y), 0);
    inv_removeall(&player.inv, player.equip);
}

TEST_F(PlayerActions, ShopGoodsInABagAreOwedWhereverTheBagGoes)
{
    TestMap map(room());
    CONFIGVARS.DROPPILES = 1;
    std::strcpy(CONFIGVARS.PICKUPTYPES, "all");
    _Sitemdata goods = thing("lantern", CAT_LIGHT);
    goods.flags = ITEM_UNPAID;
    goods.price = 300;
    // The player's own bag, the shop's goods put into it on the shop floor.
    invnode *bag = on_floor(map.level, thing("sack", CAT_CONTAINER), 1, player.x, player.y);
    ASSERT_TRUE(container_init(&bag->item));
    invnode *inner = carry(thing("pouch", CAT_CONTAINER), 1);
    ASSERT_TRUE(container_init(&inner->item));
    // The pouch is filled before it is moved into the sack, so its contents have to travel with
    // it.
    inv_createitem(inner->item.contents, &goods, 2);
    inv_transfer2inv(map.level, &player.inv, player.equip, bag->item.contents, inner, -1, 0, 0);
    inv_createitem(bag->item.contents, &goods, 1);

    // The sack itself carries no unpaid mark, so automatic pickup has to look at what is inside
    // before it leaves the sack alone.
    EXPECT_FALSE(player_autopickup(map.level)) << "unpaid goods are never taken by the way";
    EXPECT_EQ(player.debt, 0u);
    EXPECT_EQ(player_getitem_inner(map.level, bag), 1);
    // Two lanterns in the pouch and one beside it in the sack, at 300 each, make 900. Counting
    // only the sack's top level would give 300.
    EXPECT_EQ(player.debt, 900u) << "three lanterns, one of them a bag deeper";
    ASSERT_NE(player.inv.first, nullptr);
    // The pouch went into the sack, so the first node of the pack can only be the sack just taken.
    EXPECT_TRUE(player_dropitem_inner(player.inv.first));
    EXPECT_EQ(player.debt, 0u) << "nothing owed for goods put back";
    inv_removeall(&player.inv, player.equip);
    inv_removeall(&map.level->items, nullptr);
}

// A light of a size and radius.
_Sitemdata light(const char *name, uint32_t size, int16_t radius)
{
    // The size is stored as the item's type and the radius as its effect, which is the number the
    // tests compare with player.light.
    _Sitemdata l = thing(name, CAT_LIGHT, size);
    l.effect = radius;
    return l;
}

TEST_F(PlayerActions, TakingOffOneLightLeavesTheOtherBurning)
{
    TestMap map(room());
    const _Sitemdata torch = light("torch", 2, 5), lantern = light("lantern", 3, 10);
    struct Case {
        int off;    // the slot taken off
        int light;  // what still lights the player
    } cases[] = {{EQ_LEFTHAND, 10}, {EQ_TOOL, 5}};
    // With radius 5 in the hand and 10 in the tool slot, taking off the torch leaves 10 and taking
    // off the lantern leaves 5. The player's light must be worked out from what is still worn and
    // not simply reset.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.off);
        invnode *held = carry(torch, 1);
        held->slot = EQ_LEFTHAND;
        player.equip[EQ_LEFTHAND] = {held, 1, 0, 0};
        invnode *worn = carry(lantern, 1);
        worn->slot = EQ_TOOL;
        player.equip[EQ_TOOL] = {worn, 1, 0, 0};
        // The lights are put in their slots directly, so the light they give has to be set by
        // hand, to the brighter of the two.
        player.light = 10;
        EXPECT_EQ(equipitem(c.off), EQUIP_REMOVED);
        EXPECT_EQ(player.light, c.light);
        EXPECT_EQ(equipitem(c.off == EQ_TOOL ? EQ_LEFTHAND : EQ_TOOL), EQUIP_REMOVED);
        // With no light worn the radius falls back to 1, not 0.
        EXPECT_EQ(player.light, 1) << "the last light taken off";
        inv_removeall(&player.inv, player.equip);
    }
}

TEST_F(PlayerActions, PuttingOnASecondLightLeavesTheBrightestBurning)
{
    TestMap map(room());
    const _Sitemdata torch = light("torch", 2, 5), lantern = light("lantern", 3, 10);
    // The second light goes on once as the weaker and once as the brighter one. The result is 10
    // both times: a torch put on later must not dim the lantern.
    struct Case {
        const _Sitemdata *worn, *put_on;
    } cases[] = {{&lantern, &torch}, {&torch, &lantern}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.put_on->name);
        invnode *worn = carry(*c.worn, 1);
        worn->slot = EQ_TOOL;
        player.equip[EQ_TOOL] = {worn, 1, 0, 0};
        player.light = c.worn->effect;
        const invnode *other = carry(*c.put_on, 1);
        // The letter is found by walking the pack up to the new node, so the test does not depend
        // on whether the new item is placed before or after the worn one.
        int letter = 'a';
        for (const invnode *n = player.inv.first; n != other; n = n->next)
            letter++;
        msg.update();
        keys({letter, '\n'});
        EXPECT_EQ(equipitem(EQ_LEFTHAND), EQUIP_DONE);
        ASSERT_NE(player.equip[EQ_LEFTHAND].item, nullptr);
        EXPECT_EQ(player.light, 10);
        inv_removeall(&player.inv, player.equip);
    }
}

// The map is drawn first, so that each command opens its list over it. Everything is dropped and
// then taken back, and after each command the list must be gone and the map showing again.
TEST_F(PlayerActions, WhatTakingAndDroppingSayIsShownOverTheMap)
{
    TestMap map(room());
    map.town();
    CONFIGVARS.DROPPILES = 1;
    carry(thing("club", CAT_ONEHANDED, WPN_BLUNT, 1000), 1);
    carry(thing("plank", CAT_ROCK, 0, 2000), 1);
    carry(thing("stick", CAT_ROCK, 0, 3000), 1);
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    // Both lists close on Enter; spare keys answer any (more) on the way.
    for (void (*command)() : {player_dropitem, player_getitem}) {
        msg.update();
        keys({'A', 'B', 'C', '\n', ' ', ' ', ' '});
        command();
        // Spare spaces that no (more) used up are thrown away, or they would be read by the next
        // command as answers to its list.
        flushinp();
        for (int r = 3; r <= 25; r++)
            EXPECT_EQ(row(r).find("Select item group"), std::string::npos) << "row " << r << ": " << row(r);
        // A missing list is not enough, as a blank screen would pass that too. A row of the room
        // and the "Moves:" label show that the map and the status text were drawn again.
        EXPECT_EQ(text_at(20, 3, 7), "#.....#");
        EXPECT_EQ(text_at(1, 4, 6), "Moves:");
    }
    EXPECT_EQ(count_pack(), 3);
    inv_removeall(&player.inv, player.equip);
}
