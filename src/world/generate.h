#pragma once
// Building levels the first time they are entered.
#include <cstdint>

#include "core/base/direction.h"

struct level_type;
struct _roomdef;

// Stores the row counts of the world tables in num_dungeons, num_rooms and num_lairs.
void init_worldtables();

bool createlevel(level_type *level);
// The map of a new level before anything is placed on it: the size drawn as for every
// level, then LEVEL_RANDOM resolved. Returns the type that was carved.
int gen_carvemap(level_type *level, int type);
// The map of the given type at the given size (a maze makes both odd; the easy maze and
// the town draw their own). A size the record cannot hold leaves the level empty.
void gen_carvetype(level_type *level, int type, int sizex, int sizey);

// The smallest level sizes: MINSIZEX and MINSIZEY of the screen, kept within what a level can be.
int gen_minsizex();
int gen_minsizey();

void create_type_random(level_type *level, uint16_t type, int count);
bool checkregion(const level_type *level, int x, int y, int w, int h);
bool checkregion_inv(const level_type *level, int x, int y, int w, int h);
// Draws x, then y, inside a border of `margin` squares until `ok` accepts the square.
// After a very long search the level is scanned instead; false when no square is acceptable.
bool gen_randomsquare(level_type *level, int margin, bool (*ok)(const level_type *, int, int),
                      int &x, int &y);
// Room number roomcount, cleared and given its name, kind and rectangle; the caller counts it.
_roomdef &gen_roomrecord(level_type *level, const char *name, uint8_t kind, int x1, int y1, int x2,
                         int y2);
// Room floor; the floor of a dark room is never remembered.
void gen_floor(level_type *level, int x, int y, bool dark);
// Up to 99 tries at a place for a w x h building four squares inside the border, each
// checked by `fits` over the building and a margin around it.
bool gen_buildingplace(const level_type *level, int w, int h, int margin,
                       bool (*fits)(const level_type *, int, int, int, int), int &x, int &y);

bool roomylevel(level_type *level);
bool roomylevel2(level_type *level);
void recurse_maze(level_type *level, int x, int y);
bool generate_easymaze(level_type *level);
bool createroom(level_type *level, int &x, int &y, int &w, int &h);
void makeroom(level_type *level, int x, int y, int dir, int depth);
void makehall(level_type *level, int x, int y, int dir, int depth);
void carvepassage2(level_type *level, int x, int y, int tx, int ty, bool stopatopen, int dir);

// The wilderness map: wilderness terrain from a height field, every entrance of the
// dungeon list stamped on open ground and joined to the others by roads.
bool generate_outworld(level_type *level, int sizex, int sizey, uint32_t seed);
constexpr uint32_t OUTWORLD_SEED = 0x4D6F7276; // the map every build writes
constexpr int OUTWORLD_SIZEX = 160;
constexpr int OUTWORLD_SIZEY = 60;

