/*
 * Tests how items come into being: their material, blessing or curse and condition, then coins,
 * scrolls, containers and the contents of generated levels. items_setup() fixes Luck and the seed
 * first, so random results repeat from run to run, and loops over many draws check ranges and
 * rough frequencies. The last test replays the rules for a floor item by hand from the same seed
 * as the game's code, which exposes a draw that was added, dropped or moved. The tables and the
 * player are global, so some tests restore what they changed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

#include "creatures/state/spells.h"
#include "items/items_testutil.h"
#include "random/syllables.h"
#include "ui/message.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

std::string newest()
{
    const _msgnode *m = msg.newest();
    return m && m->text ? m->text : "";
}

// The three bonus columns are differences from the template row, while weight and life are the
// final values. The mithril sword, for example, must have its template's dbonus plus 4 and weigh
// 4000. The materials 26 and -7 lie outside the table, whose random draws run from 0 to 25.
TEST(ItemMaterial, GivenMaterials)
{
    items_setup(10);
    const struct {
        const char *what;
        const _Sitemdata &row;
        int material;
        int expect_material;
        int dbonus, mbonus, ac;
        uint32_t weight;
        int32_t life;
    } cases[] = {
        {"mithril sword", weapons[WEAPON_SHORTSWORD], MATERIAL_MITHRIL, MATERIAL_MITHRIL, 4, 0, 0, 4000, 220},
        {"wooden bow", weapons[WEAPON_SHORTBOW], MATERIAL_WOODEN, MATERIAL_WOODEN, 0, -2, 0, 350, 10},
        {"elven arrow", weapons[WEAPON_ARROW], MATERIAL_ELVEN, MATERIAL_ELVEN, 0, 3, 0, 20, 200},
        {"chain helmet", armor[ARMOR_HELMET], MATERIAL_CHAIN, MATERIAL_CHAIN, 0, 0, 1, 500, 30},
        {"a light is wooden", miscitems[MISC_TORCH], MATERIAL_GOLDEN, MATERIAL_WOODEN, 0, 0, 0, 1800, 600000},
        {"food keeps its own", miscitems[MISC_MELON], MATERIAL_IRON, MATERIAL_ORCISH, 0, 0, 0, 500, 0},
        {"a chest keeps its own", miscitems[MISC_CHEST], MATERIAL_IRON, MATERIAL_WOODEN, 0, 0, 0, 8500, -1},
        {"an artifact keeps everything", artifacts[ARTIFACT_THORON], MATERIAL_IRON, MATERIAL_ORCISH, 0, 0, 0, 300, -1},
        {"a special too", SPECIAL_ITEMS[SPECIALITEM_BOULDER], MATERIAL_IRON, MATERIAL_STONE, 0, 0, 0, 800000, -1},
        {"beyond the table", weapons[WEAPON_DAGGER], 26, MATERIAL_IRON, 0, 0, 0, 200, -1},
        {"below the table", weapons[WEAPON_DAGGER], -7, MATERIAL_IRON, 0, 0, 0, 200, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Works on a copy: the expected bonuses are computed from the table row, which therefore
        // has to stay as it was.
        _Sitemdata it = c.row;
        set_material(&it, c.material);
        EXPECT_EQ(it.material, c.expect_material);
        EXPECT_EQ(it.dbonus, c.row.dbonus + c.dbonus);
        EXPECT_EQ(it.mbonus, c.row.mbonus + c.mbonus);
        EXPECT_EQ(it.ac, c.row.ac + c.ac);
        EXPECT_EQ(it.weight, c.weight);
        EXPECT_EQ(it.life, c.life);
    }
    _Sitemdata fixed = artifacts[ARTIFACT_THORON];
    // -1 asks for a random material. Neither this nor the random condition may alter a single byte
    // of an artifact.
    set_material(&fixed, -1);
    item_setrandomcondition(&fixed);
    EXPECT_EQ(std::memcmp(&fixed, &artifacts[ARTIFACT_THORON], sizeof fixed), 0) << "an artifact is never changed";
}

// Even a random draw leaves the cloak as cloth at its weight of 400; what varies is the colour.
// Over 300 cloaks the lowest colour must be 1 and the highest 15, so 0 never comes up.
TEST(ItemMaterial, ClothGetsAColourOfItsOwn)
{
    items_setup(10);
    std::set<int> colours;
    for (int k = 0; k < 300; k++) {
        _Sitemdata cloak = armor[ARMOR_CLOAK];
        set_material(&cloak, -1);
        EXPECT_EQ(cloak.material, MATERIAL_CLOTH);
        EXPECT_EQ(cloak.weight, 400u);
        colours.insert(cloak.color);
    }
    EXPECT_EQ(*colours.begin(), 1);
    EXPECT_EQ(*colours.rbegin(), 15);
}

TEST(ItemMaterial, RandomMaterialsSuitTheItem)
{
    for (int luck : {0, 50, 100}) {
        items_setup(luck, 7 + luck);
        for (int k = 0; k < 200; k++) {
            _Sitemdata ring = miscitems[MISC_RING];
            set_material(&ring, -1);
            // A ring needs a material that carries MAT_RING. The other items below work the
            // opposite way: their materials must not carry the flag that rules out that kind of
            // item.
            const _Tmaterial *m = item_material(ring.material);
            ASSERT_NE(m, nullptr);
            EXPECT_TRUE(m->flags & MAT_RING) << m->name;
            _Sitemdata bow = weapons[WEAPON_LONGBOW];
            set_material(&bow, -1);
            EXPECT_FALSE(materials[bow.material].flags & (MAT_NOBOW | MAT_NORANDOM)) << materials[bow.material].name;
            _Sitemdata cuirass = armor[ARMOR_CUIRASS];
            set_material(&cuirass, -1);
            EXPECT_FALSE(materials[cuirass.material].flags & (MAT_NOARMOR | MAT_NORANDOM));
            _Sitemdata sword = weapons[WEAPON_SHORTSWORD];
            set_material(&sword, -1);
            EXPECT_FALSE(materials[sword.material].flags & MAT_NOWEAPON);
            _Sitemdata arrow = weapons[WEAPON_ARROW];
            set_material(&arrow, -1);
            EXPECT_FALSE(materials[arrow.material].flags & MAT_NOAMMO);
        }
    }
}

// A Luck no material's rarity can be beaten with (a damaged or edited save can bring one)
// gives up the draw: the item keeps its template's material instead of the game hanging.
TEST(ItemMaterial, ALuckBelowEveryRarityGivesUpTheDraw)
{
    items_setup(0);
    // The roll is ten dice of 100 plus Luck, so 1000 - 3000 = -2000 is the best it can reach.
    player.stats[STAT_LUC].min = -3000;
    player.stats[STAT_LUC].initial = -3000;
    _Sitemdata ring = miscitems[MISC_RING];
    alarm(60); // drawing for ever ends the run instead of hanging it
    set_material(&ring, -1);
    // Cancels the alarm; left running, it would end the whole test program during a later test.
    alarm(0);
    EXPECT_EQ(ring.material, miscitems[MISC_RING].material);
    // The player is global, so a normal Luck and its lower limit of 0 are put back for the tests
    // that follow.
    items_setup(0);
}

TEST(ItemMaterial, RareMaterialsFeelFortunate)
{
    items_setup(100, 3);
    bool felt = false;
    for (int k = 0; k < 200 && !felt; k++) {
        _Sitemdata sword = weapons[WEAPON_SHORTSWORD];
        set_material(&sword, -1);
        // The message is looked at only right after a sword of rarity 750 or more, while it can
        // still be the newest. The loop stops at the first hit and gives up after 200 swords.
        if (materials[sword.material].rarity >= 750)
            felt = newest() == "Somehow you feel fortunate.";
    }
    EXPECT_TRUE(felt);
}

// One roll of 1 to 100 decides, with half the Luck as the margin at either end. At Luck 0 nothing
// can be cursed and only a 100 blesses, about 40 of 4000 items. At Luck 10 the margin is 5: rolls
// 1 to 5 curse, about 200 items, and 95 to 100 bless, about 240. The limits are set wide around
// these figures.
TEST(ItemAlignment, LuckDecides)
{
    for (int luck : {0, 10}) {
        items_setup(luck, 11);
        int cursed = 0, blessed = 0;
        for (int k = 0; k < 4000; k++) {
            _Sitemdata it = weapons[WEAPON_DAGGER];
            // Cleared first, so that the 6000 checked below must come from set_alignment().
            it.spare = 0;
            set_alignment(&it);
            EXPECT_EQ(it.spare, 6000);
            cursed += (it.flags & ITEM_CURSED) != 0;
            blessed += (it.flags & ITEM_BLESSED) != 0;
        }
        if (luck == 0) {
            EXPECT_EQ(cursed, 0);
            EXPECT_GT(blessed, 10); // only a roll of 100
            EXPECT_LT(blessed, 80);
        } else {
            EXPECT_GT(cursed, 120); // 5 in 100
            EXPECT_LT(cursed, 280);
            EXPECT_GT(blessed, 120); // 95..100: 6 in 100
            EXPECT_LT(blessed, 330);
        }
    }
}

TEST(ItemCondition, NeverBrokenAndLuckHelps)
{
    for (int luck : {0, 30}) {
        items_setup(luck, 5);
        std::set<int> seen;
        for (int k = 0; k < 2000; k++) {
            _Sitemdata it = weapons[WEAPON_DAGGER];
            item_setrandomcondition(&it);
            seen.insert(it.condition);
        }
        // Without Luck no step improves the item: the condition goes from 2 to 5 in three steps,
        // the fourth draws 0 to 4 afresh and the fifth adds one. That gives 1 to 5, and 5 is
        // turned into 4, so 0 cannot occur.
        if (luck == 0)
            EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
        else
            EXPECT_TRUE(seen.count(0)) << "luck makes new items";
        EXPECT_FALSE(seen.count(5));
    }
    _Sitemdata coin{};
    // Coins have no random condition: the 3 must survive. A null item is accepted as well.
    coin.category = CAT_VALUABLE;
    coin.condition = 3;
    item_setrandomcondition(&coin);
    EXPECT_EQ(coin.condition, 3);
    item_setrandomcondition(nullptr);
}

TEST(ItemCreation, CoinsAndScrolls)
{
    items_setup();
    // The item is allocated for the caller, who has to delete it; the same goes for
    // init_scrollitem().
    _Sitemdata *c = init_moneyitem(COIN_SILVER);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->name, "silver coin");
    EXPECT_EQ(c->category, CAT_VALUABLE);
    EXPECT_EQ(c->type, COIN_SILVER);
    EXPECT_EQ(c->weight, 5u);
    EXPECT_EQ(c->material, MATERIAL_SILVER);
    EXPECT_EQ(c->life, -1);
    EXPECT_EQ(c->spare, 6000);
    delete c;
    // Kinds outside 0 to 2 do not fail but give one of the three real coins.
    for (int kind : {-1, 3, 99}) {
        c = init_moneyitem(kind);
        EXPECT_LT(c->type, 3u);
        delete c;
    }

    // Start-up labels are random, so a fixed one is written into the table before the item is
    // built from it.
    std::strcpy(list_scroll[SCR_IDENTIFY].label, "abra ka");
    _Sitemdata *s = init_scrollitem(SCR_IDENTIFY);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, static_cast<uint32_t>(SCR_IDENTIFY));
    EXPECT_STREQ(s->realname, "identify");
    EXPECT_STREQ(s->label, "abra ka");
    EXPECT_EQ(s->effect, 1);
    EXPECT_EQ(s->effect2, SPELL_IDENTIFY);
    EXPECT_EQ(s->effect3, 40);
    EXPECT_EQ(s->material, MATERIAL_PAPYRUS);
    EXPECT_EQ(s->weight, 100u);
    EXPECT_FALSE(s->flags & ITEM_KNOWN);
    delete s;
    // An item takes its known state from the table when it is built, so only scrolls made after
    // this line carry ITEM_KNOWN.
    list_scroll[SCR_IDENTIFY].flags |= SCROLL_KNOWN;
    s = init_scrollitem(SCR_IDENTIFY);
    EXPECT_TRUE(s->flags & ITEM_KNOWN);
    delete s;
    s = init_scrollitem(SCR_MYOWN);
    EXPECT_EQ(s->type, static_cast<uint32_t>(SCR_BLANK)) << "\"my own\" is no kind";
    delete s;
    std::set<uint32_t> kinds;
    for (int k = 0; k < 500; k++) {
        s = init_scrollitem(-1);
        kinds.insert(s->type);
        delete s;
    }
    EXPECT_EQ(*kinds.begin(), static_cast<uint32_t>(SCR_BLANK));
    EXPECT_EQ(*kinds.rbegin(), static_cast<uint32_t>(SCR_AMNESIA)) << "no magic mapping is drawn";
    // The label and the known flag were changed in the shared table, so the kinds are reset before
    // the next test.
    scroll_resetkinds();
}

TEST(ItemCreation, ScrollLabels)
{
    items_setup();
    char buf[41];
    EXPECT_FALSE(random_scrollname(nullptr, 41));
    EXPECT_FALSE(random_scrollname(buf, 1));
    // Filled without a terminator, so the empty string below proves that the function writes one
    // itself. A size of 2 is the smallest accepted and yields no text; a size of 1 is refused.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_TRUE(random_scrollname(buf, 2));
    EXPECT_STREQ(buf, "");
    for (int k = 0; k < 300; k++) {
        ASSERT_TRUE(random_scrollname(buf, sizeof buf));
        const size_t len = std::strlen(buf);
        EXPECT_GT(len, 0u);
        // At most 29 characters, well below the 40 that fit, so this is the generator's own limit
        // and not the buffer's. The six-byte buffer below tests the other case, where the size
        // cuts the label short.
        EXPECT_LE(len, 5u * 5 + 4);
        EXPECT_NE(buf[0], ' ');
    }
    char small[6];
    for (int k = 0; k < 100; k++) {
        random_scrollname(small, sizeof small);
        EXPECT_LT(std::strlen(small), sizeof small);
    }
    // Start-up gives every kind a label.
    for (int k = 1; k <= num_scrolls; k++)
        EXPECT_GT(std::strlen(list_scroll[k].label), 0u) << k;
}

TEST(ItemCreation, ContainersAndRandomRows)
{
    items_setup();
    // A copy of the template row, so the contents made here belong to the local bag and the table
    // stays without any.
    _Sitemdata bag = miscitems[MISC_BAG];
    EXPECT_TRUE(container_init(&bag));
    ASSERT_NE(bag.contents, nullptr);
    inv_additem(bag.contents, CAT_ONEHANDED, WEAPON_DAGGER, 2, -1);
    EXPECT_TRUE(container_init(&bag)) << "a second init releases the old contents";
    EXPECT_EQ(bag.contents->first, nullptr);
    EXPECT_TRUE(container_removeinventory(&bag));
    EXPECT_EQ(bag.contents, nullptr) << "no dangling contents";
    // Removing twice is reported as an error, because a container is expected to have contents. An
    // item that is no container has nothing to remove, and the call succeeds.
    EXPECT_FALSE(container_removeinventory(&bag));
    EXPECT_EQ(newest(), "Error: item bag is a container but the inventory hasn't been initialized!");
    EXPECT_FALSE(container_removeinventory(nullptr));
    EXPECT_EQ(newest(), "Error: NULL item pointer passed to container_clear().");
    _Sitemdata dagger = weapons[WEAPON_DAGGER];
    EXPECT_FALSE(container_init(&dagger));
    EXPECT_TRUE(container_removeinventory(&dagger));

    for (int cat : {CAT_LIGHT, CAT_FOOD, CAT_CONTAINER}) {
        // The result is a row of miscitems, or -1 for a category it does not draw from, so it must
        // be checked before it is used as an index.
        const int row = get_randomitem(cat);
        ASSERT_GE(row, 0);
        EXPECT_EQ(miscitems[row].category, cat);
    }
    EXPECT_EQ(get_randomitem(CAT_RING), -1);
    EXPECT_EQ(get_randomitem(0), -1);
}

TEST(ItemCreation, GeneratedLevelsHaveItemsAndMoney)
{
    items_setup(10, 21);
    // Static, so the pointer stored in the global player stays valid even if a failed assertion
    // leaves the test early.
    static _dungeonleveldef rooms[2] = {{"test", 1, 0, LEVEL_ROOMS, 0, 0, 0, nullptr, nullptr, nullptr, nullptr}, {}};
    _dungeonleveldef *saved = player.dlevdef;
    player.dlevdef = rooms;
    level_type *level = new level_type{};
    int money = 0;
    for (int k = 0; k < 10; k++) {
        ASSERT_TRUE(createlevel(level));
        int n = 0;
        for (invnode *node = level->items.first; node; node = node->next, n++) {
            // An item that blocks its square, such as a boulder, may itself be what makes the
            // square impassable.
            EXPECT_TRUE(ispassable(level, node->x, node->y) || (node->item.flags & ITEM_BLOCKS));
            EXPECT_GE(node->count, 1u);
            EXPECT_LT(node->item.condition, COND_BROKEN);
            // Added up over all ten levels, since a single level need not contain any money.
            money += node->item.category == CAT_VALUABLE;
        }
        EXPECT_GE(n, 3) << "3 to 12 items, then the money";
    }
    EXPECT_GT(money, 0);
    freelevel(level);
    delete level;
    player.dlevdef = saved;
}

} // namespace

namespace {

// The draws of one floor item made by hand, in the order the rules give them.
struct drawn {
    int row;
    bool cursed, blessed;
    int material;
    int condition;
};

// Follows the rules for a random floor weapon step by step: row, alignment, material, condition.
// Each step takes its numbers from the same generator, so the order of the statements is part of
// the result, and swapping two of them would change everything drawn afterwards.
drawn reference_weapon(int luck)
{
    drawn d{};
    d.row = RANDU(23);
    // At Luck 40 the margin is 20: a roll up to 20 curses and one from 80 blesses.
    const int b = luck / 2, r = throwdice(1, 100, 0);
    d.cursed = r <= b;
    d.blessed = !d.cursed && r >= 100 - b;
    const _Sitemdata &w = weapons[d.row];
    for (;;) {
        // Each try draws a material first and then rolls against its rarity. A rejected try has
        // used up its numbers too, so the count of tries must match the game's. The item's
        // category matters because the row can be a bow or ammunition as well as a blade.
        const int m = RANDU(26);
        const int roll = throwdice(10, 100, 0) + luck;
        const uint32_t f = materials[m].flags;
        const bool bad = roll < materials[m].rarity || (f & MAT_NORANDOM) ||
                         (w.category == CAT_MISSILEWEAPON && w.type == WPN_BOW && (f & MAT_NOBOW)) ||
                         (w.category == CAT_AMMO && (f & MAT_NOAMMO)) ||
                         ((w.category == CAT_ONEHANDED || w.category == CAT_TWOHANDED) && (f & MAT_NOWEAPON));
        if (!bad) {
            d.material = m;
            break;
        }
    }
    int cond = 2;
    // Drawn once for all five steps. At Luck 60 a draw of 2 gives 120, so each step improves the
    // item and it ends at 0; a draw of 0 allows no improvement at all.
    const int c = luck * RANDU(5);
    // The extra draw happens only when the condition has already reached 5, so the number of draws
    // depends on the path taken.
    for (int k = 0; k < 5; k++) {
        if (RANDU(100) < c)
            cond = cond > 0 ? cond - 1 : 0;
        else if (cond <= 4)
            cond++;
        else
            cond = RANDU(5);
    }
    d.condition = cond == 5 ? 4 : cond;
    return d;
}

TEST(ItemCreation, FloorItemsDrawInTheirOrder)
{
    for (uint32_t seed = 1; seed <= 40; seed++) {
        // Luck runs through 20, 40, 60 and 0 as the seed rises, so each value gets ten of the 40
        // seeds.
        const int luck = static_cast<int>(seed % 4) * 20;
        items_setup(luck, seed);
        level_type level{};
        ASSERT_TRUE(initlevel(&level, TER_FLOOR, 5, 5));
        RC4RandomSetSeed(seed * 7);
        invnode *n = level_createitem(&level, 1, 1, CAT_ONEHANDED, -1, 1, -1);
        // The next number after the item is kept. If the replay used more or fewer draws, its own
        // next number would come from another place in the sequence and would very likely differ.
        const uint8_t after = RC4Random();
        // Back to the same starting point, so that the replay sees the numbers the game's code has
        // just used.
        RC4RandomSetSeed(seed * 7);
        const drawn d = reference_weapon(luck);
        ASSERT_NE(n, nullptr);
        SCOPED_TRACE(seed);
        EXPECT_STREQ(n->item.name, weapons[d.row].name);
        EXPECT_EQ((n->item.flags & ITEM_CURSED) != 0, d.cursed);
        EXPECT_EQ((n->item.flags & ITEM_BLESSED) != 0, d.blessed);
        EXPECT_EQ(n->item.material, d.material);
        EXPECT_EQ(n->item.condition, d.condition);
        EXPECT_EQ(RC4Random(), after) << "no draw more or less";

        // Coins: the kind, and nothing else.
        RC4RandomSetSeed(seed);
        invnode *c = level_createitem(&level, 2, 2, CAT_VALUABLE, -1, 5, -1);
        const uint8_t after_coins = RC4Random();
        RC4RandomSetSeed(seed);
        EXPECT_EQ(c->item.type, RANDU(3));
        EXPECT_EQ(RC4Random(), after_coins);
        freelevel(&level);
    }
}

} // namespace
