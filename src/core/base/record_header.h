#pragma once
// The four-byte header in front of every stored record: its type, then a version word of 1.
#include <cstddef>
#include <cstdint>

#include "core/base/record_fields.h"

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
    // What the player learnt of the world, after the calendars in the player file.
    REC_SCROLLKIND = 0x8011,
    REC_DUNGEONVISIT = 0x8012,
    REC_LEVELVISIT = 0x8013,
};

constexpr std::size_t RECORD_HEADER_SIZE = 4;

struct record_header {
    uint16_t type;
    uint16_t version; // always 1
};

template <class Io> void fields(Io &io, io_rec<Io, record_header> &h)
{
    io.u16(h.type, h.version);
}

// Every header the game writes or reads goes through these two, on RECORD_HEADER_SIZE bytes.
void encode_header(uint16_t type, uint8_t *out);
record_header decode_header(const uint8_t *in);

// Both take an open binary file descriptor; a negative one fails at once.
bool write_header(uint16_t type, int fd);
// The record type; REC_END at the end of the file, REC_READERROR on a short read.
uint16_t read_header(int fd);
