#pragma once
// Creatures rising in level as their experience grows.
struct level_type;
struct _levmonster;

// True when the creature rose at least one level; `quiet` keeps the message back.
bool monster_checklevelraise(level_type *level, _levmonster *creature, bool quiet);
// One level's gains: attributes from the base values, hit and magic dice, skills, hit points.
void monster_advancelevels(_levmonster *creature);
