/*
 * Moves whole buffers through a descriptor, going on after short transfers and retrying calls that
 * a signal interrupted.
 */
#include "time/stored.h"

#include <unistd.h>

#include <cerrno>

bool time_writeall(int fd, const uint8_t *buf, std::size_t n)
{
    if (fd < 0)
        return false;
    while (n > 0) {
        ssize_t w = ::write(fd, buf, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        buf += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool time_readall(int fd, uint8_t *buf, std::size_t n)
{
    if (fd < 0)
        return false;
    while (n > 0) {
        ssize_t r = ::read(fd, buf, n);
        if (r < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file: a record cut short fails, though its first bytes are
        // already in the buffer.
        if (r <= 0)
            return false;
        buf += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}
