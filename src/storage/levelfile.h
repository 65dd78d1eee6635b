#pragma once
// Record streams on disk: the record header and the level record with its rows.
#include <cstddef>
#include <cstdint>

struct level_type;
struct levelsquare;
struct _roomdef;

// Record types of the header.
enum : uint16_t {
    REC_READERROR = 0,
    REC_END = 1,
    REC_INVSTART = 0x8000,
    REC_INVEND = 0x8001,
    REC_INVNODE = 0x8002,
    REC_LEVEL = 0x8003,
    REC_MONSTER = 0x8004,
    REC_PLAYER = 0x8006,
    REC_CONDITION = 0x8008,
    REC_QUEST = 0x8009,
    REC_SKILL = 0x800A,
    REC_GLOBALS = 0x800C,
    REC_PATHNODE = 0x800D,
    REC_WORLDTIME = 0x800E,
    REC_PASSEDTIME = 0x800F,
    REC_WEATHER = 0x8010,
};

constexpr std::size_t RECORD_HEADER_SIZE = 4;
constexpr std::size_t LEVELRECORD_SIZE = 1616;
constexpr std::size_t ROOMRECORD_SIZE = 64;
constexpr std::size_t SQUARE_SIZE = 8;

// The stored images. Pointers are written as four zero bytes and read as null. Each is true
// when it ended exactly at the end of its record.
bool encode_square(const levelsquare &sq, uint8_t *out);
bool decode_square(const uint8_t *in, levelsquare &sq);
bool encode_room(const _roomdef &room, uint8_t *out);
bool decode_room(const uint8_t *in, _roomdef &room);
bool encode_levelrecord(const level_type &level, uint8_t *out);
// Fills the record fields only: the rows, items and creatures of `level` are left null.
bool decode_levelrecord(const uint8_t *in, level_type &level);

// All take an open binary file descriptor; a negative one fails at once.
bool write_header(uint16_t type, int fd);
// The record type; REC_END at the end of the file, REC_READERROR on a short read.
uint16_t read_header(int fd);
bool save_leveldata(const level_type *level, int fd);
// Replaces `level` by the stored one only when the whole record and its rows were read
// and make sense; otherwise `level` is left as it was.
bool load_leveldata(level_type *level, int fd);
