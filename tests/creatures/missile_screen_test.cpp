// Shooting on the screen: the targeting cursor, the drawn line and the fire command.
#include <gtest/gtest.h>

#include "support/said.h"
#include "ui/curses_fixture.h"

#include <cstring>

#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "creatures/missile.h"
#include "creatures/state/races.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "player/actions.h"
#include "player/itembonus.h"
#include "player/state/skills.h"
#include "support/test_map.h"
#include "world/display.h"
#include "world/vision.h"

namespace {

using testmap::TestMap;

const _Sitemdata &arrow_row()
{
    for (const _Sitemdata &w : weapons)
        if (std::strcmp(w.name, "arrow") == 0)
            return w;
    return weapons[WEAPON_DAGGER];
}

// Adds the creature tables to the curses screen and sets missile_delay to 0 for the length of a
// test. It is a global, so TearDown sets it to 60 again for the tests that follow.
class MissileScreenTest : public CursesTest {
protected:
    void SetUp() override
    {
        CursesTest::SetUp();
        init_creaturetables();
        missile_delay = 0;
    }
    void TearDown() override
    {
        missile_delay = 60;
        CursesTest::TearDown();
    }
    // Puts a pile in the pack and readies one from it: with a count of 2, one arrow is in the
    // missile slot and one stays in the pack. The slot must be empty beforehand, since a missile
    // already readied is kept.
    void ready_arrows(long count)
    {
        invnode *pile = inv_createitem(&player.inv, &arrow_row(), count);
        ASSERT_TRUE(ready_newmissile(&player.inv, player.equip, CAT_AMMO, WPN_ARROW));
        (void)pile;
    }
    // What the end of a turn does: the messages shown, the line cleared.
    void settle()
    {
        // The spaces answer any prompt that showing the messages may raise. Those left over are
        // flushed, or they would be taken as answers by the next targeting cursor.
        keys({' ', ' ', ' ', ' ', ' ', ' '});
        msg.notice();
        msg.update();
        flushinp();
    }
    // The town is set first because it brings daylight; the map is drawn before the player so that
    // the player's sign ends on top.
    void show(TestMap &map)
    {
        map.town();
        printmaze(map.level, 0, 0);
        showplayer(map.level);
    }
};

// Coordinates count from 0 at the upper left corner. The player stands at 1,1 and the floor covers
// x 1 to 8 and y 1 to 3, with wall at x 0 and 9 and y 0 and 4.
const std::vector<std::string> ROOM = {
    "##########",
    "#@.......#",
    "#........#",
    "#........#",
    "##########",
};

TEST_F(MissileScreenTest, TheLineIsDrawnWithStepCharactersOnSquaresInView)
{
    TestMap map(ROOM);
    show(map);
    // A character of 0 asks for step characters. The line visits 1,1 2,1 3,2 4,2 5,3 6,3, and from
    // the second square on each one shows the step that led to it: level to 2,1 gives a dash,
    // slanting to 3,2 a backslash.
    ranged_line(map.level, 0, 0, false, 1, 1, 6, 3, nullptr, nullptr, 0);
    int col, row;
    ASSERT_TRUE(map_to_screen(1, 1, &col, &row));
    EXPECT_EQ(text_at(col, row, 2), "\\-");
    EXPECT_EQ(text_at(col + 2, row + 1, 2), "\\-");
    EXPECT_EQ(text_at(col + 4, row + 2, 2), "\\-");
    // A square out of view is not drawn on.
    showplayer(map.level);
    // Only the last square, 8,1, loses its flag. Six stars cover x 2 to 7, then the floor at 8 and
    // the wall at 9 still show.
    map.at(8, 1).flags &= static_cast<uint16_t>(~SQ_INVIEW);
    ranged_line(map.level, '*', 0, false, 2, 1, 8, 1, nullptr, nullptr, 0);
    EXPECT_EQ(text_at(col + 1, row, 8), "******.#");
}

TEST_F(MissileScreenTest, TheCursorStartsOnACreatureStaysInViewAndCanBeCancelled)
{
    TestMap map(ROOM);
    _levmonster &orc = map.creature(5, 2, 9);
    my_strcpy(orc.info.name, "orc", sizeof orc.info.name);
    orc.info.gender = GENDER_MALE;
    show(map);
    int sx = 0, sy = 0, tx = 0, ty = 0;
    // Right, then up three times: the wall in view takes the cursor, the window's edge stops it.
    keys({'6', '8', '8', '8', 't'});
    ASSERT_TRUE(ranged_gettarget(map.level, &sx, &sy, &tx, &ty));
    EXPECT_TRUE(said("Target with movement keys [n,t,SPACE,q/ESC or?]."));
    EXPECT_TRUE(said("Target = The male orc."));
    EXPECT_TRUE(said("Wall (no target)."));
    EXPECT_EQ(tx, 6);
    EXPECT_EQ(ty, 0);
    EXPECT_EQ(sx, 6 - player.x + player.scrx);
    EXPECT_EQ(sy, 1);
    // "n" goes back to the creature; escape cancels.
    keys({'n', 27});
    // A cancelled choice returns false but still writes the last cursor position to tx and ty, so
    // callers must go by the result and not by the coordinates.
    EXPECT_FALSE(ranged_gettarget(map.level, &sx, &sy, &tx, &ty));
    EXPECT_EQ(tx, 5);
    EXPECT_EQ(ty, 2);
    // Nobody in view: the target is the player, and "n" leaves it there.
    keys({'n', 'q'});
    map.clear_creatures();
    EXPECT_FALSE(ranged_gettarget(map.level, &sx, &sy, &tx, &ty));
    EXPECT_EQ(tx, player.x);
    EXPECT_EQ(ty, player.y);
    EXPECT_TRUE(said("Target = yourself."));
}

TEST_F(MissileScreenTest, TheTargetLineLeavesThePlayerInSight)
{
    CONFIGVARS.TARGETLINE = 1;
    // The player at (1, 1); the line's second square and its character, towards a creature.
    struct Case {
        int tx, ty, nx, ny;
        const char *line;
    } cases[] = {{5, 1, 2, 1, "-"}, {1, 3, 1, 2, "|"}, {3, 3, 2, 2, "\\"}, {8, 2, 2, 1, "-"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.tx) + "," + std::to_string(c.ty));
        TestMap map(ROOM);
        map.creature(c.tx, c.ty, 9);
        show(map);
        int sx = 0, sy = 0, tx = 0, ty = 0;
        keys({'t'}); // accepted at once: the screen is left as aiming drew it
        ASSERT_TRUE(ranged_gettarget(map.level, &sx, &sy, &tx, &ty));
        ASSERT_EQ(tx, c.tx);
        int col, row;
        ASSERT_TRUE(map_to_screen(player.x, player.y, &col, &row));
        EXPECT_EQ(text_at(col, row, 1), "@");
        EXPECT_EQ(colour_at(col, row), player.pcolor);
        ASSERT_TRUE(map_to_screen(c.nx, c.ny, &col, &row));
        EXPECT_EQ(text_at(col, row, 1), c.line);
        ASSERT_TRUE(map_to_screen(c.tx, c.ty, &col, &row));
        EXPECT_EQ(text_at(col, row, 1), "X");
        settle();
    }
}

// The sight pass stops at the map window, however far the player sees: a creature below the
// window is never in view, so the cursor goes only to those that are.
TEST_F(MissileScreenTest, TheCursorGoesToTheCreaturesInViewAndNoneBelowTheWindow)
{
    std::vector<std::string> tall = {"###"};
    for (int k = 0; k < 40; k++)
        tall.push_back("#.#");
    tall[1] = "#@#";
    tall.push_back("###");
    TestMap map(tall);
    const int below = MAPWIN_SIZEY + 5;
    map.creature(1, below, 9);
    player.sight = 40; // daylight reaches as far as the sight
    show(map);
    ASSERT_FALSE(map.at(1, below).flags & SQ_INVIEW);
    ASSERT_TRUE(map.at(1, MAPWIN_SIZEY - 2).flags & SQ_INVIEW);
    int sx = 0, sy = 0, tx = 0, ty = 0;
    keys({'n', 't'});
    ASSERT_TRUE(ranged_gettarget(map.level, &sx, &sy, &tx, &ty));
    EXPECT_EQ(tx, player.x);
    EXPECT_EQ(ty, player.y);

    // One creature in view, inside the window: the cursor starts on it and "n" comes back to it.
    _levmonster &near = map.creature(1, MAPWIN_SIZEY - 3, 9);
    show(map);
    keys({'n', 't'});
    ASSERT_TRUE(ranged_gettarget(map.level, &sx, &sy, &tx, &ty));
    EXPECT_EQ(tx, near.x);
    EXPECT_EQ(ty, near.y);
    EXPECT_EQ(sy, MAPWIN_SIZEY - 2);
}

TEST_F(MissileScreenTest, ShootingHitsTheTargetReadiesTheNextAndRunsOut)
{
    TestMap map(ROOM);
    _levmonster &orc = map.creature(5, 1, 9);
    my_strcpy(orc.info.name, "orc", sizeof orc.info.name);
    orc.info.gender = GENDER_MALE;
    // At skill 100 every roll hits, so the outcome of the shot does not depend on the dice.
    skill_addnew(&player.skills, SKILLGROUP_WEAPON, SKW_THROWING, 100);
    ready_arrows(2);
    show(map);
    CONFIGVARS.TARGETLINE = 1;
    // A single key is enough, because the cursor already starts on the orc.
    keys({'t'});
    player_rangedattack();
    EXPECT_TRUE(said("Skill value is 100!"));
    EXPECT_TRUE(said("Your arrow hits the male orc!"));
    EXPECT_EQ(inv_countitems(&map.level->items, -1, 5, 1, false), 1);
    // A shot costs 600 of the 1000 time units, and the second arrow has moved from the pack into
    // the slot by itself.
    EXPECT_EQ(player.timer, 1000 - 600);
    ASSERT_NE(player.equip[EQ_MISSILES].item, nullptr);
    EXPECT_FALSE(said("You've run out of missiles."));

    // The last arrow aimed at an empty square: it lies there.
    map.clear_creatures();
    settle();
    // With no creature left the cursor starts on the player at 1,1; two steps down reach 1,3 and
    // the space takes it as target.
    keys({'2', '2', ' '});
    player_rangedattack();
    EXPECT_TRUE(said("You missed everything."));
    EXPECT_EQ(inv_countitems(&map.level->items, -1, 1, 3, false), 1);
    EXPECT_TRUE(said("You've run out of missiles."));
    EXPECT_EQ(player.equip[EQ_MISSILES].item, nullptr);
    EXPECT_EQ(player.inv.first, nullptr);

    // Nothing readied, or cancelled: no time passes.
    player.timer = 1000;
    settle();
    player_rangedattack();
    EXPECT_TRUE(said("You don't have any missiles readied!"));
    ready_arrows(1);
    settle();
    keys({27});
    player_rangedattack();
    EXPECT_TRUE(said("No target selected."));
    EXPECT_EQ(player.timer, 1000);
}

TEST_F(MissileScreenTest, AMissileAimedAtAWallLiesBeforeIt)
{
    // The cursor starts at 1,1 each time. Eight steps right end on the wall at 9,1 and the arrow
    // stays at 8,1; one step up reaches the wall at 1,0 and it stays at 1,1; the slanting step to
    // 2,2 and two to the right end on 4,2.
    struct Case {
        std::vector<int> aim;
        int x, y; // where the arrow lies
    } cases[] = {
        {{'6', '6', '6', '6', '6', '6', '6', '6'}, 8, 1}, // the east wall: on the last floor square
        {{'8'}, 1, 1},                                    // the wall beside the player: at the feet
        {{'3', '6', '6'}, 4, 2},                          // open floor: on the target
    };
    for (const Case &c : cases) {
        // Labels a failure with the expected square as one number: 81, 11 or 42.
        SCOPED_TRACE(c.x * 10 + c.y);
        TestMap map(ROOM);
        show(map);
        ready_arrows(1);
        std::vector<int> k = c.aim;
        k.push_back('t');
        // Each single key goes in front of those already waiting, so they are handed over last to
        // first and read in the order of the aim, with the confirming key at the end.
        for (auto key = k.rbegin(); key != k.rend(); ++key)
            keys({*key});
        player_rangedattack();
        EXPECT_TRUE(said("You missed everything."));
        EXPECT_EQ(inv_countitems(&map.level->items, -1, c.x, c.y, false), 1);
        // Coordinates of -1 count the whole floor, which shows that the arrow was neither doubled
        // nor left anywhere else.
        EXPECT_EQ(inv_countitems(&map.level->items, -1, -1, -1, false), 1);
        inv_removeall(&map.level->items, nullptr);
        settle();
    }
}

TEST_F(MissileScreenTest, AThrownBonusItemTakesItsAttributesAlong)
{
    TestMap map(ROOM);
    show(map);
    const _Sitemdata *staff = nullptr;
    for (const _Sitemdata &w : weapons)
        if (std::strcmp(w.name, "staff") == 0)
            staff = &w;
    ASSERT_NE(staff, nullptr);
    inv_createitem(&player.inv, staff, 1);
    ASSERT_TRUE(ready_newmissile(&player.inv, player.equip, staff->category, staff->type));
    // The bonuses are worked out once by hand for the player, which is what nullptr means here.
    // The 15 proves that a readied staff counts; without it the zeros after the throw would prove
    // nothing.
    calculate_itembonus(nullptr);
    ASSERT_EQ(player.stats[STAT_WIS].temp, 15);
    keys({'6', '6', 't'});
    player_rangedattack();
    EXPECT_TRUE(said("You've run out of missiles."));
    EXPECT_EQ(player.stats[STAT_STR].temp, 0);
    EXPECT_EQ(player.stats[STAT_WIS].temp, 0);
    EXPECT_EQ(player.stats[STAT_SPD].temp, 0);
}

// A bag of the shop's goods thrown is like one dropped: the goods are no longer carried,
// and taking the bag up again owes them once, not twice.
TEST_F(MissileScreenTest, AThrownBagTakesTheDebtOfItsGoodsAlong)
{
    TestMap map(ROOM);
    show(map);
    _Sitemdata sack{};
    std::strcpy(sack.name, "sack");
    sack.category = CAT_CONTAINER;
    sack.weight = 100;
    // The container is set up before the sack is copied into the pack, because the lantern is put
    // in through the contents of the bag's own node.
    ASSERT_TRUE(container_init(&sack));
    invnode *bag = inv_createitem(&player.inv, &sack, 1);
    _Sitemdata goods{};
    std::strcpy(goods.name, "lantern");
    goods.category = CAT_LIGHT;
    goods.weight = 100;
    goods.flags = ITEM_UNPAID;
    goods.price = 300;
    inv_createitem(bag->item.contents, &goods, 1);
    // The debt is set by hand to the lantern's price of 300. It must fall to 0 when the bag is
    // thrown and return to 300, not 600, when the bag is picked up.
    player.debt = 300;
    ASSERT_TRUE(ready_newmissile(&player.inv, player.equip, CAT_CONTAINER, 0));
    keys({'6', '6', 't'});
    player_rangedattack();
    ASSERT_TRUE(said("You missed everything."));
    EXPECT_EQ(player.debt, 0u);
    invnode *lying = map.level->items.first;
    ASSERT_NE(lying, nullptr);
    EXPECT_EQ(player_getitem_inner(map.level, lying), 1);
    EXPECT_EQ(player.debt, 300u);
    inv_removeall(&player.inv, player.equip);
    player.debt = 0;
}

TEST_F(MissileScreenTest, AThrownLightNoLongerLightsThePlayer)
{
    TestMap map(ROOM);
    show(map);
    for (int k = 0; k < 2; k++)
        inv_additem(&player.inv, CAT_LIGHT, MISC_LANTERN, 1, -1); // two lanterns, not piled
    ASSERT_TRUE(ready_newmissile(&player.inv, player.equip, CAT_LIGHT, 3));
    player.light = player.equip[EQ_MISSILES].item->item.effect;
    keys({'6', 't'});
    player_rangedattack();
    EXPECT_EQ(player.light, 10) << "the second lantern is readied and burns";
    keys({'6', '6', 't'});
    player_rangedattack();
    EXPECT_TRUE(said("You've run out of missiles."));
    EXPECT_EQ(player.light, 1);

    // A torch thrown while a lantern is worn as the tool: the lantern goes on burning.
    invnode *worn = inv_additem(&player.inv, CAT_LIGHT, MISC_LANTERN, 1, -1);
    worn->slot = EQ_TOOL;
    player.equip[EQ_TOOL] = {worn, 1, 0, 0};
    inv_additem(&player.inv, CAT_LIGHT, MISC_SMALLTORCH, 1, -1);
    ASSERT_TRUE(ready_newmissile(&player.inv, player.equip, CAT_LIGHT, 1));
    player.light = player.equip[EQ_MISSILES].item->item.effect;
    keys({'6', '6', 't'});
    player_rangedattack();
    EXPECT_EQ(player.equip[EQ_MISSILES].item, nullptr);
    EXPECT_EQ(player.light, 10);
}

} // namespace
