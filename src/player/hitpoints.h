#pragma once
// Hit points of the body parts from a base value.
#include <cstdint>

struct _hpslot;

// Body = base, head half of it, hands and legs three quarters, or 0 for parts the race
// (a row of the race table) lacks. A base of 0 becomes 12..24.
void calculate_hp(_hpslot *hpslots, int16_t base, int race);
int16_t calculate_totalhp(const _hpslot *hpslots);
