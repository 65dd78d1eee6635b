/*
 * Lays out the data that level generation, item handling and the map share: a square's terrain
 * type sits beside flag bits that also change on their own, so the two must be kept in step.
 */
#pragma once
// One level: its squares, rooms, floor items and creatures; the terrain and dungeon tables.
#include <cstdint>

#include "items/inventory.h"

struct _levmonster;

// Square flag bits.
enum : uint16_t {
    SQ_UNMAPPED = 0x0001,
    SQ_KNOWN = 0x0002,
    SQ_TRAPSEEN = 0x0008,
    SQ_WATER = 0x0010,
    SQ_MOUNTAIN = 0x0020,
    // Not fixed by terrain alone: move_item clears it under an item that blocks.
    SQ_OPEN = 0x0080,
    SQ_DOOR = 0x0100,
    SQ_TORCHLIT = 0x2000,
    SQ_LIT = 0x4000,
    SQ_INVIEW = 0x8000,
};

constexpr int LEVEL_MAXX = 160;
constexpr int LEVEL_MAXY = 60;
constexpr int LEVEL_MAXROOMS = 20;

struct levelsquare {
    uint16_t flags;
    uint16_t type;
    uint8_t stuck;
    uint8_t state;
    uint8_t trap;
    uint8_t trappower;
};
static_assert(sizeof(levelsquare) == 8, "a square is stored as 8 bytes");

struct _roomdef {
    char name[40];
    uint8_t reserved1;
    uint8_t kind;
    uint8_t shoptype;
    uint8_t shopname;
    uint8_t roomflags;
    uint8_t sellfactor;
    uint8_t buyfactor;
    uint8_t reserved2;
    int16_t x1;
    int16_t x2;
    int16_t y1;
    int16_t y2;
    int16_t doorx;
    int16_t doory;
    _levmonster *keeper;
};

struct level_type {
    int16_t sizex;
    int16_t sizey;
    int16_t reserved1;
    // Also the index of the next free slot in room, so check it against LEVEL_MAXROOMS before
    // filling one.
    uint16_t roomcount;
    _roomdef room[LEVEL_MAXROOMS];
    uint8_t reserved2[64];
    _Sinventory items;
    _levmonster *monsters;
    // One pointer per row, so the row comes first: loc[y][x].
    levelsquare *loc[LEVEL_MAXY];
    uint8_t reserved3[4];
};

extern level_type *c_level;
