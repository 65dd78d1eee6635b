#pragma once
// What the creatures of a level do with the time the player's actions pay for.
// A null creature pointer means the player wherever an operation names one as attacker or victim.
#include <cstdint>

struct level_type;
struct _levmonster;
struct _Sinventory;
struct invnode;
struct _Sitemdata;

// Action costs before speed and tactic.
constexpr int MONSTER_STEPTIME = 800;
constexpr int MONSTER_ACTTIME = 600;

// Every creature of the level lives through that many time slices.
void handle_monsters(level_type *level, int slices);
// One slice of one creature: energy by its Speed, then an action while it has enough.
void monster_checkturn(_levmonster *creature, level_type *level);
// One behaviour step; the energy it costs (0: nothing was done, try again next slice).
int move_monster(_levmonster *creature, level_type *level);
// Looks for items and enemies; true when the creature turned hostile.
bool monster_noticestuff(_levmonster *creature, level_type *level);
// The creature turns hostile to `attacker` (null: the player).
void monster_getangry(level_type *level, _levmonster *creature, _levmonster *attacker);
void monster_shouldflee(level_type *level, _levmonster *creature);
// Hit points, recovery from fleeing, body parts and death. True when the creature died: it is
// then freed and off the level's list.
bool monster_checkstat(_levmonster *creature, level_type *level);
// Heals a point now and then; true when the creature died in the state check that follows.
bool monster_regenerate(level_type *level, _levmonster *creature, int rate, int slices);
bool monster_checkroom(level_type *level, _levmonster *creature);

// Steps: (x, y) becomes the square found; the result is the direction tried last
// (5 when the last candidate was blocked by a creature). Compare positions, not results.
int monster_moveTOtarget(level_type *level, int16_t *x, int16_t *y, int tx, int ty, bool avoidcreatures);
int monster_moveFROMtarget(level_type *level, int16_t *x, int16_t *y, int tx, int ty);
int monster_moveAROUNDtarget(level_type *level, int16_t *x, int16_t *y, int tx, int ty);
// The side class 0..7 of (tx, ty) seen from (x, y), the row of the direction tables.
int move_dirclass(int x, int y, int tx, int ty);
extern const uint8_t move_dirpriority_attack[8][8];
extern const uint8_t move_dirpriority_circulate[8][8];
extern const uint8_t move_dirpriority_flee[8][8];

// The distance when (x2, y2) is seen from (x1, y1) within range, else 0.
int cansee(level_type *level, int x1, int y1, int x2, int y2, int range, bool needlight);
bool cansee_line(level_type *level, int x1, int y1, int x2, int y2, bool needlight);

int monster_rateitem(const _Sitemdata *item);
// type >= 0: the first of that type; type < 0: the best rated (the first of equals).
invnode *inv_findbestitem(_Sinventory *inv, int category, int type);
bool monster_useitems(level_type *level, _levmonster *creature);
bool monster_equip(level_type *level, _levmonster *creature, invnode *node);
// True when the item cannot be put away (not equipped, or cursed).
bool monster_unequip(level_type *level, _levmonster *creature, invnode *node);
bool monster_get(level_type *level, _levmonster *creature, invnode *node);
// The killer's reward for the victim (null victim: the player).
void monster_gainedexperience(level_type *level, _levmonster *killer, const _levmonster *victim);
