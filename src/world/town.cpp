/*
 * Makes a town by laying out grass and trees and then stamping buildings from towntemplates onto
 * it. generate_townroom finds a place, makes the room record, copies the map square by square and
 * only then counts the room. generate_town relies on that: after a successful stamp the new room
 * is the one at roomcount - 1. A building that finds no place is left out and the town goes on
 * without it. The stairs come last, when the buildings stand.
 */
#include "world/town.h"

#include <algorithm>

#include "random/dice.h"
#include "world/doors.h"
#include "world/generate.h"
#include "world/stairs.h"
#include "world/state/level.h"

bool generate_townroom(level_type *level, int t)
{
    if (t < 0 || t >= TOWN_TEMPLATES)
        return false;
    const _Troomtemplate &tp = towntemplates[t];
    const int w = tp.sizex, h = tp.sizey;
    int x, y;
    if (!gen_buildingplace(level, w, h, 2, checkregion_inv, x, y) ||
        level->roomcount >= LEVEL_MAXROOMS)
        return false;
    // The corners are inclusive: a house 7 wide at x = 10 takes columns 10 to 16.
    _roomdef &room =
        gen_roomrecord(level, tp.name, static_cast<uint8_t>(tp.kind), x, y, x + w - 1, y + h - 1);
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            const int sx = x + i, sy = y + j;
            // The map is one string, row after row: in the 7-wide TOWN_HOUSE_S the entry at i = 2,
            // j = 5 is character 37, the '!'.
            switch (tp.map[j * w + i]) {
            case '#': set_terrain(level, sx, sy, TER_ROCK); break;
            case '=': set_terrain(level, sx, sy, TER_WATER); break;
            case '.':
            case ',': set_terrain(level, sx, sy, TER_FLOOR); break;
            case '|': set_terrain(level, sx, sy, TER_BRIDGE_NS); break;
            case '-': set_terrain(level, sx, sy, TER_BRIDGE_EW); break;
            case 'T': set_terrain(level, sx, sy, TER_TREE); break;
            case '+': door_create(level, sx, sy, false); break;
            // Both signs make a door, but this one is also recorded as the room's own door.
            case '!':
                door_create(level, sx, sy, false);
                room.doorx = static_cast<int16_t>(sx);
                room.doory = static_cast<int16_t>(sy);
                break;
            default: break; // '&': the town's ground stays
            }
        }
    level->roomcount++;
    return true;
}

bool generate_town(level_type *level)
{
    const int width = gen_minsizex() + RANDU(20);
    initlevel(level, TER_GRASS, std::min(width, LEVEL_MAXX), std::max(40, gen_minsizey()));
    create_type_random(level, TER_TREE, 150);

    generate_townroom(level, TOWN_CASTLE);
    // shoptype is set only after success; otherwise roomcount - 1 would name an earlier building,
    // or -1 on an empty list.
    if (generate_townroom(level, TOWN_BIGSHOP_S))
        level->room[level->roomcount - 1].shoptype = 3;
    if (generate_townroom(level, TOWN_SMALLSHOP_E))
        level->room[level->roomcount - 1].shoptype = SHOPTYPE_NONE;
    generate_townroom(level, TOWN_FARM);
    generate_townroom(level, TOWN_HOUSE_S);
    generate_townroom(level, TOWN_HOUSE_S);
    generate_townroom(level, TOWN_HOUSE_N);
    generate_townroom(level, TOWN_HOUSE_S);

    createstairs(level);
    return true;
}
