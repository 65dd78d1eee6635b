#pragma once
// Making creatures: random ones, requested races and the special characters.
#include <array>
#include <cstdint>

#include "creatures/state/races.h"

struct level_type;
struct _levmonster;

// Where each special character lives: dungeon and level number, square (0: random).
struct _Tappear {
    int16_t dungeon; // DUNGEON_*
    int16_t level;
    int16_t x;
    int16_t y;
};
// By special character; SPECIAL_NONE's row is empty.
extern const std::array<_Tappear, SPECIAL_END> appearlist;

// A random identity of the race with that symbol (any race for 0 or an unknown symbol).
bool monster_initrandom(_levmonster *creature, char symbol);
// Levels, hit points, class kit and equipment of a creature whose identity is set.
void monster_postgeneration(level_type *level, _levmonster *creature);
// A new creature at (x, y); running out of memory ends the game.
_levmonster *monster_add(level_type *level, int x, int y, char symbol);
// The special characters of the player's current dungeon level; the last one made, or null.
_levmonster *monster_addspecial(level_type *level);
