/*
 * Checks the outdoor map from the data directory and the generator behind it. The fixture loads
 * the map for each of its tests, which look at terrain, walk between the dungeon entrances by
 * flood fill, and compare the stored bytes with a freshly generated and saved level. The last test
 * needs no file and calls the generator directly with sizes it must refuse and with other seeds.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <vector>

#include "gen_testutil.h"
#include "storage/levelfile.h"

using namespace gentest;

namespace {

// Rewinds first, so a descriptor that was just written to still gives its whole content. A read
// error ends the loop just as the end of the file does.
std::vector<uint8_t> file_bytes(int fd)
{
    std::vector<uint8_t> out;
    lseek(fd, 0, SEEK_SET);
    uint8_t buf[8192];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        out.insert(out.end(), buf, buf + n);
    return out;
}

struct OutworldTest : ::testing::Test {
    level_type map;
    void SetUp() override
    {
        // Cleared before the first assertion, because gtest runs TearDown even when SetUp fails,
        // and freelevel would otherwise get an uninitialised struct.
        mem_clear(&map, sizeof map);
        const int fd = open(MORVANE_DATA_DIR "/outworld.map", O_RDONLY);
        ASSERT_GE(fd, 0) << "the build writes the map into the data directory";
        ASSERT_EQ(read_header(fd), REC_LEVEL);
        ASSERT_TRUE(load_leveldata(&map, fd));
        EXPECT_EQ(read_header(fd), REC_END) << "a map file holds the level record only";
        close(fd);
    }
    void TearDown() override { freelevel(&map); }

    bool walkable(int x, int y) const
    {
        const levelsquare &sq = map.loc[y][x];
        return (sq.flags & SQ_OPEN) && !(sq.flags & (SQ_WATER | SQ_MOUNTAIN));
    }
};

} // namespace

TEST_F(OutworldTest, SizeAndTerrain)
{
    EXPECT_LE(map.sizex, LEVEL_MAXX);
    EXPECT_LE(map.sizey, LEVEL_MAXY);
    EXPECT_EQ(map.roomcount, 0);
    std::set<int> kinds;
    for (int y = 0; y < map.sizey; y++)
        for (int x = 0; x < map.sizex; x++) {
            const levelsquare &sq = map.loc[y][x];
            const bool wilderness = sq.type == TER_GRASS || (sq.type >= 22 && sq.type <= 43) ||
                                    (sq.type >= 60 && sq.type <= 67);
            ASSERT_TRUE(wilderness) << "terrain " << sq.type << " at " << x << "," << y;
            ASSERT_EQ(sq.flags, terrains[sq.type].flags) << "no remembered squares in the file";
            kinds.insert(sq.type);
        }
    // The height field gives every class: deep water, water, low land, hills, mountains.
    for (int t : {TER_DEEPWATER, TER_WATER, TER_GRASS, TER_HILLS, TER_MOUNTAINS, TER_ROAD})
        EXPECT_TRUE(kinds.count(t)) << "no terrain " << t;
}

TEST_F(OutworldTest, EntrancesAreOpenAndJoinedOnFoot)
{
    std::vector<std::pair<int, int>> entrances;
    for (int d = 1; dungeonlist[d].name; d++) {
        const _dungeondef &e = dungeonlist[d];
        // These two stop the test on failure, since the coordinates index the map right below.
        ASSERT_LT(e.x, map.sizex);
        ASSERT_LT(e.y, map.sizey);
        EXPECT_EQ(map.loc[e.y][e.x].type, e.symbol) << dungeonlist[d].name;
        EXPECT_TRUE(walkable(e.x, e.y));
        entrances.push_back({e.x, e.y});
    }
    ASSERT_EQ(entrances.size(), 5u);
    // Walk from the first entrance: no water, no mountains, no doors in the wilderness.
    std::vector<uint8_t> seen(static_cast<size_t>(map.sizex) * map.sizey, 0);
    // The vector serves as a stack. A square is marked when it is pushed, so it enters at most
    // once and the loop ends.
    std::vector<std::pair<int, int>> frontier{entrances[0]};
    seen[entrances[0].second * map.sizex + entrances[0].first] = 1;
    while (!frontier.empty()) {
        auto [x, y] = frontier.back();
        frontier.pop_back();
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                const int nx = x + dx, ny = y + dy;
                // Must come before the lookup in seen: with 160 columns, (-1, 3) would give index
                // 479, which is (159, 2).
                if (nx < 0 || ny < 0 || nx >= map.sizex || ny >= map.sizey)
                    continue;
                if (seen[ny * map.sizex + nx] || !walkable(nx, ny))
                    continue;
                seen[ny * map.sizex + nx] = 1;
                frontier.push_back({nx, ny});
            }
    }
    for (auto [x, y] : entrances)
        EXPECT_TRUE(seen[y * map.sizex + x]) << "entrance " << x << "," << y << " cut off";
}

TEST_F(OutworldTest, TheBuildWritesTheSameBytesEveryTime)
{
    level_type again;
    mem_clear(&again, sizeof again);
    ASSERT_TRUE(generate_outworld(&again, OUTWORLD_SIZEX, OUTWORLD_SIZEY, OUTWORLD_SEED));
    EXPECT_TRUE(same_level(map, again));
    FILE *tmp = std::tmpfile();
    ASSERT_TRUE(save_leveldata(&again, fileno(tmp)));
    const int fd = open(MORVANE_DATA_DIR "/outworld.map", O_RDONLY);
    // Both descriptors are read from offset 0, so the record header that SetUp reads ahead of the
    // level is compared too.
    EXPECT_EQ(file_bytes(fileno(tmp)), file_bytes(fd));
    close(fd);
    std::fclose(tmp);
    freelevel(&again);
}

TEST(OutworldGenerator, RefusesSizesWithoutRoomForTheEntrances)
{
    level_type level;
    mem_clear(&level, sizeof level);
    EXPECT_FALSE(generate_outworld(&level, 161, 60, 1));
    // Row 54 needs a height of at least 55.
    EXPECT_FALSE(generate_outworld(&level, 160, 50, 1)) << "(19, 54) would lie outside";
    EXPECT_FALSE(generate_outworld(nullptr, 160, 60, 1));
    // Other seeds keep the promises too.
    for (uint32_t s = 1; s <= 10; s++) {
        ASSERT_TRUE(generate_outworld(&level, 80, 60, s));
        for (int d = 1; dungeonlist[d].name; d++)
            EXPECT_EQ(level.loc[dungeonlist[d].y][dungeonlist[d].x].type, dungeonlist[d].symbol);
    }
    freelevel(&level);
}
