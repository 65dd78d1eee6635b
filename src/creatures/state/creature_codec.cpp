// Stored images of the creature records, through their field lists.
#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "creatures/state/creature.h"
#include "creatures/state/creature_fields.h"

void hpslot_put(rec_writer &w, const _hpslot &slot)
{
    rec_write(w, slot);
}

void hpslot_get(rec_reader &r, _hpslot &slot)
{
    rec_read(r, slot);
}

bool levmonster_encode(const _levmonster &m, uint8_t *buf, std::size_t size)
{
    return size == LEVMONSTER_RECORD_SIZE && rec_encode(m, buf, size);
}

bool levmonster_encode_saved(const _levmonster &m, uint8_t *buf, std::size_t size)
{
    _levmonster stored = m;
    stored.itemx = m.target ? m.target->x : int16_t{0};
    stored.itemy = m.target ? m.target->y : int16_t{0};
    return levmonster_encode(stored, buf, size);
}

namespace {

// The record is cleared first, so a refused buffer leaves nothing behind either.
template <class T> bool decode_cleared(const uint8_t *buf, std::size_t size, std::size_t want, T &t)
{
    mem_clear(&t, sizeof t);
    if (!buf || size != want)
        return false;
    rec_reader r = rec_reader_on(buf, size);
    rec_read(r, t);
    return rec_complete(r);
}

} // namespace

bool levmonster_decode(const uint8_t *buf, std::size_t size, _levmonster &m)
{
    return decode_cleared(buf, size, LEVMONSTER_RECORD_SIZE, m);
}

bool smonster_encode(const _Smonster &info, uint8_t *buf, std::size_t size)
{
    return size == SMONSTER_RECORD_SIZE && rec_encode(info, buf, size);
}

bool smonster_decode(const uint8_t *buf, std::size_t size, _Smonster &info)
{
    return decode_cleared(buf, size, SMONSTER_RECORD_SIZE, info);
}
