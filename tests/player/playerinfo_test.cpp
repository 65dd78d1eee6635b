/*
 * Checks the stored form of the player record: fixed offsets, low byte first, and no pointer
 * values. One filled-in sample serves both tests. The first compares its encoding with an image
 * built by hand, byte by byte; the second decodes the image, encodes the result again and expects
 * the same bytes. Buffers one byte short must be refused in both directions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/state/player.h"

namespace {

// Low byte first: 0xFFFD is stored as FD, FF. Both bytes must lie inside the vector, as nothing
// checks the offset.
void put16(std::vector<uint8_t> &v, std::size_t at, uint16_t x)
{
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}

// Byte k takes the bits from 8 x k upwards, so 0x01020304 is stored as 04 03 02 01.
void put32(std::vector<uint8_t> &v, std::size_t at, uint32_t x)
{
    for (int k = 0; k < 4; k++)
        v[at + k] = static_cast<uint8_t>(x >> (8 * k));
}

// Negative values are spread over fields of different widths, so a lost sign shows. The last
// entries of some arrays are filled to catch a wrong element size.
playerinfo sample()
{
    playerinfo p{};
    std::strcpy(p.name, "Melthor");
    std::strcpy(p.title, "the great.");
    p.x = 17;
    p.y = -3;
    p.scrx = 9;
    p.scry = 10;
    p.dungeon = 5;
    p.dlevel = 2;
    p.timer = 1000;
    p.alignment = 11999;
    p.pclass = 4;
    p.arrival = 5;
    p.pcolor = 9;
    p.moves = 0x01020304;
    p.exp = 384;
    p.light = -1;
    p.kills = 7;
    p.hp = 51;
    p.maxhp = 52;
    p.level = 2;
    p.nutrition = 19200;
    p.sight = 15;
    p.carrybase = 75000;
    p.gender = 2;
    p.tactic = 3;
    p.wallmsg = -1;
    p.alive = 1;
    p.room = -1;
    // Any address that is not null will do. It must never be followed; it only shows that the
    // encoder writes zero in its place.
    p.dlevdef = reinterpret_cast<_dungeonleveldef *>(&p);
    p.stats[0] = {61, -2, 3, 0, 99};
    p.stats[8] = {105, 0, 0, 0, 180};
    p.hpslots[3] = {24, 24, 30, 2, 1, {0, 0, 0, 0, 0, 0, 20}};
    p.equip[16].used = 1;
    p.equip[16].reserved = 4;
    p.equip[16].disabled = 2;
    p.inv.weight = 4500;
    p.inv.money = 1200;
    p.quickskills[9] = {3, 1, 1};
    return p;
}

TEST(PlayerRecord, StoredImageAtItsOffsets)
{
    // Starting from zeros means that gaps and unset fields are compared too, not just the values
    // below.
    std::vector<uint8_t> want(PLAYERINFO_RECORD_SIZE, 0);
    std::memcpy(&want[0], "Melthor", 7);
    std::memcpy(&want[21], "the great.", 10);
    put16(want, 52, 17);
    // The 16-bit form of -3.
    put16(want, 54, 0xFFFD);
    want[56] = 9;
    want[57] = 10;
    put16(want, 68, 5);
    put16(want, 70, 2);
    put16(want, 72, 1000);
    put16(want, 74, 11999);
    want[77] = 4;
    want[78] = 5;
    want[79] = 9;
    put32(want, 80, 0x01020304);
    put32(want, 84, 384);
    put32(want, 88, 0xFFFFFFFF);
    put16(want, 100, 7);
    put16(want, 102, 51);
    put16(want, 106, 52);
    want[110] = 2;
    put32(want, 116, 19200);
    want[120] = 15;
    put32(want, 124, 75000);
    want[136] = 2;
    want[137] = 3;
    want[138] = 0xFF;
    want[145] = 1;
    put16(want, 150, 0xFFFF);
    // 152: the level definition pointer stays zero.
    put16(want, 156, 61);
    put16(want, 158, 0xFFFE);
    put16(want, 160, 3);
    put16(want, 164, 99);
    // A stat takes ten bytes, five values of two, so stats[8] begins 80 bytes in and its last
    // value lies at 88.
    put16(want, 156 + 80, 105);
    put16(want, 156 + 88, 180);
    // A body part takes 24 bytes: five values and seven resistances of two bytes each. Part 3
    // begins at 72, and its resist[6] lies at 72 + 10 + 12 = 94.
    put16(want, 256 + 72, 24);
    put16(want, 256 + 74, 24);
    put16(want, 256 + 76, 30);
    put16(want, 256 + 78, 2);
    put16(want, 256 + 80, 1);
    put16(want, 256 + 94, 20);
    want[400 + 16 * 8 + 4] = 1;
    want[400 + 16 * 8 + 5] = 4;
    want[400 + 16 * 8 + 6] = 2;
    put32(want, 548, 4500);
    put32(want, 552, 1200);
    // Quick skills are six bytes apart, so number 9 begins at 54.
    put16(want, 572 + 54, 3);
    put16(want, 572 + 56, 1);
    want[572 + 58] = 1;

    const playerinfo p = sample();
    std::vector<uint8_t> got(PLAYERINFO_RECORD_SIZE);
    ASSERT_TRUE(playerinfo_encode(p, got.data(), got.size()));
    for (std::size_t k = 0; k < got.size(); k++)
        EXPECT_EQ(got[k], want[k]) << "offset " << k;
    EXPECT_FALSE(playerinfo_encode(p, got.data(), got.size() - 1));
}

TEST(PlayerRecord, RoundTripAndBadImages)
{
    const playerinfo p = sample();
    std::vector<uint8_t> image(PLAYERINFO_RECORD_SIZE);
    ASSERT_TRUE(playerinfo_encode(p, image.data(), image.size()));
    playerinfo back{};
    ASSERT_TRUE(playerinfo_decode(image.data(), image.size(), back));
    EXPECT_STREQ(back.name, "Melthor");
    EXPECT_EQ(back.dlevdef, nullptr);
    EXPECT_EQ(back.light, -1);
    EXPECT_EQ(back.wallmsg, -1);
    EXPECT_EQ(back.stats[0].temp, -2);
    EXPECT_EQ(back.hpslots[3].resist[6], 20);
    EXPECT_EQ(back.quickskills[9].number, 1);
    std::vector<uint8_t> again(PLAYERINFO_RECORD_SIZE);
    // Equal images show that decoding kept everything the record stores.
    ASSERT_TRUE(playerinfo_encode(back, again.data(), again.size()));
    EXPECT_EQ(again, image);

    // Names without their terminator end inside their arrays; a short image changes nothing.
    std::memset(image.data(), 'A', 52);
    ASSERT_TRUE(playerinfo_decode(image.data(), image.size(), back));
    // The name has 21 bytes and the title 31; the last byte of each must become the terminator.
    EXPECT_EQ(std::strlen(back.name), 20u);
    EXPECT_EQ(std::strlen(back.title), 30u);
    // The image now begins with 'A's, so even a partial decode would change this name.
    playerinfo untouched = sample();
    EXPECT_FALSE(playerinfo_decode(image.data(), image.size() - 1, untouched));
    EXPECT_STREQ(untouched.name, "Melthor");
}

} // namespace
