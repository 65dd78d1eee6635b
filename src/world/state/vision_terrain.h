#pragma once
// Safe look-ups in the terrain table: a code outside it reads as terrain 0 (a blank),
// so a corrupt square can never index past the table.
#include <cstdint>

#include "world/state/level.h"

inline const _Tterrain &terrain_of(int type)
{
    return (type >= 0 && type < TERRAIN_COUNT) ? terrains[type] : terrains[TER_DARK];
}
inline int terrain_symbol(int type) { return static_cast<unsigned char>(terrain_of(type).symbol); }
inline int terrain_colour(int type) { return terrain_of(type).color; }
inline int terrain_cost(int type) { return terrain_of(type).cost & 0xFF; }
inline const char *terrain_name(int type)
{
    const char *n = terrain_of(type).name;
    return n ? n : "";
}
