// Damage arithmetic, severity words and what destroyed body parts do.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "creatures/damage.h"
#include "creatures/state/conditions.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/body.h"
#include "player/itembonus.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "support/said.h"
#include "support/test_map.h"
#include "ui/message.h"

namespace {

using testmap::TestMap;

// An empty log gives an empty string, so a failed comparison prints text instead of following a
// null pointer.
std::string newest()
{
    const _msgnode *m = msg.newest();
    return m && m->text ? m->text : "";
}

// Equal parts without armour or resistance keep the sums easy: five parts of 20 make a total of
// 100, and what a part loses is exactly the damage it took.
void full_body(_hpslot *hp, int16_t each)
{
    for (int p = 0; p < BP_LIVING; p++)
        hp[p] = {.cur = each, .initial = each, .max = each, .ac = 0, .pv = 0, .resist = {}};
}

// The '@' is at column 3, row 2; beast() puts its creature right beside it at 4,2.
std::vector<std::string> room()
{
    return {"#######", "#.....#", "#..@..#", "#.....#", "#######"};
}

} // namespace

TEST(Damage, ArmourThenResistanceTable)
{
    // Resistance is a share of the raw damage, not of what the armour let through. With 10 damage,
    // armour 2 and 50 percent, 5 is taken from 8 and 3 is left; halving the 8 would leave 4.
    // Shares are cut to whole numbers and the result stops at 0.
    struct Case {
        int damage, ac;
        uint8_t kind;
        int resist; // in the slot the kind uses
        int lost;
    } cases[] = {
        {5, 3, DAMAGE_FIRE, 50, 0},       // r = 2, 5 - 3 = 2, 2 - 2 = 0
        {5, 0, DAMAGE_PLAIN, 90, 5},      // plain damage is never resisted
        {10, 2, DAMAGE_ELECTRIC, 50, 3},  // r = 5, 10 - 2 = 8, 8 - 5 = 3
        {10, 12, DAMAGE_POISON, 0, 0},    // armour never heals
        {200, 0, DAMAGE_ACID, 100, 0},    // full resistance
        {200, 10, DAMAGE_COLD, 25, 140},  // r = 50
        {7, 0, DAMAGE_END + 2, 50, 7},    // a kind beyond the table is plain
        {-4, 0, DAMAGE_PLAIN, 0, 0},      // negative damage does nothing
    };
    for (const Case &c : cases) {
        _hpslot slot{};
        slot.ac = static_cast<int16_t>(c.ac);
        const int rs = damage_resistslot(c.kind);
        // Plain damage and kinds beyond the table have slot -1, which must not be used as an index
        // into the resistances.
        if (rs >= 0)
            slot.resist[rs] = static_cast<int16_t>(c.resist);
        EXPECT_EQ(damage_after_armour(slot, c.kind, c.damage), c.lost) << c.damage << " ac " << c.ac;
    }
}

// Each resisted kind has a slot of its own, and the slot no kind uses stays unused.
TEST(Damage, KindsUseTheirResistanceSlots)
{
    std::set<int> slots;
    for (uint8_t k = DAMAGE_FIRE; k < DAMAGE_END; k++) {
        const int rs = damage_resistslot(k);
        EXPECT_GE(rs, 0) << int{k};
        EXPECT_LT(rs, RESIST_END) << int{k};
        EXPECT_NE(rs, RESIST_NONE) << int{k};
        // insert reports false when the slot is already in the set, which catches two kinds
        // sharing one.
        EXPECT_TRUE(slots.insert(rs).second) << int{k};
    }
    EXPECT_EQ(damage_resistslot(DAMAGE_PLAIN), -1);
    EXPECT_EQ(damage_resistslot(DAMAGE_END), -1);
}

TEST(Damage, WholeBodyIsSplitByShares)
{
    TestMap map(room());
    full_body(player.hpslots, 20);
    // A null creature in the second argument means that the player is hit.
    damage_issue(map.level, nullptr, nullptr, DAMAGE_PLAIN, 3, PART_WHOLEBODY, nullptr);
    // Each part takes its own share of the 3 points and the shares add up to 10, so a blow to the
    // whole body costs more in total than its damage number.
    const int lost[BP_LIVING] = {1, 2, 2, 3, 2};
    for (int p = 0; p < BP_LIVING; p++)
        EXPECT_EQ(player.hpslots[p].cur, 20 - lost[p]) << body_parts[p].name;
    EXPECT_EQ(player.hp, 100 - 10);
    EXPECT_TRUE(said("Your whole body takes damage."));
    EXPECT_TRUE(player.alive);
}

TEST(Damage, SeverityWordsForThePlayer)
{
    // The words compare the damage with what the part has left before the blow, not with its
    // maximum, which is 200 here. Of 100 points, 5 pass in silence and 6 are a scratch; a blow
    // equal to what is left is severe, and one point more is very bad.
    struct Case {
        int16_t cur, damage;
        const char *text; // null: nothing said
    } cases[] = {
        {100, 5, nullptr},
        {100, 6, "Your body is just scratched."},
        {100, 21, "Your body is slightly injured!"},
        {100, 51, "Your body is moderately injured!"},
        {10, 10, "Your body is severely injured!"},
        {10, 11, "Your body is very badly injured!"},
    };
    for (const Case &c : cases) {
        TestMap map(room());
        full_body(player.hpslots, 200);
        player.hpslots[BP_BODY].cur = c.cur;
        damage_msg_player(c.damage, BP_BODY);
        if (c.text)
            EXPECT_EQ(newest(), c.text) << c.cur << "/" << c.damage;
        else
            EXPECT_EQ(msg.newest(), nullptr) << c.cur << "/" << c.damage;
    }
    TestMap map(room());
    full_body(player.hpslots, 10);
    // The same table serves the legs, but the verb has to change to "are".
    damage_msg_player(20, BP_LEGS);
    EXPECT_EQ(newest(), "Your legs are very badly injured!");
    full_body(player.hpslots, 100);
    damage_msg_player(6, BP_LEGS);
    EXPECT_EQ(newest(), "Your legs are just scratched.");
}

TEST(Damage, DestroyedHeadOrBodyKillsThePlayer)
{
    for (int part : {BP_HEAD, BP_BODY}) {
        TestMap map(room());
        full_body(player.hpslots, 10);
        // This text is what the death message shows in brackets as the cause.
        std::strcpy(player_killer, "a test blow");
        // damage_issue returns the total hit points left, so a value below 1 means death, even
        // though the other four parts are unhurt.
        EXPECT_LT(damage_issue(map.level, nullptr, nullptr, DAMAGE_PLAIN, 30, static_cast<uint16_t>(part), nullptr), 1);
        EXPECT_EQ(player.alive, 0);
        EXPECT_NE(cond_check(player.conditions, COND_DEAD), 0);
        EXPECT_TRUE(said("You die... (a test blow)."));
    }
}

TEST(Damage, CheatingPlayerDoesNotDie)
{
    TestMap map(room());
    full_body(player.hpslots, 10);
    // The blow is the same kind that kills in the test above; only this setting keeps the player
    // alive.
    CONFIGVARS.CHEAT = 1;
    damage_issue(map.level, nullptr, nullptr, DAMAGE_PLAIN, 30, BP_HEAD, nullptr);
    EXPECT_EQ(player.alive, 1);
}

TEST(Damage, LostHandDropsItsItemOnceAndOnlyOnce)
{
    TestMap map(room());
    full_body(player.hpslots, 10);
    // Three swords share one node, so dropping one has to lower the count and put a separate item
    // on the floor.
    invnode *sword = inv_additem(&player.inv, CAT_ONEHANDED, WEAPON_TANTO, 3, MATERIAL_IRON);
    ASSERT_NE(sword, nullptr);
    sword->slot = EQ_LEFTHAND;
    // Wielding is recorded twice, in the node's slot and in the equipment entry. Both are set
    // here, because no wielding code runs in this test.
    player.equip[EQ_LEFTHAND] = {sword, 1, 0, 0};
    damage_issue(map.level, nullptr, nullptr, DAMAGE_PLAIN, 50, BP_LHAND, nullptr);
    EXPECT_EQ(player.hpslots[BP_LHAND].cur, 0);
    // LIMB_DISABLED marks a hand that was lost and may heal, unlike LIMB_LACKING for a part the
    // race does not have.
    EXPECT_EQ(player.equip[EQ_LEFTHAND].disabled, LIMB_DISABLED);
    EXPECT_NE(cond_check(player.conditions, COND_LARM_BAD), 0);
    EXPECT_TRUE(said("Your left hand is disabled!"));
    // One of the pile fell; two stay in the pack, no longer in the hand.
    EXPECT_EQ(inv_countitems(&map.level->items, -1, player.x, player.y, false), 1);
    ASSERT_NE(player.inv.first, nullptr);
    EXPECT_EQ(player.inv.first->count, 2u);
    EXPECT_EQ(player.equip[EQ_LEFTHAND].item, nullptr);
    EXPECT_EQ(player.alive, 1);

    // Hitting the destroyed hand again changes nothing and drops nothing more.
    damage_issue(map.level, nullptr, nullptr, DAMAGE_PLAIN, 50, BP_LHAND, nullptr);
    EXPECT_EQ(player.hpslots[BP_LHAND].cur, 0);
    EXPECT_EQ(inv_countitems(&map.level->items, -1, player.x, player.y, false), 1);
    EXPECT_EQ(player.inv.first->count, 2u);
    // The pack is emptied together with the equipment that points into it; the floor has no
    // equipment, hence the null below.
    inv_removeall(&player.inv, player.equip);
    inv_removeall(&map.level->items, nullptr);
}

TEST(Damage, LostLeftHandDropsTheTwoHandedWeaponOfTheRight)
{
    TestMap map(room());
    full_body(player.hpslots, 10);
    invnode *axe = inv_additem(&player.inv, CAT_ONEHANDED, WEAPON_TANTO, 1, MATERIAL_IRON);
    ASSERT_NE(axe, nullptr);
    // The category is changed by hand to get a two-handed weapon without depending on a particular
    // table row.
    axe->item.category = CAT_TWOHANDED;
    axe->slot = EQ_RIGHTHAND;
    player.equip[EQ_RIGHTHAND] = {axe, 1, 0, 0};
    // The weapon is recorded in the right hand, and the left only notes which slot it is reserved
    // for. Losing the left hand must follow that note to find the weapon, then clear it.
    player.equip[EQ_LEFTHAND].reserved = EQ_RIGHTHAND;
    damage_issue(map.level, nullptr, nullptr, DAMAGE_PLAIN, 50, BP_LHAND, nullptr);
    // The pile held a single item, so its node leaves the pack altogether.
    EXPECT_EQ(player.inv.first, nullptr);
    EXPECT_EQ(player.equip[EQ_RIGHTHAND].item, nullptr);
    EXPECT_EQ(player.equip[EQ_LEFTHAND].reserved, 0);
    ASSERT_NE(map.level->items.first, nullptr);
    EXPECT_EQ(map.level->items.first->x, player.x);
    inv_removeall(&map.level->items, nullptr);
}

TEST(Damage, AnItemFallenFromALostHandLendsNothingMore)
{
    TestMap map(room());
    full_body(player.hpslots, 10);
    const _Sitemdata *staff = nullptr;
    // The staff is looked up by name, so the test does not depend on its place in the table.
    for (const _Sitemdata &w : weapons)
        if (std::strcmp(w.name, "staff") == 0)
            staff = &w;
    ASSERT_NE(staff, nullptr);
    invnode *held = inv_createitem(&player.inv, staff, 1);
    held->slot = EQ_RIGHTHAND;
    player.equip[EQ_RIGHTHAND] = {held, 1, 0, 0};
    player.equip[EQ_LEFTHAND].reserved = EQ_RIGHTHAND;
    calculate_itembonus(nullptr);
    // Makes sure the staff lends something to begin with; otherwise the zero checked after the
    // blow would prove nothing.
    ASSERT_GT(player.stats[STAT_WIS].temp, 0);
    damage_issue(map.level, nullptr, nullptr, DAMAGE_PLAIN, 50, BP_RHAND, nullptr);
    ASSERT_EQ(player.equip[EQ_RIGHTHAND].item, nullptr);
    EXPECT_EQ(player.stats[STAT_WIS].temp, 0);
    EXPECT_EQ(player.stats[STAT_STR].temp, 0);

    // A torch falls from the left hand; the lantern worn as the tool still burns.
    invnode *lantern = inv_additem(&player.inv, CAT_LIGHT, MISC_LANTERN, 1, -1);
    lantern->slot = EQ_TOOL;
    player.equip[EQ_TOOL] = {lantern, 1, 0, 0};
    invnode *torch = inv_additem(&player.inv, CAT_LIGHT, MISC_TORCH, 1, -1);
    torch->slot = EQ_LEFTHAND;
    player.equip[EQ_LEFTHAND] = {torch, 1, 0, 0};
    // The light is set by hand to the torch's, as if it had been lit in the usual way. Once the
    // torch is gone the value must come from the lantern, neither staying at the torch's nor
    // dropping to nothing.
    player.light = torch->item.effect;
    damage_issue(map.level, nullptr, nullptr, DAMAGE_PLAIN, 50, BP_LHAND, nullptr);
    ASSERT_EQ(player.equip[EQ_LEFTHAND].item, nullptr);
    EXPECT_EQ(player.light, lantern->item.effect);
    inv_removeall(&player.inv, player.equip);
    inv_removeall(&map.level->items, nullptr);
}

TEST(Damage, DestroyedLegsStopWalkingAndHealingGivesThemBack)
{
    TestMap map(room());
    full_body(player.hpslots, 10);
    damage_issue(map.level, nullptr, nullptr, DAMAGE_PLAIN, 40, BP_LEGS, nullptr);
    EXPECT_NE(cond_check(player.conditions, COND_LEGS_BAD), 0);
    EXPECT_TRUE(said("You fall to the ground."));
    // A single hit point is enough to bring the legs back. player_checkstat then lifts the
    // condition, frees the slot and tells the player.
    player.hpslots[BP_LEGS].cur = 1;
    player_checkstat(map.level, false, true);
    EXPECT_EQ(cond_check(player.conditions, COND_LEGS_BAD), 0);
    EXPECT_EQ(player.equip[EQ_LEGS].disabled, LIMB_USABLE);
    EXPECT_TRUE(said("Your legs look better!"));
}

// The alarm's verb agrees with the part: one head is, two legs are.
TEST(Damage, HealthAlarmSpeaksOfEachPartRightly)
{
    const struct {
        int part;
        const char *said;
    } cases[] = {{BP_HEAD, "Your head is in bad condition!"}, {BP_LEGS, "Your legs are in bad condition!"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        TestMap map(room());
        full_body(player.hpslots, 100);
        CONFIGVARS.HEALTHALARM = 30;
        // This leaves 25 of 100 points, below the alarm's 30 percent.
        damage_issue(map.level, nullptr, nullptr, DAMAGE_PLAIN, 75, static_cast<uint16_t>(c.part), nullptr);
        EXPECT_TRUE(said(c.said));
    }
}

TEST(Damage, HealthAlarmNamesWeakParts)
{
    TestMap map(room());
    full_body(player.hpslots, 100);
    CONFIGVARS.HEALTHALARM = 30;
    // Exactly 30 of 100 points are left, so the alarm goes off at its limit and not only below it.
    // The body is still at 100 and must not be named.
    damage_issue(map.level, nullptr, nullptr, DAMAGE_PLAIN, 70, BP_HEAD, nullptr);
    EXPECT_TRUE(said("HPALARM!"));
    EXPECT_TRUE(said("Your head is in bad condition!"));
    EXPECT_FALSE(said("Your body is in bad condition!"));
}

namespace {

// Makes a hostile creature from a race's table row with the same hit points in each part, then
// empties the parts the race lacks and marks their slots. It does not set the total in m.hp, which
// damage_issue works out from the parts when a blow lands.
_levmonster &beast(TestMap &map, uint8_t race, int16_t each)
{
    _levmonster &m = map.creature(4, 2, race);
    std::strcpy(m.info.name, npc_races[race].name);
    m.info.flags = npc_races[race].flags;
    m.info.weight = npc_races[race].weight;
    m.info.status = ST_HOSTILE;
    full_body(m.hpslot, each);
    for (int p = 0; p < BP_LIVING; p++)
        if (npc_races[race].hitpenalty[p] == PART_ABSENT) {
            m.hpslot[p] = {};
            m.equip[body_parts[p].eqslot].disabled = LIMB_LACKING;
        }
    return m;
}

} // namespace

TEST(Damage, CreatureTotalsAndDeath)
{
    TestMap map(room());
    _levmonster &m = beast(map, RACE_HUMAN, 10);
    // Five parts of 10 make 50, and 4 are lost.
    EXPECT_EQ(damage_issue(map.level, &m, nullptr, DAMAGE_PLAIN, 4, BP_LHAND, nullptr), 46);
    EXPECT_EQ(m.hp, 46);
    EXPECT_LT(damage_issue(map.level, &m, nullptr, DAMAGE_PLAIN, 15, BP_HEAD, nullptr), 1);
    // The other parts still have points, but a destroyed head sets the total to 0.
    EXPECT_EQ(m.hp, 0);
    EXPECT_NE(cond_check(m.conds, COND_DEAD), 0);
    cond_removeall(&m.conds);
}

TEST(Damage, SnakeHasNoLegsToLose)
{
    TestMap map(room());
    _levmonster &m = beast(map, RACE_SNAKE, 10);
    // beast() leaves the total alone, so it is set here to the sum of the two parts a snake has.
    const int before = m.hp = 20;
    damage_issue(map.level, &m, nullptr, DAMAGE_PLAIN, 50, BP_LEGS, nullptr);
    EXPECT_EQ(cond_check(m.conds, COND_LEGS_BAD), 0);
    // A snake moves without legs, so a blow at the missing part must not leave it stuck.
    EXPECT_EQ(m.info.status & ST_STUCK, 0u);
    EXPECT_EQ(m.hp, before); // head 10 + body 10, nothing lost
    cond_removeall(&m.conds);
}

TEST(Damage, BatFallsWithAWingAndFliesAgainWithBoth)
{
    TestMap map(room());
    _levmonster &bat = beast(map, RACE_BAT, 10);
    damage_issue(map.level, &bat, nullptr, DAMAGE_PLAIN, 30, BP_LEGS, nullptr);
    EXPECT_EQ(bat.info.status & ST_STUCK, 0u); // legs do not keep it up
    // The bat's wings are its hand slots, so losing the left one brings it down.
    damage_issue(map.level, &bat, nullptr, DAMAGE_PLAIN, 30, BP_LHAND, nullptr);
    EXPECT_NE(bat.info.status & ST_STUCK, 0u);
    EXPECT_NE(cond_check(bat.conds, COND_LARM_BAD), 0);
    // At 0 points the check must change nothing; at 3, further down, it lifts the condition, the
    // stuck bit and the disabled slot together.
    bat.hpslot[BP_LHAND].cur = 0;
    monster_checkbody(&bat);
    EXPECT_NE(bat.info.status & ST_STUCK, 0u);
    bat.hpslot[BP_LHAND].cur = 3;
    monster_checkbody(&bat);
    EXPECT_EQ(bat.info.status & ST_STUCK, 0u);
    EXPECT_EQ(cond_check(bat.conds, COND_LARM_BAD), 0);
    EXPECT_EQ(bat.equip[EQ_LEFTHAND].disabled, LIMB_USABLE);
    cond_removeall(&bat.conds);
}

TEST(Damage, CreatureLosesWhatItsHandHeld)
{
    TestMap map(room());
    _levmonster &m = beast(map, RACE_HUMAN, 10);
    invnode *club = inv_additem(&m.inv, CAT_ONEHANDED, WEAPON_TANTO, 1, MATERIAL_WOODEN);
    ASSERT_NE(club, nullptr);
    club->slot = EQ_RIGHTHAND;
    m.equip[EQ_RIGHTHAND] = {club, 1, 0, 0};
    damage_issue(map.level, &m, nullptr, DAMAGE_PLAIN, 30, BP_RHAND, nullptr);
    EXPECT_EQ(m.inv.first, nullptr);
    EXPECT_EQ(m.equip[EQ_RIGHTHAND].item, nullptr);
    ASSERT_NE(map.level->items.first, nullptr);
    // The weapon falls on the creature's own square, column 4, not on the player's.
    EXPECT_EQ(map.level->items.first->x, 4);
    EXPECT_NE(cond_check(m.conds, COND_RARM_BAD), 0);
    cond_removeall(&m.conds);
    inv_removeall(&map.level->items, nullptr);
}

TEST(Damage, CorpseChanceByWeight)
{
    // The values on both sides of each limit are tried: the chance is 5 below 4000, 20 below 10000
    // and 40 below 30000. From 30000 on it is drawn anew at each call, so the loop checks only its
    // range.
    EXPECT_EQ(corpse_chance(3999), 5);
    EXPECT_EQ(corpse_chance(4000), 20);
    EXPECT_EQ(corpse_chance(9999), 20);
    EXPECT_EQ(corpse_chance(10000), 40);
    EXPECT_EQ(corpse_chance(29999), 40);
    for (int k = 0; k < 200; k++) {
        const int c = corpse_chance(30000);
        EXPECT_GE(c, 31);
        EXPECT_LE(c, 100);
    }
}

TEST(Damage, CorpseIsFoodOfTheCreaturesWeight)
{
    TestMap map(room());
    _levmonster &m = beast(map, RACE_HUMAN, 10);
    // This is above 32767, so a signed 16-bit field on the way to the corpse would turn it
    // negative. It also puts the creature in the heaviest class, with a chance of 31 to 100
    // percent.
    m.info.weight = 65000;
    m.special = SPECIAL_KESTRAND;
    int made = 0;
    // The creature is not used up by the call, so one can be asked for a corpse fifty times. Some
    // calls must fail and some succeed, hence the loose limits on the count.
    for (int k = 0; k < 50; k++)
        generate_corpse(map.level, &m);
    for (invnode *n = map.level->items.first; n; n = n->next) {
        made++;
        EXPECT_STREQ(n->item.name, "human corpse");
        EXPECT_EQ(n->item.category, CAT_FOOD);
        EXPECT_EQ(n->item.type, FOOD_CORPSE);
        EXPECT_EQ(n->item.effect, 90);
        EXPECT_EQ(n->item.effect3, 2);
        EXPECT_EQ(n->item.weight, 65000u);
        EXPECT_EQ(n->x, 4);
        EXPECT_EQ(n->y, 2);
    }
    EXPECT_GT(made, 10);
    EXPECT_LT(made, 50);
    inv_removeall(&map.level->items, nullptr);
}

// The words tell what the blow took after armour: a blow the armour stops injures nobody.
TEST(Damage, SeverityWordsCountOnlyWhatGetsThroughTheArmour)
{
    // With armour 5, a blow of 11 lets 6 through to a body of 10, which is moderate; judged by the
    // raw 11 it would be very bad. A blow of 16 lets 11 through and is very bad. When nothing gets
    // through, the player hears nothing, but a creature's blow is still reported.
    struct Case {
        int16_t ac, damage;
        const char *player_text; // null: nothing said
        const char *creature_text;
    } cases[] = {
        {5, 5, nullptr, "His body is not damaged!"},
        {5, 11, "Your body is moderately injured!", "His body is moderately injured!"},
        {5, 16, "Your body is very badly injured!", "His body is very badly injured!"},
        {0, 5, "Your body is slightly injured!", "His body is slightly injured!"},
    };
    for (const Case &c : cases) {
        TestMap map(room());
        // Out of view a creature is only "something", so each square is lit and put in view to get
        // the wording with "His".
        for (int y = 0; y < map.level->sizey; y++)
            for (int x = 0; x < map.level->sizex; x++)
                map.at(x, y).flags |= SQ_LIT | SQ_INVIEW;
        full_body(player.hpslots, 10);
        player.hpslots[BP_BODY].ac = c.ac;
        damage_issue(map.level, nullptr, nullptr, DAMAGE_PLAIN, c.damage, BP_BODY, nullptr);
        if (c.player_text)
            EXPECT_TRUE(said(c.player_text)) << c.ac << "/" << c.damage << ": " << newest();
        else
            EXPECT_EQ(msg.newest(), nullptr) << c.ac << "/" << c.damage << ": " << newest();

        // The creature is hit after the player's check, because its message would fill the log
        // that has to be empty in the first case.
        _levmonster &m = beast(map, RACE_HUMAN, 10);
        m.info.gender = GENDER_MALE;
        m.hpslot[BP_BODY].ac = c.ac;
        damage_issue(map.level, &m, nullptr, DAMAGE_PLAIN, c.damage, BP_BODY, nullptr);
        EXPECT_TRUE(said(c.creature_text)) << c.ac << "/" << c.damage << ": " << newest();
        cond_removeall(&m.conds);
    }
}

// A creature's weapon is no different: fallen from its hand it lends nothing more.
TEST(Damage, AnItemFallenFromACreaturesLostHandLendsNothingMore)
{
    TestMap map(room());
    const _Sitemdata *staff = nullptr;
    for (const _Sitemdata &w : weapons)
        if (std::strcmp(w.name, "staff") == 0)
            staff = &w;
    ASSERT_NE(staff, nullptr);
    _levmonster &m = beast(map, RACE_HUMAN, 10);
    invnode *held = inv_createitem(&m.inv, staff, 1);
    held->slot = EQ_RIGHTHAND;
    m.equip[EQ_RIGHTHAND] = {held, 1, 0, 0};
    m.equip[EQ_LEFTHAND].reserved = EQ_RIGHTHAND;
    // Passing the creature works out its own bonuses, where null stands for the player.
    calculate_itembonus(&m);
    ASSERT_GT(m.stat[STAT_WIS].temp, 0);
    damage_issue(map.level, &m, nullptr, DAMAGE_PLAIN, 50, BP_RHAND, nullptr);
    ASSERT_EQ(m.equip[EQ_RIGHTHAND].item, nullptr);
    // The bonus must be worked out again when the staff falls; otherwise the value asserted above
    // would stay with the creature.
    EXPECT_EQ(m.stat[STAT_WIS].temp, 0);
    EXPECT_EQ(m.stat[STAT_STR].temp, 0);
    cond_removeall(&m.conds);
    inv_removeall(&map.level->items, nullptr);
}
