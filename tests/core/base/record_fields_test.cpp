/*
 * Runs one list of field calls, the template fields(), through encoding, decoding and comparing,
 * and holds the results against a byte image written out by hand. Encoding and decoding accept
 * only a buffer of exactly the record's size, and a refused decode leaves its target as it was.
 */
#include "core/base/record_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// One member of every kind the field lists know.
struct sample {
    int8_t s8;
    uint16_t u16[2];
    int32_t s32;
    char text[4];
    char bytes[3];
    uint16_t reserved;
    sample *pointer;
    sample *link;
};

// The order of the calls fixes the stored layout: 1 + 4 + 4 + 4 + 1 + 3 + 2 + 4 makes the 23 bytes
// of the image. The pointer takes four zero bytes whatever its size in memory, and the link takes
// none.
template <class Io> void fields(Io &io, io_rec<Io, sample> &s)
{
    io.s8(s.s8);
    io.u16(s.u16);
    io.s32(s.s32);
    io.text(s.text);
    io.skip(1);
    io.bytes(s.bytes);
    io.zeros(s.reserved, s.pointer);
    io.unstored(s.link);
}

// Every member gets a non-zero value, so one that decoding fails to set or clear shows up. Both
// pointers name the local variable and serve only as non-null marks to compare; they must not be
// followed.
sample filled()
{
    sample s;
    std::memset(static_cast<void *>(&s), 0, sizeof s);
    s.s8 = -2;
    s.u16[0] = 0x1234;
    s.u16[1] = 0xABCD;
    s.s32 = -3;
    std::memcpy(s.text, "abcd", 4);
    std::memcpy(s.bytes, "xyz", 3);
    s.reserved = 0x7777;
    s.pointer = &s;
    s.link = &s;
    return s;
}

const std::vector<uint8_t> image = {
    0xFE,                   // s8
    0x34, 0x12, 0xCD, 0xAB, // u16[2]
    0xFD, 0xFF, 0xFF, 0xFF, // s32
    'a', 'b', 'c', 'd',     // text
    0,                      // skip
    'x', 'y', 'z',          // bytes
    0, 0,                   // reserved
    0, 0, 0, 0,             // pointer
};

} // namespace

TEST(RecordFields, OneListWritesAndReadsEveryKindOfMember)
{
    const sample s = filled();
    std::vector<uint8_t> out(image.size());
    ASSERT_TRUE(rec_encode(s, out.data(), out.size()));
    EXPECT_EQ(out, image);

    // Starting from a filled record proves that decoding clears the reserved word and both
    // pointers instead of leaving them alone.
    sample back = filled();
    back.u16[1] = 0;
    ASSERT_TRUE(rec_decode(image.data(), image.size(), back));
    EXPECT_EQ(back.s8, -2);
    EXPECT_EQ(back.u16[1], 0xABCD);
    EXPECT_EQ(back.s32, -3);
    EXPECT_STREQ(back.text, "abc") << "the last byte of a text always ends it";
    EXPECT_EQ(0, std::memcmp(back.bytes, "xyz", 3)) << "bytes come back as they were stored";
    EXPECT_EQ(back.reserved, 0);
    EXPECT_EQ(back.pointer, nullptr);
    EXPECT_EQ(back.link, nullptr);
}

TEST(RecordFields, AnythingButExactlyOneRecordChangesNothing)
{
    std::vector<uint8_t> longer = image;
    longer.push_back(0);
    const sample before = filled();
    // The sizes tried are 22 and 24 bytes against a record of 23: one byte missing, then one byte
    // left over.
    for (std::size_t size : {image.size() - 1, longer.size()}) {
        sample s = before;
        EXPECT_FALSE(rec_decode(longer.data(), size, s)) << size;
        EXPECT_TRUE(rec_same(s, before)) << size;
        // rec_same passes over these three members, so they have to be compared one by one.
        EXPECT_EQ(s.reserved, before.reserved);
        EXPECT_EQ(s.pointer, before.pointer);
        EXPECT_EQ(s.link, before.link);
    }
    sample s = before;
    EXPECT_FALSE(rec_decode(nullptr, image.size(), s));
    std::vector<uint8_t> out(longer.size());
    EXPECT_FALSE(rec_encode(before, out.data(), out.size()));
    EXPECT_FALSE(rec_encode(before, nullptr, image.size()));
}

TEST(RecordFields, SameImageComparesWhatIsStoredOnly)
{
    const sample a = filled();
    sample b = a;
    b.reserved = 1;
    b.pointer = nullptr;
    b.link = nullptr;
    EXPECT_TRUE(rec_same(a, b)) << "zeros and unstored members are not compared";
    b.text[3] = 'x';
    EXPECT_FALSE(rec_same(a, b)) << "a text compares whole, its last byte too";
    b = a;
    b.u16[1]++;
    EXPECT_FALSE(rec_same(a, b));
}
