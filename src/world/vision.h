#pragma once
// What the player sees: the ring-by-ring sight pass and drawing squares.
#include <cstdint>

struct level_type;
struct _levmonster;

// Results of the last sight pass.
extern bool det_ar_natten;
extern uint16_t los_clearmask;
extern uint16_t los_psight;
extern uint16_t los_torchsight;

// Opacity scratch grid around the viewer, indexed [dy + 50][dx + 50].
constexpr int LOS_GRID = 102;
constexpr int LOS_CENTER = 50;
constexpr int LOS_MAXSIGHT = 48;
constexpr int LOS_MAXTORCH = 50;
extern uint8_t opaque[LOS_GRID][LOS_GRID];

void player_los(level_type *level);
void player_los_old(level_type *level, int x, int y);
void monster_torchlos(level_type *level, _levmonster *creature);

void output_type(int type, uint16_t flags);
// The cell output_type draws (character in the low byte, colour above), reverse video aside.
uint16_t output_cell(int type, uint16_t flags);
void disp_trap(int x, int y);
bool new_output_items(level_type *level);
bool new_output_monsters(level_type *level);

// Where map square (x, y) appears on the screen; false when it is outside the map window.
bool map_to_screen(int x, int y, int *col, int *row);
// Whether the sight pass counts it as dark around the player now.
// True on the wilderness map and on town levels, where the sky can be seen.
bool player_outdoors();
bool player_in_darkness();
