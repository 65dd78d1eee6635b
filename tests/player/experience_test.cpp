/*
 * Pins the experience table at chosen levels and the message that tells how much is missing for
 * the next one. Both tests fill the global table first; the second then sets the global player and
 * reads the newest message.
 */
#include <gtest/gtest.h>

#include <string>

#include "player/experience.h"
#include "player/state/player.h"
#include "ui/message.h"

TEST(Experience, TableValues)
{
    init_exptable();
    // From level 2 to 10 each need is 1.6 times the one before, cut to a whole number: 384 * 1.6 =
    // 614.4 gives 614. From level 11 on the steps are smaller.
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

TEST(Experience, NeededForTheNextLevel)
{
    init_exptable();
    // The points missing are the need less the experience: 32287 - 30000 = 2287.
    const struct {
        int level;
        uint32_t exp;
        const char *text;
    } cases[] = {
        {1, 0, "Level 2 needs 384 exp points, you need 384 points!"},
        {1, 383, "Level 2 needs 384 exp points, you need 1 points!"},
        {11, 30000, "Level 12 needs 32287 exp points, you need 2287 points!"},
        // The table has nothing past level 100, and experience above the need is not a debt.
        {99, 1300000, "Level 100 needs 0 exp points, you need 0 points!"},
        {100, 5, "Level 100 needs 0 exp points, you need 0 points!"},
    };
    for (auto c : cases) {
        player.level = static_cast<uint8_t>(c.level);
        player.exp = c.exp;
        player_checkexpneeded();
        ASSERT_NE(msg.newest(), nullptr);
        EXPECT_EQ(std::string(msg.newest()->text), c.text);
        EXPECT_EQ(msg.newest()->colour, 2);
    }
}
