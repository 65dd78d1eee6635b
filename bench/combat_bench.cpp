// One melee exchange: the player's blow at a creature, with its damage dealt and its
// messages queued (nothing drawn).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/combat.h"
#include "creatures/state/creature.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "world/state/level.h"

namespace {

// Gives all five slots the same numbers, so a blow meets the same ac and pv whichever of them it
// lands on.
void fill(_hpslot *hp, int16_t each)
{
    for (int p = 0; p < 5; p++)
        hp[p] = {.cur = each, .initial = each, .max = each, .ac = 1, .pv = 0, .resist = {}};
}

// About 120 ns on the development machine.
void BM_PlayerMeleeAttack(benchmark::State &state)
{
    init_tables();
    // Reseeded on every call, so each repetition starts from the same random sequence.
    RC4RandomSetSeed(7);
    auto *level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    initlevel(level, TER_FLOOR, 20, 10);
    c_level = level;
    // The player is a global that outlives a repetition; whatever the last one left is zeroed
    // before the fields below are set.
    mem_clear(&player, sizeof player);
    for (auto &s : player.stats)
        s = {50, 0, 0, 0, 99};
    player.stats[STAT_SPD] = {100, 0, 0, 0, 180};
    player.x = 5;
    player.y = 5;
    player.tactic = TACTIC_NORMAL;
    player.alive = 1;
    fill(player.hpslots, 100);
    skill_addnew(&player.skills, SKILLGROUP_WEAPON, 2, 100);
    _Sitemdata sword{};
    std::strcpy(sword.name, "sword");
    sword.category = 0;
    sword.type = 2;
    sword.dice[0] = 2;
    sword.dice[1] = 6;
    sword.material = 5;
    sword.life = -1; // never wears: every exchange is the same kind of work
    // The node stays in player.inv; equip[5] only points at it, and its slot number matches that
    // index.
    invnode *n = inv_createitem(&player.inv, &sword, 1);
    n->slot = 5;
    player.equip[5] = {n, 1, 0, 0};

    // Zeroed memory leaves next null, so the level's creature list ends after this one.
    _levmonster *orc = static_cast<_levmonster *>(std::calloc(1, sizeof(_levmonster)));
    orc->x = 6;
    orc->y = 5;
    orc->info.race = RACE_ORC;
    std::strcpy(orc->info.name, "orc");
    orc->info.status = 0x8;
    orc->tactic = TACTIC_NORMAL;
    for (auto &s : orc->stat)
        s = {50, 0, 0, 0, 99};
    level->monsters = orc;

    for (auto _ : state) {
        // Timer and hit points are restored before each blow, so no damage carries over; 30000
        // still fits an int16_t, whose limit is 32767.
        player.timer = 1000;
        fill(orc->hpslot, 30000);
        player_meleeattack(level, orc);
        benchmark::DoNotOptimize(orc->hp);
    }
    // Unlinked first, so that freelevel below finds no pointer to the freed creature.
    level->monsters = nullptr;
    std::free(orc);
    skill_removeall(&player.skills);
    inv_removeall(&player.inv, player.equip);
    c_level = nullptr;
    freelevel(level);
    std::free(level);
}
BENCHMARK(BM_PlayerMeleeAttack)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
