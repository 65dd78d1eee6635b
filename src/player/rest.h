#pragma once
// Resting for many turns: until every body part is whole again, or for a number of turns,
// stopping at whatever a turn brings that needs the player.

struct level_type;

// The most turns one rest takes.
constexpr int REST_MOST = 5000;

// Whether every body part has all its hit points.
bool player_healed();
// Rests `turns` turns (at most REST_MOST), or with 0 until healed; says why it stopped.
void player_rest(level_type *level, int turns);
// The command: asks how many turns, an empty answer resting until healed.
void player_restcommand();
