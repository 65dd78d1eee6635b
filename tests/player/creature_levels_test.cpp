/*
 * Checks how hit points are shared out over the body parts, how a creature climbs levels as its
 * experience grows, and what random names may look like. The tests call the functions directly on
 * structs filled by hand. Where a result is drawn at random, many seeds are tried and only its
 * bounds are checked. The level test leans on the global experience table and current level, so it
 * fills the one first and puts the other back at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/globals.h"
#include "creatures/state/creature.h"
#include "creatures/state/races.h"
#include "player/experience.h"
#include "player/hitpoints.h"
#include "player/levelraise.h"
#include "random/dice.h"
#include "random/names_random.h"
#include "ui/message.h"
#include "world/state/level.h"

TEST(HitPoints, PartsFromTheBase)
{
    // The expected parts are shares of the base, rounded down: of base 30 the head gets half, 15,
    // and each hand and the legs three quarters, 22.5 cut to 22.
    const struct {
        int16_t base;
        int race;
        int16_t head, hand, body, legs;
    } cases[] = {
        {30, 0, 15, 22, 30, 22},  // human
        {31, 10, 15, 0, 31, 0},   // snake: no hands, no legs
        {13, 11, 6, 0, 13, 9},    // spider
        {7, 99, 3, 0, 7, 0},      // no such race: only head and body
    };
    for (const auto &c : cases) {
        _hpslot slots[6] = {};
        calculate_hp(slots, c.base, c.race);
        EXPECT_EQ(c.head, slots[BP_HEAD].max);
        EXPECT_EQ(c.hand, slots[BP_LHAND].cur);
        EXPECT_EQ(c.hand, slots[BP_RHAND].initial);
        EXPECT_EQ(c.body, slots[BP_BODY].cur);
        EXPECT_EQ(c.legs, slots[BP_LEGS].max);
        EXPECT_EQ(c.head + 2 * c.hand + c.body + c.legs, calculate_totalhp(slots));
    }
    // With a base of 0 the size is drawn at random, so only the range of 12 to 24 for the body can
    // be checked.
    for (uint32_t seed = 0; seed < 30; seed++) {
        RC4RandomSetSeed(seed);
        _hpslot slots[6] = {};
        calculate_hp(slots, 0, 0);
        EXPECT_GE(slots[BP_BODY].max, 12);
        EXPECT_LE(slots[BP_BODY].max, 24);
    }
    calculate_hp(nullptr, 5, 0);
    EXPECT_EQ(0, calculate_totalhp(nullptr));
}

TEST(CreatureLevels, RaisesCountUpToTheExperience)
{
    init_tables();
    init_exptable();
    level_type *saved = c_level;
    c_level = nullptr;
    _levmonster m{};
    std::strcpy(m.info.name, "orc");
    m.info.race = RACE_ORC;
    const uint8_t orc[9] = {60, 30, 40, 60, 20, 30, 70, 5, 99};
    std::memcpy(m.info.basestat, orc, 9);
    m.basehp = 24;
    m.info.level = 1;
    // One point short of the 384 that level 2 needs.
    m.exp = 383;
    EXPECT_FALSE(monster_checklevelraise(nullptr, &m, true));
    // One call must climb several levels: the 982 points of level 4 take the creature from 1 to 4
    // at once, three raises that add at least 9 to basehp together.
    m.exp = expneeded[4];
    msg.newmsg("marker", 7);
    EXPECT_TRUE(monster_checklevelraise(nullptr, &m, false));
    EXPECT_EQ(4, m.info.level);
    EXPECT_GE(m.basehp, 24 + 3 * 3);
    EXPECT_EQ(m.maxhp, m.hp);
    EXPECT_EQ(m.maxmp, m.mp);
    const _msgnode *n = msg.newest();
    EXPECT_EQ("marker", std::string(n->text)); // out of sight, and nothing to hear

    m.info.level = 120;
    EXPECT_FALSE(monster_checklevelraise(nullptr, &m, true));
    EXPECT_EQ(100, m.info.level);
    // The table holds 0 for level 100, which must not pass for a need already met, even with the
    // largest experience a uint32_t can hold.
    m.info.level = 99;
    m.exp = 0xFFFFFFFF;
    EXPECT_FALSE(monster_checklevelraise(nullptr, &m, true));
    c_level = saved;
}

TEST(RandomNames, TwoToFourSyllablesWithinTheBuffer)
{
    for (uint32_t seed = 0; seed < 200; seed++) {
        RC4RandomSetSeed(seed);
        char name[21];
        ASSERT_TRUE(random_name(name, sizeof name));
        const std::size_t n = std::strlen(name);
        EXPECT_GE(n, 2u);
        EXPECT_LE(n, 20u);
        char tiny[4];
        ASSERT_TRUE(random_name(tiny, sizeof tiny));
        EXPECT_LE(std::strlen(tiny), 3u);
    }
    char one[1] = {'x'};
    EXPECT_FALSE(random_name(one, sizeof one));
    EXPECT_FALSE(random_name(nullptr, 10));
    for (const char *s : name_syllables) {
        const std::size_t n = std::strlen(s);
        EXPECT_GE(n, 1u);
        // Four syllables of at most 5 letters make 20, which with the terminator just fills the
        // name[21] above.
        EXPECT_LE(n, 5u);
        for (std::size_t k = 0; k < n; k++)
            EXPECT_TRUE(s[k] >= 'a' && s[k] <= 'z') << s;
    }
}
