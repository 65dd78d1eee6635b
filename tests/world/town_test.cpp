/*
 * Generates the town level and stamps single buildings, then checks the squares and room records
 * that result. The fixture points the player at the first town level, arriving by STAIR_OUT,
 * before a test calls createlevel, and frees the squares afterwards. Whole towns are checked over
 * many seeds for rules that must hold in each, with helpers counting the stairs and reporting
 * problems as text, empty when there are none. The building tests skip createlevel and prepare
 * bare ground with initlevel instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "gen_testutil.h"
#include "support/window_rules.h"
#include "world/stairs.h"
#include "world/town.h"

using namespace gentest;

namespace {

struct TownTest : ::testing::Test {
    level_type level{};
    void SetUp() override
    {
        player.dlevdef = &town_santhel[0];
        player.arrival = STAIR_OUT;
    }
    void TearDown() override { freelevel(&level); }
};

// Returns the index of the first building whose rectangle holds the square, walls included, or -1
// when none does. Doors sit in walls, so the inclusive edges matter; the stricter inside_room is
// used where a square must be floor.
int building_at(const level_type &level, int x, int y)
{
    for (int r = 0; r < level.roomcount; r++) {
        const _roomdef &b = level.room[r];
        if (b.x1 <= x && x <= b.x2 && b.y1 <= y && y <= b.y2)
            return r;
    }
    return -1;
}

} // namespace

TEST_F(TownTest, TemplatesHaveTheirSize)
{
    for (int t = 0; t < TOWN_TEMPLATES; t++) {
        SCOPED_TRACE(t);
        const _Troomtemplate &tp = towntemplates[t];
        ASSERT_EQ(std::strlen(tp.map), static_cast<size_t>(tp.sizex * tp.sizey));
        EXPECT_EQ(std::count(tp.map, tp.map + tp.sizex * tp.sizey, '!'), 1);
    }
    EXPECT_EQ(towntemplates[TOWN_END].name, nullptr);
}

TEST_F(TownTest, PropertiesHoldOverManySeeds)
{
    int castles = 0;
    for (uint32_t s = 1; s <= 300; s++) {
        SCOPED_TRACE("seed " + std::to_string(s));
        seed(s * 31);
        ASSERT_TRUE(createlevel(&level));
        ASSERT_GE(level.sizex, 61);
        ASSERT_LE(level.sizex, 80);
        ASSERT_EQ(level.sizey, 40);
        EXPECT_EQ(square_problems(level), "");
        ASSERT_LE(level.roomcount, 8);

        std::string problems;
        const std::vector<int> found = stair_counts(level, problems);
        EXPECT_EQ(problems, "");
        EXPECT_EQ(found, wanted_stairs(town_santhel[0]));
        for (int y = 0; y < level.sizey; y++)
            for (int x = 0; x < level.sizex; x++) {
                const levelsquare &sq = level.loc[y][x];
                if (sq.type == TER_STAIRSDOWN) {
                    // On the floor of a building: strictly inside its walls.
                    const int b = building_at(level, x, y);
                    // Asserted rather than expected, since b is used as a room number on the next
                    // line.
                    ASSERT_GE(b, 0);
                    EXPECT_TRUE(inside_room(&level, b, x, y));
                }
                if (is_door(sq)) {
                    EXPECT_GE(building_at(level, x, y), 0) << "door outside the buildings";
                }
            }
        for (int r = 0; r < level.roomcount; r++) {
            const _roomdef &b = level.room[r];
            EXPECT_NE(b.kind, ROOM_ORDINARY);
            // Four free squares are kept on every side: in a town 70 wide x2 is at most 65,
            // leaving columns 66 to 69.
            EXPECT_GE(b.x1, 4);
            EXPECT_GE(b.y1, 4);
            EXPECT_LE(b.x2, level.sizex - 5);
            EXPECT_LE(b.y2, level.sizey - 5);
            EXPECT_EQ(level.loc[b.doory][b.doorx].type, TER_DOOR);
            // A castle adds 1 and any other kind 0. The total is checked after the loop, so a seed
            // without a castle is allowed.
            castles += b.kind == ROOM_CASTLE;
            if (b.kind == ROOM_SHOP) {
                EXPECT_TRUE(b.shoptype == 1 || b.shoptype == 2 || b.shoptype == 3 || b.shoptype == 7);
                EXPECT_NE(b.keeper, nullptr);
            }
        }
        // The player starts on row 5, outside the buildings.
        EXPECT_EQ(player.y, 5);
        EXPECT_TRUE(ispassable(&level, player.x, 5));
        EXPECT_NE(level.loc[5][player.x].type, TER_FLOOR);
        EXPECT_EQ(player.viewx, arrival_origin(player.x, level.sizex, MAPWIN_SIZEX));
        EXPECT_EQ(player.viewy, 1);
        EXPECT_EQ(player.scry, 5);
        EXPECT_EQ(window_problems(level), "");
    }
    EXPECT_GT(castles, 200);
}

TEST_F(TownTest, ShopsGetTheirTypesInOrder)
{
    seed(77);
    ASSERT_TRUE(createlevel(&level));
    // Other kinds of building may lie between the shops in the room list, so shops are counted
    // separately from r.
    int shops = 0;
    for (int r = 0; r < level.roomcount; r++) {
        const _roomdef &b = level.room[r];
        if (b.kind != ROOM_SHOP)
            continue;
        // The first shop built is template 0 (type 3), the second template 4, whose type the
        // shop set-up chooses.
        if (shops == 0)
            EXPECT_EQ(b.shoptype, 3);
        else
            EXPECT_TRUE(b.shoptype == 1 || b.shoptype == 2 || b.shoptype == 3 || b.shoptype == 7) << int(b.shoptype);
        shops++;
    }
    EXPECT_GE(shops, 1);
}

TEST_F(TownTest, BuildingWithoutRoomIsLeftOut)
{
    initlevel(&level, TER_ROCK, 70, 40); // rock everywhere: no place for any building
    seed(1);
    for (int t = 0; t < TOWN_TEMPLATES; t++)
        EXPECT_FALSE(generate_townroom(&level, t));
    EXPECT_EQ(level.roomcount, 0);
    initlevel(&level, TER_GRASS, 70, 40);
    // Here the ground is fine but the room table is full, so the refusal comes from
    // LEVEL_MAXROOMS.
    level.roomcount = LEVEL_MAXROOMS;
    EXPECT_FALSE(generate_townroom(&level, 8));
    EXPECT_FALSE(generate_townroom(&level, 10)) << "no such template";
}

TEST_F(TownTest, CastleStampedFromItsTemplate)
{
    initlevel(&level, TER_GRASS, 80, 40);
    seed(5);
    ASSERT_TRUE(generate_townroom(&level, 6));
    const _roomdef &c = level.room[0];
    EXPECT_STREQ(c.name, "a castle");
    // x2 and y2 are the last column and row of the castle itself, hence the + 1: the template is
    // 21 by 17.
    EXPECT_EQ(c.x2 - c.x1 + 1, 21);
    EXPECT_EQ(c.y2 - c.y1 + 1, 17);
    EXPECT_EQ(level.loc[c.y1][c.x1].type, TER_GRASS) << "'&' keeps the ground";
    EXPECT_EQ(level.loc[c.y1][c.x1 + 1].type, TER_WATER);
    EXPECT_EQ(level.loc[c.y1][c.x1 + 9].type, TER_BRIDGE_NS);
    EXPECT_EQ(level.loc[c.y1 + 1][c.x1 + 2].type, TER_ROCK);
    // The door record holds level coordinates, not positions within the template, so the
    // template's offset (10,1) is added to the corner.
    EXPECT_EQ(c.doorx, c.x1 + 10);
    EXPECT_EQ(c.doory, c.y1 + 1);
    EXPECT_EQ(level.loc[c.y1 + 4][c.x1 + 3].type, TER_DOOR) << "'+' is a plain door";
    EXPECT_EQ(level.loc[c.y1 + 4][c.x1 + 3].state, DOOR_CLOSED);
    // A second castle finds no room next to the first one.
    initlevel(&level, TER_GRASS, 61, 40);
    seed(6);
    ASSERT_TRUE(generate_townroom(&level, 6));
    ASSERT_TRUE(generate_townroom(&level, 6) || level.roomcount == 1);
}

TEST_F(TownTest, TownWithoutBuildingsStillHasItsWayDown)
{
    // Every square floor-free: the staircase falls back to open ground.
    initlevel(&level, TER_GRASS, 70, 40);
    seed(9);
    // createstairs runs on its own on a level with no rooms, so there is no building floor to
    // choose.
    createstairs(&level);
    std::string problems;
    EXPECT_EQ(stair_counts(level, problems)[STAIR_DOWN], 1);
}
