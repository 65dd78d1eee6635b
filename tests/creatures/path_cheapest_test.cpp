// The cheapest-route search the player's walks use, against a plain reference: costs relaxed
// over the whole grid until nothing changes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "core/base/direction.h"
#include "core/base/memory.h"
#include "creatures/state/path.h"
#include "random/dice.h"
#include "world/state/level.h"

namespace {

// A grid of step costs; 0 is a wall.
struct Grid {
    int w, h;
    std::vector<int> cost;
    level_type level;

    // Seeding comes before the first draw, so a seed named in a failure message stands for one
    // grid.
    Grid(int width, int height, uint32_t seed) : w(width), h(height), cost(static_cast<std::size_t>(width * height))
    {
        RC4RandomSetSeed(seed);
        // One entry in six is a wall, and 100 is listed twice so it turns up about twice as often
        // as the others. The smallest price, 80, is what two of the tests pass as least_cost; a
        // cheaper entry here would have to lower that too.
        static const int costs[] = {0, 80, 100, 100, 110, 160};
        for (int &c : cost)
            c = costs[RANDU(6)];
        mem_clear(&level, sizeof level);
        // The level is plain floor everywhere: walls exist only in cost, so the search can learn
        // of them only through grid_cost().
        initlevel(&level, TER_FLOOR, w, h);
    }
    ~Grid() { freelevel(&level); }
    // Squares are kept row by row: in a grid 40 wide, (3, 4) is entry 4 * 40 + 3 = 163. The range
    // is not checked here, so reference() tests the bounds before it asks.
    int at(int x, int y) const { return cost[static_cast<std::size_t>(y * w + x)]; }
};

int grid_cost(const level_type *, int x, int y, const void *context)
{
    return static_cast<const Grid *>(context)->at(x, y);
}

// Goals lie at (0, 0), (7, 0), (0, 5) and so on; some of them may be walls and so out of reach.
bool on_even_corner(const level_type *, int x, int y, const void *)
{
    return x % 7 == 0 && y % 5 == 0;
}

// The cheapest cost from (x, y) to every square, by relaxing until nothing changes.
std::vector<int> reference(const Grid &g, int x, int y)
{
    std::vector<int> d(static_cast<std::size_t>(g.w * g.h), INT_MAX);
    d[static_cast<std::size_t>(y * g.w + x)] = 0;
    // A sweep may use values lowered earlier in the same sweep, which only saves sweeps. Prices
    // are positive and a stored value only falls, so a sweep that changes nothing does come.
    for (bool changed = true; changed;) {
        changed = false;
        for (int cy = 0; cy < g.h; cy++)
            for (int cx = 0; cx < g.w; cx++) {
                const int here = d[static_cast<std::size_t>(cy * g.w + cx)];
                // Skipping squares not reached yet also keeps INT_MAX from overflowing when a
                // price is added.
                if (here == INT_MAX)
                    continue;
                for (int dir = 1; dir <= 9; dir++) {
                    const int nx = cx + move_dx[dir], ny = cy + move_dy[dir];
                    if (dir == 5 || nx < 0 || ny < 0 || nx >= g.w || ny >= g.h || !g.at(nx, ny))
                        continue;
                    int &there = d[static_cast<std::size_t>(ny * g.w + nx)];
                    // The price is that of the square entered, the same for straight and diagonal
                    // steps. With 160 so far and a neighbour priced 100, a stored 270 drops to
                    // 260.
                    if (here + g.at(nx, ny) < there) {
                        there = here + g.at(nx, ny);
                        changed = true;
                    }
                }
            }
    }
    return d;
}

// The cost of a route from (x, y), checking each step goes to a neighbour the grid lets in.
int walk(const Grid &g, int x, int y, const _pathnode *p, int &endx, int &endy)
{
    int total = 0;
    // x and y hold the previous square of the route. An empty route costs 0 and ends where it
    // began.
    for (; p; p = p->next) {
        EXPECT_LE(std::abs(p->pos.x - x), 1);
        EXPECT_LE(std::abs(p->pos.y - y), 1);
        EXPECT_FALSE(p->pos.x == x && p->pos.y == y);
        x = p->pos.x;
        y = p->pos.y;
        EXPECT_GT(g.at(x, y), 0) << x << "," << y;
        total += g.at(x, y);
    }
    endx = x;
    endy = y;
    return total;
}

} // namespace

TEST(PathCheapest, EveryRouteCostsWhatTheReferenceFinds)
{
    int reached = 0, unreachable = 0;
    for (uint32_t seed = 1; seed <= 12; seed++) {
        Grid g(40, 25, seed);
        const int sx = 3, sy = 4;
        // The draw may have made the start a wall. It is priced before reference() runs so that
        // both searches see the same grid.
        g.cost[static_cast<std::size_t>(sy * g.w + sx)] = 100;
        const std::vector<int> best = reference(g, sx, sy);
        const path_rules rules{.step_cost = grid_cost, .is_goal = nullptr, .context = &g, .least_cost = 80};
        for (int ty = 0; ty < g.h; ty += 3)
            for (int tx = 0; tx < g.w; tx += 4) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << " to " << tx << "," << ty);
                // The pointer starts as a junk value, so the null check after a failed search
                // shows that the search itself cleared it.
                _pathnode *p = reinterpret_cast<_pathnode *>(1);
                const bool found = path_findroute_by(&g.level, sx, sy, tx, ty, rules, &p);
                const int want = best[static_cast<std::size_t>(ty * g.w + tx)];
                ASSERT_EQ(found, want != INT_MAX);
                if (!found) {
                    EXPECT_EQ(p, nullptr);
                    unreachable++;
                    continue;
                }
                int ex, ey;
                // Costs are compared, not squares, since several routes can share the lowest cost.
                EXPECT_EQ(walk(g, sx, sy, p, ex, ey), want);
                EXPECT_EQ(ex, tx);
                EXPECT_EQ(ey, ty);
                // Targets have x in fours and y in threes, so the start (3, 4) is not among them
                // and each route found must have a step.
                EXPECT_EQ(p == nullptr, tx == sx && ty == sy);
                path_clear(&p);
                reached++;
            }
    }
    // Both kinds were met.
    EXPECT_GT(reached, 100);
    EXPECT_GT(unreachable, 5);
}

TEST(PathCheapest, TheNearestGoalIsTheCheapestOfThem)
{
    for (uint32_t seed = 20; seed <= 30; seed++) {
        Grid g(40, 25, seed);
        const int sx = 18, sy = 12;
        g.cost[static_cast<std::size_t>(sy * g.w + sx)] = 100;
        const std::vector<int> best = reference(g, sx, sy);
        int want = INT_MAX;
        for (int y = 0; y < g.h; y++)
            for (int x = 0; x < g.w; x++)
                if (on_even_corner(nullptr, x, y, nullptr) && best[static_cast<std::size_t>(y * g.w + x)] < want)
                    want = best[static_cast<std::size_t>(y * g.w + x)];
        const path_rules rules{.step_cost = grid_cost, .is_goal = on_even_corner, .context = &g, .least_cost = 1};
        _pathnode *p = nullptr;
        // No target square is given here: is_goal decides where the search may end.
        const bool found = path_findroute_by(&g.level, sx, sy, -1, -1, rules, &p);
        ASSERT_EQ(found, want != INT_MAX) << seed;
        if (!found)
            continue;
        int ex, ey;
        EXPECT_EQ(walk(g, sx, sy, p, ex, ey), want) << seed;
        EXPECT_TRUE(on_even_corner(nullptr, ex, ey, nullptr)) << seed;
        path_clear(&p);
    }
}

TEST(PathCheapest, RefusesWhatItCannotSearch)
{
    Grid g(10, 10, 1);
    const path_rules rules{.step_cost = grid_cost, .is_goal = nullptr, .context = &g, .least_cost = 80};
    _pathnode *p = nullptr;
    EXPECT_FALSE(path_findroute_by(&g.level, -1, 0, 5, 5, rules, &p));
    EXPECT_FALSE(path_findroute_by(&g.level, 0, 0, 10, 5, rules, &p));
    EXPECT_FALSE(path_findroute_by(nullptr, 0, 0, 5, 5, rules, &p));
    EXPECT_FALSE(path_findroute_by(&g.level, 0, 0, 5, 5, path_rules{}, &p));
    EXPECT_EQ(p, nullptr);
    EXPECT_FALSE(path_findroute_by(&g.level, 0, 0, 5, 5, rules, nullptr));
}
