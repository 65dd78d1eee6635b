#pragma once
// Drawing the map window, the player and the status column and lines.
struct level_type;

void do_redraw(level_type *level);
