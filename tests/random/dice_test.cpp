/*
 * Checks the seeded byte generator against an independent keystream, then checks the number and
 * dice helpers that draw from it. The generator is one global state, so a test reseeds to replay
 * the same bytes and has to account for the bytes already drawn, or its later expectations shift.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "random/dice.h"

namespace {

// A textbook RC4 (key schedule plus output step), changed only to advance i
// after each step instead of before it.
std::vector<uint8_t> reference_stream(const uint8_t *key, int keylen, int n)
{
    uint8_t s[256];
    for (int k = 0; k < 256; k++)
        s[k] = static_cast<uint8_t>(k);
    int j = 0;
    for (int k = 0; k < 256; k++) {
        j = (j + s[k] + key[k % keylen]) & 0xFF;
        std::swap(s[k], s[j]);
    }
    std::vector<uint8_t> out;
    int i = 0;
    j = 0;
    for (int k = 0; k < n; k++) {
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        out.push_back(s[(s[i] + s[j]) & 0xFF]);
        i = (i + 1) & 0xFF;
    }
    return out;
}

TEST(Rc4, MatchesTextbookRc4WithLateIndexStep)
{
    for (uint32_t seed : {0u, 1u, 0x12345678u, 0xFFFFFFFFu, 0x00020000u}) {
        // The seed is used as the key with its lowest byte first: 0x12345678 gives 78 56 34 12.
        uint8_t key[4] = {static_cast<uint8_t>(seed), static_cast<uint8_t>(seed >> 8),
                          static_cast<uint8_t>(seed >> 16), static_cast<uint8_t>(seed >> 24)};
        // 600 bytes take i past 255 twice, so its wrap to 0 is covered as well.
        std::vector<uint8_t> want = reference_stream(key, 4, 600);
        RC4RandomSetSeed(seed);
        EXPECT_EQ(rc4.rseed, seed);
        for (int k = 0; k < 600; k++)
            ASSERT_EQ(RC4Random(), want[k]) << "seed " << seed << " byte " << k;
    }
}

TEST(Rc4, ZeroSeedDiffersFromStandardRc4)
{
    // Standard RC4 advances i before each step, so its first byte uses s[1]; ours uses s[0].
    uint8_t s[256];
    for (int k = 0; k < 256; k++)
        s[k] = static_cast<uint8_t>(k);
    int j = 0;
    for (int k = 0; k < 256; k++) {
        j = (j + s[k]) & 0xFF;
        std::swap(s[k], s[j]);
    }
    // In the standard step i is 1 and j is still 0 here, so j becomes s[1].
    j = s[1];
    std::swap(s[1], s[j]);
    uint8_t standard_first = s[(s[1] + s[j]) & 0xFF];

    RC4RandomSetSeed(0);
    EXPECT_NE(RC4Random(), standard_first);
}

TEST(Randu, TakesTwoBytesLowFirst)
{
    RC4RandomSetSeed(77);
    uint16_t lo = RC4Random(), hi = RC4Random();
    uint16_t third = RC4Random(), fourth = RC4Random();
    RC4RandomSetSeed(77);
    EXPECT_EQ(RANDU(60000), static_cast<uint16_t>(((hi << 8) + lo) % 60000));
    EXPECT_EQ(RANDU(1), 0);
    RC4RandomSetSeed(77);
    // This draw uses up the first two bytes, so the last check is built from the third and fourth.
    RANDU(5);
    EXPECT_EQ(RANDU(0), 0); // draws nothing
    EXPECT_EQ(RANDU(65535), static_cast<uint16_t>(((fourth << 8) + third) % 65535));
}

TEST(Throwdice, EdgeCases)
{
    RC4RandomSetSeed(5);
    EXPECT_EQ(throwdice(0, 6, -1), 0);
    EXPECT_EQ(throwdice(2, 0, -5), -5);
    for (int k = 0; k < 50; k++)
        EXPECT_EQ(throwdice(1, 1, 0), 1);
    // Two dice minus 100 give at most -88, and that total is raised to 0. With zero dice or zero
    // sides, as above, the modifier decides alone and -5 stays negative.
    EXPECT_EQ(throwdice(2, 6, -100), 0);
    for (int k = 0; k < 200; k++) {
        int16_t r = throwdice(3, 6, 2);
        // The bounds are 3*1+2 = 5 and 3*6+2 = 20.
        EXPECT_GE(r, 5);
        EXPECT_LE(r, 20);
    }
}

TEST(Initdice, SeedFromEnvironmentReplacesClock)
{
    setenv("MORVANE_SEED", "4242", 1);
    initdice(0);
    EXPECT_EQ(rc4.rseed, 4242u);
    setenv("MORVANE_SEED", "not a number", 1);
    initdice(0);
    EXPECT_EQ(rc4.rseed & 0xFFFF, 0u); // clock seed: low key bytes are zero
    unsetenv("MORVANE_SEED");
}

} // namespace
