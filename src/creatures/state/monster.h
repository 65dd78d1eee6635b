#pragma once
// The creature list of a level and the names of creatures in messages.
#include <cstddef>

#include "creatures/state/creature.h"

struct level_type;

// Room every creature name fits in.
constexpr std::size_t MONSTER_NAMESIZE = 200;
extern const char ERRORSTRING[];

// A new zeroed creature at the front of the level's list, numbered from GD; null when memory
// runs out.
_levmonster *monster_initnode(level_type *level);
// Unlinks and frees a creature of the level's list with all it owns; every creature that had
// it as its target forgets it. A creature not in the list is left alone.
void level_removemonster(level_type *level, _levmonster *creature);
// Frees what the creature owns, not the record.
void monster_cleanmeup(_levmonster *creature);
// Frees every creature of the level but leaves the list head as it was: freelevel, the one
// caller, empties the list.
void monster_removeall(level_type *level);
// Every creature whose target is `dead` turns back to wandering.
void monster_cleantargets(level_type *level, const _levmonster *dead);
// The first creature of the list standing on (x, y), or null.
_levmonster *monster_at(const level_type *level, int x, int y);

// The personal name when it is known and not empty, else the kind name; never an empty text.
const char *monster_takename(const _Smonster &info);
// Whether the player sees the creature's square on that level.
bool monster_seen(const level_type *level, const _levmonster *creature);
// The creature's name for messages on the current level ("something" out of view).
void monster_sprintf(char *buffer, std::size_t size, const _levmonster *creature, bool capital, bool nameonly);

// The look command's full-screen description; nothing for a null creature.
void monster_showdesc(_levmonster *creature);
// How hurt it looks: an index 0..9 into condition_txt from its share of hit points.
int monster_conditionindex(const _levmonster *creature);
extern const char *const condition_txt[10];
