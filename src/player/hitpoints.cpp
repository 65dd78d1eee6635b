/*
 * Derives each body part's hit points from one base value and adds the parts up. calculate_totalhp
 * sums current values, so it gives a maximum only right after calculate_hp has filled the parts.
 */
#include "player/hitpoints.h"

#include <initializer_list>

#include "creatures/state/creature.h"
#include "creatures/state/races.h"
#include "random/dice.h"

namespace {

void set_part(_hpslot &slot, int16_t hp)
{
    // Current is set along with the maximum, so earlier damage is wiped out.
    slot.cur = slot.initial = slot.max = hp;
}

} // namespace

void calculate_hp(_hpslot *hpslots, int16_t base, int race)
{
    if (!hpslots)
        return;
    if (base == 0)
        base = static_cast<int16_t>(RANDU(13) + 12);
    const _Tnpcrace *row = race >= 0 && race < RACE_END ? &npc_races[race] : nullptr;
    set_part(hpslots[BP_BODY], base);
    set_part(hpslots[BP_HEAD], static_cast<int16_t>(base * 0.5));
    // Fractions are dropped: a base of 15 gives hands and legs 11 each and the head 7. A race
    // outside the table gets 0 for these three, while body and head are always set.
    for (int part : {BP_LHAND, BP_RHAND, BP_LEGS}) {
        const bool has = row && row->hitpenalty[part] != PART_ABSENT;
        set_part(hpslots[part], has ? static_cast<int16_t>(base * 0.75) : int16_t{0});
    }
}

int16_t calculate_totalhp(const _hpslot *hpslots)
{
    if (!hpslots)
        return 0;
    int total = 0;
    for (int part = 0; part < BP_LIVING; part++)
        total += hpslots[part].cur;
    return static_cast<int16_t>(total);
}
