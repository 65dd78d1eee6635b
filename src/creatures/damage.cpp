// Every hurt ends here: the part's armour and resistance take their share, the rest is
// announced and taken off, and what a destroyed part means follows.
#include "creatures/damage.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/table.h"
#include "creatures/behaviour.h"
#include "creatures/state/conditions.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "player/body.h"
#include "player/hitpoints.h"
#include "player/itembonus.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "world/state/level.h"

namespace {

// Damage is worked out per body part, and creatures and the player share one path because
// fighter_of gives the same view of both. A blow is first put into words against the part's
// present hit points, then subtracted, then the total is renewed and destroyed parts are dealt
// with; a surviving creature may finally grow angry or flee. Changing that order changes the words
// or lets a dead creature react. Healing has its counterpart in monster_checkbody, which lifts
// what a destroyed limb brought about, and corpses are rolled for separately.
constexpr keyed_row<int> resist_rows[] = {
    {DAMAGE_PLAIN, -1},
    {DAMAGE_FIRE, RESIST_FIRE},
    {DAMAGE_POISON, RESIST_POISON},
    {DAMAGE_COLD, RESIST_COLD},
    {DAMAGE_ELECTRIC, RESIST_ELECTRIC},
    {DAMAGE_WATER, RESIST_WATER},
    {DAMAGE_ACID, RESIST_ACID},
};
constexpr auto resist_slot = dense_table<resist_rows>();
// Keeps the table as long as the enum, so damage_resistslot may index it with any kind below
// DAMAGE_END.
static_assert(resist_slot.size() == DAMAGE_END);

const _Tnpcrace *player_race()
{
    // A race number beyond the table falls back to human, so the reference stays inside npc_races.
    return &npc_races[player.race < RACE_END ? player.race : int{RACE_HUMAN}];
}

bool lacks_part(const _Tnpcrace *race, int part)
{
    return race && part >= 0 && part < BP_LIVING && race->hitpenalty[part] == PART_ABSENT;
}

bool is_flyer(const _levmonster *creature)
{
    return creature && (creature->info.flags & RACE_FLYING);
}

bool sees(const level_type *level, const _levmonster *creature)
{
    return monster_seen(level, creature);
}

void upper_first(char *text)
{
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

// The item a hand loses: its own, or the two-handed weapon that reserves it.
invnode *held_by(_Tequipslot *equip, int slot)
{
    // For a two-handed weapon one hand holds the item and the other just names that hand in
    // `reserved`. If the right hand holds a bow and the left is lost, the left slot is empty but
    // points to the right, and the bow is what falls.
    if (equip[slot].item)
        return equip[slot].item;
    const int other = equip[slot].reserved;
    if ((other == EQ_LEFTHAND || other == EQ_RIGHTHAND) && other != slot)
        return equip[other].item;
    return nullptr;
}

void lose_hand(level_type *level, _levmonster *victim, int part)
{
    fighter_view f = fighter_of(victim);
    _hpslot &hp = f.hp[part];
    if (hp.cur >= 1)
        return;
    hp.cur = 0;
    const bool left = part == BP_LHAND;
    const int slot = body_parts[part].eqslot;
    const int cond = body_parts[part].lost_cond;
    // This runs after each hurt, so a hand already disabled must return here or its loss would be
    // announced and its condition added again. Hands the race lacks stop here too, since
    // post-generation marked them.
    if (f.equip[slot].disabled)
        return;
    f.equip[slot].disabled = LIMB_DISABLED;
    invnode *item = held_by(f.equip, slot);
    if (!victim) {
        msg.newmsg(left ? "Your left hand is disabled!" : "Your right hand is disabled!", C_RED);
        cond_add(f.conds, cond, 1);
        if (item && level) {
            // The name and category are needed after the transfer, so they are copied first and
            // don't depend on what becomes of the node.
            _Sitemdata copy = item->item;
            if (inv_transfer2inv(level, f.inv, f.equip, &level->items, item, 1, f.x, f.y)) {
                msg.vnewmsg(C_RED, "Your %s fell down.", copy.name);
                // Out of the hand, it lends neither attributes nor armour nor light.
                calculate_itembonus(nullptr);
                GAME_NOTIFYFLAGS |= NOTIFY_ALLSTATUS;
                if (copy.category == CAT_LIGHT)
                    player.light = player_equippedlight();
            }
        }
        return;
    }
    cond_add(f.conds, cond, 1);
    char name[MONSTER_NAMESIZE];
    monster_sprintf(name, sizeof name, victim, true, true);
    // For a flyer the hand parts are what keep it in the air, so losing one of them brings it
    // down; a walker gets stuck by losing its legs.
    if (is_flyer(victim)) {
        char seen[MONSTER_NAMESIZE + 40];
        std::snprintf(seen, sizeof seen, "%s drops to the ground.", name);
        msg.add_dist(level, victim->x, victim->y, seen, C_WHITE,
                     left ? "You hear a \"splat.\"." : "You hear a distant \"splat.\".", C_WHITE);
        victim->info.status |= ST_STUCK;
    }
    if (item && level) {
        char text[MONSTER_NAMESIZE + 100];
        // The sentence is built before the transfer because it reads the item's name through the
        // node. It is shown only if the item really left the hand and the creature is in sight.
        std::snprintf(text, sizeof text, "%s lost %s %s.", name, gender_of(victim->info.gender).his,
                      item->item.name);
        if (inv_transfer2inv(level, f.inv, f.equip, &level->items, item, 1, f.x, f.y)) {
            if (sees(level, victim))
                msg.newmsg(text, C_RED);
            calculate_itembonus(victim);
        }
    }
}

void lose_legs(level_type *level, _levmonster *victim)
{
    fighter_view f = fighter_of(victim);
    _hpslot &hp = f.hp[BP_LEGS];
    if (hp.cur >= 1)
        return;
    hp.cur = 0;
    const _Tbodypart &legs = body_parts[BP_LEGS];
    // Without the race test, a creature born legless would be told to fall as soon as its legs, at
    // 0 points, were checked.
    if (lacks_part(f.race, BP_LEGS) || f.equip[legs.eqslot].disabled)
        return;
    f.equip[legs.eqslot].disabled = LIMB_DISABLED;
    cond_add(f.conds, legs.lost_cond, 1);
    if (!victim) {
        msg.newmsg("Your legs are disabled!", C_RED);
        msg.newmsg("You fall to the ground.", C_LRED);
        return;
    }
    // A flyer loses the use of its legs but stays up, so it gets neither the message nor ST_STUCK.
    if (!is_flyer(victim)) {
        if (sees(level, victim)) {
            char name[MONSTER_NAMESIZE];
            monster_sprintf(name, sizeof name, victim, true, true);
            msg.vnewmsg(C_RED, "%s falls to the ground.", name);
        }
        victim->info.status |= ST_STUCK;
    }
}

} // namespace

int damage_resistslot(uint8_t kind)
{
    return kind < DAMAGE_END ? resist_slot[kind] : -1;
}

// The pointers lead into the creature or the player itself, so writing through the view changes
// the real fighter. The position is a copy and goes stale if the fighter moves.
fighter_view fighter_of(_levmonster *creature)
{
    if (!creature)
        return {player.hpslots, player.equip, &player.inv, &player.conditions, player_race(), player.x, player.y};
    return {creature->hpslot, creature->equip, &creature->inv, &creature->conds, race_of(creature->info),
            creature->x, creature->y};
}

int damage_after_armour(const _hpslot &slot, uint8_t kind, int damage)
{
    const int rs = damage_resistslot(kind);
    // Resistance is a percentage of the full blow, not of what armour leaves. With damage 50,
    // resistance 20 and armour 10, r is 10 and the part loses 50 - 10 - 10 = 30.
    const int r = rs < 0 ? 0 : static_cast<int>(damage / 100.0 * slot.resist[rs]);
    damage -= slot.ac;
    // Clamped before resistance is taken as well as after: damage 50 against armour 60 is 0 here,
    // and a resisted share of 10 then makes -10, which the last line turns into 0.
    if (damage < 0)
        damage = 0;
    damage -= r;
    return damage < 0 ? 0 : damage;
}

void damage_issue_inner(_levmonster *victim, uint8_t kind, int16_t damage, uint16_t part)
{
    if (part >= BP_LIVING)
        return;
    fighter_view f = fighter_of(victim);
    if (lacks_part(f.race, part))
        return;
    _hpslot &hp = f.hp[part];
    // The result is kept as an int and clamped at 0 before it is narrowed, so a part's hit points
    // don't go negative here.
    int cur = hp.cur - damage_after_armour(hp, kind, damage);
    hp.cur = static_cast<int16_t>(cur < 0 ? 0 : cur);
}

void damage_msg_player(int16_t damage, uint16_t part)
{
    if (part >= PART_WHOLEBODY) {
        msg.newmsg("Your whole body takes damage.", C_RED);
        return;
    }
    // This must be the value from before the blow, so the message has to come ahead of
    // damage_issue_inner. With 20 points left, a felt 12 exceeds 0.5 * 20 but not 0.8 * 20 and
    // reads as moderate; at 5 percent or less nothing is said.
    const double h = player.hpslots[part].cur;
    const char *fmt = nullptr;
    int colour = C_WHITE;
    if (damage > h) {
        fmt = "Your %s %s very badly injured!";
        colour = C_LRED;
    } else if (damage > 0.8 * h) {
        fmt = "Your %s %s severely injured!";
        colour = C_RED;
    } else if (damage > 0.5 * h) {
        fmt = "Your %s %s moderately injured!";
        colour = C_LYELLOW;
    } else if (damage > 0.2 * h) {
        fmt = "Your %s %s slightly injured!";
        colour = C_YELLOW;
    } else if (damage > 0.05 * h) {
        fmt = "Your %s %s just scratched."; // the part's own verb, not a second "is"
    }
    if (fmt)
        msg.vnewmsg(colour, fmt, body_parts[part].name, body_parts[part].verb);
}

void damage_msg_monster(const _levmonster *creature, int16_t damage, uint16_t part)
{
    if (!creature)
        return;
    char text[MONSTER_NAMESIZE + 80];
    if (part >= PART_WHOLEBODY) {
        if (monster_seen(c_level, creature)) {
            std::snprintf(text, sizeof text, "%s whole body seems to be damaged.",
                          gender_of(creature->info.gender).his);
            upper_first(text);
            msg.newmsg(text, C_RED);
        }
        return;
    }
    const double h = creature->hpslot[part].cur;
    // Thresholds are tried from the top down, and the last two branches split what is left at a
    // tenth. With 50 points, 11 is slight, 6 to 10 is minimal and 5 or less counts as not damaged.
    const char *severity;
    if (damage > h)
        severity = "very badly injured!";
    else if (damage > 0.8 * h)
        severity = "severely injured!";
    else if (damage > 0.5 * h)
        severity = "moderately injured!";
    else if (damage > 0.2 * h)
        severity = "slightly injured!";
    else if (damage <= 0.1 * h)
        severity = "not damaged!";
    else
        severity = "minimally damaged!";
    const char *pronoun =
        (creature->info.flags & RACE_ANIMAL) ? "its" : gender_of(creature->info.gender).his;
    const char *partname = is_flyer(creature) ? body_parts[part].flying_name : body_parts[part].name;
    std::snprintf(text, sizeof text, "%s %s %s %s", pronoun, partname, body_parts[part].verb, severity);
    upper_first(text);
    msg.add_dist(c_level, creature->x, creature->y, text, C_RED, nullptr, C_WHITE);
}

namespace {

// `blamed`: a creature hurt turns on the attacker, or on the player when there is none.
int issue(level_type *level, _levmonster *victim, _levmonster *attacker, uint8_t kind, int16_t damage,
          uint16_t part, const char *text, bool blamed)
{
    if (text && (!victim || monster_seen(level, victim)))
        msg.newmsg(text, C_RED);
    // The words tell what gets through the part's armour, not the blow's full weight.
    int16_t felt = damage;
    // Whole-body damage has no single part to measure against, so `felt` stays at the full amount
    // there, and the message functions don't use the number in that case.
    if (part < PART_WHOLEBODY)
        felt = static_cast<int16_t>(damage_after_armour(fighter_of(victim).hp[part], kind, damage));
    // The words compare the blow with the part's current hit points, so they must come before the
    // points are taken off below.
    if (!victim)
        damage_msg_player(felt, part);
    else
        damage_msg_monster(victim, felt, part);

    if (part < PART_WHOLEBODY) {
        damage_issue_inner(victim, kind, damage, part);
    } else {
        // Each part takes its own share of the raw blow and then applies its own armour and
        // resistance. A share of 0.5 of 21 is 10.5, which the cast cuts to 10.
        for (int p = 0; p < BP_LIVING; p++)
            damage_issue_inner(victim, kind, static_cast<int16_t>(body_parts[p].share * damage), static_cast<uint16_t>(p));
    }

    if (!victim) {
        GAME_NOTIFYFLAGS |= NOTIFY_HP;
        // player.hp is read only after this call, so the caller gets the total as it stands once
        // the consequences are settled.
        player_checkstat(level, true, true);
        return player.hp;
    }
    // The total must be renewed before the parts are checked: the check forces it to 0 for a lost
    // head or body, and summing afterwards would undo that.
    victim->hp = calculate_totalhp(victim->hpslot);
    damage_checkbodyparts(level, victim); // a lost head or body sets hp to 0
    const int hp = victim->hp;
    if (hp > 0) {
        // A named attacker draws anger whether the victim is in sight or not. With no attacker the
        // blame would go to the player, so it is laid only when the victim is seen.
        if (blamed && (attacker || monster_seen(level, victim)))
            monster_getangry(level, victim, attacker);
        monster_shouldflee(level, victim);
    }
    return hp;
}

} // namespace

int damage_issue(level_type *level, _levmonster *victim, _levmonster *attacker, uint8_t kind, int16_t damage,
                 uint16_t part, const char *text)
{
    return issue(level, victim, attacker, kind, damage, part, text, true);
}

// Having no attacker isn't enough to avoid blame, since a null attacker stands for the player; the
// false flag is what skips the anger. The victim may still flee.
int damage_issue_unblamed(level_type *level, _levmonster *victim, uint8_t kind, int16_t damage, uint16_t part)
{
    return issue(level, victim, nullptr, kind, damage, part, nullptr, false);
}

// Safe to repeat after each blow, because the limb handlers return early for limbs already
// disabled. They also run for a victim just found dead, which can therefore still drop what a
// destroyed hand held.
void damage_checkbodyparts(level_type *level, _levmonster *victim)
{
    fighter_view f = fighter_of(victim);
    for (int part : {BP_HEAD, BP_BODY}) {
        if (f.hp[part].cur < 1) {
            if (victim)
                victim->hp = 0;
            else
                player.hp = 0;
            cond_add(f.conds, COND_DEAD, 1);
        }
    }
    lose_hand(level, victim, BP_LHAND);
    lose_hand(level, victim, BP_RHAND);
    lose_legs(level, victim);
}

// The reverse of lose_hand and lose_legs: a part with hit points again gets its slot back and
// loses its condition. Items that fell are not picked up here.
void monster_checkbody(_levmonster *creature)
{
    if (!creature)
        return;
    for (int p = 0; p < BP_LIVING; p++) {
        _Tequipslot &slot = creature->equip[body_parts[p].eqslot];
        if (creature->hpslot[p].cur > 0 && slot.disabled) {
            slot.disabled = LIMB_USABLE;
            if (body_parts[p].lost_cond >= 0)
                cond_delete(&creature->conds, body_parts[p].lost_cond);
        }
    }
    // Mirrors how ST_STUCK is set. One lost hand part grounds a flyer, so both must be above 0
    // before it is freed, while for others the legs alone decide.
    const bool walks = is_flyer(creature) ? creature->hpslot[BP_LHAND].cur > 0 && creature->hpslot[BP_RHAND].cur > 0
                                          : creature->hpslot[BP_LEGS].cur > 0;
    if (walks)
        creature->info.status &= ~ST_STUCK;
}

// Each limit belongs to the heavier class: 3999 gives 5 and 4000 gives 20. From 30000 on the
// chance is itself drawn, from 31 to 100, so two calls with the same weight can differ.
int corpse_chance(uint32_t weight)
{
    if (weight < 4000)
        return 5;
    if (weight < 10000)
        return 20;
    if (weight < 30000)
        return 40;
    return 31 + RANDU(70);
}

void generate_corpse(level_type *level, _levmonster *creature)
{
    if (!level || !creature)
        return;
    const int chance = corpse_chance(creature->info.weight);
    // The roll runs from 1 to 100 and succeeds up to and including the chance, so a chance of 5
    // leaves a corpse on 1 to 5.
    if (throwdice(1, 100, 0) > chance)
        return;
    _Sitemdata corpse{};
    corpse.category = CAT_FOOD;
    corpse.type = FOOD_CORPSE;
    const char *kind = creature->info.name;
    // The length is bounded by the field, and the precision in the format below repeats it, so a
    // name that fills the field without a terminator isn't read past its end. The longest name
    // used, 33 characters, makes 40 with the suffix.
    const std::size_t len = strnlen(kind, sizeof creature->info.name);
    if (len < 34)
        std::snprintf(corpse.name, sizeof corpse.name, "%.*s corpse", static_cast<int>(len), kind);
    else
        std::snprintf(corpse.name, sizeof corpse.name, "corpse");
    // The race and special number travel with the item, so the corpse's identity doesn't depend on
    // its name, which may be the bare word.
    corpse.effect2 = creature->info.race;
    corpse.effect3 = static_cast<int16_t>(creature->special);
    corpse.effect = 90;
    corpse.weight = creature->info.weight;
    corpse.material = 0;
    invnode *n = inv_createitem(&level->items, &corpse, 1);
    if (!n) {
        msg.vnewmsg(C_LRED_BLINK, "Error: cannot generate a %s.", corpse.name);
        return;
    }
    n->x = creature->x;
    n->y = creature->y;
    // No equipment slot: the corpse lies loose at the square set above.
    n->slot = -1;
}
