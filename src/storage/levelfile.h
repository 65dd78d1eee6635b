#pragma once
// Record streams on disk: the record header and the level record with its rows.
#include <cstddef>
#include <cstdint>

#include "core/base/record_header.h"

struct level_type;
struct levelsquare;
struct _roomdef;
struct rec_stream;
struct rec_source;

constexpr std::size_t LEVELRECORD_SIZE = 1616;
constexpr std::size_t ROOMRECORD_SIZE = 64;
constexpr std::size_t SQUARE_SIZE = 8;

// The stored images (their field lists are in level_fields.h). Pointers are written as four
// zero bytes and read as null. Each is true when it ended exactly at the end of its record.
bool encode_square(const levelsquare &sq, uint8_t *out);
bool decode_square(const uint8_t *in, levelsquare &sq);
bool encode_room(const _roomdef &room, uint8_t *out);
bool decode_room(const uint8_t *in, _roomdef &room);
bool encode_levelrecord(const level_type &level, uint8_t *out);
// Fills the record fields only: the rows, items and creatures of `level` are left null.
bool decode_levelrecord(const uint8_t *in, level_type &level);
// The sizes a stored level record names, from its first LEVELSIZES_SIZE bytes.
constexpr std::size_t LEVELSIZES_SIZE = 4;
void decode_levelsizes(const uint8_t *in, int &sizex, int &sizey);

// All take an open binary file descriptor; a negative one fails at once.
bool save_leveldata(const level_type *level, int fd);
// Replaces `level` by the stored one only when the whole record and its rows were read
// and make sense; otherwise `level` is left as it was.
bool load_leveldata(level_type *level, int fd);
// The same on a record stream in memory (the header is the caller's on reading).
bool save_leveldata(const level_type *level, rec_stream &out);
bool load_leveldata(level_type *level, rec_source &in);
