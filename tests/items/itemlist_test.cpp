/*
 * Opens the item list screen with key presses queued beforehand and checks what it draws, what it
 * returns and what it does to the inventories behind it. Each test starts with a fresh curses
 * screen, reset item tables and an empty pack, and usually fills the pack with daggers that are
 * told apart by weight. The keys must be queued before the call, because the list reads them while
 * it runs. Afterwards the screen rows can still be read, and the returned array is turned into
 * weights and released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/itemlist.h"
#include "items/items_testutil.h"
#include "ui/curses_fixture.h"
#include "world/state/level.h"

namespace {

// A control key arrives as its letter's place in the alphabet: T is the 20th letter and O the
// 15th.
constexpr int ESC = 27, CTRL_T = 20, CTRL_O = 15;

class ItemList : public CursesTest {
protected:
    void SetUp() override
    {
        CursesTest::SetUp();
        // The defaults are Luck 0 and seed 1, so every test starts from the same random sequence
        // whatever ran before it.
        items_setup();
        inv_init(&pack, nullptr);
    }
    void TearDown() override
    {
        // A test may leave daggers, or a bag with contents, in the pack; they are released here,
        // before the fixture and its `pack` member go.
        inv_removeall(&pack, nullptr);
        CursesTest::TearDown();
    }
    // n daggers told apart by their weight: the entry listed first weighs 1 kg, the next 2 kg, ...
    void daggers(int n)
    {
        // Counts down because a new item goes to the front of the inventory: for n = 3 the daggers
        // are made as 3000, 2000 and 1000, and the list then reads 1, 2, 3 kg.
        for (int k = n; k >= 1; k--) {
            _Sitemdata d = weapons[WEAPON_DAGGER];
            d.weight = 1000u * k;
            inv_createitem(&pack, &d, 1);
        }
    }
    // Whole kilograms, rounded down: 2000 gives 2, and an item below 1000 gives 0.
    static uint32_t kg(const invnode *n) { return n->item.weight / 1000; }
    std::vector<uint32_t> weights(_playerptrlistdef *result)
    {
        // The array ends at the first entry with a null node, and a null result counts as nothing
        // chosen. The weights are copied before the array is released, so a caller can pass the
        // list's result straight in and has nothing left to free.
        std::vector<uint32_t> w;
        for (int k = 0; result && result[k].node; k++)
            w.push_back(kg(result[k].node));
        inv_freemultilist(&result);
        return w;
    }
    _Sinventory pack{};
};

TEST_F(ItemList, PagesOfOneCategory)
{
    // Thirty entries on 18 rows (4 to 21) make a full first page, a to r, and a second page with
    // the other 12, a to l, which ends at row 15. The weights 1 to 30 add up to the 465 kg in the
    // bottom line.
    daggers(30);
    // Going back with 8 or 9 from the first page changes nothing. 2 moves on by a single entry, so
    // entries 2 to 19 are shown and there is more both above and below.
    const struct {
        std::vector<int> keys;
        const char *row2_start;    // "[...more]" when the page does not start at the first entry
        const char *first_entry;   // row 4
        const char *last_entry;    // row 21
        bool more_below;
    } cases[] = {
        {{ESC}, "=====", "   a) a new iron dagger", "   r) a new iron dagger", true},
        {{'3', ESC}, "[...more]", "   a) a new iron dagger", "   l) a new iron dagger", false},
        {{MKEY_NPAGE, MKEY_PPAGE, ESC}, "=====", nullptr, nullptr, true},
        {{'9', ESC}, "=====", nullptr, nullptr, true},
        {{'8', ESC}, "=====", nullptr, nullptr, true},
        {{'2', ESC}, "[...more]", nullptr, nullptr, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        // ungetch() puts a key in front of those already waiting, so the keys are pushed last to
        // first to be read in the order written.
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it)
            ungetch(*it);
        EXPECT_EQ(inv_listitems_multi(&pack, "Items in your backpack", -1, true, -1, -1), nullptr);
        EXPECT_EQ(row(1).find("Items in your backpack"), row(1).find_first_not_of(' '));
        EXPECT_EQ(row(2).rfind(c.row2_start, 0), 0u) << row(2);
        EXPECT_NE(row(2).find("[ all items ]"), std::string::npos);
        EXPECT_EQ(row(3), "One handed weapons ('(')") << "the heading opens every page";
        if (c.first_entry) {
            EXPECT_EQ(row(4).rfind(c.first_entry, 0), 0u) << row(4);
        }
        if (c.last_entry) {
            EXPECT_EQ(row(c.more_below ? 21 : 15).rfind(c.last_entry, 0), 0u);
        }
        EXPECT_EQ(row(22).rfind("[...more]", 0) == 0, c.more_below) << row(22);
        EXPECT_NE(row(22).find("[ Total of 465.00kg ]"), std::string::npos);
        // Centred: the text has 43 characters, and (80 - 43) / 2 is 18.
        EXPECT_EQ(row(25).find("To get help with this screen, press CTRL+I."), 18u);
    }
    // The entry weighing 1 kg ends its line at the last column.
    ungetch(ESC);
    inv_listitems_multi(&pack, "Items in your backpack", -1, true, -1, -1);
    EXPECT_EQ(row(4).substr(row(4).size() - 6), "1.00kg");
    EXPECT_EQ(row(4).size(), 80u);
    EXPECT_EQ(colour_at(2, 4), 13);
    EXPECT_EQ(colour_at(3, 4), 1);
}

TEST_F(ItemList, PageDownStartsWithTheFirstEntryNotShown)
{
    daggers(30);
    // 3 moves on by a whole page of 18, so the letter a now stands for entry 19.
    keys({'3', 'a'});
    EXPECT_EQ(weights(inv_listitems_multi(&pack, "t", -1, true, -1, -1)), (std::vector<uint32_t>{19}));
    // Two single steps down put entry 3 at the top, and one step up makes it entry 2.
    keys({'2', '2', '8', 'a'});
    EXPECT_EQ(weights(inv_listitems_multi(&pack, "t", -1, true, -1, -1)), (std::vector<uint32_t>{2}));
    keys({'3', '3', '9', 'a'});
    EXPECT_EQ(weights(inv_listitems_multi(&pack, "t", -1, true, -1, -1)), (std::vector<uint32_t>{1}))
        << "nothing follows the last page, so the second 3 is ignored; 9 goes back by the 18 entries left forwards";
}

TEST_F(ItemList, Choosing)
{
    daggers(5);
    // With several choices allowed, a capital letter toggles a mark and the list stays open, while
    // a small letter adds its entry to the marks and closes the list. Enter returns the marks;
    // blank and ESC return nothing, even with B marked. With a single choice a capital letter
    // chooses at once, and Enter returns nothing.
    const struct {
        std::vector<int> keys;
        bool multi;
        std::vector<uint32_t> chosen;
    } cases[] = {
        {{'B', 'D', '\n'}, true, {2, 4}},
        {{'B', 'd'}, true, {2, 4}},
        {{'B', 'B', '\n'}, true, {}},
        {{'B', ' '}, true, {}},
        {{'B', ESC}, true, {}},
        {{'z', 'q', 'c'}, true, {3}}, // letters beyond the page are ignored
        {{'\n'}, false, {}},
        {{'B'}, false, {2}},
        {{'e'}, false, {5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it)
            ungetch(*it);
        EXPECT_EQ(weights(inv_listitems_multi(&pack, "t", -1, c.multi, -1, -1)), c.chosen);
    }
    keys({'c'});
    // This call hands back one node instead of an array, so weights() and its release do not
    // apply.
    invnode *n = inv_listitems(&pack, "t", -1, -1, -1);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(kg(n), 3u);
    EXPECT_EQ(inv_listitems_multi(nullptr, "t", -1, true, -1, -1), nullptr);
}

TEST_F(ItemList, ALongDescriptionKeepsToItsLine)
{
    daggers(1);
    _Sitemdata big = armor[ARMOR_HELMET];
    std::memset(big.name, 'n', sizeof big.name); // and no end
    big.material = MATERIAL_WHITEDRAGON;
    big.condition = 4;
    big.flags = ITEM_KNOWN | ITEM_BLESSED;
    inv_createitem(&pack, &big, 1234567);
    keys({ESC});
    inv_listitems_multi(&pack, "t", -1, true, -1, -1);
    EXPECT_EQ(row(4).rfind("   a) a new iron dagger", 0), 0u) << row(4);
    EXPECT_EQ(row(5), "Armor (']')");
    EXPECT_EQ(row(6).size(), 80u);
    // The helmet weighs 500, and 1234567 of them make 617283500, shown as 617283.50kg. The weight
    // has to stay at the end of the row, so it is the description that gives way.
    EXPECT_EQ(row(6).substr(row(6).size() - 11), "617283.50kg") << row(6);
    EXPECT_EQ(row(7), "") << "nothing spilled onto the next line";
}

TEST_F(ItemList, CategoryFilter)
{
    daggers(2);
    inv_additem(&pack, CAT_ARMOR, ARMOR_HELMET, 1, MATERIAL_IRON);
    keys({']', ESC});
    inv_listitems_multi(&pack, "t", -1, true, -1, -1);
    EXPECT_NE(row(2).find("[ Armor ]"), std::string::npos);
    // find() counts from 0, so the + 1 makes it a column: the nine characters of the label take
    // columns 71 to 79.
    EXPECT_EQ(row(2).find("[ Armor ]") + 1, 80u - 5 - 4) << row(2);
    EXPECT_EQ(row(3), "Armor (']')");
    EXPECT_EQ(row(4).rfind("   a) a new iron helmet", 0), 0u);
    EXPECT_EQ(row(5), "") << "only the helmet";
    keys({'%', ESC});
    inv_listitems_multi(&pack, "t", -1, true, -1, -1);
    EXPECT_NE(row(2).find("[ Comestibles ]"), std::string::npos);
    EXPECT_EQ(row(4), "..Nothing...");
    // Marks made before a switch are gone; "." shows all again.
    keys({'A', '%', '.', '\n'});
    EXPECT_EQ(inv_listitems_multi(&pack, "t", -1, true, -1, -1), nullptr);
    // The letters are given out anew after a switch: the daggers are a and b again, and the helmet
    // under the next heading is c. Its weight is below 1000, so kg() makes it 0.
    keys({']', '.', 'c'});
    EXPECT_EQ(weights(inv_listitems_multi(&pack, "t", -1, true, -1, -1)), (std::vector<uint32_t>{0}))
        << "back to all: the helmet is the third entry";
    // A list opened for one category ignores the category keys.
    keys({']', 'a'});
    EXPECT_EQ(weights(inv_listitems_multi(&pack, "t", CAT_ONEHANDED, false, -1, -1)), (std::vector<uint32_t>{1}));
    EXPECT_NE(row(2).find("[ One handed weapons ]"), std::string::npos);
}

TEST_F(ItemList, ContainersAlwaysShowAndHoldMarkedItems)
{
    daggers(3);
    invnode *bag = inv_additem(&pack, CAT_CONTAINER, MISC_BAG, 1, -1);
    // The bag was added last and so is pack.first, with the 1 kg dagger right behind it; the list
    // groups by category and shows the bag at the end all the same.
    invnode *equipped = pack.first->next; // the 1 kg dagger
    equipped->slot = EQ_RIGHTHAND;
    // Entries: a 1 kg (equipped), b 2 kg, c 3 kg, d the bag.
    keys({'A', 'B', 'C', 'D', CTRL_T, 'd', ' ', ' ', ESC});
    EXPECT_EQ(inv_listitems_multi(&pack, "t", -1, true, -1, -1), nullptr);
    long inpack = 0;
    for (invnode *n = pack.first; n; n = n->next)
        inpack++;
    EXPECT_EQ(inpack, 2) << "the bag and the equipped dagger stay";
    EXPECT_EQ(inv_countitems(bag->item.contents, 0, -1, -1, false), 2);
    EXPECT_EQ(row(4).find("[right hand] "), 6u) << row(4);
    // What lies in the bag still counts: the 2000 and 3000 of the moved daggers stay in the pack's
    // total.
    EXPECT_EQ(pack.weight, 1000u + 1500 + 2000 + 3000 + 150);

    // The marks went with the move; a filtered list still shows the bag.
    keys({CTRL_T, ' ', ESC});
    // output() keeps what was written before, so the search starts at its present end; otherwise
    // text from an earlier list could match.
    const std::size_t from = output().size();
    inv_listitems_multi(&pack, "t", CAT_FOOD, true, -1, -1);
    EXPECT_NE(output().find("No items selected for transfer.", from), std::string::npos);
    EXPECT_EQ(row(4).rfind("   a) a new leather bag", 0), 0u) << row(4);

    // The equipped dagger cannot hold anything.
    keys({'B', CTRL_T, 'a', ' ', ESC});
    inv_listitems_multi(&pack, "t", -1, true, -1, -1);
    EXPECT_EQ(inv_countitems(bag->item.contents, 0, -1, -1, false), 2);

    // Out again: the nested list over the bag's contents, 'a' takes its first entry.
    keys({CTRL_O, 'b', 'a', ESC});
    EXPECT_EQ(inv_listitems_multi(&pack, "t", -1, true, -1, -1), nullptr);
    EXPECT_EQ(inv_countitems(bag->item.contents, 0, -1, -1, false), 1);
    // The equipped dagger, the bag and the dagger just taken out; the one still in the bag is not
    // counted here.
    EXPECT_EQ(inv_countitems(&pack, 0, -1, -1, false), 3);
    keys({CTRL_O, 'a', ' ', ESC}); // a dagger is no container
    inv_listitems_multi(&pack, "t", -1, true, -1, -1);
    EXPECT_EQ(inv_countitems(&pack, 0, -1, -1, false), 3);
}

TEST_F(ItemList, AContainerQuestionLeftUnansweredGivesTheListItsPromptBack)
{
    daggers(2);
    struct Case {
        std::vector<int> keys; // up to the key the list must take as its own again
        const char *shown;     // what the question or note said meanwhile
    } cases[] = {
        {{CTRL_T, ' '}, "No items selected for transfer."},
        {{'A', CTRL_T, 'z'}, "Move selected items, select a container [press item letter]?"},
        {{CTRL_O, 'z'}, "Open which container [press item letter]?"},
        {{CTRL_O, 'a', ' '}, "It doesn't contain anything."},
    };
    // ESC drops even the mark set on A in the second case, so each case returns nullptr and leaves
    // both daggers in the pack for the next one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        const std::size_t from = output().size();
        std::vector<int> k = c.keys;
        k.push_back('x'); // no key of the list: the screen stays as it is
        k.push_back(ESC);
        for (auto key = k.rbegin(); key != k.rend(); ++key)
            keys({*key}); // each one goes in front of those queued before
        EXPECT_EQ(inv_listitems_multi(&pack, "t", -1, true, -1, -1), nullptr);
        EXPECT_NE(output().find(c.shown, from), std::string::npos);
        EXPECT_EQ(row(23).find("Select item group with"), 9u) << row(23);
        EXPECT_EQ(row(24), "") << "the question or note is gone";
        EXPECT_NE(row(25).find("To get help with this screen, press CTRL+I."), std::string::npos) << row(25);
    }
}

TEST_F(ItemList, FloorSquares)
{
    level_type *saved = c_level;
    level_type level{};
    // Asserted before c_level is changed: a failure leaves the test at once, and the global must
    // not be left pointing at a local level.
    ASSERT_TRUE(initlevel(&level, TER_FLOOR, 10, 10));
    c_level = &level;
    invnode *chest = level_createitem(&level, 3, 3, CAT_CONTAINER, MISC_CHEST, 1, -1);
    level_createitem(&level, 3, 3, CAT_ONEHANDED, WEAPON_DAGGER, 1, -1);
    level_createitem(&level, 5, 5, CAT_ONEHANDED, WEAPON_DAGGER, 1, -1);
    level.loc[3][3].flags |= SQ_INVIEW;

    // Out of sight: "something", no headings, no container keys.
    keys({CTRL_T, CTRL_O, ESC});
    // The last two arguments limit the list to one square, so of the three items on the level only
    // the dagger at 5,5 appears. The pack is listed with -1, -1, which sets no such limit.
    inv_listitems_multi(&level.items, "Select items to get!", -1, true, 5, 5);
    EXPECT_EQ(row(1).find("Select items to get! (Ground)"), row(1).find_first_not_of(' '));
    EXPECT_EQ(row(3), "   a) something");
    EXPECT_EQ(row(4), "");

    // In sight: what the chest holds comes out onto its square.
    keys({CTRL_O, 'b', 'a', ESC});
    inv_listitems_multi(&level.items, "Select items to get!", -1, true, 3, 3);
    EXPECT_EQ(chest->item.contents->first, nullptr);
    // The test laid no coins itself, so those found here came out of the chest. The counts are
    // added up because a stack is a single node.
    long coins_on_square = 0;
    for (invnode *n = level.items.first; n; n = n->next)
        if (n->item.category == CAT_VALUABLE && n->x == 3 && n->y == 3)
            coins_on_square += n->count;
    EXPECT_EQ(coins_on_square, 10);
    freelevel(&level);
    c_level = saved;
}

TEST_F(ItemList, ChoosingTheSource)
{
    _Sinventory ground{};
    // With one side missing the other is returned without a question. With both given, a side is a
    // candidate only if it holds the category or a container; at first neither does, hence
    // nullptr.
    EXPECT_EQ(inv_selectsource(nullptr, &ground, 0, 0, -1), &ground);
    EXPECT_EQ(inv_selectsource(&pack, nullptr, 0, 0, -1), &pack);
    EXPECT_EQ(inv_selectsource(&pack, &ground, 0, 0, CAT_FOOD), nullptr);
    inv_additem(&ground, CAT_FOOD, MISC_SMALLRATION, 1, -1);
    EXPECT_EQ(inv_selectsource(&pack, &ground, 0, 0, CAT_FOOD), &ground);
    inv_additem(&pack, CAT_CONTAINER, MISC_POUCH, 1, -1);
    // Both sides are candidates now, so a key is read: n means the pack, y the ground.
    keys({'n'});
    EXPECT_EQ(inv_selectsource(&pack, &ground, 0, 0, CAT_FOOD), &pack) << "a container counts: the question is asked";
    keys({'y'});
    EXPECT_EQ(inv_selectsource(&pack, &ground, 0, 0, CAT_FOOD), &ground);
    inv_removeall(&ground, nullptr);
    // Only the pack is left as a candidate, so no key is queued for this call.
    EXPECT_EQ(inv_selectsource(&pack, &ground, 0, 0, CAT_FOOD), &pack);
    EXPECT_EQ(iar_cw(nullptr), 0u);
}

} // namespace
