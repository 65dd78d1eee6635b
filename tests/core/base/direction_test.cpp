#include <gtest/gtest.h>

#include "core/base/direction.h"

// The steps follow the keypad as it lies under the hand: 7 8 9 on top, 1 2 3 below.
TEST(Direction, KeypadDigitsStepToTheNeighbourTheyShow)
{
    const struct {
        int dir, dx, dy;
    } cases[] = {
        {DIR_NORTHWEST, -1, -1}, {DIR_NORTH, 0, -1}, {DIR_NORTHEAST, 1, -1},
        {DIR_WEST, -1, 0},       {DIR_NONE, 0, 0},   {DIR_EAST, 1, 0},
        {DIR_SOUTHWEST, -1, 1},  {DIR_SOUTH, 0, 1},  {DIR_SOUTHEAST, 1, 1},
    };
    for (auto c : cases) {
        EXPECT_EQ(move_dx[c.dir], c.dx) << c.dir;
        EXPECT_EQ(move_dy[c.dir], c.dy) << c.dir;
        // The digit across the middle key is the way back.
        EXPECT_EQ(move_dx[10 - c.dir], -c.dx) << c.dir;
        EXPECT_EQ(move_dy[10 - c.dir], -c.dy) << c.dir;
    }
    for (int d : {0, 10, 11, 12}) {
        EXPECT_EQ(move_dx[d], 0) << d;
        EXPECT_EQ(move_dy[d], 0) << d;
    }
}

TEST(Direction, ValidAndStraightDirections)
{
    for (int d = -1; d <= 12; d++) {
        EXPECT_EQ(is_direction(d), d >= 1 && d <= 9) << d;
        const bool straight = d == DIR_NORTH || d == DIR_EAST || d == DIR_SOUTH || d == DIR_WEST;
        EXPECT_EQ(is_straight_direction(d), straight) << d;
        // A straight step moves along exactly one axis.
        if (is_direction(d)) {
            EXPECT_EQ(straight, (move_dx[d] == 0) != (move_dy[d] == 0)) << d;
        }
    }
}

// Corridor headings go clockwise from north and step as the keypad direction of the same name.
TEST(Direction, HeadingsStepAsTheirKeypadDirections)
{
    const struct {
        int head, dir;
        bool vertical;
    } cases[] = {
        {HEAD_NORTH, DIR_NORTH, true},
        {HEAD_EAST, DIR_EAST, false},
        {HEAD_SOUTH, DIR_SOUTH, true},
        {HEAD_WEST, DIR_WEST, false},
        {HEAD_NONE, DIR_NONE, false},
    };
    for (auto c : cases) {
        EXPECT_EQ(delta_x[c.head], move_dx[c.dir]) << c.head;
        EXPECT_EQ(delta_y[c.head], move_dy[c.dir]) << c.head;
        EXPECT_EQ(is_vertical_heading(c.head), c.vertical) << c.head;
    }
    EXPECT_EQ(HEADING_COUNT, HEAD_NONE);
}
