// Mazes: a perfect maze on the odd squares, and the easy maze with openings and open areas.
#include <cstdlib>
#include <vector>

#include "core/base/direction.h"
#include "random/dice.h"
#include "world/generate.h"
#include "world/state/level.h"

static void maze_path(level_type *level, int x, int y)
{
    levelsquare &sq = level->loc[y][x];
    sq.type = TER_PATH;
    sq.flags = SQ_OPEN;
}

static bool maze_rock(const level_type *level, int x, int y)
{
    return level->loc[y][x].type == TER_ROCK;
}

// A back-tracker. Each visit of a cell tries its remaining directions one after the
// other, so the cells on the way form a stack; it is kept on the heap because a large
// maze has thousands of cells. The directions are chosen with the library's rand(),
// which the game never seeds.
void recurse_maze(level_type *level, int x, int y)
{
    if (!level || x < 1 || y < 1 || x > level->sizex - 2 || y > level->sizey - 2)
        return;
    struct Cell {
        int x, y;
    };
    std::vector<Cell> stack;
    stack.reserve(static_cast<std::size_t>(level->sizex / 2) * (level->sizey / 2) + 1);
    maze_path(level, x, y);
    stack.push_back({x, y});
    while (!stack.empty()) {
        const Cell c = stack.back();
        int dirs[4];
        int count = 0;
        if (c.x > 1 && maze_rock(level, c.x - 2, c.y))
            dirs[count++] = HEAD_WEST;
        if (c.y > 1 && maze_rock(level, c.x, c.y - 2))
            dirs[count++] = HEAD_NORTH;
        if (c.x < level->sizex - 2 && maze_rock(level, c.x + 2, c.y))
            dirs[count++] = HEAD_EAST;
        if (c.y < level->sizey - 2 && maze_rock(level, c.x, c.y + 2))
            dirs[count++] = HEAD_SOUTH;
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int d = dirs[std::rand() % count];
        maze_path(level, c.x + delta_x[d], c.y + delta_y[d]);
        const Cell next{c.x + 2 * delta_x[d], c.y + 2 * delta_y[d]};
        maze_path(level, next.x, next.y);
        stack.push_back(next);
    }
}

bool generate_easymaze(level_type *level)
{
    const int minx = gen_minsizex();
    const int miny = gen_minsizey();
    const int x = (minx + RANDU(static_cast<uint16_t>(LEVEL_MAXX - minx))) | 1;
    const int y = (miny + RANDU(static_cast<uint16_t>(LEVEL_MAXY - miny))) | 1;
    initlevel(level, TER_ROCK, x, y);
    recurse_maze(level, 1, 1);

    int k = (x * y) / (RANDU(20) + 30);
    // Never more openings than there is rock to open.
    int rock = 0;
    for (int j = 1; j < level->sizey - 1; j++)
        for (int i = 1; i < level->sizex - 1; i++)
            rock += !ispassable(level, i, j);
    if (k > rock)
        k = rock;
    for (int made = 0; made < k;) {
        const int px = RANDU(static_cast<uint16_t>(level->sizex - 2)) + 1;
        const int py = RANDU(static_cast<uint16_t>(level->sizey - 2)) + 1;
        if (!ispassable(level, px, py)) {
            set_terrain(level, px, py, TER_PASSAGE);
            made++;
        }
    }

    const int areas = RANDU(20) + 15;
    for (int a = 0; a < areas; a++) {
        const int aw = RANDU(10) + 5;
        const int ah = RANDU(5) + 5;
        const int ay = RANDU(static_cast<uint16_t>(level->sizey - ah - 2));
        const int ax = RANDU(static_cast<uint16_t>(level->sizex - aw - 2));
        for (int r = 1; r <= ah; r++)
            for (int c = 1; c <= aw; c++)
                set_terrain(level, ax + 1 + c, ay + 1 + r, TER_PASSAGE);
    }
    return true;
}
