// The best-first route search over the level grid.
//
// Nodes are opened once and never re-opened; the node taken next is the one with the smallest
// estimate (1.5 times the straight distance) plus steps, among equals the one opened last. A
// scratch grid holds, per discovered square, the keypad direction back towards the start, and
// the route is read off it backwards from the target. Two open lists give the same order: a
// heap keyed by (estimate, opening number) for play, and the plain list scan as the reference.
//
// The player's own walks need the cheapest route, which that estimate does not promise. Their
// search uses the same grid of directions back, heap and path list, but a square costs what
// entering it costs, may be reached again more cheaply, and is settled only when taken out;
// the estimate (the straight steps left at the least cost of a step) never exceeds the cost
// still to pay, so the first target taken out is reached the cheapest way.
#include <algorithm>
#include <cstdint>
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

struct cost_entry {
    int32_t f; // cost so far plus the estimate
    uint32_t seq;
    int32_t g;
    int16_t x, y;
};

bool cost_below(const cost_entry &a, const cost_entry &b)
{
    return a.f > b.f || (a.f == b.f && a.seq < b.seq);
}

struct cost_cell {
    int32_t g;
    uint8_t dir; // keypad direction back towards the start, 5 on the start, 0 undiscovered
    bool settled;
};

bool cheapest(level_type *level, int x1, int y1, int x2, int y2, const path_rules &rules, _pathnode **path)
{
    const int sizex = level_cols(level), sizey = level_rows(level);
    auto on_level = [&](int x, int y) { return x >= 0 && y >= 0 && x < sizex && y < sizey && level->loc[y]; };
    if (!on_level(x1, y1) || (!rules.is_goal && !on_level(x2, y2)))
        return false;
    const int least = rules.least_cost > 0 ? rules.least_cost : 1;
    auto estimate = [&](int x, int y) {
        if (rules.is_goal)
            return 0;
        return std::max(std::abs(x2 - x), std::abs(y2 - y)) * least;
    };
    auto ends_here = [&](int x, int y) {
        return rules.is_goal ? rules.is_goal(level, x, y, rules.context) : (x == x2 && y == y2);
    };

    std::vector<cost_cell> cell(static_cast<std::size_t>(sizex) * sizey, cost_cell{INT32_MAX, 0, false});
    std::vector<cost_entry> heap;
    heap.reserve(1024);
    uint32_t seq = 0;
    auto push = [&](int x, int y, int32_t g) {
        heap.push_back({g + estimate(x, y), seq++, g, static_cast<int16_t>(x), static_cast<int16_t>(y)});
        std::push_heap(heap.begin(), heap.end(), cost_below);
    };
    cell[static_cast<std::size_t>(sizex) * y1 + x1] = {0, 5, false};
    push(x1, y1, 0);
    bool found = false;
    int ex = 0, ey = 0;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), cost_below);
        const cost_entry c = heap.back();
        heap.pop_back();
        cost_cell &here = cell[static_cast<std::size_t>(sizex) * c.y + c.x];
        // Reached again more cheaply since this entry was made: the cheaper one came first.
        if (here.settled || c.g > here.g)
            continue;
        here.settled = true;
        if (ends_here(c.x, c.y)) {
            found = true;
            ex = c.x;
            ey = c.y;
            break;
        }
        for (int d = 1; d <= 9; d++) {
            if (d == 5)
                continue;
            const int nx = c.x + move_dx[d], ny = c.y + move_dy[d];
            if (!on_level(nx, ny))
                continue;
            cost_cell &next = cell[static_cast<std::size_t>(sizex) * ny + nx];
            if (next.settled)
                continue;
            const int step = rules.step_cost(level, nx, ny, rules.context);
            if (step <= 0 || c.g + step >= next.g)
                continue;
            next.g = c.g + step;
            next.dir = dir_invers[d];
            push(nx, ny, next.g);
        }
    }
    if (!found)
        return false;
    *path = nullptr;
    for (int x = ex, y = ey; cell[static_cast<std::size_t>(sizex) * y + x].dir != 5;) {
        // Out of memory the route is given up: half a route would lead astray.
        if (!path_insert(path, {static_cast<int16_t>(x), static_cast<int16_t>(y), 0})) {
            path_clear(path);
            return false;
        }
        const int d = cell[static_cast<std::size_t>(sizex) * y + x].dir;
        x += move_dx[d];
        y += move_dy[d];
    }
    return true;
}

} // namespace

bool path_findroute_by(level_type *level, int x1, int y1, int x2, int y2, const path_rules &rules, _pathnode **path)
{
    if (!path)
        return false;
    *path = nullptr;
    if (!level || !rules.step_cost)
        return false;
    try {
        return cheapest(level, x1, y1, x2, y2, rules, path);
    } catch (const std::bad_alloc &) {
        return false;
    }
}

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
