/*
 * Checks the numbers behind the player's body: hit points for each part, carrying capacity,
 * alignment, bonuses from worn items, level raises and the status screen that shows them. The
 * tests share the global player, the message log and the notify flags, so those that need a known
 * player call init_tables and then player_init, with init_exptable added where experience counts.
 * Expected values are mostly written out as plain numbers worked from the rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "creatures/state/conditions.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "player/experience.h"
#include "player/hitpoints.h"
#include "player/itembonus.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "ui/message.h"

namespace {

// Copies the log from oldest to newest. A message repeated in a row is one node with a counter, so
// the size can be smaller than the number of messages sent.
std::vector<std::string> messages()
{
    std::vector<std::string> out;
    for (const _msgnode *n = msg.oldest(); n; n = n->next)
        out.push_back(n->text);
    return out;
}

TEST(PlayerBody, HitPointsByRaceAndPart)
{
    // The race is looked up by its missing legs and not by name, so the test does not depend on
    // where it stands in the table.
    int legless = -1;
    for (int r = 0; r < RACE_END; r++)
        if (npc_races[r].hitpenalty[BP_LEGS] == PART_ABSENT) {
            legless = r;
            break;
        }
    ASSERT_GE(legless, 0);
    const struct {
        int race;
        int16_t base;
        // In order: head, left hand, right hand, body, legs. The head gets half the base, hands
        // and legs three quarters, the body all of it, rounded down: 13 gives 6, 9, 9, 13, 9. An
        // absent part gets 0.
        int16_t want[5];
    } cases[] = {
        {0, 24, {12, 18, 18, 24, 18}},
        {0, 13, {6, 9, 9, 13, 9}},
        {legless, 24, {12, 0, 0, 24, 0}},
    };
    for (auto c : cases) {
        _hpslot h[6]{};
        calculate_hp(h, c.base, c.race);
        for (int part = 0; part < 5; part++) {
            EXPECT_EQ(h[part].cur, c.want[part]) << c.race << " part " << part;
            EXPECT_EQ(h[part].max, c.want[part]);
            EXPECT_EQ(h[part].initial, c.want[part]);
        }
    }
}

TEST(PlayerBody, NewPlayerHasTheHumanHitPoints)
{
    init_tables();
    player_init();
    // Base 12: body 12, head 6, hands and legs 9 each.
    EXPECT_EQ(player.hpslots[BP_BODY].max, 12);
    // The total is the sum over the five parts: 45.
    EXPECT_EQ(player.hp, 12 + 6 + 9 * 3);
    EXPECT_EQ(player.maxhp, player.hp);
    EXPECT_EQ(player.stats[STAT_SPD].initial, 100);
    EXPECT_TRUE(messages().empty());
}

TEST(PlayerBody, CarryingCapacity)
{
    // Each point of Strength away from 50 moves the base by 1%, each point of Toughness by half a
    // percent. For 20 and 10 that is 30% and 20% less, so 75000 becomes 37500.
    const struct {
        int str, tgh;
        uint32_t want;
    } cases[] = {{50, 50, 75000}, {60, 50, 82500}, {50, 60, 78750}, {20, 10, 37500}, {0, 0, 18750}};
    for (auto c : cases) {
        _statpack s[10]{};
        s[STAT_STR] = {static_cast<int16_t>(c.str), 0, 0, 0, 99};
        s[STAT_TGH] = {static_cast<int16_t>(c.tgh), 0, 0, 0, 99};
        EXPECT_EQ(calc_carryweight(s, 75000), c.want) << c.str << "/" << c.tgh;
    }
    EXPECT_EQ(calc_carryweight(nullptr, 75000), 0u);
}

TEST(PlayerBody, AlignmentMoves)
{
    // The letter, in either case, names a direction: c towards 0, l towards 12000, n towards 6000
    // from either side. A move stops at its goal, so 5990 plus 50 gives 6000 and not 6040. An
    // unknown letter changes nothing.
    const struct {
        int16_t from;
        char dir;
        int amount;
        int16_t want;
    } cases[] = {{5990, 'n', 50, 6000}, {6010, 'N', 50, 6000}, {6000, 'n', 50, 6000}, {5000, 'n', 50, 5050},
                 {100, 'c', 500, 0},    {11900, 'L', 500, 12000}, {6000, 'l', 1, 6001}, {6000, 'x', 500, 6000}};
    for (auto c : cases) {
        int16_t a = c.from;
        change_alignment(&a, c.dir, c.amount);
        EXPECT_EQ(a, c.want) << c.from << c.dir << c.amount;
    }
    // The moves so far were made on a local variable and must not announce anything; only a change
    // to the player's own alignment sets the flag.
    EXPECT_EQ(GAME_NOTIFYFLAGS & NOTIFY_ALIGN, 0u);
    player.alignment = 6000;
    change_alignment(&player.alignment, 'c', 10);
    EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_ALIGN);
}

TEST(PlayerBody, GlovesGuardBothHandsAndACloakEveryPart)
{
    init_tables();
    player_init();
    invnode gloves{}, cloak{}, ring{};
    gloves.item.ac = 1;
    cloak.item.ac = 1;
    ring.item.flags = ITEM_BONUS;
    ring.item.resist[2] = 10;
    ring.item.statbonus[2] = 8; // Dexterity, in the bonus order
    // The slot keeps a pointer to a local variable, so the slots have to be emptied before the
    // test returns.
    player.equip[EQ_GLOVES].item = &gloves;
    calculate_itembonus(nullptr);
    const int16_t gloves_only[5] = {0, 1, 1, 0, 0};
    for (int part = 0; part < 5; part++)
        EXPECT_EQ(player.hpslots[part].ac, gloves_only[part]) << part;

    player.equip[EQ_CLOAK].item = &cloak;
    player.equip[EQ_LEFTRING].item = &ring;
    // The bonuses are worked out afresh on each call and not added to the last result: the hands
    // show 2, gloves plus cloak, where adding up would show 3.
    calculate_itembonus(nullptr);
    const int16_t both[5] = {1, 2, 2, 1, 1};
    for (int part = 0; part < 5; part++) {
        EXPECT_EQ(player.hpslots[part].ac, both[part]) << part;
        EXPECT_EQ(player.hpslots[part].resist[2], 10) << part;
    }
    EXPECT_EQ(player.stats[STAT_DEX].temp, 8);
    // Dexterity 58 gives 4 points of speed.
    EXPECT_EQ(player.stats[STAT_SPD].initial, 104);

    // Taken off again, nothing stays behind.
    for (_Tequipslot &e : player.equip)
        e.item = nullptr;
    calculate_itembonus(nullptr);
    EXPECT_EQ(player.hpslots[BP_LHAND].ac, 0);
    EXPECT_EQ(player.hpslots[BP_LHAND].resist[2], 0);
    EXPECT_EQ(player.stats[STAT_DEX].temp, 0);
}

TEST(PlayerBody, LevelRaises)
{
    init_tables();
    init_exptable();
    player_init();
    // One point short of level 2, which needs 384: the gain is announced through the flag, but
    // there is no level and no message.
    gain_experience(nullptr, nullptr, 383);
    EXPECT_EQ(player.level, 1);
    EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_EXP);
    EXPECT_TRUE(messages().empty());

    // Taken before the raise, since the hit dice are random and only the growth, 3 to 6, can be
    // checked.
    const int16_t body = player.hpslots[BP_BODY].max;
    gain_experience(nullptr, nullptr, 1);
    EXPECT_EQ(player.level, 2);
    // Human hit dice 3d2 onto the body.
    EXPECT_GE(player.hpslots[BP_BODY].max, body + 3);
    EXPECT_LE(player.hpslots[BP_BODY].max, body + 6);
    EXPECT_EQ(player.hp, calculate_totalhp(player.hpslots));
    EXPECT_EQ(player.maxhp, player.hp);

    // The log is destroyed and built again in the same place, which empties it while the global
    // object keeps its address.
    msg.~Message();
    ::new (&msg) Message();
    player.exp = 982; // enough for levels 3 and 4 at once
    // One call works through both levels: "LEVEL!" is sent for each, the welcome only for the last
    // one reached. With nothing left to gain, a further call returns false.
    EXPECT_TRUE(player_checklevelraise());
    EXPECT_EQ(player.level, 4);
    // The same message twice in a row is kept once with its count.
    const auto got = messages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "LEVEL!");
    EXPECT_EQ(msg.oldest()->times, 2);
    EXPECT_EQ(got[1], "Welcome to level 4, Mirelund!");
    EXPECT_FALSE(player_checklevelraise());
}

// A level heals every part to its new maximum; a limb that was disabled is usable again and
// leaves the bottom line, as it does when it heals by itself.
TEST(PlayerBody, ALevelGivesBackDisabledLimbs)
{
    const struct {
        int part, slot, cond;
        const char *said;
    } cases[] = {
        {BP_LHAND, EQ_LEFTHAND, COND_LARM_BAD, "Your left hand looks better!"},
        {BP_RHAND, EQ_RIGHTHAND, COND_RARM_BAD, "Your right hand looks better!"},
        {BP_LEGS, EQ_LEGS, COND_LEGS_BAD, "Your legs look better!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        init_tables();
        init_exptable();
        freeall_player();
        player_init();
        // A disabled limb is recorded in three places, its hit points, its equipment slot and the
        // list of conditions. All three are set here because the level has to clear all three.
        player.hpslots[c.part].cur = 0;
        player.equip[c.slot].disabled = LIMB_DISABLED;
        cond_add(&player.conditions, c.cond, 1);
        gain_experience(nullptr, nullptr, 384);
        ASSERT_EQ(player.level, 2);
        EXPECT_GT(player.hpslots[c.part].cur, 0);
        EXPECT_EQ(player.equip[c.slot].disabled, LIMB_USABLE);
        EXPECT_EQ(cond_check(player.conditions, c.cond), 0);
        const auto got = messages();
        EXPECT_NE(std::find(got.begin(), got.end(), c.said), got.end());
    }
    freeall_player();
}

} // namespace

#include "creatures/state/creature.h"
#include "player/showstatus.h"
#include "ui/curses_fixture.h"

namespace {

TEST(PlayerBody, ExperienceForACreatureNeedsItsLevel)
{
    init_exptable();
    _levmonster m{};
    m.info.level = 1;
    // Without a screen the wait ends at once.
    gain_experience(nullptr, &m, 500);
    EXPECT_EQ(m.exp, 0u);
    EXPECT_STREQ(msg.newest()->text, "Error: Level pointer NULL when calling gain_experience().");
}

class StatusScreenTest : public CursesTest {};

TEST_F(StatusScreenTest, BodyPartsWithHitPointsAndResistances)
{
    init_tables();
    player_init();
    player.hpslots[BP_LEGS].cur = 3;
    player.hpslots[BP_BODY].resist[0] = 12;
    player.hpslots[BP_BODY].resist[3] = 99; // never shown
    player.equip[EQ_LEFTHAND].disabled = 1;
    // The key is queued beforehand so that the screen has something to read when it waits.
    keys({' '});
    player_showstatus();
    EXPECT_NE(row(1).find("=[ Your status ]="), std::string::npos) << row(1);
    EXPECT_EQ(row(2), "Limb status:");
    // Each part takes two rows, the numbers and then its condition, so the left hand stands on
    // rows 5 and 6 and the body on row 9. The first resistance appears under F, while the 99 set
    // above must not appear anywhere in the body's row.
    EXPECT_EQ(row(3), "head            Hp [  6/  6] Ac [  0]  F000 P000 C000 E000 W000 A000");
    EXPECT_EQ(row(4), "                Condition OK!");
    EXPECT_EQ(row(6), "                Not usable!");
    EXPECT_EQ(row(9), "body            Hp [ 12/ 12] Ac [  0]  F012 P000 C000 E000 W000 A000");
    EXPECT_EQ(row(11), "legs            Hp [  3/  9] Ac [  0]  F000 P000 C000 E000 W000 A000");
    EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_REDRAW);
}

} // namespace
