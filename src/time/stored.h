#pragma once
// Little-endian field writers and whole-buffer file I/O for the clock and weather records.
#include <cstddef>
#include <cstdint>

inline void time_put16(uint8_t *p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void time_put32(uint8_t *p, uint32_t v)
{
    for (int k = 0; k < 4; k++)
        p[k] = static_cast<uint8_t>(v >> (8 * k));
}

inline uint16_t time_get16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t time_get32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Both loop over short transfers; true only when all n bytes went through.
bool time_writeall(int fd, const uint8_t *buf, std::size_t n);
bool time_readall(int fd, uint8_t *buf, std::size_t n);
