// The wilderness map: a diamond-square height field made into terrain, with roads
// that join every dungeon entrance. Built once, by the map tool at build time.
#include <algorithm>
#include <cmath>
#include <queue>
#include <vector>

#include "core/base/direction.h"
#include "core/base/table.h"
#include "random/dice.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

constexpr int GRID = 257; // 2^8 + 1 points on a side

double uniform(double amplitude)
{
    const double r = static_cast<double>(RANDU(65535)) / 65534.0; // 0 .. 1
    return (r - 0.5) * amplitude;
}

// Heights over the whole grid; roughness 0.47, starting amplitude 100.
std::vector<double> height_field()
{
    std::vector<double> h(GRID * GRID, 0.0);
    auto at = [&](int x, int y) -> double & { return h[y * GRID + x]; };
    double amplitude = 100.0;
    const double decay = std::pow(2.0, -0.47);
    at(0, 0) = uniform(amplitude);
    at(GRID - 1, 0) = uniform(amplitude);
    at(0, GRID - 1) = uniform(amplitude);
    at(GRID - 1, GRID - 1) = uniform(amplitude);
    for (int step = GRID - 1; step > 1; step /= 2) {
        const int half = step / 2;
        // Diamond: the centre of every square.
        for (int y = half; y < GRID; y += step)
            for (int x = half; x < GRID; x += step)
                at(x, y) = (at(x - half, y - half) + at(x + half, y - half) +
                            at(x - half, y + half) + at(x + half, y + half)) / 4.0 +
                           uniform(amplitude);
        // Square: the middle of every edge, from the neighbours that exist.
        for (int y = 0; y < GRID; y += half)
            for (int x = (y / half) % 2 == 0 ? half : 0; x < GRID; x += step) {
                double sum = 0;
                int n = 0;
                if (x >= half) { sum += at(x - half, y); n++; }
                if (x + half < GRID) { sum += at(x + half, y); n++; }
                if (y >= half) { sum += at(x, y - half); n++; }
                if (y + half < GRID) { sum += at(x, y + half); n++; }
                at(x, y) = sum / n + uniform(amplitude);
            }
        amplitude *= decay;
    }
    return h;
}

struct Field {
    int w, h;
    std::vector<double> v;
    double min = 0, max = 0, mean = 0;
    Field(const std::vector<double> &grid, int width, int height) : w(width), h(height)
    {
        v.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                v[y * w + x] = grid[y * GRID + x];
        min = *std::min_element(v.begin(), v.end());
        double sum = 0;
        for (double &e : v) {
            e -= min;
            sum += e;
        }
        max = *std::max_element(v.begin(), v.end());
        mean = sum / v.size();
    }
    double operator()(int x, int y) const { return v[y * w + x]; }
};

uint16_t classify(const Field &height, const Field &wet, int x, int y)
{
    const double e = height(x, y);
    if (e <= 0.2 * height.max)
        return TER_DEEPWATER;
    if (e <= 0.7 * height.mean)
        return TER_WATER;
    if (e <= 1.3 * height.mean) {
        // The low ground varies with a second field: forests where it is wet, plains where dry.
        const double m = wet.max > 0 ? wet(x, y) / wet.max : 0.5;
        if (m > 0.68)
            return TER_FOREST;
        if (m < 0.3)
            return TER_PLAINS;
        return TER_GRASS;
    }
    if (e <= 0.8 * height.max)
        return TER_HILLS;
    return e > 0.93 * height.max ? TER_HIGHMOUNTAINS : TER_MOUNTAINS;
}

bool walkable(const levelsquare &sq)
{
    return (sq.flags & SQ_OPEN) && !(sq.flags & (SQ_WATER | SQ_MOUNTAIN));
}

// What laying road over a square costs: the cheapest roads follow open land and
// cross water and mountains only where they must. Any other ground, such as the ring of high
// mountains round the map, is all but closed to roads.
constexpr keyed_row<int> road_cost_rows[] = {
    {TER_ROAD, 1},  {TER_BRIDGE_NS, 1}, {TER_BRIDGE_EW, 1}, {TER_GRASS, 3},      {TER_PLAINS, 3},
    {TER_FOREST, 4}, {TER_HILLS, 6},     {TER_WATER, 25},    {TER_DEEPWATER, 40}, {TER_MOUNTAINS, 60},
};
constexpr auto road_costs = sparse_table<road_cost_rows, TERRAIN_COUNT>(100000);

int road_cost(const levelsquare &sq)
{
    return sq.type < TERRAIN_COUNT ? road_costs[sq.type] : road_costs[TER_END];
}

// Lays a road along the cheapest way from (sx, sy) to (tx, ty).
void lay_road(level_type *level, int sx, int sy, int tx, int ty)
{
    const int w = level->sizex, h = level->sizey;
    std::vector<int> dist(static_cast<size_t>(w) * h, -1);
    std::vector<int> from(static_cast<size_t>(w) * h, -1);
    using Item = std::pair<int, int>; // cost, square
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    dist[sy * w + sx] = 0;
    open.push({0, sy * w + sx});
    while (!open.empty()) {
        auto [d, k] = open.top();
        open.pop();
        if (d != dist[k])
            continue;
        if (k == ty * w + tx)
            break;
        const int x = k % w, y = k / w;
        for (int i = 0; i < HEADING_COUNT; i++) {
            const int nx = x + delta_x[i], ny = y + delta_y[i];
            if (nx < 1 || ny < 1 || nx > w - 2 || ny > h - 2)
                continue;
            const int nk = ny * w + nx;
            const int nd = d + road_cost(level->loc[ny][nx]);
            if (dist[nk] < 0 || nd < dist[nk]) {
                dist[nk] = nd;
                from[nk] = k;
                open.push({nd, nk});
            }
        }
    }
    for (int k = ty * w + tx; k >= 0 && k != sy * w + sx; k = from[k]) {
        const int x = k % w, y = k / w;
        levelsquare &sq = level->loc[y][x];
        if (walkable(sq) && sq.type != TER_GRASS && sq.type != TER_PLAINS &&
            sq.type != TER_FOREST && sq.type != TER_HILLS)
            continue; // already a road or a bridge
        if (sq.flags & SQ_WATER) {
            const int prev = from[k];
            const bool vertical = prev >= 0 && prev % w == x;
            set_terrain(level, x, y, vertical ? TER_BRIDGE_NS : TER_BRIDGE_EW);
        } else {
            set_terrain(level, x, y, TER_ROAD);
        }
    }
}

} // namespace

bool generate_outworld(level_type *level, int sizex, int sizey, uint32_t seed)
{
    if (!level || sizex < 21 || sizey < 56 || sizex > LEVEL_MAXX || sizey > LEVEL_MAXY)
        return false;
    RC4RandomSetSeed(seed);
    const Field height(height_field(), sizex, sizey);
    const Field wet(height_field(), sizex, sizey);
    if (!initlevel(level, TER_HIGHMOUNTAINS, sizex, sizey))
        return false;
    for (int y = 1; y < sizey - 1; y++)
        for (int x = 1; x < sizex - 1; x++)
            set_terrain(level, x, y, classify(height, wet, x, y));

    // The town is the crossroads: a road from it to every other entrance.
    int hub = -1;
    for (int d = 1; dungeonlist[d].name; d++)
        if (dungeonlist[d].entry && dungeonlist[d].entry->type == LEVEL_TOWN)
            hub = d;
    for (int d = 1; dungeonlist[d].name; d++) {
        const _dungeondef &e = dungeonlist[d];
        if (!e.x || !e.y || d == hub)
            continue;
        if (hub > 0)
            lay_road(level, dungeonlist[hub].x, dungeonlist[hub].y, e.x, e.y);
    }
    for (int d = 1; dungeonlist[d].name; d++) {
        const _dungeondef &e = dungeonlist[d];
        if (e.x && e.y && e.symbol)
            set_terrain(level, e.x, e.y, static_cast<uint16_t>(e.symbol));
    }
    return true;
}
