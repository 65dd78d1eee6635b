// What stops a long action between two turns, and what it says.
#include <gtest/gtest.h>

#include <string>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "creatures/state/conditions.h"
#include "player/disturb.h"
#include "support/said.h"
#include "support/test_map.h"
#include "time/gametime.h"
#include "world/movement.h"

using testmap::TestMap;

namespace {

// Gives "" both for an empty history and for a message without text, so the result can be compared
// without a null check.
std::string newest()
{
    const _msgnode *n = msg.newest();
    return n && n->text ? n->text : "";
}

} // namespace

// Runs one turn's worth of change per row against a fresh map and watch, and compares the reason
// given. The rows with two changes fix the precedence: a hurt wins over a message, and a newcomer
// over hunger.
TEST(Disturb, WhatATurnBringsStopsItInThisOrder)
{
    struct Case {
        const char *what;
        // A plain function pointer, so the lambdas cannot capture; they reach the game through the
        // map passed in and through globals such as player, msg and c_level.
        void (*turn)(TestMap &);
        stop_reason why;
    };
    const Case cases[] = {
        {"nothing", [](TestMap &) {}, STOP_NONE},
        {"a hurt", [](TestMap &) { player.hpslots[3].cur--; }, STOP_HURT},
        {"a creature comes into view",
         [](TestMap &m) { m.at(5, 1).flags |= SQ_INVIEW; }, STOP_CREATURE},
        {"one in view goes away", [](TestMap &m) { m.at(3, 1).flags &= static_cast<uint16_t>(~SQ_INVIEW); },
         STOP_NONE},
        {"hunger grows to its next level", [](TestMap &) { cond_add(&player.conditions, COND_HUNGRY, 1); },
         STOP_HUNGER},
        {"less full", [](TestMap &) { cond_delete_group(&player.conditions, CGROUP_NUTRITION); }, STOP_NONE},
        {"straight to starving",
         [](TestMap &) {
             // The player starts out satiated, so that condition has to go before the new one is
             // added; otherwise he would hold two conditions of the nutrition group.
             cond_delete_group(&player.conditions, CGROUP_NUTRITION);
             cond_add(&player.conditions, COND_STARVING, 1);
         },
         STOP_HUNGER},
        {"hunger within its level", [](TestMap &) { player.nutrition = 12000; }, STOP_NONE},
        {"something heard", [](TestMap &) { msg.newmsg("You hear a distant creak...", C_YELLOW); }, STOP_HEARD},
        {"a message", [](TestMap &) { msg.newmsg("You see here a dagger.", C_WHITE); }, STOP_MESSAGE},
        {"the same message again",
         [](TestMap &) { msg.newmsg("A message before.", C_WHITE); }, STOP_MESSAGE},
        {"a remark on the ground", [](TestMap &) { msg.newmsg("It's easy to walk on this..", C_YELLOW); }, STOP_NONE},
        {"the hour", [](TestMap &) { msg.newmsg(time_hourtxt[12], C_WHITE); }, STOP_NONE},
        {"the weather", [](TestMap &) { msg.newmsg("The rain is slowing down.", C_WHITE); }, STOP_NONE},
        {"the player's own door", [](TestMap &) { msg.newmsg("Squiik..", C_YELLOW); }, STOP_NONE},
        {"a heard text after a remark",
         [](TestMap &) {
             // The remark alone would not stop anything. Adding it before the heard text shows
             // that the watch looks at more than the first new message.
             msg.newmsg("This terrain slows you down.", C_YELLOW);
             msg.newmsg("You hear someone cursing shoplifters.", C_WHITE);
         },
         STOP_HEARD},
        {"a hurt and a message: the hurt", [](TestMap &) {
             player.hpslots[0].cur--;
             msg.newmsg("Ouch.", C_RED);
         },
         STOP_HURT},
        {"a newcomer and hunger: the newcomer", [](TestMap &m) {
             m.at(5, 1).flags |= SQ_INVIEW;
             cond_add(&player.conditions, COND_HUNGRY, 1);
         },
         STOP_CREATURE},
        {"death", [](TestMap &) { player.alive = 0; }, STOP_SILENT},
        {"another level", [](TestMap &) { c_level = nullptr; }, STOP_SILENT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestMap map({"#######", "#@.....#", "#######"});
        // Every part starts at 10 of 20, so a case can take a point off and the part still has 9
        // left: the stop comes from the loss, not from a part at zero.
        for (int p = 0; p < BP_LIVING; p++) {
            player.hpslots[p].cur = 10;
            player.hpslots[p].max = 20;
        }
        // Nutrition and condition are set apart from each other, so a case can lower the number to
        // 12000 while the condition stays, and that must not stop anything.
        player.nutrition = 13000;
        cond_add(&player.conditions, COND_SATIATED, 1);
        // Two creatures, of which only the one at (3, 1) is in view. The cases turn the flag on
        // for the other or off for this one, and only an arrival may stop the action.
        map.creature(3, 1);
        map.creature(5, 1);
        map.at(3, 1).flags |= SQ_INVIEW;
        // Has to come before watch_start, so that it counts as old. The case that sends the same
        // text again then shows that a repeat is still news.
        msg.newmsg("A message before.", C_WHITE);
        watch w;
        // The watch notes the state as it is now. Started before the set-up above, it would take
        // the creature in view and the first message for things the turn brought.
        watch_start(w, map.level);
        c.turn(map);
        EXPECT_EQ(watch_turn(w), c.why);
        // The next turn bringing nothing stops nothing: the watch took the last one in.
        if (c.why != STOP_SILENT) {
            // Left out for the silent cases, since death and a missing level are lasting states
            // that are still there at the next look.
            EXPECT_EQ(watch_turn(w), STOP_NONE);
        }
    }
}

TEST(Disturb, AMessageLongGoneFromTheHistoryStillCounts)
{
    TestMap map({"###", "#@#", "###"});
    // This is the newest message when the watch starts, so it is the one the watch has to find its
    // place by later.
    msg.newmsg("The oldest.", C_WHITE);
    watch w;
    watch_start(w, map.level);
    // Sixty later messages push the one noted out of the history.
    for (int k = 0; k < 60; k++)
        msg.newmsg(k % 2 ? "The rain is slowing down." : "It's getting colder.", C_WHITE);
    // All sixty are idle remarks, so nothing may stop even though the place noted is gone from the
    // history.
    EXPECT_EQ(watch_turn(w), STOP_NONE);
    // Again sixty messages in all, 59 remarks and then the trap, so the message noted at the last
    // look is pushed out once more and the one that matters comes at the very end.
    for (int k = 0; k < 59; k++)
        msg.newmsg(k % 2 ? "The rain is slowing down." : "It's getting colder.", C_WHITE);
    msg.newmsg("A trap!", C_WHITE);
    EXPECT_EQ(watch_turn(w), STOP_MESSAGE);
}

TEST(Disturb, TheRemarksItPassesOverAreTheOnesTheGameMakes)
{
    // The step's remarks on its ground, as a walk over hills and a road meets them.
    TestMap map({"#####", "#@..#", "#####"});
    set_terrain(map.level, 2, 1, TER_HILLS);
    set_terrain(map.level, 3, 1, TER_ROAD);
    for (int k = 0; k < 40; k++) {
        checkterraineffects(map.level, 2, 1);
        checkterraineffects(map.level, 3, 1);
    }
    // Counted because the loop below would pass without checking anything if the steps had made no
    // remark at all.
    int remarks = 0;
    for (const _msgnode *m = msg.oldest(); m; m = m->next) {
        EXPECT_TRUE(is_idle_remark(m->text)) << m->text;
        remarks++;
    }
    EXPECT_GT(remarks, 0);
    EXPECT_TRUE(is_idle_remark("It's midday."));
    // The match is on the whole text: without its full stop the hour is an ordinary message, and
    // would stop the player.
    EXPECT_FALSE(is_idle_remark("It's midday"));
    EXPECT_FALSE(is_idle_remark(""));
    EXPECT_FALSE(is_idle_remark(nullptr));
    EXPECT_FALSE(is_idle_remark("You see stairs leading down!"));
}

TEST(Disturb, EveryStopSaysWhy)
{
    // The resting flag picks the opening words, and turns matters only for STOP_TURNS, where 1
    // reads "a turn has passed" and 5000 is written out as a number.
    const struct {
        stop_reason why;
        bool resting;
        int turns;
        const char *said;
    } cases[] = {
        {STOP_HURT, true, 0, "You stop resting: you are hurt."},
        {STOP_CREATURE, true, 0, "You stop resting: a creature comes into view."},
        {STOP_HUNGER, true, 0, "You stop resting: you are getting hungrier."},
        {STOP_HEARD, true, 0, "You stop resting: you hear something."},
        {STOP_MESSAGE, true, 0, "You stop resting."},
        {STOP_HEALED, true, 0, "You stop resting: you are healed."},
        {STOP_TURNS, true, 1, "You stop resting: a turn has passed."},
        {STOP_TURNS, true, 5000, "You stop resting: 5000 turns have passed."},
        {STOP_CREATURE, false, 0, "You stop: a creature comes into view."},
        {STOP_MESSAGE, false, 0, "You stop."},
        {STOP_DOOR, false, 0, "You stop: a door is in the way."},
        {STOP_BLOCKED, false, 0, "You stop: something is in the way."},
        {STOP_LOST, false, 0, "You stop: you know no way on."},
    };
    for (const auto &c : cases) {
        say_stop(c.why, c.resting, c.turns);
        EXPECT_EQ(newest(), c.said);
    }
    // The nodes are compared rather than their texts, so a new message would show even if it read
    // the same as the last.
    const _msgnode *before = msg.newest();
    for (stop_reason quiet : {STOP_NONE, STOP_SILENT, STOP_ARRIVED, STOP_DOORSHUT})
        say_stop(quiet, false, 0);
    EXPECT_EQ(msg.newest(), before);
}

TEST(Disturb, StarvingRefusesAsWalkModeDoes)
{
    TestMap map({"###", "#@#", "###"});
    // The limit itself still refuses: 2400 is starving, 2401 is not.
    player.nutrition = 2400;
    EXPECT_TRUE(refuse_when_starving());
    EXPECT_EQ(newest(), "Not now, you're starving!");
    CONFIGVARS.FOODWARN = 0;
    EXPECT_FALSE(refuse_when_starving());
    // Switched on again so that the last check passes because of the 2401 and not because the
    // warning is off.
    CONFIGVARS.FOODWARN = 1;
    player.nutrition = 2401;
    EXPECT_FALSE(refuse_when_starving());
}
