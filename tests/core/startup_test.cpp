/*
 * Checks what start-up shows and sets. The first two tests feed logo_row with steps in degrees and
 * screen heights to pin down the curve the title lines fall along and the row where each one
 * stops. The last fills the formula tables, runs player_init over a used player, compares the
 * defaults field by field, then checks that freeall_player clears them again.
 */
#include <gtest/gtest.h>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/startup.h"
#include "player/state/classes.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "world/state/level.h"

TEST(TitleAnimation, EveryLineComesToRestOnItsRow)
{
    // Line k stops on row L - 4 - k, on every screen height, before the curve turns back.
    for (int lines = 25; lines <= 255; lines++) {
        // With 25 lines the sixteen targets run from row 21 for k = 0 up to row 6 for k = 15.
        for (int k = 0; k < 16; k++) {
            int target = lines - 4 - k;
            int step = 0;
            // Finds the first whole degree at which the line is on its target; step 91 means the
            // quarter turn went by without it and fails the assertion below.
            while (step <= 90 && logo_row(step, lines, target) != target)
                step++;
            ASSERT_LE(step, 90) << lines << " lines, line " << k;
        }
    }
}

TEST(TitleAnimation, LinesFallAlongTheSineCurve)
{
    // 1 + (L - 1) sin(step degrees), truncated, on 25 lines.
    const struct {
        int step, row;
    } cases[] = {{0, 1}, {1, 1}, {3, 2}, {10, 5}, {20, 9}, {45, 17}};
    for (auto c : cases)
        EXPECT_EQ(logo_row(c.step, 25, 21), c.row) << "step " << c.step;
    // Unstopped, the curve would reach 1 + 24 = 25 at 90 degrees; the target 21 holds the line.
    EXPECT_EQ(logo_row(90, 25, 21), 21);
}

TEST(PlayerDefaults, InitAndRelease)
{
    init_tables();
    RC4RandomSetSeed(99);
    // The seed is set twice so that this draw foretells the luck player_init rolls, which holds
    // while luck is its first draw from the generator.
    uint16_t luck = static_cast<uint16_t>(5 + RANDU(11));
    RC4RandomSetSeed(99);
    player.exp = 77;
    player_init();

    EXPECT_STREQ(player.name, "Mirelund");
    EXPECT_STREQ(player.title, "the adventurer");
    EXPECT_EQ(player.exp, 0u);
    EXPECT_EQ(player.x, 1);
    EXPECT_EQ(player.y, 1);
    EXPECT_EQ(player.scrx, 2);
    EXPECT_EQ(player.scry, 2);
    EXPECT_EQ(player.arrival, STAIR_OUT);
    EXPECT_EQ(player.dungeon, ENTRANCE_SANTHEL);
    EXPECT_EQ(player.dlevdef, dungeonlist[ENTRANCE_SANTHEL].entry);
    ASSERT_NE(player.dlevdef, nullptr);
    EXPECT_EQ(player.dlevel, player.dlevdef->level);
    EXPECT_EQ(player.nutrition, 19200);
    EXPECT_EQ(player.pcolor, C_LRED);
    EXPECT_EQ(player.alignment, 6000);
    EXPECT_EQ(player.pclass, CLASS_NINJA);
    for (int k : {STAT_STR, STAT_TGH, STAT_CON, STAT_CHA, STAT_DEX, STAT_WIS, STAT_INT}) {
        const _statpack &s = player.stats[k];
        EXPECT_EQ(s.initial, 50) << k;
        EXPECT_EQ(s.temp, 0) << k;
        EXPECT_EQ(s.perm, 0) << k;
        EXPECT_EQ(s.min, 0) << k;
        EXPECT_EQ(s.max, 99) << k;
    }
    EXPECT_EQ(player.stats[STAT_SPD].initial, 100); // Dexterity 50 adds nothing
    EXPECT_EQ(player.stats[STAT_SPD].max, 180);
    EXPECT_EQ(player.stats[STAT_LUC].initial, luck);
    EXPECT_EQ(player.stats[STAT_LUC].max, 20);
    EXPECT_EQ(player.sp, 20);
    EXPECT_EQ(player.maxsp, 20);
    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(player.alive, 1);
    EXPECT_EQ(player.wallmsg, -1);
    EXPECT_EQ(player.timer, 1000);
    EXPECT_EQ(player.sight, 8);
    EXPECT_EQ(player.carrybase, 75000u);
    EXPECT_EQ(player.tactic, 3);
    EXPECT_EQ(player.room, -1);
    EXPECT_EQ(player.inv.first, nullptr);
    EXPECT_EQ(player.skills, nullptr);
    for (const auto &q : player.quickskills)
        EXPECT_EQ(q.set, 0);

    freeall_player();
    EXPECT_EQ(player.name[0], 0);
    EXPECT_EQ(player.alive, 0);
    EXPECT_EQ(player.dlevdef, nullptr);
}
