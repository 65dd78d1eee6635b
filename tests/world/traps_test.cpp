// Traps on hand-made levels with fixed seeds: placing them, each trap going off, searching,
// disarming and how found traps are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/behaviour.h"
#include "creatures/state/creature.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/hitpoints.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "random/dice.h"
#include "support/test_map.h"
#include "ui/curses_fixture.h"
#include "ui/message.h"
#include "world/doors.h"
#include "world/movement.h"
#include "world/state/level.h"
#include "world/traps.h"
#include "world/vision.h"

namespace {

using testmap::TestMap;

std::string last_message()
{
    const _msgnode *n = msg.newest();
    return n && n->text ? n->text : "";
}

// Looks for the exact text in the whole list, so a match may stem from any earlier step of the
// same test. To show that a step said nothing, tests keep msg.newest() beforehand and compare the
// pointer instead.
bool said(const std::string &text)
{
    for (const _msgnode *n = msg.oldest(); n; n = n->next)
        if (n->text && text == n->text)
            return true;
    return false;
}

long floor_items(const level_type *level)
{
    long n = 0;
    for (const invnode *node = level->items.first; node; node = node->next)
        n += node->count;
    return n;
}

// The player sees every square of the map (or none). The traps run the sight pass
// themselves: by day in the town it sees these small maps whole.
void all_in_view(TestMap &map, bool seen = true)
{
    if (seen)
        map.town();
    // Goes over every square so that flags left by the map's set-up do not matter. The complement
    // of SQ_INVIEW is an int, hence the cast back to the 16-bit flag word.
    for (int y = 0; y < map.level->sizey; y++)
        for (int x = 0; x < map.level->sizex; x++)
            if (seen)
                map.at(x, y).flags |= SQ_INVIEW;
            else
                map.at(x, y).flags &= static_cast<uint16_t>(~SQ_INVIEW);
}

// Writes the trap straight into the square, past the choice trap_create makes, so a test can also
// place a kind the square could not normally carry. On a door the state gets DOOR_TRAPPED as well;
// that bit is added to the state, so a test that assigns DOOR_CLOSED has to do it before calling
// this.
void give_trap(TestMap &map, int x, int y, int kind, int power = 9)
{
    map.at(x, y).trap = static_cast<uint8_t>(kind);
    map.at(x, y).trappower = static_cast<uint8_t>(power);
    if (map.at(x, y).flags & SQ_DOOR)
        map.at(x, y).state |= DOOR_TRAPPED;
}

// Name and gender are fixed since the tests compare whole messages such as "The male orc got
// zapped." The reference is to the creature in the level's list, so changes made through it are
// seen by the code under test.
_levmonster &named_creature(TestMap &map, int x, int y)
{
    _levmonster &c = map.creature(x, y);
    my_strcpy(c.info.name, "orc", sizeof c.info.name);
    c.info.gender = GENDER_MALE;
    return c;
}

} // namespace

TEST(TrapTable, EveryArmedKindGoesOffAndOddKindsReadAsDisarmed)
{
    // The range runs from the first armed kind up to, not including, TRAP_END, whose row is the
    // nameless terminator. Numbers outside the table, 200 and -1, must fall back to the disarmed
    // row, because a square's trap is a stored byte that can hold any value up to 255.
    for (int k = TRAP_FIRST_ARMED; k < TRAP_END; k++) {
        EXPECT_TRUE(trap_armed(k)) << k;
        EXPECT_NE(list_traps[k].spring, nullptr) << list_traps[k].name;
    }
    EXPECT_FALSE(trap_armed(TRAP_DISARMED));
    EXPECT_EQ(list_traps[TRAP_DISARMED].spring, nullptr);
    EXPECT_FALSE(trap_armed(TRAP_END));
    EXPECT_EQ(list_traps[TRAP_END].name, nullptr);
    EXPECT_STREQ(trap_kind(200).name, "disarmed") << "a stored kind beyond the table";
    EXPECT_STREQ(trap_kind(-1).name, "disarmed");
}

TEST(TrapCreate, OnlyKindsTheSquareCanCarry)
{
    TestMap map({"#####",
                 "#.+.#",
                 "#####"});
    const struct {
        // x picks the square: column 1 is open floor, column 2 the door. A kind that fits is kept,
        // as a boulder on the door; one that does not fit is replaced by a kind that does, so a
        // shock trap asked for the door comes out as boulder or bomb. Boulders need a door and
        // shocks need floor, while a bomb goes on both.
        int x;
        int asked;
        int allowed[3]; // kinds that may come out; TRAP_DISARMED ends the list
    } cases[] = {
        {2, TRAP_BOULDER, {TRAP_BOULDER}},
        {2, TRAP_BOMB, {TRAP_BOMB}},
        {2, TRAP_ESHOCK, {TRAP_BOULDER, TRAP_BOMB}},
        {2, TRAP_DISARMED, {TRAP_BOULDER, TRAP_BOMB}},
        {1, TRAP_ESHOCK, {TRAP_ESHOCK}},
        {1, TRAP_BOMB, {TRAP_BOMB}},
        {1, TRAP_BOULDER, {TRAP_BOMB, TRAP_ESHOCK}},
        {1, 77, {TRAP_BOMB, TRAP_ESHOCK}},
    };
    for (const auto &c : cases) {
        for (uint32_t s = 1; s <= 30; s++) {
            SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.asked) + " seed " + std::to_string(s));
            RC4RandomSetSeed(s);
            levelsquare &sq = map.at(c.x, 1);
            // The same square serves every seed, so the trap and the DOOR_TRAPPED bit of the round
            // before are wiped first; otherwise the check of the state could pass on an old bit.
            sq.trap = 0;
            sq.state = c.x == 2 ? DOOR_CLOSED : 0;
            trap_create(map.level, c.x, 1, c.asked);
            // Entries left out of allowed are zero. The second one is tested for that first, or a
            // square that got no trap, with trap 0, would pass in the rows that list a single
            // kind.
            EXPECT_TRUE(sq.trap == c.allowed[0] || (c.allowed[1] && sq.trap == c.allowed[1])) << int(sq.trap);
            EXPECT_GE(sq.trappower, 5);
            EXPECT_LE(sq.trappower, 17);
            EXPECT_EQ(sq.state, c.x == 2 ? DOOR_CLOSED | DOOR_TRAPPED : 0);
        }
    }
}

TEST(TrapCreate, ASecretDoorCarriesDoorTraps)
{
    TestMap map({"#####",
                 "#.#.#",
                 "#####"});
    set_terrain(map.level, 2, 1, TER_SECRETDOOR);
    map.at(2, 1).state = DOOR_CLOSED;
    for (uint32_t s = 1; s <= 20; s++) {
        RC4RandomSetSeed(s);
        trap_create(map.level, 2, 1, -1);
        EXPECT_TRUE(map.at(2, 1).trap == TRAP_BOULDER || map.at(2, 1).trap == TRAP_BOMB);
        EXPECT_TRUE(map.at(2, 1).state & DOOR_TRAPPED);
    }
}

TEST(TrapDirection, TowardsANeighbourStraightenedWherePossible)
{
    // A door in the middle of a wall row: north and south of it open, west and east wall.
    TestMap map({".....",
                 "##+##",
                 ".....",
                 "....."});
    // Directions are numbered as on a keypad: 8 is north, 2 south, 4 west and 6 east, with 5 for
    // the square itself and 10 for a target that is not a neighbour. From the door at (2,1) the
    // target (1,0) lies north-west, but west is wall, so the step becomes 8. (4,2) is two columns
    // away and gives 10.
    const struct {
        int tx, ty, dir;
    } cases[] = {
        {2, 0, 8}, {2, 2, 2}, {1, 0, 8}, {3, 0, 8}, {1, 2, 2}, {3, 2, 2}, {2, 1, 5}, {4, 2, 10}, {2, 3, 10},
    };
    for (const auto &c : cases)
        EXPECT_EQ(get_dir_to(map.level, 2, 1, c.tx, c.ty), c.dir) << c.tx << "," << c.ty;
    // In the open the diagonal becomes the side step first.
    EXPECT_EQ(get_dir_to(map.level, 2, 2, 1, 3), 4);
    EXPECT_EQ(get_dir_to(map.level, 2, 2, 3, 3), 6);
    EXPECT_EQ(get_dir_to(map.level, 1, 2, 0, 3), 4);
}

TEST(Handletrap, WhatIsLeftOfATrapAfterwards)
{
    // acted is the return value of handletrap. The message about triggering comes in every row,
    // even where the trap does nothing. A boulder without a door and an unknown kind are removed,
    // a bomb uses itself up, and the shock trap stays and becomes known.
    const struct {
        int kind;
        bool acted;
        int trap_after;
        bool seen_after;
    } cases[] = {
        {TRAP_BOULDER, false, 0, false}, // a boulder needs a door
        {TRAP_BOMB, true, 0, false},
        {TRAP_ESHOCK, true, TRAP_ESHOCK, true},
        {9, false, 0, false}, // a kind only a drawn map can hold
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        TestMap map({"#######",
                     "#.....#",
                     "#..@..#",
                     "#.....#",
                     "#######"});
        all_in_view(map);
        give_trap(map, 3, 2, c.kind);
        EXPECT_EQ(handletrap(map.level, 3, 2, nullptr), c.acted);
        EXPECT_TRUE(said("You trigger a trap..."));
        EXPECT_EQ(map.at(3, 2).trap, c.trap_after);
        EXPECT_EQ((map.at(3, 2).flags & SQ_TRAPSEEN) != 0, c.seen_after);
        EXPECT_FALSE(handletrap(map.level, 1, 1, nullptr)) << "no trap there";
    }
}

TEST(Boulder, OpeningTheDoorDropsOneThatRollsAtTheOpenerAndCrushesWhatItPasses)
{
    // The player south of a trapped door; the corridor runs south to a wall.
    TestMap map({"#####",
                 "#...#",
                 "##+##",
                 "#.@.#",
                 "##:##",
                 "##:##",
                 "##:##",
                 "##:##",
                 "#####"});
    all_in_view(map);
    give_trap(map, 2, 2, TRAP_BOULDER, 11);
    // A zeroed item with just the fields set that the test needs. It is laid on (2,5), two squares
    // beyond the player, in the boulder's path.
    const _Sitemdata rock = [] {
        _Sitemdata it{};
        my_strcpy(it.name, "dagger", sizeof it.name);
        it.category = CAT_ONEHANDED;
        it.weight = 500;
        return it;
    }();
    invnode *dagger = inv_createitem(&map.level->items, &rock, 1);
    dagger->x = 2;
    dagger->y = 5;
    RC4RandomSetSeed(3);
    EXPECT_EQ(door_open(map.level, 2, 2, nullptr), DOOR_DONE);
    EXPECT_EQ(map.at(2, 2).type, TER_OPENDOOR) << "the boulder trap opens its door";
    EXPECT_EQ(map.at(2, 2).trap, 0);
    EXPECT_TRUE(said("A large boulder drops as the door opens!"));
    EXPECT_TRUE(said("You're crushed by the boulder."));
    EXPECT_STREQ(player_killer, "a nasty rolling boulder.");
    // It ends against the wall at the corridor's end, blocking that square.
    invnode *boulder = map.level->items.first;
    // The dagger was put on the floor first, yet the boulder is read from the head of the list, so
    // the test relies on it being linked in ahead of older items. The corridor ends at row 7 with
    // wall in row 8, which is why the boulder stops at y 7.
    ASSERT_NE(boulder, nullptr);
    EXPECT_EQ(boulder->item.category, CAT_SPECIAL);
    EXPECT_EQ(boulder->x, 2);
    EXPECT_EQ(boulder->y, 7);
    EXPECT_FALSE(ispassable(map.level, 2, 7));
    EXPECT_TRUE(ispassable(map.level, 2, 2)) << "the doorway is free again";
    EXPECT_EQ(dagger->item.condition, COND_BROKEN);
    EXPECT_EQ(floor_items(map.level), 2);
}

TEST(Boulder, StopsAtTheEdgeOfTheMapOrAtAClosedDoor)
{
    const struct {
        std::vector<std::string> rows;
        int endy;
    } cases[] = {
        {{"#####", "#...#", "##+##", "#.@.#", "##:##"}, 4},             // the corridor runs off the map
        {{"#####", "#...#", "##+##", "#.@.#", "##:##", "##+##", "##:##"}, 4}, // a door bars the way
    };
    for (const auto &c : cases) {
        TestMap map(c.rows);
        all_in_view(map);
        give_trap(map, 2, 2, TRAP_BOULDER);
        const long before = floor_items(map.level);
        RC4RandomSetSeed(1);
        EXPECT_TRUE(handletrap(map.level, 2, 2, nullptr));
        ASSERT_NE(map.level->items.first, nullptr);
        EXPECT_EQ(map.level->items.first->x, 2);
        EXPECT_EQ(map.level->items.first->y, c.endy);
        EXPECT_EQ(floor_items(map.level), before + 1) << "exactly one boulder, nothing lost";
        if (c.rows.size() > 5) {
            EXPECT_EQ(map.at(2, 5).type, TER_DOOR) << "the door it hit stays shut";
        }
    }
}

TEST(Boulder, EndingOnThePlayerLeavesHimFreeToRestAndStepAway)
{
    // A dead end behind the opener: the boulder comes to rest on his square.
    // Kept off the edges, which in the town (where all is seen) lead out of it.
    TestMap map({"#########",
                 "#########",
                 "#########",
                 "###...###",
                 "####+####",
                 "####@####",
                 "#########",
                 "#########",
                 "#########"});
    all_in_view(map);
    calculate_hp(player.hpslots, 200, 0); // sturdy enough to walk on after the blow
    give_trap(map, 4, 4, TRAP_BOULDER, 4);
    RC4RandomSetSeed(3);
    ASSERT_EQ(door_open(map.level, 4, 4, nullptr), DOOR_DONE);
    ASSERT_TRUE(said("You're crushed by the boulder."));
    ASSERT_NE(map.level->items.first, nullptr);
    ASSERT_EQ(map.level->items.first->x, 4);
    ASSERT_EQ(map.level->items.first->y, 5);

    // A known timer lets the cost be read off exactly: one rest takes STEP_TIME. It is filled
    // again before the second move.
    player.timer = 1000;
    EXPECT_TRUE(moveplayer(DIR_NONE, map.level, false));
    EXPECT_EQ(player.timer, 1000 - STEP_TIME) << "resting passes the turn";
    EXPECT_FALSE(said("Bonk!")) << last_message();
    EXPECT_EQ(player.x, 4);
    EXPECT_EQ(player.y, 5);
    EXPECT_FALSE(ispassable(map.level, 4, 5)) << "the boulder still blocks its square";

    player.timer = 1000;
    EXPECT_TRUE(moveplayer(DIR_NORTH, map.level, false));
    EXPECT_EQ(player.y, 4) << "out through the doorway";
}

TEST(Boulder, ACreatureOpeningTheDoorOutOfSightIsNotHurt)
{
    TestMap map({"#####",
                 "#@..#",
                 "##+##",
                 "#...#",
                 "##:##",
                 "##:##",
                 "#####"});
    all_in_view(map, false);
    // The creature opens the door from (2,3) while the player stands at (1,1) with no square in
    // view, so neither the drop nor a blow may be reported.
    _levmonster &orc = named_creature(map, 2, 3);
    give_trap(map, 2, 2, TRAP_BOULDER);
    RC4RandomSetSeed(2);
    EXPECT_EQ(door_open(map.level, 2, 2, &orc), DOOR_DONE);
    EXPECT_EQ(map.at(2, 2).type, TER_OPENDOOR);
    EXPECT_FALSE(said("A large boulder drops as the door opens!"));
    for (const _msgnode *n = msg.oldest(); n; n = n->next)
        EXPECT_EQ(std::string(n->text).find("crushed"), std::string::npos) << n->text;
    EXPECT_EQ(map.level->items.first->y, 5) << "it still rolls, past the creature";
}

TEST(Boulder, ItsRollIsDrawnAlsoWhenTheOpenerIsNotBesideTheDoor)
{
    // Out of sight a roll draws nothing but its length: from one seed, an opener beside the
    // door and one farther off leave the random source alike.
    const struct {
        const char *what;
        int fromx, fromy;
        int endy; // where the boulder comes to rest
    } cases[] = {
        {"beside the door", 2, 3, 5},
        {"two squares off", 2, 4, 2}, // no way to roll: it stays in the doorway
    };
    std::vector<int> after[2];
    // The two runs share the map, the trap and seed 7 and differ in the opener's place. From (2,3)
    // the boulder has a direction and rolls south to y 5; (2,4) is not a neighbour of the door, so
    // there is no direction and it stays at y 2.
    for (int k = 0; k < 2; k++) {
        const auto &c = cases[k];
        SCOPED_TRACE(c.what);
        TestMap map({"#####",
                     "#@..#",
                     "##+##",
                     "#...#",
                     "##:##",
                     "##:##",
                     "#####"});
        all_in_view(map, false);
        give_trap(map, 2, 2, TRAP_BOULDER);
        RC4RandomSetSeed(7);
        EXPECT_TRUE(trap_boulder(map.level, 2, 2, c.fromx, c.fromy));
        ASSERT_NE(map.level->items.first, nullptr);
        EXPECT_EQ(map.level->items.first->y, c.endy);
        // Eight further draws act as a fingerprint of the random source: had one run drawn a
        // number more or less before this point, its sequence would be shifted and the lists would
        // differ.
        for (int n = 0; n < 8; n++)
            after[k].push_back(RANDU(1000));
    }
    EXPECT_EQ(after[1], after[0]);
}

TEST(Boulder, ACreatureInItsWayIsCrushedInSight)
{
    TestMap map({"#####",
                 "#...#",
                 "##+##",
                 "#.@.#",
                 "##:##",
                 "##:##",
                 "#####"});
    all_in_view(map);
    map.at(2, 3).flags |= SQ_INVIEW;
    named_creature(map, 2, 4);
    give_trap(map, 2, 2, TRAP_BOULDER);
    player.y = 3;
    player.x = 1; // diagonally below the door: the boulder comes straight down all the same
    RC4RandomSetSeed(2);
    // (1,3) is south-west of the door, but west of the door is wall, so the direction straightens
    // to south and the boulder meets the creature at (2,4).
    EXPECT_TRUE(trap_boulder(map.level, 2, 2, 1, 3));
    EXPECT_TRUE(said("The male orc is crushed by rolling boulder."))
        << last_message();
}

TEST(Bomb, BlastsItsBlockOpenButNeverTheLevelsEdge)
{
    TestMap map({"######",
                 "#@...#",
                 "#.##.#",
                 "#....#",
                 "######"});
    all_in_view(map);
    named_creature(map, 2, 1);
    give_trap(map, 1, 2, TRAP_BOMB, 12);
    EXPECT_TRUE(handletrap(map.level, 1, 2, nullptr));
    // The bomb at (1,2) reaches one square each way, columns 0 to 2 and rows 1 to 3. Column 0 is
    // the level's edge and is left out of the loop; (2,2) was wall and must have become passage
    // like the rest. The player at (1,1) and the creature at (2,1) both stand within that block.
    for (int y = 1; y <= 3; y++)
        for (int x = 1; x <= 2; x++)
            EXPECT_EQ(map.at(x, y).type, TER_PASSAGE) << x << "," << y;
    for (int y = 0; y < 5; y++)
        EXPECT_EQ(map.at(0, y).type, TER_WALL) << "the outermost column stays, row " << y;
    EXPECT_EQ(map.at(3, 2).type, TER_WALL) << "outside the block";
    EXPECT_EQ(map.at(1, 2).trap, 0);
    EXPECT_FALSE(map.at(1, 2).flags & SQ_TRAPSEEN);
    EXPECT_TRUE(said("You're burned by the soaring flames.."));
    EXPECT_STREQ(player_killer, "Roasted by a fire trap.");
    EXPECT_TRUE(said("The male orc is burned by the flames."));
}

TEST(Bomb, OnADoorItTakesTheDoorWithIt)
{
    TestMap map({"#####",
                 "#...#",
                 "##+##",
                 "#.@.#",
                 "#####"});
    give_trap(map, 2, 2, TRAP_BOMB);
    EXPECT_EQ(door_open(map.level, 2, 2, nullptr), DOOR_DONE);
    EXPECT_EQ(map.at(2, 2).type, TER_PASSAGE);
    EXPECT_FALSE(isitadoor(map.level, 2, 2));
    EXPECT_EQ(map.at(2, 2).trap, 0);
    // The door's state has to be wiped together with the door, or a leftover DOOR_TRAPPED would
    // stay on a square that is no door.
    EXPECT_EQ(map.at(2, 2).state, 0) << "no door state left on the passage";
}

TEST(Eshock, ZapsWhoStandsOnItInSightAndStays)
{
    TestMap map({"#####",
                 "#.@.#",
                 "#####"});
    all_in_view(map);
    give_trap(map, 2, 1, TRAP_ESHOCK);
    EXPECT_TRUE(handletrap(map.level, 2, 1, nullptr));
    EXPECT_TRUE(said("Zap..."));
    EXPECT_STREQ(player_killer, "Got zapped by an electric trap.");
    EXPECT_EQ(map.at(2, 1).trap, TRAP_ESHOCK);
    EXPECT_TRUE(map.at(2, 1).flags & SQ_TRAPSEEN);

    // A creature on it in sight, then out of sight, where nothing happens.
    player.x = 1;
    named_creature(map, 2, 1);
    EXPECT_TRUE(handletrap(map.level, 2, 1, map.level->monsters));
    EXPECT_TRUE(said("The male orc got zapped.")) << last_message();
    all_in_view(map, false);
    const _msgnode *before = msg.newest();
    // The call still returns true out of sight; what shows that nothing was reported is that the
    // newest message is the same node as before.
    EXPECT_TRUE(trap_eshock(map.level, 2, 1));
    EXPECT_EQ(msg.newest(), before);
}

TEST(Search, FindsWhatTheSkillAllows)
{
    const struct {
        const char *what;
        // skill is the level given to the player, 0 meaning that the skill is not added at all. A
        // passive search that succeeds gives no more than a hint: the trap stays unseen and the
        // square unchanged, while an active one turns a secret door into a plain door or sets
        // SQ_TRAPSEEN.
        int skill;
        bool passive;
        bool result;
        const char *message;
        uint16_t type_after;
        bool seen_after;
    } cases[] = {
        {"secret door", 100, false, true, "a secret door!", TER_DOOR, false},
        {"trapped door", 100, false, true, "this door is trapped!", TER_DOOR, true},
        {"trap", 100, false, true, "a TRAP!", TER_FLOOR, true},
        {"nothing", 100, false, false, "nothing found.", TER_FLOOR, false},
        {"trap", 100, true, true, "You notice that there's something hidden around here.", TER_FLOOR, false},
        {"trap", 0, true, false, nullptr, TER_FLOOR, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.passive ? " passive" : ""));
        TestMap map({"#####",
                     "#.@.#",
                     "#...#",
                     "#####"});
        if (c.skill)
            skill_addnew(&player.skills, SKILLGROUP_GENERIC, SKG_SEARCHING, c.skill);
        const std::string what = c.what;
        if (what == "secret door") {
            set_terrain(map.level, 3, 2, TER_SECRETDOOR);
            map.at(3, 2).state = DOOR_CLOSED;
        } else if (what == "trapped door") {
            set_terrain(map.level, 3, 2, TER_DOOR);
            map.at(3, 2).state = DOOR_CLOSED;
            give_trap(map, 3, 2, TRAP_BOMB);
        } else if (what == "trap") {
            give_trap(map, 3, 2, TRAP_ESHOCK);
        }
        const _msgnode *before = msg.newest();
        EXPECT_EQ(search_surroundings(map.level, nullptr, c.passive), c.result);
        if (c.message) {
            EXPECT_TRUE(said(c.message)) << last_message();
        } else {
            EXPECT_EQ(msg.newest(), before);
        }
        EXPECT_EQ(map.at(3, 2).type, c.type_after);
        EXPECT_EQ((map.at(3, 2).flags & SQ_TRAPSEEN) != 0, c.seen_after);
        // The timer is 1000 at the start of each row. An active search costs 900 even when it
        // finds nothing, a passive one costs nothing.
        EXPECT_EQ(player.timer, c.passive ? 1000 : 1000 - 900) << "an active search takes time";
        // The player is global, so his skill has to go before the next row, or the row without the
        // skill would still have it.
        skill_removeall(&player.skills);
    }
}

TEST(Search, WithoutTheSkillAnActiveSearchRarelyFinds)
{
    int found = 0;
    for (uint32_t s = 1; s <= 200; s++) {
        TestMap map({"#####",
                     "#.@+#",
                     "#####"});
        give_trap(map, 3, 1, TRAP_BOULDER);
        RC4RandomSetSeed(s);
        // Each success adds 1. The seeds are fixed, so the total is the same on every run; the
        // bounds accept 3 to 24 finds in 200, that is 1.5 to 12 percent.
        found += search_surroundings(map.level, nullptr, false);
    }
    EXPECT_GT(found, 2);
    EXPECT_LT(found, 25);
}

TEST(Search, ACreatureSearchesOnlyOutOfSight)
{
    TestMap map({"#####",
                 "#...#",
                 "#####",
                 "#####"});
    set_terrain(map.level, 2, 2, TER_SECRETDOOR);
    _levmonster &orc = named_creature(map, 2, 1);
    orc.stat[STAT_SPD] = {100, 0, 0, 0, 180};
    orc.tactic = 3;
    skill_addnew(&orc.skills, SKILLGROUP_GENERIC, SKG_SEARCHING, 100);
    map.at(2, 1).flags |= SQ_INVIEW;
    // In sight the creature does not search: the call fails and no energy is spent. Once SQ_INVIEW
    // is taken off its square, the same call finds the door and energy goes below 0.
    EXPECT_FALSE(search_surroundings(map.level, &orc, false));
    EXPECT_EQ(orc.energy, 0);
    map.at(2, 1).flags &= static_cast<uint16_t>(~SQ_INVIEW);
    EXPECT_TRUE(search_surroundings(map.level, &orc, false));
    EXPECT_LT(orc.energy, 0) << "the search took its time";
    EXPECT_EQ(map.at(2, 2).type, TER_DOOR);
    skill_removeall(&orc.skills);
}

TEST(Disarm, OnlyAKnownTrapOfADisarmableKind)
{
    TestMap map({"#####",
                 "#.@.#",
                 "#####"});
    give_trap(map, 3, 1, TRAP_ESHOCK);
    // Three refusals follow one another on one map. First the armed trap to the east is there but
    // not known; then a seen square without a trap to the west changes the message, though the
    // eastern trap is still unknown; last, a creature as the actor is turned down.
    EXPECT_FALSE(skill_disarmtrap(map.level, nullptr));
    EXPECT_EQ(last_message(), "You don't know any traps around here.");
    map.at(1, 1).flags |= SQ_TRAPSEEN; // a disarmed trap that was seen
    EXPECT_FALSE(skill_disarmtrap(map.level, nullptr));
    EXPECT_EQ(last_message(), "The trap needs no disarming.");
    _levmonster &orc = named_creature(map, 3, 1);
    EXPECT_FALSE(skill_disarmtrap(map.level, &orc)) << "only the player disarms";
}

TEST(Disarm, ATrapAlreadyDisarmedBesideDoesNotHideAnArmedOne)
{
    TestMap map({"#####",
                 "#.@.#",
                 "#####"});
    all_in_view(map);
    skill_addnew(&player.skills, SKILLGROUP_GENERIC, SKG_DISARMTRAP, 100);
    map.at(1, 1).flags |= SQ_TRAPSEEN; // west: disarmed before, still seen
    give_trap(map, 3, 1, TRAP_ESHOCK);  // east: known and armed
    map.at(3, 1).flags |= SQ_TRAPSEEN;
    // Both neighbours are marked as seen, so the look around for a trap must pass over the western
    // square, which has none, and go on to the armed one in the east.
    EXPECT_TRUE(skill_disarmtrap(map.level, nullptr));
    EXPECT_TRUE(said("You try to disarm the electric shock trap...")) << last_message();
    EXPECT_EQ(map.at(3, 1).trap, 0);
    skill_removeall(&player.skills);
}

TEST(Disarm, SuccessRemovesTheTrapAndFailureMaySetItOff)
{
    int success = 0, went_off = 0, nothing = 0;
    for (uint32_t s = 1; s <= 60; s++) {
        // Each seed needs its own map with an empty message list: said() looks through the whole
        // list, so one "Success!" left from an earlier seed would hide the later failures.
        TestMap map({"#####",
                     "#.@.#",
                     "#####"});
        all_in_view(map);
        skill_addnew(&player.skills, SKILLGROUP_GENERIC, SKG_DISARMTRAP, 50);
        give_trap(map, 3, 1, TRAP_ESHOCK);
        map.at(3, 1).flags |= SQ_TRAPSEEN;
        RC4RandomSetSeed(s);
        EXPECT_TRUE(skill_disarmtrap(map.level, nullptr));
        EXPECT_TRUE(said("You try to disarm the electric shock trap..."));
        if (said("Success!")) {
            success++;
            EXPECT_EQ(map.at(3, 1).trap, 0);
            EXPECT_TRUE(map.at(3, 1).flags & SQ_TRAPSEEN) << "now seen as disarmed";
        } else if (said("Oh no, the trap goes on!")) {
            went_off++;
            EXPECT_TRUE(said("You trigger a trap..."));
        } else {
            EXPECT_TRUE(said("You fail, fortunately nothing bad happens!"));
            nothing++;
            EXPECT_EQ(map.at(3, 1).trap, TRAP_ESHOCK);
        }
        skill_removeall(&player.skills);
    }
    EXPECT_GT(success, 15);
    EXPECT_GT(went_off, 5);
    EXPECT_GT(nothing, 5);
}

namespace {
struct TrapDrawTest : CursesTest {};
} // namespace

TEST_F(TrapDrawTest, FoundTrapsAreDrawnByTheirKind)
{
    TestMap map({"######",
                 "#@.+.#",
                 "######"});
    const struct {
        int x, kind;
        const char *text;
        int colour;
    } cases[] = {
        {3, TRAP_BOULDER, "+", 9}, // on a door: the door in light red
        {2, TRAP_ESHOCK, "^", 12},
        {2, TRAP_BOMB, "^", 1},
        {4, TRAP_DISARMED, "^", 7}, // seen, then removed
    };
    for (const auto &c : cases) {
        give_trap(map, c.x, 1, c.kind);
        map.at(c.x, 1).flags |= SQ_TRAPSEEN;
        // disp_trap takes the map square and draws at the cursor, so the cursor is set first and
        // the same screen place is read back.
        my_gotoxy(5, 5);
        disp_trap(c.x, 1);
        EXPECT_EQ(text_at(5, 5, 1), c.text) << c.kind;
        EXPECT_EQ(colour_at(5, 5), c.colour) << c.kind;
    }
}

TEST(Handletrap, ACreatureSetsOffTheTrapItStandsOnInItsTurn)
{
    TestMap map({"#####",
                 "#.#.#",
                 "#####"});
    all_in_view(map, false);
    map.at(1, 1).flags |= SQ_INVIEW;
    _levmonster &orc = named_creature(map, 1, 1);
    orc.hp = 10;
    orc.stat[STAT_SPD] = {100, 0, 0, 0, 180};
    give_trap(map, 1, 1, TRAP_ESHOCK);
    // The trap goes off through the creature's turn, not by a direct call: handle_monsters lets it
    // act and finds it standing on the trap.
    handle_monsters(map.level, 1);
    EXPECT_TRUE(said("The male orc triggers a trap.")) << last_message();
    EXPECT_EQ(map.at(1, 1).trap, TRAP_ESHOCK);
    EXPECT_TRUE(map.at(1, 1).flags & SQ_TRAPSEEN) << "a shock trap that went off is known";
}

namespace {

// The level's items one by one, on the floor and in the creatures' packs.
long level_items(const level_type *level)
{
    // Moving an item from a pack to the floor leaves this sum alone, so a lost or doubled item
    // shows as a change.
    long n = floor_items(level);
    for (const _levmonster *m = level->monsters; m; m = m->next)
        for (const invnode *node = m->inv.first; node; node = node->next)
            n += node->count;
    return n;
}

long corpses(const level_type *level)
{
    long n = 0;
    for (const invnode *node = level->items.first; node; node = node->next)
        n += node->item.category == CAT_FOOD && node->item.type == FOOD_CORPSE ? node->count : 0;
    return n;
}

} // namespace

TEST(Handletrap, ACreatureKilledByATrapLeavesItsPackAndNothingMore)
{
    // A frail orc with two daggers and a coin pile: the trap kills it, its turn removes it.
    const struct {
        const char *kind;
        int trap;
        long made; // what the trap itself adds to the level
    } cases[] = {
        {"shock", TRAP_ESHOCK, 0},
        {"bomb", TRAP_BOMB, 0},
        {"boulder", TRAP_BOULDER, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        TestMap map({"#####",
                     "#...#",
                     "##+##",
                     "#@..#",
                     "##:##",
                     "##:##",
                     "#####"});
        all_in_view(map);
        const bool door = c.trap == TRAP_BOULDER;
        const int ox = 2, oy = door ? 4 : 3;
        _levmonster &orc = named_creature(map, ox, oy);
        // Each body part is left with 1 point and the total is worked out anew from the parts, so
        // that hp and the slots agree and the blow is fatal.
        for (_hpslot &part : orc.hpslot)
            part.cur = 1;
        orc.hp = calculate_totalhp(orc.hpslot);
        _Sitemdata blade{};
        my_strcpy(blade.name, "dagger", sizeof blade.name);
        blade.category = CAT_ONEHANDED;
        blade.weight = 500;
        blade.life = -1;
        inv_createitem(&orc.inv, &blade, 2);
        inv_additem(&orc.inv, CAT_VALUABLE, COIN_GOLD, 7, -1);
        // 2 daggers and 7 coins in the pack make 9 here. The shock and the bomb must leave that
        // sum at 9, and the boulder raises it to 10 as an item of its own; corpses are taken off
        // before comparing.
        const long before = level_items(map.level);
        RC4RandomSetSeed(4);
        if (door) {
            give_trap(map, 2, 2, TRAP_BOULDER, 30);
            EXPECT_TRUE(trap_boulder(map.level, 2, 2, 1, 3));
        } else {
            give_trap(map, ox, oy, c.trap, 30);
            EXPECT_TRUE(handletrap(map.level, ox, oy, &orc));
        }
        // The trap takes the creature's health, but it stays in the list until its turn, which
        // removes it and lays down its pack.
        handle_monsters(map.level, 1);
        EXPECT_EQ(map.level->monsters, nullptr) << "the orc died of it";
        EXPECT_EQ(level_items(map.level) - corpses(map.level), before + c.made);
        long here = 0;
        for (const invnode *node = map.level->items.first; node; node = node->next)
            if (node->x == ox && node->y == oy && node->item.category != CAT_SPECIAL &&
                !(node->item.category == CAT_FOOD && node->item.type == FOOD_CORPSE))
                here += node->count;
        EXPECT_EQ(here, 9) << "its pack lies where it died";
        // The square takes turns on without it: nothing left to set the trap off.
        handle_monsters(map.level, 1);
        EXPECT_EQ(level_items(map.level) - corpses(map.level), before + c.made);
    }
}

// A trap hurts a creature in sight, yet the player set nothing off: the creature must not turn
// on the player for it, nor give up the fight it was in.
TEST(Handletrap, ACreatureHurtByATrapDoesNotBlameThePlayer)
{
    struct Case {
        const char *what;
        int kind;
        int trapx, trapy, x, y;
    };
    const Case cases[] = {
        {"boulder", TRAP_BOULDER, 2, 2, 2, 4},
        {"bomb", TRAP_BOMB, 2, 3, 2, 3},
        {"shock", TRAP_ESHOCK, 2, 3, 2, 3},
    };
    for (const Case &c : cases) {
        for (bool fighting : {false, true}) {
            TestMap map({"#####",
                         "#...#",
                         "##+##",
                         "#...#",
                         "##:##",
                         "##:##",
                         "#####"});
            all_in_view(map);
            player.x = 1;
            player.y = 1;
            _levmonster &orc = named_creature(map, c.x, c.y);
            // 400 points let the creature outlive the trap. full is taken before the trap, as the
            // later check that it was hurt compares against it.
            calculate_hp(orc.hpslot, 400, 0);
            const int full = orc.hp = calculate_totalhp(orc.hpslot);
            _levmonster &rival = map.creature(3, 3);
            if (fighting) {
                orc.info.status |= ST_HOSTILE;
                // The fight is set up by hand: hostile status and a target. After the trap both
                // must be as before, and in the peaceful run both must still be unset.
                orc.target = &rival;
            }
            give_trap(map, c.trapx, c.trapy, c.kind, 12);
            const _msgnode *before = msg.newest();
            RC4RandomSetSeed(2);
            if (c.kind == TRAP_BOULDER)
                trap_boulder(map.level, 2, 2, 2, 3);
            else
                handletrap(map.level, c.trapx, c.trapy, &orc);
            SCOPED_TRACE(std::string(c.what) + (fighting ? ", fighting" : ", peaceful"));
            ASSERT_LT(calculate_totalhp(orc.hpslot), full) << "the trap hurt it";
            EXPECT_EQ((orc.info.status & ST_HOSTILE) != 0, fighting);
            EXPECT_EQ(orc.target, fighting ? &rival : nullptr);
            // Only messages newer than the trap matter. If the list was empty beforehand there is
            // no node to go on from, so the walk starts at the oldest.
            for (const _msgnode *n = before ? before->next : msg.oldest(); n; n = n->next)
                EXPECT_EQ(std::string(n->text).find("angry"), std::string::npos) << n->text;
        }
    }
}
