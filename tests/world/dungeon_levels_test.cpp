// Every level of every dungeon the game ships, built from many seeds: each can be entered and
// left, and what is put on it stands where it can stand.
#include <gtest/gtest.h>

#include <string>

#include "creatures/state/creature.h"
#include "gen_testutil.h"
#include "items/state/inventory.h"

using namespace gentest;

namespace {

// What is wrong with a freshly built level the player has just entered by `arrival`.
std::string level_problems(const level_type &level, const _dungeonleveldef &d)
{
    std::string out = square_problems(level);
    if (d.type == LEVEL_TOWN)
        return out; // the town's paths and edges are checked by its own tests

    std::string stairs;
    const std::vector<int> found = stair_counts(level, stairs);
    out += stairs;
    if (found != wanted_stairs(d))
        out += "staircases not as described; ";

    if (!level_square(&level, player.x, player.y) || !ispassable(&level, player.x, player.y))
        return out + "player arrives at " + std::to_string(player.x) + "," +
               std::to_string(player.y) + ", not on open ground; ";
    // Every staircase can be walked to from where the player stands.
    const auto seen = reachable(level, player.x, player.y, true);
    for (int y = 0; y < level.sizey; y++)
        for (int x = 0; x < level.sizex; x++)
            if (is_stair(level.loc[y][x]) && !seen[y * level.sizex + x])
                out += "staircase " + std::to_string(level.loc[y][x].state) + " at " +
                       std::to_string(x) + "," + std::to_string(y) + " cut off; ";

    for (const _levmonster *m = level.monsters; m; m = m->next) {
        const std::string at = std::to_string(m->x) + "," + std::to_string(m->y);
        if (!level_square(&level, m->x, m->y) || !ispassable(&level, m->x, m->y))
            out += "creature in rock at " + at + "; ";
        // A special character is placed before the staircases; arriving moves it aside.
        if (m->x == player.x && m->y == player.y && !m->special)
            out += "creature under the player at " + at + "; ";
        for (const _levmonster *o = m->next; o; o = o->next)
            if (o->x == m->x && o->y == m->y)
                out += "two creatures at " + at + "; ";
    }
    for (const invnode *n = level.items.first; n; n = n->next)
        if (!level_square(&level, n->x, n->y) || !ispassable(&level, n->x, n->y))
            out += "item in rock at " + std::to_string(n->x) + "," + std::to_string(n->y) + "; ";
    return out;
}

struct DungeonLevels : ::testing::Test {
    level_type level{};
    void TearDown() override { freelevel(&level); }
};

} // namespace

TEST_F(DungeonLevels, EveryLevelOfEveryDungeonCanBeEnteredAndLeft)
{
    for (const auto &dungeon : gentest::every_dungeon)
        for (_dungeonleveldef *d = dungeon.chain; d->name; d++)
            for (uint32_t s = 1; s <= 60; s++) {
                SCOPED_TRACE(std::string(dungeon.name) + " level " + std::to_string(d->level) +
                             " seed " + std::to_string(s));
                freelevel(&level);
                level = level_type{};
                player.dungeon = dungeon.entrance;
                player.dlevdef = d;
                player.arrival = d->up ? STAIR_DOWN : STAIR_OUT;
                seed(s * 104729);
                ASSERT_TRUE(createlevel(&level));
                ASSERT_EQ(level_problems(level, *d), "");
            }
}
