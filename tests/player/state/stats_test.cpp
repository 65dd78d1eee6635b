/*
 * Tests the arithmetic of a stat, which is a sum of parts held within its bounds, and the time an
 * action takes. Changes go through functions that clamp the part they touch and, if asked, flag
 * the stats for redisplay.
 */
#include <gtest/gtest.h>

#include "core/base/globals.h"
#include "creatures/state/creature.h"
#include "player/state/stats.h"

namespace {

TEST(StatsGetStat, SumIsClampedToBounds)
{
    // The first three fields are summed, the last two are the bounds: 50 - 5 + 3 gives 48.
    struct Case {
        _statpack s;
        int16_t want;
    } cases[] = {
        {{40, 70, 0, 0, 99}, 99},  // above max
        {{20, 10, 0, 50, 99}, 50}, // below min
        {{50, -5, 3, 0, 99}, 48},  // inside
        {{99, 0, 0, 0, 99}, 99},   // exactly max
    };
    for (const auto &c : cases)
        EXPECT_EQ(get_stat(&c.s), c.want);
    EXPECT_EQ(get_stat(nullptr), 0);
}

TEST(StatsChange, TempAndPermStayWithinNinetyNine)
{
    _statpack s{50, 80, 0, 0, 99};
    change_stat_temp(&s, 50, false);
    EXPECT_EQ(s.temp, 99);
    EXPECT_EQ(GAME_NOTIFYFLAGS, 0u);
    // 99 - 250 is -151, held at -99; the true argument is what raises the notify flag.
    change_stat_temp(&s, -250, true);
    EXPECT_EQ(s.temp, -99);
    EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_STATS);
    change_stat_perm(&s, 120, false);
    EXPECT_EQ(s.perm, 99);
}

TEST(StatsChange, InitialIsClampedAndSetResetsTemp)
{
    _statpack s{};
    s.temp = 7;
    // The maximum comes before the minimum in the arguments.
    set_stat_initial(&s, 120, 99, 10);
    EXPECT_EQ(s.initial, 99);
    EXPECT_EQ(s.temp, 0);
    EXPECT_EQ(s.min, 10);
    change_stat_initial(&s, -100, false);
    EXPECT_EQ(s.initial, 10);
    change_stat_initial(&s, 100, false);
    EXPECT_EQ(s.initial, 99);
}

TEST(StatsCalcTime, SpeedAndTactic)
{
    // At tactic 3, speed 150 takes half off 600 and speed 50 adds half; tactic 0 cuts 600 to 420.
    struct Case {
        int speed, time, tactic, want;
    } cases[] = {
        {100, 600, 3, 600}, {50, 600, 3, 900}, {150, 600, 3, 300}, {100, 600, 0, 420},
        {200, 800, 3, 0},   {100, 800, 3, 800}, {99, 50, 3, 100},  // below 100: doubled, no hundreds to take off
        {150, 99, 3, 99},   // under 100 the speed bonus has nothing to shorten
        {100, 800, 9, 800}, // a tactic outside the table counts as normal
    };
    for (const auto &c : cases)
        EXPECT_EQ(calc_time(c.speed, c.time, c.tactic), c.want) << c.speed << " " << c.time << " " << c.tactic;
}

} // namespace
