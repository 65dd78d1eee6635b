/*
 * Holds sizes and coordinates to the limits of a level record, from the plain clamp up to the
 * smallest size the generator may use. Each test walks a table of inputs and expected results and
 * names the failing input in its message. The level records are cleared and given just their size
 * words, so no squares are allocated or read here.
 */
#include <gtest/gtest.h>

#include "core/base/memory.h"
#include "ui/screen.h"
#include "world/generate.h"
#include "world/state/level.h"

TEST(LevelBounds, ClampToHoldsValuesInTheRange)
{
    const struct {
        int v, lo, hi, want;
    } cases[] = {
        {5, 0, 9, 5},     {0, 0, 9, 0},    {9, 0, 9, 9},  {-1, 0, 9, 0},
        {10, 0, 9, 9},    {-300, -255, 255, -255},         {300, -255, 255, 255},
        {4, 4, 4, 4},     {3, 4, 4, 4},    {5, 4, 4, 4},
        // An empty range, as for a level without squares: the upper end wins.
        {0, 0, -1, -1},   {-5, 0, -1, -1}, {5, 0, -1, -1},
    };
    for (auto c : cases)
        EXPECT_EQ(clamp_to(c.v, c.lo, c.hi), c.want) << c.v << " in " << c.lo << ".." << c.hi;
}

// The size words of a loaded record may say more than the record can hold.
TEST(LevelBounds, ColumnsAndRowsStopAtWhatTheRecordHolds)
{
    level_type level;
    mem_clear(&level, sizeof level);
    const struct {
        int sizex, sizey, cols, rows;
    } cases[] = {
        {61, 21, 61, 21},
        {LEVEL_MAXX, LEVEL_MAXY, LEVEL_MAXX, LEVEL_MAXY},
        {LEVEL_MAXX + 1, LEVEL_MAXY + 1, LEVEL_MAXX, LEVEL_MAXY},
        {30000, 30000, LEVEL_MAXX, LEVEL_MAXY},
        {0, 0, 0, 0},
    };
    for (auto c : cases) {
        // 30000 still fits the 16-bit size word, so the cast keeps it and the cut to LEVEL_MAXX
        // comes from level_cols alone.
        level.sizex = static_cast<int16_t>(c.sizex);
        level.sizey = static_cast<int16_t>(c.sizey);
        EXPECT_EQ(level_cols(&level), c.cols) << c.sizex;
        EXPECT_EQ(level_rows(&level), c.rows) << c.sizey;
    }
}

TEST(LevelBounds, CoordinatesAreHeldToTheLevel)
{
    level_type level;
    mem_clear(&level, sizeof level);
    // The two axes are limited by different things: 70 columns come from the size word, while the
    // rows are cut to LEVEL_MAXY. So 69 stays 69 as x but becomes 59 as y.
    level.sizex = 70;
    level.sizey = LEVEL_MAXY + 5; // rows 0..59
    const struct {
        int v, x, y;
    } cases[] = {
        {-10, 0, 0}, {0, 0, 0}, {35, 35, 35}, {59, 59, 59}, {69, 69, 59}, {70, 69, 59}, {500, 69, 59},
    };
    for (auto c : cases) {
        EXPECT_EQ(level_clampx(&level, c.v), c.x) << c.v;
        EXPECT_EQ(level_clampy(&level, c.v), c.y) << c.v;
    }
}

// The smallest generated size follows the screen but never leaves what a level can be.
TEST(LevelBounds, LeastGeneratedSizeFollowsTheScreenWithinLimits)
{
    // These minimums are globals that outlive the test. The loop checks with EXPECT, so a failing
    // row still reaches the lines that put them back.
    const int16_t keepx = MINSIZEX, keepy = MINSIZEY;
    const struct {
        int minx, miny, wantx, wanty;
    } cases[] = {
        {MINSIZEX_LEAST, MINSIZEY_LEAST, MINSIZEX_LEAST, MINSIZEY_LEAST},
        {10, 5, MINSIZEX_LEAST, MINSIZEY_LEAST},
        {100, 40, 100, 40},
        {LEVEL_MAXX - 1, LEVEL_MAXY - 1, LEVEL_MAXX - 1, LEVEL_MAXY - 1},
        {LEVEL_MAXX, LEVEL_MAXY, LEVEL_MAXX - 1, LEVEL_MAXY - 1},
        {1000, 300, LEVEL_MAXX - 1, LEVEL_MAXY - 1},
    };
    for (auto c : cases) {
        MINSIZEX = static_cast<int16_t>(c.minx);
        MINSIZEY = static_cast<int16_t>(c.miny);
        EXPECT_EQ(gen_minsizex(), c.wantx) << c.minx;
        EXPECT_EQ(gen_minsizey(), c.wanty) << c.miny;
    }
    MINSIZEX = keepx;
    MINSIZEY = keepy;
}
