/*
 * Checks the level record and the fixed world tables behind it: terrain rows, chains of dungeon
 * levels, entrances and lair maps. Table tests read the global arrays directly, and the loops over
 * chains, entrances and lair maps assert the count before they index. Record tests go through
 * LevelFixture, where initlevel allocates and fills the squares, set_terrain shapes them and the
 * queries read type and flags back. Some also set the global player or CONFIGVARS and do not put
 * them back, so a test has to set the values it depends on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "player/state/player.h"
#include "storage/config.h"
#include "world/generate.h"
#include "world/lair.h"
#include "world/state/level.h"

namespace {

// Clearing comes first because initlevel and freelevel may meet the record's row pointers, which
// would otherwise be garbage. TearDown runs after a failed ASSERT as well, so the squares are
// released then too.
struct LevelFixture : ::testing::Test {
    level_type level;
    void SetUp() override { mem_clear(&level, sizeof level); }
    void TearDown() override { freelevel(&level); }
};

} // namespace

// Codes no row names read as placeholders, and the table ends with its terminator.
TEST(LevelTables, CodesWithoutARowArePlaceholders)
{
    for (int code : {15, 21, 44, 59, 68, 69, 75, 82}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(terrains[code].symbol, '?');
        EXPECT_EQ(terrains[code].color, C_WHITE);
        EXPECT_EQ(terrains[code].flags, 0);
        EXPECT_EQ(terrains[code].cost, 100);
        EXPECT_STREQ(terrains[code].name, "nothing");
    }
    EXPECT_EQ(terrains[TER_END].symbol, 0);
    EXPECT_STREQ(terrains[TER_END].name, "");
}

// Counts rows up to the first one without a name, so an array must end in such a row; without it
// the loop would run past the end.
static int chain_length(const _dungeonleveldef *chain)
{
    int n = 0;
    while (chain[n].name)
        n++;
    return n;
}

TEST(LevelTables, ChainsAreLinkedBothWays)
{
    struct Chain {
        _dungeonleveldef *levels;
        int length;
    } chains[] = {{Testhole, 4}, {Abyss, 9}, {Bottoms, 10}, {town_santhel, 3}, {Outworld, 1}};
    for (const Chain &c : chains) {
        // The length is asserted first since the loop below indexes by it. In a chain of 3, row 0
        // has no up, row 1 points to rows 0 and 2, and row 2 has no down.
        ASSERT_EQ(chain_length(c.levels), c.length);
        for (int k = 0; k < c.length; k++) {
            SCOPED_TRACE(c.levels[0].name);
            const _dungeonleveldef &l = c.levels[k];
            EXPECT_EQ(l.up, k > 0 ? &c.levels[k - 1] : nullptr);
            EXPECT_EQ(l.down, k + 1 < c.length ? &c.levels[k + 1] : nullptr);
            EXPECT_EQ(l.up2, nullptr);
            EXPECT_EQ(l.down2, nullptr);
            if (c.levels != Outworld) {
                EXPECT_EQ(l.level, k + 1);
            }
        }
    }
    EXPECT_EQ(Abyss[4].type, LEVEL_RANDOM);
    EXPECT_EQ(Bottoms[3].type, LEVEL_RANDOM);
    EXPECT_STREQ(Bottoms[9].name, "Level 10");
    EXPECT_EQ(town_santhel[0].type, LEVEL_TOWN);
    EXPECT_STREQ(town_santhel[1].name, "Dungeons of Santhel");
    EXPECT_EQ(Testhole[3].wx, 19);
    EXPECT_EQ(Testhole[3].wy, 52);
}

// Every entrance leads to the level whose wilderness exit it is, and arrives by a staircase
// going down into it (the wilderness itself has none).
TEST(LevelTables, DungeonListEntrances)
{
    ASSERT_EQ(count_dungeons(), static_cast<int>(ENTRANCE_END));
    for (std::size_t k = 0; k < ENTRANCE_END; k++) {
        SCOPED_TRACE(k);
        const _dungeondef &d = dungeonlist[k];
        ASSERT_NE(d.entry, nullptr);
        EXPECT_EQ(d.entry->wx, d.x);
        EXPECT_EQ(d.entry->wy, d.y);
        if (k == ENTRANCE_OUTWORLD)
            EXPECT_EQ(d.arrival, 0);
        else
            EXPECT_TRUE(d.arrival == STAIR_DOWN || d.arrival == STAIR_DOWN2) << int(d.arrival);
    }
    EXPECT_EQ(dungeonlist[ENTRANCE_OUTWORLD].dungeon, DUNGEON_WILDERNESS);
    EXPECT_EQ(dungeonlist[ENTRANCE_TESTHOLE].dungeon, dungeonlist[ENTRANCE_TESTHOLE_BOTTOM].dungeon)
        << "two entrances of one dungeon";
    EXPECT_EQ(dungeonlist[ENTRANCE_END].name, nullptr);
}

TEST(LevelTables, CountsGoIntoTheGlobals)
{
    init_worldtables();
    EXPECT_EQ(num_dungeons, static_cast<int>(ENTRANCE_END));
    EXPECT_EQ(num_rooms, static_cast<int>(ROOM_NAMED));
    EXPECT_EQ(num_lairs, LAIR_TEMPLATES);
    EXPECT_EQ(roomnames[ROOM_NAMED], nullptr);
}

TEST_F(LevelFixture, InitlevelFillsAndResetsTheView)
{
    player.viewx = 12;
    player.viewy = 7;
    ASSERT_TRUE(initlevel(&level, TER_GRASS, 70, 30));
    EXPECT_EQ(level.sizex, 70);
    EXPECT_EQ(level.sizey, 30);
    EXPECT_EQ(level.roomcount, 0);
    EXPECT_EQ(player.viewx, 0);
    EXPECT_EQ(player.viewy, 0);
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 70; x++)
            ASSERT_EQ(level.loc[y][x].type, TER_GRASS);
    EXPECT_EQ(level.loc[29][69].flags, SQ_OPEN);
    EXPECT_EQ(level.loc[29][70].type, 0) << "the spare square stays cleared";
    EXPECT_EQ(level.loc[30], nullptr);
}

TEST_F(LevelFixture, InitlevelRefusesSizesTheRecordCannotHold)
{
    // 161 and 61 are one above the largest size accepted below. The first entry names the pair
    // type for the bare braces after it.
    for (auto size : {std::pair{0, 10}, {10, 0}, {161, 10}, {10, 61}, {-1, 5}}) {
        EXPECT_FALSE(initlevel(&level, TER_ROCK, size.first, size.second));
        EXPECT_EQ(level.sizex, 0);
        EXPECT_EQ(level.loc[0], nullptr);
    }
    EXPECT_TRUE(initlevel(&level, TER_ROCK, 160, 60));
    EXPECT_NE(level.loc[59], nullptr);
}

TEST_F(LevelFixture, FreelevelEmptiesEverything)
{
    initlevel(&level, TER_ROCK, 80, 40);
    level.roomcount = 3;
    my_strcpy(level.room[1].name, "a shop", sizeof level.room[1].name);
    EXPECT_TRUE(freelevel(&level));
    EXPECT_EQ(level.sizex, 0);
    EXPECT_EQ(level.sizey, 0);
    EXPECT_EQ(level.roomcount, 0);
    EXPECT_EQ(level.room[1].name[0], 0);
    for (auto *row : level.loc)
        EXPECT_EQ(row, nullptr);
    EXPECT_TRUE(freelevel(&level)) << "freeing twice is harmless";
}

TEST_F(LevelFixture, SetTerrainReplacesTheFlags)
{
    initlevel(&level, TER_FLOOR, 70, 30);
    // These flags belong to the square's earlier state; set_terrain assigns the new terrain's
    // flags instead of adding to them, so just SQ_DOOR is left.
    level.loc[5][5].flags |= SQ_KNOWN | SQ_LIT | SQ_INVIEW;
    set_terrain(&level, 5, 5, TER_DOOR);
    EXPECT_EQ(level.loc[5][5].type, TER_DOOR);
    EXPECT_EQ(level.loc[5][5].flags, SQ_DOOR);
    // Outside the level nothing is written.
    set_terrain(&level, 70, 5, TER_WATER);
    set_terrain(&level, -1, 0, TER_WATER);
    set_terrain(&level, 0, 30, TER_WATER);
    // Column 70 is the spare square after the last column 69, so a write that slipped past the
    // bounds check would show here.
    EXPECT_EQ(level.loc[5][70].type, 0);
}

TEST_F(LevelFixture, QueriesReadTheFlags)
{
    initlevel(&level, TER_ROCK, 70, 30);
    set_terrain(&level, 3, 3, TER_FLOOR);
    EXPECT_TRUE(ispassable(&level, 3, 3));
    EXPECT_FALSE(ispassable(&level, 4, 3));
    EXPECT_FALSE(ispassable(&level, -1, 3));
    EXPECT_FALSE(ispassable(&level, 3, 30));
    level.loc[3][3].flags |= SQ_TORCHLIT;
    EXPECT_TRUE(haslight(&level, 3, 3));
    // Plain assignment drops SQ_TORCHLIT, so this shows that SQ_LIT alone gives light. Being lit
    // is not being seen: player_has_los waits for SQ_INVIEW.
    level.loc[3][3].flags = SQ_LIT;
    EXPECT_TRUE(haslight(&level, 3, 3));
    EXPECT_FALSE(player_has_los(&level, 3, 3));
    level.loc[3][3].flags |= SQ_INVIEW;
    EXPECT_TRUE(player_has_los(&level, 3, 3));
    EXPECT_FALSE(haslight(nullptr, 3, 3));
}

TEST_F(LevelFixture, NeighbourCounts)
{
    initlevel(&level, TER_ROCK, 70, 30);
    for (int x = 1; x <= 3; x++)
        for (int y = 1; y <= 3; y++)
            set_terrain(&level, x, y, TER_FLOOR);
    // The floor covers 1..3 both ways. The centre has all 8 neighbours open, the corner (1,1) has
    // (2,1), (1,2) and (2,2), and (0,0) touches only (1,1).
    EXPECT_EQ(sur_countall(&level, 2, 2), 8);
    EXPECT_EQ(sur_countall(&level, 1, 1), 3);
    EXPECT_EQ(sur_countall(&level, 0, 0), 1) << "squares outside the level count as closed";
    // sur_countpass depends on this global setting, so it is set before counting. It looks at the
    // four straight neighbours only: (0,0) has (1,1) diagonally and still gets 0.
    CONFIGVARS.DOORDISTURB = 0;
    EXPECT_EQ(sur_countpass(&level, 2, 2), 4);
    EXPECT_EQ(sur_countpass(&level, 0, 0), 0);
}

TEST_F(LevelFixture, SurCountpassBetweenTwoOpenDoors)
{
    initlevel(&level, TER_ROCK, 70, 30);
    set_terrain(&level, 10, 10, TER_PASSAGE);
    set_terrain(&level, 9, 10, TER_OPENDOOR);
    set_terrain(&level, 11, 10, TER_OPENDOOR);
    CONFIGVARS.DOORDISTURB = 1;
    // Two passable neighbours give 2, and with DOORDISTURB each neighbouring door adds one more,
    // so 2 + 2 = 4. The closed door added later counts just as a door: 2 + 3 = 5.
    EXPECT_EQ(sur_countpass(&level, 10, 10), 4);
    CONFIGVARS.DOORDISTURB = 0;
    EXPECT_EQ(sur_countpass(&level, 10, 10), 2);
    set_terrain(&level, 10, 9, TER_DOOR); // closed: not passable, but a door
    CONFIGVARS.DOORDISTURB = 1;
    EXPECT_EQ(sur_countpass(&level, 10, 10), 5);
}

TEST(LevelQueries, DistanceTruncates)
{
    // The root is cut, not rounded: (2,2) gives the root of 8, about 2.83, and thus 2; (159,59)
    // gives the root of 28762, about 169.6, and thus 169.
    struct {
        int x1, y1, x2, y2;
        uint16_t d;
    } cases[] = {
        {0, 0, 0, 0, 0}, {0, 0, 1, 1, 1}, {5, 5, 4, 6, 1}, {0, 0, 3, 4, 5},
        {0, 0, 2, 2, 2}, {10, 10, 0, 0, 14}, {0, 0, 159, 59, 169},
    };
    for (const auto &c : cases)
        EXPECT_EQ(distance(c.x1, c.y1, c.x2, c.y2), c.d) << c.x2 << "," << c.y2;
}

TEST_F(LevelFixture, InsideRoomIsStrict)
{
    initlevel(&level, TER_ROCK, 70, 30);
    // Walls lie on the corner values themselves, so the inside is 11..14 by 6..7.
    level.room[2].x1 = 10;
    level.room[2].x2 = 15;
    level.room[2].y1 = 5;
    level.room[2].y2 = 8;
    EXPECT_TRUE(inside_room(&level, 2, 11, 6));
    EXPECT_TRUE(inside_room(&level, 2, 14, 7));
    EXPECT_FALSE(inside_room(&level, 2, 10, 6));
    EXPECT_FALSE(inside_room(&level, 2, 15, 6));
    EXPECT_FALSE(inside_room(&level, 2, 12, 5));
    EXPECT_FALSE(inside_room(&level, 2, 12, 8));
    EXPECT_FALSE(inside_room(&level, 20, 12, 6));
    EXPECT_FALSE(inside_room(&level, -1, 12, 6));
}

TEST(LevelTemplates, MapsHaveTheirSizeAndOneDoor)
{
    ASSERT_EQ(count_lairtemplates(), LAIR_TEMPLATES);
    for (int t = 0; t < LAIR_TEMPLATES; t++) {
        const _Troomtemplate &tp = lairtemplates[t];
        SCOPED_TRACE(t);
        // The map is one string, row after row without separators, so its length has to match
        // before it is indexed.
        ASSERT_EQ(std::strlen(tp.map), static_cast<size_t>(tp.sizex * tp.sizey));
        int doors = 0, doorx = -1, doory = -1;
        for (int k = 0; k < tp.sizex * tp.sizey; k++)
            if (tp.map[k] == '!') {
                doors++;
                // With a width of 7, k = 17 is column 3 of row 2.
                doorx = k % tp.sizex;
                doory = k / tp.sizex;
            }
        ASSERT_EQ(doors, 1);
        // The door lies on the side its corridor leaves from.
        switch (tp.side) {
        case 0: EXPECT_EQ(doory, 0); break;
        case 1: EXPECT_EQ(doorx, tp.sizex - 1); break;
        case 2: EXPECT_EQ(doory, tp.sizey - 1); break;
        case 3: EXPECT_EQ(doorx, 0); break;
        default: ADD_FAILURE();
        }
    }
    EXPECT_EQ(lairtemplates[LAIR_TEMPLATES].name, nullptr);
}
