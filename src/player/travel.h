#pragma once
// Changing levels: staircases down and up, the dungeon entrances of the wilderness and the
// way out to it. The level left is written to its level file first; the one entered is read
// from its file when it was visited before, else made new.
#include <cstdint>

struct level_type;

// `level` is the address of the current level pointer: a level read from its file
// replaces the old record, which is freed.
void player_go_down(level_type **level);
void player_go_up(level_type **level);
void player_go_outworld(level_type **level);
// Puts the player on the staircase of that terrain and number, else on the last one of
// that terrain found.
void searchstaircase(level_type *level, uint16_t terrain, uint8_t number);
void visit_dungeon(int16_t number);
