#pragma once
// Drawing the map window, the player and the status column and lines.
struct level_type;

// Where the level allows, the map window keeps the player this many squares inside its edges.
constexpr int MAPWIN_MARGIN = 4;

// Sets the map window's origin as near (vx, vy) as the level allows with the player inside the
// window; his place in the window (scrx, scry) follows from it. Draws nothing.
void place_window(const level_type *level, int vx, int vy);
void do_redraw(level_type *level);
// True while the screen still shows the game as do_redraw drew it: no page was put over it since.
bool game_screen_showing();
// Resets the sight bits of the whole level and redraws the map window from memory, with the
// origin placed as by place_window.
void printmaze(level_type *level, int vx, int vy);
// The sight pass, the terrain name under the player and the "@"; leaves the cursor there.
void showplayer(level_type *level);
// Once the message line's second row is free again: the map window's top row and the terrain
// name, without a full redraw.
void show_under_messages(level_type *level);
