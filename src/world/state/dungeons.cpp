/*
 * Holds the fixed layout of the dungeons and turns it into the live state that play changes.
 * Constant rows describe chains of levels and the entrances leading into them; dungeons_at_start
 * copies them into one state object, both at compile time and when the session hook puts the state
 * back. The links in the rows point at the live chains, not at the constant rows. The functions at
 * the end rely on two properties of a chain: up links lead to its first row, and its rows lie side
 * by side up to a row with a null name.
 */
#include <algorithm>
#include <iterator>

#include "core/base/globals.h"
#include "core/base/session.h"
#include "core/base/table.h"
#include "world/state/level.h"

namespace {

// Each chain runs from its first level down; a row's level number is its place in the chain
// plus one. Fields left out are zero or null.
constexpr _dungeonleveldef testhole_rows[] = {
    {.name = "Top", .level = 1, .type = LEVEL_ROOMS, .wx = 2, .wy = 12, .down = &Testhole[1]},
    {.name = "", .level = 2, .type = LEVEL_CHAMBERS, .up = &Testhole[0], .down = &Testhole[2]},
    {.name = "", .level = 3, .type = LEVEL_CHAMBERS, .up = &Testhole[1], .down = &Testhole[3]},
    {.name = "Bottom", .level = 4, .type = LEVEL_ROOMS, .wx = 19, .wy = 52, .up = &Testhole[2]},
    {},
};
// Four levels and the blank end row. The count must be changed together with the rows, so a level
// added or lost by accident stops the build.
static_assert(std::size(testhole_rows) == 4 + 1);

// The row at index i links up to i - 1 and down to i + 1: level 5 is Abyss[4], between Abyss[3]
// and Abyss[5]. A level put in the middle shifts the numbers and links of the rows after it. A row
// whose name is left out would be read as the end of the chain.
constexpr _dungeonleveldef abyss_rows[] = {
    {.name = "Entrance", .level = 1, .type = LEVEL_ROOMS, .wx = 19, .wy = 54, .down = &Abyss[1]},
    {.name = "", .level = 2, .type = LEVEL_CHAMBERS, .up = &Abyss[0], .down = &Abyss[2]},
    {.name = "", .level = 3, .type = LEVEL_ROOMS, .up = &Abyss[1], .down = &Abyss[3]},
    {.name = "", .level = 4, .type = LEVEL_CHAMBERS, .up = &Abyss[2], .down = &Abyss[4]},
    {.name = "", .level = 5, .type = LEVEL_RANDOM, .up = &Abyss[3], .down = &Abyss[5]},
    {.name = "", .level = 6, .type = LEVEL_RANDOM, .up = &Abyss[4], .down = &Abyss[6]},
    {.name = "", .level = 7, .type = LEVEL_RANDOM, .up = &Abyss[5], .down = &Abyss[7]},
    {.name = "", .level = 8, .type = LEVEL_RANDOM, .up = &Abyss[6], .down = &Abyss[8]},
    {.name = "", .level = 9, .type = LEVEL_RANDOM, .up = &Abyss[7]},
    {},
};
static_assert(std::size(abyss_rows) == 9 + 1);

// This chain is reached through ENTRANCE_THANTHOL. Its first row alone has wx and wy, so
// createstairs makes a way out on level 1 only.
constexpr _dungeonleveldef bottoms_rows[] = {
    {.name = "Level 1", .level = 1, .type = LEVEL_EASYMAZE, .wx = 6, .wy = 2, .down = &Bottoms[1]},
    {.name = "Level 2", .level = 2, .type = LEVEL_EASYMAZE, .up = &Bottoms[0], .down = &Bottoms[2]},
    {.name = "Level 3", .level = 3, .type = LEVEL_EASYMAZE, .up = &Bottoms[1], .down = &Bottoms[3]},
    {.name = "Level 4", .level = 4, .type = LEVEL_RANDOM, .up = &Bottoms[2], .down = &Bottoms[4]},
    {.name = "Level 5", .level = 5, .type = LEVEL_CHAMBERS, .up = &Bottoms[3], .down = &Bottoms[5]},
    {.name = "Level 6", .level = 6, .type = LEVEL_CHAMBERS, .up = &Bottoms[4], .down = &Bottoms[6]},
    {.name = "Level 7", .level = 7, .type = LEVEL_EASYMAZE, .up = &Bottoms[5], .down = &Bottoms[7]},
    {.name = "Level 8", .level = 8, .type = LEVEL_EASYMAZE, .up = &Bottoms[6], .down = &Bottoms[8]},
    {.name = "Level 9", .level = 9, .type = LEVEL_EASYMAZE, .up = &Bottoms[7], .down = &Bottoms[9]},
    {.name = "Level 10", .level = 10, .type = LEVEL_EASYMAZE, .up = &Bottoms[8]},
    {},
};
static_assert(std::size(bottoms_rows) == 10 + 1);

// The town has wx and wy like other first levels, but createstairs gives a level 1 of type
// LEVEL_TOWN no staircase up or out.
constexpr _dungeonleveldef santhel_rows[] = {
    {.name = "Town", .level = 1, .type = LEVEL_TOWN, .wx = 8, .wy = 33, .down = &town_santhel[1]},
    {.name = "Dungeons of Santhel",
     .level = 2,
     .type = LEVEL_ROOMS,
     .up = &town_santhel[0],
     .down = &town_santhel[2]},
    {.name = "Dungeons", .level = 3, .type = LEVEL_ROOMS, .up = &town_santhel[1]},
    {},
};
static_assert(std::size(santhel_rows) == 3 + 1);

// The wilderness is level 0 of dungeon 0: outside, the player's level number is 0.
constexpr _dungeonleveldef outworld_rows[] = {
    {.name = "", .level = 0, .type = LEVEL_MAZE},
    {},
};
static_assert(std::size(outworld_rows) == 1 + 1);

// Where an entrance has x and y, they repeat wx and wy of the level it opens on, such as 19, 52
// for Testhole[3], so the two tables must be changed together. An entry need not be the top of its
// chain, and two entrances may share one dungeon number, as the two into Testhole do.
constexpr keyed_row<_dungeondef> entrance_rows[] = {
    {ENTRANCE_OUTWORLD, {.name = "Salmorrian mountains", .dungeon = DUNGEON_WILDERNESS, .entry = &Outworld[0]}},
    {ENTRANCE_TESTHOLE,
     {.name = "Very primitive dungeon",
      .desc = "This dungeon looks dull and boresome.",
      .dungeon = DUNGEON_PRIMITIVE,
      .entry = &Testhole[0],
      .x = 2,
      .y = 12,
      .arrival = STAIR_DOWN,
      .symbol = TER_CAVE}},
    {ENTRANCE_TESTHOLE_BOTTOM,
     {.name = "Very primitive dungeon",
      .desc = "You've entered the alternate entrance, but still it looks dull and boresome.",
      .dungeon = DUNGEON_PRIMITIVE,
      .entry = &Testhole[3],
      .x = 19,
      .y = 52,
      .arrival = STAIR_DOWN2,
      .symbol = TER_CAVE}},
    {ENTRANCE_THANTHOL,
     {.name = "Caverns of Tha'nthol",
      .desc = "There are the famous cavers of Tha'nthol, the bored elf wizard.",
      .dungeon = DUNGEON_THANTHOL,
      .entry = &Bottoms[0],
      .x = 6,
      .y = 2,
      .arrival = STAIR_DOWN,
      .symbol = TER_DUNGEON}},
    {ENTRANCE_ABYSS,
     {.name = "Abyss",
      .desc = "Abyss, a soon to be a place of danger and hunger :-).",
      .dungeon = DUNGEON_ABYSS,
      .entry = &Abyss[0],
      .x = 19,
      .y = 54,
      .arrival = STAIR_DOWN,
      .symbol = TER_OPENING}},
    {ENTRANCE_SANTHEL,
     {.name = "Santhel",
      .desc = "A small town with one castle and few houses. Oddly there're only few people here.",
      .dungeon = DUNGEON_SANTHEL,
      .entry = &town_santhel[0],
      .x = 8,
      .y = 33,
      .arrival = STAIR_DOWN,
      .symbol = TER_SMALLTOWN}},
    {ENTRANCE_END, {}},
};

// Kinds without a name of their own in the code are keyed by their number.
constexpr keyed_row<const char *> roomname_rows[] = {
    {ROOM_ORDINARY, "an ordinary room"},
    {1, "a dull looking room"},
    {2, "a dull looking room"},
    {ROOM_LAIR, "lair"},
    {4, "dull looking room"},
    {5, "dull looking room"},
    {6, "dull looking room"},
    {7, "dull looking room"},
    {8, "dull looking room"},
    {9, "dull looking room"},
    {ROOM_SHOP, "a shop"},
    {11, "dangerous looking room"},
    {ROOM_CASTLE, "a castle"},
    {ROOM_NAMED, nullptr},
};

// The dungeons as a new game finds them: no level visited yet.
constexpr _Sdungeonstate dungeons_at_start()
{
    _Sdungeonstate d{};
    // N is deduced from both arrays, so a table whose length differs from its chain does not
    // compile.
    const auto put = []<std::size_t N>(const _dungeonleveldef(&rows)[N], _dungeonleveldef(&chain)[N]) {
        std::copy(rows, rows + N, chain); // the rows fill their chain to its end row
    };
    put(testhole_rows, d.Testhole);
    put(abyss_rows, d.Abyss);
    put(bottoms_rows, d.Bottoms);
    put(santhel_rows, d.town_santhel);
    put(outworld_rows, d.Outworld);
    d.dungeonlist = dense_table<entrance_rows>();
    return d;
}

} // namespace

// constinit makes the build fail if this cannot be computed at compile time, so start-up code
// elsewhere cannot find the chains unfilled.
constinit _Sdungeonstate dungeon_state = dungeons_at_start();
// The reset assigns over the same object instead of making a new one, so addresses of rows in the
// chains stay good; changes made to them during play are lost.
SESSION_PART(dungeon_state, [] { dungeon_state = dungeons_at_start(); });
static_assert(ENTRANCE_END == 6);

// ROOM_NAMED is itself an index, hence the + 1: 14 entries, 0 to 13, the last of them null. Code
// that prints a name must handle that null.
constexpr std::array<const char *, ROOM_NAMED + 1> roomnames = dense_table<roomname_rows>();
static_assert(ROOM_NAMED == 13);

// Follows up links from any row of a chain, so &Testhole[3] gives &Testhole[0] after three steps.
// Null comes back as null, which dungeon_forgetvisits relies on for the blank end entrance.
_dungeonleveldef *dungeon_chaintop(_dungeonleveldef *d)
{
    // The up links of a chain lead to its first row; the guard holds against a loop.
    for (int guard = 0; d && d->up && guard < 1000; guard++)
        d = d->up;
    return d;
}

// The first entrance with the number decides. Where two share a dungeon the choice makes no
// difference, because dungeon_chaintop brings both to the same first level. An unknown number
// gives null.
_dungeonleveldef *dungeon_chain(int16_t dungeon)
{
    for (std::size_t k = 0; k < ENTRANCE_END && dungeonlist[k].name; k++)
        if (dungeonlist[k].dungeon == dungeon)
            return dungeon_chaintop(dungeonlist[k].entry);
    return nullptr;
}

void dungeon_forgetvisits()
{
    for (_dungeondef &d : dungeonlist) {
        d.flags &= static_cast<uint8_t>(~DLEV_VISITED);
        // Goes through neighbouring rows, not down links, and stops at the null name. A chain with
        // two entrances is cleared twice, which changes nothing.
        for (_dungeonleveldef *l = dungeon_chaintop(d.entry); l && l->name; l++)
            l->flags &= static_cast<uint8_t>(~DLEV_VISITED);
    }
}

int16_t count_dungeons()
{
    // The blank end row is not counted.
    return static_cast<int16_t>(dungeonlist.size() - 1);
}

int16_t count_roomnames()
{
    // Leaves out the null entry at ROOM_NAMED: 14 - 1 = 13 names.
    return static_cast<int16_t>(roomnames.size() - 1);
}
