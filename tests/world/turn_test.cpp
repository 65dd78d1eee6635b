/*
 * Checks how the time a player spends is turned into game time, and what a turn does to hunger,
 * rooms, light, floor items and weapon wear. The turn tests build a TestMap, usually lower
 * player.timer so that the gap up to 1000 counts as time spent, call game_passturn, then read the
 * globals it changed, such as player, passedtime and GAME_NOTIFYFLAGS. Message checks queue a
 * marker first and look behind it, since msg also holds older text. The floor tests call the item
 * functions directly on heap nodes from floor_item, which free_items must release before the test
 * ends.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/globals.h"
#include "creatures/state/conditions.h"
#include "creatures/state/creature.h"
#include "items/state/inventory.h"
#include "storage/config.h"
#include "support/test_map.h"
#include "time/gametime.h"
#include "ui/message.h"
#include "world/items_upkeep.h"
#include "world/turn.h"

namespace {

using testmap::TestMap;

// Gives an empty string both when the queue is empty and when the newest node has no text, so a
// failed comparison cannot crash the test.
std::string newest()
{
    const _msgnode *m = msg.newest();
    return m && m->text ? m->text : "";
}

// Whether `text` was queued after the newest message reading `marker`. Placeholders of
// missing subsystems may be queued in between, so "newest" is not enough.
bool queued_after(const char *marker, const char *text)
{
    bool after = false, found = false;
    for (const _msgnode *m = msg.oldest(); m; m = m->next) {
        // A repeated marker starts the search over, so a match between two equal markers does not
        // count. The else below also keeps the marker itself from passing as the wanted text.
        if (std::strcmp(m->text, marker) == 0) {
            after = true;
            found = false;
        } else if (after && std::strcmp(m->text, text) == 0) {
            found = true;
        }
    }
    return found;
}

// Folds a clock into one number so that two readings can be subtracted even when minutes, hours or
// days rolled over in between. With a TICKSMIN of 600, for example, 800 ticks may be stored as one
// minute and 200 ticks, and the sum is still 800.
uint64_t clock_ticks(const Gametime &t)
{
    // Minutes since the start of the year plus the ticks not yet turned into a minute.
    uint64_t minutes = ((static_cast<uint64_t>(t.month) * 29 + t.day) * 24 + t.hour) * 60 + t.minute;
    return minutes * CONFIGVARS.TICKSMIN + t.ticks;
}

TEST(TurnSlices, Arithmetic)
{
    // Slices are spent time divided by speed, rounded down: 800 / 150 gives 5. Outside, the speed
    // is first divided by ten but kept at 1 or more, so 800 / 15 gives 53 and speed 5 gives 800 /
    // 1. A speed of zero or less gives no slices, inside or out.
    struct Case {
        int spent, speed;
        bool outside;
        int slices;
    } cases[] = {
        {800, 100, false, 8}, {800, 150, false, 5}, {50, 100, false, 0}, {99, 100, false, 0},
        {800, 100, true, 80}, {800, 150, true, 53}, {600, 50, false, 12},
        {800, 5, true, 800}, // a speed below 10 outside still lets time pass
        {800, 0, false, 0}, {800, -50, false, 0}, {800, 0, true, 0}, {800, -5, true, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(turn_slices(c.spent, c.speed, c.outside), c.slices) << c.spent << " " << c.speed;
}

TEST(TurnPass, SpentTimeMovesBothClocks)
{
    TestMap map({"###", "#@#", "###"});
    // The world clock is compared by difference because its starting value is not assumed here,
    // while passedtime is expected to start at zero.
    uint64_t before = clock_ticks(worldtime);
    // 1000 - 200 leaves 800 spent, which is eight slices at speed 100. Each slice moves the clocks
    // by 100 ticks, hence the 800 below.
    player.timer = 200;
    game_passturn(map.level, true, true);
    EXPECT_EQ(player.timer, 1000);
    EXPECT_EQ(player.moves, 1u);
    EXPECT_EQ(clock_ticks(worldtime) - before, 800u);
    EXPECT_EQ(clock_ticks(passedtime), 800u);
}

TEST(TurnPass, WildernessTimeRunsTenTimesFaster)
{
    TestMap map({"...", ".@.", "..."});
    map.wilderness();
    player.timer = 200;
    game_passturn(map.level, false, true);
    // The same 800 spent as indoors now makes 80 slices of 100 ticks.
    EXPECT_EQ(clock_ticks(passedtime), 8000u);
}

TEST(TurnPass, CostBelowTheSpeedPassesNoTimeButCountsAMove)
{
    TestMap map({"###", "#@#", "###"});
    // Only 50 is spent, and 50 / 100 rounds down to zero slices. The move is still counted and the
    // timer refilled, so the remainder is dropped, not carried into the next turn.
    player.timer = 950;
    game_passturn(map.level, true, true);
    EXPECT_EQ(player.moves, 1u);
    EXPECT_EQ(clock_ticks(passedtime), 0u);
    EXPECT_EQ(player.timer, 1000);
}

TEST(TurnPass, CorruptNegativeSpeedPassesNoTime)
{
    TestMap map({"###", "#@#", "###"});
    // Brings the effective speed to zero or below, where a plain division would fail or run time
    // backwards. The timer must still be refilled, or the player would stay short of time.
    player.stats[STAT_SPD] = {-50, 0, 0, -100, 180};
    player.timer = 200;
    game_passturn(map.level, false, true);
    EXPECT_EQ(clock_ticks(passedtime), 0u);
    EXPECT_EQ(player.timer, 1000);
}

TEST(TurnPass, NothingSpentPassesNothing)
{
    TestMap map({"###", "#@#", "###"});
    // The timer is not lowered here, so no move is counted. The pending flag shows that
    // notifications are handled even on a call where no time passes.
    GAME_NOTIFYFLAGS = NOTIFY_HP;
    game_passturn(map.level, true, true);
    EXPECT_EQ(player.moves, 0u);
    EXPECT_EQ(clock_ticks(passedtime), 0u);
    EXPECT_EQ(GAME_NOTIFYFLAGS, 0u); // the status was still brought up to date
}

TEST(TurnPass, StarvingWarningOnEveryCall)
{
    TestMap map({"###", "#@#", "###"});
    player.nutrition = 2400;
    msg.newmsg("mark 1", 7);
    // Nothing has been spent at this point, so the warning depends on nutrition and not on passing
    // time. The second call, with 800 spent, must repeat it.
    game_passturn(map.level, true, true);
    EXPECT_TRUE(queued_after("mark 1", "You're starving!"));
    msg.newmsg("mark 2", 7);
    player.timer = 200;
    game_passturn(map.level, true, true);
    EXPECT_TRUE(queued_after("mark 2", "You're starving!"));
    // Nutrition is still at starving level, so the setting alone accounts for the missing message.
    CONFIGVARS.FOODWARN = 0;
    msg.newmsg("mark 3", 7);
    game_passturn(map.level, true, true);
    EXPECT_FALSE(queued_after("mark 3", "You're starving!"));
}

TEST(TurnPass, EnteringARoomIsDescribedOnce)
{
    TestMap map({"#########",
                 "#@.#...##",
                 "#########"});
    // The corners are (3,0) and (7,2), walls included. The player at x = 4 is inside, and the
    // first room registered has index 0.
    _roomdef &r = map.room("a dull looking room", 3, 0, 7, 2);
    player.x = 4;
    player.timer = 200;
    msg.newmsg("inside", 7);
    game_passturn(map.level, false, true);
    EXPECT_EQ(player.room, 0);
    EXPECT_TRUE(queued_after("inside", "This looks like a dull looking room."));
    EXPECT_TRUE(r.roomflags & ROOM_DESCRIBED);
    player.x = 1;
    player.timer = 200;
    game_passturn(map.level, false, true);
    EXPECT_EQ(player.room, -1);
    // Queued after the player has left, so the description from the first visit lies before the
    // marker and cannot satisfy the check below.
    msg.newmsg("outside", 7);
    player.x = 3; // on the border: still the room
    player.timer = 200;
    game_passturn(map.level, false, true);
    EXPECT_EQ(player.room, 0);
    EXPECT_FALSE(queued_after("outside", "This looks like a dull looking room."));
}

TEST(TurnPass, ExtraLightClearsTorchLightAroundThePlayer)
{
    std::vector<std::string> open(30, std::string(60, '.'));
    TestMap map(open);
    // The map text has no '@', so the player has to be placed by hand.
    testmap::reset_player(30, 15);
    // With R = 6 around (30, 15), columns 24 to 35 are cleared. The checks probe both sides of
    // each edge: 24 is dark while 23 keeps its light, and 36 is already outside.
    player.sight = 2; // R = 6
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 60; x++)
            map.at(x, y).flags |= SQ_TORCHLIT;
    CONFIGVARS.EXTRALIGHT = 1;
    player.timer = 200;
    game_passturn(map.level, false, true);
    EXPECT_FALSE(map.at(30, 15).flags & SQ_TORCHLIT);
    EXPECT_FALSE(map.at(24, 9).flags & SQ_TORCHLIT);
    EXPECT_TRUE(map.at(36, 15).flags & SQ_TORCHLIT); // up to but not including x + R
    EXPECT_TRUE(map.at(23, 15).flags & SQ_TORCHLIT);
}

TEST(TurnPass, FullRedrawRequestIsHonouredAndCleared)
{
    TestMap map({"###", "#@#", "###"});
    GAME_NOTIFYFLAGS = NOTIFY_REDRAW | NOTIFY_EXP;
    game_noticeevents(map.level);
    EXPECT_EQ(GAME_NOTIFYFLAGS, 0u);
}

// Puts a new item at the head of the level's list, so the item added last is found first. The node
// belongs to the test until free_items deletes it. The square's flags are left alone, so a test
// with a blocking item must clear SQ_OPEN itself.
invnode *floor_item(level_type *level, int x, int y, uint32_t weight, uint32_t flags = 0)
{
    invnode *node = new invnode{};
    node->x = static_cast<int16_t>(x);
    node->y = static_cast<int16_t>(y);
    node->count = 1;
    node->slot = -1;
    node->item.weight = weight;
    node->item.flags = flags;
    node->next = level->items.first;
    level->items.first = node;
    return node;
}

void free_items(level_type *level)
{
    // The head is moved on before the node is deleted, because its next pointer is gone
    // afterwards. The list ends up empty, so no dangling pointer stays in the level.
    while (invnode *n = level->items.first) {
        level->items.first = n->next;
        delete n;
    }
}

TEST(TurnFloor, FindingCreaturesAndItems)
{
    TestMap map({"#####", "#@..#", "#####"});
    _levmonster &a = map.creature(2, 1);
    // A second creature on the same square shows that the search returns the one added first.
    map.creature(2, 1);
    EXPECT_EQ(istheremonster(map.level, 2, 1), &a);
    EXPECT_EQ(istheremonster(map.level, 3, 1), nullptr);
    map.clear_creatures();

    invnode *light = floor_item(map.level, 3, 1, 500);
    invnode *heavy = floor_item(map.level, 3, 1, 900);
    invnode *also_heavy = floor_item(map.level, 3, 1, 900);
    EXPECT_EQ(giveiteminfo(map.level, 3, 1), also_heavy); // the first in list order
    EXPECT_EQ(largestitem(map.level, 3, 1), also_heavy);   // ties go to the first
    // also_heavy stays at the head of the list but is now the lightest, which separates picking by
    // weight from picking by order.
    also_heavy->item.weight = 100;
    EXPECT_EQ(largestitem(map.level, 3, 1), heavy);
    EXPECT_EQ(giveiteminfo(map.level, 2, 1), nullptr);
    (void)light;
    free_items(map.level);
}

TEST(TurnFloor, MovingABoulder)
{
    TestMap map({"######", "#@...#", "######"});
    invnode *boulder = floor_item(map.level, 2, 1, 500000, ITEM_BLOCKS);
    // A blocking item closes its square. Setting that up by hand lets the move show that the old
    // square opens and the new one closes.
    map.at(2, 1).flags &= static_cast<uint16_t>(~SQ_OPEN);
    // Directions follow the numeric keypad, so 6 is one step towards higher x. The result is 0
    // when nothing stood in the way, 1 for a creature and 2 for terrain.
    EXPECT_EQ(move_item(map.level, boulder, 6, true), 0);
    EXPECT_EQ(boulder->x, 3);
    EXPECT_TRUE(map.at(2, 1).flags & SQ_OPEN);
    EXPECT_FALSE(map.at(3, 1).flags & SQ_OPEN);

    map.creature(4, 1);
    EXPECT_EQ(move_item(map.level, boulder, 6, true), 1);
    EXPECT_EQ(boulder->x, 3);
    EXPECT_FALSE(map.at(3, 1).flags & SQ_OPEN); // closed again where it stayed
    EXPECT_EQ(move_item(map.level, boulder, 6, false), 0); // rolling boulders ignore creatures
    map.clear_creatures();

    EXPECT_EQ(move_item(map.level, boulder, 6, true), 2); // the wall
    EXPECT_EQ(boulder->x, 4);
    // An invalid direction or a null item also returns 0, so that result alone does not prove that
    // anything moved. The unchanged x does.
    EXPECT_EQ(move_item(map.level, boulder, 10, true), 0);
    EXPECT_EQ(move_item(map.level, boulder, -3, true), 0);
    EXPECT_EQ(move_item(map.level, nullptr, 6, true), 0);
    EXPECT_EQ(boulder->x, 4);
    free_items(map.level);
}

TEST(TurnFloor, MovingOffTheLevelIsBlockedByTerrain)
{
    TestMap map({"..", ".."});
    invnode *stone = floor_item(map.level, 0, 0, 10);
    // From the corner (0, 0) each of these keypad directions leads to a negative x or y, which
    // must be refused before any square is looked up.
    for (int dir : {7, 8, 9, 4, 1})
        EXPECT_EQ(move_item(map.level, stone, dir, true), 2) << dir;
    EXPECT_EQ(stone->x, 0);
    free_items(map.level);
}

TEST(TurnFloor, CrushingBreaksAllButTheBoulder)
{
    TestMap map({"######", "#@...#", "######"});
    invnode *a = floor_item(map.level, 3, 1, 10);
    invnode *b = floor_item(map.level, 3, 1, 10);
    invnode *boulder = floor_item(map.level, 3, 1, 500000, ITEM_BLOCKS);
    invnode *elsewhere = floor_item(map.level, 4, 1, 10);
    msg.newmsg("quiet", 7);
    // The boulder is passed in as the item to spare, since it lies on the same square as its
    // victims. The item at (4, 1) shows that neighbouring squares are untouched.
    crush_items(map.level, 3, 1, boulder);
    EXPECT_EQ(a->item.condition, 5);
    EXPECT_EQ(b->item.condition, 5);
    EXPECT_EQ(boulder->item.condition, 0);
    EXPECT_EQ(elsewhere->item.condition, 0);
    EXPECT_EQ(newest(), "You hear a nasty crushing sound.");
    free_items(map.level);
}

TEST(TurnWeapons, WearBeforeTheMaterialMatters)
{
    _Sitemdata w{};
    EXPECT_EQ(age_weapon(nullptr, 10, true), WEAR_USABLE);
    w.condition = COND_BROKEN;
    EXPECT_EQ(age_weapon(&w, 10, true), WEAR_GONE);
    w.condition = 0;
    w.life = -1;
    EXPECT_EQ(age_weapon(&w, 10, true), WEAR_USABLE);
    EXPECT_EQ(w.life, -1); // never wears
    // With 10 as the luck argument the loss is exactly one point, so the result can be compared
    // exactly.
    w.life = 10;
    EXPECT_EQ(age_weapon(&w, 10, true), WEAR_USABLE);
    EXPECT_EQ(w.life, 9);
    w.life = 100;
    age_weapon(&w, 5, true); // bad luck wears it faster: 1 + RANDU(5)
    // RANDU(5) yields 0 to 4, so one use costs 1 to 5 points and 100 ends between 95 and 99. The
    // test checks the range because the roll is random.
    EXPECT_LE(w.life, 99);
    EXPECT_GE(w.life, 95);
}

} // namespace

TEST(TurnPass, TheBodyLivesThroughTheSpentSlices)
{
    TestMap map({"#####", "#.@.#", "#####"});
    for (int p = 0; p < 5; p++)
        player.hpslots[p] = {.cur = 10, .initial = 10, .max = 10, .ac = 0, .pv = 0, .resist = {}};
    player.hpslots[3].cur = 9;
    // One point goes per slice, so eight slices leave 9597, low enough for the hungry condition to
    // be set.
    player.nutrition = 9605;
    invnode *coins = inv_additem(&player.inv, CAT_VALUABLE, COIN_COPPER, 3, -1);
    ASSERT_NE(coins, nullptr);
    // The unpaid mark on carried coins must be gone after the turn.
    coins->item.flags = ITEM_UNPAID;
    player.timer = 200; // 800 spent: eight slices at speed 100
    game_passturn(map.level, false, false);
    EXPECT_EQ(player.nutrition, 9605 - 8);
    EXPECT_NE(cond_check(player.conditions, COND_HUNGRY), 0);
    EXPECT_EQ(coins->item.flags, 0u);
    EXPECT_EQ(player.timer, 1000);
    // The coins were added to the global player's inventory, which outlives this map, so they are
    // removed here.
    inv_removeall(&player.inv, player.equip);
}
