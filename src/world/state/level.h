#pragma once
// One level: its squares, rooms, floor items and creatures; the terrain and dungeon tables.
#include <array>
#include <cstddef>
#include <cstdint>

#include "items/state/inventory.h"

struct _levmonster;

// Square flag bits.
enum : uint16_t {
    SQ_UNMAPPED = 0x0001,
    SQ_KNOWN = 0x0002,
    SQ_TRAPSEEN = 0x0008,
    SQ_WATER = 0x0010,
    SQ_MOUNTAIN = 0x0020,
    SQ_OPEN = 0x0080,
    SQ_DOOR = 0x0100,
    SQ_TORCHLIT = 0x2000,
    SQ_LIT = 0x4000,
    SQ_INVIEW = 0x8000,
};
// The bits a terrain brings with it; the others belong to the square.
constexpr uint16_t SQ_TERRAINBITS = SQ_WATER | SQ_MOUNTAIN | SQ_OPEN | SQ_DOOR;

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

// Room kinds, the numbering of roomnames (100 has no name).
enum : uint8_t {
    ROOM_ORDINARY = 0,
    ROOM_LAIR = 3,
    ROOM_SHOP = 10,
    ROOM_CASTLE = 12,
    ROOM_HOUSE = 100,
};
enum : uint8_t { ROOM_DESCRIBED = 0x01, ROOM_PLAYERINSHOP = 0x80 };
constexpr uint8_t SHOPTYPE_NONE = 0xFF;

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
    uint16_t roomcount;
    _roomdef room[LEVEL_MAXROOMS];
    uint8_t reserved2[64];
    _Sinventory items;
    _levmonster *monsters;
    levelsquare *loc[LEVEL_MAXY];
    uint8_t reserved3[4];
};

extern level_type *c_level;

// ---- Terrain ----------------------------------------------------------------

// Terrain codes by name; the code is the index into terrains. Codes without a name are unused.
enum : uint16_t {
    TER_DARK = 0,
    TER_PATH = 1,
    TER_SLOWPATH = 2,
    TER_STAIRSUP = 3,
    TER_STAIRSDOWN = 4,
    TER_DOOR = 5,
    TER_LOCKEDDOOR = 6,
    TER_OPENDOOR = 7,
    TER_SECRETDOOR = 8,
    TER_TRAPPEDDOOR = 9,
    TER_ROCK = 10,
    TER_WALL = 11,
    TER_FLOOR = 12,
    TER_PASSAGE = 13,
    TER_GRASS = 14,
    TER_MOUNTAINS = 22,
    TER_HIGHMOUNTAINS = 23,
    TER_VOLCANO = 24,
    TER_HILLS = 25,
    TER_WATER = 26,
    TER_DEEPWATER = 27,
    TER_FOREST = 28,
    TER_SWAMP = 29,
    TER_PLAINS = 30,
    TER_GRASSLAND = 31,
    TER_ROAD = 32,
    TER_CORNFIELD = 33,
    TER_FIELD = 34,
    TER_SNOW = 35,
    TER_SNOWTREES = 36,
    TER_TUNDRA = 37,
    TER_ICE = 38,
    TER_LAVA = 39,
    TER_HOTGROUND = 40,
    TER_TREE = 41,
    TER_BRIDGE_NS = 42,
    TER_BRIDGE_EW = 43,
    TER_DUNGEON = 60,
    TER_CAVE = 61,
    TER_OPENING = 62,
    TER_VILLAGE = 63,
    TER_SMALLTOWN = 64,
    TER_TOWN = 65,
    TER_TOWER = 66,
    TER_TOWER2 = 67,
    TER_BOULDERTRAP = 70,
    TER_BOMBTRAP = 71,
    TER_WATERTRAP = 72,
    TER_ROCKTRAP = 73,
    TER_PITTRAP = 74,
    TER_END = 83, // the terminator: symbol 0, empty name
};

struct _Tterrain {
    char symbol;
    uint8_t color;
    uint16_t flags;
    int32_t cost; // percent of a normal step; only the low byte is used
    const char *name;
};

constexpr int TERRAIN_COUNT = TER_END + 1; // the last entry is the terminator
extern const std::array<_Tterrain, TERRAIN_COUNT> terrains;

// ---- Dungeons and their levels -----------------------------------------------

enum : int16_t {
    LEVEL_MAZE = 0,
    LEVEL_ROOMS = 1,
    LEVEL_CHAMBERS = 2,
    LEVEL_EASYMAZE = 3,
    LEVEL_TOWN = 128,
    LEVEL_MAPONLY = 254,
    LEVEL_RANDOM = 255,
};

// Staircase numbers, kept in the state byte of a staircase square.
enum : uint8_t {
    STAIR_UP = 1,
    STAIR_UP2 = 2,
    STAIR_DOWN = 3,
    STAIR_DOWN2 = 4,
    STAIR_OUT = 5,
};

constexpr uint8_t DLEV_VISITED = 0x80;

// Fields a table row leaves out are zero or null.
struct _dungeonleveldef {
    const char *name = nullptr;
    int16_t level = 0;
    int16_t doortraps = 0; // percent; 0 means 20
    int16_t type = 0;
    int16_t wx = 0;
    int16_t wy = 0;
    uint8_t flags = 0;
    _dungeonleveldef *up = nullptr;
    _dungeonleveldef *down = nullptr;
    _dungeonleveldef *up2 = nullptr;
    _dungeonleveldef *down2 = nullptr;
};

// Dungeons, the `dungeon` of an entrance: a dungeon with two entrances has one number.
enum : int16_t { DUNGEON_WILDERNESS = 0, DUNGEON_PRIMITIVE, DUNGEON_THANTHOL, DUNGEON_ABYSS, DUNGEON_SANTHEL };

struct _dungeondef {
    const char *name = nullptr;
    const char *desc = nullptr;
    int16_t dungeon = DUNGEON_WILDERNESS;
    _dungeonleveldef *entry = nullptr;
    int16_t x = 0;
    int16_t y = 0;
    uint8_t arrival = 0;
    uint8_t flags = 0;
    int16_t symbol = 0;
};


// One entry per wilderness entrance; entry 0 is the wilderness itself. The end row has a null name.
enum : std::size_t {
    ENTRANCE_OUTWORLD,
    ENTRANCE_TESTHOLE,
    ENTRANCE_TESTHOLE_BOTTOM,
    ENTRANCE_THANTHOL,
    ENTRANCE_ABYSS,
    ENTRANCE_SANTHEL, // where a new game starts
    ENTRANCE_END
};

// The dungeons as the game changes them (it marks what the player has visited): the level
// chains, each ended by an entry whose name is null, and the entrances. One part of the
// session, made afresh from the rows of dungeons.cpp.
struct _Sdungeonstate {
    _dungeonleveldef Testhole[4 + 1];
    _dungeonleveldef Abyss[9 + 1];
    _dungeonleveldef Bottoms[10 + 1];
    _dungeonleveldef town_santhel[3 + 1];
    _dungeonleveldef Outworld[1 + 1];
    std::array<_dungeondef, ENTRANCE_END + 1> dungeonlist;
};
extern _Sdungeonstate dungeon_state;

inline _dungeonleveldef (&Testhole)[4 + 1] = dungeon_state.Testhole;
inline _dungeonleveldef (&Abyss)[9 + 1] = dungeon_state.Abyss;
inline _dungeonleveldef (&Bottoms)[10 + 1] = dungeon_state.Bottoms;
inline _dungeonleveldef (&town_santhel)[3 + 1] = dungeon_state.town_santhel;
inline _dungeonleveldef (&Outworld)[1 + 1] = dungeon_state.Outworld;
inline std::array<_dungeondef, ENTRANCE_END + 1> &dungeonlist = dungeon_state.dungeonlist;
// The first level of the chain that holds `d`, from which the chain runs to its row with a
// null name; null for null.
_dungeonleveldef *dungeon_chaintop(_dungeonleveldef *d);
// The chain of the dungeon of that number from its first level; null when no entrance leads
// into a dungeon of that number.
_dungeonleveldef *dungeon_chain(int16_t dungeon);
// No dungeon and no level marked visited, as a new game finds them.
void dungeon_forgetvisits();
// Room names by room kind, ended by a null entry.
constexpr std::size_t ROOM_NAMED = 13; // kinds 0..12 have a name
extern const std::array<const char *, ROOM_NAMED + 1> roomnames;

// Row counts of the world tables (without their terminators).
int16_t count_dungeons();
int16_t count_roomnames();

// ---- The level record ---------------------------------------------------------

// False (and an empty level) when the size does not fit 1..160 x 1..60.
bool initlevel(level_type *level, uint16_t filltype, int sizex, int sizey);
bool freelevel(level_type *level);
// Replaces the whole flags word by the terrain's flags. Squares outside the level are left alone.
void set_terrain(level_type *level, int x, int y, uint16_t type);
// Squares outside the level are neither passable, lit nor in view.
bool ispassable(const level_type *level, int x, int y);
bool haslight(const level_type *level, int x, int y);
bool player_has_los(const level_type *level, int x, int y);
int sur_countall(const level_type *level, int x, int y);
int sur_countpass(const level_type *level, int x, int y);
uint16_t distance(int x1, int y1, int x2, int y2);
bool inside_room(const level_type *level, int room, int x, int y);
// The square at (x, y), or null outside the level.
levelsquare *level_square(const level_type *level, int x, int y);
// v held to lo..hi; hi when the range is empty (lo > hi).
constexpr int clamp_to(int v, int lo, int hi)
{
    const int atleast = v < lo ? lo : v;
    return atleast > hi ? hi : atleast;
}
// The columns and rows the level's record holds: sizex and sizey, at most LEVEL_MAXX and LEVEL_MAXY.
int level_cols(const level_type *level);
int level_rows(const level_type *level);
// A column or row held to those of the level.
int level_clampx(const level_type *level, int x);
int level_clampy(const level_type *level, int y);
// Rows as initlevel makes them: sizex + 1 cleared squares. Null when memory runs out.
levelsquare *level_allocrow(int sizex);
void level_freerow(levelsquare *row);
