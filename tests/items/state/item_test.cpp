/*
 * Checks the single item: its fixed stored layout, the template tables, how it looks on the map
 * and how it is put into words. Expected bytes and texts are written out by hand and compared with
 * what encoding, drawing and describing give. What is known about a scroll kind lives in the
 * global list_scroll table and not in the item, so tests change that table and put it back with
 * scroll_resetkinds(). The last tests hold item_sameimage() against the stored bytes and send
 * random records through decoding, describing, drawing and weighing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "items/items_testutil.h"
#include "items/state/item.h"
#include "ui/message.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first, which is the order of the stored record whatever the host uses: 6000
// (0x1770) becomes 70 17. The caller must make sure that at + 1 lies within b, as [] checks
// nothing.
void put16(Bytes &b, size_t at, uint16_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = v >> 8;
}
// The same order over four bytes. A negative field is passed as its two's complement pattern, so a
// life of -1 is given as 0xFFFFFFFF.
void put32(Bytes &b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; k++)
        b[at + k] = (v >> (8 * k)) & 0xFF;
}

// Fills text, numbers of each width and the arrays, with negative values among the signed fields,
// so that a shifted offset, a wrong width or a lost sign changes the stored bytes. It is also the
// base item that the item_sameimage() test varies.
_Sitemdata sample_item()
{
    _Sitemdata it{};
    std::strcpy(it.name, "dagger");
    std::strcpy(it.label, "Thoron");
    it.condition = 2;
    it.category = CAT_ONEHANDED;
    it.type = WPN_DAGGER;
    it.price = 0x01020304;
    it.flags = ITEM_KNOWN | ITEM_CURSED;
    it.weight = 200;
    it.spare = 6000;
    it.dice[0] = 1;
    it.dice[1] = 4;
    it.mdice[0] = 2;
    it.mdice[1] = 3;
    it.dbonus = -1;
    it.mbonus = 2;
    it.life = -1;
    it.effect = 3;
    it.ac = -2;
    it.pv = 5;
    it.material = MATERIAL_IRON;
    it.effect2 = 7;
    it.effect3 = 8;
    it.color = 9;
    it.resist[0] = 20;
    it.resist[6] = -1;
    it.statbonus[0] = 4;
    it.statbonus[8] = -5;
    // Points at the item itself merely to be non-null, so it must not be followed as an inventory.
    it.contents = reinterpret_cast<_Sinventory *>(&it); // never stored
    return it;
}

TEST(ItemRecord, StoredLayout)
{
    // Starts from zeros, so offsets not set below, such as the gap from 140 to 147, have to be
    // written as zero too.
    Bytes expect(ITEMRECORD_SIZE, 0);
    std::memcpy(&expect[0], "dagger", 6);
    std::memcpy(&expect[82], "Thoron", 6);
    expect[123] = 2;
    expect[124] = 0;
    put32(expect, 128, 1);
    put32(expect, 132, 0x01020304);
    // Both flags share one 32-bit word: 0x80000008 is bit 31 plus bit 3.
    put32(expect, 136, 0x80000008);
    put32(expect, 148, 200);
    put16(expect, 152, 6000);
    expect[154] = 1, expect[155] = 4, expect[156] = 2, expect[157] = 3;
    expect[158] = 0xFF, expect[159] = 2;
    put32(expect, 160, 0xFFFFFFFF);
    put16(expect, 164, 3);
    put16(expect, 166, 0xFFFE);
    put16(expect, 168, 5);
    put16(expect, 170, 5);
    put16(expect, 172, 7);
    put16(expect, 174, 8);
    put16(expect, 176, 9);
    // resist takes two bytes an entry, so index 6 lies at 188 + 12 = 200. statbonus follows at 202
    // with one byte an entry, which puts index 8 at 210, where -5 is FB.
    put16(expect, 188, 20);
    put16(expect, 200, 0xFFFF);
    expect[202] = 4;
    expect[210] = 0xFB;

    const _Sitemdata it = sample_item();
    // The 0xAA filling shows up any byte that the encoder leaves unwritten.
    Bytes out(ITEMRECORD_SIZE, 0xAA);
    ASSERT_TRUE(encode_itemdata(it, out.data(), out.size()));
    EXPECT_EQ(out, expect);

    _Sitemdata back{};
    ASSERT_TRUE(decode_itemdata(expect.data(), expect.size(), back));
    EXPECT_EQ(back.contents, nullptr);
    // Encoding the decoded item once more compares all stored fields at one go, including those
    // that have no check of their own here.
    Bytes again(ITEMRECORD_SIZE);
    encode_itemdata(back, again.data(), again.size());
    EXPECT_EQ(again, expect);
    EXPECT_STREQ(back.name, "dagger");
    EXPECT_EQ(back.dbonus, -1);
    EXPECT_EQ(back.statbonus[8], -5);

    EXPECT_FALSE(encode_itemdata(it, out.data(), ITEMRECORD_SIZE - 1));
    EXPECT_FALSE(decode_itemdata(expect.data(), ITEMRECORD_SIZE - 1, back));
    // There is no zero byte in this record, so decoding has to end the texts itself. The label
    // takes the 41 bytes from 82 to 122, of which 40 remain as characters.
    Bytes noterm(ITEMRECORD_SIZE, 'x');
    decode_itemdata(noterm.data(), noterm.size(), back);
    EXPECT_EQ(std::strlen(back.name), 40u);
    EXPECT_EQ(std::strlen(back.label), 40u);
}

// The counts the game works out stop at each table's closing row, and every template row keeps
// the fields all templates share.
TEST(ItemTables, CountsAndWhatEveryTemplateShares)
{
    items_setup();
    EXPECT_EQ(num_weapons, WEAPON_END);
    EXPECT_EQ(num_armors, ARMOR_END);
    EXPECT_EQ(num_miscitems, MISC_END);
    EXPECT_EQ(num_specials, SPECIALITEM_END);
    EXPECT_EQ(num_artifacts, ARTIFACT_END);
    EXPECT_EQ(num_valuables, COIN_END);
    EXPECT_EQ(num_materials, MATERIAL_END);
    EXPECT_EQ(num_scrolls, SCR_END - 1) << "\"my own\" is no kind of its own";

    // Rows below the count need a name, condition 0, spare 6000 and a material that can be looked
    // up. The row at the count must have an empty name, because that is what closes these tables.
    // A new template row has to keep to this.
    auto shared = [](const auto &table, int rows, const char *what) {
        for (int k = 0; k < rows; k++) {
            SCOPED_TRACE(std::string(what) + " " + table[k].name);
            EXPECT_NE(table[k].name[0], 0);
            EXPECT_EQ(table[k].condition, 0);
            EXPECT_EQ(table[k].spare, 6000);
            EXPECT_NE(item_material(table[k].material), nullptr);
        }
        EXPECT_EQ(table[rows].name[0], 0) << what;
    };
    shared(weapons, WEAPON_END, "weapon");
    shared(armor, ARMOR_END, "armour");
    shared(miscitems, MISC_END, "misc");
    shared(SPECIAL_ITEMS, SPECIALITEM_END, "special");
    shared(artifacts, ARTIFACT_END, "artifact");
    for (int k = 0; k < SPECIALITEM_END; k++)
        EXPECT_EQ(SPECIAL_ITEMS[k].type, static_cast<uint32_t>(k)) << "a special item's type picks its look";
    // These two tables close differently: the categories with a symbol of 0, the materials with a
    // null name.
    EXPECT_EQ(gategories[CAT_END].symbol, 0);
    EXPECT_EQ(materials[MATERIAL_END].name, nullptr);
    // A material's weight is the product truncated: 90 g x 0.7 comes out a hair below 63.
    const struct {
        uint32_t weight;
        int material;
        uint32_t after;
    } weights[] = {{500, MATERIAL_WOODEN, 350}, {90, MATERIAL_WOODEN, 62}, {170, MATERIAL_WOODEN, 118},
                   {1000, MATERIAL_STEEL, 1100}, {0, MATERIAL_STEEL, 0}, {4000000000u, MATERIAL_GOLDEN, 4294967295u}};
    for (const auto &w : weights)
        EXPECT_EQ(scale_truncate(w.weight, materials[w.material].wfactor), w.after) << w.weight;
}

TEST(ItemTables, LooksOnTheMap)
{
    _Sitemdata dagger = weapons[WEAPON_DAGGER];
    _Sitemdata cloak = armor[ARMOR_CLOAK];
    _Sitemdata boulder = SPECIAL_ITEMS[SPECIALITEM_BOULDER];
    _Sitemdata odd = weapons[WEAPON_DAGGER];
    // Material and category lie beyond their tables, so they must not be used as an index; the
    // item is drawn as '?' in colour 7. A color of 0 means that the item sets none of its own.
    odd.material = 99;
    odd.category = 77;
    odd.color = 0;
    // item_cell() packs the symbol into the low byte and the colour into the high one, which the
    // two checks take apart again.
    const struct {
        const _Sitemdata &item;
        char symbol;
        int colour;
    } cases[] = {{dagger, '(', 7}, {cloak, ']', 7}, {boulder, 'O', 7}, {odd, '?', 7}};
    for (const auto &c : cases) {
        EXPECT_EQ(item_cell(c.item) & 0xFF, static_cast<uint8_t>(c.symbol)) << c.item.name;
        EXPECT_EQ(item_cell(c.item) >> 8, c.colour) << c.item.name;
    }
    // The item's own colour wins: the same cloak goes from 7 to 12. With none set the material
    // decides, and gold gives 11.
    cloak.color = 12;
    EXPECT_EQ(item_cell(cloak) >> 8, 12);
    _Sitemdata gold = weapons[WEAPON_DAGGER];
    gold.material = MATERIAL_GOLDEN;
    EXPECT_EQ(item_cell(gold) >> 8, 11);
}

class ItemDescription : public ::testing::Test {
protected:
    void SetUp() override
    {
        items_setup();
        // A fixed label makes the expected texts repeatable. The table is global, so without the
        // reset in TearDown() the label, flags and called text would carry over into later tests.
        std::strcpy(list_scroll[SCR_HEALING].label, "zorbal");
    }
    void TearDown() override { scroll_resetkinds(); }
};

TEST_F(ItemDescription, Texts)
{
    // Copies the kind's name and label into the item, so the label from SetUp() has to be in the
    // table before this is called.
    auto scroll = [](uint32_t kind) {
        _Sitemdata s = templ_scroll;
        s.type = kind;
        std::strcpy(s.realname, list_scroll[kind].name);
        std::strcpy(s.label, list_scroll[kind].label);
        return s;
    };
    _Sitemdata steel_arrows = weapons[WEAPON_ARROW];
    steel_arrows.material = MATERIAL_STEEL;
    steel_arrows.weight = 22;
    steel_arrows.condition = 2;
    steel_arrows.flags = ITEM_KNOWN | ITEM_BLESSED;
    _Sitemdata unpaid = weapons[WEAPON_DAGGER];
    unpaid.flags = ITEM_UNPAID;
    unpaid.price = 27;
    _Sitemdata free_unpaid = unpaid;
    free_unpaid.price = 0;
    _Sitemdata gold30 = unpaid;
    gold30.price = 30;
    gold30.flags |= ITEM_KNOWN;
    _Sitemdata coin{};
    std::strcpy(coin.name, "gold coin");
    coin.category = CAT_VALUABLE;
    coin.type = COIN_GOLD;
    coin.weight = 15;
    coin.material = MATERIAL_GOLDEN;
    _Sitemdata ration = miscitems[MISC_SMALLRATION];
    ration.condition = 3;
    _Sitemdata known_ration = ration;
    known_ration.flags = ITEM_KNOWN;
    _Sitemdata both = weapons[WEAPON_DAGGER];
    // When both flags are set, cursed wins in the word as well as in the colour.
    both.flags = ITEM_KNOWN | ITEM_BLESSED | ITEM_CURSED;
    _Sitemdata nomat = weapons[WEAPON_DAGGER];
    nomat.material = -1;
    _Sitemdata farmat = weapons[WEAPON_DAGGER];
    // Material, condition and category all lie past their tables: the material is left out of the
    // text and the condition reads as broken.
    farmat.material = 26;
    farmat.condition = 9;
    farmat.category = 200;
    _Sitemdata longname = weapons[WEAPON_DAGGER];
    // Fills the field to its last byte and leaves no end mark, so describing must stop at the
    // field's size and not search for a zero.
    std::memset(longname.name, 'x', sizeof longname.name);
    _Sitemdata helmet = armor[ARMOR_HELMET];
    helmet.flags = ITEM_KNOWN;
    // Both are the same scroll. They differ through kindflags, which the loop writes to the kind's
    // entry, since being tried or named belongs to the kind and not to the single scroll.
    _Sitemdata tried = scroll(SCR_HEALING);
    _Sitemdata named = scroll(SCR_HEALING);

    // Weight is given per piece: 12 arrows of 22 g are 264 g, shown as 0.26kg. A count below 1 is
    // described as one piece, and dice appear once the item is known. With a prefix the weight is
    // dropped and the details start with a blank. A price of 27 reads 2g,1s,2c; coins that come to
    // zero are left out, so 30 is just 3g and 0 leaves empty brackets.
    const struct {
        const char *what;
        _Sitemdata item;
        uint32_t weight;
        long count;
        const char *prefix;
        uint32_t kindflags; // of scroll kind 3
        const char *main;
        const char *detail;
        int colour;
    } cases[] = {
        {"known dagger", template_item(weapons[WEAPON_DAGGER], ITEM_KNOWN), 200, 1, nullptr, 0, "a new iron dagger",
         "[1d4,+0] {1d4,+0}  0.20kg", -1},
        {"unknown dagger", weapons[WEAPON_DAGGER], 200, 1, nullptr, 0, "a new iron dagger", " 0.20kg", -1},
        {"pile", steel_arrows, 22, 12, nullptr, 0, "a pile of 12 used blessed steel arrows",
         "[1d2,+0] {2d4,+0}  0.26kg", 10},
        {"count 0", weapons[WEAPON_DAGGER], 200, 0, nullptr, 0, "a new iron dagger", " 0.20kg", -1},
        {"count below 0", weapons[WEAPON_DAGGER], 200, -4, nullptr, 0, "a new iron dagger", " 0.20kg", -1},
        {"two", weapons[WEAPON_DAGGER], 200, 2, nullptr, 0, "a pile of 2 new iron daggers", " 0.40kg", -1},
        {"coins", coin, 15, 2, nullptr, 0, "a pile of 2 gold coins", " 0.03kg", -1},
        {"unknown scroll", scroll(SCR_HEALING), 100, 1, nullptr, 0, "a papyrus scroll labeled \"zorbal\"", " 0.10kg", -1},
        {"known kind", scroll(SCR_HEALING), 100, 1, nullptr, SCROLL_KNOWN, "a scroll of healing (\"zorbal\")", " 0.10kg",
         -1},
        {"tried", tried, 100, 3, nullptr, SCROLL_TRIED, "a pile of 3 papyrus scrolls labeled \"zorbal\" {tried}",
         " 0.30kg", -1},
        {"named", named, 100, 1, nullptr, SCROLL_NAMED | SCROLL_TRIED,
         "a papyrus scroll labeled \"zorbal\" (\"heal me\")", " 0.10kg", -1},
        {"unpaid", unpaid, 200, 1, nullptr, 0, "a new iron dagger", "(2g,1s,2c) 0.20kg", -1},
        {"unpaid with prefix", unpaid, 200, 1, "You see", 0, "a new iron dagger", " (2g,1s,2c)", -1},
        {"free", free_unpaid, 200, 1, "You see", 0, "a new iron dagger", " ()", -1},
        {"gold only", gold30, 200, 1, "Equipped", 0, "a new iron dagger", " [1d4,+0] {1d4,+0} (3g)", -1},
        {"food", ration, 500, 1, nullptr, 0, "a small ration", " 0.50kg", -1},
        {"known food", known_ration, 500, 1, nullptr, 0, "a small ration (stinking)", "{1d1,+0}  0.50kg", -1},
        {"boulder", SPECIAL_ITEMS[SPECIALITEM_BOULDER], 800000, 1, nullptr, 0, "a large stone boulder", " 800.00kg", -1},
        {"blessed and cursed", both, 200, 1, nullptr, 0, "a new cursed iron dagger", "[1d4,+0] {1d4,+0}  0.20kg",
         9},
        {"armour", helmet, 500, 1, nullptr, 0, "a new iron helmet", "[1d2,+0] {1d2,+0} (AC+1) 0.50kg", -1},
        {"no material", nomat, 200, 1, nullptr, 0, "a new dagger", " 0.20kg", -1},
        {"material, condition and category beyond the tables", farmat, 200, 1, nullptr, 0, "a broken dagger",
         " 0.20kg", -1},
        {"unterminated name", longname, 200, 1, nullptr, 0, "a new iron xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
         " 0.20kg", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Written for every row, 0 included, as the flags of the row before would otherwise stay.
        // The called text is there in all rows but shows up with SCROLL_NAMED, where it takes the
        // place of {tried}.
        list_scroll[SCR_HEALING].flags = c.kindflags;
        std::strcpy(list_scroll[SCR_HEALING].called, "heal me");
        // Describing can set ITEM_KNOWN in the item it is given, so it works on a copy.
        _Sitemdata it = c.item;
        item_text t;
        item_describe(&it, c.weight, c.count, c.prefix, t);
        EXPECT_STREQ(t.main, c.main);
        EXPECT_STREQ(t.detail, c.detail);
        EXPECT_EQ(t.colour, c.colour);
    }
}

// The words around the name agree with it: the article with the word after it, the plural
// with the name, a pair of boots is one thing; in a sentence the details stand one blank
// after the name.
TEST_F(ItemDescription, TheWordsAgreeWithTheName)
{
    // Lays condition, material and flags over a copy of a template row. The flags are replaced,
    // not added to, so without a fourth argument the item is unknown and its dice stay out of the
    // details.
    auto with = [](const _Sitemdata &row, int condition, int material, uint32_t flags = 0) {
        _Sitemdata it = row;
        it.condition = static_cast<uint8_t>(condition);
        it.material = static_cast<int16_t>(material);
        it.flags = flags;
        return it;
    };
    _Sitemdata corpse{};
    std::strcpy(corpse.name, "orc corpse");
    corpse.category = CAT_FOOD;
    corpse.material = -1;

    // The article goes by the word right after it: "an almost new", but "a used". Food drops its
    // material, so the golden ration shows no gold, and boots are counted in pairs. Cuirass, torch
    // and pouch take -es in the plural, dagger takes -s. The unknown arrow with a prefix has no
    // details at all.
    const struct {
        _Sitemdata item;
        long count;
        const char *prefix;
        const char *main;
        const char *detail;
    } cases[] = {
        {with(weapons[WEAPON_DAGGER], 4, MATERIAL_IRON), 1, nullptr, "an almost broken iron dagger", " 0.20kg"},
        {with(weapons[WEAPON_DAGGER], 1, MATERIAL_IRON), 1, nullptr, "an almost new iron dagger", " 0.20kg"},
        {with(weapons[WEAPON_DAGGER], 2, MATERIAL_IRON), 1, nullptr, "a used iron dagger", " 0.20kg"},
        {with(weapons[WEAPON_DAGGER], 2, -1), 1, nullptr, "a used dagger", " 0.20kg"},
        {with(weapons[WEAPON_DAGGER], 4, MATERIAL_IRON), 3, nullptr, "a pile of 3 almost broken iron daggers",
         " 0.60kg"},
        {with(miscitems[MISC_IRONRATION], 0, MATERIAL_GOLDEN), 1, nullptr, "an iron ration", " 2.00kg"},
        {corpse, 1, nullptr, "an orc corpse", " 0.00kg"},
        {with(armor[ARMOR_BOOTS], 3, MATERIAL_STEEL), 1, nullptr, "a pair of worn steel boots", " 0.50kg"},
        {with(armor[ARMOR_BOOTS], 3, MATERIAL_STEEL), 2, nullptr, "a pile of 2 pairs of worn steel boots",
         " 1.00kg"},
        {with(armor[ARMOR_CUIRASS], 0, MATERIAL_IRON), 1, nullptr, "a new iron cuirass", " 2.00kg"},
        {with(armor[ARMOR_CUIRASS], 0, MATERIAL_IRON), 2, nullptr, "a pile of 2 new iron cuirasses", " 4.00kg"},
        {with(miscitems[MISC_TORCH], 0, MATERIAL_WOODEN), 3, nullptr, "a pile of 3 new wooden torches", " 5.40kg"},
        {with(miscitems[MISC_POUCH], 3, MATERIAL_LEATHER), 2, nullptr, "a pile of 2 worn leather pouches", " 1.60kg"},
        {with(weapons[WEAPON_WAKIZASHI], 0, MATERIAL_STEEL, ITEM_KNOWN), 1, "Equipped", "a new steel wakizashi",
         " [3d4,+0] {1d2,+0}"},
        {with(weapons[WEAPON_ARROW], 0, MATERIAL_COPPER), 1, "You took", "a new copper arrow", ""},
        {with(armor[ARMOR_HELMET], 0, MATERIAL_IRON, ITEM_KNOWN), 1, "It's", "a new iron helmet",
         " [1d2,+0] {1d2,+0} (AC+1)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.main);
        _Sitemdata it = c.item;
        item_text t;
        item_describe(&it, it.weight, c.count, c.prefix, t);
        EXPECT_STREQ(t.main, c.main);
        EXPECT_STREQ(t.detail, c.detail);
    }

    // The sentence the message line gets.
    _Sitemdata sword = with(weapons[WEAPON_WAKIZASHI], 0, MATERIAL_STEEL, ITEM_KNOWN);
    // Prefix, name and details are joined and closed with an exclamation mark. When the details
    // are empty, as for the arrow below, no blank may be left before it.
    item_printinfo(&sword, sword.weight, 1, "Equipped");
    ASSERT_NE(msg.newest(), nullptr);
    EXPECT_STREQ(msg.newest()->text, "Equipped a new steel wakizashi [3d4,+0] {1d2,+0}!");
    _Sitemdata arrow = with(weapons[WEAPON_ARROW], 0, MATERIAL_COPPER);
    item_printinfo(&arrow, arrow.weight, 1, "You took");
    EXPECT_STREQ(msg.newest()->text, "You took a new copper arrow!");
}

TEST_F(ItemDescription, ContainersWeighTheirContents)
{
    // This pack is local to the test, so it is emptied at the end here and not by the fixture.
    _Sinventory pack{};
    invnode *chest = inv_additem(&pack, CAT_CONTAINER, MISC_CHEST, 1, -1);
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(chest->item.contents, nullptr);
    item_text t;
    // The weight passed in is the chest's own 8500 g. Describing has to add the contents before it
    // multiplies by the count: 8650 x 2 = 17300 g.
    item_describe(&chest->item, chest->item.weight, 2, nullptr, t);
    EXPECT_STREQ(t.main, "a pile of 2 new wooden chests");
    EXPECT_STREQ(t.detail, " 17.30kg"); // (8500 + 10 gold coins of 15 g) twice

    // A container listed in its own contents is weighed once, not for ever.
    inv_createitem(chest->item.contents, &chest->item, 1)->item.contents = chest->item.contents;
    item_describe(&chest->item, chest->item.weight, 1, nullptr, t);
    EXPECT_STREQ(t.detail, " 17.15kg");
    // New nodes go to the front, so first is the copy. Clearing its pointer takes the loop out
    // before the pack is freed.
    chest->item.contents->first->item.contents = nullptr;
    inv_removeall(&pack, nullptr);
}

TEST_F(ItemDescription, KnownKindMakesTheScrollKnown)
{
    _Sitemdata s = templ_scroll;
    s.type = SCR_HEALING;
    list_scroll[SCR_HEALING].flags = SCROLL_KNOWN;
    item_text t;
    // Knowledge of the kind passes to the item while it is described: the call writes ITEM_KNOWN
    // into s, so callers must expect their item to change.
    item_describe(&s, 100, 1, nullptr, t);
    EXPECT_TRUE(s.flags & ITEM_KNOWN);
    s.type = 4000; // no such kind: described as it is
    s.flags = 0;
    item_describe(&s, 100, 1, nullptr, t);
    EXPECT_FALSE(s.flags & ITEM_KNOWN);
}

} // namespace

namespace {

TEST(ItemRecord, SameImageMeansTheSameStoredBytes)
{
    const _Sitemdata base = sample_item();
    // Lambdas without captures convert to plain function pointers, so one array can hold them. The
    // first changes nothing, which covers the case of two equal items.
    void (*const changes[])(_Sitemdata &) = {
        [](_Sitemdata &) {},
        [](_Sitemdata &i) { i.name[30] = 'q'; }, // after the end of the name, still stored
        [](_Sitemdata &i) { i.label[0] = 'X'; },
        [](_Sitemdata &i) { i.condition = 3; },
        [](_Sitemdata &i) { i.flags |= ITEM_BLESSED; },
        [](_Sitemdata &i) { i.life = 7; },
        [](_Sitemdata &i) { i.color = 1; },
        [](_Sitemdata &i) { i.mdice[1] = 9; },
        [](_Sitemdata &i) { i.resist[3] = 2; },
        [](_Sitemdata &i) { i.statbonus[4] = 1; },
        [](_Sitemdata &i) { i.reserved2[9] = 1; },
        [](_Sitemdata &i) { i.contents = nullptr; }, // not stored
    };
    Bytes a(ITEMRECORD_SIZE), b(ITEMRECORD_SIZE);
    encode_itemdata(base, a.data(), a.size());
    for (size_t k = 0; k < std::size(changes); k++) {
        _Sitemdata other = base;
        changes[k](other);
        encode_itemdata(other, b.data(), b.size());
        // The encoder is the judge, so no expected value is listed: item_sameimage() has to agree
        // with it for each change. A field that becomes part of the stored record has to be
        // compared there as well, and deserves a row above.
        EXPECT_EQ(item_sameimage(base, other), a == b) << k;
    }
}

} // namespace

namespace {

// Records of random bytes, as a damaged save could hold: described, drawn and weighed
// without reading past a table or a name (the sanitizers watch every access).
TEST(ItemRecord, RandomBytesAreDescribedSafely)
{
    items_setup();
    // A fixed seed gives the same 3000 records on every run, so a failing record can be produced
    // again.
    RC4RandomSetSeed(99);
    std::vector<uint8_t> bytes(ITEMRECORD_SIZE);
    for (int k = 0; k < 3000; k++) {
        for (auto &b : bytes)
            b = RC4Random();
        // For multiples of 3, k % 24 runs through 0, 3, 6 and so on up to 21. A plain random byte
        // would mostly land far beyond the category table.
        if (k % 3 == 0)
            bytes[124] = static_cast<uint8_t>(k % 24); // categories in and just beyond the table
        // Clears the four bytes of the type. A random 32-bit type would hardly ever name a real
        // kind, and the lookups by type would go almost untried.
        if (k % 5 == 0)
            bytes[128] = bytes[129] = bytes[130] = bytes[131] = 0; // small types: real scroll kinds, coins
        _Sitemdata it{};
        ASSERT_TRUE(decode_itemdata(bytes.data(), bytes.size(), it));
        item_text t;
        // The count runs from -1500 to 1499 and so takes in negative numbers, 0 and large piles.
        // The prefix alternates, so both forms of the details are built.
        item_describe(&it, it.weight, static_cast<long>(k) - 1500, k % 2 ? "You see" : nullptr, t);
        EXPECT_LT(std::strlen(t.main), sizeof t.main);
        EXPECT_LT(std::strlen(t.detail), sizeof t.detail);
        const uint16_t c = item_cell(it);
        // Whatever the record holds, the colour in the high byte has to stay within 0 to 15 and
        // the symbol must not be 0.
        EXPECT_LT(c >> 8, 16);
        EXPECT_NE(c & 0xFF, 0);
        // Decoding leaves contents null, so the result is the record's own weight even when its
        // category says container.
        EXPECT_EQ(item_calcweight(&it), it.weight);
    }
    // A plain TEST has no TearDown(), so the global scroll table is put back here.
    scroll_resetkinds();
}

} // namespace
