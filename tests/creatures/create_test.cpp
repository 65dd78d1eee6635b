/*
 * Pins down how creatures are made, filled in, placed, named and freed. A fixture fills the game
 * tables, swaps a small walled level and a cleared player into the globals that creation reads,
 * and puts the old globals back afterwards. New creatures go to the front of the level's linked
 * list, so the tests read their results from there, newest first. Where chance plays a part, the
 * generator is seeded first, either to repeat the same draws or to try many of them. A level that
 * is used again within a test must have its list emptied by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/create.h"
#include "creatures/state/conditions.h"
#include "creatures/state/monster.h"
#include "creatures/state/path.h"
#include "creatures/state/races.h"
#include "player/experience.h"
#include "player/state/classes.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "random/names_random.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

// An open floor with a rock border; the player at level `plevel` in the town's dungeon row.
struct CreatureTest : ::testing::Test {
    level_type level;
    level_type *saved_level = nullptr;
    playerinfo saved_player;
    void SetUp() override
    {
        // The player and the level pointer are globals that outlive a test, so both are copied
        // before anything below overwrites them.
        saved_player = player;
        saved_level = c_level;
        mem_clear(&player, sizeof player);
        player.level = 1;
        player.dungeon = 1;
        // This place has no special characters, as the table in SpecialCharactersOnTheirLevels
        // shows, so a test that wants some sets another row or level first.
        player.dlevdef = &Testhole[1];
        init_tables();
        init_exptable();
        init_creaturetables();
        init_classes();
        mem_clear(&level, sizeof level);
        initlevel(&level, TER_FLOOR, 40, 20);
        // The level is 40 by 20, so the last column is 39 and the last row 19; floor runs from 1,1
        // to 38,18.
        for (int x = 0; x < 40; x++) {
            set_terrain(&level, x, 0, TER_ROCK);
            set_terrain(&level, x, 19, TER_ROCK);
        }
        for (int y = 0; y < 20; y++) {
            set_terrain(&level, 0, y, TER_ROCK);
            set_terrain(&level, 39, y, TER_ROCK);
        }
        c_level = &level;
    }
    void TearDown() override
    {
        // The creatures still on the list are freed with the level, so a test may simply leave its
        // own there.
        freelevel(&level);
        c_level = saved_level;
        player = saved_player;
    }
    // The level is used again: its list is emptied as the level's freeing does.
    void remove_creatures()
    {
        monster_removeall(&level);
        // monster_removeall frees the nodes but leaves the head pointer as it was. Without this
        // line the next list() or freelevel would walk through freed memory.
        level.monsters = nullptr;
    }
    // Gathers the linked list front first, which means the creature made last comes first in the
    // vector.
    std::vector<_levmonster *> list() const
    {
        std::vector<_levmonster *> out;
        for (_levmonster *m = level.monsters; m; m = m->next)
            out.push_back(m);
        return out;
    }
};

std::string name_of(const _levmonster *m, bool capital, bool nameonly)
{
    // The text is written into a local buffer and returned as a string, so the caller holds its
    // own copy.
    char buf[MONSTER_NAMESIZE];
    monster_sprintf(buf, sizeof buf, m, capital, nameonly);
    return buf;
}

} // namespace

TEST_F(CreatureTest, NewCreaturesComeInAtTheFrontNumbered)
{
    // GD is the number the next creature gets: starting at 41, the first takes 41, the second 42,
    // and GD is left at 43.
    GD = 41;
    _levmonster *a = monster_initnode(&level);
    _levmonster *b = monster_initnode(&level);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ((std::vector<_levmonster *>{b, a}), list());
    EXPECT_EQ(41u, a->id);
    EXPECT_EQ(42u, b->id);
    EXPECT_EQ(43u, GD);
    EXPECT_EQ(3, b->tactic);
    EXPECT_EQ(-1, b->shop);
    // Rooms are counted from 0, so a field that was merely zeroed would point at a real room; -1
    // does not.
    EXPECT_EQ(-1, b->room);
    EXPECT_EQ(nullptr, b->path);
    EXPECT_EQ(nullptr, monster_initnode(nullptr));
}

TEST_F(CreatureTest, RemovalFreesWhatACreatureOwnsAndLeavesNoPointerToIt)
{
    _levmonster *a = monster_initnode(&level);
    _levmonster *b = monster_initnode(&level);
    _levmonster *c = monster_initnode(&level);
    // The condition and the path step give b lists of its own, so that its removal has something
    // to free besides the node.
    cond_add(&b->conds, COND_CONFUSED, 10);
    path_insert(&b->path, {3, 3, 0});
    a->target = b;
    // ST_ITEM has nothing to do with the target. It is here to show that losing the target clears
    // the hostile and fleeing bits and leaves the others alone.
    a->info.status = ST_HOSTILE | ST_FLEEING | ST_ITEM;
    // c aims at a creature that stays, so its target must outlast the removal of b.
    c->target = a;
    c->info.status = ST_HOSTILE;
    level.room[2].keeper = b;

    // This one lives on the stack, so freeing it would be an error; removal has to find a node in
    // the list before touching it.
    _levmonster stranger{};
    level_removemonster(&level, &stranger); // not in the list: nothing happens
    EXPECT_EQ(3u, list().size());

    level_removemonster(&level, b); // the middle one; its list and path go with it
    EXPECT_EQ((std::vector<_levmonster *>{c, a}), list());
    EXPECT_EQ(nullptr, a->target);
    EXPECT_EQ(ST_ITEM, a->info.status);
    EXPECT_EQ(a, c->target);
    EXPECT_EQ(nullptr, level.room[2].keeper);

    level_removemonster(&level, c); // the head
    EXPECT_EQ((std::vector<_levmonster *>{a}), list());
    cond_add(&a->conds, COND_HUNGRY, 1);
    monster_removeall(&level);
    EXPECT_EQ(a, level.monsters) << "only the level's freeing empties the list";
    // The head still points at the freed node, and the next monster_initnode would link its new
    // creature to it.
    level.monsters = nullptr;
    monster_initnode(&level);
    freelevel(&level); // the creature goes with the level, and the list with it
    EXPECT_EQ(nullptr, level.monsters);
}

TEST_F(CreatureTest, RequestedAndRandomRaces)
{
    const struct {
        char symbol;
        const char *race;
    } cases[] = {{'x', "spider"}, {'X', "giant spider"}, {'o', "orc"}, {'@', "human"}, {'b', "bat"}};
    // Upper and lower case are different requests: 'x' gives a spider and 'X' a giant spider. The
    // race name is compared both in the creature and in the table row its number points to.
    for (const auto &c : cases) {
        _levmonster *m = monster_add(&level, 5, 6, c.symbol);
        EXPECT_STREQ(c.race, m->info.name);
        EXPECT_STREQ(c.race, npc_races[m->info.race].name);
        EXPECT_EQ(5, m->x);
        EXPECT_EQ(6, m->y);
        EXPECT_EQ(0, m->energy);
        EXPECT_EQ(nullptr, m->target);
    }
    std::set<int> races;
    for (uint32_t seed = 0; seed < 60; seed++) {
        RC4RandomSetSeed(seed);
        // Even seeds pass 0 as the symbol and odd seeds pass 'Z'.
        races.insert(monster_add(&level, 5, 5, seed % 2 ? 'Z' : 0)->info.race);
    }
    EXPECT_GT(races.size(), 10u);
    // A std::set is sorted, so its last element is the highest race number drawn.
    EXPECT_LT(*races.rbegin(), RACE_END);
}

// The draws of a non-animal in the order they are made: class, name, gender, level, then the
// hit and magic dice of every level gained.
TEST_F(CreatureTest, DrawsComeInTheirOrder)
{
    for (uint32_t seed : {7u, 99u, 1234u}) {
        player.level = 5;
        RC4RandomSetSeed(seed);
        _levmonster *m = monster_add(&level, 3, 3, 'o');

        // The same seed is set a second time and the test makes the draws itself. One draw more,
        // fewer or out of place in monster_add would shift the values after it, so the order is
        // part of what is checked.
        RC4RandomSetSeed(seed);
        const int cls = RANDU(16) + 1;
        char pname[21];
        random_name(pname, sizeof pname);
        pname[0] = static_cast<char>(std::toupper(pname[0]));
        const int gender = RANDU(100) < 51 ? 2 : 1;
        // With the player at level 5 this gives 3 to 6.
        const int lvl = 5 + RANDU(4) - 2;
        int basehp = 24, maxmp = 4;
        // Hit and magic dice alternate level by level. Throwing all the hit dice first would use
        // the same numbers for other things and give other totals.
        for (int k = 0; k < lvl; k++) {
            basehp += throwdice(3, 6, 0);
            maxmp += throwdice(1, 2, 0);
        }
        SCOPED_TRACE(seed);
        EXPECT_EQ(cls, m->info.cls);
        EXPECT_STREQ(pname, m->info.pname);
        EXPECT_EQ(gender, m->info.gender);
        EXPECT_EQ(lvl, m->info.level);
        // A new creature stands one point above the experience its level needs.
        EXPECT_EQ(expneeded[lvl] + 1, m->exp);
        EXPECT_EQ(basehp, m->basehp);
        EXPECT_EQ(maxmp, m->maxmp);
        EXPECT_EQ(maxmp, m->mp);
        EXPECT_EQ(basehp, m->hpslot[BP_BODY].max);
        // The body holds the full base hit points and the legs three quarters, cut to a whole
        // number: a base of 50 gives 37.
        EXPECT_EQ(static_cast<int16_t>(basehp * 0.75), m->hpslot[BP_LEGS].cur);
        EXPECT_EQ(m->maxhp, m->hp);
        // The total is not drawn separately; it is the sum of the five body parts.
        EXPECT_EQ(m->hpslot[0].cur + m->hpslot[1].cur + m->hpslot[2].cur + m->hpslot[3].cur + m->hpslot[4].cur, m->hp);
        EXPECT_EQ(0, m->info.align); // orcs are evil
        // Base bytes STR WIS DEX CON CHA INT TGH LUC SPD land on their attributes.
        EXPECT_EQ(60, m->stat[STAT_STR].initial);
        EXPECT_EQ(30, m->stat[STAT_WIS].initial);
        EXPECT_EQ(70, m->stat[STAT_TGH].initial);
        EXPECT_EQ(20, m->stat[STAT_CHA].initial);
        EXPECT_EQ(5, m->stat[STAT_LUC].initial);
        EXPECT_EQ(20, m->stat[STAT_LUC].max);
        // Speed is not a bare base value like the ones above: the DEX_SPEED entry at 40 is added
        // to 99.
        EXPECT_EQ(99 + DEX_SPEED[40], m->stat[STAT_SPD].initial);
        EXPECT_EQ(180, m->stat[STAT_SPD].max);
    }
}

TEST_F(CreatureTest, MissingBodyPartsHaveNoHitPointsAndDisabledSlots)
{
    const struct {
        char symbol;
        bool hands, legs;
    } cases[] = {{'s', false, false}, {'x', false, true}, {'f', false, true}, {'d', false, true},
                 {'@', true, true},   {'G', true, true}};
    for (const auto &c : cases) {
        _levmonster *m = monster_add(&level, 4, 4, c.symbol);
        SCOPED_TRACE(m->info.name);
        // Both sides are truth values, so one line demands hit points where the part exists and
        // none where it is missing.
        EXPECT_EQ(c.hands, m->hpslot[BP_LHAND].max > 0);
        EXPECT_EQ(c.hands, m->hpslot[BP_RHAND].cur > 0);
        EXPECT_EQ(c.legs, m->hpslot[BP_LEGS].max > 0);
        EXPECT_EQ(c.hands ? LIMB_USABLE : LIMB_LACKING, m->equip[EQ_LEFTHAND].disabled);
        EXPECT_EQ(c.hands ? LIMB_USABLE : LIMB_LACKING, m->equip[EQ_RIGHTHAND].disabled);
        EXPECT_EQ(c.legs ? LIMB_USABLE : LIMB_LACKING, m->equip[EQ_LEGS].disabled);
        EXPECT_EQ(LIMB_USABLE, m->equip[EQ_HEAD].disabled);
        EXPECT_GT(m->hpslot[BP_HEAD].max, 0);
    }
}

TEST_F(CreatureTest, AnimalsHaveNoPersonalNameNorClass)
{
    for (uint32_t seed = 0; seed < 10; seed++) {
        RC4RandomSetSeed(seed);
        _levmonster *m = monster_add(&level, 4, 4, 'X');
        EXPECT_STREQ("", m->info.pname);
        // Classes are numbered from 1 to 16, which leaves 0 to mean that there is no class.
        EXPECT_EQ(0, m->info.cls);
        _levmonster *h = monster_add(&level, 4, 4, 'k');
        EXPECT_GT(std::strlen(h->info.pname), 1u);
        // The cast is needed because isupper is undefined for a negative char.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(h->info.pname[0])));
        EXPECT_GE(h->info.cls, 1);
        EXPECT_LE(h->info.cls, 16);
    }
}

TEST_F(CreatureTest, LevelsFollowThePlayersAndStayInTheTable)
{
    // At both ends the draw is cut off. Player level 1 could draw -1 to 2 and must give 1 or 2;
    // level 100 could draw 98 to 101 and must give 98 or 99.
    for (int plevel : {1, 2, 30, 99, 100}) {
        player.level = static_cast<uint8_t>(plevel);
        for (uint32_t seed = 0; seed < 8; seed++) {
            RC4RandomSetSeed(seed);
            _levmonster *m = monster_add(&level, 4, 4, 'k');
            // 99 is the highest level experience can reach; a draw above it stops there.
            EXPECT_GE(m->info.level, std::min(std::max(plevel - 2, 1), 99));
            EXPECT_LE(m->info.level, std::min(plevel + 1, 99));
        }
        remove_creatures();
    }
}

TEST_F(CreatureTest, SpecialCharactersOnTheirLevels)
{
    // Dungeon row and level must both match: Testhole[0] has Vornick in row 1 and nobody in rows
    // 77 and -1, which must also do no harm as numbers.
    const struct {
        int dungeonrow;
        _dungeonleveldef *where;
        std::vector<std::string> made; // front of the list first
    } cases[] = {
        {5, &town_santhel[0], {"Merilda", "Kestrand"}},
        {1, &Testhole[0], {"Vornick"}},
        {2, &Testhole[3], {"Oskarin"}},
        {1, &Testhole[1], {}},
        {3, &Bottoms[0], {}},
        {77, &Testhole[0], {}},
        {-1, &Testhole[0], {}},
    };
    for (const auto &c : cases) {
        player.dungeon = static_cast<int16_t>(c.dungeonrow);
        player.dlevdef = c.where;
        _levmonster *last = monster_addspecial(&level);
        std::vector<std::string> made;
        for (_levmonster *m : list()) {
            made.push_back(m->info.pname);
            EXPECT_EQ(m->info.special, m->special);
            EXPECT_TRUE(ispassable(&level, m->x, m->y));
            EXPECT_GE(m->x, 5);
            EXPECT_GE(m->y, 5);
            EXPECT_GT(m->hp, 0);
            // A special character takes its level from its own table row, not from the player, who
            // is at level 1 here.
            EXPECT_EQ(npc_list[m->special].level, m->info.level);
        }
        EXPECT_EQ(c.made, made) << c.dungeonrow;
        // The return value is the creature made last, which is the front of the list, or null when
        // none was made.
        EXPECT_EQ(c.made.empty() ? nullptr : level.monsters, last);
        remove_creatures();
    }
    player.dungeon = 5;
    player.dlevdef = &town_santhel[0];
    level_type tiny;
    mem_clear(&tiny, sizeof tiny);
    // On solid rock the search for a square has to end, return null and leave no half-placed
    // creature on the list.
    initlevel(&tiny, TER_ROCK, 20, 10); // nowhere to stand
    EXPECT_EQ(nullptr, monster_addspecial(&tiny));
    EXPECT_EQ(nullptr, tiny.monsters);
    freelevel(&tiny);
}

// Where only two squares are free, a special character takes the one nobody stands on:
// beside a creature already there, and beside the other special of the same level.
TEST_F(CreatureTest, ASpecialCharacterNeverStandsOnAnotherCreature)
{
    const struct {
        const char *what;
        int dungeonrow;
        _dungeonleveldef *where;
        bool occupied; // a creature stands on the first free square
    } cases[] = {
        {"Vornick beside a creature", 1, &Testhole[0], true},
        {"Kestrand beside Merilda", 5, &town_santhel[0], false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // One seed could find the empty square by luck, so twenty are tried.
        for (uint32_t seed = 1; seed <= 20; seed++) {
            level_type two;
            mem_clear(&two, sizeof two);
            initlevel(&two, TER_ROCK, 12, 12);
            set_terrain(&two, 6, 6, TER_FLOOR);
            set_terrain(&two, 8, 8, TER_FLOOR);
            if (c.occupied) {
                // A bare node is enough, since only its position matters for the squares that are
                // taken.
                _levmonster *there = monster_initnode(&two);
                there->x = 6;
                there->y = 6;
            }
            player.dungeon = static_cast<int16_t>(c.dungeonrow);
            player.dlevdef = c.where;
            RC4RandomSetSeed(seed);
            ASSERT_NE(monster_addspecial(&two), nullptr);
            std::set<std::pair<int, int>> squares;
            int creatures = 0;
            for (const _levmonster *m = two.monsters; m; m = m->next, creatures++)
                squares.insert({m->x, m->y});
            EXPECT_EQ(creatures, 2);
            // The set drops duplicates, so two creatures on one square would leave a size of 1.
            EXPECT_EQ(squares.size(), 2u) << "seed " << seed;
            freelevel(&two);
        }
    }
}

TEST_F(CreatureTest, NamesInAllTheirForms)
{
    _levmonster m{};
    m.x = 10;
    m.y = 10;
    std::strcpy(m.info.name, "dull looking chairman");
    std::strcpy(m.info.pname, "Vornick");
    m.info.gender = GENDER_MALE;
    level.loc[10][10].flags |= SQ_INVIEW;
    // The personal name needs both ST_NAMEKNOWN and a text that is not empty; failing either, even
    // a request for the name only gets the description. An animal shows neither its name nor its
    // gender.
    const struct {
        uint32_t flags, status;
        const char *pname;
        bool capital, nameonly;
        const char *want;
    } cases[] = {
        {0, 0, "Vornick", false, false, "the male dull looking chairman"},
        {0, ST_NAMEKNOWN, "Vornick", false, false, "Vornick, the male dull looking chairman"},
        {0, ST_NAMEKNOWN, "Vornick", true, true, "Vornick"},
        {0, ST_NAMEKNOWN, "", false, true, "the male dull looking chairman"},
        {0, 0, "Vornick", true, true, "The male dull looking chairman"},
        {RACE_ANIMAL, ST_NAMEKNOWN, "Vornick", true, false, "The dull looking chairman"},
    };
    for (const auto &c : cases) {
        m.info.flags = c.flags;
        m.info.status = c.status;
        std::strcpy(m.info.pname, c.pname);
        EXPECT_EQ(c.want, name_of(&m, c.capital, c.nameonly));
    }
    m.info.status = ST_NAMEKNOWN;
    m.info.flags = 0;
    m.info.pname[0] = '\0';
    EXPECT_STREQ("dull looking chairman", monster_takename(m.info));
    std::strcpy(m.info.pname, "Vornick");
    EXPECT_STREQ("Vornick", monster_takename(m.info));
    m.info.status = 0;
    EXPECT_STREQ("dull looking chairman", monster_takename(m.info));
    m.info.name[0] = '\0';
    EXPECT_STREQ("THIS SHOULD NOT BE VISIBLE!", monster_takename(m.info));
    // With no end mark in the field, reading it as a plain string would run on into what follows.
    // monster_takename gives its fallback text, and the long form prints 41 letters and stops.
    std::memset(m.info.name, 'q', sizeof m.info.name); // no terminator anywhere
    EXPECT_STREQ("THIS SHOULD NOT BE VISIBLE!", monster_takename(m.info));
    m.info.gender = 9;
    EXPECT_EQ("the UNKNOWN SEX " + std::string(41, 'q'), name_of(&m, false, false));

    // Out of view, off the level, no level at all: "something".
    level.loc[10][10].flags &= ~SQ_INVIEW;
    EXPECT_EQ("Something", name_of(&m, true, false));
    // The level is 40 wide, so the position has to be checked before it is used to look up a
    // square.
    m.x = 500;
    EXPECT_EQ("something", name_of(&m, false, true));
    m.x = 10;
    level.loc[10][10].flags |= SQ_INVIEW;
    c_level = nullptr;
    EXPECT_EQ("something", name_of(&m, false, false));
    EXPECT_EQ("something", name_of(nullptr, false, false));
}

TEST_F(CreatureTest, ConditionIndexOfTheLookScreen)
{
    // The index counts tenths of the maximum: 55 of 100 gives 5. Full health would come to 10 and
    // is held at 9, and negative hit points give 0. A maximum below ten is a case of its own,
    // where 5 of 9 already gives 9.
    const struct {
        int hp, maxhp, index;
    } cases[] = {{100, 100, 9}, {0, 100, 0}, {55, 100, 5}, {99, 100, 9},
                 {30, 30, 9},   {5, 9, 9},   {0, 9, 0},    {-4, 50, 0}};
    for (const auto &c : cases) {
        _levmonster m{};
        m.hp = static_cast<int16_t>(c.hp);
        m.maxhp = static_cast<int16_t>(c.maxhp);
        EXPECT_EQ(c.index, monster_conditionindex(&m)) << c.hp << "/" << c.maxhp;
    }
    EXPECT_STREQ("is in exellent condition", condition_txt[9]);
}

TEST_F(CreatureTest, GeneratedLevelsArePopulated)
{
    player.dungeon = 1;
    player.dlevdef = &Testhole[0];
    for (uint32_t seed = 1; seed <= 10; seed++) {
        RC4RandomSetSeed(seed);
        // The C library's generator is seeded as well, so draws from either source repeat from run
        // to run.
        std::srand(1);
        level_type gen;
        mem_clear(&gen, sizeof gen);
        ASSERT_TRUE(createlevel(&gen));
        int count = 0, vornick = 0;
        for (_levmonster *m = gen.monsters; m; m = m->next) {
            count++;
            vornick += m->special == SPECIAL_VORNICK;
            // Special characters are excused from this check and from the next one about the
            // player's square.
            EXPECT_TRUE(ispassable(&gen, m->x, m->y) || m->special) << m->x << "," << m->y;
            EXPECT_FALSE(m->x == player.x && m->y == player.y && !m->special);
            EXPECT_LT(m->info.race, RACE_END);
        }
        EXPECT_GE(count, 5);
        EXPECT_EQ(1, vornick);
        freelevel(&gen);
        EXPECT_EQ(nullptr, gen.monsters);
    }
}

TEST_F(CreatureTest, ADamagedRaceNumberNeverReadsPastTheTable)
{
    _levmonster *m = monster_initnode(&level);
    // A number past the end of the race table must be replaced by 0 before it is used as an index,
    // while the level set beforehand is kept.
    m->info.race = 250;
    m->info.level = 3;
    monster_postgeneration(&level, m);
    EXPECT_EQ(0, m->info.race);
    EXPECT_EQ(3, m->info.level);
    EXPECT_GT(m->hp, 0);
}
