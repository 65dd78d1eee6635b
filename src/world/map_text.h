#pragma once
// The map window as plain text, for files the game writes.
#include <string>
#include <vector>

struct level_type;

// The map window as the player sees it now: one line per row of the window, blanks at the
// end left out. The ground comes from memory and the last sight pass; what stands in view
// (items, creatures, the player) lies over it, as on the screen.
std::vector<std::string> map_window_lines(const level_type *level);
