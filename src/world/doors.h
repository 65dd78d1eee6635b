#pragma once
// Doors: making them, opening, closing, forcing stuck ones.
#include <cstdint>

struct level_type;
struct _levmonster;

// Door state bits (the state byte of a door square).
enum : uint8_t {
    DOOR_OPEN = 0x01,
    DOOR_CLOSED = 0x02,
    DOOR_LOCKED = 0x04,
    DOOR_TRAPPED = 0x08,
    DOOR_STUCK = 0x10,
};

// Results of door_open and door_close.
enum : int {
    DOOR_DONE = 0,
    DOOR_ALREADY = 1,
    DOOR_NOTADOOR = 2,
    DOOR_ISLOCKED = 3,
    DOOR_FAILED = 4,
};

extern const char *const doormsg[3];

bool door_create(level_type *level, int x, int y, bool random);
bool isitadoor(const level_type *level, int x, int y);
bool is_secretdoor(const level_type *level, int x, int y);
bool door_secret2normal(level_type *level, int x, int y);
bool door_closed2open(level_type *level, int x, int y);
bool door_open2closed(level_type *level, int x, int y);
// `who` is the acting creature; null is the player.
bool door_handlestuck(level_type *level, int x, int y, _levmonster *who);
int door_open(level_type *level, int x, int y, _levmonster *who);
int door_close(level_type *level, int x, int y, _levmonster *who);
// Starts both noise cycles again at the first noise (a new game).
void door_resetnoises();
