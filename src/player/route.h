#pragma once
// Where the player's own walks (travelling and exploring) may lead: over ground he knows,
// never onto a trap he knows, never out through a shop's door with unpaid goods, and into the
// town's edge only when he is going there (a step there asks whether to leave). A route is the
// quickest by what each step takes on its ground, so outside it keeps to the roads.

#include <vector>

struct level_type;
struct _pathnode;

// Squares on which a walk ran into a creature it did not see: it goes round them from then on.
// Each is y * LEVEL_MAXX + x.
using route_felt = std::vector<int>;
int route_square(int x, int y);

// What a route may do that it otherwise does not: asked only to tell why there is none.
enum : unsigned {
    ROUTE_OVER_TRAPS = 0x1,
    ROUTE_OUT_OF_SHOP = 0x2,
    ROUTE_THROUGH_CREATURES = 0x4, // else it goes round those in sight, as far as they let it
};

// Whether the player knows (x, y): seen, or the floor of a dark room, which is never mapped,
// or on the wilderness map an entrance beside ground he has seen (going outside stamps every
// entrance anew, which forgets that it was seen).
bool route_knows(const level_type *level, int x, int y);
// Whether (x, y) is the entrance of a dungeon (or of the town) on the wilderness map.
bool route_entrance(int x, int y);
// A closed door, which a walk stops in front of.
bool route_closed_door(const level_type *level, int x, int y);
// What a step of the player's own walk onto (x, y) costs, in percent of a normal step, with
// (tx, ty) the square he is going to; 0 when the walk may not go there. Creatures are not
// looked at here.
int route_step_cost(const level_type *level, int x, int y, unsigned allow, int tx, int ty);

// The route from the player to (x, y): true when there is one (*path null when he stands
// there already). The caller clears the path.
bool route_to(level_type *level, int x, int y, unsigned allow, _pathnode **path, const route_felt *felt = nullptr);
// The route to the nearest square a walk may enter that `wanted` accepts, never entering one
// `avoid` names.
using route_test = bool (*)(const level_type *level, int x, int y, const void *context);
bool route_to_nearest(level_type *level, route_test wanted, route_test avoid, const void *context, _pathnode **path,
                      const route_felt *felt = nullptr);

// The keypad direction of the player's step onto the neighbouring square (x, y); 0 when it is
// no neighbour.
int route_direction(int x, int y);
