#pragma once
// Experience needed for each level.
#include <cstdint>

extern uint32_t expneeded[101];

void init_exptable();
// Tells the player how much experience the next level takes.
void player_checkexpneeded();

struct level_type;
struct _levmonster;

// Experience for a creature on `level`, or for the player when `creature` is null.
void gain_experience(level_type *level, _levmonster *creature, uint32_t amount);
// True when the player rose at least one level; each level is announced.
bool player_checklevelraise();
// One level's gains for the player: the race's hit dice onto the body.
void calculate_raisestats();
