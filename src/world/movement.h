#pragma once
// The player's steps and walk mode.
#include <cstdint>

#include "core/base/direction.h"

struct level_type;

// The time of one step on ground of the ordinary terrain cost (100 percent).
constexpr int STEP_TIME = 800;

bool moveplayer(int dir, level_type *level, bool quiet);
void repeatmove(int dir, level_type *level);
// Cost of stepping onto (x, y): -1 blocked, 0 blocked with a message, else the time.
int checkterraineffects(level_type *level, int x, int y);
void noticestuff(level_type *level);
