#include "world/generate.h"

#include "core/memory.h"
#include "core/unfinished.h"
#include "creatures/create.h"
#include "player/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/lair.h"
#include "world/level.h"
#include "world/stairs.h"
#include "world/town.h"

const int delta_x[5] = {0, 1, 0, -1, 0};
const int delta_y[5] = {-1, 0, 1, 0, 0};

static unsigned gen_reported = 0;

void gen_missing_reset()
{
    gen_reported = 0;
}

void gen_missing(unsigned what)
{
    if (gen_reported & what)
        return;
    gen_reported |= what;
    switch (what) {
    case GEN_MISSING_ITEMS: unfinished("Placing items"); break;
    case GEN_MISSING_TRAPS: unfinished("Door traps"); break;
    case GEN_MISSING_SHOPS: unfinished("Setting up shops"); break;
    default: break;
    }
}

// A terminal too small or too tall must not give levels that the generators
// cannot fill or that do not fit the record.
int gen_minsizex()
{
    if (MINSIZEX < 61)
        return 61;
    return MINSIZEX > LEVEL_MAXX - 1 ? LEVEL_MAXX - 1 : MINSIZEX;
}

int gen_minsizey()
{
    if (MINSIZEY < 21)
        return 21;
    return MINSIZEY > LEVEL_MAXY - 1 ? LEVEL_MAXY - 1 : MINSIZEY;
}

void create_type_random(level_type *level, uint16_t type, int count)
{
    for (int k = 0; k < count; k++) {
        const int x = RANDU(static_cast<uint16_t>(level->sizex - 2)) + 1;
        const int y = RANDU(static_cast<uint16_t>(level->sizey - 2)) + 1;
        if (ispassable(level, x, y))
            set_terrain(level, x, y, type);
    }
}

static bool region_inside(const level_type *level, int x, int y, int w, int h)
{
    return x > 0 && y > 0 && w >= 0 && h >= 0 && x + w <= level->sizex && y + h <= level->sizey;
}

bool checkregion(const level_type *level, int x, int y, int w, int h)
{
    if (!level || !region_inside(level, x, y, w, h))
        return false;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            if (level->loc[j][i].type != TER_ROCK)
                return false;
    return true;
}

bool checkregion_inv(const level_type *level, int x, int y, int w, int h)
{
    if (!level || !region_inside(level, x, y, w, h))
        return false;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) {
            const uint16_t t = level->loc[j][i].type;
            if (t == TER_ROCK || t == TER_FLOOR)
                return false;
        }
    return true;
}

// Generated levels always have such squares; a level without any gives up after
// a long search instead of drawing for ever.
constexpr long GEN_PICKTRIES = 100000;

bool gen_randomsquare(level_type *level, int margin, bool (*ok)(const level_type *, int, int),
                      int &x, int &y)
{
    const int w = level->sizex - 2 * margin;
    const int h = level->sizey - 2 * margin;
    if (w <= 0 || h <= 0)
        return false;
    for (long k = 0; k < GEN_PICKTRIES; k++) {
        x = RANDU(static_cast<uint16_t>(w)) + margin;
        y = RANDU(static_cast<uint16_t>(h)) + margin;
        if (ok(level, x, y))
            return true;
    }
    for (y = margin; y < margin + h; y++)
        for (x = margin; x < margin + w; x++)
            if (ok(level, x, y))
                return true;
    return false;
}

_roomdef &gen_roomrecord(level_type *level, const char *name, uint8_t kind, int x1, int y1, int x2,
                         int y2)
{
    _roomdef &r = level->room[level->roomcount];
    mem_clear(&r, sizeof r);
    my_strcpy(r.name, name, sizeof r.name);
    r.kind = kind;
    r.x1 = static_cast<int16_t>(x1);
    r.y1 = static_cast<int16_t>(y1);
    r.x2 = static_cast<int16_t>(x2);
    r.y2 = static_cast<int16_t>(y2);
    return r;
}

void gen_floor(level_type *level, int x, int y, bool dark)
{
    set_terrain(level, x, y, TER_FLOOR);
    if (dark)
        level->loc[y][x].flags |= SQ_UNMAPPED;
}

bool gen_buildingplace(const level_type *level, int w, int h, int margin,
                       bool (*fits)(const level_type *, int, int, int, int), int &x, int &y)
{
    for (int k = 0; k < 99; k++) {
        x = RANDU(static_cast<uint16_t>(level->sizex - 8 - w)) + 4;
        y = RANDU(static_cast<uint16_t>(level->sizey - 8 - h)) + 4;
        if (fits(level, x - margin, y - margin, w + 2 * margin, h + 2 * margin))
            return true;
    }
    return false;
}

static bool square_passable(const level_type *level, int x, int y)
{
    return ispassable(level, x, y);
}

static bool square_formonster(const level_type *level, int x, int y)
{
    return ispassable(level, x, y) && !(x == player.x && y == player.y);
}

static bool level_hasshops(const level_type *level)
{
    for (int r = 0; r < level->roomcount && r < LEVEL_MAXROOMS; r++)
        if (level->room[r].kind == ROOM_SHOP)
            return true;
    return false;
}

static void populate_items(level_type *level)
{
    int x, y;
    const int n = RANDU(10) + 3;
    for (int k = 0; k < n; k++) {
        if (!gen_randomsquare(level, 0, square_passable, x, y))
            return;
        RANDU(100); // scrolls, weapons, armour or anything
        gen_missing(GEN_MISSING_ITEMS);
    }
    for (int piles = 0; piles < RANDU(5); piles++) {
        if (!gen_randomsquare(level, 0, square_passable, x, y))
            return;
        RANDU(128); // the amount of money
        gen_missing(GEN_MISSING_ITEMS);
    }
}

static void populate_monsters(level_type *level)
{
    int x, y;
    for (int count = 0; count < RANDU(6) + 5; count++) {
        if (!gen_randomsquare(level, 2, square_formonster, x, y))
            return;
        monster_add(level, x, y, 0);
    }
}

// The player starts a town on its fifth row, on the last open square outside the buildings.
static void town_placeplayer(level_type *level)
{
    for (int x = 4; x < level->sizex - 5; x++) {
        if (ispassable(level, x, 5) && level->loc[5][x].type != TER_FLOOR) {
            player.x = static_cast<int16_t>(x);
            player.y = 5;
        }
    }
    player.scrx = static_cast<uint8_t>(player.x <= 4 ? player.x + 1 : 5);
    player.scry = 5;
    player.viewx = static_cast<int16_t>(player.x - 4);
    player.viewy = 1;
}

bool createlevel(level_type *level)
{
    if (!level) {
        msg.newmsg("Error: no level to create!", 25);
        return false;
    }
    gen_missing_reset();
    const int minx = gen_minsizex();
    const int miny = gen_minsizey();
    int x = minx + RANDU(static_cast<uint16_t>(LEVEL_MAXX - minx));
    int y = miny + RANDU(static_cast<uint16_t>(LEVEL_MAXY - miny));
    // A generated level stores zeros where the record keeps room for more.
    level->reserved1 = 0;
    mem_clear(level->reserved2, sizeof level->reserved2);
    mem_clear(level->reserved3, sizeof level->reserved3);

    int t = player.dlevdef ? player.dlevdef->type : static_cast<int>(LEVEL_ROOMS);
    if (t == LEVEL_RANDOM)
        t = RANDU(4);

    switch (t) {
    case LEVEL_MAZE:
        x |= 1;
        y |= 1;
        initlevel(level, TER_ROCK, x, y);
        recurse_maze(level, 1, 1);
        break;
    case LEVEL_CHAMBERS:
        initlevel(level, TER_ROCK, x, y);
        roomylevel2(level);
        break;
    case LEVEL_EASYMAZE:
        generate_easymaze(level);
        break;
    case LEVEL_TOWN:
        generate_town(level);
        break;
    default:
        initlevel(level, TER_ROCK, x, y);
        roomylevel(level);
        break;
    }

    if (t == LEVEL_MAPONLY)
        return true;
    monster_addspecial(level);

    if (t == LEVEL_TOWN) {
        if (level_hasshops(level))
            gen_missing(GEN_MISSING_SHOPS);
        town_placeplayer(level);
        return true;
    }

    createstairs(level);
    populate_items(level);
    populate_monsters(level);
    generatelair(level);
    if (level_hasshops(level))
        gen_missing(GEN_MISSING_SHOPS);
    return true;
}
