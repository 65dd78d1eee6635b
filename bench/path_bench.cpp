// Routes from corner to corner across generated 160x60 rooms-and-corridors levels: the heap
// open list of play against the plain list scan it must agree with.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/base/memory.h"
#include "creatures/state/path.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

// Only refers to the level; Routes owns it and frees it.
struct Route {
    level_type *level;
    int x1, y1, x2, y2;
};

// The passable square nearest to a corner, scanning diagonals outwards.
bool nearest(const level_type *level, int cx, int cy, int &x, int &y)
{
    // r is the sum of the horizontal and vertical distances, so the first hit has the smallest
    // sum. A zero corner coordinate counts up and any other counts down: from (159, 59), r = 3
    // with dx = 1 gives (158, 57).
    for (int r = 0; r < level->sizex + level->sizey; r++)
        for (int dx = 0; dx <= r; dx++) {
            x = cx ? cx - dx : dx;
            y = cy ? cy - (r - dx) : r - dx;
            if (x > 0 && y > 0 && x < level->sizex - 1 && y < level->sizey - 1 && ispassable(level, x, y))
                return true;
        }
    // x and y then hold the last square tried and must not be used.
    return false;
}

// Closed doors stop the search; a walk across the level finds them open.
void open_doors(level_type *level)
{
    for (int y = 0; y < level->sizey; y++)
        for (int x = 0; x < level->sizex; x++)
            if (level->loc[y][x].type == TER_DOOR || level->loc[y][x].type == TER_SECRETDOOR)
                set_terrain(level, x, y, TER_OPENDOOR);
}

struct Routes {
    std::vector<Route> routes;
    Routes()
    {
        mem_clear(&player, sizeof player);
        // Stops at eight usable levels or after seed 99, so the list may be shorter, or even
        // empty.
        for (uint32_t seed = 1; routes.size() < 8 && seed < 100; seed++) {
            RC4RandomSetSeed(seed);
            auto *level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
            initlevel(level, TER_ROCK, 160, 60);
            roomylevel(level);
            open_doors(level);
            Route r{level, 0, 0, 0, 0};
            _pathnode *p = nullptr;
            // p stays null if either corner has no passable square, which rejects the level just
            // as a missing route does.
            if (nearest(level, 0, 0, r.x1, r.y1) && nearest(level, 159, 59, r.x2, r.y2))
                p = path_findroute(level, r.x1, r.y1, r.x2, r.y2);
            // The route only proves that the corners are connected, so it is dropped at once. The
            // level passes to the list, while a rejected one is freed here.
            if (p) {
                routes.push_back(r);
                path_clear(&p);
            } else {
                freelevel(level);
                std::free(level);
            }
        }
        msg.notice();
    }
    ~Routes()
    {
        for (Route &r : routes) {
            freelevel(r.level);
            std::free(r.level);
        }
    }
};

// Built on first use and kept until exit, so both searches are measured on the same levels.
Routes &routes()
{
    static Routes r;
    return r;
}

// The search is a template argument, so each variant gets a benchmark function of its own around
// the same loop.
template <_pathnode *(*find)(level_type *, int, int, int, int)>
void BM_CornerToCorner(benchmark::State &state)
{
    auto &all = routes().routes;
    if (all.empty()) {
        state.SkipWithError("no connected level");
        return;
    }
    std::size_t k = 0, steps = 0;
    for (auto _ : state) {
        // Takes the routes in turn: with eight of them, the ninth pass is back at the first.
        const Route &r = all[k++ % all.size()];
        _pathnode *p = find(r.level, r.x1, r.y1, r.x2, r.y2);
        benchmark::DoNotOptimize(p);
        for (const _pathnode *n = p; n; n = n->next)
            steps++;
        path_clear(&p);
    }
    // The mean number of nodes per route found, with a guard against dividing by zero passes.
    state.counters["steps"] = k ? static_cast<double>(steps) / static_cast<double>(k) : 0;
}

} // namespace

// About 18 us with the heap and 27 us with the list scan on the development machine.
BENCHMARK(BM_CornerToCorner<path_findroute>)->Name("PathCornerToCorner/heap")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CornerToCorner<path_findroute_scan>)->Name("PathCornerToCorner/listscan")->Unit(benchmark::kMicrosecond);
