#pragma once
// Start-up, the main loop and the end of the game.
int morvane_main(int argc, char **argv);
void show_logo();
