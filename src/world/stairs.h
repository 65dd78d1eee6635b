#pragma once
// Staircases of a new level and the player's place on the one he came by.
#include <cstdint>

struct level_type;

void createstairs(level_type *level);
// The staircase number the player arrives on after using `arrival` (0 when none matches).
uint8_t stairs_arrivalmatch(uint8_t arrival);
// Puts the player on (x, y), the map window's origin four squares up and left of him as far
// as the level allows.
void stairs_placeplayer(const level_type *level, int x, int y);
