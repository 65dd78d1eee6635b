/*
 * Turns a record type into its header bytes and back, in memory or on a file descriptor; the
 * descriptor versions go through the in-memory ones, so both share one byte layout.
 */
#include "core/base/record_header.h"

#include "core/base/record_codec.h"

void encode_header(uint16_t type, uint8_t *out)
{
    rec_encode(record_header{type, 1}, out, RECORD_HEADER_SIZE);
}

record_header decode_header(const uint8_t *in)
{
    record_header h{};
    rec_decode(in, RECORD_HEADER_SIZE, h);
    return h;
}

bool write_header(uint16_t type, int fd)
{
    if (fd < 0)
        return false;
    uint8_t buf[RECORD_HEADER_SIZE];
    encode_header(type, buf);
    return rec_writeall(fd, buf, sizeof buf);
}

uint16_t read_header(int fd)
{
    if (fd < 0)
        return REC_READERROR;
    uint8_t buf[RECORD_HEADER_SIZE];
    const std::size_t got = rec_readall(fd, buf, sizeof buf);
    // Nothing read counts as the end; 1 to 3 bytes are a header cut short.
    if (got == 0)
        return REC_END;
    if (got != sizeof buf)
        return REC_READERROR;
    return decode_header(buf).type; // the version word is always 1 and means nothing
}
