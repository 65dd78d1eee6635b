#pragma once
// Lairs: small hand-drawn rooms stamped into dungeon levels and joined by a winding corridor.
#include <array>
#include <cstdint>

struct level_type;

// The side of a template's entrance door, also the direction its corridor is dug in.
enum : int16_t { SIDE_NORTH = 0, SIDE_EAST = 1, SIDE_SOUTH = 2, SIDE_WEST = 3 };

// A room drawn by hand: sizey rows of sizex characters, row after row.
struct _Troomtemplate {
    int16_t sizex;
    int16_t sizey;
    int16_t side; // side of the entrance door: 0 north, 1 east, 2 south, 3 west
    int16_t kind; // room kind
    const char *name;
    const char *map;
};

// True when every map holds exactly sizey rows of sizex characters; the end row has no map.
template <std::size_t N> constexpr bool templates_fit(const std::array<_Troomtemplate, N> &t)
{
    for (std::size_t k = 0; k + 1 < N; k++) {
        std::size_t n = 0;
        while (t[k].map && t[k].map[n])
            n++;
        if (!t[k].name || n != static_cast<std::size_t>(t[k].sizex * t[k].sizey))
            return false;
    }
    return !t[N - 1].name && !t[N - 1].map;
}

// Lair templates by what they are; the end row has a null name.
enum : std::size_t {
    LAIR_SHOP_E,
    LAIR_SHOP_W,
    LAIR_SHOP_S,
    LAIR_SHOP_N,
    LAIR_DEN,       // round, its floor never remembered
    LAIR_BHALL,     // a hall of b creatures
    LAIR_TWINHALL,
    LAIR_SMALLCAVE, // "small cave", k creatures
    LAIR_GROTTO,    // g, G and s creatures in hidden passages
    LAIR_SPIRAL,
    LAIR_LABYRINTH,
    LAIR_CAVERNS,   // 30 x 30
    LAIR_DEEPCAVE,  // 30 x 22
    LAIR_END
};
constexpr int LAIR_TEMPLATES = LAIR_END;
extern const std::array<_Troomtemplate, LAIR_TEMPLATES + 1> lairtemplates;
int16_t count_lairtemplates();

// The scratch mark of the stuck byte while a lair is built.
constexpr uint8_t LAIR_MARK = 99;
constexpr int LAIR_WALKSTEPS = 10000;

bool generatelair(level_type *level);
// Stamps template t with its top-left corner at (x, y) as room number roomcount (not counted yet).
void lair_stamp(level_type *level, int t, int x, int y);
void makehall_only(level_type *level, int x, int y, int dir);
