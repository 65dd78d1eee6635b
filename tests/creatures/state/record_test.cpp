/*
 * Pins the byte layout of stored creatures: tests encode a filled struct, compare the buffer with
 * an image built by hand from offsets, then decode it and compare the result with the original.
 * The identity record is tested alone first and then reused as a block inside the larger creature
 * record. Further tests cover unterminated names, buffers of the wrong size, and the saved form,
 * which puts the target's square where the item's square normally stands.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/record_codec.h"
#include "creatures/state/creature.h"

namespace {

// Places a little-endian value of `width` bytes at `offset`.
struct field {
    std::size_t offset;
    int width;
    uint32_t value;
};

std::vector<uint8_t> image(std::size_t size, std::initializer_list<field> fields)
{
    // Starts from zeros, so a byte that no field covers is expected to be zero in the record. The
    // caller must keep offset + width within size, since nothing here checks it. As an example,
    // 121000 is 0x0001D8A8, so with width 4 it is laid down as A8 D8 01 00.
    std::vector<uint8_t> out(size, 0);
    for (const field &f : fields)
        for (int k = 0; k < f.width; k++)
            out[f.offset + k] = static_cast<uint8_t>(f.value >> (8 * k));
    return out;
}

_Smonster sample_identity()
{
    // The struct begins zeroed because the tests later compare it with memcmp, which also sees the
    // bytes after the end of each name.
    _Smonster s{};
    std::strcpy(s.name, "scar faced knight");
    std::strcpy(s.pname, "Kestrand");
    s.desc = 2;
    s.weight = 121000;
    s.level = 6;
    s.align = 12000;
    s.special = 2;
    s.race = 2;
    s.cls = 3;
    s.gender = 1;
    s.temper = -7;
    s.flags = RACE_PEACEFUL | RACE_FLYING;
    for (int k = 0; k < 9; k++)
        s.basestat[k] = static_cast<uint8_t>(50 + k);
    s.status = ST_HOSTILE | ST_NAMEKNOWN;
    return s;
}

} // namespace

TEST(CreatureRecord, BodyPartImage)
{
    _hpslot slot{-3, 20, 21, 2, 1, {10, -10, 0, 0, 0, 0, 300}};
    uint8_t buf[HPSLOT_RECORD_SIZE];
    rec_writer w = rec_writer_on(buf, sizeof buf);
    hpslot_put(w, slot);
    ASSERT_TRUE(rec_complete(w));
    // Twelve 16-bit values fill the 24 bytes, low byte first: -3 becomes FD FF, -10 becomes F6 FF,
    // and 300, which is 0x012C, becomes 2C 01.
    const uint8_t expect[HPSLOT_RECORD_SIZE] = {0xFD, 0xFF, 20, 0, 21, 0, 2, 0, 1, 0, 10, 0,
                                                0xF6, 0xFF, 0,  0, 0,  0, 0, 0, 0, 0, 0x2C, 0x01};
    EXPECT_EQ(0, std::memcmp(buf, expect, sizeof buf));

    _hpslot back{};
    rec_reader r = rec_reader_on(buf, sizeof buf);
    hpslot_get(r, back);
    ASSERT_TRUE(rec_complete(r));
    EXPECT_EQ(0, std::memcmp(&slot, &back, sizeof slot));
}

TEST(CreatureRecord, IdentityImage)
{
    const _Smonster s = sample_identity();
    // The name takes bytes 0 to 40 and pname bytes 41 to 61, so desc follows at 62. The temper of
    // -7 is expected as 0xFFF9, its 16-bit two's complement form.
    std::vector<uint8_t> expect = image(SMONSTER_RECORD_SIZE, {
        {62, 2, 2}, {64, 4, 121000}, {68, 1, 6}, {70, 2, 12000}, {72, 1, 2}, {73, 1, 2}, {74, 1, 3},
        {75, 1, 1}, {76, 2, 0xFFF9}, {80, 4, RACE_PEACEFUL | RACE_FLYING},
        {96, 4, ST_HOSTILE | ST_NAMEKNOWN}});
    std::memcpy(expect.data(), "scar faced knight", 17);
    std::memcpy(expect.data() + 41, "Kestrand", 8);
    // The nine stats fill bytes 84 to 92; the status starts at 96, and the three bytes between
    // stay zero.
    for (int k = 0; k < 9; k++)
        expect[84 + k] = static_cast<uint8_t>(50 + k);

    uint8_t buf[SMONSTER_RECORD_SIZE];
    ASSERT_TRUE(smonster_encode(s, buf, sizeof buf));
    EXPECT_EQ(0, std::memcmp(buf, expect.data(), sizeof buf));

    _Smonster back{};
    ASSERT_TRUE(smonster_decode(buf, sizeof buf, back));
    EXPECT_EQ(0, std::memcmp(&s, &back, sizeof s));
}

TEST(CreatureRecord, CreatureImageAtItsOffsets)
{
    _levmonster m{};
    // Four different bytes, so a wrong byte order would show: the image must begin 04 03 02 01.
    m.id = 0x01020304;
    m.special = 4;
    m.regen = 77;
    m.unpaid = 1500;
    m.exp = 385;
    m.turns = 9;
    m.x = 158;
    m.y = 58;
    m.energy = -12;
    m.basehp = 30;
    m.hp = 28;
    m.mp = 3;
    m.maxhp = 31;
    m.maxmp = 4;
    m.itemx = 5;
    m.itemy = 6;
    m.rangedbonus = -2;
    m.shopx1 = 10;
    m.shopx2 = 20;
    m.shopy1 = 11;
    m.shopy2 = 21;
    m.shop = -1;
    m.light = 4;
    m.room = 3;
    m.wanderdir = 9;
    m.keeperstate = 1;
    m.tactic = 3;
    m.info = sample_identity();
    m.hpslot[4] = {7, 8, 9, 1, 2, {0, 0, 0, 0, 0, 0, 5}};
    m.stat[8] = {100, -3, 2, 1, 180};
    // Three different slots each set a different byte, which checks both the 8-byte stride and the
    // place within a slot. For slot 16 the used byte is at 412 + 128 + 4 = 544.
    m.equip[16].used = 1;
    m.equip[4].reserved = 5;
    m.equip[1].disabled = 11;
    m.inv.weight = 4321;
    m.inv.money = 99;
    // Pointers never reach the image.
    m.next = &m;
    m.target = &m;
    m.skills = reinterpret_cast<_skillnode *>(&m);

    std::vector<uint8_t> expect = image(LEVMONSTER_RECORD_SIZE, {
        {0, 4, 0x01020304}, {4, 4, 4}, {8, 4, 77}, {12, 4, 1500}, {16, 4, 385}, {20, 4, 9},
        {24, 2, 158}, {26, 2, 58}, {28, 2, 0xFFF4}, {30, 2, 30}, {32, 2, 28}, {34, 2, 3},
        {36, 2, 31}, {38, 2, 4}, {40, 2, 5}, {42, 2, 6}, {44, 2, 0xFFFE}, {46, 2, 10}, {48, 2, 20},
        {50, 2, 11}, {52, 2, 21}, {54, 2, 0xFFFF}, {59, 1, 4}, {60, 2, 3}, {62, 1, 9}, {63, 1, 1},
        {64, 1, 3},
        // body part 4 at 168 + 4 * 24
        {264, 2, 7}, {266, 2, 8}, {268, 2, 9}, {270, 2, 1}, {272, 2, 2}, {286, 2, 5},
        // attribute 8 at 312 + 8 * 10
        {392, 2, 100}, {394, 2, 0xFFFD}, {396, 2, 2}, {398, 2, 1}, {400, 2, 180},
        // equipment slots at 412, 8 bytes each: pointer, used, reserved, disabled
        {412 + 16 * 8 + 4, 1, 1}, {412 + 4 * 8 + 5, 1, 5}, {412 + 1 * 8 + 6, 1, 11},
        // inventory at 564: pointer, weight, money, reserved
        {568, 4, 4321}, {572, 4, 99}});
    // The identity sits at offset 68 as the same bytes smonster_encode gives on its own, so its
    // fields need not be listed again here.
    uint8_t ident[SMONSTER_RECORD_SIZE];
    ASSERT_TRUE(smonster_encode(m.info, ident, sizeof ident));
    std::memcpy(expect.data() + 68, ident, sizeof ident);

    uint8_t buf[LEVMONSTER_RECORD_SIZE];
    ASSERT_TRUE(levmonster_encode(m, buf, sizeof buf));
    // Compares byte by byte rather than with memcmp, so that a failure names the offset that
    // differs.
    for (std::size_t k = 0; k < sizeof buf; k++)
        ASSERT_EQ(expect[k], buf[k]) << "offset " << k;

    _levmonster back{};
    ASSERT_TRUE(levmonster_decode(buf, sizeof buf, back));
    EXPECT_EQ(nullptr, back.next);
    EXPECT_EQ(nullptr, back.target);
    EXPECT_EQ(nullptr, back.skills);
    // Decoding leaves these three pointers null. They are copied from the original so that the
    // memcmp below compares the rest of the struct and does not fail on them.
    back.next = m.next;
    back.target = m.target;
    back.skills = m.skills;
    EXPECT_EQ(0, std::memcmp(&m, &back, sizeof m));
}

TEST(CreatureRecord, StoredNamesAlwaysEndInsideTheirArrays)
{
    uint8_t buf[SMONSTER_RECORD_SIZE];
    // No zero byte anywhere in the record, so the decoder has to end the names itself: 40 letters
    // in an array of 41, and 20 in one of 21.
    std::memset(buf, 'A', sizeof buf);
    _Smonster s{};
    ASSERT_TRUE(smonster_decode(buf, sizeof buf, s));
    EXPECT_EQ(40u, std::strlen(s.name));
    EXPECT_EQ(20u, std::strlen(s.pname));
}

TEST(CreatureRecord, WrongBufferSizesAreRefused)
{
    _levmonster m{};
    m.id = 5;
    // One byte longer than a record, so the same buffer serves as too short by its stated size and
    // as too long by its real one. The 0xEE filling would reveal a write by the refused encode.
    std::vector<uint8_t> buf(LEVMONSTER_RECORD_SIZE + 1, 0xEE);
    EXPECT_FALSE(levmonster_encode(m, buf.data(), LEVMONSTER_RECORD_SIZE - 1));
    EXPECT_EQ(0xEE, buf[0]);
    EXPECT_FALSE(levmonster_encode(m, nullptr, LEVMONSTER_RECORD_SIZE));
    EXPECT_FALSE(levmonster_decode(buf.data(), buf.size(), m));
    // A refused decode does not leave the old creature in place: the id of 5 has become 0.
    EXPECT_EQ(0u, m.id);
    _Smonster s{};
    EXPECT_FALSE(smonster_decode(nullptr, SMONSTER_RECORD_SIZE, s));
}

TEST(CreatureRecord, SavedImageKeepsTheTargetsSquare)
{
    _levmonster enemy{};
    enemy.x = 33;
    enemy.y = 17;
    _levmonster m{};
    m.itemx = 4;
    m.itemy = 5;
    m.info.status = ST_ITEM;
    uint8_t buf[LEVMONSTER_RECORD_SIZE];
    // The saved image uses bytes 40 to 43 for the target's x and y. Without a target they must be
    // 0, not the item's 4 and 5, even though the status has ST_ITEM set.
    const struct {
        _levmonster *target;
        int x, y;
    } cases[] = {{&enemy, 33, 17}, {nullptr, 0, 0}};
    for (const auto &c : cases) {
        m.target = c.target;
        ASSERT_TRUE(levmonster_encode_saved(m, buf, sizeof buf));
        EXPECT_EQ(c.x, buf[40] | (buf[41] << 8));
        EXPECT_EQ(c.y, buf[42] | (buf[43] << 8));
        EXPECT_EQ(4, m.itemx); // the creature in memory keeps its item
    }
}
