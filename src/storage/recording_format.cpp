/*
 * Turns a game recording into bytes and back. encode_event appends one event to a buffer and
 * read_event parses the same layout, so the two have to change together. Both carry one running
 * FNV-1a hash from event to event, which read_recording starts from the header bytes; events must
 * therefore be written and read in file order. read_recording refuses the whole recording for a
 * bad header, but for a fault among the events it keeps those before it and says why it stopped.
 */
#include "storage/recording_format.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace {

// Seven bits a byte, lowest first. 300 gives 0xAC (its low bits 0x2C with the top bit set), then
// 0x02.
void put_number(std::vector<uint8_t> &out, uint64_t v)
{
    // The test stands at the end so that zero still writes one byte.
    do {
        uint8_t b = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
        if (v)
            b |= 0x80;
        out.push_back(b);
    } while (v);
}

// Shifting rather than copying memory gives the same bytes on a machine of either byte order.
void put_le(std::vector<uint8_t> &out, uint64_t v, int bytes)
{
    for (int k = 0; k < bytes; k++)
        out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// A cursor over the events; every read past the end or out of its range marks it bad.
struct event_reader {
    const uint8_t *data;
    std::size_t size;
    std::size_t pos;
    bool bad = false;
    const char *what = nullptr; // the fault, when bad

    // The first reason is kept, since later faults usually follow from it. The result is false so
    // that a caller can fail and return in one statement.
    bool fail(const char *why)
    {
        if (!bad)
            what = why;
        bad = true;
        return false;
    }
    // Past the end it gives 0 and leaves `pos` alone, so `pos` stays within `size`; callers must
    // look at `bad` before they trust the value.
    uint8_t byte()
    {
        if (pos >= size) {
            fail("it is cut short");
            return 0;
        }
        return data[pos++];
    }
    // A short read fills the missing bytes with zeros, so several fields can be read in a row and
    // `bad` tested once after them.
    uint64_t le(int bytes)
    {
        uint64_t v = 0;
        for (int k = 0; k < bytes; k++)
            v |= static_cast<uint64_t>(byte()) << (8 * k);
        return v;
    }
    // At most five bytes: the numbers stored are below 2^32.
    uint32_t number(uint64_t max)
    {
        // Five groups carry 35 bits. The wider type keeps those above 32, so that an oversized
        // number meets the range test and is not cut down to a valid one.
        uint64_t v = 0;
        for (int k = 0; k < 5; k++) {
            const uint8_t b = byte();
            v |= static_cast<uint64_t>(b & 0x7F) << (7 * k);
            if (!(b & 0x80)) {
                // A last byte of zero adds nothing: 0x85 0x00 would be a second spelling of 5.
                // Refusing it leaves each number one encoding.
                if (k > 0 && b == 0)
                    fail("a number is written too long");
                else if (v > max)
                    fail("a number is out of range");
                return static_cast<uint32_t>(v);
            }
        }
        fail("a number is too long");
        return 0;
    }
};

// On false the reason is in `r` and `e` may be half filled. The caller has to stop there, as the
// start of the next event is not known.
bool read_event(event_reader &r, uint32_t &hash, recording_event &e)
{
    const std::size_t start = r.pos;
    const uint8_t kind = r.byte();
    // At the end of the data `kind` is 0 and fails here too, but the reason byte() gave stands.
    if (kind < RECORDED_KEY || kind > RECORDED_END)
        return r.fail("an event is of no known kind");
    e = recording_event{};
    e.kind = static_cast<recording_kind>(kind);
    e.delta_ms = r.number(0xFFFFFFFFu);
    switch (e.kind) {
    case RECORDED_KEY:
        e.key = static_cast<int>(r.number(RECORDING_MAXKEY));
        e.screen = static_cast<uint32_t>(r.le(4));
        break;
    case RECORDED_RESIZE:
        e.cols = static_cast<uint16_t>(r.le(2));
        e.lines = static_cast<uint16_t>(r.le(2));
        e.screen = static_cast<uint32_t>(r.le(4));
        // The same range, 1 to 1000, that read_recording asks of the header.
        if (!r.bad && (e.cols == 0 || e.lines == 0 || e.cols > 1000 || e.lines > 1000))
            return r.fail("a resize is to an impossible size");
        break;
    case RECORDED_INTERRUPT:
    case RECORDED_HANGUP:
        e.screen = static_cast<uint32_t>(r.le(4));
        break;
    case RECORDED_CLOCK:
        e.clock = r.le(8);
        break;
    case RECORDED_FILE: {
        const uint8_t mode = r.byte();
        if (!r.bad && (mode < OUTSIDE_CONTENT || mode > OUTSIDE_CHECK))
            return r.fail("a file is held in no known way");
        e.mode = static_cast<outside_mode>(mode);
        const uint8_t present = r.byte();
        if (!r.bad && present > 1)
            return r.fail("a file is neither there nor missing");
        e.present = present == 1;
        const uint32_t len = r.number(RECORDING_MAXPATH);
        // `pos` never passes `size`, so the subtraction cannot wrap; the same test guards the
        // content below.
        if (r.bad || len > r.size - r.pos)
            return r.fail("it is cut short");
        e.path.assign(reinterpret_cast<const char *>(r.data + r.pos), len);
        r.pos += len;
        if (e.path.empty() || e.path.find('\0') != std::string::npos)
            return r.fail("a file has no good name");
        // A missing file, or one held for its presence alone, has no further bytes. encode_event
        // makes the same choice.
        if (e.mode == OUTSIDE_CONTENT && e.present) {
            const uint32_t n = r.number(RECORDING_MAXFILE);
            if (r.bad || n > r.size - r.pos)
                return r.fail("it is cut short");
            e.content.assign(r.data + r.pos, r.data + r.pos + n);
            r.pos += n;
        } else if (e.mode == OUTSIDE_CHECK && e.present) {
            e.size = static_cast<uint32_t>(r.le(4));
            e.hash = static_cast<uint32_t>(r.le(4));
        }
        break;
    }
    case RECORDED_END:
        break;
    }
    if (r.bad)
        return false;
    // The check byte itself stays out of the hash. As the hash runs on from the header and the
    // earlier events, an event can be checked only after all those before it.
    hash = fnv1a(r.data + start, r.pos - start, hash);
    const uint8_t check = r.byte();
    if (r.bad)
        return false;
    if (check != (hash & 0xFF))
        return r.fail("an event is damaged");
    return true;
}

} // namespace

// Hashing a block in two calls, the first result handed to the second, equals hashing it in one.
uint32_t fnv1a(const uint8_t *data, std::size_t n, uint32_t hash)
{
    for (std::size_t k = 0; k < n; k++) {
        hash ^= data[k];
        hash *= 16777619u;
    }
    return hash;
}

// 13 bytes make one step of eight and one of the remaining five. A short tail is mixed
// differently, which is why only the last piece may have one.
uint64_t file_hash_add(uint64_t hash, const uint8_t *data, std::size_t n)
{
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        // The bytes in little-endian order whatever the machine's.
        uint64_t w;
        // Copied because `data` need not be aligned for a 64-bit read.
        std::memcpy(&w, data + k, sizeof w);
        if constexpr (std::endian::native == std::endian::big)
            w = __builtin_bswap64(w);
        hash = (hash ^ w) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    if (k < n) {
        // The tail is padded with zeros, so a file ending in zero bytes can pack to the same word
        // as a shorter one; the size given to file_hash_end tells them apart.
        uint64_t w = 0;
        for (int b = 0; k < n; k++, b++)
            w |= static_cast<uint64_t>(data[k]) << (8 * b);
        hash = (hash ^ w) * 0xC4CEB9FE1A85EC53ull;
        hash ^= hash >> 32;
    }
    return hash;
}

uint32_t file_hash_end(uint64_t hash, uint64_t size)
{
    hash = (hash ^ size) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 29;
    // Folds the upper half into the lower, so that the 32 bits kept depend on both.
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// `out` needs room for RECORDING_HEADER_SIZE bytes: 8 + 6 + 2 + 12 + 124 = 152 by the field list.
void encode_recording_header(const recording_header &h, uint8_t *out)
{
    rec_encode(h, out, RECORDING_HEADER_SIZE);
}

void encode_event(const recording_event &e, uint32_t &hash, std::vector<uint8_t> &out)
{
    // `out` may already hold earlier events; only the bytes from here on are hashed.
    const std::size_t start = out.size();
    out.push_back(e.kind);
    put_number(out, e.delta_ms);
    switch (e.kind) {
    case RECORDED_KEY:
        // Held to 16 bits, the most the reader accepts: a key of -1 is stored as 65535.
        put_number(out, static_cast<uint32_t>(e.key) & RECORDING_MAXKEY);
        put_le(out, e.screen, 4);
        break;
    case RECORDED_RESIZE:
        put_le(out, e.cols, 2);
        put_le(out, e.lines, 2);
        put_le(out, e.screen, 4);
        break;
    case RECORDED_INTERRUPT:
    case RECORDED_HANGUP:
        put_le(out, e.screen, 4);
        break;
    case RECORDED_CLOCK:
        put_le(out, e.clock, 8);
        break;
    case RECORDED_FILE: {
        out.push_back(e.mode);
        out.push_back(e.present ? 1 : 0);
        const std::size_t len = e.path.size() < RECORDING_MAXPATH ? e.path.size() : RECORDING_MAXPATH;
        put_number(out, len);
        out.insert(out.end(), e.path.begin(), e.path.begin() + static_cast<std::ptrdiff_t>(len));
        if (e.mode == OUTSIDE_CONTENT && e.present) {
            // Written whole, unlike the name. The reader refuses more than RECORDING_MAXFILE
            // bytes, so the caller must stay within that.
            put_number(out, e.content.size());
            out.insert(out.end(), e.content.begin(), e.content.end());
        } else if (e.mode == OUTSIDE_CHECK && e.present) {
            put_le(out, e.size, 4);
            put_le(out, e.hash, 4);
        }
        break;
    }
    case RECORDED_END:
        break;
    }
    hash = fnv1a(out.data() + start, out.size() - start, hash);
    out.push_back(static_cast<uint8_t>(hash & 0xFF));
}

const char *event_kind_name(recording_kind kind)
{
    switch (kind) {
    case RECORDED_KEY:
        return "key";
    case RECORDED_RESIZE:
        return "resize";
    case RECORDED_INTERRUPT:
        return "interrupt";
    case RECORDED_HANGUP:
        return "hang-up";
    case RECORDED_CLOCK:
        return "clock reading";
    case RECORDED_FILE:
        return "file";
    case RECORDED_END:
        return "end";
    }
    return "event";
}

// Zeros to the end: the room a killed game had reserved and not written. No event begins
// with a zero.
static bool unwritten(const uint8_t *data, std::size_t from, std::size_t size)
{
    // A real event begins with a nonzero kind, so the scan ends at its first byte and costs little
    // for each event.
    for (std::size_t k = from; k < size; k++)
        if (data[k] != 0)
            return false;
    return true;
}

// True means the header was good, not that the events were whole: the caller must look at
// `out.fault` as well.
bool read_recording(const uint8_t *data, std::size_t size, const char *version, recording_contents &out,
                    std::string &why)
{
    out = recording_contents{};
    why.clear();
    if (!data || size < sizeof RECORDING_MAGIC || std::memcmp(data, RECORDING_MAGIC, sizeof RECORDING_MAGIC) != 0) {
        why = "This is no recording of Legend of Morvane.";
        return false;
    }
    if (size < RECORDING_HEADER_SIZE) {
        why = "The recording is cut short inside its header.";
        return false;
    }
    rec_reader hr = rec_reader_on(data, RECORDING_HEADER_SIZE);
    rec_read(hr, out.header);
    const recording_header &h = out.header;
    char text[200];
    if (h.format < 1 || h.format > RECORDING_FORMAT) {
        std::snprintf(text, sizeof text, "The recording is of format %u; this game replays formats 1 to %u only.",
                      h.format, RECORDING_FORMAT);
        why = text;
        return false;
    }
    // A null `version` skips the comparison.
    if (version && std::strcmp(h.version, version) != 0) {
        std::snprintf(text, sizeof text, "The recording was made by another version of the game (%s).", h.version);
        why = text;
        return false;
    }
    if (h.cols == 0 || h.lines == 0 || h.cols > 1000 || h.lines > 1000 || (h.flags & ~(RECORDING_ANIMATED | RECORDING_DEBUG))) {
        why = "The recording's header is damaged.";
        return false;
    }
    // A writer must start its running hash the same way, or the first event already fails its
    // check.
    uint32_t hash = fnv1a(data, RECORDING_HEADER_SIZE);
    event_reader r{data, size, RECORDING_HEADER_SIZE};
    while (r.pos < size && !unwritten(data, r.pos, size)) {
        recording_event e;
        if (!read_event(r, hash, e))
            break;
        if (e.kind == RECORDED_KEY)
            out.keys++;
        const bool end = e.kind == RECORDED_END;
        out.events.push_back(std::move(e));
        // Only unwritten zeros may follow the end event. A recording without one is accepted with
        // no fault, as a game that was killed leaves it.
        if (end && r.pos < size && !unwritten(data, r.pos, size)) {
            r.fail("something follows its end");
            break;
        }
    }
    if (r.bad) {
        // Counts the keys kept: with the third key event damaged it says "after key 2".
        std::snprintf(text, sizeof text, "The recording is damaged after key %zu (%s).", out.keys, r.what);
        out.fault = text;
    }
    return true;
}
