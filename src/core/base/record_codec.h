#pragma once
// Little-endian cursors over stored record images, and whole transfers to and from files.
// A cursor never steps outside its buffer: a write or read past the end is dropped (reads
// give zeros) and marks the cursor `bad`, so one check at the end covers every field.
#include <cstddef>
#include <cstdint>

struct rec_writer {
    uint8_t *buf;
    std::size_t size;
    std::size_t pos;
    bool bad;
};

struct rec_reader {
    const uint8_t *buf;
    std::size_t size;
    std::size_t pos;
    bool bad;
};

inline rec_writer rec_writer_on(uint8_t *buf, std::size_t size) { return {buf, size, 0, false}; }
inline rec_reader rec_reader_on(const uint8_t *buf, std::size_t size) { return {buf, size, 0, false}; }

void rec_put8(rec_writer &w, uint8_t v);
void rec_put16(rec_writer &w, uint16_t v);
void rec_put32(rec_writer &w, uint32_t v);
void rec_putbytes(rec_writer &w, const void *src, std::size_t n);
void rec_putzeros(rec_writer &w, std::size_t n); // reserved words and pointer fields
// Signed fields are stored in two's complement.
inline void rec_puts16(rec_writer &w, int16_t v) { rec_put16(w, static_cast<uint16_t>(v)); }

uint8_t rec_get8(rec_reader &r);
uint16_t rec_get16(rec_reader &r);
uint32_t rec_get32(rec_reader &r);
inline int16_t rec_gets16(rec_reader &r) { return static_cast<int16_t>(rec_get16(r)); }
void rec_getbytes(rec_reader &r, void *dst, std::size_t n);
// A stored text of n bytes that may lack its terminator: the last byte always ends it.
void rec_gettext(rec_reader &r, char *dst, std::size_t n);
void rec_skip(rec_reader &r, std::size_t n);

// True when the cursor stands exactly at the end of its record and nothing overran:
// the check every encoder and decoder ends with.
inline bool rec_complete(const rec_writer &w) { return !w.bad && w.pos == w.size; }
inline bool rec_complete(const rec_reader &r) { return !r.bad && r.pos == r.size; }

// Both loop over short transfers and interrupted calls. A negative descriptor fails at once.
bool rec_writeall(int fd, const void *buf, std::size_t n);
// The count of bytes actually read: n unless the file ended or failed first.
std::size_t rec_readall(int fd, void *buf, std::size_t n);
