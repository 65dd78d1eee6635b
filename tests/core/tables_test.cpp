/*
 * Compares chosen entries of three formula tables with fixed numbers after init_tables has filled
 * them.
 */
#include <gtest/gtest.h>

#include "core/base/globals.h"

TEST(StartupTables, FormulaTables)
{
    init_tables();
    const struct {
        int j;
        int skill, dex, con;
    } cases[] = {{0, 16, -25, 26000}, {1, 16, -24, 25750}, {49, 0, 0, 13750}, {50, 0, 0, 13500},
                 {51, 0, 0, 13250},   {54, 464, 2, 12500}, {100, 18043, 25, 1000}};
    for (auto c : cases) {
        // A 0 in the skill column means SKILL_ADV is not compared for that index.
        if (c.skill) {
            EXPECT_EQ(SKILL_ADV[c.j], c.skill) << c.j;
        }
        EXPECT_EQ(DEX_SPEED[c.j], c.dex) << c.j;
        EXPECT_EQ(CON_HITP[c.j], c.con) << c.j;
    }
}
