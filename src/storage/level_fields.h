#pragma once
// The stored layouts of the level record, its rooms and its squares.
#include "core/base/record_fields.h"
#include "items/state/item_fields.h"
#include "world/state/level.h"

// 8 bytes.
template <class Io> void fields(Io &io, io_rec<Io, levelsquare> &sq)
{
    io.u16(sq.flags, sq.type);
    io.u8(sq.stuck, sq.state, sq.trap, sq.trappower);
}

// 64 bytes; a name is at most 39 characters.
template <class Io> void fields(Io &io, io_rec<Io, _roomdef> &room)
{
    io.text(room.name);
    io.u8(room.reserved1, room.kind, room.shoptype, room.shopname, room.roomflags, room.sellfactor,
          room.buyfactor, room.reserved2);
    io.s16(room.x1, room.x2, room.y1, room.y2, room.doorx, room.doory);
    io.zeros(room.keeper);
}

// The sizes open the record: a reader that needs only them takes its first four bytes.
template <class Io> void level_sizes(Io &io, io_rec<Io, int16_t> &sizex, io_rec<Io, int16_t> &sizey)
{
    io.s16(sizex, sizey);
}

// 1616 bytes; the squares follow it row by row.
template <class Io> void fields(Io &io, io_rec<Io, level_type> &level)
{
    level_sizes(io, level.sizex, level.sizey);
    io.s16(level.reserved1);
    io.u16(level.roomcount);
    io.record(level.room);
    io.u8(level.reserved2);
    io.record(level.items);
    io.zeros(level.monsters, level.loc);
    io.u8(level.reserved3);
}
