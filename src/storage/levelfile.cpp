#include "storage/levelfile.h"

#include <vector>

#include "core/base/colour.h"
#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "storage/recstream.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/state/level.h"

namespace {

// Widths of the stored level record, in their order.
constexpr std::size_t HEAD_SIZE = 8;           // sizex, sizey, reserved word, roomcount
constexpr std::size_t RESERVED2_SIZE = 64;
constexpr std::size_t ITEMS_SIZE = 16;         // first-node pointer, weight, money, reserved
constexpr std::size_t POINTER_SIZE = 4;
constexpr std::size_t RESERVED3_SIZE = 4;
static_assert(HEAD_SIZE + LEVEL_MAXROOMS * ROOMRECORD_SIZE + RESERVED2_SIZE + ITEMS_SIZE +
                  POINTER_SIZE + LEVEL_MAXY * POINTER_SIZE + RESERVED3_SIZE ==
              LEVELRECORD_SIZE);
static_assert(sizeof(level_type::reserved2) == RESERVED2_SIZE &&
              sizeof(level_type::reserved3) == RESERVED3_SIZE);
constexpr std::size_t ROOMNAME_SIZE = sizeof(_roomdef::name);
static_assert(ROOMNAME_SIZE + 8 + 6 * 2 + POINTER_SIZE == ROOMRECORD_SIZE);

void put_square(rec_writer &w, const levelsquare &sq)
{
    rec_put16(w, sq.flags);
    rec_put16(w, sq.type);
    rec_put8(w, sq.stuck);
    rec_put8(w, sq.state);
    rec_put8(w, sq.trap);
    rec_put8(w, sq.trappower);
}

void get_square(rec_reader &r, levelsquare &sq)
{
    sq.flags = rec_get16(r);
    sq.type = rec_get16(r);
    sq.stuck = rec_get8(r);
    sq.state = rec_get8(r);
    sq.trap = rec_get8(r);
    sq.trappower = rec_get8(r);
}

void put_room(rec_writer &w, const _roomdef &room)
{
    rec_putbytes(w, room.name, ROOMNAME_SIZE);
    rec_put8(w, room.reserved1);
    rec_put8(w, room.kind);
    rec_put8(w, room.shoptype);
    rec_put8(w, room.shopname);
    rec_put8(w, room.roomflags);
    rec_put8(w, room.sellfactor);
    rec_put8(w, room.buyfactor);
    rec_put8(w, room.reserved2);
    rec_puts16(w, room.x1);
    rec_puts16(w, room.x2);
    rec_puts16(w, room.y1);
    rec_puts16(w, room.y2);
    rec_puts16(w, room.doorx);
    rec_puts16(w, room.doory);
    rec_putzeros(w, POINTER_SIZE); // keeper
}

void get_room(rec_reader &r, _roomdef &room)
{
    rec_getbytes(r, room.name, ROOMNAME_SIZE);
    room.name[ROOMNAME_SIZE - 1] = 0; // a name is at most 39 characters
    room.reserved1 = rec_get8(r);
    room.kind = rec_get8(r);
    room.shoptype = rec_get8(r);
    room.shopname = rec_get8(r);
    room.roomflags = rec_get8(r);
    room.sellfactor = rec_get8(r);
    room.buyfactor = rec_get8(r);
    room.reserved2 = rec_get8(r);
    room.x1 = rec_gets16(r);
    room.x2 = rec_gets16(r);
    room.y1 = rec_gets16(r);
    room.y2 = rec_gets16(r);
    room.doorx = rec_gets16(r);
    room.doory = rec_gets16(r);
    rec_skip(r, POINTER_SIZE);
    room.keeper = nullptr;
}

void free_rows(level_type &level)
{
    for (int y = 0; y < LEVEL_MAXY; y++) {
        level_freerow(level.loc[y]);
        level.loc[y] = nullptr;
    }
}

bool corrupted()
{
    my_printw("Level data was corrupted!\n");
    return false;
}

} // namespace

bool encode_square(const levelsquare &sq, uint8_t *out)
{
    rec_writer w = rec_writer_on(out, SQUARE_SIZE);
    put_square(w, sq);
    return rec_complete(w);
}

bool decode_square(const uint8_t *in, levelsquare &sq)
{
    rec_reader r = rec_reader_on(in, SQUARE_SIZE);
    get_square(r, sq);
    return rec_complete(r);
}

bool encode_room(const _roomdef &room, uint8_t *out)
{
    rec_writer w = rec_writer_on(out, ROOMRECORD_SIZE);
    put_room(w, room);
    return rec_complete(w);
}

bool decode_room(const uint8_t *in, _roomdef &room)
{
    rec_reader r = rec_reader_on(in, ROOMRECORD_SIZE);
    get_room(r, room);
    return rec_complete(r);
}

bool encode_levelrecord(const level_type &level, uint8_t *out)
{
    rec_writer w = rec_writer_on(out, LEVELRECORD_SIZE);
    rec_puts16(w, level.sizex);
    rec_puts16(w, level.sizey);
    rec_puts16(w, level.reserved1);
    rec_put16(w, level.roomcount);
    for (const _roomdef &room : level.room)
        put_room(w, room);
    rec_putbytes(w, level.reserved2, RESERVED2_SIZE);
    rec_putzeros(w, POINTER_SIZE); // the first floor item
    rec_put32(w, level.items.weight);
    rec_put32(w, level.items.money);
    rec_put32(w, level.items.reserved);
    rec_putzeros(w, POINTER_SIZE);              // the creature list
    rec_putzeros(w, LEVEL_MAXY * POINTER_SIZE); // the row pointers
    rec_putbytes(w, level.reserved3, RESERVED3_SIZE);
    return rec_complete(w);
}

bool decode_levelrecord(const uint8_t *in, level_type &level)
{
    rec_reader r = rec_reader_on(in, LEVELRECORD_SIZE);
    level.sizex = rec_gets16(r);
    level.sizey = rec_gets16(r);
    level.reserved1 = rec_gets16(r);
    level.roomcount = rec_get16(r);
    for (_roomdef &room : level.room)
        get_room(r, room);
    rec_getbytes(r, level.reserved2, RESERVED2_SIZE);
    rec_skip(r, POINTER_SIZE);
    level.items.first = nullptr;
    level.items.weight = rec_get32(r);
    level.items.money = rec_get32(r);
    level.items.reserved = rec_get32(r);
    rec_skip(r, POINTER_SIZE);
    level.monsters = nullptr;
    rec_skip(r, LEVEL_MAXY * POINTER_SIZE);
    for (levelsquare *&row : level.loc)
        row = nullptr;
    rec_getbytes(r, level.reserved3, RESERVED3_SIZE);
    return rec_complete(r);
}

namespace {

bool level_sizesok(const level_type *level)
{
    return level->sizex >= 0 && level->sizex <= LEVEL_MAXX && level->sizey >= 0 &&
           level->sizey <= LEVEL_MAXY;
}

std::size_t rows_size(const level_type *level)
{
    return static_cast<std::size_t>(level->sizex) * level->sizey * SQUARE_SIZE;
}

// The record and its rows, without the header.
bool put_level(const level_type *level, uint8_t *out)
{
    if (!encode_levelrecord(*level, out))
        return false;
    const std::size_t rowbytes = static_cast<std::size_t>(level->sizex) * SQUARE_SIZE;
    for (int y = 0; y < level->sizey; y++) {
        if (!level->loc[y])
            return false;
        rec_writer w = rec_writer_on(out + LEVELRECORD_SIZE + y * rowbytes, rowbytes);
        for (int x = 0; x < level->sizex; x++)
            put_square(w, level->loc[y][x]);
        if (!rec_complete(w))
            return false;
    }
    return true;
}

} // namespace

bool save_leveldata(const level_type *level, rec_stream &out)
{
    if (!level || !level_sizesok(level))
        return false;
    const std::size_t at = out.bytes.size();
    uint8_t *payload = rec_add(out, REC_LEVEL, LEVELRECORD_SIZE + rows_size(level));
    if (!put_level(level, payload)) {
        out.bytes.resize(at);
        return false;
    }
    return true;
}

bool save_leveldata(const level_type *level, int fd)
{
    if (fd < 0 || !level)
        return false;
    if (!level_sizesok(level))
        return false;
    if (!write_header(REC_LEVEL, fd)) {
        msg.newmsg("Failed writing the map header!", C_LRED_BLINK);
        return false;
    }
    std::vector<uint8_t> image(LEVELRECORD_SIZE + rows_size(level));
    return put_level(level, image.data()) && rec_writeall(fd, image.data(), image.size());
}

bool load_leveldata(level_type *level, rec_source &in)
{
    if (!level)
        return false;
    const uint8_t *record = rec_take(in, LEVELRECORD_SIZE);
    if (!record)
        return false;
    level_type fresh;
    mem_clear(&fresh, sizeof fresh);
    if (!decode_levelrecord(record, fresh))
        return corrupted();
    // Sizes beyond the record, no squares at all or more rooms than it holds: a level
    // that the rest of the game would read outside of.
    if (fresh.sizex < 1 || fresh.sizex > LEVEL_MAXX || fresh.sizey < 1 ||
        fresh.sizey > LEVEL_MAXY || fresh.roomcount > LEVEL_MAXROOMS)
        return corrupted();

    const std::size_t rowbytes = static_cast<std::size_t>(fresh.sizex) * SQUARE_SIZE;
    for (int y = 0; y < fresh.sizey; y++) {
        levelsquare *squares = level_allocrow(fresh.sizex);
        if (!squares) {
            free_rows(fresh);
            my_printw("Unable to allocate memory!\n");
            return false;
        }
        fresh.loc[y] = squares;
        const uint8_t *row = rec_take(in, rowbytes);
        if (!row) {
            free_rows(fresh);
            return false;
        }
        rec_reader r = rec_reader_on(row, rowbytes);
        for (int x = 0; x < fresh.sizex; x++) {
            get_square(r, squares[x]);
            if (squares[x].type >= TERRAIN_COUNT) {
                free_rows(fresh);
                return corrupted();
            }
        }
        if (!rec_complete(r)) {
            free_rows(fresh);
            return corrupted();
        }
    }
    freelevel(level);
    *level = fresh;
    return true;
}

bool load_leveldata(level_type *level, int fd)
{
    if (fd < 0 || !level)
        return false;
    std::vector<uint8_t> image(LEVELRECORD_SIZE);
    if (rec_readall(fd, image.data(), LEVELRECORD_SIZE) != LEVELRECORD_SIZE)
        return false;
    rec_reader r = rec_reader_on(image.data(), LEVELRECORD_SIZE);
    const int sizex = rec_gets16(r);
    const int sizey = rec_gets16(r);
    // Rows are read only for sizes the loader below accepts.
    if (sizex >= 1 && sizex <= LEVEL_MAXX && sizey >= 1 && sizey <= LEVEL_MAXY) {
        const std::size_t rows = static_cast<std::size_t>(sizex) * sizey * SQUARE_SIZE;
        image.resize(LEVELRECORD_SIZE + rows);
        if (rec_readall(fd, image.data() + LEVELRECORD_SIZE, rows) != rows)
            return false;
    }
    rec_source in = rec_source_on(image.data(), image.size());
    return load_leveldata(level, in);
}
