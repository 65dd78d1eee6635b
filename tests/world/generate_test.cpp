/*
 * Checks the level generators by running them from fixed seeds and testing the result against
 * rules that hold whatever the seed, plus a few exact cases for single helpers. Input reaches
 * createlevel partly through the global player: its level description and arrival staircase must
 * be set, and the random sources seeded, before the call, and the arrival position is read back
 * from the same player. The later tests rebuild chambers and mazes with plain recursive functions
 * and demand the same squares and the same number of draws. The last one runs the largest sizes on
 * a thread with a small stack.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstring>
#include <memory>
#include <string>

#include "gen_testutil.h"
#include "support/window_rules.h"
#include "ui/message.h"
#include "world/lair.h"
#include "world/stairs.h"
#include "world/town.h"

using namespace gentest;

namespace {

// A level in the middle of a dungeon, with every kind of staircase.
struct Descriptions {
    _dungeonleveldef above{"above", 1, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    _dungeonleveldef below{"below", 3, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    // The four links are set and 40 and 20 are nonzero, so wanted_stairs asks for one of each of
    // its five staircase numbers. The links point at the sibling members, so a copy of this struct
    // would still point into the original.
    _dungeonleveldef level{"here", 2, 0, 1, 40, 20, 0, &above, &below, &above, &below};
    // Changes the one shared description and returns its address, so a pointer obtained earlier
    // sees the new type too.
    _dungeonleveldef *of_type(int type)
    {
        level.type = static_cast<int16_t>(type);
        return &level;
    }
};

// Owns the level record that a test may generate into many times. It starts zeroed, and TearDown
// frees whatever the last generation left in it.
struct GenerateTest : ::testing::Test {
    level_type level{};
    Descriptions defs;
    void TearDown() override { freelevel(&level); }
    // Builds a level from description d as if the player had left the previous one by the
    // staircase numbered arrival. Seeding comes directly before createlevel, so the same arguments
    // repeat the same draws.
    void generate(_dungeonleveldef *d, uint32_t s, uint8_t arrival = STAIR_DOWN)
    {
        player.dlevdef = d;
        player.arrival = arrival;
        seed(s);
        // A failed ASSERT leaves just this helper; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(createlevel(&level));
    }
};

// Collects the faults of the room records as text, so that an empty string means none and a
// failing comparison prints them all. A room must leave a one-square margin: on a level 100 wide,
// x1 is at least 1 and x2 at most 98.
std::string room_problems(const level_type &level, bool templates_only)
{
    std::string out;
    // Must come before the loop, which would otherwise index past the room array.
    if (level.roomcount > LEVEL_MAXROOMS)
        return "too many rooms";
    for (int r = 0; r < level.roomcount; r++) {
        const _roomdef &room = level.room[r];
        if (room.x1 < 1 || room.y1 < 1 || room.x2 > level.sizex - 2 || room.y2 > level.sizey - 2 ||
            room.x1 > room.x2 || room.y1 > room.y2)
            out += "room " + std::to_string(r) + " outside the map; ";
        if (room.name[0] == 0)
            out += "room without a name; ";
        if (templates_only && room.kind == ROOM_ORDINARY)
            out += "ordinary room on a town; ";
    }
    return out;
}

// True when no square on the outer rows and columns can be walked on, so that nobody can step off
// the map.
bool border_closed(const level_type &level)
{
    for (int x = 0; x < level.sizex; x++)
        if (ispassable(&level, x, 0) || ispassable(&level, x, level.sizey - 1))
            return false;
    for (int y = 0; y < level.sizey; y++)
        if (ispassable(&level, 0, y) || ispassable(&level, level.sizex - 1, y))
            return false;
    return true;
}

} // namespace

class GenerateTypes : public GenerateTest, public ::testing::WithParamInterface<int> {};

// Generates 300 levels of one type and checks size, terrain, rooms, border, staircases and arrival
// on each. ASSERT is used for the sizes because the later loops index by them.
TEST_P(GenerateTypes, PropertiesHoldOverManySeeds)
{
    const int type = GetParam();
    for (uint32_t s = 1; s <= 300; s++) {
        SCOPED_TRACE("seed " + std::to_string(s));
        // Multiplying by 7919 spreads the seeds out: 1, 2, 3 become 7919, 15838, 23757.
        generate(defs.of_type(type), s * 7919);
        ASSERT_GE(level.sizex, 61);
        ASSERT_LE(level.sizex, 159);
        ASSERT_GE(level.sizey, 21);
        ASSERT_LE(level.sizey, 59);
        if (type == LEVEL_MAZE || type == LEVEL_EASYMAZE) {
            EXPECT_EQ(level.sizex % 2, 1);
            EXPECT_EQ(level.sizey % 2, 1);
        }
        EXPECT_EQ(square_problems(level), "");
        EXPECT_EQ(room_problems(level, false), "");
        EXPECT_TRUE(border_closed(level));

        std::string problems;
        const std::vector<int> found = stair_counts(level, problems);
        EXPECT_EQ(problems, "");
        // A map-only level is bare ground plan, so no staircases are expected even though the
        // description has links for all five.
        const std::vector<int> want = type == LEVEL_MAPONLY ? std::vector<int>(6, 0)
                                                            : wanted_stairs(*player.dlevdef);
        EXPECT_EQ(found, want);

        int lairs = 0, doors = 0;
        for (int r = 0; r < level.roomcount; r++)
            lairs += level.room[r].kind != ROOM_ORDINARY;
        for (int y = 0; y < level.sizey; y++)
            for (int x = 0; x < level.sizex; x++)
                doors += is_door(level.loc[y][x]);
        // A lair shows up as a room whose kind is not ordinary; there may be one at most, and none
        // on a map-only level.
        EXPECT_LE(lairs, type == LEVEL_MAPONLY ? 0 : 1);
        if (type == LEVEL_MAZE || type == LEVEL_EASYMAZE) {
            EXPECT_LE(doors, 2) << "a maze has only the lair's doors";
        }
        if (type != LEVEL_MAPONLY) {
            // Arrived by the staircase down: standing on the way back up.
            ASSERT_TRUE(level_square(&level, player.x, player.y));
            EXPECT_EQ(level.loc[player.y][player.x].type, TER_STAIRSUP);
            EXPECT_EQ(level.loc[player.y][player.x].state, STAIR_UP);
        }
    }
}

// The bare 77 goes through the same checks as the named types, so a description with such a number
// must still give a complete level.
INSTANTIATE_TEST_SUITE_P(AllTypes, GenerateTypes,
                         ::testing::Values(LEVEL_MAZE, LEVEL_ROOMS, LEVEL_CHAMBERS, LEVEL_EASYMAZE,
                                           LEVEL_MAPONLY, LEVEL_RANDOM, 77));

// Generates twice from one seed into two separate records and compares them whole, then once more
// from the next seed, which must differ; that last step shows that the comparison can fail at all.
TEST_F(GenerateTest, SameSeedSameLevel)
{
    for (int type : {0, 1, 2, 3, 128, 254, 255}) {
        SCOPED_TRACE(type);
        level_type other;
        // The record is a plain local with undefined contents, and createlevel is about to work on
        // it, so it is cleared first.
        mem_clear(&other, sizeof other);
        _dungeonleveldef *d = type == LEVEL_TOWN ? &town_santhel[0] : defs.of_type(type);
        generate(d, 4242);
        // Saved now because the second createlevel overwrites the position in the same global
        // player.
        const int px = player.x, py = player.y;
        player.dlevdef = d;
        seed(4242);
        createlevel(&other);
        EXPECT_TRUE(same_level(level, other));
        EXPECT_EQ(player.x, px);
        EXPECT_EQ(player.y, py);
        seed(4243);
        createlevel(&other);
        EXPECT_FALSE(same_level(level, other));
        freelevel(&other);
    }
}

TEST_F(GenerateTest, ReservedWordsOfAReusedRecordAreCleared)
{
    // A record that held a loaded level before: what it kept there must not reach the next file.
    level.reserved1 = 0x55;
    level.reserved2[10] = 0xAA;
    level.reserved3[0] = 0xBB;
    generate(defs.of_type(LEVEL_ROOMS), 8);
    EXPECT_EQ(level.reserved1, 0);
    EXPECT_EQ(level.reserved2[10], 0);
    EXPECT_EQ(level.reserved3[0], 0);
}

TEST_F(GenerateTest, RoomsAndCorridorsRecordTheirFloor)
{
    for (uint32_t s = 1; s <= 40; s++) {
        // Map-only levels are used because staircases are set on open ground and would replace
        // some of the floor squares checked below.
        generate(defs.of_type(LEVEL_MAPONLY), s);
        ASSERT_GE(level.roomcount, 1);
        for (int r = 0; r < level.roomcount; r++) {
            const _roomdef &room = level.room[r];
            EXPECT_STREQ(room.name, "an ordinary room");
            // Generated rooms record their floor: the walls lie just outside.
            for (int x = room.x1; x <= room.x2; x++)
                for (int y = room.y1; y <= room.y2; y++)
                    ASSERT_EQ(level.loc[y][x].type, TER_FLOOR);
        }
    }
}

TEST_F(GenerateTest, ChambersNeverPassTwentyRooms)
{
    int most = 0;
    for (uint32_t s = 1; s <= 80; s++) {
        generate(defs.of_type(LEVEL_CHAMBERS), s);
        most = std::max<int>(most, level.roomcount);
        ASSERT_LE(level.roomcount, 20);
    }
    // Without this the upper limit could be met by levels with hardly any rooms.
    EXPECT_GE(most, 5);
}

TEST_F(GenerateTest, CreateroomFailsAtTheRoomLimit)
{
    initlevel(&level, TER_ROCK, 150, 55);
    level.roomcount = LEVEL_MAXROOMS;
    // The four are passed as variables for createroom to fill in. They start at 1 so that the
    // zeros after a refusal must have been written by the call.
    int x = 1, y = 1, w = 1, h = 1;
    seed(5);
    EXPECT_FALSE(createroom(&level, x, y, w, h));
    EXPECT_EQ(x | y | w | h, 0);
    level.roomcount = 0;
    EXPECT_TRUE(createroom(&level, x, y, w, h));
    // The returned x, y, w and h include the walls, while the record holds the floor inside them.
    // With y = 10 and h = 5 the walls are rows 10 and 14, and y2 is 10 + 5 - 2 = 13.
    EXPECT_EQ(level.room[0].x1, x + 1);
    EXPECT_EQ(level.room[0].y2, y + h - 2);
}

// The room is at least 6 wide, so going west from x = 2 puts its corner at -4 or less and it is
// refused. A corridor in a drawn direction takes its place, and the test predicts that direction
// by making the same draws first.
TEST_F(GenerateTest, MakeroomWithANegativeCornerDigsACorridorInstead)
{
    for (uint32_t s = 1; s <= 20; s++) {
        // Replay makeroom's draws: darkness, width and height until even, then the direction.
        seed(s);
        RANDU(100);
        while ((RANDU(14) + 6) % 2) {
        }
        while ((RANDU(4) + 6) % 2) {
        }
        const int dir = RANDU(4);

        initlevel(&level, TER_ROCK, 100, 40);
        // Rewinds to the same seed, so makeroom gets the numbers just replayed. The order and
        // count of the replayed draws must match makeroom's, or dir would be the wrong number.
        seed(s);
        makeroom(&level, 2, 2, 3, 0); // westwards from (2, 2): the corner lies outside the map
        const levelsquare &first = level.loc[2 + delta_y[dir]][2 + delta_x[dir]];
        EXPECT_TRUE(is_door(first)) << "the corridor's first square is its door";
        for (int r = 0; r < level.roomcount; r++)
            EXPECT_GE(level.room[r].x1, 1);
        EXPECT_EQ(square_problems(level), "");
    }
}

TEST_F(GenerateTest, MakehallEndsAtTheBorder)
{
    initlevel(&level, TER_ROCK, 100, 40);
    seed(3);
    makehall(&level, 98, 20, 1, 0); // heading east from the last column inside
    // The very first step would land on x = 99, the last column, so the corridor stops before
    // digging anything or placing its door.
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 100; x++)
            ASSERT_EQ(level.loc[y][x].type, TER_ROCK) << x << "," << y;
}

TEST_F(GenerateTest, CarvingAtASizeTheRecordCannotHoldLeavesTheLevelEmpty)
{
    // Mazes are made odd, as 158 becomes 159 below, so 160 and 60 amount to 161 and 61; the
    // chambers case asks for 161 directly. The last two cases cover zero and negative sizes.
    struct {
        int type, sizex, sizey;
    } cases[] = {{LEVEL_MAZE, 160, 59}, {LEVEL_MAZE, 159, 60}, {LEVEL_CHAMBERS, 161, 30},
                 {LEVEL_ROOMS, 70, 0}, {LEVEL_MAPONLY, -5, 30}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ": " << c.sizex << "x" << c.sizey);
        seed(1);
        gen_carvetype(&level, c.type, c.sizex, c.sizey);
        EXPECT_EQ(level.sizex, 0);
        EXPECT_EQ(level.loc[0], nullptr);
        EXPECT_EQ(level.roomcount, 0);
    }
    gen_carvetype(&level, LEVEL_MAZE, 158, 58); // the largest: made odd, it still fits
    EXPECT_EQ(level.sizex, 159);
    EXPECT_EQ(level.sizey, 59);
}

TEST_F(GenerateTest, CheckregionWantsRockInsideTheLevel)
{
    initlevel(&level, TER_ROCK, 70, 30);
    // The arguments are corner, width and height. The far edge may touch the last column: 1 + 69 =
    // 70 passes on a level 70 wide, 1 + 70 = 71 does not. That is why nested_makeroom tests the
    // last column and row itself.
    EXPECT_TRUE(checkregion(&level, 1, 1, 69, 29));
    EXPECT_FALSE(checkregion(&level, 0, 1, 5, 5));
    EXPECT_FALSE(checkregion(&level, 1, 0, 5, 5));
    EXPECT_FALSE(checkregion(&level, 1, 1, 70, 5));
    EXPECT_FALSE(checkregion(&level, -3, 1, 5, 5));
    EXPECT_FALSE(checkregion(&level, 60, 60000, 5, 5));
    // The passage at (4, 4) lies inside the 3 x 3 region from (2, 2), which covers 2 to 4, and
    // outside the one from (5, 5).
    set_terrain(&level, 4, 4, TER_PASSAGE);
    EXPECT_FALSE(checkregion(&level, 2, 2, 3, 3));
    EXPECT_TRUE(checkregion(&level, 5, 5, 3, 3));
    // The inverse check refuses rock and takes open country: grass with a tree passes, a floor
    // square does not.
    EXPECT_FALSE(checkregion_inv(&level, 5, 5, 3, 3));
    initlevel(&level, TER_GRASS, 70, 30);
    set_terrain(&level, 6, 6, TER_TREE);
    EXPECT_TRUE(checkregion_inv(&level, 5, 5, 3, 3));
    set_terrain(&level, 6, 6, TER_FLOOR);
    EXPECT_FALSE(checkregion_inv(&level, 5, 5, 3, 3));
}

TEST_F(GenerateTest, CreateTypeRandomCountsAttempts)
{
    initlevel(&level, TER_ROCK, 70, 30);
    seed(1);
    create_type_random(&level, TER_TREE, 500);
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 70; x++)
            ASSERT_EQ(level.loc[y][x].type, TER_ROCK) << "rock is never planted";
    initlevel(&level, TER_GRASS, 70, 30);
    create_type_random(&level, TER_TREE, 150);
    int trees = 0;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 70; x++) {
            trees += level.loc[y][x].type == TER_TREE;
            if (x == 0 || y == 0 || x == 69 || y == 29) {
                ASSERT_EQ(level.loc[y][x].type, TER_GRASS);
            }
        }
    // The number given is attempts, not trees. Two attempts can hit the same square, so the count
    // may fall short of 150 but cannot pass it.
    EXPECT_GT(trees, 130);
    EXPECT_LE(trees, 150);
}

TEST_F(GenerateTest, PerfectMazeReachesEveryCell)
{
    initlevel(&level, TER_ROCK, 31, 21);
    seed(1);
    recurse_maze(&level, 1, 1);
    // Cells sit on odd coordinates, 15 columns by 10 rows here. Steps go in four directions only,
    // so a cell touching the maze just by a corner would not count as reached. With all cells
    // reached, the path count below then rules out loops.
    const auto seen = reachable(level, 1, 1);
    int paths = 0;
    for (int y = 1; y < 21; y += 2)
        for (int x = 1; x < 31; x += 2)
            EXPECT_TRUE(seen[y * 31 + x]) << x << "," << y;
    for (int y = 0; y < 21; y++)
        for (int x = 0; x < 31; x++)
            paths += level.loc[y][x].type == TER_PATH;
    // A tree over 150 cells has 149 passages between them.
    EXPECT_EQ(paths, 150 + 149);
}

TEST_F(GenerateTest, MapOnlyLevelsGetNothingElse)
{
    generate(defs.of_type(LEVEL_MAPONLY), 99);
    std::string problems;
    EXPECT_EQ(stair_counts(level, problems), std::vector<int>(6, 0));
    for (int r = 0; r < level.roomcount; r++)
        EXPECT_EQ(level.room[r].kind, ROOM_ORDINARY);
}

TEST_F(GenerateTest, TooTallTerminalsStillGiveLevelsThatFit)
{
    // 70 is taller than a level may be but not wider, 200 is too much both ways, and 0 asks for no
    // minimum at all, where 21 rows must still come out.
    for (int16_t lines : {int16_t(0), int16_t(70), int16_t(200)}) {
        MINSIZEY = lines;
        MINSIZEX = lines;
        for (int type : {0, 1, 2, 3, 128}) {
            generate(type == 128 ? &town_santhel[0] : defs.of_type(type), 17);
            EXPECT_LE(level.sizey, LEVEL_MAXY);
            EXPECT_LE(level.sizex, LEVEL_MAXX);
            EXPECT_GE(level.sizey, 21);
            EXPECT_EQ(square_problems(level), "");
        }
    }
}

TEST_F(GenerateTest, ArrivalPicksTheStaircaseBack)
{
    // Each pair is the staircase the player took and the one to stand on afterwards: down leads to
    // up, and the way out leads to itself. 0 and 9 are no staircase numbers.
    struct {
        uint8_t arrival, on;
    } cases[] = {{STAIR_DOWN, STAIR_UP}, {STAIR_UP, STAIR_DOWN}, {STAIR_DOWN2, STAIR_UP2},
                 {STAIR_UP2, STAIR_DOWN2}, {STAIR_OUT, STAIR_OUT}, {0, 0}, {9, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.arrival));
        generate(defs.of_type(LEVEL_ROOMS), 1234, c.arrival);
        // The cases before left the player standing on a staircase, so finding 0, 0 shows that the
        // position is reset and not merely left alone.
        if (c.on == 0) {
            EXPECT_EQ(player.x, 0);
            EXPECT_EQ(player.y, 0);
            continue;
        }
        const levelsquare &sq = level.loc[player.y][player.x];
        EXPECT_EQ(sq.state, c.on);
        EXPECT_TRUE(is_stair(sq));
        EXPECT_EQ(player.viewx, arrival_origin(player.x, level.sizex, MAPWIN_SIZEX));
        EXPECT_EQ(player.viewy, arrival_origin(player.y, level.sizey, MAPWIN_SIZEY));
        EXPECT_EQ(window_problems(level), "");
    }
}

TEST_F(GenerateTest, StaircasesOnALevelWithoutOpenGroundAreLeftOut)
{
    initlevel(&level, TER_ROCK, 70, 30);
    player.dlevdef = defs.of_type(LEVEL_ROOMS);
    player.arrival = STAIR_DOWN;
    seed(1);
    createstairs(&level);
    std::string problems;
    EXPECT_EQ(stair_counts(level, problems), std::vector<int>(6, 0));
    EXPECT_EQ(player.x, 0);
    set_terrain(&level, 10, 10, TER_FLOOR);
    createstairs(&level);
    // One open square: only one staircase fits, the others never replace it.
    const std::vector<int> found = stair_counts(level, problems);
    // The staircase up gets the single square, and it is also the one that an arrival by
    // STAIR_DOWN looks for, so the player now stands at x = 10.
    EXPECT_EQ(found[STAIR_UP], 1);
    EXPECT_EQ(found[STAIR_DOWN] + found[STAIR_UP2] + found[STAIR_DOWN2] + found[STAIR_OUT], 0);
    EXPECT_EQ(player.x, 10);
}

TEST_F(GenerateTest, NewLevelShowsFewPlaceholderMessages)
{
    auto count = [] {
        int n = 0;
        for (const _msgnode *m = msg.oldest(); m; m = m->next)
            n += std::strstr(m->text, "is not available yet.") != nullptr;
        return n;
    };
    // The message log is global and may already hold such lines from earlier tests, so only the
    // increase is judged.
    const int before = count();
    generate(defs.of_type(LEVEL_ROOMS), 5);
    EXPECT_LE(count() - before, 4);
}

// ---- the chambers and the maze against their plain recursive form -----------

namespace {

// makeroom and makehall as nested calls, step by step as they are described; the
// generators run them on an explicit stack and must draw the same numbers in the same order.
namespace nested {

// Declared ahead because rooms and corridors call each other.
void nested_makehall(level_type *level, int x, int y, int dir, int depth);

// Tries to place a room at the end of a corridor that came in direction dir, then starts a
// corridor from each side. Any change in the order of the draws shifts all later numbers, so
// darkness, width and height are drawn before the fit is tested, even for a room that is then
// refused.
void nested_makeroom(level_type *level, int x, int y, int dir, int depth)
{
    if (level->roomcount >= LEVEL_MAXROOMS || depth > 1000)
        return;
    const bool dark = RANDU(100) > 80;
    int w, h;
    do
        w = RANDU(14) + 6;
    while (w % 2);
    do
        h = RANDU(4) + 6;
    while (h % 2);
    const int w0 = w - 6, h0 = h - 6;
    int tx = x, ty = y;
    // Shifts the corner so that the room lies ahead of the corridor. For dir 0 from (50, 30) with
    // w = 10 and h = 8 the corner is (45, 22), and the room's last row is 29. The first room is
    // called with -1, which matches no branch and keeps the corner at x, y.
    if (dir == 0) {
        tx = x - w / 2;
        ty = y - h;
    } else if (dir == 1) {
        ty = y - h / 2;
    } else if (dir == 2) {
        tx = x - w / 2;
    } else if (dir == 3) {
        tx = x - w;
        ty = y - h / 2;
    }
    // Only a corner of exactly 0 is nudged inside, as when x = 5 and w = 10 give 5 - 5 = 0.
    // Negative corners stay as they are and checkregion refuses them.
    tx = tx == 0 ? 1 : tx;
    ty = ty == 0 ? 1 : ty;
    // Kept off the last column and row, like the generator.
    if (!checkregion(level, tx, ty, w, h) || tx + w >= level->sizex || ty + h >= level->sizey) {
        nested_makehall(level, x, y, RANDU(4), depth + 1);
        return;
    }
    // The slot is taken before the corridors run, since they may add further rooms while this call
    // is still active.
    _roomdef &r = level->room[level->roomcount++];
    my_strcpy(r.name, "an ordinary room", sizeof r.name);
    r.x1 = static_cast<int16_t>(tx);
    r.y1 = static_cast<int16_t>(ty);
    r.x2 = static_cast<int16_t>(tx + w - 1);
    r.y2 = static_cast<int16_t>(ty + h - 1);
    for (int j = ty; j < ty + h; j++)
        for (int i = tx; i < tx + w; i++) {
            set_terrain(level, i, j, TER_FLOOR);
            if (dark)
                level->loc[j][i].flags |= SQ_UNMAPPED;
        }
    // w0 + 4 is w - 2, so the offset runs from 1 to w - 2 and misses both corners: with w = 10 it
    // is 1 to 8. One corridor and everything growing from it is finished before the next offset is
    // drawn.
    nested_makehall(level, tx + RANDU(w0 + 4) + 1, ty, 0, depth + 1);
    nested_makehall(level, tx + w - 1, ty + RANDU(h0 + 4) + 1, 1, depth + 1);
    nested_makehall(level, tx + RANDU(w0 + 4) + 1, ty + h - 1, 2, depth + 1);
    nested_makehall(level, tx, ty + RANDU(h0 + 4) + 1, 3, depth + 1);
}

// Digs 4 to 11 squares from (x, y), not counting the start, with a door on the first. It gives up
// without a further draw on meeting the border, floor, another passage, or a passable square to
// either side; what was dug until then stays as a dead end.
void nested_makehall(level_type *level, int x, int y, int dir, int depth)
{
    if (depth > 1000)
        return;
    const int n = RANDU(8) + 4;
    for (int k = 0; k < n; k++) {
        x += delta_x[dir];
        y += delta_y[dir];
        if (x >= level->sizex - 1 || y >= level->sizey - 1 || x < 1 || y < 1)
            return;
        const uint16_t t = level->loc[y][x].type;
        if (t == TER_FLOOR || t == TER_PASSAGE)
            return;
        const bool beside = dir == 0 || dir == 2
                                ? ispassable(level, x - 1, y) || ispassable(level, x + 1, y)
                                : ispassable(level, x, y - 1) || ispassable(level, x, y + 1);
        if (beside)
            return;
        set_terrain(level, x, y, TER_PASSAGE);
        if (k == 0)
            door_create(level, x, y, true);
    }
    // Of the values 0 to 99, 0 to 4 end the corridor, 5 to 50 try a room, and 51 to 99 turn into a
    // new corridor.
    const int r = RANDU(100);
    if (r <= 4)
        return;
    if (r <= 50) {
        nested_makeroom(level, x, y, dir, depth + 1);
        return;
    }
    // Going straight on is excluded, turning back is not: that corridor draws its length, meets
    // the passage just dug and stops at once.
    int nd;
    do
        nd = RANDU(4);
    while (nd == dir);
    nested_makehall(level, x, y, nd, depth + 1);
}

// Marks the cell, opens a way to a random untouched cell two squares off, and calls itself there.
// The second call, on the same cell, looks again at what is still rock, so the cell is left only
// when no neighbour remains. Width and height must be odd for the cells to end one square inside
// the border.
void nested_maze(level_type *level, int x, int y)
{
    level->loc[y][x].type = TER_PATH;
    level->loc[y][x].flags = SQ_OPEN;
    int dirs[4], count = 0;
    auto rock = [&](int i, int j) { return level->loc[j][i].type == TER_ROCK; };
    // The order of these four tests is part of the result, because the random number picks by
    // position in dirs.
    if (x > 1 && rock(x - 2, y))
        dirs[count++] = 3;
    if (y > 1 && rock(x, y - 2))
        dirs[count++] = 0;
    if (x < level->sizex - 2 && rock(x + 2, y))
        dirs[count++] = 1;
    if (y < level->sizey - 2 && rock(x, y + 2))
        dirs[count++] = 2;
    if (count == 0)
        return;
    // A number is drawn even when one direction is left, and the draw count is compared later.
    const int d = dirs[std::rand() % count];
    level->loc[y + delta_y[d]][x + delta_x[d]].type = TER_PATH;
    level->loc[y + delta_y[d]][x + delta_x[d]].flags = SQ_OPEN;
    nested_maze(level, x + 2 * delta_x[d], y + 2 * delta_y[d]);
    nested_maze(level, x, y);
}

} // namespace nested

} // namespace

TEST_F(GenerateTest, ChambersDrawLikeNestedCalls)
{
    player.dlevdef = defs.of_type(LEVEL_CHAMBERS);
    level_type other;
    mem_clear(&other, sizeof other);
    for (uint32_t s = 1; s <= 60; s++) {
        SCOPED_TRACE(s);
        // Varies the size over the full range, 61 to 159 by 21 to 59; seed 3 gives 61 + 12 = 73 by
        // 21 + 33 = 54.
        const int w = 61 + static_cast<int>(s * 37 % 99), h = 21 + static_cast<int>(s * 11 % 39);
        initlevel(&level, TER_ROCK, w, h);
        initlevel(&other, TER_ROCK, w, h);
        seed(s);
        roomylevel2(&level);
        // The next number after generation tells whether both forms used up equally many draws,
        // which equal squares alone would not prove.
        const uint16_t after = RANDU(60000);
        seed(s);
        nested::nested_makeroom(&other, w / 2, h / 2, -1, 0);
        EXPECT_TRUE(same_level(level, other));
        EXPECT_EQ(RANDU(60000), after) << "a different number of draws";
    }
    freelevel(&other);
}

TEST_F(GenerateTest, MazeDrawsLikeNestedCalls)
{
    level_type other;
    mem_clear(&other, sizeof other);
    for (uint32_t s = 1; s <= 10; s++) {
        SCOPED_TRACE(s);
        // The final | 1 makes both sizes odd as the maze needs: seed 1 gives 98 by 32, which
        // becomes 99 by 33.
        const int w = (61 + static_cast<int>(s * 37 % 99)) | 1, h = (21 + static_cast<int>(s * 11 % 39)) | 1;
        initlevel(&level, TER_ROCK, w, h);
        initlevel(&other, TER_ROCK, w, h);
        // Seeds rand() directly, since the maze draws from it and the seed helper would set it to
        // 1 on each round.
        std::srand(s);
        recurse_maze(&level, 1, 1);
        const int after = std::rand();
        std::srand(s);
        nested::nested_maze(&other, 1, 1);
        EXPECT_TRUE(same_level(level, other));
        EXPECT_EQ(std::rand(), after);
    }
    freelevel(&other);
}

// ---- deep generators on a small stack ---------------------------------------

namespace {

// Carries the job to the thread and the result back. It is allocated on the heap, so the level
// record does not count against the small stack.
struct DeepRun {
    int type;
    uint32_t seed;
    level_type level;
    bool done = false;
};

// Carves five levels in a row into the same record, leaving the last one for the caller to
// examine. done is set at the very end, so it stands for all five having finished.
void *deep_generate(void *arg)
{
    DeepRun *run = static_cast<DeepRun *>(arg);
    _dungeonleveldef d{"", 2, 0, static_cast<int16_t>(run->type), 0, 0, 0, nullptr, nullptr,
                       nullptr, nullptr};
    player.dlevdef = &d;
    for (uint32_t s = run->seed; s < run->seed + 5; s++) {
        seed(s);
        gen_carvetype(&run->level, run->type, LEVEL_MAXX - 1, LEVEL_MAXY - 1); // the largest
    }
    player.dlevdef = nullptr; // d ends with this thread
    run->done = true;
    return nullptr;
}

} // namespace

TEST_F(GenerateTest, LargestMazesAndChambersFitASmallStack)
{
    for (int type : {LEVEL_MAZE, LEVEL_CHAMBERS}) {
        auto run = std::make_unique<DeepRun>();
        mem_clear(&run->level, sizeof run->level);
        run->type = type;
        run->seed = 1;
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        // The largest maze has 79 x 29 = 2291 cells. One nested call per cell could run thousands
        // deep, which 128 KB is meant to expose.
        pthread_attr_setstacksize(&attr, 128 * 1024);
        pthread_t thread;
        ASSERT_EQ(pthread_create(&thread, &attr, deep_generate, run.get()), 0);
        // The thread writes into run until it ends, so nothing in it may be read or freed before
        // this.
        pthread_join(thread, nullptr);
        pthread_attr_destroy(&attr);
        EXPECT_TRUE(run->done);
        if (type == LEVEL_MAZE) {
            const auto seen = reachable(run->level, 1, 1);
            // The index is y * width + x for the cell (157, 57), the last odd column and row of a
            // 159 x 59 level.
            EXPECT_TRUE(seen[57 * 159 + 157]) << "the far corner cell is part of the maze";
        }
        freelevel(&run->level);
    }
}
