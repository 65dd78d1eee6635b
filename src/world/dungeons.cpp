/*
 * Holds the fixed layout of the game world: a table of levels for each dungeon, the list of
 * entrances leading into them, and the room names. Levels are joined by pointers, `up` and `down`
 * giving the neighbouring rows. An entry of dungeonlist gives a dungeon number and the level row
 * it leads to; its x and y repeat the wx and wy of that row, so the two must change together.
 * Entries can share a dungeon, as the two for Testhole do, one at its top and one at its bottom. A
 * row with a null name ends each table.
 */
#include "core/globals.h"
#include "world/lair.h"
#include "world/level.h"

// Fields: name, level, doortraps, type, wx, wy, flags, up, down, up2, down2.
_dungeonleveldef Testhole[] = {
    {"Top", 1, 0, LEVEL_ROOMS, 2, 12, 0, nullptr, &Testhole[1], nullptr, nullptr},
    {"", 2, 0, LEVEL_CHAMBERS, 0, 0, 0, &Testhole[0], &Testhole[2], nullptr, nullptr},
    {"", 3, 0, LEVEL_CHAMBERS, 0, 0, 0, &Testhole[1], &Testhole[3], nullptr, nullptr},
    {"Bottom", 4, 0, LEVEL_ROOMS, 19, 52, 0, &Testhole[2], nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr},
};

// The first four levels have fixed types; from the fifth on, gen_carvemap draws the type when the
// level is made. A row put in the middle shifts the indices, so the links of its neighbours and of
// the rows after it must be renumbered.
_dungeonleveldef Abyss[] = {
    {"Entrance", 1, 0, LEVEL_ROOMS, 19, 54, 0, nullptr, &Abyss[1], nullptr, nullptr},
    {"", 2, 0, LEVEL_CHAMBERS, 0, 0, 0, &Abyss[0], &Abyss[2], nullptr, nullptr},
    {"", 3, 0, LEVEL_ROOMS, 0, 0, 0, &Abyss[1], &Abyss[3], nullptr, nullptr},
    {"", 4, 0, LEVEL_CHAMBERS, 0, 0, 0, &Abyss[2], &Abyss[4], nullptr, nullptr},
    {"", 5, 0, LEVEL_RANDOM, 0, 0, 0, &Abyss[3], &Abyss[5], nullptr, nullptr},
    {"", 6, 0, LEVEL_RANDOM, 0, 0, 0, &Abyss[4], &Abyss[6], nullptr, nullptr},
    {"", 7, 0, LEVEL_RANDOM, 0, 0, 0, &Abyss[5], &Abyss[7], nullptr, nullptr},
    {"", 8, 0, LEVEL_RANDOM, 0, 0, 0, &Abyss[6], &Abyss[8], nullptr, nullptr},
    {"", 9, 0, LEVEL_RANDOM, 0, 0, 0, &Abyss[7], nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr},
};

// The level number is one more than the index: Bottoms[3] is level 4, with `up` at index 2 and
// `down` at index 4. Only that level leaves its type to chance.
_dungeonleveldef Bottoms[] = {
    {"Level 1", 1, 0, LEVEL_EASYMAZE, 6, 2, 0, nullptr, &Bottoms[1], nullptr, nullptr},
    {"Level 2", 2, 0, LEVEL_EASYMAZE, 0, 0, 0, &Bottoms[0], &Bottoms[2], nullptr, nullptr},
    {"Level 3", 3, 0, LEVEL_EASYMAZE, 0, 0, 0, &Bottoms[1], &Bottoms[3], nullptr, nullptr},
    {"Level 4", 4, 0, LEVEL_RANDOM, 0, 0, 0, &Bottoms[2], &Bottoms[4], nullptr, nullptr},
    {"Level 5", 5, 0, LEVEL_CHAMBERS, 0, 0, 0, &Bottoms[3], &Bottoms[5], nullptr, nullptr},
    {"Level 6", 6, 0, LEVEL_CHAMBERS, 0, 0, 0, &Bottoms[4], &Bottoms[6], nullptr, nullptr},
    {"Level 7", 7, 0, LEVEL_EASYMAZE, 0, 0, 0, &Bottoms[5], &Bottoms[7], nullptr, nullptr},
    {"Level 8", 8, 0, LEVEL_EASYMAZE, 0, 0, 0, &Bottoms[6], &Bottoms[8], nullptr, nullptr},
    {"Level 9", 9, 0, LEVEL_EASYMAZE, 0, 0, 0, &Bottoms[7], &Bottoms[9], nullptr, nullptr},
    {"Level 10", 10, 0, LEVEL_EASYMAZE, 0, 0, 0, &Bottoms[8], nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr},
};

// For the town row createlevel returns before it makes stairs, items, random monsters or a lair;
// the two levels below it go through all those steps.
_dungeonleveldef town_santhel[] = {
    {"Town", 1, 0, LEVEL_TOWN, 8, 33, 0, nullptr, &town_santhel[1], nullptr, nullptr},
    {"Dungeons of Santhel", 2, 0, LEVEL_ROOMS, 0, 0, 0, &town_santhel[0], &town_santhel[2], nullptr,
     nullptr},
    {"Dungeons", 3, 0, LEVEL_ROOMS, 0, 0, 0, &town_santhel[1], nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr},
};

// The wilderness is level 0 of dungeon 0: outside, the player's level number is 0.
_dungeonleveldef Outworld[] = {
    {"", 0, 0, LEVEL_MAZE, 0, 0, 0, nullptr, nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr},
};

// Fields: name, desc, dungeon, entry, x, y, arrival, flags, symbol.
_dungeondef dungeonlist[] = {
    {"Salmorrian mountains", nullptr, 0, &Outworld[0], 0, 0, 0, 0, 0},
    {"Very primitive dungeon", "This dungeon looks dull and boresome.", 1, &Testhole[0], 2, 12,
     STAIR_DOWN, 0, TER_CAVE},
    {"Very primitive dungeon",
     "You've entered the alternate entrance, but still it looks dull and boresome.", 1,
     &Testhole[3], 19, 52, STAIR_DOWN2, 0, TER_CAVE},
    {"Caverns of Tha'nthol", "There are the famous cavers of Tha'nthol, the bored elf wizard.", 2,
     &Bottoms[0], 6, 2, STAIR_DOWN, 0, TER_DUNGEON},
    {"Abyss", "Abyss, a soon to be a place of danger and hunger :-).", 3, &Abyss[0], 19, 54,
     STAIR_DOWN, 0, TER_OPENING},
    {"Santhel",
     "A small town with one castle and few houses. Oddly there're only few people here.", 4,
     &town_santhel[0], 8, 33, STAIR_DOWN, 0, TER_SMALLTOWN},
    {nullptr, nullptr, 0, nullptr, 0, 0, 0, 0, 0},
};

// A name's position is its number, so one put in the middle renumbers those after it. Equal texts
// are still separate entries.
const char *const roomnames[] = {
    "an ordinary room",       // 0
    "a dull looking room",    // 1
    "a dull looking room",    // 2
    "lair",                   // 3
    "dull looking room",      // 4
    "dull looking room",      // 5
    "dull looking room",      // 6
    "dull looking room",      // 7
    "dull looking room",      // 8
    "dull looking room",      // 9
    "a shop",                 // 10
    "dangerous looking room", // 11
    "a castle",               // 12
    nullptr,
};

// Counts entrances rather than dungeons, with the wilderness in row 0 included: the list above
// gives 6, though it has five dungeon numbers, 0 to 4.
int16_t count_dungeons()
{
    int16_t n = 0;
    while (dungeonlist[n].name)
        n++;
    return n;
}

// The names 0 to 12 give 13, so the highest valid number is one less than the result.
int16_t count_roomnames()
{
    int16_t n = 0;
    while (roomnames[n])
        n++;
    return n;
}

void init_worldtables()
{
    num_dungeons = count_dungeons();
    num_rooms = count_roomnames();
    num_lairs = count_lairtemplates();
}
