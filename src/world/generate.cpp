/*
 * Builds a level in two stages: gen_carvemap draws the size, settles the type and has the map
 * carved, then createlevel fills it. Carving must come first, because items and monsters go on
 * squares that gen_randomsquare finds passable. A town takes a shorter way, with shops and a spot
 * for the player but no random filling. The remaining functions are tools for carving: tests of
 * regions, room records and places for buildings.
 */
#include "world/generate.h"

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/create.h"
#include "creatures/state/creature.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/display.h"
#include "world/lair.h"
#include "world/shop.h"
#include "world/stairs.h"
#include "world/state/level.h"
#include "world/town.h"

// A terminal too small or too tall must not give levels that the generators
// cannot fill or that do not fit the record.
int gen_minsizex()
{
    // The upper limit keeps LEVEL_MAXX - minx at 1 or more, so gen_carvemap has at least one size
    // to draw from.
    return clamp_to(MINSIZEX, MINSIZEX_LEAST, LEVEL_MAXX - 1);
}

int gen_minsizey()
{
    return clamp_to(MINSIZEY, MINSIZEY_LEAST, LEVEL_MAXY - 1);
}

// `count` is the number of tries, not of squares changed: an impassable square is skipped without
// another try, and a square can be drawn twice. A sizex of 10 gives x from 1 to 8, which leaves
// the outer ring alone.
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

// Not the opposite of checkregion: a region of part rock and part passage fails both tests, and so
// does one outside the level.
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

// Rejected tries overwrite x and y too, so they mean something only when the result is true. With
// a margin of 2 and a sizex of 80, x runs from 2 to 77.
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

// The caller must make sure that roomcount is below LEVEL_MAXROOMS. Until it raises roomcount,
// another call overwrites the same record.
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

// The level must be more than 8 squares larger than the building each way, or there is no range to
// draw from. With sizex 80 and w 10, x runs from 4 to 65.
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
    if (!ispassable(level, x, y) || (x == player.x && y == player.y))
        return false;
    for (const _levmonster *m = level->monsters; m; m = m->next)
        if (m->x == x && m->y == y)
            return false;
    return true;
}

// Scrolls, one-handed weapons, armour, or anything of the miscellany (lights, food,
// containers, rings).
static int item_group(int r)
{
    // The limits are cumulative: of 100 draws, 15 give scrolls, 15 one-handed weapons, 40 armour
    // and 30 the miscellany.
    if (r < 15)
        return CAT_SCROLL;
    if (r < 30)
        return CAT_ONEHANDED;
    if (r < 70)
        return CAT_ARMOR;
    return GROUP_MISC;
}

static void populate_items(level_type *level)
{
    int x, y;
    const int n = RANDU(10) + 3;
    for (int k = 0; k < n; k++) {
        if (!gen_randomsquare(level, 0, square_passable, x, y))
            return;
        level_createitem(level, x, y, item_group(RANDU(100)), -1, 1, -1);
    }
    // The limit is drawn anew at each test, so every further pile is less likely: 80 in 100 for
    // the first, then 60, 40 and 20 in 100 for the next, and never a fifth.
    for (int piles = 0; piles < RANDU(5); piles++) {
        if (!gen_randomsquare(level, 0, square_passable, x, y))
            return;
        level_createitem(level, x, y, CAT_VALUABLE, -1, RANDU(128), -1);
    }
}

static void populate_monsters(level_type *level)
{
    int x, y;
    // Here too the limit, 5 to 10, is drawn at each test: the first five monsters always pass it,
    // and an eleventh never does.
    for (int count = 0; count < RANDU(6) + 5; count++) {
        if (!gen_randomsquare(level, 2, square_formonster, x, y))
            return;
        monster_add(level, x, y, 0);
    }
}

// The player starts a town on its fifth row, on the last open square outside the buildings.
static void town_placeplayer(level_type *level)
{
    // The loop runs on after a match, so the last one counts; without any match the player keeps
    // his old coordinates.
    for (int x = 4; x < level->sizex - 5; x++) {
        if (ispassable(level, x, 5) && level->loc[5][x].type != TER_FLOOR) {
            player.x = static_cast<int16_t>(x);
            player.y = 5;
        }
    }
    place_window(level, player.x - MAPWIN_MARGIN, 1);
}

void gen_carvetype(level_type *level, int type, int sizex, int sizey)
{
    switch (type) {
    case LEVEL_MAZE:
        if (initlevel(level, TER_ROCK, sizex | 1, sizey | 1))
            recurse_maze(level, 1, 1);
        break;
    case LEVEL_CHAMBERS:
        if (initlevel(level, TER_ROCK, sizex, sizey))
            roomylevel2(level);
        break;
    case LEVEL_EASYMAZE:
        generate_easymaze(level);
        break;
    case LEVEL_TOWN:
        generate_town(level);
        break;
    // LEVEL_ROOMS has no case of its own and is carved here, as is any type not listed above.
    default:
        if (initlevel(level, TER_ROCK, sizex, sizey))
            roomylevel(level);
        break;
    }
}

// The size is drawn even for types that draw their own, which keeps the order of random draws the
// same for all. The resolved type is returned because createlevel must know what was really
// carved.
int gen_carvemap(level_type *level, int type)
{
    const int minx = gen_minsizex();
    const int miny = gen_minsizey();
    const int x = minx + RANDU(static_cast<uint16_t>(LEVEL_MAXX - minx));
    const int y = miny + RANDU(static_cast<uint16_t>(LEVEL_MAXY - miny));
    // Relies on the level types 0 to 3 being ones that a random level may have; renumbering them
    // changes what can come up.
    if (type == LEVEL_RANDOM)
        type = RANDU(4);
    gen_carvetype(level, type, x, y);
    return type;
}

void init_worldtables()
{
    num_dungeons = count_dungeons();
    num_rooms = count_roomnames();
    num_lairs = count_lairtemplates();
}

bool createlevel(level_type *level)
{
    if (!level) {
        msg.newmsg("Error: no level to create!", C_LRED_BLINK);
        return false;
    }
    // A generated level stores zeros where the record keeps room for more.
    level->reserved1 = 0;
    mem_clear(level->reserved2, sizeof level->reserved2);
    mem_clear(level->reserved3, sizeof level->reserved3);

    // Without a level definition the level is made of rooms.
    const int t = gen_carvemap(level, player.dlevdef ? player.dlevdef->type : static_cast<int>(LEVEL_ROOMS));

    if (t == LEVEL_MAPONLY)
        return true;
    monster_addspecial(level);

    if (t == LEVEL_TOWN) {
        shop_init(level);
        town_placeplayer(level);
        return true;
    }

    createstairs(level);
    populate_items(level);
    populate_monsters(level);
    generatelair(level);
    shop_init(level);
    return true;
}
