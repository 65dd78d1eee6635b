#pragma once
// Travelling to a chosen square: one step a turn along the quickest known route, stopping as
// walk mode does, and in front of a closed door, which it opens when asked to go on from there.

#include "player/disturb.h"
#include "player/route.h"

struct level_type;

// A walk of the player's own under way: what it watches, and where it ran into creatures
// it did not see.
struct journey {
    watch w;
    route_felt felt;
};

// The last square travelled to, while on the level it lies on.
bool travel_lasttarget(int *x, int *y);
// Travels to (x, y) and says why it stopped short; says so when there is no known way.
void player_travelto(level_type *level, int x, int y);
// The command: the cursor picks the square, Enter travels there.
void player_travel();

// One step of a walk of the player's own onto the neighbouring square (x, y), and the turn it
// takes; what stops the walk, STOP_NONE to go on. A closed door there stops the walk, unless
// the walk stopped in front of it the last time and the player has not moved since: then the
// step opens it (STOP_DOORSHUT when it stays shut). A creature not seen in the way takes no
// time: its square goes into the felt ones and the walk goes on round it. Shared with exploring.
stop_reason journey_step(level_type *level, journey &j, int x, int y);

// Picks a square with the look cursor: false when given up. `<` and `>` jump to the staircases
// known (outside, `>` to the entrances), `_` to the last travel target.
bool travel_choose(level_type *level, int *x, int *y);
