// The player's body over turns: hunger, starvation, eating, burden, regeneration, coins.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "creatures/state/conditions.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/body.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "support/said.h"
#include "support/test_map.h"
#include "ui/message.h"

namespace {

using testmap::TestMap;

// The '@' puts the player on the middle square, with one open square on each side.
std::vector<std::string> room()
{
    return {"#####", "#.@.#", "#####"};
}

// The one hunger condition the player has, -1 for none.
int hunger_state()
{
    // The search runs from fullest to hungriest and stops at the first match. A fuller condition
    // left behind by mistake would therefore be reported instead of the hungrier one a test
    // expects.
    for (int c : {COND_BLOATED, COND_SATIATED, COND_HUNGRY, COND_STARVING, COND_FAINTING, COND_FAINTED})
        if (cond_check(player.conditions, c))
            return c;
    return -1;
}

// Starts from a zeroed item, so a test states only what eating depends on. The weight is in grams
// (2700 is reported as 2.70kg) and the effect is a percentage: at 100 a gram eaten gives half a
// point of nutrition. The name is copied unchecked and must fit the item's array.
_Sitemdata food(const char *name, uint32_t type, uint32_t weight, int16_t effect)
{
    _Sitemdata f{};
    std::strcpy(f.name, name);
    f.category = CAT_FOOD;
    f.type = type;
    f.weight = weight;
    f.effect = effect;
    f.material = -1;
    return f;
}

// Sets all five body parts to the same full value and keeps the total in step with them: 10 each
// gives hp 50. The total is 16 bits wide, so a part may have at most 6553.
void full_body(int16_t each)
{
    for (int p = 0; p < 5; p++)
        player.hpslots[p] = {.cur = each, .initial = each, .max = each, .ac = 0, .pv = 0, .resist = {}};
    player.hp = static_cast<int16_t>(5 * each);
}

} // namespace

// Each case starts on or just above a threshold and takes ten turns, so the crossing comes on the
// first turn and nine more follow below it. From 9601 at 2 a turn, the first turn leaves 9599,
// which is hungry, and the last leaves 9581. The warning must have been said once, not again on
// each later turn.
TEST(Hunger, ThresholdsCrossedOnceEach)
{
    struct Case {
        int32_t from;
        int step;
        int state;
        const char *said;
    } cases[] = {
        {19201, 2, COND_SATIATED, nullptr},
        {14401, 2, -1, nullptr},
        {9601, 2, COND_HUNGRY, "You're getting hungry!"},
        {4801, 2, COND_STARVING, "You're getting really hungry!"},
        {2400, 1, COND_FAINTING, "You need food badly!"},
    };
    for (const Case &c : cases) {
        TestMap map(room());
        full_body(10);
        player.nutrition = c.from;
        // A condition that is wrong for every case: hunger_state() looks for it first, so the
        // expected state is found only if the crossing removed it.
        cond_add(&player.conditions, COND_BLOATED, 1);
        for (int turn = 0; turn < 10; turn++)
            player_handlestatus(map.level, c.step);
        EXPECT_EQ(hunger_state(), c.state) << c.from;
        EXPECT_EQ(player.nutrition, c.from - 10 * c.step);
        if (c.said) {
            EXPECT_EQ(times_said(c.said), 1) << c.from;
        }
    }
}

// At 100 a turn, 2405 falls to 2305 on the first turn, which brings the one warning, and to 5
// after 24 turns. The 25th turn uses up the rest and kills. The limit of 100 turns ends the loop
// if death never comes.
TEST(Hunger, StarvingToDeath)
{
    TestMap map(room());
    full_body(10);
    player.nutrition = 2405;
    int turns = 0;
    while (player.alive && turns < 100) {
        player_handlestatus(map.level, 100);
        turns++;
    }
    EXPECT_EQ(turns, 25);
    EXPECT_EQ(player.alive, 0);
    EXPECT_STREQ(player_killer, "Starved to death");
    EXPECT_EQ(times_said("You died by starving to death."), 1);
    EXPECT_EQ(times_said("You need food badly!"), 1);
    EXPECT_NE(cond_check(player.conditions, COND_DEAD), 0);
    EXPECT_NE(cond_check(player.conditions, COND_FAINTED), 0);
}

// A turn costing 1000 would starve a player with 10 points left; with CHEAT set, nothing is taken.
TEST(Hunger, CheatersNeverGetHungry)
{
    TestMap map(room());
    full_body(10);
    CONFIGVARS.CHEAT = 1;
    player.nutrition = 10;
    player_handlestatus(map.level, 1000);
    EXPECT_EQ(player.nutrition, 10);
    EXPECT_EQ(player.alive, 1);
}

// The gain is amount x 0.5 / 100 x effect, so 2700 at 90 gives 1215. No turn passes here:
// eat_addnutr() itself has to bring the hunger condition in line with the new value. In the capped
// case the gain would be 100000, but nutrition stops at 24000.
TEST(Eating, NutritionFromAmountAndEffect)
{
    struct Case {
        int32_t before;
        long amount;
        int16_t effect;
        int32_t after;
        int state;
    } cases[] = {
        {5000, 2700, 90, 5000 + 1215, COND_HUNGRY},
        {9000, 1000, 200, 10000, -1},
        {14000, 1000, 100, 14500, COND_SATIATED},
        {19000, 200000, 100, 24000, COND_BLOATED}, // capped
        {2000, 1, 100, 2000, COND_FAINTING},       // half a point is no point
    };
    for (const Case &c : cases) {
        TestMap map(room());
        player.nutrition = c.before;
        const _Sitemdata f = food("apple", FOOD_FRUIT, 100, c.effect);
        eat_addnutr(&f, c.amount);
        EXPECT_EQ(player.nutrition, c.after) << c.before << " + " << c.amount;
        EXPECT_EQ(hunger_state(), c.state) << c.before;
    }
}

TEST(Eating, ACorpseTakesTurnsByItsWeight)
{
    TestMap map(room());
    full_body(10);
    player.nutrition = 5000;
    _Sitemdata corpse = food("orc corpse", FOOD_CORPSE, 90000, 90);
    const int16_t moves = static_cast<int16_t>(player.moves);
    eat_passturns(map.level, &corpse);
    // 0.03 x 90000 = 2700: three turns of eating and 2700 x 0.5 / 100 x 90 nutrition, less
    // what the turns themselves used up.
    EXPECT_EQ(player.moves - moves, 3u);
    // The exact cost of the three turns is left open: the test only asks that each takes less than
    // 400 on average.
    EXPECT_GT(player.nutrition, 5000 + 1215 - 3 * 400);
    EXPECT_LE(player.nutrition, 5000 + 1215);
    EXPECT_EQ(times_said("That was worth 2.70kg of food."), 1);
}

// A meal of six turns that the player does not live through: he stops eating when he dies,
// and no more turns pass over him.
TEST(Eating, StopsWhenThePlayerDies)
{
    TestMap map(room());
    full_body(10);
    player.nutrition = 1; // starves in the meal's first turn: the food gives nothing
    _Sitemdata stone_bread = food("stone bread", FOOD_FRUIT, 5000, 0);
    const uint32_t moves = player.moves;
    eat_passturns(map.level, &stone_bread);
    EXPECT_FALSE(player.alive);
    EXPECT_EQ(player.moves - moves, 1u);
    EXPECT_EQ(times_said("You died by starving to death."), 1);
    // Fruit counts at its full weight, unlike the corpse with its share of 0.03. The message names
    // the whole meal even though death cut it short.
    EXPECT_EQ(times_said("That was worth 5.00kg of food."), 1);
}

TEST(Eating, TheLastOfAFloorPileIsGoneAndNothingElse)
{
    TestMap map(room());
    full_body(10);
    player.nutrition = 5000;
    _Sitemdata apple = food("apple", FOOD_FRUIT, 150, 100);
    // Two apples in a single node. Eating must lower the count first and remove the node only with
    // the last one.
    invnode *pile = inv_createitem(&map.level->items, &apple, 2);
    pile->x = player.x;
    pile->y = player.y;
    player_eat(); // one item on the square: asked, and the default is yes
    ASSERT_NE(map.level->items.first, nullptr);
    EXPECT_EQ(map.level->items.first->count, 1u);
    player_eat();
    EXPECT_EQ(map.level->items.first, nullptr);
    // The apples were eaten from the floor, and none may have ended up in the backpack on the way.
    EXPECT_EQ(player.inv.first, nullptr);
    player_eat();
    EXPECT_EQ(times_said("Sorry, you've no food on the ground or in your backpack!"), 1);
}

// One point over 19200 is enough to be refused. The player has no food here either, so fullness
// must be tested before the search for food, or the other message would appear.
TEST(Eating, RefusedWhenFull)
{
    TestMap map(room());
    player.nutrition = 19201;
    player_eat();
    EXPECT_EQ(times_said("You're too full to eat now."), 1);
}

// The limits are 75, 90 and 98 percent of the capacity, and a weight exactly on a limit still
// belongs to the lighter condition: 750 of 1000 is no burden, 751 is.
TEST(Burden, ShareOfTheCapacity)
{
    struct Case {
        uint32_t weight;
        int cond;
    } cases[] = {
        {750, -1}, {751, COND_BURDENED}, {900, COND_BURDENED}, {901, COND_STRAINED}, {980, COND_STRAINED},
        {981, COND_OVERLOADED}, {5000, COND_OVERLOADED},
    };
    for (const Case &c : cases)
        EXPECT_EQ(burden_condition(c.weight, 1000), c.cond) << c.weight;
    // About 93 percent, hence strained. Multiplying such a weight by 100 in 32 bits would wrap and
    // give a wrong share.
    EXPECT_EQ(burden_condition(4000000000u, 4294967295u), COND_STRAINED); // no overflow
}

// The burden on the bottom line follows both the load and the strength that carries it: a
// wielded item that raises strength lightens it with no change of weight.
TEST(Burden, FollowsTheLoadAndTheStrength)
{
    TestMap map(room());
    full_body(10);
    player.carrybase = 10000;
    player.stats[STAT_STR] = {50, 0, 0, 0, 99};
    player.stats[STAT_TGH] = {50, 0, 0, 0, 99};
    struct Step {
        const char *what;
        uint32_t weight;
        int16_t strength_bonus;
        int cond;
    } steps[] = {
        {"picked up a load", 8000, 0, COND_BURDENED},
        {"wielded a strength item", 8000, 20, -1},
        {"picked up more", 9500, 20, COND_BURDENED},
        {"took the item off", 9500, 0, COND_STRAINED},
        {"lost strength", 9500, -10, COND_OVERLOADED},
        {"dropped everything", 0, -10, -1},
    };
    // Conditions carry over from one step to the next, so each turn must also take away a burden
    // that no longer applies. Were several set at once, the heaviest would be the one shown.
    for (const Step &s : steps) {
        player.inv.weight = s.weight;
        player.stats[STAT_STR].temp = s.strength_bonus;
        player_handlestatus(map.level, 1);
        int shown = -1;
        for (int c : {COND_BURDENED, COND_STRAINED, COND_OVERLOADED})
            if (cond_check(player.conditions, c))
                shown = c;
        EXPECT_EQ(shown, s.cond) << s.what;
    }
    // The weight was set by hand with no items behind it, and the player outlives this test.
    player.inv.weight = 0;
    player.stats[STAT_STR].temp = 0;
}

TEST(Regeneration, OnePointAtATimeUpToTheMaximum)
{
    TestMap map(room());
    full_body(10);
    // The parts now add up to 47 while hp still says 50. It must be 50 at the end too, so healing
    // cannot simply add its three points to the old total.
    player.hpslots[3].cur = 7;
    player.stats[STAT_CON] = {50, 0, 0, 0, 99};
    int turns = 0;
    while (player.hpslots[3].cur < 10 && turns < 10000) {
        player_handlestatus(map.level, 10);
        turns++;
    }
    EXPECT_EQ(player.hpslots[3].cur, 10);
    EXPECT_EQ(player.hp, 50);
    // A further hundred turns with nothing to heal: the part must not pass its maximum, and no
    // regeneration may be saved up for a later wound.
    for (int k = 0; k < 100; k++)
        player_handlestatus(map.level, 10);
    EXPECT_EQ(player.hpslots[3].cur, 10);
    EXPECT_EQ(player.regen, 0u);
}

// The sword is there for comparison: it keeps its unpaid mark, so the upkeep must pick out the
// coins and not clear the flags of everything carried.
TEST(Upkeep, CarriedCoinsLoseTheirMarks)
{
    TestMap map(room());
    invnode *coins = inv_additem(&player.inv, CAT_VALUABLE, COIN_GOLD, 5, -1);
    invnode *sword = inv_additem(&player.inv, CAT_ONEHANDED, WEAPON_TANTO, 1, MATERIAL_IRON);
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(sword, nullptr);
    coins->item.flags = ITEM_UNPAID | ITEM_CURSED;
    sword->item.flags = ITEM_UNPAID;
    player_handleitems();
    EXPECT_EQ(coins->item.flags, 0u);
    EXPECT_EQ(sword->item.flags, ITEM_UNPAID);
    // The player is global, so the items would otherwise still be carried after the test.
    inv_removeall(&player.inv, player.equip);
}
