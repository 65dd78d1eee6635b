/*
 * Defines the look, flags and step cost of every terrain code as one table built while compiling.
 * The rows are keyed by code, and sparse_table spreads them over an array indexed by that code,
 * with UNUSED in the gaps. initlevel and set_terrain copy a row's flags into the squares, so
 * changing flags here changes what can be walked on, while terrain_of and its helpers read the
 * symbol, colour, cost and name. The header must stay included: its extern declaration gives the
 * constexpr table external linkage.
 */
#include "world/state/level.h"

#include "core/base/colour.h"
#include "core/base/table.h"

namespace {

// Fields: symbol, colour, flags, cost (percent of a normal step), name.
constexpr _Tterrain UNUSED = {'?', C_WHITE, 0, 100, "nothing"};

// SQ_OPEN alone decides whether ispassable says yes: water carries it, the mountains do not. A
// secret door has the same fields as rock and wall, without SQ_DOOR, so code that looks for one
// must test the type. Costs have to fit in a byte, because terrain_cost keeps the low 8 bits: 160
// stays 160, but 300 would read as 44.
constexpr keyed_row<_Tterrain> terrain_rows[] = {
    {TER_DARK, {' ', C_BLACK, 0, 100, "Dark"}},
    {TER_PATH, {'.', C_WHITE, SQ_OPEN, 100, "Path"}},
    {TER_SLOWPATH, {'.', C_GRAY, SQ_OPEN, 110, "Slow path"}},
    {TER_STAIRSUP, {'<', C_GREEN, SQ_OPEN, 100, "stairs up"}},
    {TER_STAIRSDOWN, {'>', C_GREEN, SQ_OPEN, 100, "stairs down"}},
    {TER_DOOR, {'+', C_WHITE, SQ_DOOR, 100, "closed door"}},
    {TER_LOCKEDDOOR, {'+', C_WHITE, SQ_DOOR, 100, "locked door"}},
    {TER_OPENDOOR, {'/', C_WHITE, SQ_OPEN | SQ_DOOR, 100, "open door"}},
    {TER_SECRETDOOR, {'#', C_GRAY, 0, 100, "Wall"}},
    {TER_TRAPPEDDOOR, {'+', C_RED, 0, 100, "trapped door"}},
    {TER_ROCK, {'#', C_GRAY, 0, 100, "Wall"}},
    {TER_WALL, {'#', C_GRAY, 0, 100, "Wall"}},
    {TER_FLOOR, {'.', C_WHITE, SQ_OPEN, 100, "Floor"}},
    {TER_PASSAGE, {'.', C_WHITE, SQ_OPEN, 100, "Passage"}},
    {TER_GRASS, {'.', C_GREEN, SQ_OPEN, 100, "Grass"}},
    {TER_MOUNTAINS, {'^', C_GRAY, SQ_MOUNTAIN, 100, "Mountains"}},
    {TER_HIGHMOUNTAINS, {'^', C_LWHITE, SQ_MOUNTAIN, 100, "High mountains"}},
    {TER_VOLCANO, {'^', C_RED, SQ_MOUNTAIN, 100, "Volcano"}},
    {TER_HILLS, {'~', C_YELLOW, SQ_OPEN, 160, "Hills"}},
    {TER_WATER, {'=', C_LBLUE, SQ_WATER | SQ_OPEN, 140, "Water"}},
    {TER_DEEPWATER, {'~', C_BLUE, SQ_WATER | SQ_OPEN, 160, "Deep water"}},
    {TER_FOREST, {'T', C_GREEN, SQ_OPEN, 110, "Forest"}},
    {TER_SWAMP, {'"', C_GREEN, SQ_OPEN, 120, "Swamp"}},
    {TER_PLAINS, {'"', C_LGREEN, SQ_OPEN, 100, "Plains"}},
    {TER_GRASSLAND, {',', C_LGREEN, SQ_OPEN, 110, "Grassland"}},
    {TER_ROAD, {'.', C_YELLOW, SQ_OPEN, 80, "Road"}},
    {TER_CORNFIELD, {'%', C_YELLOW, SQ_OPEN, 100, "Cornfield"}},
    {TER_FIELD, {'.', C_GRAY, SQ_OPEN, 100, "Field"}},
    {TER_SNOW, {'&', C_LWHITE, SQ_OPEN, 120, "Snow"}},
    {TER_SNOWTREES, {'T', C_LWHITE, SQ_OPEN, 100, "Trees (snow)"}},
    {TER_TUNDRA, {'"', C_LWHITE, SQ_OPEN, 100, "Tundra"}},
    {TER_ICE, {'=', C_LWHITE, SQ_OPEN, 150, "Ice"}},
    {TER_LAVA, {'~', C_LRED, SQ_OPEN, 100, "Lava"}},
    {TER_HOTGROUND, {'.', C_RED, SQ_OPEN, 100, "Hot ground"}},
    {TER_TREE, {'T', C_LGREEN, SQ_OPEN, 100, "A Tree"}},
    {TER_BRIDGE_NS, {'|', C_YELLOW, SQ_OPEN, 100, "Wooden bridge"}},
    {TER_BRIDGE_EW, {'-', C_YELLOW, SQ_OPEN, 100, "Wooden bridge"}},
    {TER_DUNGEON, {'o', C_RED, SQ_OPEN, 100, "Dungeon"}},
    {TER_CAVE, {'*', C_GRAY, SQ_OPEN, 100, "Cave"}},
    {TER_OPENING, {'O', C_LWHITE, SQ_OPEN, 100, "Large opening"}},
    {TER_VILLAGE, {'#', C_LWHITE, SQ_OPEN, 100, "Village"}},
    {TER_SMALLTOWN, {'O', C_LBLUE, SQ_OPEN, 100, "Small town"}},
    {TER_TOWN, {'O', C_LRED, SQ_OPEN, 100, "Town"}},
    {TER_TOWER, {'o', C_LBLUE, SQ_OPEN, 100, "Tower"}},
    {TER_TOWER2, {'O', C_LCYAN, SQ_OPEN, 100, "Tower"}},
    {TER_BOULDERTRAP, {'^', C_LRED, SQ_DOOR, 100, "boulder trap"}},
    {TER_BOMBTRAP, {'^', C_RED, SQ_OPEN, 100, "bomb trap"}},
    {TER_WATERTRAP, {'^', C_BLUE, SQ_OPEN, 100, "water trap"}},
    {TER_ROCKTRAP, {'^', C_GRAY, SQ_OPEN, 100, "rock trap"}},
    {TER_PITTRAP, {'^', C_WHITE, SQ_OPEN, 100, "pit trap"}},
    {TER_END, {0, C_BLACK, 0, 0, ""}},
};

} // namespace

// The codes no row names are placeholders.
constexpr std::array<_Tterrain, TERRAIN_COUNT> terrains = sparse_table<terrain_rows>(UNUSED);
// Codes 0 to 83. A new code above TER_END would need the terminator moved, and this number with
// it.
static_assert(terrains.size() == 84);
// Code that walks the table can stop at symbol 0 or at the empty name; the UNUSED filler has
// neither, so a gap does not look like the end.
static_assert(terrains[TER_END].symbol == 0 && terrains[TER_END].name[0] == 0);
