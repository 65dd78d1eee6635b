/*
 * Expands a 32-bit seed into a byte stream with RC4 and builds bounded numbers and dice throws
 * from it. RC4RandomSetSeed must run before the first draw, since an all-zero table yields nothing
 * but zeros. All draws share one state, so adding, dropping or reordering a draw changes what
 * follows it in a replay.
 */
#include "core/base/session.h"
#include "random/dice.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

_rc4state rc4;
// Unseeded, as the process starts: the start-up seeds it.
SESSION_PART(rc4, [] { session_renew(rc4); });

void RC4RandomSetSeed(uint32_t seed)
{
    rc4.rseed = seed;
    uint8_t key[4];
    for (int k = 0; k < 4; k++)
        key[k] = static_cast<uint8_t>((seed >> (8 * k)) & 0xFF);
    for (int k = 0; k < 256; k++)
        rc4.s[k] = static_cast<uint8_t>(k);
    uint8_t j = 0;
    for (int k = 0; k < 256; k++) {
        j = static_cast<uint8_t>(j + rc4.s[k] + key[k % 4]);
        uint8_t t = rc4.s[k];
        rc4.s[k] = rc4.s[j];
        rc4.s[j] = t;
    }
    rc4.i = 0;
    rc4.j = 0;
}

uint8_t RC4Random()
{
    uint8_t t = rc4.s[rc4.i];
    rc4.j = static_cast<uint8_t>(rc4.j + t);
    rc4.s[rc4.i] = rc4.s[rc4.j];
    rc4.s[rc4.j] = t;
    uint8_t result = rc4.s[static_cast<uint8_t>(t + rc4.s[rc4.i])];
    // The index moves on after its byte is used, so the first draw after seeding starts at s[0],
    // where textbook RC4 starts at s[1].
    rc4.i = static_cast<uint8_t>(rc4.i + 1);
    return result;
}

// MORVANE_SEED replaces the clock so that a whole game replays key for key.
static bool seed_from_environment(uint32_t &seed)
{
    const char *text = std::getenv("MORVANE_SEED");
    if (!text || !*text)
        return false;
    char *end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text, &end, 10);
    // strtoull accepts a minus sign and wraps the value, hence the separate test for it.
    if (errno != 0 || *end != 0 || text[0] == '-' || value > 0xFFFFFFFFull)
        return false;
    seed = static_cast<uint32_t>(value);
    return true;
}

void initdice(uint16_t)
{
    uint32_t seed;
    if (!seed_from_environment(seed)) {
        std::time_t now1 = std::time(nullptr);
        std::time_t now2 = std::time(nullptr);
        seed = static_cast<uint32_t>(static_cast<uint64_t>(now1 + now2) << 16);
    }
    RC4RandomSetSeed(seed);
}

uint16_t RANDU(uint16_t n)
{
    if (n == 0)
        return 0;
    // The low byte is drawn first: 0x34 then 0x12 make 0x1234 = 4660, which for n = 100 gives 60.
    uint16_t lo = RC4Random();
    uint16_t hi = RC4Random();
    return static_cast<uint16_t>(static_cast<uint16_t>((hi << 8) + lo) % n);
}

int16_t throwdice(uint8_t count, uint8_t sides, int16_t bonus)
{
    if (sides == 0)
        return bonus;
    int16_t sum = 0;
    for (int k = 0; k < count; k++)
        sum = static_cast<int16_t>(sum + RANDU(sides) + 1);
    sum = static_cast<int16_t>(sum + bonus);
    return sum < 0 ? 0 : sum;
}
