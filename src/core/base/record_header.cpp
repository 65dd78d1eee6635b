#include "core/base/record_header.h"

#include "core/base/record_codec.h"

bool write_header(uint16_t type, int fd)
{
    if (fd < 0)
        return false;
    uint8_t buf[RECORD_HEADER_SIZE];
    rec_writer w = rec_writer_on(buf, sizeof buf);
    rec_put16(w, type);
    rec_put16(w, 1);
    return rec_complete(w) && rec_writeall(fd, buf, sizeof buf);
}

uint16_t read_header(int fd)
{
    if (fd < 0)
        return REC_READERROR;
    uint8_t buf[RECORD_HEADER_SIZE];
    const std::size_t got = rec_readall(fd, buf, sizeof buf);
    if (got == 0)
        return REC_END;
    if (got != sizeof buf)
        return REC_READERROR;
    rec_reader r = rec_reader_on(buf, sizeof buf);
    const uint16_t type = rec_get16(r);
    rec_skip(r, 2); // the count, always 1
    return rec_complete(r) ? type : static_cast<uint16_t>(REC_READERROR);
}
