/*
 * Defines the shared base state and computes its formula tables for indices 0 to 100.
 */
#include "core/base/globals.h"

#include <cmath>

#include "core/base/session.h"

const char MORVANE_VERSTRING[60] = "Legend of Morvane V0.34.15-Linux (c) 2026 the Morvane team";

_Sbasestate base_state;
SESSION_PART(base_state, [] { session_renew(base_state); });

void init_game()
{
    GD = 0;
}

void init_skilladvance()
{
    for (int j = 0; j <= 100; j++)
        SKILL_ADV[j] = static_cast<int16_t>(std::exp(1.8 + 0.08 * j) + 10);
}

void init_tables()
{
    init_skilladvance();
    for (int j = 0; j <= 100; j++) {
        // Division truncates toward zero, so 49 and 51 both give 0, while 0 gives -25.
        DEX_SPEED[j] = static_cast<int16_t>((j - 50) / 2);
        CON_HITP[j] = 26000 - 250 * j;
    }
}
