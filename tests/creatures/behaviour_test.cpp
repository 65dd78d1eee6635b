/*
 * Drives the creature code on small drawn maps and checks where creatures go, what they pay in
 * energy, what they hold and what the player is told. A typical test builds a TestMap, lights it,
 * places creatures with actor or owned, sets status flags, target or energy by hand, and then
 * calls one function such as move_monster or runs time slices through handle_monsters. The player
 * and the message log are globals that the tests set and read directly, so a test in which the
 * player should play no part moves him to the corner first. The last test puts the same rules to
 * work on generated levels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/direction.h"
#include "core/base/globals.h"
#include "creatures/behaviour.h"
#include "creatures/create.h"
#include "creatures/state/conditions.h"
#include "creatures/state/monster.h"
#include "creatures/state/path.h"
#include "creatures/state/races.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/experience.h"
#include "player/state/classes.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "support/said.h"
#include "support/test_map.h"
#include "ui/message.h"
#include "world/generate.h"
#include "world/state/level.h"
#include "world/turn.h"

namespace {

using testmap::TestMap;

std::string newest()
{
    // An empty log and a message without text both give an empty string, so callers can compare or
    // search the result without testing for null.
    const _msgnode *m = msg.newest();
    return m && m->text ? m->text : "";
}

// Light on every square, and every square in the player's view unless told otherwise.
void light_all(TestMap &map, bool inview = true)
{
    // The flags are or-ed in, so whatever a square already carries stays. Passing false for inview
    // does not take a square out of view; tests that need that clear SQ_INVIEW themselves.
    for (int y = 0; y < map.level->sizey; y++)
        for (int x = 0; x < map.level->sizex; x++)
            map.at(x, y).flags |= static_cast<uint16_t>(SQ_LIT | (inview ? SQ_INVIEW : 0));
}

// A creature that acts: Speed 100, Constitution 50, neutral, under the normal tactic.
_levmonster &actor(TestMap &map, int x, int y, uint8_t race = RACE_HUMAN)
{
    _levmonster &c = map.creature(x, y, race);
    // The first number is the initial value and the last the maximum. The loop covers Speed too,
    // which is why Speed is set after it; the other way round every actor would have Speed 50.
    for (int k = 0; k < 9; k++)
        c.stat[k] = {50, 0, 0, 0, 99};
    c.stat[STAT_SPD] = {100, 0, 0, 0, 180};
    c.tactic = TACTIC_NORMAL;
    // 6000 lies inside the peaceful band of 4000 to 8000, so an actor does not turn on the player
    // by itself. Tests that want a fight set ST_HOSTILE or another alignment.
    c.info.align = 6000;
    c.info.flags = npc_races[race].flags;
    c.room = -1;
    my_strcpy(c.info.name, npc_races[race].name, sizeof c.info.name);
    c.info.gender = GENDER_MALE;
    return c;
}

// A creature the game owns outright, so that it may die and be freed.
_levmonster &owned(TestMap &map, int x, int y)
{
    // Race flags, tactic and gender are not set here as they are in actor, and hit points stay as
    // monster_initnode leaves them. A test that depends on one of these has to set it.
    _levmonster *c = monster_initnode(map.level);
    c->x = static_cast<int16_t>(x);
    c->y = static_cast<int16_t>(y);
    for (int k = 0; k < 9; k++)
        c->stat[k] = {50, 0, 0, 0, 99};
    c->stat[STAT_SPD] = {100, 0, 0, 0, 180};
    my_strcpy(c->info.name, "human", sizeof c->info.name);
    c->info.align = 6000;
    return *c;
}

void kill(_levmonster &c)
{
    // The total in hp is stored apart from the body parts, so both have to go to zero. The
    // creature stays on the level's list until monster_checkstat or handle_monsters next deals
    // with it.
    for (_hpslot &p : c.hpslot)
        p.cur = 0;
    c.hp = 0;
}

struct Behaviour : ::testing::Test {
    void SetUp() override
    {
        // The tables are ready before a creature is built or a cost worked out. Classes and items
        // are left out here; the test on generated levels calls init_classes and inititems itself.
        init_tables();
        init_exptable();
        init_creaturetables();
    }
};

// Nine columns by seven rows, counted from 0: the floor runs from (1, 1) to (7, 5) and the player
// starts at (4, 3). Changing the size breaks the sight test, which uses x = 9 and y = 7 as the
// first squares off the level.
const std::vector<std::string> open_room = {
    "#########",
    "#.......#",
    "#.......#",
    "#...@...#",
    "#.......#",
    "#.......#",
    "#########",
};

// ---- Steps ---------------------------------------------------------------------------

TEST_F(Behaviour, AHostileCreatureStepsTowardsThePlayer)
{
    struct Case {
        int x, y;     // where it starts; the player is at (4, 3)
        int nx, ny;   // its first step
    } cases[] = {
        {1, 1, 2, 2}, // from the north-west, diagonally
        {7, 3, 6, 3}, // from the east, straight
        {4, 5, 4, 4}, // from the south
        {7, 5, 6, 4}, // from the south-east
        {4, 1, 4, 2}, // from the north
    };
    for (const Case &c : cases) {
        TestMap map(open_room);
        light_all(map);
        // Despite the variable's name this is a human, the default race of actor, which is why the
        // messages in these tests speak of a male human.
        _levmonster &orc = actor(map, c.x, c.y);
        orc.info.status |= ST_HOSTILE;
        // The tactic is part of the price of a step, so the expected cost below is worked out with
        // 4 as well. It is also the tactic a creature takes up when it turns hostile on sight.
        orc.tactic = 4;
        const int cost = move_monster(&orc, map.level);
        EXPECT_EQ(orc.x, c.nx) << "from " << c.x << "," << c.y;
        EXPECT_EQ(orc.y, c.ny) << "from " << c.x << "," << c.y;
        EXPECT_EQ(cost, calc_time(100, MONSTER_STEPTIME, 4));
    }
}

TEST_F(Behaviour, NextToThePlayerAHostileCreatureAttacksInsteadOfStepping)
{
    TestMap map(open_room);
    light_all(map);
    _levmonster &orc = actor(map, 5, 3);
    orc.info.status |= ST_HOSTILE;
    orc.energy = 1000;
    // The returned cost is not yet taken from the creature's energy. An attack does subtract its
    // own price inside the call, which is why energy is checked apart from cost.
    const int cost = move_monster(&orc, map.level);
    EXPECT_EQ(orc.x, 5);
    EXPECT_EQ(cost, calc_time(100, MONSTER_ACTTIME, TACTIC_NORMAL));
    // The blow itself is paid for on top of the step's cost, and aimed at the player.
    EXPECT_EQ(orc.energy, 1000 - calc_time(100, MONSTER_ACTTIME, TACTIC_NORMAL));
    // Finding the text at position 0 means the message starts with the attacker. The words between
    // attacker and victim are left open, as they depend on how the blow turns out.
    EXPECT_EQ(newest().rfind("The male human ", 0), 0u) << newest();
    EXPECT_NE(newest().find(" you"), std::string::npos) << newest();
}

TEST_F(Behaviour, ABlockedCreatureGoesAroundOrWaits)
{
    // A wall between it and the player: it takes the next free direction of its row.
    {
        // The creature at (1, 2) wants to go east to the player at (3, 2), but (2, 2) is wall.
        // South-east leads to (2, 3), which is open floor.
        TestMap map({"#######", "#.....#", "#.#@..#", "#.....#", "#######"});
        light_all(map);
        _levmonster &orc = actor(map, 1, 2);
        orc.info.status |= ST_HOSTILE;
        move_monster(&orc, map.level);
        EXPECT_EQ(orc.x, 2);
        EXPECT_EQ(orc.y, 3) << "east is walled, south-east is the next choice";
    }
    // Another creature on the square it wants: it waits, pays a step and grows more irritable.
    {
        // The three creatures stand in a corridor one square high, so the hunter at x = 3 cannot
        // walk round the one at x = 2 to reach its quarry at x = 1. The player is shut off in a
        // corridor of his own.
        TestMap map({"########", "#......#", "########", "#@.....#", "########"});
        light_all(map);
        _levmonster &quarry = actor(map, 1, 1);
        _levmonster &inway = actor(map, 2, 1);
        _levmonster &hunter = actor(map, 3, 1);
        hunter.info.status |= ST_HOSTILE;
        hunter.target = &quarry;
        hunter.energy = 1000;
        const int cost = move_monster(&hunter, map.level);
        EXPECT_EQ(hunter.x, 3);
        EXPECT_EQ(cost, calc_time(100, MONSTER_STEPTIME, TACTIC_NORMAL));
        EXPECT_EQ(hunter.info.temper, 1);
        EXPECT_EQ(hunter.energy, 1000) << "not its quarry: no attack";
        // Hunting the one in its way, the same step is an attack.
        hunter.target = &inway;
        // This relies on the first call having left the hunter in place with its full 1000 energy.
        // The target alone decides whether the creature ahead is an obstacle or a victim, and an
        // attack leaves temper at 1.
        EXPECT_EQ(move_monster(&hunter, map.level), calc_time(100, MONSTER_ACTTIME, TACTIC_NORMAL));
        EXPECT_EQ(hunter.energy, 1000 - calc_time(100, MONSTER_ACTTIME, TACTIC_NORMAL)) << "one blow";
        EXPECT_NE(newest().find("the male human"), std::string::npos) << newest();
        EXPECT_EQ(hunter.info.temper, 1);
    }
}

TEST_F(Behaviour, ACreatureThePlayerBlocksStepsAroundOrComplains)
{
    // In a corridor there is no way past: it stays, gives up its item and complains.
    {
        TestMap map({"#####", "#.@.#", "#####"});
        light_all(map);
        _levmonster &walker = actor(map, 3, 1);
        // A walker's goal is kept as two coordinates plus ST_ITEM, so the three are set together.
        // No item has to lie there for the walk itself; the goal at (1, 1) is just beyond the
        // player at (2, 1).
        walker.itemx = 1;
        walker.itemy = 1;
        walker.info.status |= ST_ITEM;
        const int cost = move_monster(&walker, map.level);
        EXPECT_EQ(walker.x, 3);
        EXPECT_EQ(cost, calc_time(100, MONSTER_STEPTIME, TACTIC_NORMAL));
        EXPECT_EQ(walker.info.temper, 1);
        // Giving up clears the flag as well as the coordinate, so the goal has to be set again
        // before the second call further down.
        EXPECT_FALSE(walker.info.status & ST_ITEM);
        EXPECT_EQ(walker.itemx, 0);
        EXPECT_EQ(newest(), "You are standing on the male human's way!");
        // With the walker's own square out of view the complaint no longer names it.
        map.at(3, 1).flags &= static_cast<uint16_t>(~SQ_INVIEW);
        walker.itemx = 1;
        walker.itemy = 1;
        walker.info.status |= ST_ITEM;
        move_monster(&walker, map.level);
        EXPECT_EQ(newest(), "Someone tries to get past of you.");
    }
    // In a room it steps around the player.
    {
        TestMap map(open_room);
        light_all(map);
        _levmonster &walker = actor(map, 5, 3);
        // The goal at (2, 3) lies straight west, behind the player at (4, 3). Going south-west
        // from (5, 3) gives (4, 4), and since a step was found neither the temper nor the goal
        // changes.
        walker.itemx = 2;
        walker.itemy = 3;
        walker.info.status |= ST_ITEM;
        move_monster(&walker, map.level);
        EXPECT_EQ(walker.x, 4);
        EXPECT_EQ(walker.y, 4) << "west is the player; the circling row goes on to the south-west";
        EXPECT_EQ(walker.info.temper, 0);
        EXPECT_TRUE(walker.info.status & ST_ITEM);
    }
}

TEST_F(Behaviour, StepFunctionsFollowTheirTables)
{
    TestMap map(open_room);
    struct Case {
        int dir;      // where the goal lies from (4, 3)
        int to, from; // the first direction of each table
    } cases[] = {
        {DIR_NORTH, 8, 1}, {DIR_SOUTH, 2, 7}, {DIR_WEST, 4, 9}, {DIR_EAST, 6, 7},
        {DIR_NORTHWEST, 7, 3}, {DIR_SOUTHWEST, 1, 9}, {DIR_NORTHEAST, 9, 1}, {DIR_SOUTHEAST, 3, 7},
    };
    player.x = 0; // out of the way
    for (const Case &c : cases) {
        // The goal is put two squares away in the given direction, so the first step towards it
        // stays inside the room. For north that is (4, 1): the approach returns 8 and ends on (4,
        // 2), the retreat returns 1 and ends on (3, 4).
        const int tx = 4 + 2 * move_dx[c.dir], ty = 3 + 2 * move_dy[c.dir];
        int16_t x = 4, y = 3;
        EXPECT_EQ(monster_moveTOtarget(map.level, &x, &y, tx, ty, false), c.to);
        EXPECT_EQ(x, 4 + move_dx[c.to]);
        EXPECT_EQ(y, 3 + move_dy[c.to]);
        // Both functions write the new square back through the pointers, so the start has to be
        // restored before the second call.
        x = 4, y = 3;
        EXPECT_EQ(monster_moveFROMtarget(map.level, &x, &y, tx, ty), c.from);
        EXPECT_EQ(x, 4 + move_dx[c.from]);
        EXPECT_EQ(y, 3 + move_dy[c.from]);
    }
    // Boxed in: the position stays and the last direction tried comes back (5 for a creature).
    TestMap box({"###", "#.#", "###"});
    int16_t x = 1, y = 1;
    EXPECT_EQ(monster_moveTOtarget(box.level, &x, &y, 1, 0, true), 2);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    actor(box, 1, 2); // on the wall square south, the last of the row
    // The last argument tells the two calls apart. With true a creature on the last square tried
    // turns the answer into DIR_NONE; with false the creature makes no difference and the
    // direction 2 comes back as it did for bare wall.
    EXPECT_EQ(monster_moveTOtarget(box.level, &x, &y, 1, 0, true), DIR_NONE);
    EXPECT_EQ(monster_moveTOtarget(box.level, &x, &y, 1, 0, false), 2);
}

TEST_F(Behaviour, DoorsAreOpenedExceptByAnimals)
{
    // The gorilla opens the door just as the human does, so of these three the cat is the one that
    // stays shut in. Its cost of 0 means that nothing was done.
    for (uint8_t race : {RACE_HUMAN, RACE_GORILLA, RACE_CAT}) {
        TestMap map({"#######", "#.+.@.#", "#######"});
        light_all(map);
        _levmonster &c = actor(map, 1, 1, race);
        c.info.status |= ST_HOSTILE;
        const int cost = move_monster(&c, map.level);
        EXPECT_EQ(c.x, 1) << "opening is the whole action";
        if (race == RACE_CAT) {
            EXPECT_EQ(cost, 0);
            EXPECT_EQ(map.at(2, 1).type, TER_DOOR);
        } else {
            EXPECT_EQ(cost, calc_time(100, MONSTER_ACTTIME, TACTIC_NORMAL)) << npc_races[race].name;
            EXPECT_EQ(map.at(2, 1).type, TER_OPENDOOR) << npc_races[race].name;
        }
    }
}

TEST_F(Behaviour, AStuckCreaturePaysForStepsWithoutMoving)
{
    TestMap map(open_room);
    light_all(map);
    _levmonster &orc = actor(map, 1, 1);
    orc.info.status |= ST_HOSTILE | ST_STUCK;
    // The message is looked for after all twenty tries, not after a particular one, while the full
    // price of a step is due every time.
    for (int k = 0; k < 20; k++)
        EXPECT_EQ(move_monster(&orc, map.level), calc_time(100, MONSTER_STEPTIME, TACTIC_NORMAL));
    EXPECT_EQ(orc.x, 1);
    EXPECT_EQ(orc.y, 1);
    EXPECT_TRUE(said("The male human seems unable to move!"));
}

TEST_F(Behaviour, WanderingWalksOnInCorridorsAndTurnsInRooms)
{
    TestMap map({"##########", "#........#", "##########"});
    _levmonster &c = actor(map, 1, 1);
    player.x = 0;
    player.y = 0;
    // Setting the direction beforehand keeps chance out of the first step. Seven steps east lead
    // from x = 1 to x = 8, the last open square, and the eighth call finds wall and turns.
    c.wanderdir = DIR_EAST;
    for (int k = 0; k < 7; k++)
        move_monster(&c, map.level);
    EXPECT_EQ(c.x, 8);
    EXPECT_EQ(c.wanderdir, DIR_EAST);
    move_monster(&c, map.level);
    EXPECT_EQ(c.x, 7) << "at the end of the corridor it turns back";
    EXPECT_EQ(c.wanderdir, DIR_WEST);

    TestMap room(open_room);
    // The new map put the player on (4, 3), the very square this creature starts on, so he has to
    // be moved away again.
    player.x = 0;
    player.y = 0;
    _levmonster &r = actor(room, 4, 3);
    r.wanderdir = DIR_EAST;
    move_monster(&r, room.level);
    EXPECT_EQ(r.x, 5);
    // In the middle of the room all eight neighbours are open, while a corridor square has two at
    // the most. A direction of 0 stands for none chosen yet.
    EXPECT_EQ(r.wanderdir, 0) << "with more than four open neighbours a new direction comes next";
}

TEST_F(Behaviour, AConfusedCreatureWandersAndRecovers)
{
    TestMap map({"###############", "#.............#", "#.............#", "#.............#",
                 "#......@......#", "#.............#", "#.............#", "###############"});
    light_all(map);
    _levmonster &orc = actor(map, 1, 4);
    orc.info.status |= ST_HOSTILE;
    cond_add(&orc.conds, COND_CONFUSED, 60);
    // A fixed seed makes the confused walk the same on every run.
    RC4RandomSetSeed(7);
    int towards = 0, steps = 0;
    int last = std::abs(orc.x - player.x) + std::abs(orc.y - player.y);
    while (cond_check(orc.conds, COND_CONFUSED) > 0 && steps < 100) {
        handle_monsters(map.level, 1);
        const int d = std::abs(orc.x - player.x) + std::abs(orc.y - player.y);
        // The turn counter grows when the creature acts, so slices in which it merely gathers
        // energy are not taken for steps that failed to come closer.
        if (orc.turns > static_cast<uint32_t>(steps)) {
            steps++;
            towards += d < last;
            last = d;
        }
    }
    // Without this lower limit the next check could pass on a walk too short to show anything.
    // That check asks for at least one step that did not bring the creature closer.
    EXPECT_GT(steps, 3);
    EXPECT_LT(towards, steps) << "confused, it does not simply close in";
    EXPECT_TRUE(said("The male human looks much more stable now."));
    // A condition that has run out is taken off the list, not kept there with nothing left on it.
    EXPECT_EQ(orc.conds, nullptr);

    // Recovered, every step closes in until it is next to the player.
    for (int k = 0; k < 200 && distance(orc.x, orc.y, player.x, player.y) > 1; k++) {
        const int before = distance(orc.x, orc.y, player.x, player.y);
        // As above, only slices with an action are judged; in the others the distance cannot
        // shrink. The outer limit of 200 slices ends the loop if the creature gets stuck.
        const uint32_t turns = orc.turns;
        handle_monsters(map.level, 1);
        if (orc.turns > turns) {
            EXPECT_LT(distance(orc.x, orc.y, player.x, player.y), before);
        }
    }
    EXPECT_LE(distance(orc.x, orc.y, player.x, player.y), 1);
}

// ---- Fleeing -------------------------------------------------------------------------

TEST_F(Behaviour, AHurtCreatureFleesAndComesBackWhenHealthier)
{
    struct Case {
        // The limits lie between 9 and 8 for a body of 20 and between 7 and 6 for a head of 10.
        // One bad part is enough: a whole body does not make up for a head at 6.
        int head, body; // of 10 and 20
        bool flees;
    } cases[] = {
        {10, 9, false}, {10, 8, true}, {7, 20, false}, {6, 20, true}, {0, 0, true},
    };
    for (const Case &c : cases) {
        TestMap map(open_room);
        _levmonster &orc = actor(map, 5, 3);
        orc.hpslot[BP_HEAD].cur = static_cast<int16_t>(c.head);
        orc.hpslot[BP_BODY].cur = static_cast<int16_t>(c.body);
        monster_shouldflee(map.level, &orc);
        EXPECT_EQ((orc.info.status & ST_FLEEING) != 0, c.flees) << c.head << "/" << c.body;
        EXPECT_EQ(orc.tactic, c.flees ? 1 : TACTIC_NORMAL);
    }

    TestMap map(open_room);
    light_all(map);
    _levmonster &orc = actor(map, 5, 3);
    orc.info.status |= ST_HOSTILE;
    orc.hpslot[BP_BODY].cur = 5;
    monster_shouldflee(map.level, &orc);
    EXPECT_EQ(newest(), "The male human flees.");
    move_monster(&orc, map.level);
    // Seen from (5, 3) the player lies west, and the retreat table tested above answers west with
    // 9, north-east, which gives (6, 2).
    EXPECT_EQ(orc.x, 6);
    EXPECT_EQ(orc.y, 2) << "away from the player to the north-east first";
    move_monster(&orc, map.level);
    EXPECT_GT(distance(orc.x, orc.y, player.x, player.y), 2);

    orc.hpslot[BP_BODY].cur = 11;
    // A false result means the creature lives on; a dead one gives true, as the test of a death in
    // view shows. The same call also ends the flight, here with the body back at 11 of 20.
    EXPECT_FALSE(monster_checkstat(&orc, map.level));
    EXPECT_FALSE(orc.info.status & ST_FLEEING);
    EXPECT_EQ(newest(), "The male human looks healthier.");
    EXPECT_EQ(orc.tactic, 1) << "the tactic stays as it was";
}

// ---- Noticing ------------------------------------------------------------------------

TEST_F(Behaviour, OnlyCreaturesOutsideThePeacefulBandTurnHostileOnSight)
{
    struct Case {
        // The band includes both ends: 4000 and 8000 stay peaceful, 3999 and 8001 do not. The last
        // two rows show that RACE_PEACEFUL or a special of 2 keeps the peace even at alignment 0.
        int16_t align;
        uint32_t flags;
        uint32_t special;
        bool hostile;
    } cases[] = {
        {3999, 0, 0, true},
        {4000, 0, 0, false},
        {8000, 0, 0, false},
        {8001, 0, 0, true},
        {0, RACE_PEACEFUL, 0, false},
        {0, 0, 2, false},
    };
    for (const Case &c : cases) {
        TestMap map(open_room);
        light_all(map);
        _levmonster &orc = actor(map, 1, 1);
        orc.info.align = c.align;
        // This replaces the flags actor copied from the race table, so that each row decides alone
        // whether the race counts as peaceful.
        orc.info.flags = c.flags;
        orc.special = c.special;
        orc.info.temper = 100; // any roll is below it
        orc.itemx = 3;         // busy with nothing to look for
        EXPECT_EQ(monster_noticestuff(&orc, map.level), c.hostile) << c.align;
        EXPECT_EQ((orc.info.status & ST_HOSTILE) != 0, c.hostile) << c.align;
        if (c.hostile) {
            // A hostile creature without a target is after the player; other creatures are hunted
            // through the pointer.
            EXPECT_EQ(orc.target, nullptr);
            EXPECT_EQ(orc.tactic, 4);
            EXPECT_EQ(orc.itemx, 0);
            EXPECT_EQ(newest(), "The male human gets angry with you!");
        }
    }
}

TEST_F(Behaviour, InTheDarkNothingIsNoticed)
{
    TestMap map(open_room);
    _levmonster &orc = actor(map, 2, 2);
    orc.info.temper = 100;
    invnode *dagger = inv_createitem(&map.level->items, &weapons[WEAPON_DAGGER], 1);
    dagger->x = 6;
    dagger->y = 4;
    // The first alignment would leave the creature free to notice the dagger, the second to turn
    // on the player. In the dark neither happens, and its status stays 0.
    for (int16_t align : {int16_t{6000}, int16_t{0}}) {
        orc.info.align = align;
        EXPECT_FALSE(monster_noticestuff(&orc, map.level));
    }
    EXPECT_EQ(orc.info.status, 0u);

    // Lit but not in the player's view: what a creature notices depends on the light, not on
    // whether the player sees the place.
    light_all(map, false);
    orc.info.align = 6000;
    // The result tells whether the creature turned hostile. Spotting the dagger gives false
    // although it sets ST_ITEM and the goal.
    EXPECT_FALSE(monster_noticestuff(&orc, map.level));
    EXPECT_TRUE(orc.info.status & ST_ITEM);
    EXPECT_EQ(orc.itemx, 6);
    EXPECT_EQ(orc.itemy, 4);
    orc.info.align = 0;
    EXPECT_TRUE(monster_noticestuff(&orc, map.level));
    EXPECT_TRUE(orc.info.status & ST_HOSTILE);
    EXPECT_FALSE(orc.info.status & ST_ITEM) << "turning hostile drops the item";
}

TEST_F(Behaviour, CreaturesOfDifferentAlignmentFallOut)
{
    TestMap map({"#########", "#.......#", "#.......#", "#########", "#@......#", "#########"});
    light_all(map);
    _levmonster &orc = actor(map, 2, 2);
    // It stands nearer than the elf and has the same alignment, so race is the one thing that can
    // make the creature pass it over.
    actor(map, 4, 2).info.align = 12000; // its own race
    _levmonster &elf = actor(map, 6, 2, 2);
    orc.info.align = 0;
    orc.info.temper = 90;
    elf.info.align = 12000;
    orc.itemx = 1;
    EXPECT_TRUE(monster_noticestuff(&orc, map.level));
    EXPECT_EQ(orc.target, &elf) << "the one of its own race is passed over, the player is behind a wall";
    EXPECT_EQ(newest(), "The male human gets angry with the male high elf");
}

TEST_F(Behaviour, GettingAngry)
{
    TestMap map(open_room);
    light_all(map);
    _levmonster &orc = actor(map, 2, 2);
    _levmonster &keeper = actor(map, 3, 2);
    // The path is there so that a later check can show it is thrown away once the creature gets
    // angry.
    path_insert(&orc.path, _coord{3, 3, 0});
    monster_getangry(map.level, &orc, &orc);
    EXPECT_EQ(orc.info.status, 0u);
    EXPECT_EQ(newest(), "Error: monster_getangry() trying to make monster angry with itself!");

    keeper.info.status |= ST_SHOPKEEPER;
    // A null opponent stands for the player. A shopkeeper's anger at him is marked on the keeper
    // itself, while anger at another creature marks that creature as a thief and makes it the
    // target.
    monster_getangry(map.level, &keeper, nullptr);
    EXPECT_TRUE(keeper.info.status & ST_KEEPERANGRY);
    monster_getangry(map.level, &keeper, &orc);
    EXPECT_TRUE(orc.info.status & ST_THIEF);
    EXPECT_EQ(keeper.target, &orc);

    // Taking the keeper's square out of view is enough to turn the message into a distant cry,
    // though the creature getting angry is still in view.
    map.at(3, 2).flags &= static_cast<uint16_t>(~SQ_INVIEW);
    monster_getangry(map.level, &orc, &keeper);
    EXPECT_EQ(newest(), "You hear a distant cry.");
    EXPECT_EQ(orc.path, nullptr);
    const uint8_t before = msg.size();
    // The same call again: the target is already the keeper, so the log must not grow.
    monster_getangry(map.level, &orc, &keeper);
    EXPECT_EQ(msg.size(), before) << "already angry with it: nothing more is said";
}

TEST_F(Behaviour, ACreatureThatSeesAnItemFetchesAndWieldsIt)
{
    TestMap map(open_room);
    light_all(map);
    player.x = 0;
    player.y = 0;
    _levmonster &orc = actor(map, 1, 1);
    invnode *dagger = inv_createitem(&map.level->items, &weapons[WEAPON_DAGGER], 1);
    dagger->x = 5;
    dagger->y = 4;
    // The curse is lifted so that the result does not hang on how the dagger was created.
    dagger->item.flags &= ~ITEM_CURSED;
    ASSERT_EQ(dagger->item.category, CAT_ONEHANDED);
    // The loop stops in the slice in which the item is picked up, so the position checked
    // afterwards is the square where the dagger lay. The limit ends a run in which it is not
    // fetched.
    for (int k = 0; k < 200 && !orc.inv.first; k++)
        handle_monsters(map.level, 1);
    ASSERT_NE(orc.inv.first, nullptr);
    EXPECT_EQ(orc.x, 5);
    EXPECT_EQ(orc.y, 4);
    EXPECT_EQ(map.level->items.first, nullptr);
    EXPECT_FALSE(orc.info.status & ST_ITEM);
    // The hand points at the node in the creature's own inventory, so a wielded item remains part
    // of what it carries.
    EXPECT_EQ(orc.equip[EQ_RIGHTHAND].item, orc.inv.first);
    EXPECT_TRUE(said("The male human just took something."));

    // Animals leave items where they are.
    TestMap other(open_room);
    light_all(other);
    _levmonster &cat = actor(other, 1, 1, RACE_CAT);
    invnode *bone = inv_createitem(&other.level->items, &weapons[WEAPON_DAGGER], 1);
    bone->x = 3;
    bone->y = 1;
    monster_noticestuff(&cat, other.level);
    EXPECT_FALSE(cat.info.status & ST_ITEM);
    // Even when handed the item directly the cat does not take it, so the refusal does not rest on
    // its failing to notice things.
    EXPECT_FALSE(monster_get(other.level, &cat, bone));
}

// ---- Sight ---------------------------------------------------------------------------

TEST_F(Behaviour, CanSeeAlongALineOfOpenLitSquares)
{
    TestMap map({"##########", "#........#", "#...#....#", "#........#", "##########"});
    light_all(map, false);
    struct Case {
        // The result is the number of steps along the longer axis, or 0 when nothing is seen: from
        // (1, 1) to (8, 2) it is 7. The distance has to be below the range, so 7 steps with a
        // range of 7 give 0.
        int x1, y1, x2, y2, range;
        bool needlight;
        int result;
    } cases[] = {
        {1, 1, 8, 1, 10, true, 7},  // along the top row
        {1, 2, 8, 2, 10, true, 0},  // the pillar is in the way
        {1, 1, 8, 2, 10, true, 7},  // past the pillar's corner
        {1, 1, 8, 3, 10, true, 0},  // through the pillar
        {1, 1, 8, 1, 7, true, 0},   // out of range
        {2, 2, 2, 2, 10, true, 0},  // its own square
        {1, 1, 1, 3, 10, true, 2},  // straight down
        {8, 2, 1, 1, 10, true, 7},  // the other way round
    };
    for (const Case &c : cases)
        EXPECT_EQ(cansee(map.level, c.x1, c.y1, c.x2, c.y2, c.range, c.needlight), c.result)
            << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;

    map.at(4, 1).flags &= static_cast<uint16_t>(~SQ_LIT);
    EXPECT_EQ(cansee(map.level, 1, 1, 8, 1, 10, true), 0) << "a dark square on the way";
    EXPECT_EQ(cansee(map.level, 1, 1, 8, 1, 10, false), 7);
    // The middle square is lit again before the far one is darkened, so that a change in the
    // result can be put down to a single square.
    map.at(4, 1).flags |= SQ_LIT;
    map.at(8, 1).flags &= static_cast<uint16_t>(~SQ_LIT);
    EXPECT_EQ(cansee(map.level, 1, 1, 8, 1, 10, true), 7) << "the square looked at is not tested";
    map.at(1, 1).flags &= static_cast<uint16_t>(~SQ_LIT);
    EXPECT_EQ(cansee(map.level, 1, 1, 8, 1, 10, true), 0) << "the viewer's own square is";
}

TEST_F(Behaviour, SightAndStepsOffTheLevelTouchNothingOutside)
{
    TestMap map(open_room);
    light_all(map);
    EXPECT_EQ(cansee(map.level, -1, 2, 3, 3, 10, true), 0);
    EXPECT_EQ(newest(), "ERROR!! Something is over level boundaries!");
    // On this 9 by 7 map x = 9 and, in the next check, y = 7 are one past the last column and row.
    // A target off the level is refused just like a viewer off it.
    EXPECT_EQ(cansee(map.level, 2, 2, 9, 3, 10, true), 0);
    EXPECT_EQ(cansee(map.level, 2, 2, 3, 7, 10, true), 0);

    // Creatures standing outside the level or in its walls live through many turns. A hunter
    // finds no step; a wanderer's step is held inside the level's border and so brings it back in.
    _levmonster &lost = actor(map, -3, 90);
    lost.info.status |= ST_HOSTILE;
    _levmonster &edge = actor(map, 200, 3);
    _levmonster &corner = actor(map, 8, 6);
    corner.energy = 5000;
    for (int k = 0; k < 50; k++)
        handle_monsters(map.level, 3);
    EXPECT_EQ(lost.x, -3);
    EXPECT_EQ(lost.y, 90);
    // In 150 slices at Speed 100 the first ten bring the 1000 energy needed to act. From then on
    // each slice is a turn, since a failed step costs nothing, which makes 141.
    EXPECT_GT(lost.turns, 100u) << "a step that finds nothing costs nothing";
    for (const _levmonster *c : {&edge, &corner}) {
        EXPECT_TRUE(ispassable(map.level, c->x, c->y)) << c->x << "," << c->y;
        EXPECT_GT(c->turns, 10u);
    }
}

// ---- Energy, healing, death ----------------------------------------------------------

TEST_F(Behaviour, EnergyComesBySpeedAndActionsSpendIt)
{
    TestMap map(open_room);
    player.x = 0;
    player.y = 0;
    _levmonster &fast = actor(map, 2, 2);
    _levmonster &slow = actor(map, 6, 2);
    fast.stat[STAT_SPD].initial = 150;
    slow.stat[STAT_SPD].initial = 50;
    // Each slice adds the creature's Speed to its energy, and it acts at 1000. Six slices of 150
    // make 900, which is not enough; the seventh makes 1050, and the step is paid from that.
    handle_monsters(map.level, 6);
    EXPECT_EQ(fast.turns, 0u);
    EXPECT_EQ(fast.energy, 900);
    handle_monsters(map.level, 1);
    EXPECT_EQ(fast.turns, 1u);
    EXPECT_EQ(fast.energy, 1050 - calc_time(150, MONSTER_STEPTIME, TACTIC_NORMAL));
    EXPECT_EQ(slow.turns, 0u);
    EXPECT_EQ(slow.energy, 350);
    // Together with the seven before, these make twenty slices of 50, exactly 1000, so the slow
    // creature acts in the very last one.
    handle_monsters(map.level, 13);
    EXPECT_EQ(slow.turns, 1u);
}

TEST_F(Behaviour, EnergyOfACreatureThatCannotActDoesNotWrap)
{
    // Walled into solid rock: no step it tries is ever taken, so none costs anything.
    TestMap map({"#####", "#####", "#####"});
    _levmonster &stuck = actor(map, 2, 1);
    stuck.stat[STAT_SPD].initial = 180;
    for (int k = 0; k < 300; k++)
        handle_monsters(map.level, 3);
    // 900 slices of 180 would add up to 162000, far past what a signed 16-bit number holds, so the
    // energy stops at 32767.
    EXPECT_EQ(stuck.energy, 32767);
    // Five slices give 900, too little to act; the sixth gives 1080. That leaves 895 of the 900
    // slices with a turn.
    EXPECT_EQ(stuck.turns, 300u * 3 - 5) << "it keeps trying every slice once it has enough";
}

TEST_F(Behaviour, RegenerationCountsOnlyWhileHurt)
{
    TestMap map(open_room);
    _levmonster &orc = actor(map, 2, 2);
    EXPECT_FALSE(monster_regenerate(map.level, &orc, 100, 50));
    EXPECT_EQ(orc.regen, 0u) << "at full health nothing is counted";

    orc.hpslot[BP_LEGS].cur = 10;
    // Changing a body part by hand does not change the total, so it is worked out again before
    // healing starts.
    orc.hp = calculate_totalhp(orc.hpslot);
    // Constitution 50 heals a point every 13500 of the player's speed times slices.
    monster_regenerate(map.level, &orc, 100, 134);
    EXPECT_EQ(orc.hpslot[BP_LEGS].cur, 10);
    EXPECT_EQ(orc.regen, 13400u);
    monster_regenerate(map.level, &orc, 100, 1);
    EXPECT_EQ(orc.hpslot[BP_LEGS].cur, 11);
    EXPECT_EQ(orc.regen, 0u);
    // The legs went from 10 to 11 and the other parts are untouched, so the total of 71 shows that
    // healing keeps hp in step with the parts.
    EXPECT_EQ(orc.hp, 20 + 10 + 15 + 15 + 11);
}

TEST_F(Behaviour, ADeadCreatureIsRemovedAndForgottenByThoseHuntingIt)
{
    // Both list orders: the hunter acting before and after its dead target.
    for (bool hunter_first : {true, false}) {
        TestMap map(open_room);
        _levmonster *hunter = nullptr, *victim = nullptr;
        if (hunter_first) {
            // The order of creation sets the order in the level's list: the one made last is the
            // first to act.
            victim = &owned(map, 6, 2);
            hunter = &owned(map, 2, 2);
        } else {
            hunter = &owned(map, 2, 2);
            victim = &owned(map, 6, 2);
        }
        // The hunter needs hit points of its own to outlive the two slices, since owned does not
        // fill them in.
        calculate_hp(hunter->hpslot, 20, RACE_HUMAN);
        hunter->hp = calculate_totalhp(hunter->hpslot);
        hunter->info.status |= ST_HOSTILE | ST_FLEEING;
        hunter->target = victim;
        // With 990 the first slice already takes it past 1000, so the hunter acts in the same
        // slice in which its target is removed, the moment when a stale pointer would do harm.
        hunter->energy = 990;
        kill(*victim);
        inv_createitem(&victim->inv, &weapons[WEAPON_DAGGER], 1);

        handle_monsters(map.level, 2);
        // From here on the victim is off the list and its pointer must not be read; the checks
        // look at the hunter and the level instead.
        EXPECT_EQ(map.level->monsters, hunter);
        EXPECT_EQ(hunter->next, nullptr);
        EXPECT_EQ(hunter->target, nullptr);
        EXPECT_FALSE(hunter->info.status & (ST_HOSTILE | ST_FLEEING));
        // The map is unlit and out of view, so the death is reported without a name.
        EXPECT_TRUE(said("Someone died!"));
        ASSERT_NE(map.level->items.first, nullptr) << "what it carried lies where it died";
        EXPECT_EQ(map.level->items.first->x, 6);
        EXPECT_EQ(map.level->items.first->y, 2);
    }
}

TEST_F(Behaviour, ADeathInViewIsNamed)
{
    TestMap map(open_room);
    light_all(map);
    _levmonster &orc = owned(map, 2, 2);
    orc.info.gender = GENDER_FEMALE;
    kill(orc);
    // True means dead and removed, so the reference must not be used after this line.
    EXPECT_TRUE(monster_checkstat(&orc, map.level));
    EXPECT_TRUE(said("The female human dies!"));
    EXPECT_EQ(map.level->monsters, nullptr);
}

// ---- Items and experience ------------------------------------------------------------

TEST_F(Behaviour, ItemsAreRatedByMaterialAndValuablesAboveAll)
{
    _Sitemdata coin{};
    coin.category = CAT_VALUABLE;
    EXPECT_EQ(monster_rateitem(&coin), 1000);
    _Sitemdata sword{};
    sword.category = CAT_ONEHANDED;
    sword.material = MATERIAL_MITHRIL;
    const _Tmaterial &m = materials[MATERIAL_MITHRIL];
    // The worth of a weapon comes from its material alone. Mithril is compared through the table,
    // so the test still holds when its numbers are changed.
    EXPECT_EQ(monster_rateitem(&sword), m.rarity + m.bonus + m.hitmod);
    sword.material = MATERIAL_NONE;
    EXPECT_EQ(monster_rateitem(&sword), 0);
    sword.material = 999;
    EXPECT_EQ(monster_rateitem(&sword), 0) << "a material beyond the table is read as none";

    _Sinventory inv{};
    _Sitemdata a = sword, b = sword, c = sword;
    a.material = MATERIAL_IRON;
    b.material = MATERIAL_MITHRIL;
    c.material = MATERIAL_MITHRIL;
    c.type = WPN_AXE;
    invnode *nc = inv_createitem(&inv, &c, 1);
    invnode *nb = inv_createitem(&inv, &b, 1);
    inv_createitem(&inv, &a, 1);
    // The two mithril swords differ in type and must not be joined into one pile, or the search by
    // type below would prove nothing.
    ASSERT_NE(nb, nc);
    invnode *first_mithril = nullptr;
    // The first mithril node is looked up by walking the list, so the test does not depend on
    // which end new items are added to.
    for (invnode *n = inv.first; n; n = n->next)
        if (n->item.material == MATERIAL_MITHRIL && !first_mithril)
            first_mithril = n;
    // A type of -1 accepts every type within the category; a given type narrows the search, and no
    // match gives null.
    EXPECT_EQ(inv_findbestitem(&inv, CAT_ONEHANDED, -1), first_mithril) << "ties go to the first";
    EXPECT_EQ(inv_findbestitem(&inv, CAT_ONEHANDED, WPN_AXE), nc);
    EXPECT_EQ(inv_findbestitem(&inv, CAT_TWOHANDED, -1), nullptr);
    // The inventory is a local that belongs to no creature or level, so its nodes are released by
    // hand.
    inv_removeall(&inv, nullptr);
}

TEST_F(Behaviour, WieldingOneAndTwoHandedWeapons)
{
    TestMap map(open_room);
    _levmonster &orc = actor(map, 2, 2);
    _Sitemdata knife{};
    knife.category = CAT_ONEHANDED;
    my_strcpy(knife.name, "knife", sizeof knife.name);
    _Sitemdata pike = knife;
    pike.category = CAT_TWOHANDED;
    invnode *knives = inv_createitem(&orc.inv, &knife, 3);
    EXPECT_TRUE(monster_equip(map.level, &orc, knives));
    invnode *right = orc.equip[EQ_RIGHTHAND].item;
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->count, 1u) << "one is split off the pile";
    EXPECT_EQ(right->slot, EQ_RIGHTHAND);
    // The pile is passed again, not the knife already held: of three knives two end up in the
    // hands and one is left over, which the third call finds no room for.
    EXPECT_TRUE(monster_equip(map.level, &orc, knives));
    EXPECT_NE(orc.equip[EQ_LEFTHAND].item, nullptr);
    EXPECT_FALSE(monster_equip(map.level, &orc, knives)) << "both hands are full";

    invnode *pikes = inv_createitem(&orc.inv, &pike, 1);
    // The pike needs both hands, so a single knife that cannot be put away is enough to stop it.
    // The curse sits on the left knife to show that the second hand is tested too.
    orc.equip[EQ_LEFTHAND].item->item.flags |= ITEM_CURSED;
    EXPECT_FALSE(monster_equip(map.level, &orc, pikes)) << "a cursed knife will not leave the hand";
    orc.equip[EQ_LEFTHAND].item->item.flags &= ~ITEM_CURSED;
    EXPECT_TRUE(monster_equip(map.level, &orc, pikes));
    EXPECT_EQ(orc.equip[EQ_RIGHTHAND].item, pikes);
    EXPECT_EQ(orc.equip[EQ_LEFTHAND].item, nullptr);
    // The empty left hand holds no item but names the hand that uses it. That mark is what keeps a
    // second weapon out, so putting the pike away has to clear it, as checked below.
    EXPECT_EQ(orc.equip[EQ_LEFTHAND].reserved, EQ_RIGHTHAND);
    EXPECT_EQ(right->slot, -1);
    EXPECT_TRUE(monster_unequip(map.level, &orc, right)) << "not equipped: nothing to put away";
    EXPECT_FALSE(monster_unequip(map.level, &orc, pikes));
    EXPECT_EQ(orc.equip[EQ_LEFTHAND].reserved, 0);
    EXPECT_EQ(pikes->slot, -1);

    // Choosing: the two-handed weapon wins over the one-handed ones.
    EXPECT_TRUE(monster_useitems(map.level, &orc));
    EXPECT_EQ(orc.equip[EQ_RIGHTHAND].item, pikes);
    EXPECT_FALSE(monster_useitems(map.level, &orc)) << "already wielded";
}

TEST_F(Behaviour, AKillIsWorthTheVictimsLevelTimesItsRace)
{
    TestMap map(open_room);
    _levmonster &orc = actor(map, 2, 2);
    _levmonster &rat = actor(map, 3, 2, RACE_SPIDER);
    rat.info.level = 3;
    orc.info.level = 1;
    orc.exp = 0;
    orc.info.status |= ST_HOSTILE | ST_FLEEING;
    orc.target = &rat;
    monster_gainedexperience(map.level, &orc, &rat);
    // Level 3 times the spider's entry in the race table. Since the victim was also the target,
    // the hunt ends along with the kill.
    EXPECT_EQ(orc.exp, 3 * npc_races[RACE_SPIDER].exp);
    EXPECT_EQ(orc.target, nullptr);
    EXPECT_FALSE(orc.info.status & (ST_HOSTILE | ST_FLEEING));
    player.level = 2;
    // A null victim stands for the player, worth his level of 2 times the human entry, added to
    // what was earned before.
    monster_gainedexperience(map.level, &orc, nullptr);
    EXPECT_EQ(orc.exp, 3 * npc_races[RACE_SPIDER].exp + 2 * npc_races[RACE_HUMAN].exp);
}

TEST_F(Behaviour, RoomsAreFoundBorderIncluded)
{
    TestMap map(open_room);
    // The two rooms share column 4, so (4, 3) lies in both and the first one, number 0, wins. At x
    // = 5 only the second fits, and x = 40 lies in neither, which gives -1.
    map.room("hall", 0, 0, 4, 3);
    map.room("east", 4, 0, 8, 6);
    _levmonster &c = actor(map, 4, 3);
    EXPECT_TRUE(monster_checkroom(map.level, &c));
    EXPECT_EQ(c.room, 0);
    c.x = 5;
    monster_checkroom(map.level, &c);
    EXPECT_EQ(c.room, 1);
    c.x = 40;
    EXPECT_FALSE(monster_checkroom(map.level, &c));
    EXPECT_EQ(c.room, -1);
}

TEST_F(Behaviour, ATurnOfThePlayerIsATurnOfTheCreatures)
{
    TestMap map(open_room);
    light_all(map);
    _levmonster &orc = actor(map, 1, 1);
    orc.info.status |= ST_HOSTILE;
    orc.energy = 300;
    // The player's timer is 800 short of 1000, which takes eight slices at his Speed of 100. The
    // creature goes from 300 to 1000 within them and takes one step, diagonally towards the
    // player.
    player.timer = static_cast<int16_t>(1000 - 800);
    game_passturn(map.level, false, false);
    EXPECT_EQ(orc.turns, 1u) << "eight slices of speed 100 bring it to act";
    EXPECT_EQ(orc.x, 2);
    EXPECT_EQ(orc.y, 2);
    EXPECT_EQ(orc.light, 4);
}

// ---- A whole level ---------------------------------------------------------------------

TEST_F(Behaviour, OnGeneratedLevelsCreaturesKeepToOpenSquaresOfTheirOwn)
{
    init_classes();
    inititems();
    // The level to be generated is number 2 and points to a neighbour above and one below. They
    // are declared outside the loop because the definition is used again for every seed.
    _dungeonleveldef above{"above", 1, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    _dungeonleveldef below{"below", 3, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    _dungeonleveldef here{"here", 2, 0, LEVEL_RANDOM, 0, 0, 0, &above, &below, nullptr, nullptr};
    for (uint32_t seed : {1u, 2u, 3u}) {
        // The one-square map only sets up the player and a level to work with; its content is
        // freed below before createlevel fills the same level anew.
        TestMap map({"@"});
        player.dlevdef = &here;
        player.arrival = STAIR_DOWN;
        player.level = 4;
        player.light = 6;
        // Both random sources are seeded, the game's own generator and the C library's, so that a
        // failure can be repeated from the seed it prints.
        RC4RandomSetSeed(seed);
        std::srand(seed);
        freelevel(map.level);
        ASSERT_TRUE(createlevel(map.level));
        for (int k = 0; k < 20; k++) {
            // Adding 1 to a number below sizex - 2 leaves out the border column on either side;
            // the next line does the same for the rows.
            const int x = 1 + RANDU(static_cast<uint16_t>(map.level->sizex - 2));
            const int y = 1 + RANDU(static_cast<uint16_t>(map.level->sizey - 2));
            // These are twenty tries, not twenty creatures: a square that is solid or taken is
            // skipped.
            if (ispassable(map.level, x, y) && !istheremonster(map.level, x, y))
                monster_add(map.level, x, y, 0);
        }
        // The player in the middle of it all, in the light of a lantern; the first creatures
        // are hostile, the rest wander.
        for (_levmonster *m = map.level->monsters; m; m = m->next)
            if (!istheremonster(map.level, m->x + 1, m->y) && ispassable(map.level, m->x + 1, m->y)) {
                // The loop runs on after a match, so the player ends up beside the last creature
                // in the list that has a free square to its east.
                player.x = static_cast<int16_t>(m->x + 1);
                player.y = m->y;
            }
        // The count goes on past the first five and is used again at the end as the number of
        // creatures.
        int n = 0;
        for (_levmonster *m = map.level->monsters; m; m = m->next)
            if (n++ < 5)
                m->info.status |= ST_HOSTILE;
        std::vector<std::pair<int, int>> start;
        // Kept in list order, because the comparison at the end pairs start[k] with the k-th
        // creature of the list.
        for (_levmonster *m = map.level->monsters; m; m = m->next)
            start.push_back({m->x, m->y});

        for (int turn = 0; turn < 300; turn++) {
            // The light is wiped and laid again around the player every turn, in a square of 13 by
            // 13 for a light of 6, as nothing else in this loop refreshes it.
            for (int y = 0; y < map.level->sizey; y++)
                for (int x = 0; x < map.level->sizex; x++)
                    map.at(x, y).flags &= static_cast<uint16_t>(~SQ_LIT);
            for (int dy = -player.light; dy <= player.light; dy++)
                for (int dx = -player.light; dx <= player.light; dx++)
                    if (levelsquare *sq = level_square(map.level, player.x + dx, player.y + dy))
                        sq->flags |= SQ_LIT;
            handle_monsters(map.level, 8);
            for (_levmonster *m = map.level->monsters; m; m = m->next) {
                ASSERT_TRUE(ispassable(map.level, m->x, m->y)) << "seed " << seed << " turn " << turn;
                ASSERT_FALSE(m->x == player.x && m->y == player.y);
                // Starting at the next creature compares each pair once and keeps a creature from
                // being compared with itself.
                for (_levmonster *o = m->next; o; o = o->next)
                    ASSERT_FALSE(o->x == m->x && o->y == m->y) << "two on " << m->x << "," << m->y;
            }
        }
        int moved = 0, k = 0;
        for (_levmonster *m = map.level->monsters; m; m = m->next, k++)
            moved += start[k] != std::make_pair(static_cast<int>(m->x), static_cast<int>(m->y));
        // More than half must end on another square than they began on; with 7 creatures that
        // means at least 4. Without this a level where nobody moves would pass the checks above.
        EXPECT_GT(moved, n / 2) << "seed " << seed;
    }
}

} // namespace
