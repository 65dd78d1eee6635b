// The player's body per turn and eating.
#include "player/body.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "core/base/session.h"
#include "creatures/damage.h"
#include "creatures/state/conditions.h"
#include "creatures/state/races.h"
#include "creatures/uniques.h"
#include "items/itemlist.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "player/actions.h"
#include "player/hitpoints.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/text.h"
#include "world/state/level.h"
#include "world/turn.h"

// Looks after the player's body: each turn player_handlestatus heals, takes food away, runs the
// conditions on and checks the load, and a player who starves gets no further than the hunger
// step. Body parts hold the real hit points; player_checkstat adds them up, brings limbs back into
// use and decides on death. Eating goes the other way, from player_eat through eat_passturns to
// eat_addnutr, which raises the same nutrition value that hunger lowers. The burden check
// remembers its last inputs, so it acts only when weight or capacity has changed.
const char *const eatmsg[10] = {"munch...", "Crunsk...", "rousk...", "yam...",   "gmbh...",
                                "njam...",  "mmmm...",   "burp!...", "hjam...", "mjousk.."};

namespace {

// The load and the capacity the burden condition was last worked out for: strength from a
// wielded item or a level changes the capacity with the load unchanged.
uint32_t last_burden_weight = 0;
uint32_t last_burden_capacity = 0;

// True only for the step that falls through t, so a warning comes once and not on every turn below
// it. With t 9600, going from 9605 to 9595 is a crossing; going on from 9595 to 9585 is not.
bool crossed(int32_t before, int32_t after, int32_t t)
{
    return before >= t && after < t;
}

void set_nutrition_condition(int type)
{
    if (type < 0)
        cond_delete_group(&player.conditions, CGROUP_NUTRITION);
    else
        cond_add(&player.conditions, type, 1);
}

// Gives back at most one hit point a call, to one damaged part picked at random. The point comes
// when the gathered speed reaches what the constitution asks for, or earlier by a lucky roll on
// the healing skill.
void regenerate(level_type *level, int elapsed)
{
    int damaged[BP_LIVING];
    int count = 0;
    for (int p = 0; p < BP_LIVING; p++)
        if (player.hpslots[p].max > player.hpslots[p].cur)
            damaged[count++] = p;
    player.regen += static_cast<uint32_t>(get_stat(&player.stats[STAT_SPD]) * elapsed);
    if (count == 0) {
        // With nothing to heal the counter is emptied, so time spent in full health cannot be
        // saved up for the next wound.
        player.regen = 0;
        return;
    }
    const int con = get_stat(&player.stats[STAT_CON]);
    // Constitution is held to 0..100 because it is the index into CON_HITP.
    const int32_t need = CON_HITP[con < 0 ? 0 : con > 100 ? 100 : con];
    bool heal = player.regen >= static_cast<uint32_t>(need < 0 ? 0 : need);
    // The early chance is a quarter of the skill: a skill of 80 gives 20, and the roll must come
    // in below that.
    if (!heal)
        heal = throwdice(1, 100, 0) < skill_check(player.skills, SKILLGROUP_GENERIC, SKG_HEALING) / 4;
    if (!heal)
        return;
    // The count starts again from zero after either kind of healing, and whatever exceeded the
    // need is lost.
    player.regen = 0;
    GAME_NOTIFYFLAGS |= NOTIFY_HP;
    _hpslot &part = player.hpslots[damaged[RANDU(static_cast<uint16_t>(count))]];
    if (part.cur < part.max)
        part.cur++;
    // Brings the total up to date and lets a part that has just risen above zero be used again.
    // The alarm stays off, since a part that heals is no cause for one.
    player_checkstat(level, false, true);
}

// True when the player starved.
bool hunger(int elapsed)
{
    // Cheat mode uses up no food at all.
    if (CONFIGVARS.CHEAT)
        return false;
    const int32_t before = player.nutrition;
    player.nutrition -= elapsed;
    const int32_t after = player.nutrition;
    if (crossed(before, after, NUTRITION_FAINTING)) {
        msg.addwait("You need food badly!", C_RED);
        cond_add(&player.conditions, COND_FAINTING, 1);
    }
    if (crossed(before, after, NUTRITION_HUNGRY_STARVING)) {
        cond_add(&player.conditions, COND_STARVING, 1);
        msg.addwait("You're getting really hungry!", C_RED);
    }
    if (crossed(before, after, NUTRITION_HUNGRY)) {
        cond_add(&player.conditions, COND_HUNGRY, 1);
        msg.addwait("You're getting hungry!", C_RED);
    }
    if (crossed(before, after, NUTRITION_NORMAL))
        cond_delete_group(&player.conditions, CGROUP_NUTRITION);
    if (crossed(before, after, NUTRITION_BLOATED))
        cond_add(&player.conditions, COND_BLOATED, 1);
    if (crossed(before, after, NUTRITION_SATIATED))
        cond_add(&player.conditions, COND_SATIATED, 1);
    // Food left over means alive. At zero or less the player dies here, with the cause written to
    // player_killer for those who tell of the death later.
    if (player.nutrition > 0)
        return false;
    player.alive = 0;
    std::snprintf(player_killer, sizeof player_killer, "Starved to death");
    msg.newmsg("You died by starving to death.", C_LRED);
    cond_add(&player.conditions, COND_DEAD, 1);
    cond_add(&player.conditions, COND_FAINTED, 1);
    GAME_NOTIFYFLAGS |= NOTIFY_ALLSTATUS;
    return true;
}

// Replaces the burden condition when the load or the capacity differs from the last check. The
// group is cleared first, because a lighter load may call for no condition at all.
void burden()
{
    const uint32_t capacity = player_carrycapacity();
    if (player.inv.weight == last_burden_weight && capacity == last_burden_capacity)
        return;
    last_burden_weight = player.inv.weight;
    last_burden_capacity = capacity;
    const int type = burden_condition(player.inv.weight, capacity);
    cond_delete_group(&player.conditions, CGROUP_BURDEN);
    if (type >= 0)
        cond_add(&player.conditions, type, 1);
}

} // namespace

// Each threshold belongs to the state below it: 9600 is still hungry and 9601 is normal, 19200 is
// satiated and 19201 is bloated. The tests must run from the lowest value up.
int nutrition_condition(int32_t n)
{
    if (n <= NUTRITION_FAINTING)
        return COND_FAINTING;
    if (n <= NUTRITION_HUNGRY_STARVING)
        return COND_STARVING;
    if (n <= NUTRITION_HUNGRY)
        return COND_HUNGRY;
    if (n <= NUTRITION_NORMAL)
        return -1;
    if (n <= NUTRITION_SATIATED)
        return COND_SATIATED;
    return COND_BLOATED;
}

// The heaviest state is tested first, since a load over 98% is over the other limits too. With a
// capacity of 100000, 98001 is overloaded, 90001 strained, 75001 burdened, and exactly 75000 is
// none of them.
int burden_condition(uint32_t weight, uint32_t cap)
{
    // Worked in 64 bits, because a capacity above some 43.8 million times 98 would overflow 32.
    const uint64_t w = weight, c = cap;
    if (w > c * 98 / 100)
        return COND_OVERLOADED;
    if (w > c * 90 / 100)
        return COND_STRAINED;
    if (w > c * 75 / 100)
        return COND_BURDENED;
    return -1;
}

uint32_t player_carrycapacity()
{
    return calc_carryweight(player.stats, player.carrybase);
}

void player_updateburden()
{
    burden();
}

void player_resetburden()
{
    last_burden_weight = 0;
    last_burden_capacity = 0;
}
SESSION_PART(last_burden_weight, player_resetburden);
SESSION_PART(last_burden_capacity, player_resetburden);

void player_handlestatus(level_type *level, int elapsed)
{
    // A negative time would add food in hunger, since it is subtracted there.
    if (elapsed < 0)
        elapsed = 0;
    regenerate(level, elapsed);
    // Death by hunger ends the upkeep; a dead player's conditions and load are not worked on.
    if (hunger(elapsed))
        return;
    cond_handle(nullptr, elapsed);
    burden();
}

// Recounts the hit points from the body parts, then settles what follows from them. The alarm
// sounds only when both alarm and report are set; recovery of limbs is told in any case.
void player_checkstat(level_type *level, bool alarm, bool report)
{
    player.hp = calculate_totalhp(player.hpslots);
    bool alarmed = false;
    for (int p = 0; p < BP_LIVING; p++) {
        const _hpslot &hp = player.hpslots[p];
        const _Tbodypart &part = body_parts[p];
        // The verbs agree with the part: "your head is", "your legs are".
        const bool many = std::strcmp(part.verb, "are") == 0;
        _Tequipslot &slot = player.equip[body_parts[p].eqslot];
        // HEALTHALARM is a percentage of the part's maximum, rounded down: with 25 and a maximum
        // of 10 the limit is 2. Parts already out of use raise no alarm.
        if (CONFIGVARS.HEALTHALARM > 0 && alarm && report && !slot.disabled &&
            hp.cur <= static_cast<int>(hp.max / 100.0 * CONFIGVARS.HEALTHALARM)) {
            if (!alarmed)
                msg.newmsg("HPALARM!", C_LRED_BLINK);
            alarmed = true;
            msg.vnewmsg(C_RED, "Your %s %s in bad condition!", part.name, part.verb);
        }
        if (hp.cur > 0 && slot.disabled) {
            slot.disabled = LIMB_USABLE;
            // A negative lost_cond means that losing this part brings no condition, so there is
            // none to take away.
            if (body_parts[p].lost_cond >= 0)
                cond_delete(&player.conditions, body_parts[p].lost_cond);
            msg.vnewmsg(C_GREEN, "Your %s %s better!", part.name, many ? "look" : "looks");
        }
    }
    // In cheat mode neither the loss of limbs nor death is looked at.
    if (CONFIGVARS.CHEAT)
        return;
    damage_checkbodyparts(level, nullptr);
    // The test of alive keeps a death from being announced twice. The message prints player_killer
    // as it stands, so the cause has to be written before this call.
    if (player.hp < 1 && player.alive) {
        msg.vnewmsg(C_RED, "You die... (%s).", player_killer);
        player.alive = 0;
        cond_add(&player.conditions, COND_DEAD, 1);
    }
}

// Clears every flag of the valuables that are not in an equipment slot; worn ones keep theirs.
void player_handleitems()
{
    for (invnode *n = player.inv.first; n; n = n->next)
        if (n->item.category == CAT_VALUABLE && n->slot < 0)
            n->item.flags = 0;
}

// Each 100 of amount is worth half the item's effect: 1000 eaten at effect 60 adds 300. The sum
// stops at NUTRITION_BLOATED, and the hunger condition is set at once to suit the new value.
void eat_addnutr(const _Sitemdata *item, long amount)
{
    if (!item)
        return;
    const long add = static_cast<long>(amount * 0.5 / 100 * item->effect);
    long n = player.nutrition + add;
    if (n > NUTRITION_BLOATED)
        n = NUTRITION_BLOATED;
    player.nutrition = static_cast<int32_t>(n);
    set_nutrition_condition(nutrition_condition(player.nutrition));
}

void eat_passturns(level_type *level, _Sitemdata *item)
{
    if (!item)
        return;
    long amount;
    if (item->type == FOOD_CORPSE) {
        const int skill = skill_check(player.skills, SKILLGROUP_GENERIC, SKG_FOODGATHERING);
        // Of a corpse only a share is eaten, 3% without skill and 33% at skill 100. At skill 50, a
        // weight of 40000 yields about 7200. The skill is raised afterwards, so this meal still
        // counts with the old value.
        amount = static_cast<long>((0.003 * skill + 0.03) * item->weight);
        skill_modify_raise(&player.skills, SKILLGROUP_GENERIC, SKG_FOODGATHERING, 1, 0);
    } else {
        amount = item->weight;
    }
    // The food counts before the turns pass, so a starving player does not die of hunger over a
    // meal that would save him.
    eat_addnutr(item, amount);
    // One turn for each full 1000 and one for the start: 999 takes one turn, 7200 takes eight.
    const long turns = amount / 1000 + 1;
    for (long t = 0; t < turns && player.alive; t++) {
        player.timer = static_cast<int16_t>(
            player.timer - calc_time(get_stat(&player.stats[STAT_SPD]), 400, player.tactic));
        msg.setdelay(100);
        msg.newmsg(eatmsg[RANDU(static_cast<uint16_t>(std::size(eatmsg)))], C_WHITE);
        msg.setdelay(0);
        game_passturn(level, true, false);
    }
    msg.vnewmsg(C_WHITE, "That was worth %4.2fkg of food.", amount / 1000.0);
}

void player_eat()
{
    level_type *level = c_level;
    if (player.nutrition > NUTRITION_SATIATED) {
        msg.newmsg("You're too full to eat now.", C_WHITE);
        return;
    }
    if (!level)
        return;
    _Sinventory *source = inv_selectsource(&player.inv, &level->items, player.x, player.y, CAT_FOOD);
    if (!source) {
        msg.newmsg("Sorry, you've no food on the ground or in your backpack!", C_WHITE);
        return;
    }
    invnode *node = nullptr;
    if (source == &level->items) {
        // A single thing on the square is offered with a plain question instead of a list.
        if (inv_countitems(&level->items, -1, player.x, player.y, false) == 1) {
            invnode *only = nullptr;
            for (invnode *n = level->items.first; n && !only; n = n->next)
                if (n->x == player.x && n->y == player.y)
                    only = n;
            if (!only)
                return;
            char question[120];
            if (only->item.type == FOOD_CORPSE && only->item.category == CAT_FOOD)
                std::snprintf(question, sizeof question, "Do you really want to eat this dead %s", only->item.name);
            else
                std::snprintf(question, sizeof question, "Do you want to eat this %s", only->item.name);
            if (!confirm_yn(question, true, true))
                return;
            node = only;
        } else {
            node = inv_listitems(&level->items, "What do you want to eat?", CAT_FOOD, player.x, player.y);
        }
    } else {
        node = inv_listitems(&player.inv, "What do you want to eat?", CAT_FOOD, -1, -1);
    }
    if (!node)
        return;
    if (node->slot >= 0) {
        msg.newmsg("Please, unequip it first.", C_WHITE);
        return;
    }
    // The question above takes its item by position alone, whatever its kind, so the category is
    // tested here. It also lets eat_passturns look at the type alone to know a corpse.
    if (node->item.category != CAT_FOOD) {
        const _Tmaterial *m = item_material(node->item.material);
        msg.vnewmsg(C_LRED, "You can't eat that, for gods sake it's made out of %s.", m ? m->name : "something");
        return;
    }
    if (node->item.flags & ITEM_UNPAID) {
        msg.newmsg(item_unpaymsg[RANDU(5)], C_MAGENTA);
        return;
    }
    game_noticeevents(level);
    // Time passes while eating; the meal is copied so that whatever the turns do to the
    // lists, the item is taken from its inventory only if it is still there.
    _Sitemdata meal = node->item;
    // The copy would share the contents with the node, so it lets go of them; the node remains
    // their holder.
    meal.contents = nullptr;
    eat_passturns(level, &meal);
    if (meal.effect3 != 0)
        eat_specialmonster(level, meal.effect3);
    // After the turns node may point to nothing, so it is not followed until an owner has been
    // found for it.
    _Sinventory *owner = inv_findowner(source, node);
    if (!owner)
        return;
    // Contents go only with the last piece of a stack; otherwise the pieces that stay still need
    // them.
    if (node->item.contents && node->count <= 1)
        item_clearall(&node->item);
    inv_removeitem(owner, owner == &player.inv ? player.equip : nullptr, node, 1);
    // The burden check compares the pack's stored weight, which must follow the removal.
    if (owner == &player.inv)
        inv_calcweight(&player.inv);
}
