#pragma once
// The status column left of the map and the status lines below it.
#include <cstdint>

#include "core/base/colour.h"

struct _statpack;

// The status column and the terrain name under the player are drawn in plain text.
constexpr int STATUS_COLOUR = C_WHITE;

// Draws the parts whose bits are set in GAME_NOTIFYFLAGS; the caller clears the bits.
void showstatus();
// One attribute line at screen row row - 1; returns the attribute's value.
int show_statcolor(int row, const char *label, const _statpack *stat);
// The two-character alignment code, or "" above 12000.
const char *alignment_code(int alignment);
