#pragma once
// The level map: the whole level shrunk into one page of the screen.
#include <cstdint>
#include <string>

#include "world/state/level.h"

// One page's worth of the level: a cell for each block of squares, the character in the low
// byte and the colour above it, a blank where the player knows nothing.
struct level_map {
    int cols = 0, rows = 0;     // the cells in use
    int blockx = 1, blocky = 1; // the squares of one cell, across and down
    int player_col = -1, player_row = -1;
    uint16_t cell[LEVEL_MAXY][LEVEL_MAXX];
};

// The place the player is in, as the status line names it: "Santhel Lvl:1 Town".
std::string level_place();

// Shrinks the level into at most width x height cells. A level that fits is drawn square for
// square; a larger one is cut into blocks of one size, and each cell shows the most telling
// square the player knows in its block.
void level_map_make(const level_type *level, int width, int height, level_map &out);
// The page on the whole screen: the title with the place, the map, the legend.
void level_map_draw(const level_type *level);
// The command: the page until any key; the game screen is drawn again afterwards.
void level_map_show(level_type *level);
