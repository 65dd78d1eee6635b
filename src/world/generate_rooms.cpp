// Rooms joined by corridors.
#include "core/base/direction.h"
#include "random/dice.h"
#include "world/doors.h"
#include "world/generate.h"
#include "world/state/level.h"

// Tries up to 101 random spots for a room of 6 to 19 by 6 to 9 squares, walls included. On success
// the four references describe the outer rectangle; on failure they are all zero, which roomylevel
// reads as no room.
bool createroom(level_type *level, int &x, int &y, int &w, int &h)
{
    const bool dark = RANDU(100) > 80;
    w = RANDU(14) + 6;
    h = RANDU(4) + 6;
    bool found = false;
    for (int k = 0; k < 101 && !found; k++) {
        // The tested rectangle reaches two squares past the room on each side, and these offsets
        // keep it off the border: with sizex 67 and w 10, x runs from 3 to 53 and the test covers
        // at most columns 1 to 64.
        x = RANDU(static_cast<uint16_t>(level->sizex - w - 6)) + 3;
        y = RANDU(static_cast<uint16_t>(level->sizey - h - 6)) + 3;
        found = checkregion(level, x - 2, y - 2, w + 4, h + 4);
    }
    if (!found || level->roomcount >= LEVEL_MAXROOMS) {
        x = y = w = h = 0;
        return false;
    }
    // The record takes the floor without the walls and goes into the slot at index roomcount, so
    // it must be written before the count goes up.
    gen_roomrecord(level, "an ordinary room", ROOM_ORDINARY, x + 1, y + 1, x + w - 2, y + h - 2);
    level->roomcount++;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            gen_floor(level, i, j, dark);
    // The walls of these rooms are ordinary rock.
    for (int i = x; i < x + w; i++) {
        set_terrain(level, i, y, TER_ROCK);
        set_terrain(level, i, y + h - 1, TER_ROCK);
    }
    for (int j = y; j < y + h; j++) {
        set_terrain(level, x, j, TER_ROCK);
        set_terrain(level, x + w - 1, j, TER_ROCK);
    }
    return true;
}

// Digs along the row until x equals tx, then along the column. The start square is dug too, unless
// stopatopen finds it passable already.
void carvepassage2(level_type *level, int x, int y, int tx, int ty, bool stopatopen, int dir)
{
    if (x == tx && y == ty)
        return;
    for (;;) {
        // Never dig the border, wherever the target lies.
        if (x < 1 || y < 1 || x > level->sizex - 2 || y > level->sizey - 2)
            return;
        if (stopatopen && ispassable(level, x, y))
            return;
        set_terrain(level, x, y, TER_PASSAGE);
        if (x == tx && y == ty)
            return;
        // A corridor never runs alongside open ground.
        if (is_vertical_heading(dir)) {
            // The test comes after the digging, so the last square dug touches the open ground it
            // met. It looks only to the sides, as the square behind is the corridor itself.
            if (ispassable(level, x - 1, y) || ispassable(level, x + 1, y))
                return;
        } else if (ispassable(level, x, y - 1) || ispassable(level, x, y + 1)) {
            return;
        }
        if (x < tx) {
            x++;
            dir = HEAD_EAST;
        } else if (x > tx) {
            x--;
            dir = HEAD_WEST;
        } else if (y < ty) {
            y++;
            dir = HEAD_SOUTH;
        } else {
            y--;
            dir = HEAD_NORTH;
        }
    }
}

bool roomylevel(level_type *level)
{
    int x = 0, y = 0, w = 0, h = 0;
    int px = 0, py = 0, pw = 0, ph = 0;
    // The bound is drawn again before each pass: the first four passes always run, and there are
    // never more than 19.
    for (int i = 0; i < RANDU(16) + 4; i++) {
        if (x && y && w && h) {
            px = x;
            py = y;
            pw = w;
            ph = h;
        }
        if (!createroom(level, x, y, w, h))
            continue; // the current room is all zero now; the previous one stays the partner
        if (!(px && py && pw && ph))
            continue;
        const int cx = x + w / 2, cy = y + h / 2;
        const int pcx = px + pw / 2, pcy = py + ph / 2;
        int doorx, doory, startx, starty, heading;
        const int ddx = pcx > cx ? pcx - cx : cx - pcx;
        const int ddy = pcy > cy ? pcy - cy : cy - pcy;
        // The door goes in the wall facing the partner along the longer distance, ties going
        // vertical. With x 10 and w 8, an east door is at column 17 and digging starts at 18.
        if (ddy < ddx) {
            if (pcx < cx) {
                doorx = x;
                doory = cy;
                startx = x - 1;
                starty = cy;
                heading = HEAD_WEST;
            } else {
                doorx = x + w - 1;
                doory = cy;
                startx = x + w;
                starty = cy;
                heading = HEAD_EAST;
            }
        } else if (pcy < cy) {
            doorx = cx;
            doory = y;
            startx = cx;
            starty = y - 1;
            heading = HEAD_NORTH;
        } else {
            doorx = cx;
            doory = y + h - 1;
            startx = cx;
            starty = y + h;
            heading = HEAD_SOUTH;
        }
        door_create(level, doorx, doory, true);
        carvepassage2(level, startx, starty, pcx, pcy, true, heading);
    }
    return true;
}
