#include <gtest/gtest.h>

#include "player/experience.h"

TEST(Experience, TableValues)
{
    init_exptable();
    const struct {
        int level;
        uint32_t exp;
    } cases[] = {{0, 0},         {1, 0},         {2, 384},       {3, 614},       {4, 982},
                 {5, 1571},      {6, 2513},      {7, 4020},      {8, 6432},      {9, 10291},
                 {10, 16465},    {11, 24312},    {12, 32287},    {20, 100719},   {30, 197838},
                 {50, 430667},   {99, 1218563},  {100, 0}};
    for (auto c : cases)
        EXPECT_EQ(expneeded[c.level], c.exp) << "level " << c.level;
}
