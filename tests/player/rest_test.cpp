// Resting for many turns, on levels drawn by hand.
#include <gtest/gtest.h>

#include <string>

#include "core/base/configvars.h"
#include "core/base/memory.h"
#include "creatures/state/creature.h"
#include "creatures/state/races.h"
#include "player/rest.h"
#include "support/test_map.h"
#include "time/gametime.h"
#include "ui/message.h"
#include "world/movement.h"
#include "world/turn.h"

using testmap::TestMap;

namespace {

std::string newest()
{
    const _msgnode *n = msg.newest();
    return n && n->text ? n->text : "";
}

const std::vector<std::string> hall = {"####################", "#@.................#", "####################"};

// Every body part at 20 of 20 but the legs, at 14; fed, and far from hunger's next level.
void wounded()
{
    player.nutrition = 14000;
    for (int p = 0; p < BP_LIVING; p++) {
        player.hpslots[p].cur = 20;
        player.hpslots[p].max = 20;
    }
    player.hpslots[4].cur = 14;
}

// A hostile creature that acts: Speed 100, every attribute 50.
_levmonster &hostile(TestMap &map, int x, int y)
{
    _levmonster &c = map.creature(x, y, RACE_HUMAN);
    for (int k = 0; k < 9; k++)
        c.stat[k] = {50, 0, 0, 0, 99};
    c.stat[STAT_SPD] = {100, 0, 0, 0, 180};
    c.tactic = 3;
    c.room = -1;
    c.info.flags = npc_races[RACE_HUMAN].flags;
    my_strcpy(c.info.name, npc_races[RACE_HUMAN].name, sizeof c.info.name);
    c.info.status |= ST_HOSTILE;
    return c;
}

} // namespace

TEST(Rest, UntilHealed)
{
    TestMap map(hall);
    wounded();
    player_rest(map.level, 0);
    EXPECT_TRUE(player_healed());
    EXPECT_EQ(player.hpslots[4].cur, 20);
    EXPECT_EQ(newest(), "You stop resting: you are healed.");
    // Six points take turns; the player stayed where he was.
    EXPECT_GT(player.moves, 6u);
    EXPECT_EQ(player.x, 1);
    EXPECT_EQ(player.timer, PLAYER_TIMEBUDGET);
}

TEST(Rest, NothingToHealTakesNoTime)
{
    TestMap map(hall);
    for (int p = 0; p < BP_LIVING; p++)
        player.hpslots[p].cur = player.hpslots[p].max = 20;
    // Spell points do not come back by resting: they are not waited for.
    player.sp = 3;
    player.maxsp = 20;
    player_rest(map.level, 0);
    EXPECT_EQ(newest(), "You don't need any rest.");
    EXPECT_EQ(player.moves, 0u);
}

TEST(Rest, ForCountedTurnsEachAsLongAsADot)
{
    // The time of seven turns of `.`, then of a rest of seven.
    TestMap dots(hall);
    wounded();
    for (int k = 0; k < 7; k++) {
        moveplayer(DIR_NONE, dots.level, false);
        game_passturn(dots.level, true, false);
    }
    const Gametime by_dots = passedtime;

    TestMap map(hall);
    wounded();
    player_rest(map.level, 7);
    EXPECT_EQ(player.moves, 7u);
    EXPECT_EQ(newest(), "You stop resting: 7 turns have passed.");
    EXPECT_EQ(passedtime.minute, by_dots.minute);
    EXPECT_EQ(passedtime.ticks, by_dots.ticks);

    player_rest(map.level, 1);
    EXPECT_EQ(newest(), "You stop resting: a turn has passed.");
}

TEST(Rest, NeverLongerThanFiveThousandTurns)
{
    TestMap map(hall);
    CONFIGVARS.CHEAT = 1; // no hunger in so long a rest
    for (int p = 0; p < BP_LIVING; p++)
        player.hpslots[p].cur = player.hpslots[p].max = 20;
    player.hpslots[3].max = 30000;
    player_rest(map.level, 0);
    EXPECT_EQ(player.moves, 5000u);
    EXPECT_EQ(newest(), "You stop resting: 5000 turns have passed.");
    player_rest(map.level, 9999);
    EXPECT_EQ(player.moves, 10000u);
}

TEST(Rest, StopsWhenHungerGrows)
{
    TestMap map(hall);
    wounded();
    player.nutrition = 9600 + 3 * 8; // eight slices a turn: hungry in the fourth
    player_rest(map.level, 0);
    EXPECT_EQ(player.moves, 4u);
    EXPECT_EQ(newest(), "You stop resting: you are getting hungrier.");
    EXPECT_FALSE(player_healed());
}

TEST(Rest, StopsWhenACreatureComesIntoViewBeforeItStrikes)
{
    TestMap map(hall);
    wounded();
    player.light = 4;
    _levmonster &orc = hostile(map, 16, 1);
    const int hp = player.hpslots[4].cur;
    player_rest(map.level, 0);
    EXPECT_EQ(newest(), "You stop resting: a creature comes into view.");
    EXPECT_LE(orc.x, 5);
    EXPECT_GT(orc.x, 2);
    EXPECT_GE(player.hpslots[4].cur, hp);
}

TEST(Rest, StopsWhenHurt)
{
    TestMap map(hall);
    wounded();
    player.light = 4;
    hostile(map, 2, 1);
    // In view from the start, it does not stop the rest by being there; a miss stops it as a
    // message does, a blow that lands as a hurt.
    game_passturn(map.level, true, false);
    for (int k = 0; k < 50 && newest() != "You stop resting: you are hurt."; k++) {
        player_rest(map.level, 0);
        EXPECT_TRUE(newest() == "You stop resting: you are hurt." || newest() == "You stop resting.") << newest();
    }
    EXPECT_EQ(newest(), "You stop resting: you are hurt.");
    EXPECT_LT(player.hpslots[0].cur + player.hpslots[1].cur + player.hpslots[2].cur + player.hpslots[3].cur +
                  player.hpslots[4].cur,
              4 * 20 + 14);
}

TEST(Rest, RefusedWhileStarving)
{
    TestMap map(hall);
    wounded();
    player.nutrition = 2000;
    player_rest(map.level, 0);
    EXPECT_EQ(newest(), "Not now, you're starving!");
    EXPECT_EQ(player.moves, 0u);
}
