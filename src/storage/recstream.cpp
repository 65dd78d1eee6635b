/*
 * Writes and walks records, each a header and its payload, in one byte buffer. Reading keeps pos
 * at or below size, so size - pos cannot wrap.
 */
#include "storage/recstream.h"

// The returned pointer lies inside out.bytes: fill the payload before the next rec_add, which may
// move the buffer.
uint8_t *rec_add(rec_stream &out, uint16_t type, std::size_t n)
{
    const std::size_t at = out.bytes.size();
    out.bytes.resize(at + RECORD_HEADER_SIZE + n, 0);
    encode_header(type, out.bytes.data() + at);
    return out.bytes.data() + at + RECORD_HEADER_SIZE;
}

uint16_t rec_next(rec_source &in)
{
    const std::size_t left = in.size - in.pos;
    if (left == 0)
        return REC_END;
    if (left < RECORD_HEADER_SIZE) {
        // Using up the odd bytes makes the next call answer REC_END instead of this error again.
        in.pos = in.size;
        return REC_READERROR;
    }
    const uint16_t type = decode_header(in.buf + in.pos).type; // the version word means nothing
    in.pos += RECORD_HEADER_SIZE;
    return type;
}

const uint8_t *rec_take(rec_source &in, std::size_t n)
{
    if (in.size - in.pos < n)
        return nullptr;
    const uint8_t *at = in.buf + in.pos;
    in.pos += n;
    return at;
}
