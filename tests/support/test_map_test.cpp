/*
 * Checks the TestMap fixture itself: that a drawing becomes the right squares, that building a map
 * clears what was there before, and that rooms and creatures keep the order they were added in.
 * Each test builds its own map, which restarts the game, becomes c_level and places the player,
 * and then reads the level and the globals. What must hold after a map has gone is checked outside
 * its scope, once the destructor has run.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/globals.h"
#include "storage/config.h"
#include "support/test_map.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace {

using testmap::TestMap;

TEST(TestMapPicture, LegendGivesTerrainStateAndMemory)
{
    // The row holds one legend character per column, so x in each case is the position in this
    // string: the blank at 10 is rock, '@' at 11 is floor.
    TestMap map({"#.,:+/~^<> @"});
    struct Case {
        int x;
        uint16_t type;
        uint8_t state;
        uint16_t flags;
    } cases[] = {
        {0, TER_WALL, 0, 0},           {1, TER_FLOOR, 0, SQ_OPEN},
        {2, TER_FLOOR, 0, SQ_OPEN | SQ_UNMAPPED},
        {3, TER_PASSAGE, 0, SQ_OPEN},  {4, TER_DOOR, DOOR_CLOSED, SQ_DOOR},
        {5, TER_OPENDOOR, DOOR_OPEN, SQ_OPEN | SQ_DOOR},
        {6, TER_WATER, 0, SQ_OPEN | SQ_WATER}, {7, TER_MOUNTAINS, 0, SQ_MOUNTAIN},
        {8, TER_STAIRSUP, 0, SQ_OPEN}, {9, TER_STAIRSDOWN, 0, SQ_OPEN},
        {10, TER_ROCK, 0, 0},          {11, TER_FLOOR, 0, SQ_OPEN},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(map.at(c.x, 0).type, c.type) << c.x;
        EXPECT_EQ(map.at(c.x, 0).state, c.state) << c.x;
        EXPECT_EQ(map.at(c.x, 0).flags, c.flags) << c.x;
    }
    EXPECT_EQ(player.x, 11);
    EXPECT_EQ(player.y, 0);
    EXPECT_EQ(c_level, map.level);
}

TEST(TestMapPicture, ShortRowsArePaddedWithRock)
{
    TestMap map({"..", "."}, 5, 4);
    EXPECT_EQ(map.level->sizex, 5);
    EXPECT_EQ(map.level->sizey, 4);
    EXPECT_EQ(map.at(1, 1).type, TER_ROCK);
    EXPECT_EQ(map.at(4, 3).type, TER_ROCK);
    EXPECT_EQ(player.x, 0) << "no '@': the player stands at the origin";
}

TEST(TestMapPicture, EveryMapStartsFromACleanGame)
{
    // These values differ from the ones expected below and are set before the map is built, so a
    // reset that missed one would show.
    CONFIGVARS.AUTODOOR = 0;
    GAME_NOTIFYFLAGS = NOTIFY_MAP;
    editmode = true;
    MINSIZEY = 40;
    msg.newmsg("left over", 7);
    player.light = 9;
    TestMap map({"@"});
    EXPECT_EQ(CONFIGVARS.AUTODOOR, 1);
    EXPECT_EQ(GAME_NOTIFYFLAGS, 0u);
    EXPECT_FALSE(editmode);
    EXPECT_EQ(MINSIZEY, 21);
    EXPECT_EQ(msg.oldest(), nullptr);
    EXPECT_EQ(player.light, 0);
    EXPECT_STREQ(player.name, "Tester");
    // Noon is set by the map's constructor after the reset.
    EXPECT_EQ(worldtime.hour, 12);
    EXPECT_FALSE(worldtime.events_on());
}

TEST(TestMapRooms, AreCountedInTheOrderAdded)
{
    TestMap map({"#########", "#.......#", "#########"});
    map.room("first", 1, 1, 3, 1);
    _roomdef &shop = map.room("a shop", 4, 0, 8, 2, ROOM_SHOP);
    EXPECT_EQ(map.level->roomcount, 2);
    EXPECT_EQ(&shop, &map.level->room[1]);
    EXPECT_STREQ(map.level->room[0].name, "first");
    EXPECT_EQ(shop.kind, ROOM_SHOP);
    EXPECT_TRUE(inside_room(map.level, 1, 6, 1));
    // Corners (4,0) and (8,2) leave only x 5 to 7 at y 1 inside, so (6,1) counts and (4,1) does
    // not.
    EXPECT_FALSE(inside_room(map.level, 1, 4, 1)) << "the corners are the walls";
}

TEST(TestMapCreatures, JoinTheListInTheOrderAddedAndLeaveWithTheMap)
{
    {
        TestMap map({"...."});
        _levmonster &first = map.creature(1, 0, 7);
        _levmonster &second = map.creature(3, 0);
        EXPECT_EQ(map.level->monsters, &first);
        EXPECT_EQ(first.next, &second);
        EXPECT_EQ(second.next, nullptr);
        EXPECT_EQ(first.x, 1);
        EXPECT_EQ(first.info.race, 7);
        EXPECT_EQ(second.x, 3);
        EXPECT_EQ(second.hp, 20 + 10 + 3 * 15) << "alive, with every part a human has";
        EXPECT_EQ(second.stat[STAT_SPD].initial, 0) << "and never acting by itself";
        map.clear_creatures();
        EXPECT_EQ(map.level->monsters, nullptr);
        // Added after the clearing, so the map goes with creatures of both sorts: two it took off
        // the list and one still on it.
        map.creature(2, 0);
    }
    for (const _msgnode *m = msg.oldest(); m; m = m->next)
        EXPECT_EQ(std::strstr(m->text, "Removing creatures"), nullptr) << "the level freed them";
}

} // namespace
