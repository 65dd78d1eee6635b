// The look command: a cursor over known or seen squares names what is there; space shows a creature.
#include <gtest/gtest.h>

#include "support/said.h"
#include "ui/curses_fixture.h"

#include <cstring>

#include "core/base/globals.h"
#include "creatures/state/races.h"
#include "player/actions.h"
#include "support/test_map.h"
#include "world/display.h"
#include "world/vision.h"

namespace {

using testmap::TestMap;

class LookCommandTest : public CursesTest {
protected:
    // The rows drawn with the player lit and a male orc at (3, 1), the screen showing them.
    void orc_in(TestMap &map)
    {
        player.light = 10;
        _levmonster &orc = map.creature(3, 1, 9);
        my_strcpy(orc.info.name, "orc", sizeof orc.info.name);
        orc.info.gender = GENDER_MALE;
        printmaze(map.level, 0, 0);
        showplayer(map.level);
    }
};

TEST_F(LookCommandTest, TheCursorNamesSquaresAndSpaceDescribesTheCreature)
{
    init_creaturetables();
    TestMap map({"#######",
                 "#@....#",
                 "#######"});
    orc_in(map);
    // Right: the floor; right again: the orc; space: its description (three keys to leave);
    // up: no known square there, the cursor stays; escape.
    keys({'6', '6', ' ', ' ', ' ', ' ', MKEY_UP, 27});
    player_lookdir();
    EXPECT_TRUE(said("Use movement keys for location, quit with ESC or ENTER."));
    EXPECT_TRUE(said("Floor."));
    EXPECT_TRUE(said("The male orc. (More info with SPACE)"));
    EXPECT_NE(output().find("is in exellent condition"), std::string::npos) << "the description screen";
    EXPECT_EQ(text_at(20 + 1, 3, 3), "@.o") << "the map is back and the cursor gone";
}

TEST_F(LookCommandTest, EnterEndsAtOnceAndSpaceWithoutACreatureDoesNothing)
{
    TestMap map({"#####", "#@..#", "#####"});
    player.light = 10;
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    keys({' ', '\n'});
    player_lookdir();
    EXPECT_EQ(output().find("condition"), std::string::npos);
    EXPECT_EQ(text_at(20 + 1, 3, 1), "@");
}

} // namespace

TEST_F(LookCommandTest, AKnownTrapIsNamed)
{
    TestMap map({"#######",
                 "#@....#",
                 "#######"});
    player.light = 10;
    map.at(2, 1).trap = 3;
    map.at(2, 1).flags |= SQ_TRAPSEEN;
    map.at(3, 1).trap = 2; // not found yet: not named
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    keys({'6', '6', 27});
    player_lookdir();
    EXPECT_TRUE(said("An electric shock trap."));
    EXPECT_FALSE(said("A bomb trap."));
}

TEST_F(LookCommandTest, InADarkRoomTheCursorGoesWhereTheLightShows)
{
    // A dark room's floor is not remembered, but what the light shows can be looked at.
    init_creaturetables();
    TestMap map({"#######",
                 "#@,,,,#",
                 "#######"});
    orc_in(map);
    keys({'6', '6', 27});
    player_lookdir();
    EXPECT_TRUE(said("Floor."));
    EXPECT_TRUE(said("The male orc. (More info with SPACE)"));
}

TEST_F(LookCommandTest, ACreatureOutOfViewIsDescribedAsSomething)
{
    // The closed door hides the orc in the corridor the player remembers beyond it.
    init_creaturetables();
    TestMap map({"########",
                 "#@.+...#",
                 "########"});
    player.light = 10;
    _levmonster &orc = map.creature(5, 1, 9);
    my_strcpy(orc.info.name, "orc", sizeof orc.info.name);
    orc.info.gender = GENDER_MALE;
    for (int x = 4; x <= 6; x++)
        map.at(x, 1).flags |= SQ_KNOWN;
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    ASSERT_FALSE(map.inview(5, 1));
    keys({'6', '6', '6', '6', ' ', ' ', ' ', ' ', 27});
    player_lookdir();
    EXPECT_TRUE(said("Something. (More info with SPACE)"));
    EXPECT_NE(output().find("something is in exellent condition"), std::string::npos) << "its description has no name either";
    EXPECT_EQ(output().find("male orc"), std::string::npos);
}
