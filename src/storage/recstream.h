#pragma once
// Record streams in memory: a level file or the player file is built in one buffer and read
// from one, so a whole level costs one file transfer, and a reader can never step outside
// what the file held.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/record_header.h"

struct rec_stream {
    std::vector<uint8_t> bytes;
};

// Appends the header of a record and returns room for its n payload bytes (zeroed).
uint8_t *rec_add(rec_stream &out, uint16_t type, std::size_t n);

struct rec_source {
    const uint8_t *buf;
    std::size_t size;
    std::size_t pos;
};

inline rec_source rec_source_on(const uint8_t *buf, std::size_t size) { return {buf, size, 0}; }

// The next record's type: REC_END at the end of the stream, REC_READERROR when fewer than
// four bytes are left.
uint16_t rec_next(rec_source &in);
// The next n payload bytes, or null (and nothing taken) when fewer are left.
const uint8_t *rec_take(rec_source &in, std::size_t n);
