/*
 * Checks how items lying on the map reach the player: as symbols and colours on the screen, and as
 * messages when a step ends on them. Each test builds a small map from strings and places items by
 * coordinates. The first reads the curses screen back, the second the newest message after each
 * step.
 */
#include <gtest/gtest.h>

#include "ui/curses_fixture.h"

#include "items/items_testutil.h"
#include "support/test_map.h"
#include "world/display.h"
#include "world/movement.h"
#include "world/vision.h"

namespace {

using testmap::TestMap;

std::string newest()
{
    // No message, or one without text, becomes an empty string, so a comparison fails in the
    // normal way instead of reading a null pointer.
    const _msgnode *m = msg.newest();
    return m && m->text ? m->text : "";
}

class ItemsOnTheMap : public CursesTest {
protected:
    void SetUp() override
    {
        msg.notice();
        CursesTest::SetUp();
    }
    // Map square 0,0 is drawn at column 20, row 2, so the dagger at 3,1 is looked for at column
    // 23, row 3.
    static int col(int x) { return 20 + x; }
    static int row_of(int y) { return y + 2; }
};

TEST_F(ItemsOnTheMap, SymbolAndColourOfWhatLiesInView)
{
    TestMap map({"###########",
                 "#@........#",
                 "#####.#####",
                 "#.........#",
                 "###########"});
    map.town();
    items_setup(0, 4);
    // Seeded again so that the items below do not depend on how many draws items_setup() took.
    RC4RandomSetSeed(1);
    level_createitem(map.level, 3, 1, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON); // ( white
    level_createitem(map.level, 4, 1, CAT_VALUABLE, COIN_GOLD, 5, -1);                 // $ light yellow
    invnode *cloak = level_createitem(map.level, 5, 1, CAT_ARMOR, ARMOR_CLOAK, 1, -1); // ] its own colour
    level_createitem(map.level, 6, 1, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON); // two on one square:
    level_createitem(map.level, 6, 1, CAT_VALUABLE, COIN_SILVER, 1, -1);               //   the older one is drawn last
    level_createitem(map.level, 7, 1, CAT_SPECIAL, SPECIALITEM_BOULDER, 1, -1);        // O white
    level_createitem(map.level, 2, 3, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON); // out of view
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    EXPECT_EQ(text_at(col(1), row_of(1), 7), "@.($](O");
    EXPECT_EQ(colour_at(col(3), row_of(1)), 7);
    EXPECT_EQ(colour_at(col(4), row_of(1)), 11);
    // A cloak gets a random colour when it is made, so the expected one is read from the item.
    EXPECT_EQ(colour_at(col(5), row_of(1)), cloak->item.color);
    EXPECT_EQ(text_at(col(2), row_of(3), 1), " ");
    EXPECT_TRUE(player.newsight2);
}

TEST(ItemsUnderfoot, WalkingOntoAnItemSaysWhatLiesThere)
{
    TestMap map({"#######",
                 "#@....#",
                 "#######"});
    map.dungeon();
    player.light = 2; // lit: the items are seen, not felt
    items_setup(0, 4);
    invnode *dagger = level_createitem(map.level, 2, 1, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON);
    // Creation draws a random condition, and the message names it: 2 reads as used, 0 as new.
    dagger->item.condition = 2;
    level_createitem(map.level, 3, 1, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON);
    level_createitem(map.level, 3, 1, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON);
    invnode *ware = level_createitem(map.level, 4, 1, CAT_ARMOR, ARMOR_HELMET, 1, MATERIAL_IRON);
    ware->item.condition = 0;
    ware->item.flags = ITEM_UNPAID;
    ware->item.price = 1000;
    // Direction 6 is one square to the right, so the three moves end at x = 2, 3 and 4.
    moveplayer(6, map.level, false);
    EXPECT_EQ(newest(), "You see here a used iron dagger!");
    moveplayer(6, map.level, false);
    EXPECT_EQ(newest(), "Several items are here!");
    moveplayer(6, map.level, false);
    // The price appears only on the unpaid item, at a tenth of the stored value: 1000 becomes
    // 100g.
    EXPECT_EQ(newest(), "You see here a new iron helmet (100g)!");
}

} // namespace
