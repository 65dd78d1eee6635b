#pragma once
// Exploring: walking to the nearest square beside unknown ground, again and again, until
// something stops the walk or nothing is left to explore.

struct level_type;

// Whether (x, y) has unknown ground beside it: a square exploring walks to.
bool explore_frontier(const level_type *level, int x, int y);
// Explores the level and says why it stopped ("Explored." when it is done).
void player_explore(level_type *level);
void player_explorecommand();
