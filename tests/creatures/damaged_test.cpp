// Creatures read from damaged files: every service that names, draws or finishes them stays
// inside its tables and buffers.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/create.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "player/experience.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "world/state/level.h"

// Decodes 300 records of random bytes and passes each creature through naming, condition, body
// part and finishing code.
TEST(DamagedCreatures, ArbitraryImagesAreNamedAndFinishedSafely)
{
    init_tables();
    init_exptable();
    init_creaturetables();
    level_type level;
    mem_clear(&level, sizeof level);
    initlevel(&level, TER_FLOOR, 30, 12);
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 30; x++)
            level.loc[y][x].flags |= SQ_INVIEW;
    level_type *saved = c_level;
    // The global level points at the local one during the loop and is put back before that one is
    // freed.
    c_level = &level;
    for (uint32_t seed = 0; seed < 300; seed++) {
        // A seed per pass makes each image repeatable, so a failing one can be built again.
        RC4RandomSetSeed(seed);
        uint8_t image[LEVMONSTER_RECORD_SIZE];
        for (uint8_t &b : image)
            b = static_cast<uint8_t>(RANDU(256));
        _levmonster *m = monster_initnode(&level);
        ASSERT_TRUE(levmonster_decode(image, sizeof image, *m));
        m->next = nullptr; // the loader links it; this one stays alone in the list
        if (seed % 3 == 0) { // also on the level now and then
            // One seed in three gets a square on the 30 by 12 level, all of it in view; the rest
            // keep the decoded position.
            m->x = static_cast<int16_t>(RANDU(30));
            m->y = static_cast<int16_t>(RANDU(12));
        }
        char name[MONSTER_NAMESIZE];
        for (bool capital : {false, true})
            for (bool nameonly : {false, true}) {
                monster_sprintf(name, sizeof name, m, capital, nameonly);
                EXPECT_LT(std::strlen(name), sizeof name);
            }
        EXPECT_NE(nullptr, monster_takename(m->info));
        const int k = monster_conditionindex(m);
        EXPECT_GE(k, 0);
        EXPECT_LE(k, 9);
        race_haspart(m->info, BP_LEGS);
        // Drawn again over the full byte, so levels above 100 reach the finishing step, which must
        // bring them down to the 100 checked below.
        m->info.level = static_cast<uint8_t>(RANDU(256));
        monster_postgeneration(&level, m);
        EXPECT_LT(m->info.race, RACE_END);
        EXPECT_LE(m->info.level, 100);
        level_removemonster(&level, m);
        EXPECT_EQ(nullptr, level.monsters);
    }
    c_level = saved;
    freelevel(&level);
}
