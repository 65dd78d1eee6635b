/*
 * Turns a level into its stored image and back: a fixed-size record, then the squares row by row.
 * Both savers build that image through put_level, one inside a record stream, the other in a
 * buffer written to a descriptor. The descriptor loader reads the bytes into memory and hands them
 * to the stream loader, which checks them and builds the level apart from the caller's. Saving
 * puts the record header in front, while loading starts just after it.
 */
#include "storage/levelfile.h"

#include <vector>

#include "core/base/colour.h"
#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "storage/level_fields.h"
#include "storage/recstream.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/state/level.h"

namespace {

// Goes over every row slot, not just sizey of them, so a load that stopped halfway can be undone.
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
    return rec_encode(sq, out, SQUARE_SIZE);
}

bool decode_square(const uint8_t *in, levelsquare &sq)
{
    return rec_decode(in, SQUARE_SIZE, sq);
}

bool encode_room(const _roomdef &room, uint8_t *out)
{
    return rec_encode(room, out, ROOMRECORD_SIZE);
}

bool decode_room(const uint8_t *in, _roomdef &room)
{
    return rec_decode(in, ROOMRECORD_SIZE, room);
}

bool encode_levelrecord(const level_type &level, uint8_t *out)
{
    return rec_encode(level, out, LEVELRECORD_SIZE);
}

bool decode_levelrecord(const uint8_t *in, level_type &level)
{
    return rec_decode(in, LEVELRECORD_SIZE, level);
}

// Shares level_sizes with the full record, so the two cannot disagree on the order. The stored
// sizes are signed and come out unchecked: the caller must test their range.
void decode_levelsizes(const uint8_t *in, int &sizex, int &sizey)
{
    rec_reader r = rec_reader_on(in, LEVELSIZES_SIZE);
    field_reader io(r);
    int16_t x = 0, y = 0;
    level_sizes(io, x, y);
    sizex = x;
    sizey = y;
}

namespace {

// Must hold before rows_size or put_level runs: a negative size would become a huge byte count.
bool level_sizesok(const level_type *level)
{
    return level->sizex >= 0 && level->sizex <= LEVEL_MAXX && level->sizey >= 0 &&
           level->sizey <= LEVEL_MAXY;
}

// The cast comes first so that the whole product is a size_t; 10 by 5 squares give 400 bytes.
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
        // Each row gets a writer of its own, bounded to its slice: with sizex 10 a row is 80 bytes
        // and row 2 starts at 1616 + 160 = 1776.
        rec_writer w = rec_writer_on(out + LEVELRECORD_SIZE + y * rowbytes, rowbytes);
        for (int x = 0; x < level->sizex; x++)
            rec_write(w, level->loc[y][x]);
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
    // The old length is kept so that a failed level can be cut off again, leaving the stream's
    // earlier records as they were.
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
    // The header goes out before the level is encoded, so after a later failure the file already
    // holds it and the caller has to discard the file.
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
    // Cleared first, so that free_rows finds only null or rows allocated here, whichever step
    // fails.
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
        // Hooked in before its bytes are taken, so the failures below free this row with the
        // earlier ones.
        fresh.loc[y] = squares;
        const uint8_t *row = rec_take(in, rowbytes);
        if (!row) {
            free_rows(fresh);
            return false;
        }
        rec_reader r = rec_reader_on(row, rowbytes);
        for (int x = 0; x < fresh.sizex; x++) {
            rec_read(r, squares[x]);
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
    // Nothing can fail from here on, so the old level is given up only now. The copy hands the new
    // rows to `level`, and `fresh` must not free them.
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
    int sizex, sizey;
    decode_levelsizes(image.data(), sizex, sizey);
    // Rows are read only for sizes the loader below accepts.
    if (sizex >= 1 && sizex <= LEVEL_MAXX && sizey >= 1 && sizey <= LEVEL_MAXY) {
        const std::size_t rows = static_cast<std::size_t>(sizex) * sizey * SQUARE_SIZE;
        image.resize(LEVELRECORD_SIZE + rows);
        if (rec_readall(fd, image.data() + LEVELRECORD_SIZE, rows) != rows)
            return false;
    }
    // With sizes out of range the image is the record alone, and the loader refuses it before
    // asking for a row.
    rec_source in = rec_source_on(image.data(), image.size());
    return load_leveldata(level, in);
}
