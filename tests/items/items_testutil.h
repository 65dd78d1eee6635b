#pragma once
// Small set-up for item tests: counted tables, fresh scroll kinds, a player of known Luck.
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "items/state/scrolls.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "random/dice.h"

inline void items_setup(int luck = 0, uint32_t seed = 1)
{
    RC4RandomSetSeed(seed);
    mem_clear(&player.stats[STAT_LUC], sizeof player.stats[STAT_LUC]);
    player.stats[STAT_LUC].initial = static_cast<int16_t>(luck);
    player.stats[STAT_LUC].max = 100;
    player.stats[STAT_LUC].min = 0;
    inititems();
}

// One item of a template row, individualised by nothing.
inline _Sitemdata template_item(const _Sitemdata &row, uint32_t flags = 0)
{
    _Sitemdata it = row;
    it.flags |= flags;
    return it;
}
