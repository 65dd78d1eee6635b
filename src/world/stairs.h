#pragma once
// Staircases of a new level and the player's place on the one he came by.
#include <cstdint>

struct level_type;

void createstairs(level_type *level);
// The staircase number the player arrives on after using `arrival` (0 when none matches).
uint8_t stairs_arrivalmatch(uint8_t arrival);
// Puts the player on (x, y) and sets his map window around it.
void stairs_placeplayer(int x, int y);
