#include "storage/levelfile.h"

#include <cerrno>
#include <unistd.h>

#include "core/colour.h"
#include "core/memory.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/level.h"

namespace {

void put16(uint8_t *p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t *p, uint32_t v)
{
    for (int k = 0; k < 4; k++)
        p[k] = static_cast<uint8_t>((v >> (8 * k)) & 0xFF);
}

uint16_t get16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t get32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Offsets of the stored level record.
constexpr std::size_t OFS_ROOMS = 8;
constexpr std::size_t OFS_RESERVED2 = 1288;
constexpr std::size_t OFS_ITEMS = 1352;
constexpr std::size_t OFS_MONSTERS = 1368;
constexpr std::size_t OFS_ROWS = 1372;
constexpr std::size_t OFS_RESERVED3 = 1612;
static_assert(OFS_ROOMS + LEVEL_MAXROOMS * ROOMRECORD_SIZE == OFS_RESERVED2);
static_assert(OFS_ITEMS + 16 == OFS_MONSTERS && OFS_MONSTERS + 4 == OFS_ROWS);
static_assert(OFS_ROWS + LEVEL_MAXY * 4 == OFS_RESERVED3);
static_assert(OFS_RESERVED3 + 4 == LEVELRECORD_SIZE);

// Reads or writes all n bytes; the count actually moved otherwise.
std::size_t read_full(int fd, void *buf, std::size_t n)
{
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, static_cast<uint8_t *>(buf) + got, n - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

bool write_full(int fd, const void *buf, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = ::write(fd, static_cast<const uint8_t *>(buf) + done, n - done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        done += static_cast<std::size_t>(r);
    }
    return true;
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

void encode_square(const levelsquare &sq, uint8_t *out)
{
    put16(out, sq.flags);
    put16(out + 2, sq.type);
    out[4] = sq.stuck;
    out[5] = sq.state;
    out[6] = sq.trap;
    out[7] = sq.trappower;
}

void decode_square(const uint8_t *in, levelsquare &sq)
{
    sq.flags = get16(in);
    sq.type = get16(in + 2);
    sq.stuck = in[4];
    sq.state = in[5];
    sq.trap = in[6];
    sq.trappower = in[7];
}

void encode_room(const _roomdef &room, uint8_t *out)
{
    for (int k = 0; k < 40; k++)
        out[k] = static_cast<uint8_t>(room.name[k]);
    out[40] = room.reserved1;
    out[41] = room.kind;
    out[42] = room.shoptype;
    out[43] = room.shopname;
    out[44] = room.roomflags;
    out[45] = room.sellfactor;
    out[46] = room.buyfactor;
    out[47] = room.reserved2;
    put16(out + 48, static_cast<uint16_t>(room.x1));
    put16(out + 50, static_cast<uint16_t>(room.x2));
    put16(out + 52, static_cast<uint16_t>(room.y1));
    put16(out + 54, static_cast<uint16_t>(room.y2));
    put16(out + 56, static_cast<uint16_t>(room.doorx));
    put16(out + 58, static_cast<uint16_t>(room.doory));
    put32(out + 60, 0); // keeper
}

void decode_room(const uint8_t *in, _roomdef &room)
{
    for (int k = 0; k < 40; k++)
        room.name[k] = static_cast<char>(in[k]);
    room.name[39] = 0; // a name is at most 39 characters
    room.reserved1 = in[40];
    room.kind = in[41];
    room.shoptype = in[42];
    room.shopname = in[43];
    room.roomflags = in[44];
    room.sellfactor = in[45];
    room.buyfactor = in[46];
    room.reserved2 = in[47];
    room.x1 = static_cast<int16_t>(get16(in + 48));
    room.x2 = static_cast<int16_t>(get16(in + 50));
    room.y1 = static_cast<int16_t>(get16(in + 52));
    room.y2 = static_cast<int16_t>(get16(in + 54));
    room.doorx = static_cast<int16_t>(get16(in + 56));
    room.doory = static_cast<int16_t>(get16(in + 58));
    room.keeper = nullptr;
}

void encode_levelrecord(const level_type &level, uint8_t *out)
{
    mem_clear(out, LEVELRECORD_SIZE);
    put16(out, static_cast<uint16_t>(level.sizex));
    put16(out + 2, static_cast<uint16_t>(level.sizey));
    put16(out + 4, static_cast<uint16_t>(level.reserved1));
    put16(out + 6, level.roomcount);
    for (int r = 0; r < LEVEL_MAXROOMS; r++)
        encode_room(level.room[r], out + OFS_ROOMS + r * ROOMRECORD_SIZE);
    for (int k = 0; k < 64; k++)
        out[OFS_RESERVED2 + k] = level.reserved2[k];
    // items: first-node pointer (zero), weight, money, reserved
    put32(out + OFS_ITEMS + 4, level.items.weight);
    put32(out + OFS_ITEMS + 8, level.items.money);
    put32(out + OFS_ITEMS + 12, level.items.reserved);
    // the creature list and the row pointers stay zero
    for (int k = 0; k < 4; k++)
        out[OFS_RESERVED3 + k] = level.reserved3[k];
}

void decode_levelrecord(const uint8_t *in, level_type &level)
{
    level.sizex = static_cast<int16_t>(get16(in));
    level.sizey = static_cast<int16_t>(get16(in + 2));
    level.reserved1 = static_cast<int16_t>(get16(in + 4));
    level.roomcount = get16(in + 6);
    for (int r = 0; r < LEVEL_MAXROOMS; r++)
        decode_room(in + OFS_ROOMS + r * ROOMRECORD_SIZE, level.room[r]);
    for (int k = 0; k < 64; k++)
        level.reserved2[k] = in[OFS_RESERVED2 + k];
    level.items.first = nullptr;
    level.items.weight = get32(in + OFS_ITEMS + 4);
    level.items.money = get32(in + OFS_ITEMS + 8);
    level.items.reserved = get32(in + OFS_ITEMS + 12);
    level.monsters = nullptr;
    for (int y = 0; y < LEVEL_MAXY; y++)
        level.loc[y] = nullptr;
    for (int k = 0; k < 4; k++)
        level.reserved3[k] = in[OFS_RESERVED3 + k];
}

bool save_leveldata(const level_type *level, int fd)
{
    if (fd < 0 || !level)
        return false;
    if (level->sizex < 0 || level->sizex > LEVEL_MAXX || level->sizey < 0 ||
        level->sizey > LEVEL_MAXY)
        return false;
    if (!write_header(REC_LEVEL, fd)) {
        msg.newmsg("Failed writing the map header!", C_LRED_BLINK);
        return false;
    }
    uint8_t record[LEVELRECORD_SIZE];
    encode_levelrecord(*level, record);
    if (!write_full(fd, record, sizeof record))
        return false;
    uint8_t row[LEVEL_MAXX * SQUARE_SIZE];
    for (int y = 0; y < level->sizey; y++) {
        if (!level->loc[y])
            return false;
        for (int x = 0; x < level->sizex; x++)
            encode_square(level->loc[y][x], row + x * SQUARE_SIZE);
        if (!write_full(fd, row, level->sizex * SQUARE_SIZE))
            return false;
    }
    return true;
}

bool load_leveldata(level_type *level, int fd)
{
    if (fd < 0 || !level)
        return false;
    uint8_t record[LEVELRECORD_SIZE];
    if (read_full(fd, record, sizeof record) != sizeof record)
        return false;
    level_type fresh;
    mem_clear(&fresh, sizeof fresh);
    decode_levelrecord(record, fresh);
    // Sizes beyond the record, no squares at all or more rooms than it holds: a level
    // that the rest of the game would read outside of.
    if (fresh.sizex < 1 || fresh.sizex > LEVEL_MAXX || fresh.sizey < 1 ||
        fresh.sizey > LEVEL_MAXY || fresh.roomcount > LEVEL_MAXROOMS)
        return corrupted();

    uint8_t row[LEVEL_MAXX * SQUARE_SIZE];
    const std::size_t rowbytes = static_cast<std::size_t>(fresh.sizex) * SQUARE_SIZE;
    for (int y = 0; y < fresh.sizey; y++) {
        levelsquare *squares = level_allocrow(fresh.sizex);
        if (!squares) {
            free_rows(fresh);
            my_printw("Unable to allocate memory!\n");
            return false;
        }
        fresh.loc[y] = squares;
        if (read_full(fd, row, rowbytes) != rowbytes) {
            free_rows(fresh);
            return false;
        }
        for (int x = 0; x < fresh.sizex; x++) {
            decode_square(row + x * SQUARE_SIZE, squares[x]);
            if (squares[x].type >= TERRAIN_COUNT) {
                free_rows(fresh);
                return corrupted();
            }
        }
    }
    freelevel(level);
    *level = fresh;
    return true;
}
