#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/items_testutil.h"
#include "support/test_map.h"
#include "world/map_text.h"

namespace {

using testmap::TestMap;

TEST(MapText, TheWindowAsThePlayerSeesIt)
{
    // A level wider than the window of 60 x 20, seen from a window that starts at column 50.
    std::vector<std::string> rows(3, std::string(120, '.'));
    rows[1][100] = '<';
    TestMap map(rows);
    items_setup();
    player.x = 80;
    player.y = 1;
    player.viewx = 50;
    for (int x = 70; x < 120; x++)
        map.at(x, 1).flags |= SQ_KNOWN;
    for (int x = 78; x <= 82; x++)
        map.at(x, 1).flags |= SQ_INVIEW | SQ_LIT;
    // In view: a creature and an item. Remembered but out of view: an item and a creature,
    // neither shown; the floor under them is.
    map.creature(82, 1, RACE_ORC);
    map.creature(90, 1, RACE_ORC);
    level_createitem(map.level, 78, 1, CAT_ONEHANDED, WEAPON_DAGGER, 1, -1);
    level_createitem(map.level, 95, 1, CAT_ONEHANDED, WEAPON_DAGGER, 1, -1);
    const std::vector<std::string> lines = map_window_lines(map.level);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "");
    std::string want(20, ' ');
    want += "........(.@.o.................<.........";
    EXPECT_EQ(lines[1], want);
    for (std::size_t k = 2; k < lines.size(); k++)
        EXPECT_EQ(lines[k], "") << k;
}

} // namespace
