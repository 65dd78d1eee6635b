/*
 * Drives the player around small text maps and checks where a step ends, what it costs in time,
 * what is said and whether the window follows. TestMap lays out the level and the shared global
 * player, and a test then calls moveplayer for one step or repeatmove for a whole walk. Directions
 * are keypad digits, so 8 is up, 6 is right and 10 minus a direction is its opposite. Position,
 * timer, settings and message log are globals, which is why tests set what they rely on first and
 * call map.dungeon() or map.town() after reset_player.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "creatures/state/creature.h"
#include "random/dice.h"
#include "storage/config.h"
#include "support/said.h"
#include "support/test_map.h"
#include "support/window_rules.h"
#include "ui/curses_fixture.h"
#include "ui/message.h"
#include "world/display.h"
#include "world/movement.h"

namespace {

using testmap::TestMap;

// An empty log and a message without text both give "", because building a std::string from a null
// pointer is undefined.
std::string newest()
{
    const _msgnode *m = msg.newest();
    return m && m->text ? m->text : "";
}

// A player in the middle of a room; the window is larger than the room.
std::vector<std::string> room()
{
    return {"#######",
            "#.....#",
            "#.~@+^#",
            "#.....#",
            "#######"};
}

// Two kinds of refusal are kept apart: -1 for walls and squares off the map, 0 for water and
// mountains. Passable terrain scales the plain floor's 800, so a road costs 640, forest 880 and
// hills 1280.
TEST(MovementTerrain, CostOfSteppingOn)
{
    TestMap map({"#.=~^/", "......"});
    set_terrain(map.level, 2, 0, TER_ROAD);
    set_terrain(map.level, 3, 0, TER_WATER);
    set_terrain(map.level, 1, 1, TER_HILLS);
    set_terrain(map.level, 2, 1, TER_FOREST);
    struct Case {
        int x, y, cost;
    } cases[] = {{0, 0, -1}, {1, 0, 800}, {2, 0, 640}, {3, 0, 0}, {4, 0, 0},
                 {5, 0, 800}, {1, 1, 1280}, {2, 1, 880}, {-1, 0, -1}, {6, 0, -1}, {0, 2, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(checkterraineffects(map.level, c.x, c.y), c.cost) << c.x << "," << c.y;
    // The wall at (0, 0) gave -1 a moment ago; with editmode set, the same square costs as much as
    // floor.
    editmode = true;
    EXPECT_EQ(checkterraineffects(map.level, 0, 0), 800); // the editor walks through walls
}

// Terrain that refuses the player still makes moveplayer return true, so the result alone does not
// tell whether a step was made; the position does.
TEST(MovementTerrain, WaterAndMountainsSayWhy)
{
    TestMap map(room());
    EXPECT_TRUE(moveplayer(4, map.level, false));
    EXPECT_EQ(newest(), "You can't swim.");
    EXPECT_TRUE(moveplayer(6, map.level, false)); // the door, then the mountain beyond is not reached
    // Puts the player on the door's square, next to the mountain. scrx counts from 1, so it has to
    // be x - viewx + 1 = 5.
    player.x = 4;
    player.scrx = 5;
    EXPECT_TRUE(moveplayer(6, map.level, false));
    EXPECT_EQ(newest(), "Impossible, look how high the mountain is.");
    EXPECT_EQ(player.x, 4);
}

// The timer starts at 1000 and a floor step takes 800, leaving 200. Each later part refills it to
// 1000 so that its own charge can be read off directly.
TEST(MovementStep, WalkingChargesTheStepAndMovesTheWindowPlace)
{
    TestMap map(room());
    player.wallmsg = 2;
    ASSERT_TRUE(moveplayer(8, map.level, false));
    EXPECT_EQ(player.x, 3);
    EXPECT_EQ(player.y, 1);
    EXPECT_EQ(player.scry, 2);
    EXPECT_EQ(player.timer, 200);
    EXPECT_EQ(player.wallmsg, 1);
    player.timer = 1000;
    // At speed 150 the same floor step takes 400 instead of 800, hence 600 left. The last step
    // pays that 400 again plus 400 for searching, hence 200.
    player.stats[STAT_SPD].initial = 150;
    ASSERT_TRUE(moveplayer(6, map.level, false));
    EXPECT_EQ(player.timer, 600);
    player.timer = 1000;
    player.searchmode = 1;
    ASSERT_TRUE(moveplayer(1, map.level, false));
    EXPECT_EQ(player.timer, 200); // 400 for searching on the way
}

TEST(MovementStep, StandingStillCostsAStep)
{
    TestMap map(room());
    ASSERT_TRUE(moveplayer(5, map.level, false));
    EXPECT_EQ(player.x, 3);
    EXPECT_EQ(player.timer, 200);
}

// Such directions must be turned down before any time is charged, by the single step as well as by
// the walk, so position and timer stay as they were.
TEST(MovementStep, DirectionsOutsideTheKeypadDoNothing)
{
    TestMap map(room());
    for (int dir : {-1, 0, 10, 12, 13, 1000}) {
        EXPECT_FALSE(moveplayer(dir, map.level, false)) << dir;
        repeatmove(dir, map.level);
        EXPECT_EQ(player.x, 3);
        EXPECT_EQ(player.timer, 1000);
    }
    EXPECT_FALSE(moveplayer(2, nullptr, false));
}

// Each spot is a position and the direction that leads off the map from there, for example (2, 0)
// with 9, up and to the right. Unlike a bump into a wall, this returns false.
TEST(MovementStep, TheVoidAtEveryEdgeAndCorner)
{
    TestMap map({"...", "...", "..."});
    map.dungeon();
    const int spots[8][3] = {{0, 0, 7}, {2, 0, 9}, {0, 2, 1}, {2, 2, 3}, {1, 0, 8}, {1, 2, 2}, {0, 1, 4}, {2, 1, 6}};
    for (auto &s : spots) {
        testmap::reset_player(s[0], s[1]);
        map.dungeon();
        EXPECT_FALSE(moveplayer(s[2], map.level, false));
        EXPECT_EQ(player.x, s[0]);
        EXPECT_EQ(player.y, s[1]);
        EXPECT_EQ(newest(), "So leave it!");
    }
}

// The last argument selects walk mode. The same bump returns true for a single step and false in
// walk mode.
TEST(MovementStep, BumpingAWallUsesTheTurnWithoutMoving)
{
    TestMap map(room());
    player.y = 1;
    player.scry = 2;
    EXPECT_TRUE(moveplayer(8, map.level, false));
    EXPECT_EQ(player.y, 1);
    EXPECT_FALSE(moveplayer(8, map.level, true)); // walk mode stops instead
}

// A creature blocks the square in both modes, but just the single step turns into an attack. That
// attack returns false although it takes time, so false does not mean that nothing happened.
TEST(MovementStep, CreatureInTheWay)
{
    TestMap map(room());
    map.creature(3, 1).info.status = ST_HOSTILE;
    player.running = 1;
    EXPECT_FALSE(moveplayer(8, map.level, true));
    EXPECT_EQ(player.running, 0);
    EXPECT_EQ(player.timer, 1000); // walk mode does not attack
    // The log may already hold such a message, so the attack is proved by the count going up by
    // one.
    int attacks = times_said("Hand attack!");
    EXPECT_FALSE(moveplayer(8, map.level, false));
    EXPECT_EQ(player.y, 2);
    EXPECT_EQ(times_said("Hand attack!"), attacks + 1);
    EXPECT_LT(player.timer, 1000);
}

// With AUTODOOR at 0 there is no question and no opening: the closed door acts like a wall and the
// timer is not charged.
TEST(MovementDoors, AutodoorOffBumps)
{
    TestMap map(room());
    CONFIGVARS.AUTODOOR = 0;
    EXPECT_TRUE(moveplayer(6, map.level, false));
    EXPECT_EQ(map.at(4, 2).type, TER_DOOR);
    EXPECT_EQ(player.x, 3);
    EXPECT_EQ(player.timer, 1000);
}

using MovementDoorQuestion = CursesTest;

// Opening and stepping through are separate moves. The first 'y' opens the door for 600 (1000 down
// to 400) and leaves the player at x = 3; the next move enters the square.
TEST_F(MovementDoorQuestion, YesOpensTheDoorNoBumps)
{
    TestMap map(room());
    keys({'n'});
    EXPECT_TRUE(moveplayer(6, map.level, false));
    EXPECT_TRUE(said("There's a door, open it (Y/n)?"));
    EXPECT_EQ(map.at(4, 2).type, TER_DOOR);
    EXPECT_EQ(player.timer, 1000);

    keys({'y'});
    EXPECT_TRUE(moveplayer(6, map.level, false));
    EXPECT_EQ(map.at(4, 2).type, TER_OPENDOOR);
    EXPECT_EQ(player.x, 3);
    EXPECT_EQ(player.timer, 400);

    player.timer = 1000;
    EXPECT_TRUE(moveplayer(6, map.level, false)); // now it is open: just a step
    EXPECT_EQ(player.x, 4);
}

// Stepping from x = 3 to x = 2 already counts as leaving, before the map's edge is reached. Either
// answer returns false and leaves x alone; a yes shows in player.arrival, which goes from 1 to 5.
TEST_F(MovementDoorQuestion, LeavingTheTownAsksFirst)
{
    std::vector<std::string> town(12, std::string(12, '.'));
    TestMap map(town);
    testmap::reset_player(3, 5);
    map.town();
    keys({'n'});
    EXPECT_FALSE(moveplayer(4, map.level, false));
    EXPECT_TRUE(said("Do you want to leave Town (y/N)?"));
    EXPECT_EQ(player.x, 3);
    keys({'y'});
    player.arrival = 1;
    EXPECT_FALSE(moveplayer(7, map.level, false));
    EXPECT_EQ(player.arrival, 5);
    EXPECT_EQ(player.x, 3);
    // Not a town: the same square is an ordinary step.
    map.dungeon();
    EXPECT_TRUE(moveplayer(4, map.level, false));
    EXPECT_EQ(player.x, 2);
}

// The new origin is the player's new place minus half the window, kept within the level. Right
// from x = 55 gives 56, column 57, so the origin becomes 56 - 30 = 26; from 150 it would be 151 -
// 30 = 121 and is held at 100.
TEST(MovementScroll, AStepIntoTheMarginCentresThePlayerAndTheWindowStaysOnTheWayBack)
{
    std::vector<std::string> big(40, std::string(160, '.'));
    TestMap map(big);
    // Window 60 x 20 with a margin of 4; the level's largest origin is (100, 20).
    struct Case {
        const char *what;
        int x, y, vx, vy, dir, wantx, wanty;
    } cases[] = {
        {"down into row 17", 10, 15, 0, 0, 2, 0, 6},
        {"up into row 4", 10, 24, 0, 20, 8, 0, 13},
        {"up near the top", 10, 5, 0, 1, 8, 0, 0},
        {"right into column 57", 55, 10, 0, 0, 6, 26, 0},
        {"right, up to the level's edge", 150, 10, 95, 0, 6, 100, 0},
        // Here the window used to stop at the level's edge with the player in column 8:
        // four steps back moved it left again, one step on moved it back right.
        {"right, near the level's edge", 106, 10, 51, 0, 6, 77, 0},
        {"left into column 4", 60, 10, 56, 0, 4, 29, 0},
        {"into a corner", 55, 15, 0, 0, 3, 26, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testmap::reset_player(c.x, c.y);
        map.dungeon();
        place_window(map.level, c.vx, c.vy);
        ASSERT_EQ(player.viewx, c.vx);
        ASSERT_EQ(player.viewy, c.vy);
        ASSERT_TRUE(moveplayer(c.dir, map.level, false));
        EXPECT_EQ(player.viewx, c.wantx);
        EXPECT_EQ(player.viewy, c.wanty);
        EXPECT_EQ(window_problems(*map.level), "");
        // Four steps back and one on again: the window stays where the first step put it.
        for (int k = 0; k < 5; k++) {
            // 10 - dir reverses the direction, 3 becoming 7. Centring leaves enough room for these
            // steps, so none of them may shift the window again.
            ASSERT_TRUE(moveplayer(k < 4 ? 10 - c.dir : c.dir, map.level, false));
            EXPECT_EQ(player.viewx, c.wantx) << "step " << k;
            EXPECT_EQ(player.viewy, c.wanty) << "step " << k;
        }
    }
}

// The largest origin here is (0, 0), so the margin must not scroll anything. Both loops run longer
// than the level is wide or high, so their last calls push against the edge and have to change
// nothing.
TEST(MovementScroll, NoScrollingOnALevelAsLargeAsTheWindow)
{
    std::vector<std::string> exact(20, std::string(60, '.'));
    TestMap map(exact);
    map.dungeon();
    for (int k = 0; k < 30; k++)
        moveplayer(3, map.level, false);
    EXPECT_EQ(player.x, 19);
    EXPECT_EQ(player.y, 19);
    for (int k = 0; k < 70; k++)
        moveplayer(6, map.level, false);
    EXPECT_EQ(player.x, 59);
    EXPECT_EQ(player.viewx, 0);
    EXPECT_EQ(player.viewy, 0);
    EXPECT_EQ(player.scrx, 60);
    EXPECT_EQ(player.scry, 20);
}

// With light the message names the direction of the stairs; without light it just mentions a
// staircase.
TEST(MovementNotice, StairsAndDarkness)
{
    TestMap map({"#####", "#@<>#", "#####"});
    player.light = 2;
    moveplayer(6, map.level, false);
    EXPECT_EQ(newest(), "You see stairs leading up!");
    player.light = 0;
    // The remark about darkness does not come on every call, so the call is repeated until it
    // appears, at most 200 times.
    for (int k = 0; k < 200 && !said("It's really dark here."); k++)
        noticestuff(map.level);
    EXPECT_TRUE(said("It's really dark here."));
    moveplayer(6, map.level, false);
    EXPECT_EQ(newest(), "You feel a staircase here.");
}

// A corridor with a bend, a junction and a room at its end.
std::vector<std::string> corridor()
{
    return {"##############",
            "#@.....#######",
            "######.#######",
            "######.....###",
            "######.###.###",
            "######.###....",
            "##############"};
}

// The way is five steps right to (6, 1), then two down to (6, 3), where it opens both right and
// down. More than five moves shows that the bend did not end the walk.
TEST(MovementWalk, FollowsTheBendAndStopsAtTheJunction)
{
    TestMap map(corridor());
    map.dungeon();
    player.light = 1;
    CONFIGVARS.REPEATUPDATE = 0;
    repeatmove(6, map.level);
    // Along the corridor, round the bend south, stopping where the way splits.
    EXPECT_EQ(player.x, 6);
    EXPECT_EQ(player.y, 3);
    EXPECT_EQ(player.running, 0);
    EXPECT_GT(player.moves, 5u);
}

// The walk covers REPEATCOUNT + 2 squares, so even 0 gives two steps. The hall has 98 floor
// squares in a row, so nothing but the limit can end it.
TEST(MovementWalk, StepLimit)
{
    std::vector<std::string> hall = {std::string(100, '#'), "#" + std::string(98, '.') + "#", std::string(100, '#')};
    hall[1][1] = '@';
    struct Case {
        int repeatcount, steps;
    } cases[] = {{0, 2}, {3, 5}};
    for (const auto &c : cases) {
        TestMap map(hall);
        map.dungeon();
        CONFIGVARS.REPEATCOUNT = static_cast<int16_t>(c.repeatcount);
        repeatmove(6, map.level);
        EXPECT_EQ(player.x, 1 + c.steps) << c.repeatcount;
    }
}

// The water is at x = 6, so the walk ends at 5. With a creature at x = 3 it ends at 2, and the
// unchanged count shows that walking into it did not strike.
TEST(MovementWalk, StopsSilentlyAtCreaturesAndWater)
{
    TestMap map({"##########", "#@....~..#", "##########"});
    map.dungeon();
    repeatmove(6, map.level);
    EXPECT_EQ(player.x, 5);
    EXPECT_EQ(newest(), "You can't swim.");

    map.creature(3, 1);
    testmap::reset_player(1, 1);
    map.dungeon();
    int attacks = times_said("Hand attack!");
    repeatmove(6, map.level);
    EXPECT_EQ(player.x, 2);
    EXPECT_EQ(times_said("Hand attack!"), attacks); // no attack
}

// Stairs end a walk on their own square even though the floor goes on behind them. Hunger and
// newsight refuse it before the first step.
TEST(MovementWalk, StopsOnStairsAndRefusesWhenStarving)
{
    TestMap map({"##########", "#@..>....#", "##########"});
    map.dungeon();
    repeatmove(6, map.level);
    EXPECT_EQ(player.x, 4);

    testmap::reset_player(1, 1);
    map.dungeon();
    player.nutrition = 2000;
    repeatmove(6, map.level);
    EXPECT_EQ(player.x, 1);
    EXPECT_EQ(newest(), "Not now, you're starving!");
    // Nutrition is restored first, so that the second refusal can come from newsight alone.
    player.nutrition = 19200;
    player.newsight = 1;
    repeatmove(6, map.level);
    EXPECT_EQ(player.x, 1);
    EXPECT_EQ(newest(), "Not now, there're possible hostile monsters around");
}

} // namespace
