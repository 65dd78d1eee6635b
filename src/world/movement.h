#pragma once
// The player's steps and walk mode.
#include <cstdint>

struct level_type;

// Steps of the keypad directions 0..12 (1 south-west .. 9 north-east; y grows downwards).
extern const int16_t move_dx[13];
extern const int16_t move_dy[13];

bool moveplayer(int dir, level_type *level, bool quiet);
void repeatmove(int dir, level_type *level);
// Cost of stepping onto (x, y): -1 blocked, 0 blocked with a message, else the time.
int checkterraineffects(level_type *level, int x, int y);
void noticestuff(level_type *level);
