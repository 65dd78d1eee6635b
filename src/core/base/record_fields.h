#pragma once
// One field list per stored record serves writing, reading and comparing. A record's layout
// is written once, every member in stored order with its stored width:
//
//     template <class Io> void fields(Io &io, io_rec<Io, _coord> &c) { io.s16(c.x, c.y, c.g); }
//
// and an Io decides what a member does. The operations, each for any number of members:
//   u8 s8 u16 s16 u32 s32  members (or arrays of them) of exactly that type, little-endian
//   text      a char array written whole, read back with its last byte forced to end it
//   bytes     a char array written and read as it is
//   zeros     a member stored as zeros whatever it holds (a pointer as four bytes), read as zero
//   unstored  a member the image leaves out (a list link), read as zero
//   skip(n)   n zero bytes that no member holds, passed over on reading
//   record    a record inside the record, or an array of them one after another, each by its
//             own field list
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/base/record_codec.h"

// A pointer field on disk.
constexpr std::size_t REC_POINTER_SIZE = 4;

// The record as a field list sees it: const for the Io that only looks at it.
template <class Io, class T> using io_rec = typename Io::template rec<T>;

enum class field_kind { number, text, bytes, zeros, unstored };

// The stored width of a `zeros` member.
template <class V> constexpr std::size_t zeros_width()
{
    if constexpr (std::is_array_v<V>)
        return std::extent_v<V> * zeros_width<std::remove_extent_t<V>>();
    else if constexpr (std::is_pointer_v<V>)
        return REC_POINTER_SIZE;
    else
        return sizeof(V);
}

// The operations every Io shares; the Io itself does `field<kind>(member)` and `skip(n)`.
template <class Io> struct field_ops {
    template <class... V> void u8(V &...v) { numbers<uint8_t>(v...); }
    template <class... V> void s8(V &...v) { numbers<int8_t>(v...); }
    template <class... V> void u16(V &...v) { numbers<uint16_t>(v...); }
    template <class... V> void s16(V &...v) { numbers<int16_t>(v...); }
    template <class... V> void u32(V &...v) { numbers<uint32_t>(v...); }
    template <class... V> void s32(V &...v) { numbers<int32_t>(v...); }
    template <class... V> void text(V &...v) { chars<field_kind::text>(v...); }
    template <class... V> void bytes(V &...v) { chars<field_kind::bytes>(v...); }
    template <class... V> void zeros(V &...v) { (io().template field<field_kind::zeros>(v), ...); }
    template <class... V> void unstored(V &...v) { (io().template field<field_kind::unstored>(v), ...); }
    template <class... R> void record(R &...r) { (io().nested(r), ...); }

    // An Io may look at each record it enters by a `nested` of its own.
    template <class R> void nested(R &r)
    {
        if constexpr (std::is_array_v<R>)
            for (auto &e : r)
                io().nested(e);
        else
            fields(io(), r);
    }

private:
    Io &io() { return static_cast<Io &>(*this); }

    template <class Want, class... V> void numbers(V &...v)
    {
        static_assert((std::is_same_v<std::remove_cv_t<std::remove_all_extents_t<V>>, Want> && ...),
                      "a member of another type than its stored width");
        (io().template field<field_kind::number>(v), ...);
    }

    template <field_kind K, class... V> void chars(V &...v)
    {
        static_assert(((std::is_array_v<V> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<V>>, char>) &&
                       ...),
                      "texts and bytes are char arrays");
        (io().template field<K>(v), ...);
    }
};

// Writes the fields at the writer's position.
struct field_writer : field_ops<field_writer> {
    template <class T> using rec = const T;
    explicit field_writer(rec_writer &w) : w(w) {}
    rec_writer &w;

    template <field_kind K, class V> void field(const V &v)
    {
        if constexpr (K == field_kind::zeros)
            rec_putzeros(w, zeros_width<V>());
        else if constexpr (K == field_kind::unstored)
            return;
        else if constexpr (std::is_array_v<V> && sizeof(std::remove_extent_t<V>) == 1)
            rec_putbytes(w, v, sizeof v);
        else if constexpr (std::is_array_v<V>)
            for (const auto &e : v)
                field<K>(e);
        else if constexpr (sizeof(V) == 1)
            rec_put8(w, static_cast<uint8_t>(v));
        else if constexpr (sizeof(V) == 2)
            rec_put16(w, static_cast<uint16_t>(v));
        else
            rec_put32(w, static_cast<uint32_t>(v));
    }
    void skip(std::size_t n) { rec_putzeros(w, n); }
};

// Reads the fields at the reader's position.
struct field_reader : field_ops<field_reader> {
    template <class T> using rec = T;
    explicit field_reader(rec_reader &r) : r(r) {}
    rec_reader &r;

    template <field_kind K, class V> void field(V &v)
    {
        if constexpr (K == field_kind::zeros) {
            rec_skip(r, zeros_width<V>());
            clear(v);
        } else if constexpr (K == field_kind::unstored) {
            clear(v);
        } else if constexpr (K == field_kind::text) {
            rec_gettext(r, v, sizeof v);
        } else if constexpr (std::is_array_v<V> && sizeof(std::remove_extent_t<V>) == 1) {
            rec_getbytes(r, v, sizeof v);
        } else if constexpr (std::is_array_v<V>) {
            for (auto &e : v)
                field<K>(e);
        } else if constexpr (sizeof(V) == 1) {
            v = static_cast<V>(rec_get8(r));
        } else if constexpr (sizeof(V) == 2) {
            v = static_cast<V>(rec_get16(r));
        } else {
            v = static_cast<V>(rec_get32(r));
        }
    }
    void skip(std::size_t n) { rec_skip(r, n); }

private:
    template <class V> static void clear(V &v)
    {
        if constexpr (std::is_array_v<V>)
            for (auto &e : v)
                clear(e);
        else
            v = V{};
    }
};

// Compares two records by what their images would hold, without building them: the fields
// are walked on `a`, and each is compared with the member at the same place in `b`.
struct field_same : field_ops<field_same> {
    template <class T> using rec = const T;
    field_same(const void *a, const void *b)
        : a(static_cast<const unsigned char *>(a)), b(static_cast<const unsigned char *>(b))
    {
    }
    const unsigned char *a;
    const unsigned char *b;
    bool same = true;

    template <field_kind K, class V> void field(const V &v)
    {
        if constexpr (K != field_kind::zeros && K != field_kind::unstored) {
            const unsigned char *at = reinterpret_cast<const unsigned char *>(&v);
            same = same && std::memcmp(at, b + (at - a), sizeof v) == 0;
        }
    }
    void skip(std::size_t) {}
};

template <class T> void rec_write(rec_writer &w, const T &t)
{
    field_writer io(w);
    fields(io, t);
}

template <class T> void rec_read(rec_reader &r, T &t)
{
    field_reader io(r);
    fields(io, t);
}

// The image of one record in exactly `size` bytes; false for a null buffer or another size.
template <class T> bool rec_encode(const T &t, uint8_t *buf, std::size_t size)
{
    if (!buf)
        return false;
    rec_writer w = rec_writer_on(buf, size);
    rec_write(w, t);
    return rec_complete(w);
}

// Nothing is changed unless `buf` holds exactly one record. The record is read into a cleared
// copy first, so what the image does not fill comes back zero.
template <class T> bool rec_decode(const uint8_t *buf, std::size_t size, T &t)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (!buf)
        return false;
    T image;
    std::memset(static_cast<void *>(&image), 0, sizeof image);
    rec_reader r = rec_reader_on(buf, size);
    rec_read(r, image);
    if (!rec_complete(r))
        return false;
    t = image;
    return true;
}

// True when both records would store the same bytes.
template <class T> bool rec_same(const T &a, const T &b)
{
    field_same io(&a, &b);
    fields(io, a);
    return io.same;
}
