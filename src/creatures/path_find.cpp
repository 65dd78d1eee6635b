// The best-first route search over the level grid.
//
// Nodes are opened once and never re-opened; the node taken next is the one with the smallest
// estimate (1.5 times the straight distance) plus steps, among equals the one opened last. A
// scratch grid holds, per discovered square, the keypad direction back towards the start, and
// the route is read off it backwards from the target. Two open lists give the same order: a
// heap keyed by (estimate, opening number) for play, and the plain list scan as the reference.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/base/colour.h"
#include "creatures/state/path.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/movement.h"
#include "world/state/level.h"
#include "world/vision.h"

namespace {

const uint8_t dir_invers[10] = {0, 9, 8, 7, 6, 5, 4, 3, 2, 1};

// The reference: every node goes through the list and path_getbest.
struct scan_open {
    _pathnode *head = nullptr;
    void push(_coord c, _coord) { path_insert(&head, c); }
    bool pop(_coord target, _coord &out) { return path_getbest(&head, target, &out); }
    void clear() { path_clear(&head); }
};

struct heap_entry {
    _coord pos;
    uint16_t s;
    uint32_t seq;
};

// Lower priority: larger estimate, or the same estimate opened earlier.
bool heap_below(const heap_entry &a, const heap_entry &b)
{
    return a.s > b.s || (a.s == b.s && a.seq < b.seq);
}

struct heap_open {
    std::vector<heap_entry> heap;
    uint32_t seq = 0;
    // Out of memory the square is dropped, as the list drops a node it cannot allocate.
    void push(_coord c, _coord target)
    {
        try {
            heap.push_back({c, static_cast<uint16_t>(path_distance(c, target) + c.g), seq++});
        } catch (const std::bad_alloc &) {
            return;
        }
        std::push_heap(heap.begin(), heap.end(), heap_below);
    }
    bool pop(_coord, _coord &out)
    {
        if (heap.empty())
            return false;
        std::pop_heap(heap.begin(), heap.end(), heap_below);
        out = heap.back().pos;
        heap.pop_back();
        return true;
    }
    void clear() { heap.clear(); }
};

bool inside_margin(const level_type *level, int x, int y)
{
    return x > 0 && y > 0 && x < level->sizex - 1 && y < level->sizey - 1;
}

template <class Open>
_pathnode *search(level_type *level, int x1, int y1, int x2, int y2, Open &open)
{
    if (!level || level->sizex > LEVEL_MAXX || level->sizey > LEVEL_MAXY || !inside_margin(level, x1, y1) ||
        !inside_margin(level, x2, y2)) {
        msg.newmsg("Pathfinder error, out of boundaries!", C_LRED_BLINK);
        return nullptr;
    }
    const int sizex = level->sizex;
    auto *dir = static_cast<uint8_t *>(std::calloc(static_cast<std::size_t>(level->sizey + 1) * (sizex + 1), 1));
    if (!dir) {
        msg.newmsg("Pathfinder cannot allocate memory for direction table!", C_LRED_BLINK);
        return nullptr;
    }
    const _coord target{static_cast<int16_t>(x2), static_cast<int16_t>(y2), 0};
    dir[sizex * y1 + x1] = 5;
    open.push({static_cast<int16_t>(x1), static_cast<int16_t>(y1), 0}, target);
    bool found = false;
    _coord c;
    while (open.pop(target, c)) {
        if (c.x == x2 && c.y == y2) {
            found = true;
            break;
        }
        for (int d = 1; d <= 9; d++) {
            if (d == 5)
                continue;
            const int nx = c.x + move_dx[d], ny = c.y + move_dy[d];
            if (!inside_margin(level, nx, ny) || dir[sizex * ny + nx] || !ispassable(level, nx, ny))
                continue;
            dir[sizex * ny + nx] = dir_invers[d];
            open.push({static_cast<int16_t>(nx), static_cast<int16_t>(ny), static_cast<int16_t>(c.g + 1)}, target);
        }
    }
    open.clear();

    _pathnode *path = nullptr;
    if (found) {
        int x = x2, y = y2;
        while (dir[sizex * y + x] != 5) {
            path_insert(&path, {static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
            const int d = dir[sizex * y + x];
            x += move_dx[d];
            y += move_dy[d];
        }
    }
    std::free(dir);
    return path;
}

} // namespace

_pathnode *path_findroute(level_type *level, int x1, int y1, int x2, int y2)
{
    heap_open open;
    return search(level, x1, y1, x2, y2, open);
}

_pathnode *path_findroute_scan(level_type *level, int x1, int y1, int x2, int y2)
{
    scan_open open;
    return search(level, x1, y1, x2, y2, open);
}

void path_showall(const _pathnode *list, char ch)
{
    for (; list; list = list->next) {
        int col, row;
        if (map_to_screen(list->pos.x, list->pos.y, &col, &row)) {
            my_gotoxy(col, row);
            my_cputch(static_cast<unsigned char>(ch), C_WHITE);
        }
    }
}
