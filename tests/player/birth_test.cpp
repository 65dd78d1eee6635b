/*
 * Runs the steps that make a new character: cleaning typed names, rolling attributes, handing out
 * weapons and class kits, and the interactive screens for attributes and studies. Random results
 * are held steady by seeding the generator, then checked as ranges over many seeds or against a
 * second roll from the same seed. One fixture works on a skill list and pack of its own; the
 * screen fixture sets up the global player, queues keys before the call under test and reads the
 * answer back from the screen rows.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "player/birth.h"
#include "player/state/classes.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "random/names_random.h"
#include "ui/curses_fixture.h"

namespace {

// Item name -> count over a pack, and the money it holds.
std::map<std::string, long> contents(const _Sinventory &inv)
{
    // Counts are summed by name alone, so stacks that differ in material merge into one entry: a
    // plain staff and an elven one give "staff" = 2. Tests that care about material must walk the
    // nodes themselves.
    std::map<std::string, long> out;
    for (const invnode *n = inv.first; n; n = n->next)
        out[n->item.name] += n->count;
    return out;
}

// Returns the first node with that name, or nullptr. The node still belongs to the pack, so look
// it up again after the pack is emptied; KitMaterialsAndArrowCounts does so for each kit.
const invnode *find_item(const _Sinventory &inv, const std::string &name)
{
    for (const invnode *n = inv.first; n; n = n->next)
        if (name == n->item.name)
            return n;
    return nullptr;
}

// Gives each test an empty skill list and pack, apart from the global player. The tables are built
// first because kits and weapons are drawn from them. TearDown frees only these two members, not
// what a test puts into the player.
struct BirthTest : ::testing::Test {
    _skillnode *skills = nullptr;
    _Sinventory inv{};
    void SetUp() override
    {
        init_tables();
        init_spellskills();
        inititems();
        inv_init(&inv, nullptr);
    }
    void TearDown() override
    {
        skill_removeall(&skills);
        inv_removeall(&inv, nullptr);
    }
};

// Bytes outside printable ASCII are dropped one at a time, with no understanding of sequences:
// from an arrow key's escape code only the escape byte goes and "[A" stays, and both bytes of a
// UTF-8 letter vanish. The literal is split after \x01 because a hex escape would otherwise
// swallow the b that follows.
TEST(BirthNames, TypedLinesKeepOnlyWhatCanBePrinted)
{
    // Blanks are printable: a name or title keeps them where they were typed.
    const struct {
        const char *typed;
        const char *kept;
    } cases[] = {
        {"Melthor", "Melthor"},          {"  Bob the 2nd  ", "  Bob the 2nd  "}, {"a\x01" "b\x1b[A" "c", "ab[Ac"},
        {"\t\x7f\x02", ""},              {"   ", "   "},                         {"\xc3\xa4x", "x"},
        {" \x01 ", "  "},                {"", ""},
    };
    for (auto c : cases) {
        // The cleaning works in place, so each literal is first copied into a writable buffer.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s", c.typed);
        birth_cleanname(buf);
        EXPECT_STREQ(buf, c.kept) << c.typed;
    }
    // A null pointer is accepted; the check is simply that the call returns.
    birth_cleanname(nullptr);
}

TEST(BirthNames, GeneratedNamesAndLanguages)
{
    std::set<std::string> syll(name_syllables, name_syllables + NAME_SYLLABLES);
    for (uint32_t seed = 1; seed <= 50; seed++) {
        RC4RandomSetSeed(seed);
        // Room for 20 characters and the terminator, which is where the upper bound below comes
        // from.
        char name[21];
        ASSERT_TRUE(random_name(name, sizeof name));
        EXPECT_GE(std::strlen(name), 1u);
        EXPECT_LE(std::strlen(name), 20u);

        // The same sum for a phrase: 40 characters and the terminator.
        char phrase[41];
        ASSERT_TRUE(random_language(phrase, sizeof phrase));
        const std::string p = phrase;
        EXPECT_LE(p.size(), 40u);
        EXPECT_LE(std::count(p.begin(), p.end(), '\''), 1);
        EXPECT_EQ(p.find("  "), std::string::npos) << p;
        // With a start position of 0, rfind can match only at the very beginning, so the result is
        // 0 exactly when the phrase opens with an apostrophe.
        EXPECT_NE(p.rfind('\'', 0), 0u) << "a phrase never starts with an apostrophe: " << p;
        for (char ch : p)
            EXPECT_TRUE((ch >= 'a' && ch <= 'z') || ch == ' ' || ch == '\'') << p;
    }
    // Two bytes leave room for one character, the smallest buffer accepted here. A size of 1 could
    // hold just the terminator and is refused, as is a null buffer.
    char tiny[2] = "x";
    EXPECT_TRUE(random_language(tiny, sizeof tiny));
    EXPECT_LE(std::strlen(tiny), 1u);
    EXPECT_FALSE(random_language(tiny, 1));
    EXPECT_FALSE(random_language(nullptr, 10));
}

TEST(BirthStats, TheInitialRoll)
{
    for (uint32_t seed = 1; seed <= 30; seed++) {
        RC4RandomSetSeed(seed);
        _statpack s[10]{};
        birth_random_stats(s);
        // The bounds on the sum work out to 267 and 356. The lower one allows 20 points to be lost
        // on attributes that are already full.
        int sum = 0;
        for (int k = 0; k < 7; k++) {
            EXPECT_GE(s[k].initial, 1);
            EXPECT_LE(s[k].initial, 99);
            EXPECT_EQ(s[k].min, 1);
            EXPECT_EQ(s[k].max, 99);
            sum += s[k].initial;
        }
        // Seven ones and 280..349 points, unless some fell on an attribute at 99.
        EXPECT_GE(sum, 7 + 280 - 20);
        EXPECT_LE(sum, 7 + 349);
        // Luck lies outside the seven summed attributes and has its own scale: its limits are 0
        // and 20, while the roll itself starts at 2.
        EXPECT_GE(s[STAT_LUC].initial, 2);
        EXPECT_LE(s[STAT_LUC].initial, 20);
        EXPECT_EQ(s[STAT_LUC].max, 20);
        EXPECT_EQ(s[STAT_LUC].min, 0);
    }
}

TEST_F(BirthTest, WeaponForTheBestWeaponSkill)
{
    // With no skill at all the answer is false. True means that a best skill was found, not that
    // an item was added, so the pack has to be checked separately in each case below.
    EXPECT_FALSE(birth_giveskillweapon(&inv, skills));
    EXPECT_EQ(inv.first, nullptr);

    // Weaponless wins with 40 against 10, and fighting with bare hands needs no item: the call
    // succeeds and the pack stays empty.
    skill_addnew(&skills, SKILLGROUP_WEAPON, SKW_WEAPONLESS, 40);
    skill_addnew(&skills, SKILLGROUP_WEAPON, SKW_SWORDS, 10);
    EXPECT_TRUE(birth_giveskillweapon(&inv, skills));
    EXPECT_EQ(inv.first, nullptr);

    skill_removeall(&skills);
    skill_addnew(&skills, SKILLGROUP_WEAPON, SKW_THROWING, 40);
    ASSERT_TRUE(birth_giveskillweapon(&inv, skills));
    ASSERT_NE(find_item(inv, "rock"), nullptr);
    EXPECT_EQ(find_item(inv, "rock")->item.material, MATERIAL_STONE);
    inv_removeall(&inv, nullptr);

    // No weapon of the polearm class exists: nothing is added, and the drawing ends.
    skill_removeall(&skills);
    skill_addnew(&skills, SKILLGROUP_WEAPON, SKW_POLEARMS, 40);
    EXPECT_TRUE(birth_giveskillweapon(&inv, skills));
    EXPECT_EQ(inv.first, nullptr);

    // The first on ties; skills beyond throwing never count.
    skill_removeall(&skills);
    // The shield skill has the highest level, 90, yet must be passed over. Axes and daggers then
    // tie at 30, and daggers win although axes were added first.
    skill_addnew(&skills, SKILLGROUP_WEAPON, SKW_SHIELD, 90);
    skill_addnew(&skills, SKILLGROUP_WEAPON, SKW_AXES, 30);
    skill_addnew(&skills, SKILLGROUP_WEAPON, SKW_DAGGERS, 30);
    for (uint32_t seed = 1; seed <= 20; seed++) {
        RC4RandomSetSeed(seed);
        // Emptied for each seed so that inv.first is the weapon just drawn and not one from the
        // round before.
        inv_removeall(&inv, nullptr);
        ASSERT_TRUE(birth_giveskillweapon(&inv, skills));
        ASSERT_NE(inv.first, nullptr);
        // A weapon's item type uses the same numbers as the weapon skills, which is why the two
        // can be compared; the cast only matches the unsigned field.
        EXPECT_EQ(inv.first->item.type, static_cast<uint32_t>(SKW_DAGGERS)) << inv.first->item.name;
        const int16_t m = inv.first->item.material;
        // The material is drawn too, so any of three metals is right.
        EXPECT_TRUE(m == MATERIAL_STEEL || m == MATERIAL_IRON || m == MATERIAL_COPPER) << m;
    }
}

TEST_F(BirthTest, TheWeaponFollowsTheLevelsAsLearnt)
{
    // Below the least level a check reports (5), levels still differ; a level of 0 never wins.
    const struct {
        const char *what;
        std::vector<std::pair<int, int>> levels; // weapon skill, level
        // Kept apart from the type because they can disagree: when weaponless wins, the result is
        // true with a type of -1, while a skill of level 0 gives false with -1.
        bool given;
        int type; // of the weapon added, -1 for none
    } cases[] = {
        {"staffs 4 beat daggers 3", {{SKW_DAGGERS, 3}, {SKW_STAFFS, 4}}, true, WPN_STAFF},
        {"swords 2 beat weaponless 1", {{SKW_WEAPONLESS, 1}, {SKW_SWORDS, 2}}, true, WPN_SWORD},
        {"weaponless 2 beats swords 1", {{SKW_SWORDS, 1}, {SKW_WEAPONLESS, 2}}, true, -1},
        {"a dagger skill of level 0", {{SKW_DAGGERS, 0}}, false, -1},
    };
    for (const auto &c : cases) {
        skill_removeall(&skills);
        inv_removeall(&inv, nullptr);
        // Skills are learnt in the order listed. In the first three cases the winner comes last,
        // so taking the first skill that was added would fail them.
        for (auto [skill, level] : c.levels)
            skill_addnew(&skills, SKILLGROUP_WEAPON, skill, level);
        // The same seed for each case keeps the drawn weapon repeatable; only its type is checked,
        // not which item of that type it is.
        RC4RandomSetSeed(3);
        EXPECT_EQ(birth_giveskillweapon(&inv, skills), c.given) << c.what;
        if (c.type < 0) {
            EXPECT_EQ(inv.first, nullptr) << c.what;
        } else {
            ASSERT_NE(inv.first, nullptr) << c.what;
            EXPECT_EQ(inv.first->item.type, static_cast<uint32_t>(c.type)) << c.what << ": " << inv.first->item.name;
        }
    }
}

TEST_F(BirthTest, ClassKits)
{
    using skillmap = std::map<int, int>;
    const struct {
        int cls;
        skillmap skills;
        // Checked as a subset: items a kit draws at random may lie beside these without failing
        // the test. An empty map, as for the fighter and the mage, therefore says nothing about
        // the pack.
        std::map<std::string, long> items; // fixed items only
    } cases[] = {
        {CLASS_FIGHTER, {{SKW_SWORDS, 25}, {SKW_AXES, 15}, {SKW_WEAPONLESS, 15}, {SKW_ONEHANDED, 15}, {SKW_TWOHANDED, 10}}, {}},
        {CLASS_KNIGHT,
         {{SKW_SWORDS, 25}, {SKW_AXES, 15}, {SKW_WEAPONLESS, 15}, {SKW_ONEHANDED, 15}, {SKW_TWOHANDED, 10}},
         {{"claymore", 1}, {"helmet", 1}, {"cuirass", 1}, {"greaves", 1}, {"left pauldron", 1}, {"right pauldron", 1}}},
        {CLASS_MAGE, {{SKW_DAGGERS, 25}, {SKW_WEAPONLESS, 25}, {SKW_STAFFS, 30}}, {}},
        {CLASS_ROGUE, {{SKW_DAGGERS, 25}, {SKW_SWORDS, 10}, {SKW_WEAPONLESS, 20}, {SKW_TWOWEAPON, 10}, {SKW_TWOHANDED, 15}},
         {{"short sword", 1}}},
        {CLASS_HUNTER, {{SKW_BOWS, 25}, {SKW_POLEARMS, 15}, {SKW_THROWING, 20}, {SKW_SWORDS, 10}, {SKW_TWOHANDED, 10}},
         {{"dagger", 2}, {"short bow", 1}, {"pants", 1}, {"shirt", 1}}},
        {CLASS_NINJA, {{SKW_WEAPONLESS, 30}, {SKW_SWORDS, 15}, {SKW_ONEHANDED, 15}, {SKW_THROWING, 10}, {SKW_DAGGERS, 10}},
         {{"katana", 1}, {"short bow", 1}, {"sandals", 1}, {"hooded cloak", 1}}},
        {CLASS_MERCHANT, {{SKW_BOWS, 75}, {SKW_POLEARMS, 15}, {SKW_THROWING, 60}, {SKW_SWORDS, 45}, {SKW_TWOHANDED, 10}},
         {{"dagger", 2}, {"pants", 1}, {"shirt", 1}}},
    };
    for (const auto &c : cases) {
        skill_removeall(&skills);
        inv_removeall(&inv, nullptr);
        class_givekit(c.cls, &skills, &inv);
        // Collected by skill number and compared as a whole, so a missing skill, an extra one or a
        // wrong level all show up, while the order of the list does not matter.
        skillmap got;
        for (const _skillnode *s = skills; s; s = s->next) {
            EXPECT_EQ(s->group, SKILLGROUP_WEAPON);
            got[s->number] = s->level;
        }
        EXPECT_EQ(got, c.skills);
        const auto items = contents(inv);
        for (const auto &[name, count] : c.items) {
            // The assertion has to come before at(), which would throw on a missing name instead
            // of reporting it.
            ASSERT_TRUE(items.count(name)) << name;
            EXPECT_EQ(items.at(name), count) << name;
        }
    }
    // A class without a kit, and a stored class beyond the table, bring nothing.
    for (int cls : {int{CLASS_NONE}, int{CLASS_PRIEST}, CLASS_END + 3}) {
        skill_removeall(&skills);
        inv_removeall(&inv, nullptr);
        // Skills and pack were both emptied just before, so anything found in them afterwards
        // could only come from this call.
        class_givekit(cls, &skills, &inv);
        EXPECT_EQ(skills, nullptr) << cls;
        EXPECT_EQ(inv.first, nullptr) << cls;
    }
}

TEST_F(BirthTest, KitMaterialsAndArrowCounts)
{
    for (uint32_t seed = 1; seed <= 10; seed++) {
        RC4RandomSetSeed(seed);
        // Skills are cleared once for each seed while the pack is emptied before each kit. The
        // later kits add to the same skill list, which does not matter as only items are looked at
        // here.
        skill_removeall(&skills);
        inv_removeall(&inv, nullptr);
        class_givekit(CLASS_KNIGHT, &skills, &inv);
        EXPECT_EQ(find_item(inv, "claymore")->item.material, MATERIAL_IRON);
        EXPECT_EQ(find_item(inv, "cuirass")->item.material, MATERIAL_CHAIN);

        inv_removeall(&inv, nullptr);
        class_givekit(CLASS_NINJA, &skills, &inv);
        const invnode *arrows = find_item(inv, "arrow");
        ASSERT_NE(arrows, nullptr);
        // The ninja's bundle holds 10 to 24 arrows; the merchant's, further down, holds 25 to 49
        // and is elven instead of wooden.
        EXPECT_GE(arrows->count, 10u);
        EXPECT_LE(arrows->count, 24u);
        EXPECT_EQ(arrows->item.material, MATERIAL_WOODEN);

        inv_removeall(&inv, nullptr);
        class_givekit(CLASS_ROGUE, &skills, &inv);
        // The rogue's pair may be of either name, so the tanto is tried first and the dagger
        // second. Both blades share one node, hence a count of 2 and not two nodes.
        const invnode *pair = find_item(inv, "tanto") ? find_item(inv, "tanto") : find_item(inv, "dagger");
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->count, 2u);
        EXPECT_EQ(pair->item.material, MATERIAL_IRON);

        inv_removeall(&inv, nullptr);
        class_givekit(CLASS_MERCHANT, &skills, &inv);
        arrows = find_item(inv, "arrow");
        ASSERT_NE(arrows, nullptr);
        EXPECT_GE(arrows->count, 25u);
        EXPECT_LE(arrows->count, 49u);
        EXPECT_EQ(arrows->item.material, MATERIAL_ELVEN);
    }
}

TEST_F(BirthTest, TheStartingPack)
{
    // This test works on the global player, because birth_initpack takes no arguments and fills
    // player.inv and player.skills directly.
    global_initmode = true;
    // Must come before birth_initpack, which picks a weapon for the best skill: this one makes it
    // a staff.
    skill_addnew(&player.skills, SKILLGROUP_WEAPON, SKW_STAFFS, 30);
    birth_initpack();
    const auto items = contents(player.inv);
    EXPECT_EQ(items.at("long bow"), 1);
    EXPECT_EQ(items.at("arrow"), 24);
    EXPECT_EQ(items.at("lantern"), 1);
    // One staff for the best skill, then the elven one.
    EXPECT_EQ(items.at("staff"), 2);
    EXPECT_EQ(player.inv.money, 1200u);
    // The summed counts cannot tell the two staffs apart, so the nodes are walked to find the
    // elven one.
    bool elven = false;
    for (const invnode *n = player.inv.first; n; n = n->next)
        elven = elven || (std::string(n->item.name) == "staff" && n->item.material == MATERIAL_ELVEN);
    EXPECT_TRUE(elven);
    // The test taught only staffs; teleporting and disarming traps have to come from
    // birth_initpack itself.
    EXPECT_GT(skill_check(player.skills, SKILLGROUP_MAGIC, SKM_TELEPORT), 1);
    EXPECT_GT(skill_check(player.skills, SKILLGROUP_GENERIC, SKG_DISARMTRAP), 1);
}

// Adds a complete global player to the curses screen. The base SetUp runs first so that the screen
// exists, and the tables are built before player_init. Screen rows are counted from 1 to 25.
class BirthScreenTest : public CursesTest {
protected:
    void SetUp() override
    {
        CursesTest::SetUp();
        init_tables();
        init_spellskills();
        inititems();
        player_init();
        global_initmode = true;
    }
    // Looks at one row at a time, so a text that wraps is not found; use text_has for those.
    bool screen_has(const std::string &text)
    {
        for (int r = 1; r <= 25; r++)
            if (row(r).find(text) != std::string::npos)
                return true;
        return false;
    }
    // The screen read as running text: a sentence wrapped onto the next row is found too.
    bool text_has(const std::string &text)
    {
        // Rows come back without trailing blanks, so one blank is put between them to restore the
        // gap between words at a wrap.
        std::string all;
        for (int r = 1; r <= 25; r++)
            all += row(r) + " ";
        return all.find(text) != std::string::npos;
    }
    int values[7];
    void remember()
    {
        for (int k = 0; k < 7; k++)
            values[k] = player.stats[k].initial;
    }
};

// Keys are given as a player would press them: z and 2 move down, a and 8 move up, + and 6 raise,
// - and 4 lower, as the arrow keys do, and q leaves. Ten points are free at the start, and each
// point lowered is added to them, so three off the second attribute leave 13 to spend.
TEST_F(BirthScreenTest, AttributeKeysStayWithinTheirLimits)
{
    const struct {
        const char *what;
        bool automatic;
        std::vector<int> keys;
        int deltas[7]; // against the roll
    } cases[] = {
        {"raise Strength twice", false, {'+', MKEY_RIGHT, 'q'}, {2, 0, 0, 0, 0, 0, 0}},
        {"Charisma, Wisdom and Intelligence stay", false,
         {'z', 'z', 'z', '+', '-', 'z', 'z', '6', '4', 'z', '+', 'q'}, {0, 0, 0, 0, 0, 0, 0}},
        {"up at the top stays on Strength", false, {MKEY_UP, 'a', '8', '6', 'q'}, {1, 0, 0, 0, 0, 0, 0}},
        {"down past Intelligence stays on it", false, {'2', '2', '2', '2', '2', '2', '2', '2', '+', 'q'},
         {0, 0, 0, 0, 0, 0, 0}},
        {"lowering gives points back", false, {'z', '-', '-', MKEY_LEFT, 'a', '+', '+', '+', '+', 'q'},
         {4, -3, 0, 0, 0, 0, 0}},
        {"no lowering in automatic mode", true, {'-', '4', MKEY_LEFT, 'z', '+', 'q'}, {0, 1, 0, 0, 0, 0, 0}},
        {"ten points and no more", false, {'z', 'z', 'z', 'z', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+',
                                           '+', 'q'},
         {0, 0, 0, 0, 10, 0, 0}},
    };
    for (const auto &c : cases) {
        // The roll comes first: replay it to know the values the keys start from.
        RC4RandomSetSeed(7);
        // Rolling with seed 7 here and seeding again with 7 before the screen opens makes both
        // rolls equal. Without the second seeding the screen would roll on from a later state and
        // the deltas would not fit.
        _statpack rolled[10]{};
        birth_random_stats(rolled);
        RC4RandomSetSeed(7);
        // ungetch works as a stack: the key pushed last is read first, so the list is pushed from
        // its end.
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it)
            ungetch(*it);
        birth_ask_stats(c.automatic);
        for (int k = 0; k < 7; k++) {
            const int want = rolled[k].initial + c.deltas[k];
            // A value at a limit cannot move past it.
            const int bounded = want > 99 ? 99 : want;
            // An attribute that starts at 30 or less cannot be lowered at all, so one rolled at 25
            // with a delta of -3 is expected to stay 25.
            if (c.deltas[k] < 0 && rolled[k].initial <= 30)
                EXPECT_EQ(player.stats[k].initial, rolled[k].initial) << c.what << " stat " << k;
            else
                EXPECT_EQ(player.stats[k].initial, bounded) << c.what << " stat " << k;
        }
        // The screen sets an alignment as well, from 0 up to 11999.
        EXPECT_GE(player.alignment, 0);
        EXPECT_LT(player.alignment, 12000);
    }
}

TEST_F(BirthScreenTest, NinetyNineAndThirtyAreLimits)
{
    // Toughness is lowered far past 30, the points it gives back all go to Strength: neither
    // passes its limit, whatever the roll.
    for (uint32_t seed = 1; seed <= 8; seed++) {
        RC4RandomSetSeed(seed);
        _statpack rolled[10]{};
        birth_random_stats(rolled);
        RC4RandomSetSeed(seed);
        std::vector<int> keys = {'z'};
        // Sixty steps down are more than most rolls can give. Presses beyond the limit must be
        // ignored and must not hand back points.
        keys.insert(keys.end(), 60, '-');
        keys.push_back('a');
        keys.insert(keys.end(), 65, '+');
        keys.push_back('q');
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            ungetch(*it);
        birth_ask_stats(false);
        const int tgh = rolled[STAT_TGH].initial;
        // A roll of 25 stays 25, as it is already below the limit; 80 would reach 20 and stops at
        // 30; 99 really drops by 60, to 39.
        const int tgh_want = tgh <= 30 ? tgh : (tgh - 60 > 30 ? tgh - 60 : 30);
        EXPECT_EQ(player.stats[STAT_TGH].initial, tgh_want) << seed;
        // The ten free points plus what Toughness gave up: 80 lowered to 30 makes 60.
        const int points = 10 + (tgh - tgh_want);
        // There are only 65 presses of +, so Toughness 99, which frees 70 points, still adds no
        // more than 65. The sum is then cut at 99.
        const int raised = rolled[STAT_STR].initial + (points < 65 ? points : 65);
        EXPECT_EQ(player.stats[STAT_STR].initial, raised > 99 ? 99 : raised) << seed;
    }
}

TEST_F(BirthScreenTest, EnterWithPointsLeftIsRefused)
{
    // Enter does not close the screen while points are left, but Q does, so the refusal is still
    // there to be read afterwards.
    keys({'\n', ' ', 'Q'});
    birth_ask_stats(false);
    EXPECT_TRUE(screen_has("You have undistributed points!"));
    // The number is right-aligned in its field, so the blanks matter: two before 10 here, three
    // before 0 in the next test.
    EXPECT_TRUE(screen_has("Left:  10"));
    EXPECT_TRUE(screen_has("[ Description ]"));
    EXPECT_TRUE(screen_has("Now edit your attributes"));
}

TEST_F(BirthScreenTest, TheWarningGoesOnceThePointsAreSpent)
{
    // The first Enter brings up the warning, ten presses of + spend the points, and the second
    // Enter is then accepted and closes the screen.
    std::vector<int> typed = {'\n'};
    typed.insert(typed.end(), 10, '+');
    typed.push_back('\n');
    for (auto it = typed.rbegin(); it != typed.rend(); ++it)
        ungetch(*it);
    birth_ask_stats(false);
    EXPECT_TRUE(screen_has("Left:   0"));
    EXPECT_FALSE(screen_has("You have undistributed points!"));
}

TEST_F(BirthScreenTest, AutomaticStudiesEndBetweenTwentyAndTwentyTwo)
{
    for (uint32_t seed = 1; seed <= 12; seed++) {
        RC4RandomSetSeed(seed);
        // Cleared for each seed, so the later check that skills exist speaks for this round of
        // studies alone.
        skill_removeall(&player.skills);
        keys({' '});
        const int age = birth_study(true);
        EXPECT_GE(age, 20) << seed;
        EXPECT_LE(age, 22) << seed;
        EXPECT_NE(age, 19);
        EXPECT_NE(player.skills, nullptr);
    }
}

TEST_F(BirthScreenTest, ChoosingTeachersAndSchools)
{
    RC4RandomSetSeed(5);
    // Albinia (7 is no teacher), Destruction (9 is no school), then the end of the studies.
    keys({'7', '1', '9', '2', ' ', 'q'});
    const int age = birth_study(false);
    EXPECT_GE(age, 9);
    EXPECT_LE(age, 12);
    EXPECT_GT(skill_check(player.skills, SKILLGROUP_GENERIC, SKG_DESTRUCTION), 0);
    EXPECT_GT(skill_check(player.skills, SKILLGROUP_WEAPON, SKW_STAFFS), 0);
    EXPECT_GT(skill_check(player.skills, SKILLGROUP_MAGIC, SKM_CONFUZE), 0);
    // A skill that was never taught is reported as 0, which shows that the checks above are not
    // met by default.
    EXPECT_EQ(skill_check(player.skills, SKILLGROUP_WEAPON, SKW_SWORDS), 0);
    EXPECT_TRUE(screen_has("You decide to end your studies."));
}

TEST_F(BirthScreenTest, EachEventOnceAndSicknessReportsWhatItTook)
{
    int sick = 0;
    // Sickness comes by chance, so seeds are tried until three of them have brought it, with 400
    // as the limit.
    for (uint32_t seed = 1; seed <= 400 && sick < 3; seed++) {
        RC4RandomSetSeed(seed);
        // The old player is released before a new one is set up, so skills, items and attributes
        // do not carry over from the previous seed.
        freeall_player();
        player_init();
        // An event whose flag is set cannot come again. Clearing both makes them possible for this
        // seed, and the flags then tell which of them happened.
        used_effects[EVENT_INHERITANCE] = used_effects[EVENT_PLAGUE] = false;
        for (int k = 0; k < 7; k++)
            player.stats[k] = {static_cast<int16_t>(k == STAT_CON ? 8 : 50), 0, 0, 1, 99};
        _statpack before[7];
        for (int k = 0; k < 7; k++)
            before[k] = player.stats[k];
        my_clrscr();
        // Ages 9, 12 and so on up to 57 give 17 chances, far more than one event needs, so a
        // repeat would have room to appear.
        for (int age = 9; age < 60; age += 3)
            birth_randomeffect(age);
        if (!used_effects[EVENT_PLAGUE])
            continue;
        sick++;
        // The attribute is found by comparing with the values saved before: a drop from 50 to 47
        // makes lost 3, and the screen must name that number and that attribute. If nothing
        // changed, lowered stays -1 and the assertion stops the test.
        int lowered = -1, lost = 0;
        for (int k = 0; k < 7; k++)
            if (player.stats[k].initial != before[k].initial) {
                lowered = k;
                lost = before[k].initial - player.stats[k].initial;
            }
        ASSERT_GE(lowered, 0);
        EXPECT_GT(lost, 0);
        const std::string said = "lost " + std::to_string(lost) + " " + txt_stats[lowered].short_name + ".";
        EXPECT_TRUE(text_has(said)) << said;
        // The inheritance, if it came, came once.
        long gold = 0;
        for (const invnode *n = player.inv.first; n; n = n->next)
            gold += n->count;
        // One inheritance brings 249 at most. The sum takes in all nodes of the pack, which works
        // because the new player carries nothing else.
        EXPECT_LE(gold, 249);
    }
    // Guards against an empty success: if sickness never came, none of the checks in the loop
    // would have run.
    EXPECT_EQ(sick, 3);
}

// An event is told on a line of its own and breaks where its text does, whatever way of
// telling the age comes before it.
TEST_F(BirthScreenTest, AChildhoodEventBreaksWhereItsTextDoes)
{
    const struct {
        int event, other;
        const char *second; // what the event's second line starts with
    } cases[] = {
        {EVENT_INHERITANCE, EVENT_PLAGUE, "you received his fortune of "},
        {EVENT_PLAGUE, EVENT_INHERITANCE, "at, evetually you got sick and were sick for "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.second);
        int told = 0;
        for (uint32_t seed = 1; seed <= 400; seed++) {
            RC4RandomSetSeed(seed);
            freeall_player();
            player_init();
            used_effects[c.event] = false;
            used_effects[c.other] = true; // only this event can come
            my_clrscr();
            // Starting in the top left corner makes the first check meaningful: row 1 stays empty
            // only if the event begins with a line break of its own.
            my_gotoxy(1, 1);
            birth_randomeffect(12);
            if (!used_effects[c.event])
                continue;
            told++;
            EXPECT_EQ(row(1), "") << "the event starts on a line of its own";
            // Zero means not found. The prefix must stand at the start of a row, and below row 2,
            // since the first line of the event comes before it; the blank row after it shows that
            // the second line did not wrap.
            int at = 0;
            for (int r = 2; r <= 25 && !at; r++)
                if (row(r).rfind(c.second, 0) == 0)
                    at = r;
            ASSERT_GT(at, 2) << row(2) << "\n" << row(3) << "\n" << row(4);
            EXPECT_EQ(row(at + 1), "");
        }
        // Without this, a run in which the event never came would pass.
        EXPECT_GT(told, 0);
    }
}

TEST_F(BirthScreenTest, PromptsStandRightBelowTheirLists)
{
    // The list's last entry, then its question on the very next row; ending the studies is
    // told right after the question.
    const struct {
        const char *what;
        // The x matches no entry and must leave no trace on the screen, as the question's row is
        // compared in full.
        std::vector<int> keys;
        bool studies; // the whole studies screen, or the list alone
        const char *last_entry;
        const char *next_row;
    } cases[] = {
        {"teachers", {'q'}, true, "6] Eriol, the Ranger.",
         "Choose a teacher (Q to end studies)? You decide to end your studies."},
        {"schools", {'x', '2'}, false, "4] School of Observation", "Pick?"},
    };
    for (const auto &c : cases) {
        my_clrscr();
        my_gotoxy(1, 3);
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it)
            ungetch(*it);
        if (c.studies)
            birth_study(false);
        else
            EXPECT_EQ(select_textlist("Pick", list_magicschools.data(), false), 1);
        // The last entry is searched for instead of assuming its row, because the two lists differ
        // in length and in what stands above them.
        int at = 0;
        for (int r = 1; r <= 25 && !at; r++)
            if (row(r) == c.last_entry)
                at = r;
        ASSERT_GT(at, 0) << c.what;
        EXPECT_EQ(row(at + 1), c.next_row) << c.what;
    }
}

TEST_F(BirthScreenTest, TextListKeys)
{
    // Four schools are listed, so 0, 5 and x match nothing, and q is ignored because the last
    // argument forbids leaving. The 3 is taken, and the result counts from 0: 2.
    keys({'0', 'x', '5', 'q', '3'});
    EXPECT_EQ(select_textlist("Pick", list_magicschools.data(), false), 2);
    EXPECT_TRUE(screen_has("1] School of Alteration"));
    EXPECT_TRUE(screen_has("Pick?"));
    // With leaving allowed, Q gives -1, which cannot be mistaken for an entry.
    keys({'Q'});
    EXPECT_EQ(select_textlist("Pick", list_teachers.data(), true), -1);
    keys({'q', '6'});
    EXPECT_EQ(select_textlist("Pick", list_teachers.data(), false), 5);
}

} // namespace
