/*
 * Builds, empties and reads the square grid of a level, with small geometry helpers beside it.
 * initlevel passes the old contents through freelevel, then fills the loc pointers with rows from
 * level_allocrow. Point look-ups go through level_square, which gives null outside the grid, so
 * set_terrain skips such squares and the flag tests and neighbour counts read them as having no
 * flags. A level_type must hold null or owned row pointers before its first initlevel, since
 * freelevel deletes them all.
 */
#include "world/state/level.h"

#include <cmath>
#include <new>

#include "core/base/configvars.h"
#include "core/base/direction.h"
#include "core/base/errors.h"
#include "core/base/memory.h"
#include "core/base/session.h"
#include "creatures/state/monster.h"
#include "items/state/create.h"
#include "player/state/player.h"

level_type *c_level;
// The level in memory belongs to whoever made it: the game frees it at the end.
SESSION_PART(c_level, [] { c_level = nullptr; });

// The squares are value-initialised, so stuck, state and trap start at zero and initlevel has only
// type and flags to fill. A size outside 0..LEVEL_MAXX gives null, as a failed allocation does.
levelsquare *level_allocrow(int sizex)
{
    if (sizex < 0 || sizex > LEVEL_MAXX)
        return nullptr;
    return new (std::nothrow) levelsquare[sizex + 1]();
}

void level_freerow(levelsquare *row)
{
    delete[] row;
}

levelsquare *level_square(const level_type *level, int x, int y)
{
    // y is also held below LEVEL_MAXY because loc has just that many entries, whatever sizey says.
    if (!level || x < 0 || y < 0 || x >= level->sizex || y >= level->sizey || y >= LEVEL_MAXY)
        return nullptr;
    return level->loc[y] ? &level->loc[y][x] : nullptr;
}

int level_cols(const level_type *level)
{
    return level->sizex < LEVEL_MAXX ? level->sizex : LEVEL_MAXX;
}

int level_rows(const level_type *level)
{
    return level->sizey < LEVEL_MAXY ? level->sizey : LEVEL_MAXY;
}

int level_clampx(const level_type *level, int x)
{
    // On an empty level the range is 0..-1, so clamp_to answers -1, which level_square refuses.
    return clamp_to(x, 0, level_cols(level) - 1);
}

int level_clampy(const level_type *level, int y)
{
    return clamp_to(y, 0, level_rows(level) - 1);
}

bool freelevel(level_type *level)
{
    if (!level)
        return false;
    // Floor items and creatures are owned by their own modules' cleanup.
    removeitems(level);
    mem_clear(&level->items, sizeof level->items);
    monster_removeall(level);
    level->monsters = nullptr;
    mem_clear(level->room, sizeof level->room);
    // Runs over the whole pointer array and not just sizey rows, so no row depends on the recorded
    // size to be freed; deleting null does nothing.
    for (int y = 0; y < LEVEL_MAXY; y++) {
        level_freerow(level->loc[y]);
        level->loc[y] = nullptr;
    }
    level->sizex = 0;
    level->sizey = 0;
    level->roomcount = 0;
    return true;
}

bool initlevel(level_type *level, uint16_t filltype, int sizex, int sizey)
{
    if (!level)
        return false;
    // Freeing comes before the size test, so refused arguments leave an empty level and not the
    // old one.
    freelevel(level);
    player.viewx = 0;
    player.viewy = 0;
    if (sizex < 1 || sizex > LEVEL_MAXX || sizey < 1 || sizey > LEVEL_MAXY ||
        filltype >= TERRAIN_COUNT)
        return false;
    level->sizex = static_cast<int16_t>(sizex);
    level->sizey = static_cast<int16_t>(sizey);
    const uint16_t flags = terrains[filltype].flags;
    for (int y = 0; y < sizey; y++) {
        levelsquare *row = level_allocrow(sizex);
        if (!row)
            ERROROUT("---initlevel--- OUT OF MEMORY!");
        for (int x = 0; x < sizex; x++) {
            row[x].type = filltype;
            row[x].flags = flags;
        }
        level->loc[y] = row;
    }
    return true;
}

void set_terrain(level_type *level, int x, int y, uint16_t type)
{
    levelsquare *sq = level_square(level, x, y);
    if (!sq || type >= TERRAIN_COUNT)
        return;
    sq->type = type;
    sq->flags = terrains[type].flags;
}

static uint16_t square_flags(const level_type *level, int x, int y)
{
    const levelsquare *sq = level_square(level, x, y);
    return sq ? sq->flags : 0;
}

bool ispassable(const level_type *level, int x, int y)
{
    return (square_flags(level, x, y) & SQ_OPEN) != 0;
}

bool haslight(const level_type *level, int x, int y)
{
    return (square_flags(level, x, y) & (SQ_TORCHLIT | SQ_LIT)) != 0;
}

bool player_has_los(const level_type *level, int x, int y)
{
    return (square_flags(level, x, y) & SQ_INVIEW) != 0;
}

int sur_countall(const level_type *level, int x, int y)
{
    int n = 0;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if ((dx || dy) && ispassable(level, x + dx, y + dy))
                n++;
    return n;
}

int sur_countpass(const level_type *level, int x, int y)
{
    int n = 0;
    for (int k = 0; k < HEADING_COUNT; k++) {
        const levelsquare *sq = level_square(level, x + delta_x[k], y + delta_y[k]);
        if (!sq)
            continue;
        if (sq->flags & SQ_OPEN)
            n++;
        // With DOORDISTURB set a closed door, which lacks SQ_OPEN, adds one and an open door,
        // which has it, adds two.
        if (CONFIGVARS.DOORDISTURB && (sq->type == TER_DOOR || sq->type == TER_OPENDOOR))
            n++;
    }
    return n;
}

uint16_t distance(int x1, int y1, int x2, int y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // The fraction is cut off: (0,0) to (1,1) is 1.41 and gives 1.
    return static_cast<uint16_t>(std::sqrt(dx * dx + dy * dy));
}

bool inside_room(const level_type *level, int room, int x, int y)
{
    if (!level || room < 0 || room >= LEVEL_MAXROOMS)
        return false;
    const _roomdef &r = level->room[room];
    // Strict on all four sides, so the rim is outside: x1 = 10 and x2 = 16 hold columns 11 to 15.
    return r.x1 < x && x < r.x2 && r.y1 < y && y < r.y2;
}
