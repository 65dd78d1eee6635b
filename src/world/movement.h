#pragma once
// The player's steps and walk mode.
struct level_type;

bool moveplayer(int dir, level_type *level, bool quiet);
void repeatmove(int dir, level_type *level);
