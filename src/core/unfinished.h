#pragma once
// The one way code reaches something the game does not have yet: it tells the
// player and returns, so every gap can be found by searching for its name.
void unfinished(const char *what);
