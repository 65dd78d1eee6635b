/*
 * Runs the sight and torch passes on small hand-made maps and checks chosen squares against
 * results worked out by hand. A typical test builds a TestMap, picks a setting such as town or
 * dungeon, adjusts the global player's sight and light, and only then runs player_los_old, because
 * the pass reads that state. Results come back through the map's in-view and known flags and
 * through globals holding the squared ranges and the darkness state. The outdoor check needs no
 * map and calls its function directly.
 */
#include <gtest/gtest.h>

#include "creatures/state/creature.h"
#include "player/state/player.h"
#include "support/test_map.h"
#include "world/state/level.h"
#include "world/vision.h"

namespace {

using testmap::TestMap;

// The viewer stands left of a dividing column; what is on the other side shows whether
// the column blocks sight.
std::vector<std::string> divided(char divider)
{
    // The divider sits at (5, 2) and the rest of column 5 is wall, so it is the only way for sight
    // to pass from the viewer at (2, 2) to columns 6 to 9.
    std::string d(1, divider);
    return {"###########",
            "#....#....#",
            "#.@.." + d + "....#",
            "#....#....#",
            "###########"};
}

TEST(VisionBlocking, WallsAndDoors)
{
    struct Case {
        char divider;
        bool far_side_seen;
    } cases[] = {{'#', false}, {'+', false}, {'/', true}, {'.', true}};
    for (const auto &c : cases) {
        TestMap map(divided(c.divider));
        map.town();
        player_los_old(map.level, map.px, map.py);
        EXPECT_TRUE(map.inview(5, 2)) << c.divider; // the divider itself is seen
        // The squares checked share the viewer's row, so the divider alone decides whether they
        // are seen.
        EXPECT_EQ(map.inview(7, 2), c.far_side_seen) << c.divider;
        EXPECT_EQ(map.inview(9, 2), c.far_side_seen) << c.divider;
        EXPECT_EQ(map.known(7, 2), c.far_side_seen) << c.divider;
    }
}

TEST(VisionBlocking, SeenSquaresAreRememberedAndForgottenFromView)
{
    TestMap map(divided('/'));
    map.town();
    player_los_old(map.level, map.px, map.py);
    ASSERT_TRUE(map.inview(8, 2));
    // The door closes: the far side drops out of view but stays known.
    set_terrain(map.level, 5, 2, TER_DOOR);
    // The flags follow the new terrain only once the pass runs again. It withdraws the view flag
    // but leaves the known flag set by the first run.
    player_los_old(map.level, map.px, map.py);
    EXPECT_FALSE(map.inview(8, 2));
    EXPECT_TRUE(map.known(8, 2));
}

TEST(VisionDaylight, SightLimitOnTheWilderness)
{
    std::vector<std::string> open(13, std::string(13, '.'));
    open[6][6] = '@';
    TestMap map(open);
    map.wilderness();
    player.sight = 4;
    player_los_old(map.level, map.px, map.py);
    // Distances are compared squared and strictly against 16: (3, 2) gives 13 and is seen, (4, 0)
    // gives exactly 16 and is not, and (3, 3) gives 18.
    struct Case {
        int dx, dy;
        bool seen;
    } cases[] = {{3, 0, true}, {3, 2, true}, {4, 0, false}, {0, -4, false}, {3, 3, false}, {-2, -3, true}};
    for (const auto &c : cases)
        EXPECT_EQ(map.inview(6 + c.dx, 6 + c.dy), c.seen) << c.dx << "," << c.dy;
    EXPECT_FALSE(det_ar_natten);
    EXPECT_EQ(los_psight, 16);
    EXPECT_EQ(los_torchsight, 16); // daylight lights everything within sight
    EXPECT_TRUE(map.inview(6, 6));
}

TEST(VisionDarkness, UndergroundWithoutLightSeesNothing)
{
    TestMap map(divided('.'));
    map.dungeon();
    player.light = 0;
    player_los_old(map.level, map.px, map.py);
    EXPECT_TRUE(det_ar_natten);
    EXPECT_FALSE(map.inview(map.px, map.py)); // no light: not even the own square
    // This square touches the viewer's and nothing stands between them, so only the missing light
    // can hide it.
    EXPECT_FALSE(map.inview(3, 2));
    EXPECT_FALSE(map.known(3, 2));
}

TEST(VisionDarkness, NightOutdoorsIsDarkToo)
{
    TestMap map(divided('.'));
    map.town();
    // A town by day is lit, so night() is what turns this pass dark.
    map.night();
    player_los_old(map.level, map.px, map.py);
    EXPECT_TRUE(det_ar_natten);
    EXPECT_FALSE(map.inview(3, 2));
}

TEST(VisionDarkness, PlayerLightRadius)
{
    std::vector<std::string> open(19, std::string(31, '.'));
    open[9][15] = '@';
    TestMap map(open);
    map.dungeon();
    player.sight = 10;
    // Light below the sight range of 10 is used as it is; from 10 upward it loses two, hence 10
    // gives 8 and 14 gives 12.
    struct Case {
        int light, used;
    } cases[] = {{3, 3}, {9, 9}, {10, 8}, {14, 12}};
    for (const auto &c : cases) {
        player.light = c.light;
        player_los_old(map.level, map.px, map.py);
        EXPECT_EQ(los_torchsight, c.used * c.used) << c.light;
        int reach = c.used < 10 ? c.used : 10; // never beyond the sight range
        // The limit is strict, so the last square seen lies one short of the reach. Light 10 shows
        // x = 22 at 49 of 64 but not x = 23 at 64; light 14 is held to 10 and ends at x = 24.
        EXPECT_TRUE(map.inview(15 + reach - 1, 9)) << c.light;
        EXPECT_FALSE(map.inview(15 + reach, 9)) << c.light;
        EXPECT_TRUE(map.inview(15, 9)) << c.light;
        EXPECT_EQ(player.light, c.light); // the radius in use is not stored
    }
}

TEST(VisionDarkness, CreatureTorchLightsSquaresForThePlayer)
{
    TestMap map({"#############",
                 "#@..........#",
                 "#############"});
    map.dungeon();
    _levmonster torchbearer{};
    torchbearer.x = 9;
    torchbearer.y = 1;
    torchbearer.light = 2;
    monster_torchlos(map.level, &torchbearer);
    EXPECT_TRUE(map.at(9, 1).flags & SQ_TORCHLIT);
    EXPECT_TRUE(map.at(7, 1).flags & SQ_TORCHLIT); // d^2 = 4: at most the radius counts
    EXPECT_FALSE(map.at(6, 1).flags & SQ_TORCHLIT);
    // The torch pass has to come first, since the sight pass reads the torchlit flags it leaves.
    // The lit squares are then seen from afar: (11, 1) is ten squares from the viewer.
    player_los_old(map.level, map.px, map.py);
    EXPECT_TRUE(map.inview(8, 1));
    EXPECT_TRUE(map.inview(11, 1));
    EXPECT_FALSE(map.inview(5, 1));
    EXPECT_FALSE(map.inview(1, 1));
}

TEST(VisionDarkRooms, UnmappedSquaresAreSeenButNeverKnown)
{
    TestMap map({"#########",
                 "#@,,,,,,#",
                 "#########"});
    map.town();
    player_los_old(map.level, map.px, map.py);
    EXPECT_TRUE(map.inview(4, 1));
    // A plain floor square seen in a town does become known, as the divider tests show, so the ','
    // terrain makes the difference here.
    EXPECT_FALSE(map.known(4, 1));
    EXPECT_TRUE(map.known(4, 0)); // the walls around it are remembered
}

TEST(VisionBounds, ViewerAtCornersOfALevelAsLargeAsTheWindow)
{
    const int corners[4][2] = {{0, 0}, {59, 0}, {0, 19}, {59, 19}};
    for (auto &c : corners) {
        TestMap map(std::vector<std::string>(20, std::string(60, '.')));
        testmap::reset_player(c[0], c[1]);
        player.sight = 48;
        map.town();
        player_los_old(map.level, c[0], c[1]);
        // Either way fx is 40 columns from the corner and fy 19 rows, giving 1600 + 361 = 1961,
        // under 48 * 48 = 2304. The opposite corner is 59 columns off, and 3481 alone exceeds
        // that.
        int fx = c[0] == 0 ? 40 : 19, fy = 19 - c[1];
        EXPECT_TRUE(map.inview(fx, fy)) << c[0] << "," << c[1];        // 40 across, 19 down or up
        EXPECT_FALSE(map.inview(59 - c[0], fy)) << c[0] << "," << c[1]; // 59 across: beyond sight
    }
}

TEST(VisionBounds, SightBeyondTheScratchGridIsCapped)
{
    std::vector<std::string> open(60, std::string(160, '.'));
    TestMap map(open);
    testmap::reset_player(80, 30);
    map.town();
    player.scrx = 30;
    player.scry = 10;
    // A sight of 255 must be cut to 48 before it is squared, or the rings would run past the grid.
    player.sight = 255;
    player.light = 1000000;
    player_los_old(map.level, 80, 30);
    EXPECT_EQ(los_psight, 48 * 48);
    EXPECT_TRUE(map.inview(80 + 29, 30));
    // With scrx at 30, x = 109 falls in window column 59 and x = 111 in column 61 of 60. At 31
    // squares it is well within sight, so only the window edge excludes it.
    EXPECT_FALSE(map.inview(80 + 31, 30)); // outside the map window
}

TEST(VisionBounds, ViewerOffTheLevelDoesNothing)
{
    TestMap map(divided('.'));
    map.town();
    player_los_old(map.level, -1, 2);
    // The map is 11 wide, so 11 is the first column past its right edge, as -1 is just before the
    // left one.
    player_los_old(map.level, 11, 2);
    player_los_old(nullptr, 1, 1);
    // The square is next to the '@', so a pass that had run from there would have marked it.
    EXPECT_FALSE(map.inview(3, 2));
}

TEST(Outdoors, IsTheWildernessAndTowns)
{
    _dungeonleveldef town{}, cave{};
    town.type = LEVEL_TOWN;
    cave.type = 1;
    // Dungeon 0 counts as outdoors whatever its definition, even a null one. Elsewhere the
    // definition's type decides, and a null definition means indoors.
    struct Case {
        int dungeon;
        _dungeonleveldef *def;
        bool outdoors;
    } cases[] = {{0, nullptr, true}, {0, &cave, true}, {4, &town, true}, {4, &cave, false},
                 {1, nullptr, false}};
    for (const Case &c : cases) {
        player.dungeon = static_cast<int16_t>(c.dungeon);
        player.dlevdef = c.def;
        EXPECT_EQ(player_outdoors(), c.outdoors) << c.dungeon;
    }
}

} // namespace
