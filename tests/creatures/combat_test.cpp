// Melee blows: who strikes with what, the hit chance, wear and breakage, kills, and a whole
// fight on a small level.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/globals.h"
#include "creatures/combat.h"
#include "creatures/damage.h"
#include "creatures/state/conditions.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/experience.h"
#include "player/hitpoints.h"
#include "player/itembonus.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "support/said.h"
#include "support/test_map.h"
#include "ui/message.h"

namespace {

using testmap::TestMap;

// How the fixed-seed fight below ends; a change in the order of the dice changes it.
constexpr int FIGHT_ROUNDS = 22, FIGHT_PLAYER_ALIVE = 1, FIGHT_PLAYER_HP = 42, FIGHT_ORC_ALIVE = 0;

// Seven columns by five rows, walled all round. Counting from 0, the '@' is at column 3 of row 2,
// so square (4, 2), the default place for orc(), is right beside it.
std::vector<std::string> arena()
{
    return {"#######", "#.....#", "#..@..#", "#.....#", "#######"};
}

// Gives the living parts the same hit points and no armour, and leaves slots from BP_LIVING on
// untouched. It does not update the owner's total: the caller recalculates hp or sets it by hand,
// as with 12 a part and player.hp = 60, five times as much.
void full_body(_hpslot *hp, int16_t each)
{
    for (int p = 0; p < BP_LIVING; p++)
        hp[p] = {.cur = each, .initial = each, .max = each, .ac = 0, .pv = 0, .resist = {}};
}

// The braces zero whatever is not set here, so condition, flags and bonuses start empty and a test
// changes just the field it is about. With count and sides both 1 the damage die can give nothing
// but 1, which the tests of exact damage rely on.
_Sitemdata weapon(uint8_t category, uint32_t type, uint8_t count, uint8_t sides, int material = MATERIAL_IRON)
{
    _Sitemdata w{};
    std::strcpy(w.name, "test blade");
    w.category = category;
    w.type = type;
    w.dice[0] = count;
    w.dice[1] = sides;
    w.material = static_cast<int16_t>(material);
    w.life = 1000;
    w.weight = 1000;
    return w;
}

// Links both ways: the node records its slot and the slot points at the node. Only the named slot
// is filled, so a test with a two-handed weapon has to mark the other hand as reserved itself.
// Works for the player's inventory as well as a creature's.
invnode *wield(_Sinventory *inv, _Tequipslot *equip, int slot, const _Sitemdata &w)
{
    invnode *n = inv_createitem(inv, &w, 1);
    n->slot = static_cast<int16_t>(slot);
    equip[slot].item = n;
    equip[slot].used = 1;
    return n;
}

// A hostile level 2 opponent with known values. Its speed of 100 is what the time checks put into
// calc_time(), its luck of 10 cancels out against a player's luck of 10, and its level is a factor
// in the experience for the kill.
_levmonster &orc(TestMap &map, int x = 4, int y = 2)
{
    _levmonster &m = map.creature(x, y, 9);
    std::strcpy(m.info.name, "orc");
    m.info.gender = GENDER_MALE;
    m.info.status = ST_HOSTILE;
    m.info.level = 2;
    m.tactic = TACTIC_NORMAL;
    full_body(m.hpslot, 8);
    // Has to follow full_body(), because the total is worked out from the slots. A test that fills
    // the slots again later keeps this old total until something recalculates it.
    m.hp = calculate_totalhp(m.hpslot);
    // Every stat gets the same middling value first; speed and luck are then overwritten, so those
    // two lines must stay below the loop.
    for (auto &s : m.stat)
        s = {50, 0, 0, 0, 99};
    m.stat[STAT_SPD] = {100, 0, 0, 0, 180};
    m.stat[STAT_LUC] = {10, 0, 0, 0, 20};
    return m;
}

} // namespace

TEST(Melee, WhichHandsStrike)
{
    constexpr int NONE = -1;
    struct Case {
        int right, left;
        bool any, l, r;
    } cases[] = {
        {NONE, NONE, false, false, false},
        {CAT_ONEHANDED, NONE, true, false, true},
        {NONE, CAT_ONEHANDED, true, true, false},
        {CAT_ONEHANDED, CAT_ONEHANDED, true, true, true},
        {CAT_TWOHANDED, CAT_ONEHANDED, true, false, true}, // a two-handed weapon rules out the left
        {CAT_SHIELD, CAT_ONEHANDED, true, true, false},
        {CAT_ONEHANDED, CAT_SHIELD, true, false, true},
        {CAT_LIGHT, NONE, true, false, false}, // holding a torch is not a weapon
    };
    for (const Case &c : cases) {
        // Fresh nodes and slots for each case, so an item from the previous row cannot linger in a
        // hand that should be empty.
        invnode nodes[2]{};
        _Tequipslot slots[EQUIP_SLOTS]{};
        if (c.right != NONE) {
            nodes[0].item.category = static_cast<uint8_t>(c.right);
            slots[EQ_RIGHTHAND].item = &nodes[0];
        }
        if (c.left != NONE) {
            nodes[1].item.category = static_cast<uint8_t>(c.left);
            slots[EQ_LEFTHAND].item = &nodes[1];
        }
        // Both start as true, so a false in the table shows that the function really cleared the
        // flag and did not just leave it alone.
        bool l = true, r = true;
        EXPECT_EQ(decide_meleeweapon(slots, l, r), c.any) << c.right << "/" << c.left;
        EXPECT_EQ(l, c.l) << c.right << "/" << c.left;
        EXPECT_EQ(r, c.r) << c.right << "/" << c.left;
    }
}

// Each row works the chance out from the skill: twice the body part's penalty comes off, then the
// tactics of both sides, the difference in luck and half the defender's parrying skill are counted
// in. A plain sword blow at the body is 40 - 2 = 38, the starting value of most other rows.
TEST(Melee, HitChanceTable)
{
    TestMap map(arena());
    _levmonster &m = orc(map);
    player.stats[STAT_LUC] = {10, 0, 0, 0, 20};
    skill_addnew(&player.skills, SKILLGROUP_WEAPON, SKW_SWORDS, 40);
    skill_addnew(&player.skills, SKILLGROUP_WEAPON, SKW_WEAPONLESS, 20);
    skill_addnew(&m.skills, SKILLGROUP_WEAPON, SKW_AXES, 30);
    const _Sitemdata sword = weapon(CAT_ONEHANDED, WPN_SWORD, 1, 8);
    const _Sitemdata torch = weapon(CAT_LIGHT, 0, 1, 2);
    struct Case {
        const _Sitemdata *w;
        int ptactic, mtactic, luck, part;
        bool parry;
        int chance;
    } cases[] = {
        {&sword, TACTIC_NORMAL, TACTIC_NORMAL, 10, BP_BODY, false, 40 - 2},        // body penalty 1
        {&sword, TACTIC_NORMAL, TACTIC_NORMAL, 10, BP_HEAD, false, 40 - 10},       // head penalty 5
        {&sword, TACTIC_BERZERK, TACTIC_COWARD, 10, BP_BODY, false, 38 + 20 - 30}, // 10 lower
        {&sword, TACTIC_COWARD, TACTIC_BERZERK, 10, BP_BODY, false, 38 - 30 + 30}, // as normal
        {&sword, TACTIC_NORMAL, TACTIC_NORMAL, 15, BP_BODY, false, 38 + 5},        // luck difference
        {&sword, TACTIC_NORMAL, TACTIC_NORMAL, 10, BP_BODY, true, 38 - 15},        // parry with axes 30
        {nullptr, TACTIC_NORMAL, TACTIC_NORMAL, 10, BP_BODY, false, 20 - 2},       // bare hands use weaponless combat
        {&torch, TACTIC_NORMAL, TACTIC_NORMAL, 10, BP_BODY, false, 5},             // no skill at all: 0 - 2 raised to 5
        {&sword, TACTIC_COWARD, TACTIC_BERZERK, 0, BP_HEAD, true, 5},              // never below 5
    };
    // An axe, because axes are the skill given to the orc above: 30 halved is the 15 that the
    // parry row takes off.
    _Sitemdata axe = weapon(CAT_ONEHANDED, WPN_AXE, 1, 6);
    invnode axenode{};
    axenode.item = axe;
    for (const Case &c : cases) {
        player.tactic = static_cast<uint8_t>(c.ptactic);
        m.tactic = static_cast<uint8_t>(c.mtactic);
        // Only the player's luck changes and the orc's stays at 10, so a luck of 15 is worth 15 -
        // 10 = 5 points.
        player.stats[STAT_LUC].initial = static_cast<int16_t>(c.luck);
        m.equip[EQ_RIGHTHAND].item = c.parry ? &axenode : nullptr;
        EXPECT_EQ(calculate_meleehit(c.w, nullptr, &m, c.part), c.chance)
            << c.ptactic << " vs " << c.mtactic << " part " << c.part;
    }
    // The last row leaves the orc holding axenode, a local that is destroyed before the map is.
    // The pointer is cleared so that the creature does not keep it past that point.
    m.equip[EQ_RIGHTHAND].item = nullptr;
    skill_removeall(&m.skills);
}

TEST(Melee, BlowsArePartsTheRaceHas)
{
    TestMap map(arena());
    _levmonster &snake = map.creature(4, 2, 10);
    // The part is chosen by dice, so one call proves little; 300 draws give a part that this
    // creature lacks a fair chance to show up.
    for (int k = 0; k < 300; k++) {
        const int p = melee_choosepart(&snake);
        EXPECT_TRUE(p == BP_HEAD || p == BP_BODY) << p;
    }
}

TEST(Melee, WallMessagesGoRound)
{
    TestMap map(arena());
    // Five texts and then the first again, which checks the wrap-around. The list matches only if
    // the rotation stands at its beginning when the test starts.
    const char *expect[] = {"Bonk!", "Kilk!", "Wham!", "Zabam!", "Ouch.", "Bonk!"};
    for (const char *e : expect) {
        player_hitwall(map.level);
        // An assertion that stops the test, since the next line reads through the pointer.
        ASSERT_NE(msg.newest(), nullptr);
        EXPECT_STREQ(msg.newest()->text, e);
    }
}

TEST(Melee, TwoWeaponsStrikeLeftFirstWithinTheBudget)
{
    TestMap map(arena());
    _levmonster &m = orc(map);
    // Enough hit points in each part that a few blows of 1d2 cannot kill the orc and cut the
    // second attack short.
    full_body(m.hpslot, 500);
    wield(&player.inv, player.equip, EQ_LEFTHAND, weapon(CAT_ONEHANDED, WPN_DAGGER, 1, 2));
    wield(&player.inv, player.equip, EQ_RIGHTHAND, weapon(CAT_ONEHANDED, WPN_SWORD, 1, 2));
    // At speed 100 a blow costs 600: the right hand has no time left after the left.
    player_meleeattack(map.level, &m);
    EXPECT_EQ(player.timer, 1000 - calc_time(100, 600, TACTIC_NORMAL));
    // The first attack has used up part of the time, so the budget is refilled before the faster
    // attack is measured.
    player.timer = 1000;
    player.stats[STAT_SPD].initial = 150;
    player_meleeattack(map.level, &m);
    const int t = calc_time(150, 600, TACTIC_NORMAL);
    // At speed 150 both blows fit into the 1000, and each is charged separately.
    EXPECT_EQ(player.timer, 1000 - 2 * t);
    EXPECT_EQ(times_said("Hand attack!"), 0);
    // Every blow teaches its own weapon's skill; none of them the bare hand.
    EXPECT_EQ(skill_check(player.skills, SKILLGROUP_WEAPON, SKW_WEAPONLESS), 0);
    // The player is a global that outlives this test, so the items are taken out of the inventory
    // and the equipment slots together.
    inv_removeall(&player.inv, player.equip);
}

// With both hands empty decide_meleeweapon() reports no weapon at all, yet the attack still goes
// ahead: one bare-handed blow, at the price of a single weapon blow.
TEST(Melee, BareHandsStrikeOnce)
{
    TestMap map(arena());
    _levmonster &m = orc(map);
    full_body(m.hpslot, 500);
    player_meleeattack(map.level, &m);
    EXPECT_EQ(player.timer, 1000 - calc_time(100, 600, TACTIC_NORMAL));
    EXPECT_EQ(times_said("Hand attack!"), 1);
}

TEST(Melee, PeacefulCreatureInTheLightIsAskedAbout)
{
    TestMap map(arena());
    _levmonster &m = orc(map);
    // Clears the hostile status that orc() sets, as a hostile creature would be struck without a
    // question.
    m.info.status = 0;
    map.at(4, 2).flags |= SQ_LIT | SQ_INVIEW;
    player_meleeattack(map.level, &m); // no terminal: the question is answered with its default, no
    // Declining costs nothing: the whole budget is still there.
    EXPECT_EQ(player.timer, 1000);
    EXPECT_TRUE(said_prefix("Really attack "));
    // Only the light is taken away and SQ_INVIEW stays set, so it is the light that decides
    // whether the question comes up.
    map.at(4, 2).flags &= static_cast<uint16_t>(~SQ_LIT); // in the dark the blow comes at once
    player_meleeattack(map.level, &m);
    EXPECT_LT(player.timer, 1000);
}

TEST(Melee, AnAlreadyBrokenWeaponIsThrownAwayAndTheOtherHandStillStrikes)
{
    TestMap map(arena());
    _levmonster &m = orc(map);
    full_body(m.hpslot, 500);
    _Sitemdata broken = weapon(CAT_ONEHANDED, WPN_DAGGER, 1, 2);
    broken.condition = COND_BROKEN;
    wield(&player.inv, player.equip, EQ_LEFTHAND, broken);
    wield(&player.inv, player.equip, EQ_RIGHTHAND, weapon(CAT_ONEHANDED, WPN_SWORD, 1, 2));
    // Fast enough for two actions in one attack; at speed 100 the left hand would use up the time
    // and the sword would never get its turn.
    player.stats[STAT_SPD].initial = 150;
    player_meleeattack(map.level, &m);
    EXPECT_EQ(player.equip[EQ_LEFTHAND].item, nullptr);
    ASSERT_NE(player.inv.first, nullptr);
    EXPECT_EQ(player.inv.first->next, nullptr); // only the sword is left
    EXPECT_EQ(player.inv.first->item.type, WPN_SWORD);
    // The charge is that of two blows although only one usable weapon was there: the hand with the
    // broken dagger costs as much time as one that strikes.
    EXPECT_EQ(player.timer, 1000 - 2 * calc_time(150, 600, TACTIC_NORMAL));
    inv_removeall(&player.inv, player.equip);
}

TEST(Melee, AWeaponThrownAwayTakesWhatItLentAlong)
{
    TestMap map(arena());
    _levmonster &m = orc(map);
    full_body(m.hpslot, 500);
    _Sitemdata staff = weapon(CAT_TWOHANDED, WPN_STAFF, 1, 2, MATERIAL_WOODEN);
    staff.condition = COND_BROKEN;
    staff.flags |= ITEM_BONUS;
    staff.statbonus[1] = 15; // wisdom
    staff.ac = 3;
    wield(&player.inv, player.equip, EQ_RIGHTHAND, staff);
    // wield() fills a single slot, so the second hand of the two-handed staff is reserved here by
    // hand. The attack has to release it again along with the staff.
    player.equip[EQ_LEFTHAND].reserved = EQ_RIGHTHAND;
    // The bonus reaches the player's stats only through this call, so it comes after the staff is
    // in place.
    calculate_itembonus(nullptr);
    // Checked before the blow, because a wisdom bonus of 0 at the end means something only if it
    // was 15 to begin with.
    ASSERT_EQ(player.stats[STAT_WIS].temp, 15);
    player_meleeattack(map.level, &m);
    EXPECT_EQ(player.equip[EQ_RIGHTHAND].item, nullptr);
    EXPECT_EQ(player.equip[EQ_LEFTHAND].reserved, 0);
    EXPECT_EQ(player.stats[STAT_WIS].temp, 0);
    // The staff's 3 points of armour are gone too, which leaves the body with the race's own
    // value.
    EXPECT_EQ(player.hpslots[BP_BODY].ac, npc_races[player.race].ac);
    inv_removeall(&player.inv, player.equip);
}

TEST(Melee, WeaponWearsUntilItBreaksMidFight)
{
    TestMap map(arena());
    _levmonster &m = orc(map);
    // Close to the top of an int16_t, so the orc outlasts up to 200 rounds and the loop can end
    // early only through the loss of the weapon.
    full_body(m.hpslot, 30000);
    _Sitemdata w = weapon(CAT_ONEHANDED, WPN_SWORD, 1, 2, MATERIAL_WOODEN);
    w.life = 1;
    player.stats[STAT_LUC] = {10, 0, 0, 0, 20};
    wield(&player.inv, player.equip, EQ_RIGHTHAND, w);
    int rounds = 0;
    // Wear depends on dice, so the number of rounds is open. The limit of 200 keeps the test from
    // hanging if the sword never breaks, and the check after the loop then fails.
    while (player.equip[EQ_RIGHTHAND].item && rounds < 200) {
        player.timer = 1000;
        player_meleeattack(map.level, &m);
        rounds++;
    }
    EXPECT_LT(rounds, 200);
    EXPECT_TRUE(said_prefix("Your wooden test blade breaks up.") || said_prefix("Your wooden test blade breaks into"));
    // The broken sword must leave the inventory as well as the hand.
    EXPECT_EQ(player.inv.first, nullptr);
    // Bare hands from now on.
    player.timer = 1000;
    player_meleeattack(map.level, &m);
    EXPECT_GE(times_said("Hand attack!"), 1);
}

TEST(Melee, KillCountsAndTellsTheExperience)
{
    TestMap map(arena());
    _levmonster &m = orc(map);
    // One point in each part makes for a short fight. The loop watches m.hp, which still holds the
    // total from orc() until the blows bring it down.
    full_body(m.hpslot, 1);
    player.tactic = TACTIC_BERZERK;
    skill_addnew(&player.skills, SKILLGROUP_WEAPON, SKW_WEAPONLESS, 100);
    int rounds = 0;
    while (m.hp > 0 && rounds < 100) {
        player.timer = 1000;
        player_meleeattack(map.level, &m);
        rounds++;
    }
    EXPECT_LE(m.hp, 0);
    EXPECT_EQ(player.kills, 1);
    char text[40];
    // The orc is level 2, so the kill is worth twice the experience of its race.
    std::snprintf(text, sizeof text, "(%ld exp)!", 2L * npc_races[RACE_ORC].exp);
    EXPECT_EQ(times_said(text), 1);
    cond_removeall(&m.conds);
}

TEST(Melee, CreatureBlowsAgainstThePlayer)
{
    TestMap map(arena());
    full_body(player.hpslots, 400);
    player.hp = 2000;
    _levmonster &m = orc(map);
    m.energy = 1000;
    int misses = 0, hits = 0;
    for (int k = 0; k < 60; k++) {
        m.energy = 1000;
        // A null target means that the blow is aimed at the player.
        monster_meleeattack(map.level, &m, nullptr);
        // Hit or miss, a blow costs the same energy.
        EXPECT_EQ(m.energy, 1000 - calc_time(100, 600, TACTIC_NORMAL));
    }
    // Equal messages can share one node with a repeat count, so the totals add up n->times instead
    // of counting nodes.
    for (const _msgnode *n = msg.oldest(); n; n = n->next) {
        if (std::strstr(n->text, "misses your"))
            misses += n->times;
        if (std::strstr(n->text, "hits you"))
            hits += n->times;
    }
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, 0);
    EXPECT_LT(player.hp, 2000);
    EXPECT_EQ(player.alive, 1);
    EXPECT_STREQ(player_killer, "something"); // the orc stands out of view here
}

TEST(Melee, BeatenToDeathByACreature)
{
    TestMap map(arena());
    // Three points a part and a total of 15 let the player die within the 200 blows allowed.
    full_body(player.hpslots, 3);
    player.hp = 15;
    _levmonster &m = orc(map);
    // With its square in view the orc is named as the killer; in the test before this one, out of
    // view, it was only "something".
    map.at(4, 2).flags |= SQ_INVIEW;
    m.tactic = TACTIC_BERZERK;
    skill_addnew(&m.skills, SKILLGROUP_WEAPON, SKW_WEAPONLESS, 100);
    for (int k = 0; k < 200 && player.alive; k++) {
        m.energy = 1000;
        monster_meleeattack(map.level, &m, nullptr);
    }
    EXPECT_EQ(player.alive, 0);
    EXPECT_NE(cond_check(player.conditions, COND_DEAD), 0);
    EXPECT_STREQ(player_killer, "the male orc");
    EXPECT_TRUE(said_prefix("You die... (the male orc)."));
    skill_removeall(&m.skills);
}

// The whole fight with a fixed seed: the player with a sword against an orc that hits back.
TEST(Melee, FixedSeedFightEndsKnownWay)
{
    TestMap map(arena());
    full_body(player.hpslots, 12);
    player.hp = 60;
    player.stats[STAT_LUC] = {10, 0, 0, 0, 20};
    skill_addnew(&player.skills, SKILLGROUP_WEAPON, SKW_SWORDS, 50);
    wield(&player.inv, player.equip, EQ_RIGHTHAND, weapon(CAT_ONEHANDED, WPN_SWORD, 2, 4));
    _levmonster &m = orc(map);
    full_body(m.hpslot, 14);
    // orc() worked the total out from 8 a part, so it is recalculated for the 14 set just now.
    m.hp = calculate_totalhp(m.hpslot);
    map.at(4, 2).flags |= SQ_INVIEW;
    init_exptable(); // the kill's experience is weighed against the level table
    // Seeded after the setup and right before the loop, so that dice thrown while the map and the
    // fighters are made cannot shift the result.
    RC4RandomSetSeed(29);
    int rounds = 0;
    while (m.hp > 0 && player.alive && rounds < 100) {
        player.timer = 1000;
        player_meleeattack(map.level, &m);
        // A dead orc must not strike back: it could hurt the player and would also draw dice from
        // the fixed sequence.
        if (m.hp > 0) {
            m.energy = 1000;
            monster_meleeattack(map.level, &m, nullptr);
        }
        // The round of the killing blow counts too. With 22 rounds and a dead orc, the orc had 21
        // turns, in which the player went from 60 to 42 hit points.
        rounds++;
    }
    EXPECT_EQ(rounds, FIGHT_ROUNDS);
    EXPECT_EQ(player.alive, FIGHT_PLAYER_ALIVE);
    EXPECT_EQ(player.hp, FIGHT_PLAYER_HP);
    EXPECT_EQ(m.hp > 0 ? 1 : 0, FIGHT_ORC_ALIVE);
    EXPECT_EQ(player.kills, FIGHT_ORC_ALIVE ? 0 : 1);
    EXPECT_EQ(player.exp, FIGHT_ORC_ALIVE ? 0u : 2 * npc_races[RACE_ORC].exp) << "the orc's level times its race's worth";
    EXPECT_GT(times_said("You miss."), 0);
    EXPECT_TRUE(said_prefix("The male orc hits you."));
    EXPECT_TRUE(said_prefix("His body is severely injured!"));
    cond_removeall(&m.conds);
    inv_removeall(&player.inv, player.equip);
}

// One creature beats another to death; the dead one leaves the level the way the upkeep
// removes the dead, and the killer's target goes with it.
TEST(Melee, CreatureKilledWhileAnotherHasItAsTarget)
{
    TestMap map(arena());
    map.clear_creatures();
    _levmonster *victim = monster_initnode(map.level);
    _levmonster *killer = monster_initnode(map.level);
    _levmonster *watcher = monster_initnode(map.level);
    ASSERT_TRUE(victim && killer && watcher);
    // These creatures come straight from monster_initnode(), so race, body, stats and tactic are
    // filled in here, alike for all three.
    for (_levmonster *m : {victim, killer, watcher}) {
        m->info.race = RACE_HUMAN;
        std::strcpy(m->info.name, "human");
        full_body(m->hpslot, 6);
        m->hp = calculate_totalhp(m->hpslot);
        for (auto &s : m->stat)
            s = {50, 0, 0, 0, 99};
        m->tactic = TACTIC_BERZERK;
    }
    // The killer stands directly beside the victim and the watcher diagonally from it, so both are
    // within reach for a blow.
    victim->x = 4, victim->y = 2;
    killer->x = 5, killer->y = 2;
    watcher->x = 5, watcher->y = 3;
    skill_addnew(&killer->skills, SKILLGROUP_WEAPON, SKW_WEAPONLESS, 100);
    // Both creatures point at the victim before it dies; the removal has to clear each of these
    // pointers, not just that of the killer.
    killer->target = victim;
    watcher->target = victim;
    int rounds = 0;
    while (victim->hp > 0 && rounds < 500) {
        killer->energy = 1000;
        monster_meleeattack(map.level, killer, victim);
        rounds++;
    }
    ASSERT_LE(victim->hp, 0);
    // A blow at the dead one before it is gone does no harm.
    monster_meleeattack(map.level, watcher, victim);
    // From here on the victim is not touched any more: the checks look at the other two creatures
    // and at the square it stood on.
    level_removemonster(map.level, victim);
    EXPECT_EQ(killer->target, nullptr);
    EXPECT_EQ(watcher->target, nullptr);
    EXPECT_EQ(monster_at(map.level, 4, 2), nullptr);
}

// A blow whose damage the tactic takes away is a hit without damage.
TEST(Melee, CowardlyBlowsDoNoDamage)
{
    TestMap map(arena());
    full_body(player.hpslots, 20);
    player.hp = 100;
    player.stats[STAT_LUC] = {0, 0, 0, 0, 99};
    _levmonster &m = orc(map);
    map.at(4, 2).flags |= SQ_INVIEW;
    m.tactic = TACTIC_COWARD;               // DAM -4
    m.stat[STAT_LUC] = {99, 0, 0, 0, 99};   // far above any roll: never a hard hit
    // All 20 blows have to hit for the count at the end to come out. Full skill and a lead of 99
    // in luck outweigh the 30 points that the cowardly tactic costs.
    skill_addnew(&m.skills, SKILLGROUP_WEAPON, SKW_SWORDS, 100);
    // The die always gives 1, and 1 - 4 is below zero: the blow lands, but it must take nothing
    // away and must not add hit points either.
    wield(&m.inv, m.equip, EQ_RIGHTHAND, weapon(CAT_ONEHANDED, WPN_SWORD, 1, 1));
    for (int k = 0; k < 20; k++) {
        m.energy = 1000;
        monster_meleeattack(map.level, &m, nullptr);
    }
    EXPECT_EQ(player.hp, 100);
    EXPECT_TRUE(said_prefix("The male orc hits your ")); // "... with no damage."
    int nodamage = 0;
    for (const _msgnode *n = msg.oldest(); n; n = n->next)
        if (std::strstr(n->text, "with no damage."))
            nodamage += n->times;
    EXPECT_EQ(nodamage, 20);
    skill_removeall(&m.skills);
    inv_removeall(&m.inv, m.equip);
}

// Finding a weakness doubles a blow after the tactic's bonus and teaches four marks.
TEST(Melee, CriticalHitsDoubleTheDamage)
{
    TestMap map(arena());
    _levmonster &m = orc(map);
    // 200 blows of at most 4 take no more than 800, so no part can run out even if every blow
    // lands on the same one.
    full_body(m.hpslot, 3000);
    player.stats[STAT_LUC] = {99, 0, 0, 0, 99}; // every blow hits
    skill_addnew(&player.skills, SKILLGROUP_WEAPON, SKW_SWORDS, 100);
    skill_addnew(&player.skills, SKILLGROUP_GENERIC, SKG_FINDWEAKNESS, 100);
    _Sitemdata w = weapon(CAT_ONEHANDED, WPN_SWORD, 1, 1);
    // The sword has to last through all 200 blows, since a bare hand would not do the exact damage
    // expected below.
    w.life = -1;
    wield(&player.inv, player.equip, EQ_RIGHTHAND, w);
    player.tactic = TACTIC_AGGRESSIVE; // DAM +1: a blow of 2, a critical one of 4
    int criticals = 0, plain = 0;
    for (int k = 0; k < 200; k++) {
        const int before = calculate_totalhp(m.hpslot);
        player.timer = 1000;
        // A marker before each blow separates its messages from earlier ones. The two texts
        // alternate so that successive markers are never equal and cannot be merged into one
        // repeated message.
        msg.newmsg(k % 2 ? "-- odd blow" : "-- even blow", 7);
        player_meleeattack(map.level, &m);
        const int lost = before - calculate_totalhp(m.hpslot);
        // The order of the steps shows in the numbers: (1 + 1) * 2 = 4, while doubling before the
        // bonus would give 1 * 2 + 1 = 3 and fail here.
        EXPECT_TRUE(lost == 2 || lost == 4) << lost;
        (lost == 4 ? criticals : plain)++;
        bool said = false; // since this blow's marker
        // Reads from the oldest message to the newest and forgets what it found at each marker, so
        // the flag ends up speaking for the latest blow alone.
        for (const _msgnode *n = msg.oldest(); n; n = n->next) {
            if (std::strncmp(n->text, "-- ", 3) == 0)
                said = false;
            else if (std::strcmp(n->text, "That was a critical hit(2xDAM)!") == 0)
                said = true;
        }
        EXPECT_EQ(said, lost == 4) << k;
    }
    // Out of 200 blows about 50 should be critical and 150 plain; the limits of 20 and 100 leave
    // room for the spread of the dice.
    EXPECT_GT(criticals, 20); // a quarter of the skill: 25 %
    EXPECT_GT(plain, 100);
    skill_removeall(&player.skills);
    inv_removeall(&player.inv, player.equip);
}
