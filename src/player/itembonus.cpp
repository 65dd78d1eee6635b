/*
 * Rebuilds what equipment does to a creature or the player. calculate_itembonus starts from the
 * race's values, sums attribute bonuses, derives speed from dexterity, then lays armour and
 * resistances on each living part through additembonus. Nothing carries over from the last call,
 * so it can be repeated after any change of equipment. player_equippedlight stands apart and only
 * reads the player's slots.
 */
#include "player/itembonus.h"

#include "core/base/globals.h"
#include "creatures/state/creature.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "player/state/stats.h"

namespace {

// Worn over every part: neck, rings, cloak, both hands, the tool.
const int every_part[] = {EQ_NECK, EQ_LEFTRING, EQ_RIGHTRING, EQ_CLOAK, EQ_LEFTHAND, EQ_RIGHTHAND, EQ_TOOL};

// Only the first count entries of slots are meant. The rest are zero, and zero is itself a valid
// equipment slot, so reading past count would add a wrong item.
struct part_slots {
    int part;
    int slots[3];
    int count;
};
const part_slots own_slots[] = {
    {BP_HEAD, {EQ_HEAD}, 1},
    {BP_LEGS, {EQ_PANTS, EQ_BOOTS, EQ_LEGS}, 3},
    {BP_BODY, {EQ_UPPERBODY, EQ_SHIRT}, 2},
    {BP_LHAND, {EQ_LEFTARM, EQ_GLOVES}, 2},
    {BP_RHAND, {EQ_RIGHTARM, EQ_GLOVES}, 2},
};

} // namespace

// Adds to what the part already holds, so the part must be reset beforehand. An empty slot changes
// nothing. Armour and protection count for any item, resistances only with ITEM_BONUS.
void additembonus(_hpslot *hpslot, const _Tequipslot *equipslot)
{
    if (!hpslot || !equipslot || !equipslot->item)
        return;
    const _Sitemdata &item = equipslot->item->item;
    hpslot->ac = static_cast<int16_t>(hpslot->ac + item.ac);
    hpslot->pv = static_cast<int16_t>(hpslot->pv + item.pv);
    if (item.flags & ITEM_BONUS)
        for (int k = 0; k < 7; k++)
            hpslot->resist[k] = static_cast<int16_t>(hpslot->resist[k] + item.resist[k]);
}

void calculate_itembonus(_levmonster *creature)
{
    _hpslot *hp = creature ? creature->hpslot : player.hpslots;
    _statpack *stat = creature ? creature->stat : player.stats;
    _Tequipslot *equip = creature ? creature->equip : player.equip;
    const int raceindex = creature ? creature->info.race : player.race;
    const _Tnpcrace *race = raceindex < RACE_END ? &npc_races[raceindex] : nullptr;

    for (int part = 0; part < BP_LIVING; part++) {
        hp[part].ac = 0;
        for (int16_t &r : hp[part].resist)
            r = 0;
    }
    // Temporary values are cleared before the items are summed, or each call would add the same
    // bonuses again.
    for (int k = 0; k <= STAT_SPD; k++)
        stat[k].temp = 0;
    for (int slot = 0; slot < EQUIP_SLOTS; slot++) {
        const invnode *node = equip[slot].item;
        if (!node || !(node->item.flags & ITEM_BONUS))
            continue;
        for (int k = 0; k < BASE_END; k++)
            stat[stat_of_base[k]].temp = static_cast<int16_t>(stat[stat_of_base[k]].temp + node->item.statbonus[k]);
    }
    // Dexterity is read only after the item bonuses are in, then held to 0..100 because it indexes
    // DEX_SPEED.
    int dex = get_stat(&stat[STAT_DEX]);
    dex = dex < 0 ? 0 : (dex > 100 ? 100 : dex);
    // Speed is assigned afresh, not added to, so repeated calls don't pile up. Without a race row
    // the base is 100.
    stat[STAT_SPD].initial = static_cast<int16_t>((race ? race->basestat[BASE_SPD] : 100) + DEX_SPEED[dex]);

    // With race armour 1, a cloak of 2 and gloves of 3, the head ends at 3 and each hand at 6: the
    // cloak counts on every part, the gloves in full on both hands.
    for (int part = 0; part < BP_LIVING; part++) {
        hp[part].ac = race ? race->ac : 0;
        hp[part].pv = 0;
        for (int k = 0; k < 7; k++)
            hp[part].resist[k] = race ? race->resist[k] : 0;
        for (int slot : every_part)
            additembonus(&hp[part], &equip[slot]);
    }
    for (const part_slots &p : own_slots)
        for (int k = 0; k < p.count; k++)
            additembonus(&hp[p.part], &equip[p.slots[k]]);
}

int player_equippedlight()
{
    // Lights don't add up: effects 3 and 5 give 5, and a light of effect 0 still leaves 1.
    int light = 1;
    for (const _Tequipslot &slot : player.equip)
        if (slot.item && slot.item->item.category == CAT_LIGHT && slot.item->item.effect > light)
            light = slot.item->item.effect;
    return light;
}
