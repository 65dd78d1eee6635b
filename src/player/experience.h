#pragma once
// Experience needed for each level.
#include <cstdint>

extern uint32_t expneeded[101];

void init_exptable();
