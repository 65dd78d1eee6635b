#pragma once
// Walk paths of creatures and the best-first search that makes them.
#include <cstddef>
#include <cstdint>

#include "core/base/record_fields.h"

struct level_type;

// A search position; with g 0 also one stored path square.
struct _coord {
    int16_t x;
    int16_t y;
    int16_t g; // steps from the start
};
constexpr std::size_t COORD_RECORD_SIZE = 6;
template <class Io> void fields(Io &io, io_rec<Io, _coord> &c)
{
    io.s16(c.x, c.y, c.g);
}

struct _pathnode {
    _coord pos;
    _pathnode *next;
};

void path_init(_pathnode **head);
// Null when memory runs out.
_pathnode *path_insert(_pathnode **head, _coord c);
_pathnode *path_insertend(_pathnode **head, _coord c);
void path_removefirst(_pathnode **head);
_pathnode *path_getfirst(_pathnode **head);
// Takes out the node with the smallest estimate plus cost; among equals the one nearest the
// front (the most recently inserted). False for an empty list.
bool path_getbest(_pathnode **head, _coord target, _coord *out);
void path_clear(_pathnode **head);
int path_distance(_coord a, _coord b);
bool path_movealong(_pathnode **head, int16_t *x, int16_t *y);

void coord_put(rec_writer &w, _coord c);
_coord coord_get(rec_reader &r);

// The walk path from (x1, y1) to (x2, y2) without the start square, or null.
_pathnode *path_findroute(level_type *level, int x1, int y1, int x2, int y2);
// The same search taking every node through path_getbest's list scan: the reference the
// faster open list of path_findroute must agree with.
_pathnode *path_findroute_scan(level_type *level, int x1, int y1, int x2, int y2);

// What a search on the player's behalf may cross and where it may end. A step onto a square
// costs what step_cost says (in percent of a normal step; 0 or less: it may not be entered);
// least_cost is the smallest cost it gives, for the estimate towards a target. Without is_goal
// the search ends on its target, with it on the cheapest square it accepts.
struct path_rules {
    int (*step_cost)(const level_type *level, int x, int y, const void *context);
    bool (*is_goal)(const level_type *level, int x, int y, const void *context);
    const void *context;
    int least_cost;
};
// The cheapest route from (x1, y1) by the rules, over the whole level. True when there is one;
// *path is then its squares without the start, null when the start is where it ends.
bool path_findroute_by(level_type *level, int x1, int y1, int x2, int y2, const path_rules &rules, _pathnode **path);

// Debugging aid: ch on the map window at every square of the list.
void path_showall(const _pathnode *list, char ch);
