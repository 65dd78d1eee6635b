/*
 * Checks shooting and throwing by direct calls: the squares a line crosses, skill and bonus,
 * readying a missile, damage, hit rolls and creatures' shots. Maps come from rows of text, and
 * items are made from the weapons table and often put straight into slots. ranged_line hands each
 * square it enters to a callback, either a recorder or ranged_checkhit_player, and a true answer
 * ends the flight. The player, the messages and missile_delay are globals, so tests that set the
 * delay to 0 put 60 back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/base/globals.h"
#include "creatures/behaviour.h"
#include "creatures/missile.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "support/said.h"
#include "support/test_map.h"
#include "ui/message.h"
#include "world/state/level.h"

namespace {

using testmap::TestMap;
using square = std::pair<int, int>;

// Cleared before each line that is compared; old squares would stay in front and also count
// towards stop_at.
std::vector<square> walked;

// Callback for ranged_line that answers true on call number stop_at, which ends the line. The list
// is never empty at the comparison, so a stop_at of 0 lets the line run on.
bool record(level_type *, _levmonster *, int x, int y, bool, int stop_at)
{
    walked.emplace_back(x, y);
    return static_cast<int>(walked.size()) == stop_at;
}

const _Sitemdata &weapon_row(const char *name)
{
    for (const _Sitemdata &w : weapons)
        if (std::strcmp(w.name, name) == 0)
            return w;
    ADD_FAILURE() << name;
    return weapons[WEAPON_DAGGER];
}

invnode *give(_Sinventory &inv, const char *name, long count)
{
    return inv_createitem(&inv, &weapon_row(name), count);
}

// Equips an item by hand and keeps both sides in step: the slot points at the node, and the node
// carries the slot number, which is -1 for an item not worn.
void put_in_slot(_Tequipslot *slots, int slot, invnode *node)
{
    slots[slot].item = node;
    slots[slot].used = 1;
    node->slot = static_cast<int16_t>(slot);
}

long floor_count(level_type *level, int x, int y)
{
    return inv_countitems(&level->items, -1, x, y, false);
}

void see_all(TestMap &map)
{
    for (int y = 0; y < map.level->sizey; y++)
        for (int x = 0; x < map.level->sizex; x++)
            map.at(x, y).flags |= SQ_LIT | SQ_INVIEW;
}

const std::vector<std::string> FIELD = {
    "##########",
    "#@.......#",
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    "##########",
};

} // namespace

// The longer axis moves one square per step and the shorter one is rounded to the nearest square.
// From (1, 1) to (6, 3), y goes through 1.4, 1.8, 2.2, 2.6 and 3, which become 1, 2, 2, 3 and 3.
// Both ends are visited.
TEST(RangedLine, WalksTheSquaresOfTheStepRule)
{
    struct {
        int x1, y1, x2, y2;
        std::vector<square> squares;
    } cases[] = {
        {2, 2, 6, 2, {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}},
        {2, 5, 2, 2, {{2, 5}, {2, 4}, {2, 3}, {2, 2}}},
        {2, 2, 5, 5, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {1, 1, 6, 3, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}}},
        {6, 3, 1, 1, {{6, 3}, {5, 3}, {4, 2}, {3, 2}, {2, 1}, {1, 1}}},
        {1, 1, 3, 6, {{1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}}},
        {8, 1, 1, 2, {{8, 1}, {7, 1}, {6, 1}, {5, 1}, {4, 2}, {3, 2}, {2, 2}, {1, 2}}},
        {4, 4, 4, 4, {{4, 4}}},
    };
    TestMap map(FIELD);
    for (const auto &c : cases) {
        walked.clear();
        EXPECT_FALSE(ranged_line(map.level, '*', 0, false, c.x1, c.y1, c.x2, c.y2, record, nullptr, 0));
        EXPECT_EQ(walked, c.squares) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

// The wall at (4, 1) ends the first line at (3, 1), with false because no callback stopped it. On
// the open row below, record stops the line at its third square and the result is true.
TEST(RangedLine, AWallEndsTheFlightBeforeItAndTheCallbackCanStopIt)
{
    TestMap map({"#########",
                 "#@..#...#",
                 "#.......#",
                 "#########"});
    walked.clear();
    EXPECT_FALSE(ranged_line(map.level, 0, 0, false, 1, 1, 7, 1, record, nullptr, 0));
    EXPECT_EQ(walked, (std::vector<square>{{1, 1}, {2, 1}, {3, 1}}));
    walked.clear();
    EXPECT_TRUE(ranged_line(map.level, 0, 0, false, 1, 2, 7, 2, record, nullptr, 3));
    EXPECT_EQ(walked, (std::vector<square>{{1, 2}, {2, 2}, {3, 2}}));
    EXPECT_FALSE(ranged_line(nullptr, 0, 0, false, 1, 1, 2, 2, record, nullptr, 0));
}

// y grows downwards, so steps with dx and dy of the same sign lean like a backslash, and those of
// opposite signs like a slash.
TEST(RangedLine, LineCharactersFollowTheStep)
{
    struct {
        int dx, dy;
        char ch;
    } cases[] = {
        {1, 0, '-'}, {-1, 0, '-'}, {0, 1, '|'}, {0, -1, '|'}, {-1, -1, '\\'},
        {1, 1, '\\'}, {1, -1, '/'}, {-1, 1, '/'}, {0, 0, '-'},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decidelinechar(5, 5, 5 + c.dx, 5 + c.dy), c.ch) << c.dx << "," << c.dy;
}

// Creatures count from 0 in the order added here, and the last argument is the index to search
// after. Number 1 at (5, 5) is not in view, so the search after 0 returns 2. When nothing follows,
// the result is -1 and x and y keep their values.
TEST(TargetNearest, TakesTheNextCreatureInViewAfterTheIndex)
{
    TestMap map(FIELD);
    map.creature(3, 3);
    map.creature(5, 5);
    map.creature(6, 2);
    map.at(3, 3).flags |= SQ_INVIEW;
    map.at(6, 2).flags |= SQ_INVIEW;
    int x = -1, y = -1;
    EXPECT_EQ(target_nearest(map.level, &x, &y, -1), 0);
    EXPECT_EQ(square(x, y), square(3, 3));
    EXPECT_EQ(target_nearest(map.level, &x, &y, 0), 2);
    EXPECT_EQ(square(x, y), square(6, 2));
    EXPECT_EQ(target_nearest(map.level, &x, &y, 2), -1);
    EXPECT_EQ(square(x, y), square(6, 2));
}

// A launcher counts only if it suits the missile, whichever hand holds it: with a short bow and a
// crossbow, a bolt uses the crossbow and gets 6. An arrow without a bow counts as thrown and gets
// -2.
TEST(RangedSkill, LauncherAndAmmunitionDecideSkillAndBonus)
{
    struct {
        const char *right, *left, *missile;
        int number, bonus;
    } cases[] = {
        {"short bow", nullptr, "arrow", SKW_BOWS, 2},
        {nullptr, "long bow", "arrow", SKW_BOWS, 4},
        {"short bow", "crossbow", "bolt", SKW_CROSSBOWS, 6},
        {"crossbow", nullptr, "arrow", SKW_THROWING, -2},
        {nullptr, nullptr, "arrow", SKW_THROWING, -2},
        {"short bow", nullptr, "dagger", SKW_THROWING, -2},
    };
    for (const auto &c : cases) {
        TestMap map(FIELD);
        if (c.right)
            put_in_slot(player.equip, EQ_RIGHTHAND, give(player.inv, c.right, 1));
        if (c.left)
            put_in_slot(player.equip, EQ_LEFTHAND, give(player.inv, c.left, 1));
        put_in_slot(player.equip, EQ_MISSILES, give(player.inv, c.missile, 1));
        int group = -1, number = -1;
        ASSERT_TRUE(get_rangedskill(nullptr, &group, &number));
        EXPECT_EQ(group, SKILLGROUP_WEAPON);
        EXPECT_EQ(number, c.number) << c.missile;
        // The bonus is left in the shooter, which is the player when the first argument is null.
        EXPECT_EQ(player.rangedbonus, c.bonus) << c.missile;
        inv_removeall(&player.inv, player.equip);
    }
}

// The creature goes first, while the message log is still empty, so a null newest message shows
// that its refusal was silent.
TEST(RangedSkill, NothingReadiedIsToldToThePlayerOnly)
{
    TestMap map(FIELD);
    _levmonster &orc = map.creature(4, 4);
    int group, number;
    EXPECT_FALSE(get_rangedskill(&orc, &group, &number));
    EXPECT_EQ(msg.newest(), nullptr);
    EXPECT_FALSE(get_rangedskill(nullptr, &group, &number));
    EXPECT_TRUE(said("You don't have any missiles readied!"));
}

TEST(ReadyMissile, SplitsOneOffTheFirstFreePileAndLeavesWornItemsAlone)
{
    TestMap map(FIELD);
    invnode *wielded = give(player.inv, "dagger", 1);
    put_in_slot(player.equip, EQ_RIGHTHAND, wielded);
    invnode *pile = give(player.inv, "dagger", 3);
    // One dagger leaves the pile of 3 as a node of its own, and 2 stay behind. The wielded one is
    // the same kind but worn, so it is passed over.
    ASSERT_TRUE(ready_newmissile(&player.inv, player.equip, CAT_ONEHANDED, WPN_DAGGER));
    invnode *readied = player.equip[EQ_MISSILES].item;
    ASSERT_NE(readied, nullptr);
    EXPECT_NE(readied, wielded);
    EXPECT_EQ(readied->count, 1u);
    EXPECT_EQ(readied->slot, EQ_MISSILES);
    EXPECT_EQ(pile->count, 2u);
    EXPECT_EQ(player.equip[EQ_RIGHTHAND].item, wielded);
    // A readied missile is kept.
    EXPECT_TRUE(ready_newmissile(&player.inv, player.equip, CAT_ONEHANDED, WPN_DAGGER));
    EXPECT_EQ(player.equip[EQ_MISSILES].item, readied);
    EXPECT_EQ(pile->count, 2u);
    // A filled slot would make the next call answer true. It is emptied so that the false comes
    // from having no arrows.
    inv_clearequipslot(&player.inv, player.equip, EQ_MISSILES);
    readied->slot = -1;
    EXPECT_FALSE(ready_newmissile(&player.inv, player.equip, CAT_AMMO, WPN_ARROW));
}

TEST(ReadyMissile, GoodsNotPaidForAreNotReadied)
{
    TestMap map(FIELD);
    invnode *paid = give(player.inv, "dagger", 1);
    invnode *unpaid = give(player.inv, "dagger", 4); // the first in the pack
    unpaid->item.flags |= ITEM_UNPAID;
    // The unpaid pile comes first, so a search by category and type alone would take from it.
    ASSERT_TRUE(ready_newmissile(&player.inv, player.equip, CAT_ONEHANDED, WPN_DAGGER));
    EXPECT_EQ(player.equip[EQ_MISSILES].item, paid);
    EXPECT_EQ(unpaid->count, 4u);
    inv_clearequipslot(&player.inv, player.equip, EQ_MISSILES);
    paid->slot = -1;
    inv_removeitem(&player.inv, player.equip, paid, -1);
    EXPECT_FALSE(ready_newmissile(&player.inv, player.equip, CAT_ONEHANDED, WPN_DAGGER));
    EXPECT_EQ(player.equip[EQ_MISSILES].item, nullptr);
    EXPECT_EQ(unpaid->count, 4u);
}

// Each bound is the lowest or highest roll plus a fixed amount plus the bonus. The arrow from a
// short bow gives 2 + 4 + 2 = 8 up to 8 + 4 + 2 = 14; thrown, it gives 4 to 10.
TEST(MissileDamage, DiceThenSidesPlusTheShootersBonus)
{
    struct {
        const char *missile;
        int bonus, low, high;
    } cases[] = {
        {"arrow", 2, 2 + 4 + 2, 8 + 4 + 2},   // from a short bow
        {"arrow", -2, 2 + 4 - 2, 8 + 4 - 2},  // thrown
        {"dagger", -2, 1 + 4 - 2, 4 + 4 - 2},
        {"bolt", 6, 3 + 3 + 6, 9 + 3 + 6},
    };
    for (const auto &c : cases) {
        // The fixed seed repeats the same rolls on each run. Both extremes have to turn up within
        // 2000 rolls, since they are compared for equality.
        initdice(7);
        int low = 1000, high = -1000;
        for (int k = 0; k < 2000; k++) {
            const int d = missile_damage(weapon_row(c.missile), c.bonus);
            low = std::min(low, d);
            high = std::max(high, d);
        }
        EXPECT_EQ(low, c.low) << c.missile;
        EXPECT_EQ(high, c.high) << c.missile;
    }
}

// Skill works as a chance in percent: 30 may give 250 to 350 hits in 1000 shots.
TEST(RangedHit, TheRollAgainstTheSkillDecidesEachSquare)
{
    TestMap map(FIELD);
    see_all(map);
    _levmonster &orc = map.creature(5, 1);
    struct {
        int skill, low, high;
    } cases[] = {{0, 0, 0}, {100, 1000, 1000}, {30, 250, 350}, {75, 700, 800}};
    for (const auto &c : cases) {
        initdice(3);
        int hits = 0;
        for (int k = 0; k < 1000; k++) {
            // A hit takes the arrow out of the slot and a miss leaves it, so a new one is needed
            // only after a hit.
            if (!player.equip[EQ_MISSILES].item)
                put_in_slot(player.equip, EQ_MISSILES, give(player.inv, "arrow", 1));
            hits += ranged_checkhit_player(map.level, nullptr, orc.x, orc.y, true, c.skill);
        }
        EXPECT_GE(hits, c.low) << c.skill;
        EXPECT_LE(hits, c.high) << c.skill;
        inv_removeall(&player.inv, player.equip);
    }
}

TEST(RangedHit, OwnSquareAndEmptySquaresArePassedOver)
{
    TestMap map(FIELD);
    put_in_slot(player.equip, EQ_MISSILES, give(player.inv, "arrow", 1));
    EXPECT_FALSE(ranged_checkhit_player(map.level, nullptr, player.x, player.y, true, 100));
    EXPECT_FALSE(ranged_checkhit_player(map.level, nullptr, 4, 4, true, 100));
    EXPECT_EQ(floor_count(map.level, 4, 4), 0);
    EXPECT_NE(player.equip[EQ_MISSILES].item, nullptr);
    // An empty slot ends the volley without anything dropped.
    _levmonster &orc = map.creature(4, 4);
    inv_removeall(&player.inv, player.equip);
    // A creature stands here and the skill is 100, so the empty slot is the reason for false.
    EXPECT_FALSE(ranged_checkhit_player(map.level, nullptr, orc.x, orc.y, true, 100));
    EXPECT_EQ(map.level->items.first, nullptr);
}

// The last argument of ranged_line reaches the callback as the skill. With 0 the arrow passes both
// creatures, at x 3 and x 6; with 100 it stops at the first, lies there and is gone from slot and
// pack.
TEST(RangedHit, AShotFliesPastACreatureItMissesAndLiesWhereItHits)
{
    TestMap map(FIELD);
    see_all(map);
    _levmonster &front = map.creature(3, 1);
    _levmonster &back = map.creature(6, 1);
    my_strcpy(back.info.name, "goblin", sizeof back.info.name);
    put_in_slot(player.equip, EQ_MISSILES, give(player.inv, "arrow", 1));
    // Skill 0 misses everything: the arrow is still the shooter's, for the caller to drop.
    EXPECT_FALSE(ranged_line(map.level, 0, 0, false, 1, 1, 8, 1, ranged_checkhit_player, nullptr, 0));
    EXPECT_EQ(map.level->items.first, nullptr);
    ASSERT_NE(player.equip[EQ_MISSILES].item, nullptr);
    EXPECT_TRUE(ranged_line(map.level, 0, 0, false, 1, 1, 8, 1, ranged_checkhit_player, nullptr, 100));
    EXPECT_EQ(floor_count(map.level, front.x, front.y), 1);
    EXPECT_EQ(player.equip[EQ_MISSILES].item, nullptr);
    EXPECT_EQ(player.inv.first, nullptr);
}

// monster_rangedattack returns the time the shot takes, 600, or 0 when there is none. After the
// shot another arrow has moved up from the pack.
TEST(MonsterShot, AHostileArcherShootsAtThePlayerItSeesAndReadiesTheNext)
{
    TestMap map(FIELD);
    map.town(); // daylight
    see_all(map);
    _levmonster &archer = map.creature(7, 1);
    for (auto &s : archer.stat)
        s = {100, 0, 0, 0, 180};
    archer.tactic = TACTIC_NORMAL;
    archer.info.status |= ST_HOSTILE;
    missile_delay = 0;
    invnode *bow = give(archer.inv, "short bow", 1);
    put_in_slot(archer.equip, EQ_RIGHTHAND, bow);
    give(archer.inv, "arrow", 3);
    ASSERT_TRUE(ready_newmissile(&archer.inv, archer.equip, CAT_AMMO, WPN_ARROW));
    // No skill: every shot misses and lies at the player's feet.
    EXPECT_EQ(monster_rangedattack(map.level, &archer), 600);
    EXPECT_EQ(floor_count(map.level, player.x, player.y), 1);
    ASSERT_NE(archer.equip[EQ_MISSILES].item, nullptr);
    EXPECT_EQ(archer.rangedbonus, 2);

    // Friendly, or hostile to another creature: no shot.
    archer.info.status &= ~ST_HOSTILE;
    // Each refusal changes one condition, and the one before is set back first, so a 0 has a
    // single cause.
    EXPECT_EQ(monster_rangedattack(map.level, &archer), 0);
    archer.info.status |= ST_HOSTILE;
    _levmonster &other = map.creature(5, 5);
    archer.target = &other;
    EXPECT_EQ(monster_rangedattack(map.level, &archer), 0);
    archer.target = nullptr;
    // Out of sight: no shot.
    for (int y = 1; y < 7; y++)
        set_terrain(map.level, 4, y, TER_WALL);
    // The wall at x 4 closes rows 1 to 6 between the player at x 1 and the archer at x 7.
    EXPECT_EQ(monster_rangedattack(map.level, &archer), 0);
    EXPECT_EQ(floor_count(map.level, player.x, player.y), 1);
    missile_delay = 60;
}

// A miss names the missile with the article its name takes.
TEST(MonsterShot, AMissSaysWhatFlewPast)
{
    const struct {
        const char *missile, *said;
    } cases[] = {{"arrow", "An arrow misses your "}, {"bolt", "A bolt misses your "}, {"rock", "A rock misses your "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.missile);
        TestMap map(FIELD);
        _levmonster &archer = map.creature(7, 1);
        put_in_slot(archer.equip, EQ_MISSILES, give(archer.inv, c.missile, 1));
        // Skill 0 makes the miss certain. The message goes on after "your", so only its beginning
        // is compared.
        EXPECT_FALSE(ranged_checkhit_player(map.level, &archer, player.x, player.y, true, 0));
        EXPECT_TRUE(said_prefix(c.said));
    }
}

// The test readies nothing itself: monster_useitems has to choose the bow over the dagger for the
// right hand and fill the missile slot.
TEST(MonsterShot, ArrowsAreReadiedWhenTheArcherTakesUpItsBow)
{
    TestMap map(FIELD);
    _levmonster &archer = map.creature(7, 1);
    give(archer.inv, "arrow", 5);
    give(archer.inv, "short bow", 1);
    give(archer.inv, "dagger", 1);
    EXPECT_TRUE(monster_useitems(map.level, &archer));
    ASSERT_NE(archer.equip[EQ_MISSILES].item, nullptr);
    EXPECT_EQ(archer.equip[EQ_MISSILES].item->item.type, WPN_ARROW);
    ASSERT_NE(archer.equip[EQ_RIGHTHAND].item, nullptr);
    EXPECT_EQ(archer.equip[EQ_RIGHTHAND].item->item.type, WPN_BOW);
}

// The end of the game names the archer whose arrow killed, not whoever struck last in melee.
TEST(MonsterShot, AnArrowThatKillsNamesTheArcher)
{
    TestMap map(FIELD);
    map.town(); // daylight
    see_all(map);
    _levmonster &archer = map.creature(7, 1);
    std::strcpy(archer.info.name, "goblin");
    archer.info.gender = GENDER_MALE;
    for (auto &s : archer.stat)
        s = {100, 0, 0, 0, 180};
    archer.tactic = TACTIC_NORMAL;
    archer.info.status |= ST_HOSTILE;
    skill_addnew(&archer.skills, SKILLGROUP_WEAPON, SKW_BOWS, 100);
    missile_delay = 0;
    put_in_slot(archer.equip, EQ_RIGHTHAND, give(archer.inv, "short bow", 1));
    give(archer.inv, "arrow", 40);
    ASSERT_TRUE(ready_newmissile(&archer.inv, archer.equip, CAT_AMMO, WPN_ARROW));
    // One point in each living part and no armour let a few arrows kill; hp is set to the matching
    // sum.
    for (int p = 0; p < BP_LIVING; p++)
        player.hpslots[p] = {.cur = 1, .initial = 1, .max = 1, .ac = 0, .pv = 0, .resist = {}};
    player.hp = BP_LIVING;
    std::strcpy(player_killer, "the male orc"); // an earlier blow
    initdice(5);
    // The 40 arrows cover the 40 shots at most, so the archer cannot run out while the loop runs.
    for (int k = 0; k < 40 && player.alive; k++)
        monster_rangedattack(map.level, &archer);
    EXPECT_EQ(player.alive, 0);
    EXPECT_STREQ(player_killer, "the male goblin");
    EXPECT_TRUE(said("You die... (the male goblin)."));
    skill_removeall(&archer.skills);
    missile_delay = 60;
}
