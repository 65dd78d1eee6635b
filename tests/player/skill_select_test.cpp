#include <gtest/gtest.h>

#include <string>

#include "core/base/globals.h"
#include "player/skill_select.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "support/test_map.h"
#include "ui/curses_fixture.h"
#include "ui/message.h"
#include "world/display.h"

namespace {

class SkillSelectTest : public CursesTest {
protected:
    void SetUp() override
    {
        CursesTest::SetUp();
        init_tables();
        init_spellskills();
        skill_addnew(&player.skills, SKILLGROUP_MAGIC, SKM_TELEPORT, 40);
        skill_addnew(&player.skills, SKILLGROUP_WEAPON, SKW_DAGGERS, 20);
        skill_addnew(&player.skills, SKILLGROUP_GENERIC, SKG_DISARMTRAP, 10);
    }
    bool screen_has(const std::string &text)
    {
        for (int r = 1; r <= 25; r++)
            if (row(r).find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(SkillSelectTest, TagsMoveBetweenSlotsAndToggle)
{
    int group = SKILLGROUP_ALL;
    keys({'3', '5', 'q'});
    EXPECT_EQ(skill_listselect2(player.skills, group, "Pick one."), -1);
    EXPECT_EQ(group, 0);
    EXPECT_FALSE(player.quickskills[3].set);
    ASSERT_TRUE(player.quickskills[5].set);
    EXPECT_EQ(player.quickskills[5].group, SKILLGROUP_MAGIC);
    EXPECT_EQ(player.quickskills[5].number, SKM_TELEPORT);
    EXPECT_STREQ(msg.newest()->text, "No skill selected.");

    keys({'5', 'Q'});
    skill_listselect2(player.skills, group, nullptr);
    EXPECT_FALSE(player.quickskills[5].set);

    keys({'1', '2', 'c', 27});
    skill_listselect2(player.skills, group, nullptr);
    for (const _quickskill &q : player.quickskills)
        EXPECT_FALSE(q.set);
}

TEST_F(SkillSelectTest, AutomaticSkillsCannotBeChosenOrTagged)
{
    int group = SKILLGROUP_ALL;
    // Highest first: teleport 40, daggers 20, disarm trap 10. Enter and a digit on daggers
    // only bring the note; escape then leaves.
    keys({'z', '\n', '7', 27});
    EXPECT_EQ(skill_listselect2(player.skills, group, nullptr), -1);
    // The terminal's output is read on its own thread: give it a moment.
    bool seen = false;
    for (int k = 0; k < 100 && !seen; k++) {
        seen = output().find("be selected") != std::string::npos;
        if (!seen)
            napms(10);
    }
    EXPECT_TRUE(seen);
    EXPECT_FALSE(player.quickskills[7].set);
}

TEST_F(SkillSelectTest, ChoosingReturnsTheSkillAndItsGroup)
{
    int group = SKILLGROUP_ALL;
    keys({'z', 'z', 'z', ' '});
    EXPECT_EQ(skill_listselect2(player.skills, group, nullptr), SKG_DISARMTRAP);
    EXPECT_EQ(group, SKILLGROUP_GENERIC);
    EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_REDRAW);
    EXPECT_TRUE(screen_has("Knowledge: 10% of 100% (beginner)"));
    EXPECT_TRUE(screen_has("Needs 11 marks to advance!"));
    EXPECT_TRUE(screen_has("Disarm trap"));

    group = SKILLGROUP_MAGIC;
    keys({'?', ' '});
    EXPECT_EQ(skill_listselect2(player.skills, group, nullptr), SKM_TELEPORT);
    EXPECT_TRUE(screen_has("magic skill of mysticism"));
}

TEST_F(SkillSelectTest, NoSkillsOfTheGroup)
{
    skill_removeall(&player.skills);
    int group = SKILLGROUP_GENERIC;
    EXPECT_EQ(skill_listselect2(player.skills, group, nullptr), -1);
    EXPECT_STREQ(msg.newest()->text, "You don't know any generic skills.");
    group = 4;
    EXPECT_EQ(skill_listselect2(player.skills, group, nullptr), -1);
}

} // namespace

namespace {

TEST_F(SkillSelectTest, QuickSkillsAndApplyingSkills)
{
    player.stats[STAT_SPD] = {100, 0, 0, 0, 180};
    player.timer = 1000;
    player_quickskill(nullptr, 10);
    EXPECT_STREQ(msg.newest()->text, "error! Trying to access quickskill array over boundaries!");
    player_quickskill(nullptr, 4);
    EXPECT_STREQ(msg.newest()->text, "Quickskill number 4 not selected yet.");
    EXPECT_EQ(player.timer, 1000);

    // A tagged skill is applied at once, for the time of a step at the normal tactic.
    player.quickskills[4] = {SKILLGROUP_GENERIC, SKG_DISARMTRAP, 1};
    player.tactic = 0;
    player_quickskill(nullptr, 4);
    EXPECT_EQ(player.timer, 1000 - 800);
    EXPECT_STREQ(msg.newest()->text, "You don't know any traps around here.");

    // A skill the player lacks does nothing more.
    player.quickskills[5] = {SKILLGROUP_GENERIC, SKG_SEARCHING, 1};
    const _msgnode *before = msg.newest();
    player_quickskill(nullptr, 5);
    EXPECT_EQ(msg.newest(), before);
    EXPECT_EQ(player.timer, 1000 - 1600);

    // Weapon skills cannot be applied.
    EXPECT_TRUE(player_useskill(nullptr, SKILLGROUP_WEAPON, SKW_DAGGERS));
    EXPECT_STREQ(msg.newest()->text, "Function not yet implemented.");
}

TEST_F(SkillSelectTest, ASpellIsTriedWithItsSchool)
{
    player.stats[STAT_SPD] = {100, 0, 0, 0, 180};
    player.stats[STAT_LUC] = {10, 0, 0, 0, 20};
    player.sp = 3;
    int failures = 0;
    for (int k = 0; k < 40; k++) {
        EXPECT_FALSE(player_useskill(nullptr, SKILLGROUP_MAGIC, SKM_TELEPORT));
        const std::string last = msg.newest()->text;
        failures += last == "Failure!";
    }
    bool concentrated = false;
    for (const _msgnode *n = msg.oldest(); n; n = n->next)
        concentrated = concentrated || std::string(n->text) == "You concentrate for mysticism spell teleport...";
    EXPECT_TRUE(concentrated);
    // Without the school skill the chance is 5 in 100; spell points never go below 0.
    EXPECT_GT(failures, 25);
    EXPECT_EQ(player.sp, 0);
}

} // namespace

namespace {

// A spell chosen from the list has its target picked on the map, which must be back on the
// screen by then.
TEST_F(SkillSelectTest, AChosenSpellIsAimedOnTheMapNotOnTheList)
{
    testmap::TestMap map({"#########",
                          "#@......#",
                          "#########"});
    map.town(); // lit by day
    skill_addnew(&player.skills, SKILLGROUP_MAGIC, SKM_TELEPORT, 40);
    skill_addnew(&player.skills, SKILLGROUP_GENERIC, SKG_MYSTICISM, 100);
    player.sp = 20;
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    // The spell, the map target, escape out of the chooser.
    keys({' ', 't', 27});
    EXPECT_FALSE(player_useskill(map.level, SKILLGROUP_MAGIC, -1));
    EXPECT_FALSE(screen_has("To browse")) << row(17);
    EXPECT_EQ(text_at(20, 2, 9), "#########");
    EXPECT_EQ(text_at(20, 3, 2), "#@");
}

} // namespace
