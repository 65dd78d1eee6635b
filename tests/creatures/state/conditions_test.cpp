/*
 * Checks the linked lists of conditions that the player and creatures carry: how they change, how
 * a node is stored, and how a list is drawn on a row of the screen. The functions that add or
 * delete take the address of the head pointer, and a new node goes to the front, so the expected
 * orders run from newest to oldest. The tests share the player, the notify flags, the current
 * level and the message log, so they set what they rely on first and free their lists at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/record_codec.h"
#include "creatures/state/conditions.h"
#include "creatures/state/creature.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/curses_fixture.h"
#include "ui/message.h"
#include "world/state/level.h"

namespace {

std::vector<int> types(const _condlist *list)
{
    std::vector<int> out;
    for (; list; list = list->next)
        out.push_back(list->type);
    return out;
}

std::string last_message()
{
    const _msgnode *n = msg.newest();
    return n && n->text ? n->text : "";
}

} // namespace

TEST(Conditions, GroupsReplaceAndUngroupedAddUp)
{
    // In the second row starving pushes out hungry, being of the same group, and goes to the
    // front, while burdened stays. In the fourth the two confusions add up to 50 + 200 = 250 in
    // one node that keeps its place. The types 21 and -1 are refused with null.
    const struct {
        std::vector<std::pair<int, int>> adds;
        std::vector<int> left; // front first
        int confused;
    } cases[] = {
        {{{COND_SATIATED, 1}, {COND_HUNGRY, 1}}, {COND_HUNGRY}, 0},
        {{{COND_HUNGRY, 1}, {COND_BURDENED, 1}, {COND_STARVING, 1}}, {COND_STARVING, COND_BURDENED}, 0},
        {{{COND_BURDENED, 1}, {COND_OVERLOADED, 1}, {COND_HUNGRY, 1}}, {COND_HUNGRY, COND_OVERLOADED}, 0},
        {{{COND_CONFUSED, 50}, {COND_HUNGRY, 1}, {COND_CONFUSED, 200}}, {COND_HUNGRY, COND_CONFUSED}, 250},
        {{{COND_LEGS_BAD, 1}, {COND_LARM_BAD, 1}, {COND_LEGS_BAD, 1}}, {COND_LARM_BAD, COND_LEGS_BAD}, 0},
        {{{COND_HUNGRY, 1}, {21, 5}, {-1, 5}}, {COND_HUNGRY}, 0},
    };
    for (const auto &c : cases) {
        _condlist *list;
        cond_init(&list);
        for (auto [type, duration] : c.adds) {
            _condlist *node = cond_add(&list, type, duration);
            if (type >= 0 && type < COND_END) {
                ASSERT_NE(nullptr, node);
                EXPECT_EQ(type, node->type);
                EXPECT_EQ(0, node->value1);
            } else {
                EXPECT_EQ(nullptr, node);
            }
        }
        EXPECT_EQ(c.left, types(list));
        EXPECT_EQ(c.confused, cond_check(list, COND_CONFUSED));
        cond_removeall(&list);
        EXPECT_EQ(nullptr, list);
    }
}

TEST(Conditions, DeletingAndCheckingSeeTheLowSixteenBits)
{
    _condlist *list = nullptr;
    cond_add(&list, COND_CONFUSED, 65536);
    cond_add(&list, COND_LEGS_BAD, 1);
    cond_add(&list, COND_HUNGRY, 1);
    // 65536 has its low sixteen bits clear, so the check gives 0 although the node is in the list.
    // An absent condition gives 0 too, so the result alone can't tell the two apart.
    EXPECT_EQ(0, cond_check(list, COND_CONFUSED));
    EXPECT_EQ(1, cond_check(list, COND_LEGS_BAD));
    EXPECT_EQ(0, cond_check(list, COND_DEAD));
    cond_delete(&list, COND_LEGS_BAD);
    EXPECT_EQ((std::vector<int>{COND_HUNGRY, COND_CONFUSED}), types(list));
    cond_delete_group(&list, CGROUP_NUTRITION);
    EXPECT_EQ((std::vector<int>{COND_CONFUSED}), types(list));
    cond_delete(&list, COND_DEAD); // absent: nothing happens
    cond_removeall(&list);
}

TEST(Conditions, ThePlayersListMarksTheStatusDisplay)
{
    player.conditions = nullptr;
    _condlist *other = nullptr;
    GAME_NOTIFYFLAGS = 0;
    cond_add(&other, COND_HUNGRY, 1);
    // The same change to a list other than the player's must leave the flag alone.
    EXPECT_EQ(0u, GAME_NOTIFYFLAGS & NOTIFY_CONDITIONS);
    cond_add(&player.conditions, COND_HUNGRY, 1);
    EXPECT_NE(0u, GAME_NOTIFYFLAGS & NOTIFY_CONDITIONS);
    GAME_NOTIFYFLAGS = 0;
    cond_delete(&player.conditions, COND_HUNGRY);
    EXPECT_NE(0u, GAME_NOTIFYFLAGS & NOTIFY_CONDITIONS);
    cond_removeall(&other);
}

TEST(Conditions, StoredImage)
{
    const _condlist node{COND_CONFUSED, 0, 300, -2, 7, nullptr};
    uint8_t buf[CONDITION_RECORD_SIZE];
    rec_writer w = rec_writer_on(buf, sizeof buf);
    cond_put(w, node);
    ASSERT_TRUE(rec_complete(w));
    // Low byte first: 300 is 0x012C and is stored as 2C 01, -2 is 0xFFFE and is stored as FE FF.
    // The next pointer has no place in the record, so reading sets it to null.
    const uint8_t expect[CONDITION_RECORD_SIZE] = {9, 0, 0, 0, 0x2C, 0x01, 0, 0, 0xFE, 0xFF, 7, 0};
    EXPECT_EQ(0, memcmp(buf, expect, sizeof buf));
    _condlist back;
    rec_reader r = rec_reader_on(buf, sizeof buf);
    cond_get(r, back);
    EXPECT_TRUE(rec_complete(r));
    EXPECT_EQ(300, back.duration);
    EXPECT_EQ(-2, back.value1);
    EXPECT_EQ(7, back.value2);
    EXPECT_EQ(nullptr, back.next);
}

TEST(Conditions, ConfusionWearsOff)
{
    level_type *saved = c_level;
    c_level = nullptr; // nobody in view
    player.conditions = nullptr;
    cond_add(&player.conditions, COND_CONFUSED, 3);
    cond_add(&player.conditions, COND_HUNGRY, 1);
    // Null stands for the player. Of 3, 2 are used up and 1 is left; the next call takes that and
    // removes the node. Hunger, added with 1, outlasts both calls.
    cond_handle(nullptr, 2);
    EXPECT_EQ("Confusion handling for you!", last_message());
    EXPECT_EQ(1, cond_check(player.conditions, COND_CONFUSED));
    cond_handle(nullptr, 1);
    EXPECT_EQ("You feel more stable now.", last_message());
    EXPECT_EQ((std::vector<int>{COND_HUNGRY}), types(player.conditions));
    cond_removeall(&player.conditions);

    _levmonster m{};
    std::strcpy(m.info.name, "orc");
    cond_add(&m.conds, COND_CONFUSED, 5);
    RC4RandomSetSeed(3);
    msg.newmsg("marker", C_WHITE);
    cond_handle(&m, 4);
    EXPECT_EQ("marker", last_message()); // out of view: no distortion
    // 5 less 4 left 1, and a second 4 goes past zero: the node must go then too, not stay with a
    // negative duration.
    cond_handle(&m, 4);
    EXPECT_EQ("Something looks much more stable now.", last_message());
    EXPECT_EQ(nullptr, m.conds);
    c_level = saved;
}

class ConditionLine : public CursesTest {};

TEST_F(ConditionLine, NamesInTheirColoursAsFarAsTheyFit)
{
    _condlist *list = nullptr;
    cond_add(&list, COND_CONFUSED, 5);
    cond_add(&list, COND_HUNGRY, 1);
    cond_statshow(list, 24);
    EXPECT_EQ("Hungry Confused", row(24));
    EXPECT_EQ(C_LYELLOW, colour_at(1, 24));
    EXPECT_EQ(C_MAGENTA, colour_at(8, 24));
    cond_removeall(&list);

    // After "Paralysed" the cursor stands in column 72: "Confused" would just fit into the 80
    // columns, but a name must start before the width minus its length.
    for (int type : {COND_CONFUSED, COND_PARALYSED, COND_BURDENED, COND_BLEEDING, COND_POISONED, COND_LEGS_BAD,
                     COND_LARM_BAD, COND_RARM_BAD, COND_CURSED})
        cond_add(&list, type, 1);
    // Confused was added first, so it comes last. Its start in column 72 is not below 80 - 8 = 72,
    // and it is left out.
    cond_statshow(list, 24);
    EXPECT_EQ("Cursed RArm_BAD LArm_BAD Legs_BAD Poisoned Bleeding Burdened Paralysed", row(24));
    cond_removeall(&list);
}

TEST_F(ConditionLine, IllegalTypesAreReportedAndSkipped)
{
    _condlist *list = nullptr;
    cond_add(&list, COND_HUNGRY, 1);
    // Written straight into the node, because cond_add refuses a type outside the range.
    list->type = 40; // as a damaged file could leave it
    cond_add(&list, COND_LUCKY, 1);
    cond_statshow(list, 24);
    EXPECT_EQ("Lucky", row(24));
    EXPECT_EQ("Error: Illegal condition 40 (max=20) in condition list.", last_message());
    cond_removeall(&list);
}
