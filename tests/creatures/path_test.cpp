/*
 * Checks the linked lists that hold routes and the point-to-point search that returns them. The
 * list tests put nodes in at either end, take them out from the front or by best estimate, and
 * compare the stored bytes of a square. The search tests draw maps from text or make levels from
 * seeds, copy the returned nodes with squares() and let expect_walkable() follow them step by
 * step. A refused search is told from one that merely finds nothing by the newest entry in the
 * shared message log. Routes belong to the caller, who gives them back with path_clear().
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "creatures/state/path.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

// An empty log or a message without text gives "", so a comparison fails in the ordinary way
// instead of reading a null pointer.
std::string last_message()
{
    const _msgnode *n = msg.newest();
    return n && n->text ? n->text : "";
}

// A level drawn from rows of text: '#' rock, '.' floor.
struct MapLevel {
    level_type level;
    explicit MapLevel(std::initializer_list<const char *> rows)
    {
        mem_clear(&level, sizeof level);
        // The first row sets the width for the whole map, so there must be at least one row and
        // all should be equally long.
        const int w = static_cast<int>(std::string(*rows.begin()).size());
        initlevel(&level, TER_ROCK, w, static_cast<int>(rows.size()));
        int y = 0;
        for (const char *row : rows) {
            // The level starts as solid rock, so only '.' changes anything; another character
            // stays rock just as '#' does.
            for (int x = 0; row[x]; x++)
                if (row[x] == '.')
                    set_terrain(&level, x, y, TER_FLOOR);
            y++;
        }
    }
    ~MapLevel() { freelevel(&level); }
};

// The copy outlives path_clear() and can be compared by index. A null route gives an empty vector.
std::vector<_coord> squares(const _pathnode *p)
{
    std::vector<_coord> out;
    for (; p; p = p->next)
        out.push_back(p->pos);
    return out;
}

// Every step goes to a passable neighbour, the first leaves the start, the last is the target.
void expect_walkable(const level_type *level, const std::vector<_coord> &path, int x1, int y1, int x2, int y2)
{
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_FALSE(path.empty());
    int x = x1, y = y1;
    for (const _coord &c : path) {
        EXPECT_LE(std::abs(c.x - x), 1);
        EXPECT_LE(std::abs(c.y - y), 1);
        EXPECT_FALSE(c.x == x && c.y == y);
        EXPECT_TRUE(ispassable(level, c.x, c.y)) << c.x << "," << c.y;
        // In the list of open nodes g adds to the estimate, but the squares of a finished route
        // carry 0.
        EXPECT_EQ(0, c.g);
        x = c.x;
        y = c.y;
    }
    EXPECT_EQ(x2, x);
    EXPECT_EQ(y2, y);
}

} // namespace

TEST(PathList, InsertTakeAndWalk)
{
    _pathnode *head;
    path_init(&head);
    EXPECT_EQ(nullptr, head);
    int16_t x = 7, y = 8;
    EXPECT_FALSE(path_movealong(&head, &x, &y));
    EXPECT_EQ(7, x);
    EXPECT_EQ(8, y);

    path_insertend(&head, {1, 1, 0});
    path_insertend(&head, {2, 1, 0});
    path_insert(&head, {0, 1, 0});
    EXPECT_EQ(0, path_getfirst(&head)->pos.x);
    for (int16_t want = 0; want < 3; want++) {
        // Each call copies the front square into x and y and drops its node, so three calls empty
        // the list.
        ASSERT_TRUE(path_movealong(&head, &x, &y));
        EXPECT_EQ(want, x);
        EXPECT_EQ(1, y);
    }
    EXPECT_EQ(nullptr, head);
    path_removefirst(&head); // empty: nothing happens
}

TEST(PathList, BestNodeIsTheSmallestEstimateAndTiesGoToTheNewest)
{
    _pathnode *head = nullptr;
    const _coord target{10, 10, 0};
    path_insert(&head, {10, 12, 0});  // estimate 3
    path_insert(&head, {12, 10, 0});  // 3, newer
    path_insert(&head, {10, 11, 5});  // 1 + 5
    path_insert(&head, {0, 0, 0});    // 21
    _coord out{};
    // The square nearest the target, (10, 11), comes third because its g of 5 counts as well: 1 +
    // 5 = 6 against 3 and 3.
    const _coord order[] = {{12, 10, 0}, {10, 12, 0}, {10, 11, 5}, {0, 0, 0}};
    for (const _coord &want : order) {
        ASSERT_TRUE(path_getbest(&head, target, &out));
        EXPECT_EQ(want.x, out.x);
        EXPECT_EQ(want.y, out.y);
    }
    EXPECT_FALSE(path_getbest(&head, target, &out));
    // The expected values fit one and a half times the straight-line distance, rounded down: (3,
    // 4) is 5 away, 7.5 gives 7; 9 across gives 13.5, so 13.
    const struct {
        _coord a, b;
        int d;
    } dist[] = {{{0, 0, 0}, {3, 4, 0}, 7},
                {{5, 5, 0}, {5, 5, 0}, 0},
                {{0, 0, 0}, {1, 1, 0}, 2},
                {{9, 0, 0}, {0, 0, 0}, 13}};
    for (const auto &c : dist)
        EXPECT_EQ(c.d, path_distance(c.a, c.b));
}

TEST(PathList, StoredSquareImage)
{
    uint8_t buf[COORD_RECORD_SIZE];
    rec_writer w = rec_writer_on(buf, sizeof buf);
    coord_put(w, {158, -2, 300});
    ASSERT_TRUE(rec_complete(w));
    // Each number takes two bytes, low byte first: -2 is 0xFFFE and becomes FE FF, 300 is 0x012C
    // and becomes 2C 01.
    const uint8_t expect[COORD_RECORD_SIZE] = {158, 0, 0xFE, 0xFF, 0x2C, 0x01};
    EXPECT_EQ(0, memcmp(buf, expect, sizeof buf));
    rec_reader r = rec_reader_on(buf, sizeof buf);
    const _coord c = coord_get(r);
    EXPECT_EQ(158, c.x);
    EXPECT_EQ(-2, c.y);
    EXPECT_EQ(300, c.g);
}

TEST(PathFind, RouteAroundWalls)
{
    MapLevel m({
        "############",
        "#....#.....#",
        "#.##.#.###.#",
        "#.#..#...#.#",
        "#.#.####.#.#",
        "#.#......#.#",
        "#.########.#",
        "#..........#",
        "############",
    });
    // Rock fills column 5 from row 0 to row 4, so a route must dip to row 5 or go round the outer
    // corridor. Either would pass, since only the steps and the ends are checked.
    for (auto route : {path_findroute, path_findroute_scan}) {
        _pathnode *p = route(&m.level, 3, 3, 6, 1);
        expect_walkable(&m.level, squares(p), 3, 3, 6, 1);
        path_clear(&p);
        EXPECT_EQ(nullptr, p);
    }
}

TEST(PathFind, NoRouteWithoutAWayAndNoneToTheSameSquare)
{
    // Column 5 is rock from top to bottom and cuts the map in two. In the right-hand room (6, 2)
    // is floor and (7, 2) is the rock in its middle.
    MapLevel m({
        "##########",
        "#....#...#",
        "#....#.#.#",
        "#....#...#",
        "##########",
    });
    // Finding no route is not an error, so the marker must still be the newest message after all
    // three calls.
    msg.newmsg("marker", 7);
    EXPECT_EQ(nullptr, path_findroute(&m.level, 1, 1, 7, 2)); // walled in
    EXPECT_EQ(nullptr, path_findroute(&m.level, 1, 1, 6, 2)); // target in the wall
    EXPECT_EQ(nullptr, path_findroute(&m.level, 2, 2, 2, 2));
    EXPECT_EQ("marker", last_message());
}

TEST(PathFind, SquaresOnOrOutsideTheBorderAreRefused)
{
    MapLevel m({
        "#####",
        "#...#",
        "#...#",
        "#####",
    });
    // Only x 1 to 3 and y 1 to 2 lie inside the border of this 5 by 4 map; each case puts one end
    // on the edge or beyond it.
    const struct {
        int x1, y1, x2, y2;
    } cases[] = {{1, 1, 0, 1}, {1, 1, 4, 1}, {1, 1, 1, 3}, {0, 1, 2, 2}, {-5, 1, 2, 2}, {1, 1, 300, 2}};
    for (const auto &c : cases) {
        // A new marker before each call keeps the error of the previous case from passing for this
        // one.
        msg.newmsg("marker", 7);
        EXPECT_EQ(nullptr, path_findroute(&m.level, c.x1, c.y1, c.x2, c.y2));
        EXPECT_EQ("Pathfinder error, out of boundaries!", last_message());
    }
    EXPECT_EQ(nullptr, path_findroute(nullptr, 1, 1, 2, 2));
}

// The heap must take out exactly the node the list scan takes: then both searches discover
// the same squares in the same order and give the same routes, reachable or not.
TEST(PathFind, HeapAgreesWithTheListScanOnRandomLevels)
{
    mem_clear(&player, sizeof player);
    player.dlevdef = nullptr;
    int routes = 0;
    for (uint32_t seed = 1; seed <= 40; seed++) {
        // Both generators are seeded, so a level can be made again whichever of them a draw uses.
        RC4RandomSetSeed(seed);
        std::srand(seed);
        level_type level;
        mem_clear(&level, sizeof level);
        if (seed % 2) {
            initlevel(&level, TER_ROCK, 160, 60);
            roomylevel(&level);
            // Seeds 1, 5, 9 and so on get their doors opened; seeds 3, 7, 11 and so on keep them
            // as generated.
            if (seed % 4 == 1)
                for (int y = 0; y < level.sizey; y++)
                    for (int x = 0; x < level.sizex; x++)
                        if (level.loc[y][x].type == TER_DOOR || level.loc[y][x].type == TER_SECRETDOOR)
                            set_terrain(&level, x, y, TER_OPENDOOR);
        } else {
            // Open ground strewn with rock: many equal estimates.
            initlevel(&level, TER_FLOOR, 120, 50);
            for (int y = 0; y < 50; y++)
                for (int x = 0; x < 120; x++)
                    if (x == 0 || y == 0 || x == 119 || y == 49 || RANDU(100) < 25)
                        set_terrain(&level, x, y, TER_ROCK);
        }
        for (int k = 0; k < 12; k++) {
            int x1, y1, x2, y2;
            do {
                // For a level 160 wide this gives 1 to 158, which stays off the border squares
                // that the search refuses.
                x1 = 1 + RANDU(static_cast<uint16_t>(level.sizex - 2));
                y1 = 1 + RANDU(static_cast<uint16_t>(level.sizey - 2));
            } while (!ispassable(&level, x1, y1));
            do {
                x2 = 1 + RANDU(static_cast<uint16_t>(level.sizex - 2));
                // Every fourth target is taken as drawn, rock or not, so that the two searches are
                // compared on hopeless targets too.
                y2 = 1 + RANDU(static_cast<uint16_t>(level.sizey - 2));
            } while (k % 4 != 3 && !ispassable(&level, x2, y2));
            _pathnode *a = path_findroute(&level, x1, y1, x2, y2);
            _pathnode *b = path_findroute_scan(&level, x1, y1, x2, y2);
            const std::vector<_coord> pa = squares(a), pb = squares(b);
            // The lengths must agree first, because the loop below uses one index for both routes.
            ASSERT_EQ(pb.size(), pa.size()) << "seed " << seed << " route " << k;
            for (std::size_t n = 0; n < pa.size(); n++) {
                ASSERT_EQ(pb[n].x, pa[n].x) << "seed " << seed << " route " << k << " step " << n;
                ASSERT_EQ(pb[n].y, pa[n].y) << "seed " << seed << " route " << k << " step " << n;
            }
            if (!pa.empty()) {
                expect_walkable(&level, pa, x1, y1, x2, y2);
                routes++;
            }
            path_clear(&a);
            path_clear(&b);
        }
        freelevel(&level);
    }
    // Of 480 pairs more than 200 must be real routes, or the agreement could rest mostly on empty
    // results.
    EXPECT_GT(routes, 200);
}
