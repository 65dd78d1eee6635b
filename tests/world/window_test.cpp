// The map window on levels of every dungeon built from many seeds, checked after every step:
// its origin lies on the level with the player inside it and his place in it agreeing with it,
// a redraw leaves it where it is, and a step straight back after it moved does not move it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "creatures/spell_cast.h"
#include "gen_testutil.h"
#include "support/window_rules.h"
#include "world/display.h"
#include "world/movement.h"

using namespace gentest;

namespace {

struct Origin {
    int x, y;
    bool operator==(const Origin &) const = default;
};

Origin origin()
{
    return {player.viewx, player.viewy};
}

// The rules after a redraw too: it draws from the origin and must not move it.
std::string problems_with_redraw(level_type &level)
{
    std::string out = window_problems(level);
    const Origin before = origin();
    do_redraw(&level);
    if (origin() != before)
        out += "a redraw moved the origin from " + std::to_string(before.x) + "," + std::to_string(before.y) +
               " to " + std::to_string(player.viewx) + "," + std::to_string(player.viewy) + "; ";
    return out + window_problems(level);
}

// Walks on in one direction until blocked, then turns at random, stepping back once wherever
// the window moved; the first broken rule, or empty.
std::string walk_problems(level_type &level, int &scrolls)
{
    std::string p = problems_with_redraw(level);
    if (!p.empty())
        return "on arrival: " + p;
    int d = 6;
    for (int step = 0; step < 600; step++) {
        const Origin before = origin();
        int tries = 0;
        while (!moveplayer(d, &level, true) && tries++ < 16) {
            d = 1 + RANDU(8);
            d += d >= 5; // 1..9 without 5
        }
        std::ostringstream where;
        where << "step " << step << " dir " << d << " to " << player.x << "," << player.y << ": ";
        if (!(p = window_problems(level)).empty())
            return where.str() + p;
        if (origin() != before) {
            scrolls++;
            const Origin moved = origin();
            if (!(p = problems_with_redraw(level)).empty())
                return where.str() + p;
            // Back to the square it came from and on again: neither moves the window. (A town
            // refuses steps into its outer rows, where a teleport may have put the player.)
            for (int back : {10 - d, d}) {
                if (!moveplayer(back, &level, true))
                    break;
                if (origin() != moved)
                    return where.str() + "the window moved from " + std::to_string(moved.x) + "," +
                           std::to_string(moved.y) + " to " + std::to_string(player.viewx) + "," +
                           std::to_string(player.viewy) + " on the step " + (back == d ? "on again" : "back");
            }
        }
        if (step % 200 == 199) {
            // Displaced somewhere else on the level.
            Ttarget self{nullptr, player.x, player.y, 0};
            spell_teleport(&level, nullptr, &self, 40);
            if (!(p = problems_with_redraw(level)).empty())
                return "after a teleport: " + p;
        }
    }
    return "";
}

} // namespace

TEST(MapWindow, KeepsItsRulesOnEveryStepOfEveryDungeon)
{
    level_type level{};
    int failures = 0, scrolls = 0;
    for (const auto &dungeon : gentest::every_dungeon)
        for (_dungeonleveldef *d = dungeon.chain; d->name; d++)
            for (uint32_t s = 1; s <= 25 && failures < 5; s++) {
                freelevel(&level);
                level = level_type{};
                player.dungeon = dungeon.entrance;
                player.dlevdef = d;
                player.arrival = d->up ? STAIR_DOWN : STAIR_OUT;
                seed(s * 7919);
                ASSERT_TRUE(createlevel(&level));
                const std::string p = walk_problems(level, scrolls);
                if (!p.empty()) {
                    failures++;
                    ADD_FAILURE() << dungeon.name << " level " << d->level << " seed " << s * 7919 << " ("
                                  << level.sizex << " x " << level.sizey << "): " << p;
                }
            }
    freelevel(&level);
    EXPECT_GT(scrolls, 1000) << "the walks must take the window along";
}
