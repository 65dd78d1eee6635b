// Where the player's own walks may lead, on levels drawn by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/state/path.h"
#include "player/route.h"
#include "support/test_map.h"

using testmap::TestMap;

namespace {

void know_all(TestMap &map)
{
    for (int y = 0; y < map.level->sizey; y++)
        for (int x = 0; x < map.level->sizex; x++)
            map.at(x, y).flags |= SQ_KNOWN;
}

// The level as the route sees it, with '*' on every square the route crosses: '@' the
// player, '.' open, '+' a closed door, '^' a known trap, '#' anything else.
std::string drawn(TestMap &map, const _pathnode *p)
{
    std::vector<std::string> rows;
    for (int y = 0; y < map.level->sizey; y++) {
        std::string row;
        for (int x = 0; x < map.level->sizex; x++) {
            const levelsquare &sq = map.at(x, y);
            char c = (sq.flags & SQ_OPEN) ? '.' : (sq.flags & SQ_DOOR) ? '+' : '#';
            if (sq.trap && (sq.flags & SQ_TRAPSEEN))
                c = '^';
            if (x == player.x && y == player.y)
                c = '@';
            row += c;
        }
        rows.push_back(row);
    }
    for (; p; p = p->next)
        rows[p->pos.y][p->pos.x] = '*';
    std::string out;
    for (auto &r : rows)
        out += r + "\n";
    return out;
}

// The route to (x, y) drawn, or "none".
std::string route_drawn(TestMap &map, int x, int y, unsigned allow = 0)
{
    _pathnode *p = nullptr;
    if (!route_to(map.level, x, y, allow, &p))
        return "none";
    std::string s = drawn(map, p);
    path_clear(&p);
    return s;
}

} // namespace

TEST(Route, OnlyOverKnownGround)
{
    TestMap map({"#########",
                 "#@.....>#",
                 "#########"});
    know_all(map);
    map.at(4, 1).flags &= static_cast<uint16_t>(~SQ_KNOWN);
    EXPECT_EQ(route_drawn(map, 7, 1), "none");
    // The floor of a dark room is never mapped, yet the walk knows it is there.
    map.at(4, 1).flags |= SQ_UNMAPPED;
    EXPECT_EQ(route_drawn(map, 7, 1), "#########\n"
                                      "#@******#\n"
                                      "#########\n");
}

TEST(Route, GoesRoundAKnownTrapAndCrossesItOnlyWhenAsked)
{
    TestMap map({"#######",
                 "#@...>#",
                 "#.###.#",
                 "#.....#",
                 "#######"});
    know_all(map);
    map.at(3, 1).trap = 2;
    // A trap nobody has found is no reason to go round.
    EXPECT_EQ(route_drawn(map, 5, 1), "#######\n"
                                      "#@****#\n"
                                      "#.###.#\n"
                                      "#.....#\n"
                                      "#######\n");
    map.at(3, 1).flags |= SQ_TRAPSEEN;
    EXPECT_EQ(route_drawn(map, 5, 1), "#######\n"
                                      "#@.^.*#\n"
                                      "#*###*#\n"
                                      "#.***.#\n"
                                      "#######\n");
    map.at(1, 2).trap = 3;
    map.at(1, 2).flags |= SQ_TRAPSEEN;
    EXPECT_EQ(route_drawn(map, 5, 1), "none");
    EXPECT_NE(route_drawn(map, 5, 1, ROUTE_OVER_TRAPS), "none");
}

TEST(Route, WaterAndMountainsAreNoWayButClosedDoorsAre)
{
    TestMap map({"#########",
                 "#@.~.^.>#",
                 "#########"});
    know_all(map);
    EXPECT_EQ(route_drawn(map, 7, 1), "none");
    set_terrain(map.level, 3, 1, TER_FLOOR);
    map.at(3, 1).flags |= SQ_KNOWN;
    EXPECT_EQ(route_drawn(map, 7, 1), "none");
    set_terrain(map.level, 5, 1, TER_DOOR);
    map.at(5, 1).flags |= SQ_KNOWN;
    EXPECT_EQ(route_drawn(map, 7, 1), "#########\n"
                                      "#@******#\n"
                                      "#########\n");
}

TEST(Route, NeverOutThroughAShopDoorWithUnpaidGoods)
{
    TestMap map({"#####",
                 "#.@.#",
                 "##+##",
                 "#...#",
                 "#####"});
    know_all(map);
    _roomdef &shop = map.room("a shop", 0, 0, 4, 2, ROOM_SHOP);
    shop.doorx = 2;
    shop.doory = 2;
    EXPECT_NE(route_drawn(map, 2, 3), "none");
    player.debt = 10;
    EXPECT_EQ(route_drawn(map, 2, 3), "none");
    EXPECT_NE(route_drawn(map, 2, 3, ROUTE_OUT_OF_SHOP), "none");
    // Within the shop the debt changes nothing.
    EXPECT_NE(route_drawn(map, 3, 1), "none");
}

TEST(Route, IntoTheTownsEdgeOnlyWhereItLeads)
{
    std::vector<std::string> rows(9, std::string(12, '.'));
    rows[4][4] = '@';
    // A wall of the edge's own, so that the way round through the edge is the shorter one.
    for (int y = 3; y <= 5; y++)
        rows[y][6] = '#';
    TestMap map(rows);
    map.town();
    know_all(map);
    // The edge is the outer three rows and columns, where a step asks to leave: a route
    // goes into it only when it leads there.
    EXPECT_NE(route_drawn(map, 2, 4), "none");
    EXPECT_NE(route_drawn(map, 0, 0), "none");
    _pathnode *p = nullptr;
    ASSERT_TRUE(route_to(map.level, 8, 4, 0, &p));
    for (const _pathnode *n = p; n; n = n->next)
        EXPECT_TRUE(n->pos.x >= 3 && n->pos.x <= 9 && n->pos.y >= 3 && n->pos.y <= 6) << n->pos.x << "," << n->pos.y;
    path_clear(&p);
    // Walled off from the inside, the only way runs through the edge: none.
    for (int y = 3; y <= 6; y++)
        set_terrain(map.level, 6, y, TER_WALL);
    know_all(map);
    EXPECT_EQ(route_drawn(map, 8, 4), "none");
}

TEST(Route, OutsideTheRoadIsTheQuickerWay)
{
    // Hills cost 160 a step, a road 80: the way along the road is longer and quicker.
    TestMap map({"#######",
                 "#@...>#",
                 "#.....#",
                 "#######"});
    map.wilderness();
    know_all(map);
    for (int x = 2; x <= 4; x++)
        set_terrain(map.level, x, 1, TER_HILLS);
    for (int x = 1; x <= 5; x++)
        set_terrain(map.level, x, 2, TER_ROAD);
    know_all(map);
    EXPECT_EQ(route_drawn(map, 5, 1), "#######\n"
                                      "#@...*#\n"
                                      "#.***.#\n"
                                      "#######\n");
}

TEST(Route, RoundCreaturesInSightAndThoseRunInto)
{
    TestMap map({"#######",
                 "#@...>#",
                 "###.###",
                 "#######"});
    set_terrain(map.level, 3, 2, TER_SLOWPATH); // the way round is a little slower
    know_all(map);
    _levmonster &m = map.creature(3, 1);
    // Unseen, it is not known to be there.
    EXPECT_EQ(route_drawn(map, 5, 1), "#######\n"
                                      "#@****#\n"
                                      "###.###\n"
                                      "#######\n");
    map.at(3, 1).flags |= SQ_INVIEW;
    EXPECT_EQ(route_drawn(map, 5, 1), "#######\n"
                                      "#@*.**#\n"
                                      "###*###\n"
                                      "#######\n");
    EXPECT_EQ(route_drawn(map, 5, 1, ROUTE_THROUGH_CREATURES).substr(8, 7), "#@****#");
    // The square it stands on may be where he goes: the walk stops in front of it.
    m.x = 5;
    map.at(5, 1).flags |= SQ_INVIEW;
    EXPECT_NE(route_drawn(map, 5, 1), "none");

    // Where a walk ran into one unseen, it goes round from then on.
    map.at(5, 1).flags &= static_cast<uint16_t>(~SQ_INVIEW);
    const route_felt felt{route_square(3, 1), route_square(3, 2)};
    _pathnode *p = nullptr;
    EXPECT_FALSE(route_to(map.level, 5, 1, 0, &p, &felt));
}

TEST(Route, StepDirections)
{
    TestMap map({"#####", "#...#", "#.@.#", "#...#", "#####"});
    const struct {
        int x, y, dir;
    } cases[] = {{1, 3, 1}, {2, 3, 2}, {3, 3, 3}, {1, 2, 4}, {3, 2, 6}, {1, 1, 7}, {2, 1, 8}, {3, 1, 9},
                 {2, 2, 0}, {4, 2, 0}, {0, 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(route_direction(c.x, c.y), c.dir) << c.x << "," << c.y;
}

TEST(Route, AnEntranceBesideGroundSeenIsKnown)
{
    // Going outside stamps the entrances again, which clears what the player knew of them.
    std::vector<std::string> rows(40, std::string(20, '.'));
    TestMap map(rows);
    map.wilderness();
    const _dungeondef &town = dungeonlist[ENTRANCE_SANTHEL];
    set_terrain(map.level, town.x, town.y, TER_TOWN);
    set_terrain(map.level, 3, 3, TER_TOWN); // looks like one, leads nowhere
    EXPECT_TRUE(route_entrance(town.x, town.y));
    EXPECT_FALSE(route_entrance(3, 3));
    EXPECT_FALSE(route_knows(map.level, town.x, town.y));
    map.at(town.x - 1, town.y + 1).flags |= SQ_KNOWN;
    map.at(4, 4).flags |= SQ_KNOWN;
    EXPECT_TRUE(route_knows(map.level, town.x, town.y));
    // Any other ground is known only when seen, and nowhere but outside.
    EXPECT_FALSE(route_knows(map.level, 3, 3));
    map.dungeon();
    EXPECT_FALSE(route_knows(map.level, town.x, town.y));
}
