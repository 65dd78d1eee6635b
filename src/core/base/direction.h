#pragma once
// Directions and the steps they take; y grows downwards, so north is dy -1.
#include <cstdint>

// The nine directions as the digits of the numeric keypad; 5 stays in place.
enum direction : int {
    DIR_SOUTHWEST = 1,
    DIR_SOUTH = 2,
    DIR_SOUTHEAST = 3,
    DIR_WEST = 4,
    DIR_NONE = 5,
    DIR_EAST = 6,
    DIR_NORTHWEST = 7,
    DIR_NORTH = 8,
    DIR_NORTHEAST = 9,
};

// Steps of the keypad directions 0..12; only 1..9 besides 5 move.
inline constexpr int16_t move_dx[13] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1, 0, 0, 0};
inline constexpr int16_t move_dy[13] = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1, 0, 0, 0};

constexpr bool is_direction(int dir)
{
    return dir >= DIR_SOUTHWEST && dir <= DIR_NORTHEAST;
}

// North, east, south or west: the directions a corridor can follow.
constexpr bool is_straight_direction(int dir)
{
    return dir == DIR_NORTH || dir == DIR_EAST || dir == DIR_SOUTH || dir == DIR_WEST;
}

// The headings of corridors the level generators dig, clockwise from north.
enum heading : int {
    HEAD_NORTH = 0,
    HEAD_EAST = 1,
    HEAD_SOUTH = 2,
    HEAD_WEST = 3,
    HEAD_NONE = 4,
};
constexpr int HEADING_COUNT = 4; // the real ones, without HEAD_NONE

inline constexpr int delta_x[5] = {0, 1, 0, -1, 0};
inline constexpr int delta_y[5] = {-1, 0, 1, 0, 0};

constexpr bool is_vertical_heading(int head)
{
    return head == HEAD_NORTH || head == HEAD_SOUTH;
}
