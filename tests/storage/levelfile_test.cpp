/*
 * Pins down the stored form of a level byte by byte and checks that bad input is refused. A saved
 * level is a four-byte header, a fixed record of LEVELRECORD_SIZE bytes and then the squares row
 * by row, eight bytes each, with numbers stored low byte first. save_leveldata writes all three
 * parts, but load_leveldata starts after the header, so a test calls read_header first or cuts the
 * first four bytes off. A load that fails must leave its target level as it was.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/memory.h"
#include "storage/levelfile.h"
#include "world/state/level.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An anonymous file holding `bytes`, positioned at its start.
struct MemFile {
    FILE *f;
    explicit MemFile(const Bytes &bytes = {}) : f(std::tmpfile())
    {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        // stdio may still hold the bytes in its buffer, while the tests read through the
        // descriptor, so they must be flushed before the position is set.
        std::fflush(f);
        rewind();
    }
    ~MemFile() { std::fclose(f); }
    int fd() const { return fileno(f); }
    void rewind() { lseek(fd(), 0, SEEK_SET); }
    // Leaves the position at the end, so a test must call rewind before it loads from the same
    // file.
    Bytes contents()
    {
        Bytes out;
        lseek(fd(), 0, SEEK_SET);
        uint8_t buf[4096];
        ssize_t n;
        while ((n = read(fd(), buf, sizeof buf)) > 0)
            out.insert(out.end(), buf, buf + n);
        return out;
    }
};

// Stores the low byte first: 500 is 0x01F4, so 0xF4 goes to `at` and 0x01 to at + 1. Both places
// must already exist; the vector is not grown.
void put16(Bytes &b, size_t at, uint16_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = v >> 8;
}

struct LevelfileTest : ::testing::Test {
    level_type level;
    void SetUp() override { mem_clear(&level, sizeof level); }
    void TearDown() override { freelevel(&level); }

    // 3 x 2 squares with a room, floor money and pointers that must not reach the file.
    void small_level()
    {
        initlevel(&level, TER_FLOOR, 3, 2);
        level.reserved1 = 0x1234;
        level.roomcount = 1;
        my_strcpy(level.room[0].name, "a shop", sizeof level.room[0].name);
        level.room[0].kind = ROOM_SHOP;
        level.room[0].shoptype = 3;
        level.room[0].x1 = -2;
        level.room[0].x2 = 300;
        level.room[0].doory = 7;
        level.room[0].keeper = reinterpret_cast<_levmonster *>(&level);
        level.items.weight = 0x01020304;
        level.items.money = 500;
        level.reserved2[0] = 0xAA;
        level.reserved3[3] = 0xBB;
        level.loc[1][2] = {0x4082, TER_DOOR, 77, 0x12, 1, 9};
    }
};

} // namespace

TEST(LevelfileCodec, SquareBytes)
{
    // The two bytes of 0x8182 differ, so a swapped order would show.
    const levelsquare sq{0x8182, 0x0105, 99, 0x12, 3, 17};
    uint8_t out[8];
    encode_square(sq, out);
    const Bytes expect = {0x82, 0x81, 0x05, 0x01, 99, 0x12, 3, 17};
    EXPECT_EQ(Bytes(out, out + 8), expect);
    levelsquare back{};
    decode_square(expect.data(), back);
    EXPECT_EQ(mem_comp(&back, &sq, sizeof sq), 0);
}

TEST(LevelfileCodec, RoomBytes)
{
    _roomdef room;
    mem_clear(&room, sizeof room);
    my_strcpy(room.name, "lair", sizeof room.name);
    room.kind = 3;
    room.shoptype = 0xFF;
    room.shopname = 4;
    room.roomflags = 0x81;
    room.sellfactor = 120;
    room.buyfactor = 60;
    room.x1 = 1;
    room.x2 = -1;
    room.y1 = 0x0203;
    room.y2 = 4;
    room.doorx = 5;
    room.doory = 6;
    room.keeper = reinterpret_cast<_levmonster *>(&room);
    Bytes expect(64, 0);
    expect[0] = 'l';
    expect[1] = 'a';
    expect[2] = 'i';
    expect[3] = 'r';
    expect[41] = 3;
    expect[42] = 0xFF;
    expect[43] = 4;
    expect[44] = 0x81;
    expect[45] = 120;
    expect[46] = 60;
    // Six signed 16-bit coordinates from byte 48, then four zero bytes in place of the keeper
    // pointer: -1 becomes FF FF and 0x0203 becomes 3, 2.
    const Bytes tail = {1, 0, 0xFF, 0xFF, 3, 2, 4, 0, 5, 0, 6, 0, 0, 0, 0, 0};
    std::copy(tail.begin(), tail.end(), expect.begin() + 48);
    uint8_t out[64];
    encode_room(room, out);
    EXPECT_EQ(Bytes(out, out + 64), expect);

    _roomdef back;
    decode_room(expect.data(), back);
    EXPECT_STREQ(back.name, "lair");
    EXPECT_EQ(back.x2, -1);
    EXPECT_EQ(back.y1, 0x0203);
    EXPECT_EQ(back.keeper, nullptr);
    // With x in all 64 bytes the name has no terminator, so decode_room must put one at index 39.
    Bytes noterm(64, 'x');
    decode_room(noterm.data(), back);
    EXPECT_EQ(std::strlen(back.name), 39u) << "a stored name without its end is cut";
}

TEST_F(LevelfileTest, LevelRecordLayout)
{
    small_level();
    level.items.first = reinterpret_cast<invnode *>(&level);
    level.monsters = reinterpret_cast<_levmonster *>(&level);
    Bytes out(LEVELRECORD_SIZE);
    encode_levelrecord(level, out.data());
    Bytes expect(LEVELRECORD_SIZE, 0);
    put16(expect, 0, 3);
    put16(expect, 2, 2);
    put16(expect, 4, 0x1234);
    put16(expect, 6, 1);
    const char name[] = "a shop";
    for (size_t k = 0; k < 6; k++)
        expect[8 + k] = name[k];
    expect[8 + 41] = 10;
    expect[8 + 42] = 3;
    // Room 0 starts at byte 8, so its x1 is at 56. -2 is stored as 0xFFFE and 300 as 0x012C.
    put16(expect, 8 + 48, 0xFFFE);
    put16(expect, 8 + 50, 300);
    put16(expect, 8 + 58, 7);
    // Room for twenty rooms of 64 bytes is stored even when roomcount is 1: 8 + 20 * 64 = 1288.
    expect[1288] = 0xAA;
    // floor items at 1352: pointer zero, weight, money, reserved
    expect[1356] = 0x04;
    expect[1357] = 0x03;
    expect[1358] = 0x02;
    expect[1359] = 0x01;
    put16(expect, 1360, 500);
    expect[1615] = 0xBB;
    EXPECT_EQ(out, expect);
    // Both point at the level itself and were never allocated, so they must be gone before
    // TearDown passes the level to freelevel.
    level.items.first = nullptr;
    level.monsters = nullptr;
}

TEST_F(LevelfileTest, SavedStreamIsHeaderRecordAndRows)
{
    small_level();
    MemFile file;
    ASSERT_TRUE(save_leveldata(&level, file.fd()));
    const Bytes bytes = file.contents();
    ASSERT_EQ(bytes.size(), 4 + LEVELRECORD_SIZE + 6 * 8);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x03, 0x80, 0x01, 0x00}));
    const size_t rows = 4 + LEVELRECORD_SIZE;
    EXPECT_EQ(Bytes(bytes.begin() + rows, bytes.begin() + rows + 8),
              (Bytes{0x80, 0x00, 12, 0, 0, 0, 0, 0}));
    // Row 1, column 2: the door, without the spare square at the end of the row.
    EXPECT_EQ(Bytes(bytes.begin() + rows + 40, bytes.end()),
              (Bytes{0x82, 0x40, 5, 0, 77, 0x12, 1, 9}));
}

TEST_F(LevelfileTest, RoundTrip)
{
    small_level();
    MemFile file;
    ASSERT_TRUE(save_leveldata(&level, file.fd()));
    file.rewind();
    level_type back;
    mem_clear(&back, sizeof back);
    initlevel(&back, TER_WATER, 50, 50); // its old rows are replaced, not leaked
    ASSERT_EQ(read_header(file.fd()), REC_LEVEL);
    ASSERT_TRUE(load_leveldata(&back, file.fd()));
    EXPECT_EQ(back.sizex, 3);
    EXPECT_EQ(back.sizey, 2);
    EXPECT_EQ(back.reserved1, 0x1234);
    EXPECT_EQ(back.roomcount, 1);
    EXPECT_STREQ(back.room[0].name, "a shop");
    EXPECT_EQ(back.room[0].x1, -2);
    EXPECT_EQ(back.room[0].keeper, nullptr);
    EXPECT_EQ(back.items.money, 500u);
    EXPECT_EQ(back.items.first, nullptr);
    EXPECT_EQ(back.monsters, nullptr);
    EXPECT_EQ(mem_comp(back.loc[1], level.loc[1], 3 * sizeof(levelsquare)), 0);
    // A row in memory is one square wider than sizex, so index 3 is valid here.
    EXPECT_EQ(back.loc[1][3].type, 0) << "the spare square is cleared";
    EXPECT_EQ(back.loc[2], nullptr);
    // REC_END shows that the load used up exactly its own bytes, so another record could follow in
    // the same file.
    EXPECT_EQ(read_header(file.fd()), REC_END);
    freelevel(&back);
}

TEST_F(LevelfileTest, LargestLevelRoundTrips)
{
    // The largest size accepted: the next test has 161 and 61 refused. The far corner is marked to
    // show that the last square of the last row survives.
    initlevel(&level, TER_PASSAGE, 160, 60);
    level.loc[59][159].type = TER_STAIRSDOWN;
    MemFile file;
    ASSERT_TRUE(save_leveldata(&level, file.fd()));
    file.rewind();
    level_type back;
    mem_clear(&back, sizeof back);
    ASSERT_EQ(read_header(file.fd()), REC_LEVEL);
    ASSERT_TRUE(load_leveldata(&back, file.fd()));
    EXPECT_EQ(back.loc[59][159].type, TER_STAIRSDOWN);
    freelevel(&back);
}

TEST_F(LevelfileTest, CorruptRecordsLeaveTheTargetAlone)
{
    small_level();
    MemFile good;
    ASSERT_TRUE(save_leveldata(&level, good.fd()));
    const Bytes stream = good.contents();
    const Bytes record(stream.begin() + 4, stream.end());

    // Offsets count from the record, after the header: sizex at 0, sizey at 2, roomcount at 6.
    // LEVELRECORD_SIZE + 2 is the terrain of the first square and + 42 that of the sixth and last,
    // so an error found after a good row must still leave the target alone.
    struct Case {
        const char *what;
        size_t offset;
        uint16_t value;
    } cases[] = {
        {"sizex 161", 0, 161},    {"sizey 61", 2, 61},          {"sizex 0", 0, 0},
        {"sizey 0", 2, 0},        {"negative sizex", 0, 0xFFFF}, {"21 rooms", 6, 21},
        {"terrain 84", LEVELRECORD_SIZE + 2, 84}, {"terrain 65535", LEVELRECORD_SIZE + 42, 0xFFFF},
    };
    level_type target;
    mem_clear(&target, sizeof target);
    initlevel(&target, TER_GRASS, 70, 30);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = record;
        put16(bad, c.offset, c.value);
        MemFile file(bad);
        EXPECT_FALSE(load_leveldata(&target, file.fd()));
        EXPECT_EQ(target.sizex, 70);
        EXPECT_EQ(target.sizey, 30);
        EXPECT_EQ(target.loc[29][69].type, TER_GRASS);
    }
    freelevel(&target);
}

TEST_F(LevelfileTest, ShortFilesFail)
{
    small_level();
    MemFile good;
    ASSERT_TRUE(save_leveldata(&level, good.fd()));
    const Bytes stream = good.contents();
    const Bytes record(stream.begin() + 4, stream.end());
    level_type target;
    mem_clear(&target, sizeof target);
    initlevel(&target, TER_GRASS, 70, 30);
    // The cuts fall inside the record, right after it, one byte short of a whole square (+ 7),
    // after the first full row (3 * 8 = 24) and one byte before the end.
    for (size_t cut : {size_t(0), size_t(1), size_t(1615), LEVELRECORD_SIZE, LEVELRECORD_SIZE + 7,
                       LEVELRECORD_SIZE + 24, record.size() - 1}) {
        SCOPED_TRACE(cut);
        MemFile file(Bytes(record.begin(), record.begin() + cut));
        EXPECT_FALSE(load_leveldata(&target, file.fd()));
        EXPECT_EQ(target.sizex, 70);
        EXPECT_EQ(target.loc[0][0].type, TER_GRASS);
    }
    freelevel(&target);
}

TEST(LevelfileHeader, ReadAndWrite)
{
    MemFile file;
    ASSERT_TRUE(write_header(REC_LEVEL, file.fd()));
    ASSERT_TRUE(write_header(0x1234, file.fd()));
    EXPECT_EQ(file.contents(), (Bytes{0x03, 0x80, 0x01, 0x00, 0x34, 0x12, 0x01, 0x00}));
    file.rewind();
    EXPECT_EQ(read_header(file.fd()), REC_LEVEL);
    EXPECT_EQ(read_header(file.fd()), 0x1234);
    // No bytes left is the regular end, REC_END; the two bytes out of four in `partial` are an
    // error instead.
    EXPECT_EQ(read_header(file.fd()), REC_END);

    MemFile partial(Bytes{0x03, 0x80});
    EXPECT_EQ(read_header(partial.fd()), REC_READERROR);
    EXPECT_EQ(read_header(-1), REC_READERROR);
    EXPECT_FALSE(write_header(REC_LEVEL, -1));
    level_type level;
    mem_clear(&level, sizeof level);
    EXPECT_FALSE(save_leveldata(&level, -1));
    EXPECT_FALSE(load_leveldata(&level, -1));
    EXPECT_FALSE(load_leveldata(nullptr, partial.fd()));
}
