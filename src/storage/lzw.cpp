#include "storage/lzw.h"

#include <unistd.h>

#include <cstring>
#include <new>

#include "core/base/record_codec.h"
#include "storage/directories.h"
#include "ui/screen.h"

namespace {

// Output is gathered and handed on in blocks of this size; the slack holds the longest
// string one code can stand for, so a code is always written whole.
constexpr std::size_t OUTBLOCK = 64 * 1024;
constexpr std::size_t LONGEST_STRING = LZW_LASTCODE - LZW_FIRSTCODE + 2;

// The dictionary of the coder as a hash of (prefix code, byte) -> code. Any lookup gives
// the same codes, since the entries and their order are fixed by the format; this one
// keeps the key and the code in one word, and its hash is a few shifts long, as every
// input byte waits on the lookup before it.
constexpr unsigned HASHBITS = 14;
constexpr uint32_t HASHSIZE = 1u << HASHBITS;
static_assert(HASHSIZE > 2 * (LZW_LASTCODE - LZW_FIRSTCODE + 1));

struct lzw_encoder {
    uint32_t dict_code[HASHSIZE]; // (prefix << 8 | byte) << 12 | code; 0 is a free slot
    // Per code the entry last found after it: (byte + 256) << 12 | code, 0 for none. Long
    // strings mostly go on the way they went before and skip the hash; single bytes go
    // on in too many ways for it to pay.
    uint32_t recent[LZW_END];
    unsigned next_code;
    int string; // the code of the string matched so far; -1 before the first byte
    uint32_t bit_buffer;
    unsigned bit_count;
    std::size_t outlen;
    uint8_t out[OUTBLOCK + 16];
};

// The decoder keeps the recent output: a code's string is copied from where it last came
// out, while that lies in the window, and only otherwise spelt out from its prefix chain.
constexpr std::size_t WINDOW = 256 * 1024;
constexpr std::size_t COPY_CHUNK = 16;

struct lzw_decoder {
    uint16_t dict_prefix[LZW_END];
    uint8_t dict_append[LZW_END];
    uint16_t length[LZW_END]; // of the string each code stands for
    uint64_t last_at[LZW_END]; // where that string last came out, counted from the start
    unsigned next_code;
    int old; // the previous code; -1 before the first
    uint8_t character; // the first byte of the previous string
    uint64_t old_at; // where the previous string came out
    uint32_t bit_buffer;
    unsigned bit_count;
    enum { RUNNING, ENDED, CORRUPT } state;
    uint64_t base; // the output position of out[0]
    std::size_t outlen; // bytes in `out`
    std::size_t handed; // of those, already handed on
    // The window, a block of new output, the longest string and the overrun of a chunked copy.
    uint8_t out[WINDOW + OUTBLOCK + LONGEST_STRING + COPY_CHUNK];
};

void encoder_init(lzw_encoder &e)
{
    for (uint32_t &slot : e.dict_code)
        slot = 0;
    for (uint32_t &r : e.recent)
        r = 0;
    e.next_code = LZW_FIRSTCODE;
    e.string = -1;
    e.bit_buffer = 0;
    e.bit_count = 0;
    e.outlen = 0;
}

inline uint32_t hash_of(uint32_t key)
{
    return (((key & 0xFF) << 6) ^ (key >> 8) ^ ((key >> 8) << 2)) & (HASHSIZE - 1);
}

inline void output_code(lzw_encoder &e, unsigned code)
{
    e.bit_buffer |= static_cast<uint32_t>(code) << (20 - e.bit_count);
    e.bit_count += 12;
    while (e.bit_count >= 8) {
        e.out[e.outlen++] = static_cast<uint8_t>(e.bit_buffer >> 24);
        e.bit_buffer <<= 8;
        e.bit_count -= 8;
    }
}

template <class Flush>
bool encoder_flush(lzw_encoder &e, Flush &flush)
{
    const bool ok = e.outlen == 0 || flush(e.out, e.outlen);
    e.outlen = 0;
    return ok;
}

template <class Flush>
bool encode_block(lzw_encoder &e, const uint8_t *in, std::size_t n, Flush &flush)
{
    std::size_t k = 0;
    if (e.string < 0) {
        if (n == 0)
            return true;
        e.string = in[0];
        k = 1;
    }
    // The state lives in locals through the loop: stores to the output bytes could
    // otherwise alias it and force a reload at every step.
    uint32_t string = static_cast<uint32_t>(e.string);
    uint32_t *const dict = e.dict_code;
    uint32_t *const recent = e.recent;
    unsigned next_code = e.next_code;
    uint32_t bits = e.bit_buffer;
    unsigned count = e.bit_count;
    uint8_t *out = e.out + e.outlen;
    for (; k < n; k++) {
        const uint8_t c = in[k];
        const uint32_t r = recent[string];
        if (string >= LZW_FIRSTCODE && (r >> 12) == c + 256u) {
            string = r & 0xFFF;
            continue;
        }
        const uint32_t key = string << 8 | c;
        uint32_t index = hash_of(key);
        uint32_t slot;
        while ((slot = dict[index]) != 0 && (slot >> 12) != key)
            index = (index + 1) & (HASHSIZE - 1);
        if (slot != 0) {
            recent[string] = (c + 256u) << 12 | (slot & 0xFFF);
            string = slot & 0xFFF;
            continue;
        }
        // When the dictionary is full the coder goes on with the entries it has.
        if (next_code <= LZW_LASTCODE) {
            recent[string] = (c + 256u) << 12 | next_code;
            dict[index] = key << 12 | next_code++;
        }
        bits |= string << (20 - count);
        count += 12;
        while (count >= 8) {
            *out++ = static_cast<uint8_t>(bits >> 24);
            bits <<= 8;
            count -= 8;
        }
        string = c;
        if (out >= e.out + OUTBLOCK) {
            e.outlen = static_cast<std::size_t>(out - e.out);
            if (!encoder_flush(e, flush))
                return false;
            out = e.out;
        }
    }
    e.string = static_cast<int>(string);
    e.next_code = next_code;
    e.bit_buffer = bits;
    e.bit_count = count;
    e.outlen = static_cast<std::size_t>(out - e.out);
    return true;
}

template <class Flush>
bool encode_finish(lzw_encoder &e, Flush &flush)
{
    if (e.string < 0)
        return false;
    output_code(e, static_cast<unsigned>(e.string));
    output_code(e, LZW_END);
    output_code(e, 0);
    return encoder_flush(e, flush);
}

void decoder_init(lzw_decoder &d)
{
    for (unsigned c = 0; c < LZW_FIRSTCODE; c++)
        d.length[c] = 1;
    d.next_code = LZW_FIRSTCODE;
    d.old = -1;
    d.character = 0;
    d.old_at = 0;
    d.bit_buffer = 0;
    d.bit_count = 0;
    d.state = lzw_decoder::RUNNING;
    d.base = 0;
    d.outlen = 0;
    d.handed = 0;
}

// Writes the string of `code` (len bytes) at p, which lies beyond every earlier output.
inline void put_string(const lzw_decoder &d, unsigned code, uint8_t *p, unsigned len)
{
    if (code < LZW_FIRSTCODE) {
        *p = static_cast<uint8_t>(code);
        return;
    }
    if (d.last_at[code] >= d.base) {
        // The source ends at or before p, so the bytes that matter are read before any
        // chunk overwrites them; what a chunk carries past len (bytes not yet written,
        // never used) is overwritten later.
        const uint8_t *src = d.out + (d.last_at[code] - d.base);
        for (unsigned k = 0; k < len; k += COPY_CHUNK) {
            uint8_t chunk[COPY_CHUNK];
            std::memcpy(chunk, src + k, COPY_CHUNK);
            std::memcpy(p + k, chunk, COPY_CHUNK);
        }
        return;
    }
    // Every entry's prefix is an older code, so the walk ends on a single byte after
    // exactly len steps, from the last byte back to the first.
    uint8_t *q = p + len - 1;
    while (code >= LZW_FIRSTCODE) {
        *q-- = d.dict_append[code];
        code = d.dict_prefix[code];
    }
    *q = static_cast<uint8_t>(code);
}

inline void decode_code(lzw_decoder &d, unsigned code)
{
    const uint64_t here = d.base + d.outlen;
    if (d.old < 0) {
        // The first code is a byte of its own: the coder never starts with anything else.
        if (code >= LZW_FIRSTCODE) {
            d.state = lzw_decoder::CORRUPT;
            return;
        }
        d.out[d.outlen++] = static_cast<uint8_t>(code);
        d.old = static_cast<int>(code);
        d.old_at = here;
        d.character = static_cast<uint8_t>(code);
        return;
    }
    if (code == LZW_END) {
        d.state = lzw_decoder::ENDED;
        return;
    }
    // The code being defined right now is the newest one that can come; anything past
    // it names an entry neither side has made.
    if (code > d.next_code) {
        d.state = lzw_decoder::CORRUPT;
        return;
    }
    const unsigned old = static_cast<unsigned>(d.old);
    uint8_t *p = d.out + d.outlen;
    unsigned len;
    if (code == d.next_code) {
        // The previous string and its own first byte.
        len = d.length[old] + 1u;
        put_string(d, old, p, len - 1);
        p[len - 1] = d.character;
    } else {
        len = d.length[code];
        put_string(d, code, p, len);
    }
    d.character = p[0];
    d.outlen += len;
    if (d.next_code <= LZW_LASTCODE) {
        // The new entry is the previous string and this one's first byte: both came out
        // one after the other.
        d.dict_prefix[d.next_code] = static_cast<uint16_t>(old);
        d.dict_append[d.next_code] = d.character;
        d.length[d.next_code] = static_cast<uint16_t>(d.length[old] + 1u);
        d.last_at[d.next_code] = d.old_at;
        d.next_code++;
    }
    if (code >= LZW_FIRSTCODE)
        d.last_at[code] = here;
    d.old = static_cast<int>(code);
    d.old_at = here;
}

// Hands on the new output; with `keep` the last WINDOW bytes stay for the copies.
template <class Flush>
bool decoder_flush(lzw_decoder &d, Flush &flush, bool keep)
{
    const bool ok = d.outlen == d.handed || flush(d.out + d.handed, d.outlen - d.handed);
    d.handed = d.outlen;
    if (keep && d.outlen > WINDOW) {
        const std::size_t drop = d.outlen - WINDOW;
        std::memmove(d.out, d.out + drop, WINDOW);
        d.base += drop;
        d.outlen = d.handed = WINDOW;
    }
    return ok;
}

// False when the output could not be handed on; the data's own faults set `state`.
template <class Flush>
bool decode_block(lzw_decoder &d, const uint8_t *in, std::size_t n, Flush &flush)
{
    for (std::size_t k = 0; k < n && d.state == lzw_decoder::RUNNING; k++) {
        d.bit_buffer = d.bit_buffer << 8 | in[k];
        d.bit_count += 8;
        if (d.bit_count < 12)
            continue;
        d.bit_count -= 12;
        decode_code(d, (d.bit_buffer >> d.bit_count) & 0xFFF);
        if (d.outlen >= WINDOW + OUTBLOCK && !decoder_flush(d, flush, true))
            return false;
    }
    return decoder_flush(d, flush, false);
}

struct append_to {
    std::vector<uint8_t> &out;
    bool operator()(const uint8_t *p, std::size_t n)
    {
        out.insert(out.end(), p, p + n);
        return true;
    }
};

// One coder and one decoder for the whole run, made on first use: a level change codes a
// file each way, and the tables are too large to make anew every time.
lzw_encoder *the_encoder()
{
    static lzw_encoder *const e = new (std::nothrow) lzw_encoder;
    return e;
}

lzw_decoder *the_decoder()
{
    static lzw_decoder *const d = new (std::nothrow) lzw_decoder;
    return d;
}

struct write_to {
    int fd;
    bool operator()(const uint8_t *p, std::size_t n) { return rec_writeall(fd, p, n); }
};

} // namespace

bool lzw_encode(const uint8_t *in, std::size_t n, std::vector<uint8_t> &out)
{
    if (n == 0)
        return false;
    lzw_encoder *e = the_encoder();
    if (!e)
        return false;
    encoder_init(*e);
    out.reserve(out.size() + n / 2 + 16);
    append_to flush{out};
    const bool ok = encode_block(*e, in, n, flush) && encode_finish(*e, flush);
    return ok;
}

bool lzw_decode(const uint8_t *in, std::size_t n, std::vector<uint8_t> &out)
{
    lzw_decoder *d = the_decoder();
    if (!d)
        return false;
    decoder_init(*d);
    append_to flush{out};
    const bool ok = decode_block(*d, in, n, flush) && d->state == lzw_decoder::ENDED;
    return ok;
}

bool compress(const char *source, const char *target, file_sync sync)
{
    file_in in;
    in.fd = open_regularfile(source);
    if (in.fd < 0)
        return false;
    newfile out;
    lzw_encoder *e = the_encoder();
    bool ok = e && newfile_begin(out, target, sync);
    if (ok) {
        encoder_init(*e);
        write_to flush{out.fd};
        while (ok && file_in_fill(in))
            ok = encode_block(*e, in.buf.data(), in.end, flush);
        // An empty source leaves the coder without a string: encode_finish refuses it.
        ok = ok && !in.failed && encode_finish(*e, flush);
    }
    ::close(in.fd);
    if (!ok) {
        newfile_abandon(out);
        return false;
    }
    return newfile_commit(out);
}

bool decompress(const char *source, const char *target, file_sync sync)
{
    file_in in;
    in.fd = open_regularfile(source);
    if (in.fd < 0)
        return false;
    newfile out;
    lzw_decoder *d = the_decoder();
    bool ok = d && newfile_begin(out, target, sync);
    if (ok) {
        decoder_init(*d);
        write_to flush{out.fd};
        while (ok && d->state == lzw_decoder::RUNNING && file_in_fill(in))
            ok = decode_block(*d, in.buf.data(), in.end, flush);
        if (ok && !in.failed && d->state != lzw_decoder::ENDED) {
            my_printw("The compressed file %s is damaged!\n", source);
            ok = false;
        }
        ok = ok && !in.failed;
    }
    ::close(in.fd);
    if (!ok) {
        newfile_abandon(out);
        return false;
    }
    return newfile_commit(out);
}
