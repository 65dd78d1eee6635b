#include <gtest/gtest.h>

#include <cstring>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "creatures/state/races.h"
#include "player/state/classes.h"

TEST(RaceTable, RowsAsTabled)
{
    const struct {
        int row;
        const char *name;
        char symbol;
        int colour;
        uint32_t flags;
        uint8_t attack;
        uint32_t weight;
        int16_t align;
        uint8_t hp[2];
        int16_t basehp, basemp;
        uint32_t exp;
        uint8_t att[2];
        int8_t bonus;
        uint8_t targets;
        int16_t legs;
        uint8_t spd;
    } cases[] = {
        {0, "human", '@', C_WHITE, 0, 0, 65000, ALIGN_RANDOM, {3, 2}, 12, 12, 43, {3, 2}, 0, TARGET_ALL, 3, 100},
        {2, "high elf", '@', C_LYELLOW, 0, 0, 60000, 12000, {2, 4}, 12, 12, 45, {3, 2}, 1, TARGET_ALL, 3, 102},
        {6, "dwarf", '@', C_WHITE, 0, 0, 70000, ALIGN_RANDOM, {2, 6}, 22, 8, 22, {3, 2}, 1, TARGET_ALL, 3, 99},
        {10, "snake", 's', C_YELLOW, RACE_ANIMAL, ATT_BITE, 4000, 0, {4, 2}, 4, 4, 10, {2, 2}, 1,
         TARGET_LHAND | TARGET_RHAND | TARGET_LEGS, PART_ABSENT, 101},
        {13, "giant spider", 'X', C_GRAY, RACE_ANIMAL, ATT_BITE | ATT_HIT, 23000, 0, {3, 4}, 24, 4, 10, {3, 4}, 1,
         TARGET_BODY | TARGET_LHAND | TARGET_RHAND | TARGET_LEGS, 3, 101},
        {14, "bat", 'b', C_GRAY, RACE_ANIMAL | RACE_FLYING, ATT_BITE, 2000, ALIGN_RANDOM, {1, 3}, 6, 1, 15, {2, 2}, 1,
         TARGET_ALL, 3, 102},
        {15, "gorilla", 'G', C_YELLOW, RACE_ANIMAL | RACE_USESITEMS, 0, 86000, ALIGN_RANDOM, {4, 5}, 22, 0, 30, {3, 4},
         1, TARGET_ALL, 3, 101},
        {18, "rabbit", 'b', C_LWHITE, RACE_ANIMAL, 0, 5200, ALIGN_RANDOM, {4, 5}, 22, 0, 30, {2, 4}, 0, TARGET_ALL, 3,
         102},
    };
    for (const auto &c : cases) {
        const _Tnpcrace &r = npc_races[c.row];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.name, r.name);
        EXPECT_EQ(c.symbol, r.symbol);
        EXPECT_EQ(c.colour, r.colour);
        EXPECT_EQ(c.flags, r.flags);
        EXPECT_EQ(c.attack, r.attack);
        EXPECT_EQ(c.weight, r.weight);
        EXPECT_EQ(c.align, r.align);
        EXPECT_EQ(c.hp[0], r.hpdice[0]);
        EXPECT_EQ(c.hp[1], r.hpdice[1]);
        EXPECT_EQ(c.basehp, r.basehp);
        EXPECT_EQ(c.basemp, r.basemp);
        EXPECT_EQ(c.exp, r.exp);
        EXPECT_EQ(c.att[0], r.attdice[0]);
        EXPECT_EQ(c.att[1], r.attdice[1]);
        EXPECT_EQ(c.bonus, r.attbonus);
        EXPECT_EQ(c.targets, r.targets);
        EXPECT_EQ(c.legs, r.hitpenalty[BP_LEGS]);
        EXPECT_EQ(c.spd, r.basestat[8]);
        EXPECT_NE(nullptr, r.desc);
    }
    EXPECT_EQ(nullptr, npc_races[NPC_RACES].name);
    init_creaturetables();
    init_classes();
    EXPECT_EQ(19, num_npcraces);
    EXPECT_EQ(5, num_shopkeepers);
    EXPECT_EQ(17, num_classes);
    EXPECT_STREQ("merchant", classes[13].name);
    EXPECT_NE(nullptr, classes[16].init);
    EXPECT_EQ(nullptr, classes[5].init);
}

TEST(RaceTable, SymbolsFindTheFirstRow)
{
    const struct {
        char symbol;
        const char *race;
    } cases[] = {{'x', "spider"}, {'X', "giant spider"}, {'@', "human"}, {'b', "bat"}, {'F', "cat human"}};
    for (const auto &c : cases) {
        const int k = race_bysymbol(c.symbol);
        ASSERT_GE(k, 0) << c.symbol;
        EXPECT_STREQ(c.race, npc_races[k].name);
    }
    EXPECT_EQ(-1, race_bysymbol('Z'));
    EXPECT_EQ(-1, race_bysymbol(0));
}

TEST(RaceTable, HandlessRacesAndUnknownRaces)
{
    for (int k = 0; k < NPC_RACES; k++) {
        _Smonster s{};
        s.race = static_cast<uint8_t>(k);
        const char *n = npc_races[k].name;
        const bool handless = !std::strcmp(n, "cat") || std::strstr(n, "spider") || !std::strcmp(n, "snake") ||
                              !std::strcmp(n, "deer");
        EXPECT_EQ(!handless, race_haspart(s, BP_LHAND)) << n;
        EXPECT_EQ(!handless, race_haspart(s, BP_RHAND)) << n;
        EXPECT_EQ(std::strcmp(n, "snake") != 0, race_haspart(s, BP_LEGS)) << n;
        EXPECT_TRUE(race_haspart(s, BP_HEAD));
        EXPECT_TRUE(race_haspart(s, BP_BODY));
    }
    _Smonster bad{};
    bad.race = 200;
    EXPECT_EQ(nullptr, race_of(bad));
    EXPECT_FALSE(race_haspart(bad, BP_LEGS));
    EXPECT_TRUE(race_haspart(bad, BP_BODY));
    EXPECT_STREQ("???", gender_word(gender_art1, 77));
    EXPECT_STREQ("she", gender_word(gender_art1, GENDER_FEMALE));
}

TEST(RaceTable, SpecialCharactersAndShopkeepers)
{
    const struct {
        const char *kind, *pname;
        uint8_t level, race, cls, gender;
        uint32_t flags;
        uint8_t cha;
    } specials[] = {
        {"dull looking chairman", "Vornick", 4, 0, 13, GENDER_MALE, 0, 50},
        {"scar faced knight", "Kestrand", 6, 2, 3, GENDER_MALE, RACE_PEACEFUL, 50},
        {"very corrupted adventurer", "Oskarin", 12, 0, 4, GENDER_MALE, RACE_PEACEFUL, 50},
        {"beautiful cat lady", "Merilda", 8, 1, 4, GENDER_FEMALE, RACE_PEACEFUL, 68},
    };
    for (int k = 0; k < NPC_SPECIALS; k++) {
        const _Smonster &s = npc_list[k];
        EXPECT_STREQ(specials[k].kind, s.name);
        EXPECT_STREQ(specials[k].pname, s.pname);
        EXPECT_EQ(k + 1, s.special);
        EXPECT_EQ(k + 1, s.desc);
        EXPECT_EQ(specials[k].level, s.level);
        EXPECT_EQ(specials[k].race, s.race);
        EXPECT_EQ(specials[k].cls, s.cls);
        EXPECT_EQ(specials[k].gender, s.gender);
        EXPECT_EQ(specials[k].flags, s.flags);
        EXPECT_EQ(specials[k].cha, s.basestat[4]);
        EXPECT_NE(nullptr, desclist[s.desc]);
    }
    EXPECT_EQ('\0', npc_list[NPC_SPECIALS].name[0]);
    EXPECT_EQ(nullptr, desclist[NPC_DESCRIPTIONS]);

    const char *kinds[] = {"merchant", "trader", "dealer", "shopkeeper", "storekeeper"};
    for (int k = 0; k < NPC_SHOPKEEPERS; k++) {
        const _Smonster &s = shopkeeper_list[k];
        EXPECT_STREQ(kinds[k], s.name);
        EXPECT_STREQ("", s.pname);
        EXPECT_EQ(24, s.level);
        EXPECT_EQ(6000, s.align);
        EXPECT_EQ(13, s.cls);
        EXPECT_EQ(ST_SHOPKEEPER, s.status);
        EXPECT_EQ(75, s.basestat[3]);
    }
    EXPECT_EQ('\0', shopkeeper_list[NPC_SHOPKEEPERS].name[0]);
}
