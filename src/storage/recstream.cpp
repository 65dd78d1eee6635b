#include "storage/recstream.h"

#include "core/base/record_codec.h"

uint8_t *rec_add(rec_stream &out, uint16_t type, std::size_t n)
{
    const std::size_t at = out.bytes.size();
    out.bytes.resize(at + RECORD_HEADER_SIZE + n, 0);
    rec_writer w = rec_writer_on(out.bytes.data() + at, RECORD_HEADER_SIZE);
    rec_put16(w, type);
    rec_put16(w, 1);
    return out.bytes.data() + at + RECORD_HEADER_SIZE;
}

uint16_t rec_next(rec_source &in)
{
    const std::size_t left = in.size - in.pos;
    if (left == 0)
        return REC_END;
    if (left < RECORD_HEADER_SIZE) {
        in.pos = in.size;
        return REC_READERROR;
    }
    rec_reader r = rec_reader_on(in.buf + in.pos, RECORD_HEADER_SIZE);
    const uint16_t type = rec_get16(r);
    in.pos += RECORD_HEADER_SIZE; // the second word is always 1 and means nothing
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
