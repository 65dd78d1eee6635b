#pragma once
// Turning the time an action spent into game time.
struct level_type;
struct _levmonster;

void game_passturn(level_type *level, bool update, bool walking);
void game_noticeevents(level_type *level);
// The first creature of the level's list on (x, y); the player is never in that list.
_levmonster *istheremonster(level_type *level, int x, int y);
// Time slices an action of the spent budget passes at this speed (ten times as many outside).
int turn_slices(int spent, int speed, bool wilderness);
