// Where a creature steps next, and what it can see.
#include "core/base/colour.h"
#include "core/base/direction.h"
#include "creatures/behaviour.h"
#include "player/state/player.h"
#include "ui/message.h"
#include "world/state/level.h"
#include "world/turn.h"

// Rows by the side class of the goal; each lists the directions to try, best first.
const uint8_t move_dirpriority_attack[8][8] = {
    {3, 6, 2, 9, 1, 8, 4, 7}, {7, 8, 4, 9, 1, 6, 2, 3}, {1, 4, 2, 7, 3, 8, 6, 9}, {9, 8, 6, 7, 3, 4, 2, 1},
    {8, 7, 9, 4, 6, 1, 3, 2}, {2, 1, 3, 4, 6, 7, 8, 9}, {4, 1, 7, 8, 2, 9, 3, 6}, {6, 3, 9, 8, 2, 7, 1, 4},
};
// The rows equal those of the attack table. What makes a creature circle is that step() passes
// over the player and other creatures for this kind, which pushes it on to the next direction.
const uint8_t move_dirpriority_circulate[8][8] = {
    {3, 6, 2, 9, 1, 8, 4, 7}, {7, 8, 4, 9, 1, 6, 2, 3}, {1, 4, 2, 7, 3, 8, 6, 9}, {9, 8, 6, 7, 3, 4, 2, 1},
    {8, 7, 9, 4, 6, 1, 3, 2}, {2, 1, 3, 4, 6, 7, 8, 9}, {4, 1, 7, 8, 2, 9, 3, 6}, {6, 3, 9, 8, 2, 7, 1, 4},
};
// Row 4 tries north twice and never north-east: fleeing north from a goal due north goes
// sideways first.
const uint8_t move_dirpriority_flee[8][8] = {
    {7, 8, 4, 9, 1, 3, 6, 2}, {3, 6, 2, 9, 1, 7, 8, 4}, {9, 8, 6, 7, 3, 1, 4, 2}, {1, 4, 2, 7, 3, 9, 8, 6},
    {1, 3, 2, 4, 6, 8, 7, 8}, {7, 9, 8, 4, 6, 2, 1, 3}, {9, 3, 6, 8, 2, 4, 7, 1}, {7, 1, 4, 8, 2, 6, 9, 3},
};

// With y growing southwards, a goal at (3, 5) seen from (5, 5) is due west and gives 6, and row 6
// of the attack table begins with direction 4, west.
int move_dirclass(int x, int y, int tx, int ty)
{
    if (tx < x && ty < y)
        return 1;
    if (tx < x && ty > y)
        return 2;
    if (tx > x && ty < y)
        return 3;
    if (tx == x && ty < y)
        return 4;
    if (tx == x && ty > y)
        return 5;
    if (tx < x && ty == y)
        return 6;
    if (tx > x && ty == y)
        return 7;
    // Both a goal to the south-east and a goal on the creature's own square end here, so row 0
    // serves the two cases.
    return 0;
}

namespace {

enum step_kind { STEP_TO, STEP_FROM, STEP_AROUND };

// Lets step() accept a door by its terrain type, whatever ispassable says of the square. A square
// off the level is no door.
bool is_closeddoor(const level_type *level, int x, int y)
{
    const levelsquare *sq = level_square(level, x, y);
    return sq && sq->type == TER_DOOR;
}

// Takes the first acceptable direction of the row and moves (x, y) there. For a goal due west the
// attack row tries west, then south-west, then north-west. If all eight fail, (x, y) stays as it
// was while the result may still be a direction, so the result alone does not prove a step.
int step(level_type *level, int16_t *x, int16_t *y, int tx, int ty, step_kind kind, bool avoidcreatures)
{
    const uint8_t(&table)[8][8] = kind == STEP_TO     ? move_dirpriority_attack
                                  : kind == STEP_FROM ? move_dirpriority_flee
                                                      : move_dirpriority_circulate;
    const uint8_t *row = table[move_dirclass(*x, *y, tx, ty)];
    int last = DIR_NONE;
    for (int k = 0; k < 8; k++) {
        const int d = row[k];
        const int sx = *x + move_dx[d], sy = *y + move_dy[d];
        last = d;
        // The player is tested separately from the creatures. The other two kinds have no such
        // test and leave the player's square to ispassable.
        if (kind == STEP_AROUND && sx == player.x && sy == player.y) {
            last = DIR_NONE;
            continue;
        }
        // When fleeing, or approaching without avoidcreatures, an occupied square is not refused
        // here. Resetting `last` matters if this was the final candidate, as it then becomes the
        // result.
        if ((kind == STEP_AROUND || avoidcreatures) && istheremonster(level, sx, sy)) {
            last = DIR_NONE;
            continue;
        }
        if (ispassable(level, sx, sy) || is_closeddoor(level, sx, sy)) {
            *x = static_cast<int16_t>(sx);
            *y = static_cast<int16_t>(sy);
            return d;
        }
    }
    return last;
}

} // namespace

int monster_moveTOtarget(level_type *level, int16_t *x, int16_t *y, int tx, int ty, bool avoidcreatures)
{
    return step(level, x, y, tx, ty, STEP_TO, avoidcreatures);
}

int monster_moveFROMtarget(level_type *level, int16_t *x, int16_t *y, int tx, int ty)
{
    return step(level, x, y, tx, ty, STEP_FROM, false);
}

int monster_moveAROUNDtarget(level_type *level, int16_t *x, int16_t *y, int tx, int ty)
{
    return step(level, x, y, tx, ty, STEP_AROUND, true);
}

// Walks a straight line of squares and stops at the first one that blocks. The longer axis
// advances by one each turn; the error term `e` decides when the shorter one follows. From (0, 0)
// to (4, 2) it tests (0, 0), (1, 1), (2, 1) and (3, 2), then reaches the goal's column and
// succeeds.
bool cansee_line(level_type *level, int x1, int y1, int x2, int y2, bool needlight)
{
    const int sx = (x2 > x1) - (x2 < x1), sy = (y2 > y1) - (y2 < y1);
    const int ax = 2 * (x2 > x1 ? x2 - x1 : x1 - x2), ay = 2 * (y2 > y1 ? y2 - y1 : y1 - y2);
    int x = x1, y = y1;
    // The viewer's own square counts, the one looked at does not: a creature in a dark
    // doorway is seen from a lit room.
    auto clear = [&](int cx, int cy) {
        // A square off the level blocks the view, and with needlight so does a dark one along the
        // way.
        const levelsquare *sq = level_square(level, cx, cy);
        return sq && (!needlight || haslight(level, cx, cy)) && (sq->flags & SQ_OPEN);
    };
    // Flat lines are walked along x. Steep lines, exact diagonals and the case of equal points go
    // to the second loop.
    if (ay < ax) {
        int e = -ax / 2;
        for (;;) {
            e += ay;
            if (x != x1 && x == x2)
                return true;
            if (!clear(x, y))
                return false;
            if (e >= 0) {
                y += sy;
                e -= ax;
            }
            x += sx;
        }
    }
    int e = -ay / 2;
    for (;;) {
        e += ax;
        if (y != y1 && y == y2)
            return true;
        if (!clear(x, y))
            return false;
        // Reached when both points are the same: there is no step to take, so without this exit
        // the loop would never end. Here the one square is tested after all.
        if (y == y2)
            return true;
        if (e >= 0) {
            x += sx;
            e -= ay;
        }
        y += sy;
    }
}

// The range is exclusive: with range 8 a distance of 7 can be seen and 8 cannot. Since 0 also
// means unseen, a distance of 0 cannot be told from failure.
int cansee(level_type *level, int x1, int y1, int x2, int y2, int range, bool needlight)
{
    // Coordinates are checked before the distance and the line are worked out. A null level takes
    // the same way out, message included.
    if (!level || x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0 || x1 >= level->sizex || x2 >= level->sizex ||
        y1 >= level->sizey || y2 >= level->sizey) {
        msg.newmsg("ERROR!! Something is over level boundaries!", C_LRED_BLINK);
        return 0;
    }
    const int d = distance(x1, y1, x2, y2);
    if (d < range && cansee_line(level, x1, y1, x2, y2, needlight))
        return d;
    return 0;
}
