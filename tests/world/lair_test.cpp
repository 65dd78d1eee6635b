/*
 * Puts lairs into levels and checks that the result can be walked. One seed loop runs generatelair
 * on carved maps, while the stamp and corridor tests call lair_stamp and makehall_only alone on
 * plain rock, so that room and corridor can be judged apart. The fixture owns the level and a
 * small dungeon definition that the global player points at. A map has to be carved or initialised
 * before a lair goes in, and seeding comes before the random steps so that a run can be repeated.
 */
#include <gtest/gtest.h>

#include <string>

#include "gen_testutil.h"
#include "world/lair.h"

using namespace gentest;

namespace {

struct LairTest : ::testing::Test {
    level_type level{};
    _dungeonleveldef def{"", 2, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    void SetUp() override { player.dlevdef = &def; }
    void TearDown() override { freelevel(&level); }
    // The map of a generated level of the given type, without anything placed on it.
    void map_of_type(int type, uint32_t s)
    {
        seed(s);
        gen_carvemap(&level, type);
    }
};

} // namespace

class LairJoins : public LairTest, public ::testing::WithParamInterface<int> {};

TEST_P(LairJoins, EveryLairReachesTheRestOfTheLevel)
{
    int placed = 0;
    for (uint32_t s = 1; s <= 250; s++) {
        SCOPED_TRACE("seed " + std::to_string(s));
        map_of_type(GetParam(), s);
        // Taken before the lair goes in, because generatelair changes the level in place. Squares
        // are stored row after row: with sizex 100, x 3 in row 2 is entry 203, the numbering that
        // the result of reachable uses too.
        std::vector<uint8_t> open_before(static_cast<size_t>(level.sizex) * level.sizey);
        for (int y = 0; y < level.sizey; y++)
            for (int x = 0; x < level.sizex; x++)
                open_before[y * level.sizex + x] = ispassable(&level, x, y);
        const int rooms = level.roomcount;
        if (!generatelair(&level)) {
            EXPECT_EQ(level.roomcount, rooms);
            continue;
        }
        placed++;
        // Stops the test on failure, since the next line reads the slot at the old count, which
        // holds the new room only if the count went up.
        ASSERT_EQ(level.roomcount, rooms + 1);
        const _roomdef &lair = level.room[rooms];
        EXPECT_NE(lair.kind, ROOM_ORDINARY);
        EXPECT_EQ(square_problems(level), "");
        // Stamping and digging never close what was open.
        bool reaches_old = false;
        // Spreads out from the lair's door. One square that was open before the lair is enough to
        // prove that the corridor joined the older map.
        const auto seen = reachable(level, lair.doorx, lair.doory);
        for (int y = 0; y < level.sizey; y++)
            for (int x = 0; x < level.sizex; x++) {
                const size_t k = y * level.sizex + x;
                if (open_before[k]) {
                    ASSERT_TRUE(ispassable(&level, x, y)) << x << "," << y;
                    reaches_old |= seen[k] != 0;
                }
            }
        EXPECT_TRUE(reaches_old) << "lair " << lair.name << " at " << lair.x1 << "," << lair.y1;
    }
    if (GetParam() == LEVEL_MAZE || GetParam() == LEVEL_EASYMAZE) {
        EXPECT_EQ(placed, 0) << "a maze has no solid rock left for a lair";
    } else {
        EXPECT_GT(placed, 150);
    }
}

INSTANTIATE_TEST_SUITE_P(OnEveryMap, LairJoins,
                         ::testing::Values(LEVEL_MAZE, LEVEL_ROOMS, LEVEL_CHAMBERS,
                                           LEVEL_EASYMAZE));

TEST_F(LairTest, StampReadsTheMapCharacters)
{
    initlevel(&level, TER_ROCK, 70, 30);
    seed(1);
    // Template 4 with its top left corner at x 5, y 5. Room and door are recorded in level
    // coordinates, so a door in template column 0 and row 4 ends up at 5, 9.
    lair_stamp(&level, 4, 5, 5); // the lair with unmapped floor and rock
    const _roomdef &room = level.room[0];
    EXPECT_STREQ(room.name, "lair");
    EXPECT_EQ(room.kind, ROOM_LAIR);
    EXPECT_EQ(room.x1, 5);
    EXPECT_EQ(room.y1, 5);
    EXPECT_EQ(room.x2, 14);
    EXPECT_EQ(room.y2, 14);
    EXPECT_EQ(room.doorx, 5);
    EXPECT_EQ(room.doory, 9);
    EXPECT_EQ(level.roomcount, 0) << "generatelair counts the room once its corridor is dug";

    const levelsquare &rock = level.loc[5][5];      // '#'
    const levelsquare &hidden = level.loc[5][7];    // '&'
    const levelsquare &dim = level.loc[6][8];       // ','
    const levelsquare &monster = level.loc[9][10];  // '?', inside the ',' region
    const levelsquare &door = level.loc[9][5];      // '!'
    EXPECT_EQ(rock.type, TER_ROCK);
    EXPECT_EQ(rock.flags, 0);
    EXPECT_EQ(hidden.type, TER_ROCK);
    EXPECT_EQ(hidden.flags, SQ_UNMAPPED);
    EXPECT_EQ(dim.type, TER_FLOOR);
    EXPECT_EQ(dim.flags, SQ_OPEN | SQ_UNMAPPED);
    EXPECT_EQ(monster.type, TER_FLOOR);
    // A monster mark brings no flags of its own: the square is floor and takes the unmapped state
    // of the run around it.
    EXPECT_EQ(monster.flags, SQ_OPEN | SQ_UNMAPPED);
    EXPECT_EQ(door.type, TER_DOOR);
    EXPECT_EQ(door.state, DOOR_CLOSED);
    EXPECT_EQ(door.stuck, 0);
    EXPECT_EQ(rock.stuck, LAIR_MARK);
    EXPECT_EQ(dim.stuck, LAIR_MARK);
}

TEST_F(LairTest, DotEndsTheUnmappedRun)
{
    initlevel(&level, TER_ROCK, 70, 30);
    lair_stamp(&level, 10, 5, 5);
    // Row 12 "#,,,#.###..." then row 13 "#,,,.........": the run starts at each ','
    // and a '.' ends it, in reading order.
    EXPECT_EQ(level.loc[5 + 12][5 + 1].flags, SQ_OPEN | SQ_UNMAPPED);
    EXPECT_EQ(level.loc[5 + 12][5 + 5].flags, SQ_OPEN);
    EXPECT_EQ(level.loc[5 + 13][5 + 3].flags, SQ_OPEN | SQ_UNMAPPED);
    EXPECT_EQ(level.loc[5 + 13][5 + 4].flags, SQ_OPEN);
    EXPECT_EQ(level.loc[5 + 14][5 + 1].flags, 0) << "rock is never floor";
}

TEST_F(LairTest, ShopLairWaitsForItsType)
{
    initlevel(&level, TER_ROCK, 70, 30);
    lair_stamp(&level, 2, 10, 10);
    EXPECT_EQ(level.room[0].kind, ROOM_SHOP);
    EXPECT_EQ(level.room[0].shoptype, SHOPTYPE_NONE);
    EXPECT_STREQ(level.room[0].name, "a shop");
}

TEST_F(LairTest, WalledInLairDigsUntilItMeetsOpenGround)
{
    // Solid rock around the start and a room far away: the corridor wanders there.
    for (uint32_t s = 1; s <= 30; s++) {
        SCOPED_TRACE(s);
        initlevel(&level, TER_ROCK, 100, 40);
        for (int y = 25; y < 32; y++)
            for (int x = 70; x < 85; x++)
                set_terrain(&level, x, y, TER_FLOOR);
        seed(s);
        // Direction 2 is south, so the corridor starts at 10, 11. The open ground it can meet is
        // the room at x 70 to 84, y 25 to 31.
        makehall_only(&level, 10, 10, 2);
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 100; x++)
                if (level.loc[y][x].type == TER_PASSAGE) {
                    // The level is 100 by 40, so these limits keep passages off column 0 and row 0
                    // and off the last two columns and rows.
                    ASSERT_GE(x, 1);
                    ASSERT_LE(x, 97) << "the walk keeps inside its band";
                    ASSERT_GE(y, 1);
                    ASSERT_LE(y, 37);
                }
        const auto seen = reachable(level, 10, 11); // its first step, southwards
        EXPECT_TRUE(seen[25 * 100 + 70]) << "the corridor reaches the room";
        int doors = 0;
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 100; x++)
                doors += is_door(level.loc[y][x]);
        EXPECT_EQ(doors, 1) << "and ends in one door next to it";
    }
}

TEST_F(LairTest, WalkGivesUpAfterItsBudget)
{
    // With no open square to meet, the limit on its steps has to end the walk, and a walk that
    // ends so must leave no door behind.
    initlevel(&level, TER_ROCK, 100, 40); // nothing open anywhere
    seed(2);
    makehall_only(&level, 50, 20, 0);
    int doors = 0;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 100; x++)
            doors += is_door(level.loc[y][x]);
    EXPECT_EQ(doors, 0);
}

TEST_F(LairTest, NoPlaceNoLair)
{
    initlevel(&level, TER_FLOOR, 100, 40);
    seed(3);
    EXPECT_FALSE(generatelair(&level));
    EXPECT_EQ(level.roomcount, 0);
    // Solid rock offers space enough, so this refusal comes from the full room table; the count
    // must not pass LEVEL_MAXROOMS.
    initlevel(&level, TER_ROCK, 100, 40);
    level.roomcount = LEVEL_MAXROOMS;
    EXPECT_FALSE(generatelair(&level));
    EXPECT_EQ(level.roomcount, LEVEL_MAXROOMS);
}
