#pragma once
// Looking at the map with a cursor: what lies on a square, and who stands there.
struct level_type;

// The cursor walks over known squares of the map window until ESC or Enter; space after a
// creature was named shows its description.
void player_locationselect(level_type *level);
// The look command: looking on the current level.
void player_lookdir();
