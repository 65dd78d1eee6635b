// The travel cursor on the screen: its keys, its jumps, and the window it shows beyond the
// player's own.
#include <gtest/gtest.h>

#include "support/said.h"
#include "ui/curses_fixture.h"

#include <string>
#include <vector>

#include "player/travel_to.h"
#include "support/test_map.h"
#include "world/display.h"

namespace {

using testmap::TestMap;

// A hall 150 squares long, known all over: staircases down at (20, 5) and (140, 20), with
// water and mountains by the far one, which no window around the player shows.
std::vector<std::string> hall()
{
    std::vector<std::string> rows(30, "#" + std::string(148, '.') + "#");
    rows[0] = rows[29] = std::string(150, '#');
    rows[5][5] = '@';
    rows[5][20] = '>';
    rows[20][140] = '>';
    rows[22].replace(135, 5, "~^~^~");
    return rows;
}

class TravelCursorTest : public CursesTest {
protected:
    void show(TestMap &map)
    {
        for (int y = 0; y < map.level->sizey; y++)
            for (int x = 0; x < map.level->sizex; x++)
                map.at(x, y).flags |= SQ_KNOWN;
        printmaze(map.level, 0, 0);
        showplayer(map.level);
        flushinp();
    }
    std::string newest()
    {
        const _msgnode *n = msg.newest();
        return n && n->text ? n->text : "";
    }
};

} // namespace

TEST_F(TravelCursorTest, JumpsToTheStaircasesNearestFirstAndRoundAgain)
{
    const struct {
        std::vector<int> keys;
        int x, y;
    } cases[] = {
        {{'>', '\n'}, 20, 5},
        {{'>', '>', '\n'}, 140, 20},
        {{'>', '>', '>', '\n'}, 20, 5},
        // The direction keys move it over known ground, the cursor keys too.
        {{'6', '6', '2', '\n'}, 7, 6},
        {{'>', MKEY_LEFT, MKEY_DOWN, '\n'}, 19, 6},
    };
    for (const auto &c : cases) {
        TestMap map(hall());
        show(map);
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it)
            ungetch(*it);
        int x = -1, y = -1;
        ASSERT_TRUE(travel_choose(map.level, &x, &y));
        EXPECT_EQ(x, c.x) << c.keys.size() << " keys";
        EXPECT_EQ(y, c.y) << c.keys.size() << " keys";
    }
}

TEST_F(TravelCursorTest, SaysWhatItCannotJumpToAndEscapeGivesUp)
{
    TestMap map(hall());
    show(map);
    keys({'<', 27});
    int x, y;
    EXPECT_FALSE(travel_choose(map.level, &x, &y));
    EXPECT_TRUE(said("You know of no stairs up here."));
    keys({'_', 27});
    EXPECT_FALSE(travel_choose(map.level, &x, &y));
    EXPECT_TRUE(said("You have travelled nowhere on this level yet."));
    // Unknown ground stops the cursor where it is.
    map.at(6, 5).flags &= static_cast<uint16_t>(~SQ_KNOWN);
    keys({'6', '\n'});
    ASSERT_TRUE(travel_choose(map.level, &x, &y));
    EXPECT_EQ(x, 5);
}

TEST_F(TravelCursorTest, AFarSquareIsShownInAWindowOfItsOwnAndTheMapComesBack)
{
    TestMap map(hall());
    show(map);
    const std::string before = row(7);
    keys({'>', '>', '\n'});
    int x, y;
    ASSERT_TRUE(travel_choose(map.level, &x, &y));
    // The water and the mountains by the far staircase were drawn, then the player's own
    // window again, where he stands.
    EXPECT_NE(output().find("=^=^="), std::string::npos);
    EXPECT_EQ(row(7), before);
    EXPECT_EQ(text_at(SCREEN_COLS - MAPWIN_SIZEX + 5, 7, 1), "@");
    EXPECT_EQ(newest(), "stairs down.");
}
