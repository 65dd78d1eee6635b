// Travelling to a chosen square, on levels drawn by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/colour.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/travel_to.h"
#include "support/said.h"
#include "support/test_map.h"
#include "world/doors.h"

using testmap::TestMap;

namespace {

// Gives an empty string when there is no message or one without text, so a test that expects a
// message fails with a readable mismatch instead of building a string from a null pointer.
std::string newest()
{
    const _msgnode *n = msg.newest();
    return n && n->text ? n->text : "";
}

// Needed again after a case has changed terrain or added a room, so that those squares count as
// known whatever flags the change left on them.
void know_all(TestMap &map)
{
    for (int y = 0; y < map.level->sizey; y++)
        for (int x = 0; x < map.level->sizex; x++)
            map.at(x, y).flags |= SQ_KNOWN;
}

// A hall two squares wide, known all over, dark; fed and far from hunger's next level.
struct Hall : TestMap {
    // The player starts at (1, 1); floor runs from x = 1 to 18 on rows 1 and 2. To block the hall
    // at one x, both rows must be blocked there, which is why the cases below loop over y = 1 and
    // 2.
    Hall(const std::vector<std::string> &rows = {"####################",
                                                  "#@.................#",
                                                  "#..................#",
                                                  "####################"})
        : TestMap(rows)
    {
        know_all(*this);
        player.nutrition = 14000;
    }
};

} // namespace

TEST(TravelTo, ToTheTargetOneStepATurn)
{
    Hall map;
    player_travelto(map.level, 18, 1);
    EXPECT_EQ(player.x, 18);
    EXPECT_EQ(player.y, 1);
    // From x = 1 to x = 18 is 17 steps, each costing one move.
    EXPECT_EQ(player.moves, 17u);
    EXPECT_FALSE(said_prefix("You stop"));
    int x = 0, y = 0;
    ASSERT_TRUE(travel_lasttarget(&x, &y));
    EXPECT_EQ(x, 18);
    EXPECT_EQ(y, 1);
    // The target is remembered on its level only.
    map.wilderness();
    EXPECT_FALSE(travel_lasttarget(&x, &y));
}

TEST(TravelTo, ArrivingWhereSomethingIsSaidIsNoStop)
{
    Hall map({"##########", "#@......>#", "##########"});
    player.light = 3;
    player_travelto(map.level, 8, 1);
    EXPECT_EQ(player.x, 8);
    // Had the arrival message counted as an interruption, a "You stop" line would follow it and be
    // the newest.
    EXPECT_EQ(newest(), "You see stairs leading down!");
}

TEST(TravelTo, WhereThereIsNoWayItSaysWhy)
{
    // Each refusal must leave the player on x = 1 with no move used. Since prepare is a plain
    // function pointer, its lambdas can't capture anything.
    const struct {
        const char *what;
        void (*prepare)(TestMap &);
        int x, y;
        const char *said;
    } cases[] = {
        {"the square itself", [](TestMap &) {}, 1, 1, "You are already there."},
        {"a wall", [](TestMap &) {}, 10, 0, "You know no way there."},
        {"ground not known", [](TestMap &m) {
             for (int y = 1; y <= 2; y++)
                 m.at(9, y).flags &= static_cast<uint16_t>(~SQ_KNOWN);
         }, 18, 1, "You know no way there."},
        {"a known trap across the way", [](TestMap &m) {
             for (int y = 1; y <= 2; y++) {
                 m.at(9, y).trap = 2;
                 m.at(9, y).flags |= SQ_TRAPSEEN;
             }
         }, 18, 1, "The way there leads over a known trap."},
        {"unpaid goods", [](TestMap &m) {
             // The wall closes row 1, so the only way to x = 18 leads through the open door on (9,
             // 2), which is also the shop's door.
             set_terrain(m.level, 9, 1, TER_WALL);
             set_terrain(m.level, 9, 2, TER_OPENDOOR);
             _roomdef &shop = m.room("a shop", 0, 0, 9, 3, ROOM_SHOP);
             shop.doorx = 9;
             shop.doory = 2;
             know_all(m);
             player.debt = 30;
         }, 18, 1, "Not with unpaid goods: pay your bill first."},
        {"a creature in sight", [](TestMap &m) {
             for (int y = 1; y <= 2; y++) {
                 m.creature(9, y);
                 // Set by hand so that the creature counts as seen; without this flag it would be
                 // like the sleeper in the unseen-creature test below.
                 m.at(9, y).flags |= SQ_INVIEW;
             }
         }, 18, 1, "Something is in the way."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh hall for each case, so one case's obstacle can't block the next.
        Hall map;
        c.prepare(map);
        player_travelto(map.level, c.x, c.y);
        EXPECT_EQ(newest(), c.said);
        EXPECT_EQ(player.x, 1);
        EXPECT_EQ(player.moves, 0u);
    }
}

TEST(TravelTo, StopsInFrontOfAClosedDoorAndOpensItWhenAskedAgain)
{
    Hall map({"####################", "#@.......+.........#", "####################"});
    // The door stands on x = 9, so the walk ends on x = 8. The second call starts beside the door,
    // opens it and goes on to the target.
    player_travelto(map.level, 18, 1);
    EXPECT_EQ(player.x, 8);
    EXPECT_EQ(newest(), "You stop: a door is in the way.");
    player_travelto(map.level, 18, 1);
    EXPECT_EQ(map.at(9, 1).type, TER_OPENDOOR);
    EXPECT_EQ(player.x, 18);
    EXPECT_TRUE(said("Squiik..")); // the opening, no reason to stop

    // A door that will not open says so, and the walk ends there.
    Hall locked({"####################", "#@.......+.........#", "####################"});
    locked.at(9, 1).state |= DOOR_LOCKED;
    player_travelto(locked.level, 18, 1);
    player_travelto(locked.level, 18, 1);
    EXPECT_EQ(newest(), "The door is locked tight.");
    EXPECT_EQ(player.x, 8);
    // Asked once more from there, it stops in front of it again.
    player_travelto(locked.level, 18, 1);
    EXPECT_EQ(newest(), "You stop: a door is in the way.");
}

TEST(TravelTo, StopsOnAnItemOnTheWay)
{
    Hall map;
    inititems();
    player.light = 3;
    invnode *coins = inv_additem(&map.level->items, CAT_VALUABLE, COIN_SILVER, 5, -1);
    ASSERT_NE(coins, nullptr);
    coins->x = 6;
    coins->y = 1;
    player_travelto(map.level, 12, 1);
    EXPECT_EQ(player.x, 6);
    EXPECT_EQ(newest(), "You stop.");
    // "You stop." comes after the description of the coins, so the description is looked for among
    // all messages, not as the newest.
    EXPECT_TRUE(said_prefix("You see here"));
    inv_removeall(&map.level->items, nullptr);
}

TEST(TravelTo, GoesRoundACreatureItRunsIntoUnseen)
{
    Hall map;
    // In the dark, without a light: nothing in sight, the hall known from before.
    _levmonster &sleeper = map.creature(5, 1);
    player_travelto(map.level, 9, 1);
    EXPECT_EQ(player.x, 9);
    EXPECT_EQ(player.y, 1);
    EXPECT_EQ(sleeper.x, 5);
    EXPECT_FALSE(said("Hand attack!"));
}

TEST(TravelTo, StopsWhenACreatureComesIntoView)
{
    Hall map;
    player.light = 3;
    _levmonster &m = map.creature(12, 2);
    player_travelto(map.level, 18, 1);
    EXPECT_EQ(newest(), "You stop: a creature comes into view.");
    // With the creature still on x = 12, the two bounds allow a stop from x = 7 to 11: short of
    // the creature, but only after a real part of the walk.
    EXPECT_LT(player.x, m.x);
    EXPECT_GT(player.x, 6);
}
