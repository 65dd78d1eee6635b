#pragma once
// Lairs: small hand-drawn rooms stamped into dungeon levels and joined by a winding corridor.
#include <cstdint>

struct level_type;

// A room drawn by hand: sizey rows of sizex characters, row after row.
struct _Troomtemplate {
    int16_t sizex;
    int16_t sizey;
    int16_t side; // side of the entrance door: 0 north, 1 east, 2 south, 3 west
    int16_t kind; // room kind
    const char *name;
    const char *map;
};

constexpr int LAIR_TEMPLATES = 13;
extern const _Troomtemplate lairtemplates[LAIR_TEMPLATES + 1];
int16_t count_lairtemplates();

// The scratch mark of the stuck byte while a lair is built.
constexpr uint8_t LAIR_MARK = 99;
constexpr int LAIR_WALKSTEPS = 10000;

bool generatelair(level_type *level);
// Stamps template t with its top-left corner at (x, y) as room number roomcount (not counted yet).
void lair_stamp(level_type *level, int t, int x, int y);
void makehall_only(level_type *level, int x, int y, int dir);
