// Creatures and items: rating, wielding, picking up; and the reward for a kill.
#include <cstdio>

#include "core/base/colour.h"
#include "creatures/behaviour.h"
#include "creatures/missile.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/experience.h"
#include "player/itembonus.h"
#include "player/state/player.h"
#include "ui/message.h"
#include "world/state/level.h"

namespace {

// One fixed rating for all valuables, so they tie and inv_findbestitem returns the first one in
// the list.
constexpr int VALUABLE_RATING = 1000;

// A hand slot that cannot take an item: holding one, kept for a two-handed weapon, or out of use.
bool hand_taken(const _Tequipslot &slot)
{
    return slot.item || slot.reserved || slot.disabled;
}

// Checks for itself whether the player sees the creature, so callers may report a change of
// equipment without testing that first. The creature's name and `what` become the prefix of the
// item's own line.
void show_item(level_type *level, _levmonster *m, invnode *node, const char *what)
{
    if (!monster_seen(level, m))
        return;
    char name[MONSTER_NAMESIZE];
    monster_sprintf(name, sizeof name, m, true, true);
    char prefix[MONSTER_NAMESIZE + 20];
    std::snprintf(prefix, sizeof prefix, "%s %s", name, what);
    item_printinfo(&node->item, item_calcweight(&node->item), 1, prefix);
}

} // namespace

// Outside valuables the quality of the material decides: rarity 3, bonus 2 and hitmod -1 rate 4.
// Dice and item type do not count. The sum can be zero or negative, and an unknown material rates
// 0.
int monster_rateitem(const _Sitemdata *item)
{
    if (!item)
        return 0;
    if (item->category == CAT_VALUABLE)
        return VALUABLE_RATING;
    const _Tmaterial *mat = item_material(item->material);
    return mat ? mat->rarity + mat->bonus + mat->hitmod : 0;
}

invnode *inv_findbestitem(_Sinventory *inv, int category, int type)
{
    if (!inv)
        return nullptr;
    invnode *best = nullptr;
    int rating = 0;
    for (invnode *n = inv->first; n; n = n->next) {
        if (n->item.category != category)
            continue;
        if (type >= 0) {
            if (n->item.type == static_cast<uint32_t>(type))
                return n;
            continue;
        }
        const int r = monster_rateitem(&n->item);
        // The test for an empty `best` lets an item rated 0 or less win when nothing better
        // follows. The strict comparison keeps the earlier of equals: with ratings -2, 3, 3 the
        // second item is returned.
        if (!best || r > rating) {
            best = n;
            rating = r;
        }
    }
    return best;
}

// Picks what to wield: a two-handed weapon before a one-handed one, and a launcher from the pack
// before both if its ammunition could be readied. Ratings compare items within one category, not
// across them. False means that nothing had to change or nothing was found.
bool monster_useitems(level_type *level, _levmonster *m)
{
    if (!m)
        return false;
    invnode *bow = inv_findbestitem(&m->inv, CAT_MISSILEWEAPON, -1);
    invnode *weapon = inv_findbestitem(&m->inv, CAT_TWOHANDED, -1);
    if (!weapon)
        weapon = inv_findbestitem(&m->inv, CAT_ONEHANDED, -1);
    if (bow && bow->slot < 0 && (bow->item.type == WPN_BOW || bow->item.type == WPN_CROSSBOW)) {
        const int ammo = bow->item.type == WPN_BOW ? WPN_ARROW : WPN_BOLT;
        // Without readied ammunition the launcher stays in the pack and the weapon is wielded.
        if (ready_newmissile(&m->inv, m->equip, CAT_AMMO, ammo))
            weapon = bow;
    }
    // A slot of 0 or more means the chosen weapon is already in use; going on would take it off
    // and put it on again.
    if (!weapon || weapon->slot >= 0)
        return false;
    monster_equip(level, m, weapon);
    // Needed whatever monster_equip answered: it may have emptied a hand before it refused, and
    // the attributes must follow what is really worn.
    calculate_itembonus(m);
    return true;
}

// Puts a weapon into the right hand, or a one-handed one into the left when the right is taken.
// Other categories are refused. It does not recompute the bonuses; monster_useitems does that
// after the call.
bool monster_equip(level_type *level, _levmonster *m, invnode *node)
{
    if (!m || !node)
        return false;
    // From here on the slot and the node's slot number belong to the node returned by the split,
    // which need not be the one passed in.
    invnode *one = inv_splitpile(&m->inv, node);
    if (!one)
        return false;
    _Tequipslot &left = m->equip[EQ_LEFTHAND], &right = m->equip[EQ_RIGHTHAND];
    int hand = EQ_RIGHTHAND;
    const uint8_t cat = one->item.category;
    if (cat == CAT_TWOHANDED || cat == CAT_MISSILEWEAPON) {
        // A true result from monster_unequip is a refusal. The right hand is emptied first, so a
        // cursed item in the left can stop the change after the right has already been cleared.
        if ((right.item && monster_unequip(level, m, right.item)) || (left.item && monster_unequip(level, m, left.item)))
            return false;
        // A hand out of use or lacking holds nothing, so no weapon for two.
        if (right.disabled || left.disabled)
            return false;
    } else if (cat == CAT_ONEHANDED) {
        if (hand_taken(right)) {
            if (hand_taken(left))
                return false;
            hand = EQ_LEFTHAND;
        }
    } else {
        return false;
    }
    _Tequipslot &slot = m->equip[hand];
    slot.item = one;
    slot.used = 1;
    one->slot = static_cast<int16_t>(hand);
    // The item sits in the right hand alone; this mark makes hand_taken refuse the left one for a
    // second weapon.
    if (cat == CAT_TWOHANDED || cat == CAT_MISSILEWEAPON)
        left.reserved = EQ_RIGHTHAND;
    show_item(level, m, one, "just equipped");
    return true;
}

bool monster_unequip(level_type *level, _levmonster *m, invnode *node)
{
    // The slot range is tested because the number indexes the equipment array below. Null
    // arguments and items lying in the pack also count as not put away.
    if (!m || !node || node->slot < 0 || node->slot >= EQUIP_SLOTS || (node->item.flags & ITEM_CURSED))
        return true;
    show_item(level, m, node, "unequipped");
    // The node's slot number is still needed for this call, so it is reset to -1 afterwards.
    inv_clearequipslot(&m->inv, m->equip, node->slot);
    node->slot = -1;
    return false;
}

// Moves an item from the level's floor into the creature's inventory. Animals pick up nothing, and
// unpaid goods are left alone by all. After a successful transfer the creature at once considers
// wielding something better.
bool monster_get(level_type *level, _levmonster *m, invnode *node)
{
    if (!level || !m || !node || (m->info.flags & RACE_ANIMAL) || (node->item.flags & ITEM_UNPAID))
        return false;
    if (!inv_transfer2inv(level, &level->items, nullptr, &m->inv, node, -1, 0, 0))
        return false;
    if (monster_seen(level, m)) {
        char name[MONSTER_NAMESIZE];
        monster_sprintf(name, sizeof name, m, true, true);
        msg.vnewmsg(C_WHITE, "%s just took something.", name);
    }
    monster_useitems(level, m);
    return true;
}

// The reward is the victim's level times the experience value of its race: level 3 at 20 per level
// gives 60. An unknown race gives 0. The victim is read here, so the call must come before its
// memory is released.
void monster_gainedexperience(level_type *level, _levmonster *killer, const _levmonster *victim)
{
    if (!killer)
        return;
    const unsigned lvl = victim ? victim->info.level : player.level;
    const unsigned race = victim ? victim->info.race : player.race;
    const uint32_t per_level = race < static_cast<unsigned>(RACE_END) ? npc_races[race].exp : 0;
    gain_experience(level, killer, lvl * per_level);
    // The target may be the victim that just died, so the pointer must not outlive the fight.
    // Clearing both states also ends the killer's hostility, not merely its chase.
    killer->target = nullptr;
    killer->info.status &= ~(ST_HOSTILE | ST_FLEEING);
}
