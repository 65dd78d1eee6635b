#pragma once
// The records of level files and the player file: inventories, creatures and their lists,
// the globals, the calendars and the weather, each written behind its header into a
// record stream and read back from one. Readers take the header off first (rec_next).
#include <cstddef>
#include <cstdint>

#include "storage/recstream.h"

struct _Sinventory;
struct _Tequipslot;
struct _skillnode;
struct _condlist;
struct _pathnode;
struct _questlist;
struct _levmonster;
struct level_type;
class Gametime;
class Weather;

// Containers deeper than this are refused by the reader (the game never makes them).
constexpr int RECORD_MAXNESTING = 32;

// Nothing at all for an empty inventory; otherwise a block with every node and, right after
// a container, its contents as a nested block.
bool save_inventory(const _Sinventory *inv, rec_stream &out);
// Reads the rest of a block whose start record was taken; its nodes follow those already in
// the inventory, in their stored order. A null inventory reads and drops.
bool load_inventory(_Sinventory *inv, rec_source &in, int depth = 0);
// Equipped nodes into their slots; without slots every node is unequipped.
void set_equipmentptrs(_Sinventory *inv, _Tequipslot *slots);

bool save_skills(const _skillnode *list, rec_stream &out);
bool load_skill(_skillnode **list, rec_source &in);
bool save_conditions(const _condlist *list, rec_stream &out);
// Quests are read back in the order they were stored.
bool save_questlist(const _questlist *list, rec_stream &out);
bool load_quest(_questlist **list, rec_source &in);
bool load_condition(_condlist **list, rec_source &in);
bool save_pathlist(const _pathnode *list, rec_stream &out);
// Appends at *tail, which then points at the new node's link.
bool load_pathnode(_pathnode **&tail, rec_source &in);

// Every creature of the level with what it carries, knows and plans.
bool save_monsters(const level_type *level, rec_stream &out);
// The new creature, at the front of the level's list, or null.
_levmonster *load_monster(level_type *level, rec_source &in);

bool save_globals(rec_stream &out);
bool load_globals(rec_source &in);
bool save_gametime(const Gametime &t, uint16_t type, rec_stream &out);
bool load_gametime(Gametime &t, rec_source &in);
bool save_weather(const Weather &w, rec_stream &out);
bool load_weather(Weather &w, rec_source &in);

// Every scroll kind: its label, the name the player gave it and what he learnt of it.
bool save_scrollkinds(rec_stream &out);
// False for a kind the game does not have.
bool load_scrollkind(rec_source &in);
// Every dungeon the player has entered and every level he has been on.
bool save_visits(rec_stream &out);
// False for a dungeon or a level the game does not have.
bool load_dungeonvisit(rec_source &in);
bool load_levelvisit(rec_source &in);
