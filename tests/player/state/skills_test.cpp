/*
 * Tests the skill nodes of the player and of creatures: their stored 18-byte form, the rule
 * tables, learning, raising by marks, success rolls and the sorted array of a group. The tests of
 * lists share a fixture that fills the tables first and frees its own list afterwards, while some
 * work on the global player's list instead. Marks go into skill_modify_raise, which spends them on
 * level steps at the price skill_needmarks gives and leaves the rest on the node. What the player
 * is told is read back from the global message log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/globals.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "random/dice.h"
#include "ui/message.h"

namespace {

// The head starts null, and skill functions that add or free nodes take its address because they
// may change it. TearDown runs even after a failed ASSERT, so the nodes are freed then too.
struct SkillsTest : ::testing::Test {
    _skillnode *list = nullptr;
    void SetUp() override { init_tables(); }
    void TearDown() override { skill_removeall(&list); }
};

// Copies the log from oldest to newest, so index 0 is the first message said.
std::vector<std::string> messages()
{
    std::vector<std::string> out;
    for (const _msgnode *n = msg.oldest(); n; n = n->next)
        out.push_back(n->text);
    return out;
}

TEST(SkillNode, StoredImageByteByByte)
{
    _skillnode n{};
    n.group = 3;
    n.number = 0x0102;
    n.start = -2;
    n.level = 0x1234;
    n.minlevel = 5;
    n.maxlevel = 100;
    n.marks = 0xABCD;
    n.rolls = 2;
    n.sides = 7;
    n.reserved = 9;
    // The link has no place in the record: the other fields already account for the 18 bytes.
    n.next = &n;
    // Two-byte fields are stored low byte first whatever the host's order: 0x0102 becomes 02 01,
    // and the signed -2 becomes FE FF.
    const uint8_t want[SKILLNODE_RECORD_SIZE] = {0x03, 0x00, 0x02, 0x01, 0xFE, 0xFF, 0x34, 0x12, 0x05,
                                                 0x00, 0x64, 0x00, 0xCD, 0xAB, 0x02, 0x07, 0x09, 0x00};
    uint8_t got[SKILLNODE_RECORD_SIZE];
    ASSERT_TRUE(skillnode_encode(n, got, sizeof got));
    EXPECT_EQ(std::vector<uint8_t>(got, got + sizeof got), std::vector<uint8_t>(want, want + sizeof want));

    _skillnode back{};
    // Set to a non-null value first, so the null check below proves that decoding clears the link.
    back.next = &n;
    ASSERT_TRUE(skillnode_decode(want, sizeof want, back));
    EXPECT_EQ(back.group, 3);
    EXPECT_EQ(back.number, 0x0102);
    EXPECT_EQ(back.start, -2);
    EXPECT_EQ(back.level, 0x1234);
    EXPECT_EQ(back.marks, 0xABCD);
    EXPECT_EQ(back.rolls, 2);
    EXPECT_EQ(back.sides, 7);
    EXPECT_EQ(back.reserved, 9);
    EXPECT_EQ(back.next, nullptr);

    // A buffer of any other length is refused.
    EXPECT_FALSE(skillnode_encode(n, got, sizeof got - 1));
    EXPECT_FALSE(skillnode_decode(want, sizeof want - 1, back));
}

TEST(SkillTables, RowsNamesAndFlags)
{
    init_spellskills();
    EXPECT_STREQ(skill_def(SKILLGROUP_WEAPON, SKW_SHIELD)->name, "shield");
    EXPECT_STREQ(skill_def(SKILLGROUP_GENERIC, SKG_DODGING)->name, "Dodging");
    EXPECT_STREQ(skill_def(SKILLGROUP_MAGIC, SKM_CONFUZE)->name, "confuze");
    // An unknown group, or a number one past the last of its group, yields a placeholder row and
    // not null, so callers can read the name without a check.
    EXPECT_STREQ(skill_def(7, 0)->name, "Illegal skill group!");
    EXPECT_STREQ(skill_def(SKILLGROUP_WEAPON, SKW_END)->name, "Illegal skill group!");
    for (int k = 0; k < SKW_END; k++)
        EXPECT_TRUE(skills_weapon[k].flags & SKILL_AUTOMATIC) << k;
    // Compares two truth values: the flag must be set for each general skill except searching and
    // disarming traps, and must be clear for those two.
    for (int k = 0; k < SKG_END; k++)
        EXPECT_EQ((skills_general[k].flags & SKILL_AUTOMATIC) != 0, k != SKG_SEARCHING && k != SKG_DISARMTRAP) << k;
    EXPECT_EQ(skills_magic[SKM_HEAL].flags, SKILL_ALTERATION);
    EXPECT_EQ(skills_magic[SKM_IDENTIFY].flags, SKILL_OBSERVATION);
    EXPECT_EQ(skills_magic[SKM_TELEPORT].flags, SKILL_MYSTICISM);
    EXPECT_EQ(skills_weapon[SKW_CROSSBOWS].desc, nullptr);
    EXPECT_EQ(skills_general[SKG_SURVIVAL].desc, nullptr);

    // The pairs 0 and 9, then 10, pin the first boundary; 99 and 100 show that the highest name is
    // kept for the full level.
    const struct {
        int level;
        const char *name;
    } names[] = {{0, "unskilled"}, {9, "unskilled"}, {10, "beginner"}, {55, "journeyman"}, {99, "master"},
                 {100, "grandmaster"}};
    for (auto c : names)
        EXPECT_STREQ(skill_levelname(c.level), c.name) << c.level;
}

TEST_F(SkillsTest, MarksNeededByGroup)
{
    // At levels 0 and 50 a generic skill costs half of a weapon skill, and a magic skill a third
    // rounded down: 340, 170 and 113.
    const struct {
        int group, level, marks;
    } cases[] = {{SKILLGROUP_WEAPON, 0, 16},  {SKILLGROUP_WEAPON, 50, 340}, {SKILLGROUP_WEAPON, 54, 464},
                 {SKILLGROUP_GENERIC, 0, 8},  {SKILLGROUP_GENERIC, 50, 170}, {SKILLGROUP_MAGIC, 0, 5},
                 {SKILLGROUP_MAGIC, 50, 113}, {SKILLGROUP_WEAPON, 100, 18043}};
    for (auto c : cases)
        EXPECT_EQ(skill_needmarks(c.group, c.level), c.marks) << c.group << "/" << c.level;
}

TEST_F(SkillsTest, LearningAndCheckingClampsToTheBounds)
{
    // Learnt at 3, below the minimum of 5: the node keeps 3, and only skill_check lifts the answer
    // to 5. In the same way a stored 120 is read as 100.
    _skillnode *s = skill_addnew(&list, SKILLGROUP_WEAPON, SKW_DAGGERS, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->start, 3);
    EXPECT_EQ(s->minlevel, 5);
    EXPECT_EQ(s->maxlevel, 100);
    EXPECT_EQ(s->rolls, 1);
    EXPECT_EQ(s->sides, 6);
    EXPECT_EQ(skill_check(list, SKILLGROUP_WEAPON, SKW_DAGGERS), 5);
    EXPECT_EQ(skill_check(list, SKILLGROUP_GENERIC, SKW_DAGGERS), 0);
    // Learning it again changes nothing.
    EXPECT_EQ(skill_addnew(&list, SKILLGROUP_WEAPON, SKW_DAGGERS, 50), s);
    EXPECT_EQ(s->level, 3);
    s->level = 120;
    EXPECT_EQ(skill_check(list, SKILLGROUP_WEAPON, SKW_DAGGERS), 100);
}

TEST_F(SkillsTest, FortyMarksRaiseAWeaponSkillTwice)
{
    // The size of each step is rolled, so the bounds are tried over twenty seeds. Two steps of 1
    // to 6 give levels 2 to 12; 40 marks less 16 leave 24, and the second step leaves 5 to 8, too
    // few for a third.
    for (int seed = 1; seed <= 20; seed++) {
        RC4RandomSetSeed(static_cast<uint32_t>(seed));
        skill_removeall(&list);
        skill_addnew(&list, SKILLGROUP_WEAPON, SKW_SWORDS, 0);
        ASSERT_TRUE(skill_modify_raise(&list, SKILLGROUP_WEAPON, SKW_SWORDS, 40, 0));
        const _skillnode *s = skill_find(list, SKILLGROUP_WEAPON, SKW_SWORDS);
        // 16 for the first step, 16..19 for the second depending on the first roll.
        EXPECT_GE(s->level, 2);
        EXPECT_LE(s->level, 12);
        EXPECT_GE(s->marks, 40 - 16 - 19);
        EXPECT_LE(s->marks, 40 - 16 - 16);
        EXPECT_LT(s->marks, skill_needmarks(SKILLGROUP_WEAPON, s->level));
    }
}

TEST_F(SkillsTest, MarksAtTheTopAndUnknownSkills)
{
    _skillnode *s = skill_addnew(&list, SKILLGROUP_GENERIC, SKG_HEALING, 100);
    // At level 100 there is no step left to buy, so the marks are dropped and not saved up.
    EXPECT_TRUE(skill_modify_raise(&list, SKILLGROUP_GENERIC, SKG_HEALING, 5000, 0));
    EXPECT_EQ(s->marks, 0);
    EXPECT_EQ(s->level, 100);
    // Not known and nothing to learn it at: refused and not added.
    EXPECT_FALSE(skill_modify_raise(&list, SKILLGROUP_WEAPON, SKW_AXES, 10, 0));
    EXPECT_EQ(skill_find(list, SKILLGROUP_WEAPON, SKW_AXES), nullptr);
    // A huge gift stops at 100 and keeps a count that fits the stored field.
    skill_addnew(&list, SKILLGROUP_MAGIC, SKM_TELEPORT, 1);
    EXPECT_TRUE(skill_modify_raise(&list, SKILLGROUP_MAGIC, SKM_TELEPORT, 2000000000, 0));
    EXPECT_EQ(skill_find(list, SKILLGROUP_MAGIC, SKM_TELEPORT)->level, 100);
    EXPECT_FALSE(skill_modify_raise(nullptr, 1, 1, 1, 1));
}

TEST_F(SkillsTest, ThePlayerHearsOfGainsOnlyOutsideStartUp)
{
    init_spellskills();
    global_initmode = true;
    // The last argument is the level at which a skill not yet known is learnt, here 1; with 0 such
    // a skill is refused.
    EXPECT_TRUE(skill_modify_raise(&player.skills, SKILLGROUP_MAGIC, SKM_TELEPORT, 1200, 1));
    EXPECT_TRUE(messages().empty());
    EXPECT_GT(skill_find(player.skills, SKILLGROUP_MAGIC, SKM_TELEPORT)->level, 1);

    global_initmode = false;
    // One call gives two messages in this order: the skill is learnt at level 1, then the 8 marks
    // pay for a step.
    EXPECT_TRUE(skill_modify_raise(&player.skills, SKILLGROUP_GENERIC, SKG_DISARMTRAP, 8, 1));
    const auto got = messages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "You gained a new generic skill disarm trap!");
    EXPECT_EQ(got[1], "You feel more confident with disarm trap.");

    // Another creature's list is never announced.
    EXPECT_TRUE(skill_modify_raise(&list, SKILLGROUP_GENERIC, SKG_DISARMTRAP, 8, 1));
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(SkillsTest, SuccessTestAgainstTheLevel)
{
    // A null creature stands for the player, who does not know the skill yet and so must fail.
    EXPECT_FALSE(skill_testsuccess(nullptr, SKILLGROUP_WEAPON, SKW_BOWS));
    skill_addnew(&player.skills, SKILLGROUP_WEAPON, SKW_BOWS, 100);
    for (int k = 0; k < 50; k++)
        EXPECT_TRUE(skill_testsuccess(nullptr, SKILLGROUP_WEAPON, SKW_BOWS));
    // Writes through the head of the player's list, so the test counts on the bow skill being that
    // node.
    player.skills->level = 5;
    int hits = 0;
    for (int k = 0; k < 2000; k++)
        hits += skill_testsuccess(nullptr, SKILLGROUP_WEAPON, SKW_BOWS);
    // A chance of 5 in 100 would give about 100 hits in 2000 tries; the wide bounds allow for the
    // spread of the rolls.
    EXPECT_GT(hits, 40);
    EXPECT_LT(hits, 200);
}

TEST_F(SkillsTest, ArrayOfAGroupHighestFirst)
{
    skill_addnew(&list, SKILLGROUP_WEAPON, SKW_DAGGERS, 10);
    skill_addnew(&list, SKILLGROUP_GENERIC, SKG_HEALING, 40);
    skill_addnew(&list, SKILLGROUP_WEAPON, SKW_SWORDS, 30);
    skill_addnew(&list, SKILLGROUP_WEAPON, SKW_BOWS, 20);
    Tskill *a = nullptr;
    // The array comes from new[] and belongs to the caller, with an end entry of -1, -1 after the
    // counted ones. It must be freed before the pointer is used for the next call.
    ASSERT_EQ(build_skillarray(list, SKILLGROUP_WEAPON, &a), 3);
    EXPECT_EQ(a[0].number, SKW_SWORDS);
    EXPECT_EQ(a[1].number, SKW_BOWS);
    EXPECT_EQ(a[2].number, SKW_DAGGERS);
    EXPECT_EQ(a[3].group, -1);
    EXPECT_EQ(a[3].number, -1);
    delete[] a;
    ASSERT_EQ(build_skillarray(list, SKILLGROUP_ALL, &a), 4);
    EXPECT_EQ(a[0].group, SKILLGROUP_GENERIC);
    delete[] a;
    // The pointer still holds the freed address here, so the null check proves that an empty
    // result overwrites it.
    EXPECT_EQ(build_skillarray(list, SKILLGROUP_MAGIC, &a), 0);
    EXPECT_EQ(a, nullptr);
}

} // namespace

#include "creatures/state/creature.h"
#include "creatures/state/races.h"
#include "player/levelraise.h"

namespace {

TEST_F(SkillsTest, ACreaturesLevelRaisesItsSkills)
{
    _levmonster m{};
    m.info.race = RACE_HUMAN;
    skill_addnew(&m.skills, SKILLGROUP_WEAPON, SKW_AXES, 10);
    skill_addnew(&m.skills, SKILLGROUP_GENERIC, SKG_HEALING, 10);
    monster_advancelevels(&m);
    // 2..200 marks each: at least a part of a step, and the 200 never overflow the count.
    for (const _skillnode *s = m.skills; s; s = s->next) {
        // Weighs each gained level as 1000, so a raise counts as progress even if few marks
        // remain: level 11 with 3 marks gives 1003, level 10 with 40 marks gives 40.
        const long given = static_cast<long>(s->marks) + (s->level - 10) * 1000;
        EXPECT_GT(given, 0) << s->group;
        EXPECT_LE(s->level, 100);
    }
    // These nodes hang on the local creature and not on the fixture's list, so TearDown would not
    // free them.
    skill_removeall(&m.skills);
}

} // namespace
