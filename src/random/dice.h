#pragma once
// The game's only source of randomness and its dice.
#include <cstdint>

struct _rc4state {
    uint8_t s[256];
    uint8_t i;
    uint8_t j;
    uint32_t rseed;
};
extern _rc4state rc4;

void RC4RandomSetSeed(uint32_t seed);
uint8_t RC4Random();
void initdice(uint16_t n);
uint16_t RANDU(uint16_t n);
int16_t throwdice(uint8_t count, uint8_t sides, int16_t bonus);
