/*
 * Holds the floor plans that generate_townroom stamps onto a town level, turned into an array
 * while compiling. The index of a plan is its TOWN_ code, and a row after the last plan ends the
 * table. Each plan gives its size, the side its door faces, the room kind and name, and a map of
 * one character per square. The meaning of the characters lies in the switch in generate_townroom,
 * so a new sign needs a case there, or it leaves the ground as it was.
 */
#include "world/town.h"

#include "core/base/table.h"
#include "world/state/level.h"

namespace {

// The quoted pieces of a map join into one string without separators, so each must be exactly
// sizex characters long and there must be sizey of them: 15 x 6 makes 90. One character too few
// would shift every later row. Each plan has one '!', the door kept in the room record; further
// doors, as in the castle and the farm, are '+'. In the big shops the '!' stands one row inside
// the rectangle, with open ground before it.
constexpr keyed_row<_Troomtemplate> town_rows[] = {
    {TOWN_BIGSHOP_S,
     {.sizex = 15, .sizey = 6, .side = SIDE_SOUTH, .kind = ROOM_SHOP, .name = "a shop",
      .map = "###############"
             "#.............#"
             "#.............#"
             "#.............#"
             "#....##!##....#"
             "######&&&######"}},
    {TOWN_BIGSHOP_N,
     {.sizex = 15, .sizey = 6, .side = SIDE_NORTH, .kind = ROOM_SHOP, .name = "a shop",
      .map = "######&&&######"
             "#....##!##....#"
             "#.............#"
             "#.............#"
             "#.............#"
             "###############"}},
    {TOWN_SHOP_N,
     {.sizex = 11, .sizey = 6, .side = SIDE_NORTH, .kind = ROOM_SHOP, .name = "a shop",
      .map = "#####!#####"
             "#.........#"
             "#.........#"
             "#.........#"
             "#.........#"
             "###########"}},
    {TOWN_SHOP_S,
     {.sizex = 11, .sizey = 6, .side = SIDE_SOUTH, .kind = ROOM_SHOP, .name = "a shop",
      .map = "###########"
             "#.........#"
             "#.........#"
             "#.........#"
             "#.........#"
             "#####!#####"}},
    {TOWN_SMALLSHOP_E,
     {.sizex = 8, .sizey = 6, .side = SIDE_EAST, .kind = ROOM_SHOP, .name = "a shop",
      .map = "########"
             "#......#"
             "#......!"
             "#......#"
             "#......#"
             "########"}},
    {TOWN_SMALLSHOP_W,
     {.sizex = 8, .sizey = 6, .side = SIDE_WEST, .kind = ROOM_SHOP, .name = "a shop",
      .map = "########"
             "#......#"
             "!......#"
             "#......#"
             "#......#"
             "########"}},
    {TOWN_CASTLE,
     {.sizex = 21, .sizey = 17, .side = SIDE_NORTH, .kind = ROOM_CASTLE, .name = "a castle",
      .map = "&========|||========&"
             "==########!########=="
             "=##......#.#......##="
             "=#....####.####....#="
             "=##+###.......###+##="
             "=#....#............#="
             "=#....#............#="
             "=#....#.....#####+##="
             "=#....#.....#......#="
             "=#....#.....#......#="
             "=#....#.....#......#="
             "=#....#.....#####+##="
             "=#....#.....#......#="
             "=#....+.....+......#="
             "=##...#.....#.....##="
             "==#################=="
             "&===================&"}},
    {TOWN_FARM,
     {.sizex = 15, .sizey = 10, .side = SIDE_SOUTH, .kind = ROOM_HOUSE, .name = "a farm",
      .map = "#######&#######"
             "#.....#&#.....#"
             "#.....#&#.....#"
             "##+####&#.....#"
             "&&&&&&&&#.....#"
             "##+####&###!###"
             "#.....#&&&&&&&&"
             "#.....#&&&&&&&&"
             "#.....#&&&&&&&&"
             "#######&&&&&&&&"}},
    {TOWN_HOUSE_S,
     {.sizex = 7, .sizey = 6, .side = SIDE_SOUTH, .kind = ROOM_HOUSE, .name = "a house",
      .map = "#######"
             "#.....#"
             "#.....#"
             "#.....#"
             "#.....#"
             "##!####"}},
    {TOWN_HOUSE_N,
     {.sizex = 7, .sizey = 8, .side = SIDE_NORTH, .kind = ROOM_HOUSE, .name = "a house",
      .map = "&##!##&"
             "##...##"
             "#.....#"
             "#.....#"
             "#.....#"
             "#.....#"
             "##...##"
             "&#####&"}},
    {TOWN_END, {}},
};

} // namespace

constexpr std::array<_Troomtemplate, TOWN_TEMPLATES + 1> towntemplates = dense_table<town_rows>();
// Changes with the list of TOWN_ codes, so a plan added or dropped there has to be noticed here
// too.
static_assert(TOWN_TEMPLATES == 10);
// Evaluated while compiling, so a table that templates_fit refuses stops the build instead of
// reaching a level.
static_assert(templates_fit(towntemplates));
