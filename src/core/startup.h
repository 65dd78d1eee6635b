#pragma once
// Start-up, the main loop and the end of the game.
int morvane_main(int argc, char **argv);
// The game from the opening of the screen on, once the command line is read.
int play_game(bool animated);
// Fills in what the lower layers ask of the game (core/base/hooks.h);
// morvane_main does it first of all.
void install_game_hooks();
void show_logo();
// Row of a falling title line after step steps; it stops on its target row.
int logo_row(int step, int lines, int target);
