// Exploring levels drawn by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/explore.h"
#include "support/said.h"
#include "support/test_map.h"
#include "world/doors.h"
#include "world/display.h"

using testmap::TestMap;

namespace {

std::string newest()
{
    const _msgnode *n = msg.newest();
    return n && n->text ? n->text : "";
}

// Explores, going on after every stop, until the level is explored; the stops in between.
// The player has looked around first, as after every turn.
std::vector<std::string> explore_all(TestMap &map, int most = 100)
{
    showplayer(map.level);
    std::vector<std::string> stops;
    for (int k = 0; k < most; k++) {
        player_explore(map.level);
        if (newest().rfind("Explored", 0) == 0)
            break;
        stops.push_back(newest());
    }
    return stops;
}

// Open squares the player does not know.
int unknown_ground(TestMap &map)
{
    int n = 0;
    for (int y = 0; y < map.level->sizey; y++)
        for (int x = 0; x < map.level->sizex; x++)
            if ((map.at(x, y).flags & SQ_OPEN) && !(map.at(x, y).flags & SQ_KNOWN))
                n++;
    return n;
}

const std::vector<std::string> rooms = {
    "#####################",
    "#@....#######.......#",
    "#.....::::::::......#",
    "#.....#######.......#",
    "###:###     ####:####",
    "  #:#          #:#   ",
    "  #:::::::::::::::#  ",
    "  #################  ",
};

} // namespace

TEST(Explore, UntilExplored)
{
    TestMap map(rooms);
    player.light = 3;
    player.nutrition = 14000;
    const std::vector<std::string> stops = explore_all(map);
    EXPECT_EQ(newest(), "Explored.");
    EXPECT_TRUE(stops.empty()) << stops.front();
    EXPECT_EQ(unknown_ground(map), 0);
    // Once explored, there is nothing to walk to.
    const uint32_t moves = player.moves;
    player_explore(map.level);
    EXPECT_EQ(newest(), "Explored.");
    EXPECT_EQ(player.moves, moves);
}

TEST(Explore, EndsInTheDarkToo)
{
    // No light underground: standing beside unknown ground shows none of it. Each square is
    // tried once, and exploring ends.
    TestMap map(rooms);
    player.nutrition = 14000;
    for (int y = 1; y <= 3; y++)
        for (int x = 1; x <= 5; x++)
            map.at(x, y).flags |= SQ_KNOWN;
    const std::vector<std::string> stops = explore_all(map);
    EXPECT_EQ(newest(), "Explored.");
    EXPECT_TRUE(stops.empty());
    EXPECT_LT(player.moves, 40u);
    EXPECT_GT(player.moves, 0u);
}

TEST(Explore, NeverOntoAKnownTrap)
{
    TestMap map({"###########",
                 "#@........#",
                 "#.........#",
                 "###########"});
    player.light = 2;
    player.nutrition = 14000;
    for (int y = 1; y <= 2; y++) {
        map.at(5, y).trap = 3;
        map.at(5, y).trappower = 5;
    }
    map.at(5, 1).flags |= SQ_TRAPSEEN | SQ_KNOWN;
    map.at(5, 2).flags |= SQ_TRAPSEEN | SQ_KNOWN;
    explore_all(map);
    EXPECT_EQ(newest(), "Explored.");
    EXPECT_FALSE(said("You trigger a trap..."));
    EXPECT_LT(player.x, 5);
    // The ground beyond stays unexplored: the only way there is over the traps.
    EXPECT_EQ(map.at(5, 1).trap, 3);
}

TEST(Explore, StaysInTheShopWithUnpaidGoods)
{
    TestMap map({"#########",
                 "#.@.#...#",
                 "##+##...#",
                 "#.......#",
                 "#########"});
    player.light = 1;
    player.nutrition = 14000;
    _roomdef &shop = map.room("a shop", 0, 0, 4, 2, ROOM_SHOP);
    shop.doorx = 2;
    shop.doory = 2;
    set_terrain(map.level, 2, 2, TER_OPENDOOR);
    for (int x = 1; x <= 3; x++)
        map.at(x, 1).flags |= SQ_KNOWN;
    map.at(2, 2).flags |= SQ_KNOWN;
    player.debt = 40;
    explore_all(map);
    EXPECT_EQ(newest(), "Explored.");
    EXPECT_EQ(player.y, 1);
}

TEST(Explore, OpensADoorWhenAskedToGoOnAndGivesUpOneThatStaysShut)
{
    TestMap map({"###########",
                 "#@..+.....#",
                 "####+######",
                 "#.........#",
                 "###########"});
    player.light = 3;
    player.nutrition = 14000;
    map.at(4, 2).state |= DOOR_LOCKED;
    showplayer(map.level);
    player_explore(map.level);
    EXPECT_EQ(newest(), "You stop: a door is in the way.");
    const std::vector<std::string> stops = explore_all(map);
    // The door east opens; the locked one south says so once, and is given up.
    EXPECT_EQ(map.at(4, 1).type, TER_OPENDOOR);
    EXPECT_TRUE(said("The door is locked tight."));
    EXPECT_EQ(newest(), "Explored, but for what lies behind closed doors.");
    EXPECT_GT(player.x, 4);
}

TEST(Explore, NeverIntoTheTownsEdge)
{
    // Where a step would ask to leave the town (the outer three rows and columns), exploring
    // does not go, even where the only way on to unknown ground runs there: round the end of a
    // wall, behind which the east stays unknown.
    std::vector<std::string> rows(20, std::string(50, '.'));
    for (int y = 3; y <= 17; y++)
        rows[y][45] = '#';
    rows[10][8] = '@';
    TestMap map(rows);
    map.town();
    player.nutrition = 14000;
    const std::vector<std::string> stops = explore_all(map);
    EXPECT_EQ(newest(), "Explored.");
    EXPECT_TRUE(stops.empty()) << stops.front();
    EXPECT_FALSE(said_prefix("Do you want to leave"));
    EXPECT_FALSE(map.known(47, 10));
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 50; x++)
            if (!map.known(x, y)) {
                EXPECT_TRUE(x > 45 || x < 3 || y < 3 || y > 17) << x << "," << y;
            }
}
