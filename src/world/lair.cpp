#include "world/lair.h"

#include <cctype>

#include "core/base/direction.h"
#include "creatures/create.h"
#include "random/dice.h"
#include "world/doors.h"
#include "world/generate.h"
#include "world/state/level.h"

void lair_stamp(level_type *level, int t, int x, int y)
{
    if (t < 0 || t >= LAIR_TEMPLATES || level->roomcount >= LEVEL_MAXROOMS)
        return;
    const _Troomtemplate &tp = lairtemplates[t];
    if (x < 0 || y < 0 || x + tp.sizex > level->sizex || y + tp.sizey > level->sizey)
        return;
    _roomdef &room = gen_roomrecord(level, tp.name, static_cast<uint8_t>(tp.kind), x, y,
                                    x + tp.sizex - 1, y + tp.sizey - 1);
    if (tp.kind == ROOM_SHOP)
        room.shoptype = SHOPTYPE_NONE;

    bool unmapped = false;
    for (int j = 0; j < tp.sizey; j++) {
        for (int i = 0; i < tp.sizex; i++) {
            const char c = tp.map[j * tp.sizex + i];
            const int sx = x + i, sy = y + j;
            if (c == ',')
                unmapped = true;
            else if (c == '.')
                unmapped = false;
            set_terrain(level, sx, sy, TER_FLOOR);
            levelsquare &sq = level->loc[sy][sx];
            if (unmapped)
                sq.flags |= SQ_UNMAPPED;
            // Every square of the lair carries the mark, so that its corridor, should it
            // wander back, goes on through the lair instead of ending in it.
            sq.stuck = LAIR_MARK;
            switch (c) {
            case '#':
                set_terrain(level, sx, sy, TER_ROCK);
                break;
            case '&':
                set_terrain(level, sx, sy, TER_ROCK);
                sq.flags |= SQ_UNMAPPED;
                break;
            case '!':
                door_create(level, sx, sy, false);
                sq.stuck = 0;
                room.doorx = static_cast<int16_t>(sx);
                room.doory = static_cast<int16_t>(sy);
                break;
            default:
                // '?' asks for no race the table has, so it gives a random one.
                if (c == '?' || std::isalpha(static_cast<unsigned char>(c)))
                    monster_add(level, sx, sy, c);
                break;
            }
        }
    }
}

void makehall_only(level_type *level, int x, int y, int dir)
{
    int run = RANDU(20) + 10;
    for (int budget = LAIR_WALKSTEPS; budget > 0; budget--) {
        const int nx = x + delta_x[dir];
        const int ny = y + delta_y[dir];
        if (nx < 1 || ny < 1 || nx > level->sizex - 3 || ny > level->sizey - 3) {
            dir = RANDU(HEADING_COUNT);
            continue;
        }
        levelsquare &sq = level->loc[ny][nx];
        if (sq.flags & SQ_OPEN) {
            if (sq.stuck != LAIR_MARK) {
                // The rest of the level: the last square dug becomes its door.
                door_create(level, x, y, true);
                return;
            }
            dir = RANDU(HEADING_COUNT);
            x = nx;
            y = ny;
            continue;
        }
        // Digging through a door or wall leaves a plain passage, with what the square remembers.
        sq.stuck = LAIR_MARK;
        sq.type = TER_PASSAGE;
        sq.flags = static_cast<uint16_t>((sq.flags & ~SQ_TERRAINBITS) | terrains[TER_PASSAGE].flags);
        x = nx;
        y = ny;
        if (--run == 0) {
            run = RANDU(20) + 10;
            dir = RANDU(HEADING_COUNT);
        }
    }
}

bool generatelair(level_type *level)
{
    const int count = count_lairtemplates();
    const int t = RANDU(static_cast<uint16_t>(count));
    const int w = lairtemplates[t].sizex;
    const int h = lairtemplates[t].sizey;
    int x, y;
    if (!gen_buildingplace(level, w, h, 1, checkregion, x, y) || level->roomcount >= LEVEL_MAXROOMS)
        return false;
    lair_stamp(level, t, x, y);
    const _roomdef &room = level->room[level->roomcount];
    makehall_only(level, room.doorx, room.doory, lairtemplates[t].side);
    // The mark is scratch; only stuck doors keep a value there (secret ones too).
    for (int j = 0; j < level->sizey; j++)
        for (int i = 0; i < level->sizex; i++) {
            levelsquare &sq = level->loc[j][i];
            const bool door = (sq.flags & SQ_DOOR) || sq.type == TER_SECRETDOOR;
            if (!(door && (sq.state & DOOR_STUCK)))
                sq.stuck = 0;
        }
    level->roomcount++;
    return true;
}
