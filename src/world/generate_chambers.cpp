// Chambers grown from the centre: rooms and straight corridors that call each other.
// The calls nest up to a depth of 1000, so they run on an explicit stack: a corridor
// ends in at most one further call (a loop), a room keeps its four side corridors
// on the stack. The order of random draws is that of the nested calls.
#include <vector>

#include "core/base/direction.h"
#include "random/dice.h"
#include "world/doors.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

struct ChamberCall {
    bool room; // makeroom, else makehall
    int x, y, dir, depth;
};

struct RoomFrame {
    int tx, ty, w, h, w0, h0, depth;
    int side; // the next side to start a corridor from
};

constexpr int MAXDEPTH = 1000;

// Runs a makeroom call; true when it continues as the corridor in `call`.
bool room_step(level_type *level, ChamberCall &call, std::vector<RoomFrame> &rooms)
{
    if (level->roomcount >= LEVEL_MAXROOMS || call.depth > MAXDEPTH)
        return false;
    const bool dark = RANDU(100) > 80;
    int w, h;
    do
        w = RANDU(14) + 6;
    while (w % 2);
    do
        h = RANDU(4) + 6;
    while (h % 2);
    int tx, ty;
    switch (call.dir) {
    case HEAD_NORTH: tx = call.x - w / 2; ty = call.y - h; break;
    case HEAD_EAST: tx = call.x; ty = call.y - h / 2; break;
    case HEAD_SOUTH: tx = call.x - w / 2; ty = call.y; break;
    case HEAD_WEST: tx = call.x - w; ty = call.y - h / 2; break;
    default: tx = call.x; ty = call.y; break;
    }
    if (tx == 0)
        tx = 1;
    if (ty == 0)
        ty = 1;
    // The outer ring of the level stays rock, on the right and bottom too.
    if (!checkregion(level, tx, ty, w, h) || tx + w > level->sizex - 1 ||
        ty + h > level->sizey - 1) {
        call = {false, call.x, call.y, RANDU(HEADING_COUNT), call.depth + 1};
        return true;
    }
    gen_roomrecord(level, "an ordinary room", ROOM_ORDINARY, tx, ty, tx + w - 1, ty + h - 1);
    level->roomcount++;
    for (int j = ty; j < ty + h; j++)
        for (int i = tx; i < tx + w; i++)
            gen_floor(level, i, j, dark);
    rooms.push_back({tx, ty, w, h, w - 6, h - 6, call.depth, 0});
    return false;
}

// Runs a makehall call; true when it continues as the call in `call`.
bool hall_step(level_type *level, ChamberCall &call)
{
    if (call.depth > MAXDEPTH)
        return false;
    int x = call.x, y = call.y;
    const int dir = call.dir;
    const int n = RANDU(8) + 4;
    for (int k = 0; k < n; k++) {
        x += delta_x[dir];
        y += delta_y[dir];
        if (x >= level->sizex - 1 || y >= level->sizey - 1 || x < 1 || y < 1)
            return false;
        const uint16_t t = level->loc[y][x].type;
        if (t == TER_FLOOR || t == TER_PASSAGE)
            return false;
        if (is_vertical_heading(dir)) {
            if (ispassable(level, x - 1, y) || ispassable(level, x + 1, y))
                return false;
        } else if (ispassable(level, x, y - 1) || ispassable(level, x, y + 1)) {
            return false;
        }
        set_terrain(level, x, y, TER_PASSAGE);
        if (k == 0)
            door_create(level, x, y, true);
    }
    const int r = RANDU(100);
    if (r <= 4)
        return false;
    if (r <= 50) {
        call = {true, x, y, dir, call.depth + 1};
        return true;
    }
    int nd;
    do
        nd = RANDU(HEADING_COUNT);
    while (nd == dir);
    call = {false, x, y, nd, call.depth + 1};
    return true;
}

void chambers_run(level_type *level, ChamberCall call)
{
    std::vector<RoomFrame> rooms;
    bool pending = true;
    for (;;) {
        if (pending) {
            pending = call.room ? room_step(level, call, rooms) : hall_step(level, call);
            continue;
        }
        if (rooms.empty())
            return;
        RoomFrame &f = rooms.back();
        const int d = f.depth + 1;
        switch (f.side++) {
        case HEAD_NORTH: call = {false, f.tx + RANDU(f.w0 + 4) + 1, f.ty, HEAD_NORTH, d}; break;
        case HEAD_EAST: call = {false, f.tx + f.w - 1, f.ty + RANDU(f.h0 + 4) + 1, HEAD_EAST, d}; break;
        case HEAD_SOUTH: call = {false, f.tx + RANDU(f.w0 + 4) + 1, f.ty + f.h - 1, HEAD_SOUTH, d}; break;
        case HEAD_WEST: call = {false, f.tx, f.ty + RANDU(f.h0 + 4) + 1, HEAD_WEST, d}; break;
        default: rooms.pop_back(); continue;
        }
        pending = true;
    }
}

} // namespace

void makeroom(level_type *level, int x, int y, int dir, int depth)
{
    chambers_run(level, {true, x, y, dir, depth});
}

void makehall(level_type *level, int x, int y, int dir, int depth)
{
    chambers_run(level, {false, x, y, dir, depth});
}

bool roomylevel2(level_type *level)
{
    makeroom(level, level->sizex / 2, level->sizey / 2, -1, 0);
    return true;
}
