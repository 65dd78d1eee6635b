/*
 * Checks the race, special character and shopkeeper tables against the constants that index them.
 * The race and shopkeeper tests walk the rows up to the end constant and then expect the row at
 * that constant to have no name. The lookups by symbol, race and gender are also given values that
 * match nothing, and must answer with -1, a null row or placeholder words.
 */
#include <gtest/gtest.h>

#include "core/base/globals.h"
#include "creatures/state/races.h"
#include "player/state/classes.h"

TEST(RaceTable, EveryRaceIsNamedDescribedAndCounted)
{
    for (int k = 0; k < RACE_END; k++) {
        // Stops the test on a null name, because the messages of the two checks below print it.
        ASSERT_NE(nullptr, npc_races[k].name) << k;
        EXPECT_NE(nullptr, npc_races[k].desc) << npc_races[k].name;
        EXPECT_NE('\0', npc_races[k].symbol) << npc_races[k].name;
    }
    EXPECT_EQ(nullptr, npc_races[RACE_END].name);
    init_creaturetables();
    init_classes();
    EXPECT_EQ(RACE_END, num_npcraces);
    EXPECT_EQ(NPC_SHOPKEEPERS, num_shopkeepers);
    EXPECT_EQ(CLASS_END, num_classes);
}

TEST(RaceTable, SymbolsFindTheFirstRow)
{
    // 'x' and 'X' belong to different spiders, so the lookup has to tell upper case from lower.
    const struct {
        char symbol;
        int race;
    } cases[] = {{'x', RACE_SPIDER}, {'X', RACE_GIANTSPIDER}, {'@', RACE_HUMAN}, {'b', RACE_BAT}, {'F', RACE_CATHUMAN}};
    for (const auto &c : cases)
        EXPECT_EQ(c.race, race_bysymbol(c.symbol)) << c.symbol;
    EXPECT_EQ(-1, race_bysymbol('Z'));
    EXPECT_EQ(-1, race_bysymbol(0));
}

TEST(RaceTable, HandlessRacesAndUnknownRaces)
{
    for (int k = 0; k < RACE_END; k++) {
        _Smonster s{};
        s.race = static_cast<uint8_t>(k);
        const char *n = npc_races[k].name;
        // Six races lack both hands, but of these only the snake lacks legs too.
        const bool handless = k == RACE_CAT || k == RACE_SPIDER || k == RACE_LARGESPIDER || k == RACE_GIANTSPIDER ||
                              k == RACE_SNAKE || k == RACE_DEER;
        EXPECT_EQ(!handless, race_haspart(s, BP_LHAND)) << n;
        EXPECT_EQ(!handless, race_haspart(s, BP_RHAND)) << n;
        EXPECT_EQ(k != RACE_SNAKE, race_haspart(s, BP_LEGS)) << n;
        EXPECT_TRUE(race_haspart(s, BP_HEAD));
        EXPECT_TRUE(race_haspart(s, BP_BODY));
    }
    _Smonster bad{};
    // No row exists for 200, so race_haspart has to answer without one: legs are denied, the body
    // is still there.
    bad.race = 200;
    EXPECT_EQ(nullptr, race_of(bad));
    EXPECT_FALSE(race_haspart(bad, BP_LEGS));
    EXPECT_TRUE(race_haspart(bad, BP_BODY));
    EXPECT_STREQ("???", gender_of(77).he);
    EXPECT_STREQ("UNKNOWN SEX", gender_of(GENDER_END).name);
    EXPECT_STREQ("she", gender_of(GENDER_FEMALE).he);
}

// A special character carries its own key as its special and its description; a shopkeeper is a
// merchant whose own name is drawn when the keeper is made.
TEST(RaceTable, SpecialCharactersAndShopkeepers)
{
    // The key k is both the row index and the number the row must store as its special and desc.
    for (int k = SPECIAL_VORNICK; k < SPECIAL_END; k++) {
        const _Smonster &s = npc_list[k];
        SCOPED_TRACE(s.pname);
        EXPECT_NE('\0', s.name[0]);
        EXPECT_NE('\0', s.pname[0]);
        EXPECT_EQ(k, s.special);
        EXPECT_EQ(k, s.desc);
        EXPECT_LT(s.race, RACE_END);
        EXPECT_GT(s.cls, CLASS_NONE);
        EXPECT_LT(s.cls, CLASS_END);
        EXPECT_NE(nullptr, desclist[s.desc]);
    }
    EXPECT_EQ('\0', npc_list[SPECIAL_NONE].name[0]);
    EXPECT_NE(nullptr, desclist[SPECIAL_NONE]);

    for (int k = 0; k < NPC_SHOPKEEPERS; k++) {
        const _Smonster &s = shopkeeper_list[k];
        EXPECT_NE('\0', s.name[0]) << k;
        EXPECT_STREQ("", s.pname);
        EXPECT_EQ(CLASS_MERCHANT, s.cls);
        EXPECT_EQ(ST_SHOPKEEPER, s.status);
    }
    EXPECT_EQ('\0', shopkeeper_list[NPC_SHOPKEEPERS].name[0]);
}
