/*
 * Moves integers, bytes and text between memory and record images, low byte first. Each put claims
 * its bytes through room and each get through take, which advance the position or set bad and
 * leave it where it was. Once bad is set, later non-inline calls on that cursor fail too. The two
 * file functions work on descriptors and use no cursor.
 */
#include "core/base/record_codec.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

uint8_t *room(rec_writer &w, std::size_t n)
{
    // Comparing with the space left avoids the overflow that pos + n could have; it relies on pos
    // never exceeding size.
    if (w.bad || n > w.size - w.pos) {
        w.bad = true;
        return nullptr;
    }
    uint8_t *p = w.buf + w.pos;
    w.pos += n;
    return p;
}

const uint8_t *take(rec_reader &r, std::size_t n)
{
    if (r.bad || n > r.size - r.pos) {
        r.bad = true;
        return nullptr;
    }
    const uint8_t *p = r.buf + r.pos;
    r.pos += n;
    return p;
}

} // namespace

void rec_put8(rec_writer &w, uint8_t v)
{
    if (uint8_t *p = room(w, 1))
        p[0] = v;
}

void rec_put16(rec_writer &w, uint16_t v)
{
    if (uint8_t *p = room(w, 2)) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
}

void rec_put32(rec_writer &w, uint32_t v)
{
    // 0x12345678 is stored as the bytes 78 56 34 12.
    if (uint8_t *p = room(w, 4))
        for (int k = 0; k < 4; k++)
            p[k] = static_cast<uint8_t>(v >> (8 * k));
}

void rec_putbytes(rec_writer &w, const void *src, std::size_t n)
{
    if (uint8_t *p = room(w, n); p && n)
        std::memcpy(p, src, n);
}

void rec_putzeros(rec_writer &w, std::size_t n)
{
    if (uint8_t *p = room(w, n); p && n)
        std::memset(p, 0, n);
}

uint8_t rec_get8(rec_reader &r)
{
    const uint8_t *p = take(r, 1);
    return p ? p[0] : 0;
}

uint16_t rec_get16(rec_reader &r)
{
    const uint8_t *p = take(r, 2);
    return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
}

uint32_t rec_get32(rec_reader &r)
{
    const uint8_t *p = take(r, 4);
    if (!p)
        return 0;
    // Each byte is widened to unsigned first, since p[3] << 24 as an int could reach the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void rec_getbytes(rec_reader &r, void *dst, std::size_t n)
{
    const uint8_t *p = take(r, n);
    // A failed take copies nothing, so the whole destination is zeroed rather than partly filled.
    if (p && n)
        std::memcpy(dst, p, n);
    else if (!p && n)
        std::memset(dst, 0, n);
}

void rec_gettext(rec_reader &r, char *dst, std::size_t n)
{
    if (!n)
        return;
    rec_getbytes(r, dst, n);
    dst[n - 1] = '\0';
}

void rec_skip(rec_reader &r, std::size_t n)
{
    take(r, n);
}

bool rec_writeall(int fd, const void *buf, std::size_t n)
{
    if (fd < 0)
        return false;
    const uint8_t *p = static_cast<const uint8_t *>(buf);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        // An interrupted write has moved nothing, so the same bytes are tried again.
        if (w < 0 && errno == EINTR)
            continue;
        // A zero return also fails, since retrying it could loop forever.
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::size_t rec_readall(int fd, void *buf, std::size_t n)
{
    if (fd < 0)
        return 0;
    uint8_t *p = static_cast<uint8_t *>(buf);
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, p + got, n - got);
        if (r < 0 && errno == EINTR)
            continue;
        // Zero means end of file; after an error too, the bytes already read still count.
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}
