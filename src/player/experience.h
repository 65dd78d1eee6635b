#pragma once
// Experience needed for each level.
#include <cstdint>

extern uint32_t expneeded[101];

void init_exptable();
// Tells the player how much experience the next level takes.
void player_checkexpneeded();
