/*
 * Checks the cursors that lay record fields into a byte buffer and read them back, and the helpers
 * that push whole buffers through a file descriptor. Each cursor walks a buffer of stated size; a
 * field that does not fit sets a flag that stays set, so one completeness check at the end covers
 * the fields before it.
 */
#include "core/base/record_codec.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>
#include <vector>

TEST(RecordCodec, WritesLittleEndianFieldsAndReadsThemBack)
{
    uint8_t buf[12] = {};
    // The cursor is given 11 of the 12 bytes, exactly what the fields take: 1 + 2 + 4 + 2 + 2.
    rec_writer w = rec_writer_on(buf, 11);
    rec_put8(w, 0xAB);
    rec_put16(w, 0x1234);
    rec_put32(w, 0xDEADBEEF);
    rec_putzeros(w, 2);
    rec_putbytes(w, "xy", 2);
    ASSERT_TRUE(rec_complete(w));
    const uint8_t expect[12] = {0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0, 0, 'x', 'y', 0};
    EXPECT_EQ(0, memcmp(buf, expect, 11));
    EXPECT_EQ(11u, w.pos);

    rec_reader r = rec_reader_on(buf, 11);
    EXPECT_EQ(0xAB, rec_get8(r));
    EXPECT_EQ(0x1234, rec_get16(r));
    EXPECT_EQ(0xDEADBEEFu, rec_get32(r));
    rec_skip(r, 2);
    char two[2];
    rec_getbytes(r, two, 2);
    EXPECT_EQ('y', two[1]);
    EXPECT_TRUE(rec_complete(r));
}

TEST(RecordCodec, SignedWordsInTwosComplement)
{
    const struct {
        int16_t v;
        uint8_t lo, hi;
    } cases[] = {{0, 0, 0}, {-1, 0xFF, 0xFF}, {-2, 0xFE, 0xFF}, {INT16_MIN, 0x00, 0x80},
                 {INT16_MAX, 0xFF, 0x7F}, {300, 0x2C, 0x01}};
    // For example, -2 is 0xFFFE, so FE is stored first and FF second, and the reader has to
    // restore the sign.
    for (auto c : cases) {
        uint8_t buf[2];
        rec_writer w = rec_writer_on(buf, 2);
        rec_puts16(w, c.v);
        EXPECT_TRUE(rec_complete(w));
        EXPECT_EQ(c.lo, buf[0]) << c.v;
        EXPECT_EQ(c.hi, buf[1]) << c.v;
        rec_reader r = rec_reader_on(buf, 2);
        EXPECT_EQ(c.v, rec_gets16(r));
        EXPECT_TRUE(rec_complete(r));
    }
}

TEST(RecordCodec, OverrunIsDroppedAndMarksTheCursor)
{
    uint8_t buf[4] = {1, 2, 3, 4};
    rec_writer w = rec_writer_on(buf, 3);
    rec_put16(w, 0xFFFF);
    rec_put16(w, 0xFFFF); // one byte short: nothing written
    EXPECT_TRUE(w.bad);
    EXPECT_EQ(3, buf[2]);
    EXPECT_FALSE(rec_complete(w));

    rec_reader r = rec_reader_on(buf, 3);
    rec_skip(r, 2);
    // Two of the three bytes are used up, so a four-byte field yields 0 and turns the cursor bad.
    EXPECT_EQ(0u, rec_get32(r));
    EXPECT_TRUE(r.bad);
    EXPECT_EQ(0, rec_get8(r)); // stays bad even where a byte would fit
}

TEST(RecordCodec, WholeTransfersSurviveShortPipeChunks)
{
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    std::vector<uint8_t> out(300000), in(300000);
    for (std::size_t k = 0; k < out.size(); k++)
        out[k] = static_cast<uint8_t>(k * 7);
    // A pipe holds far less than this, so both sides see partial transfers.
    std::thread writer([&] {
        EXPECT_TRUE(rec_writeall(fds[1], out.data(), out.size()));
        // Closing the write end is what lets the last read below see end of file instead of
        // waiting for more.
        close(fds[1]);
    });
    // Reading has to start before the join: with nobody draining the pipe the writer would block
    // and never finish.
    EXPECT_EQ(in.size(), rec_readall(fds[0], in.data(), in.size()));
    writer.join();
    EXPECT_EQ(out, in);
    EXPECT_EQ(0u, rec_readall(fds[0], in.data(), 1)); // end of file
    close(fds[0]);
    // No open descriptor is -1, so both calls fail; a failed read reports 0 bytes, the same as end
    // of file.
    EXPECT_FALSE(rec_writeall(-1, in.data(), 1));
    EXPECT_EQ(0u, rec_readall(-1, in.data(), 1));
}
