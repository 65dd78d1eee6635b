// Creatures seen on the map window move there while the player rests.
#include <gtest/gtest.h>

#include "ui/curses_fixture.h"

#include "core/base/globals.h"
#include "core/commands.h"
#include "creatures/state/races.h"
#include "player/experience.h"
#include "player/state/stats.h"
#include "support/test_map.h"
#include "world/display.h"
#include "world/turn.h"
#include "world/vision.h"

namespace {

using testmap::TestMap;

class CreatureScreenTest : public CursesTest {
protected:
    // Screen cell of map square (x, y) while the window origin is (0, 0).
    static int col(int x) { return 20 + x; }
    static int row_of(int y) { return y + 2; }

    // The column of the first 'o' on the screen row of map row y, -1 when none is drawn.
    int orc_column(int y)
    {
        const std::string r = row(row_of(y));
        const std::size_t at = r.find('o', 19);
        return at == std::string::npos ? -1 : static_cast<int>(at) + 1;
    }
};

TEST_F(CreatureScreenTest, AnOrcComesCloserTurnByTurnWhileThePlayerRests)
{
    init_tables();
    init_exptable();
    init_creaturetables();
    TestMap map({"####################",
                 "#..................#",
                 "#@.................#",
                 "#..................#",
                 "####################"});
    player.light = 16; // a lantern that lights the whole hall
    constexpr uint8_t ORC = 9;
    _levmonster &orc = map.creature(14, 2, ORC);
    for (int k = 0; k < 9; k++)
        orc.stat[k] = {50, 0, 0, 0, 99};
    orc.stat[STAT_SPD] = {100, 0, 0, 0, 180};
    orc.tactic = TACTIC_NORMAL;
    orc.info.status |= ST_HOSTILE;
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    ASSERT_EQ(orc_column(2), col(14));

    int last = col(14), moves = 0;
    for (int turn = 0; turn < 30 && orc.x > 2; turn++) {
        cmd_rest();
        game_passturn(map.level, true, false);
        const int now = orc_column(2);
        ASSERT_EQ(now, col(orc.x)) << "drawn where it stands, turn " << turn;
        ASSERT_LE(now, last);
        if (now < last) {
            moves++;
            EXPECT_EQ(text_at(last, row_of(2), 1), ".") << "nothing left behind: " << row(row_of(2));
        }
        last = now;
    }
    EXPECT_EQ(orc.x, 2) << "next to the player";
    EXPECT_GE(moves, 11) << "one step a turn";
    EXPECT_EQ(text_at(col(1), row_of(2), 2), "@o");
}

} // namespace
