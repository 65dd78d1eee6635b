#pragma once
// Exploring: walking to the nearest square beside unknown ground, again and again, until
// something stops the walk or nothing is left to explore.

struct level_type;
struct _pathnode;

// Whether (x, y) has unknown ground beside it: a square exploring walks to.
bool explore_frontier(const level_type *level, int x, int y);
// The route to the nearest such square not given up on this level: true when there is one
// (*path null when the player stands on it). The caller clears the path.
bool explore_route(level_type *level, _pathnode **path);
// Explores the level and says why it stopped ("Explored." when it is done).
void player_explore(level_type *level);
void player_explorecommand();
