// Melee blows: the chance of a hit, the damage, the wear of weapons and what a kill gives.
#include "creatures/combat.h"

#include <cctype>
#include <cstdio>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "creatures/behaviour.h"
#include "creatures/damage.h"
#include "creatures/quest.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/experience.h"
#include "player/itembonus.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/text.h"
#include "world/items_upkeep.h"
#include "world/state/level.h"

// The null entry marks the end; player_hitwall relies on it to start again.
const char *const wallhitmsg[6] = {"Bonk!", "Kilk!", "Wham!", "Zabam!", "Ouch.", nullptr};

namespace {

// Base cost of one blow, for player and creatures alike. Each hand that strikes pays it
// separately, after calc_time has applied speed and tactic.
constexpr int MELEE_TIME = 600;

bool melee_category(const _Sitemdata *item)
{
    return item && (item->category == CAT_ONEHANDED || item->category == CAT_TWOHANDED);
}

const _Sitemdata *slot_item(const _Tequipslot &slot)
{
    return slot.item ? &slot.item->item : nullptr;
}

// What the hit chance needs from either side, so that player and creature go through one formula.
// The pointers lead into the fighter's own data and are meant for immediate use.
struct fighter_stats {
    int luck;
    int tactic;
    const _skillnode *skills;
    const _Tequipslot *equip;
};

// The result indexes the tactics table, so a value out of range falls back to the normal tactic
// instead of reading outside it.
int clamp_tactic(int t)
{
    return t >= 0 && t < TACTIC_END ? t : int{TACTIC_NORMAL};
}

// Null stands for the player, for the attacker as well as for the defender.
fighter_stats stats_of(const _levmonster *c)
{
    if (!c)
        return {get_stat(&player.stats[STAT_LUC]), clamp_tactic(player.tactic), player.skills, player.equip};
    return {get_stat(&c->stat[STAT_LUC]), clamp_tactic(c->tactic), c->skills, c->equip};
}

int tactic_of(const _levmonster *c)
{
    return clamp_tactic(c ? c->tactic : player.tactic);
}

int speed_of(const _levmonster *c)
{
    return get_stat(c ? &c->stat[STAT_SPD] : &player.stats[STAT_SPD]);
}

void upper_first(char *text)
{
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char. An
    // empty text stays empty.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

} // namespace

// The result tells whether a hand holds something, the flags which hands can strike. They can
// differ: a bow in the right hand and an empty left give true with both flags false, and the
// attack functions then fight unarmed.
bool decide_meleeweapon(const _Tequipslot *slots, bool &left, bool &right)
{
    left = right = false;
    if (!slots)
        return false;
    const _Sitemdata *r = slot_item(slots[EQ_RIGHTHAND]);
    const _Sitemdata *l = slot_item(slots[EQ_LEFTHAND]);
    if (!r && !l)
        return false;
    if (r) {
        // A two-handed weapon settles the matter, and the left slot is not looked at.
        if (r->category == CAT_TWOHANDED) {
            right = true;
            return true;
        }
        if (r->category == CAT_ONEHANDED)
            right = true;
        if (!l)
            return true;
    }
    if (melee_category(l))
        left = true;
    return true;
}

// Chance in percent. With skill 40, luck 12 against 10, hitmod 5, parry skill 30, a part penalty
// of 10 and no tactic effects: 40 + 2 + 5 - 15 - 20 = 12. It is never below 5, but it has no upper
// limit and can pass 100.
int calculate_meleehit(const _Sitemdata *weapon, _levmonster *attacker, _levmonster *defender, int part)
{
    const fighter_stats a = stats_of(attacker);
    const fighter_stats d = stats_of(defender);
    bool dl, dr;
    decide_meleeweapon(d.equip, dl, dr);

    int skillno = -1, bonus = 0;
    if (!weapon) {
        // Relies on the order of the categories: those up to missile weapons use the item type as
        // the number of the weapon skill. Other items leave skillno at -1, so they bring neither
        // skill nor material bonus.
        skillno = SKW_WEAPONLESS;
    } else if (weapon->category <= CAT_MISSILEWEAPON) {
        skillno = static_cast<int>(weapon->type);
        if (const _Tmaterial *m = item_material(weapon->material))
            bonus = m->hitmod;
    }

    // A defender with a weapon in each hand parries with the right one alone; one without a melee
    // weapon does not parry.
    const _Sitemdata *parry_item = dr ? slot_item(d.equip[EQ_RIGHTHAND]) : dl ? slot_item(d.equip[EQ_LEFTHAND]) : nullptr;
    int parry = 0;
    if (melee_category(parry_item))
        parry = skill_check(d.skills, SKILLGROUP_WEAPON, static_cast<int>(parry_item->type));

    const int skill = skillno >= 0 ? skill_check(a.skills, SKILLGROUP_WEAPON, skillno) : 0;
    const _Tnpcrace *race = fighter_of(defender).race;
    // The part should come from melee_choosepart, because for a part the race lacks this field
    // holds the PART_ABSENT marker, not a real penalty.
    const int penalty = race && part >= 0 && part < BP_LIVING ? race->hitpenalty[part] : 0;
    int chance = skill + (a.luck - d.luck) + bonus - parry / 2 - 2 * penalty + tactics[a.tactic].hit -
                 tactics[d.tactic].dodge;
    return chance < 5 ? 5 : chance;
}

// Fists train the weaponless skill. Items beyond the weapon categories teach nothing, matching the
// lookup in calculate_meleehit.
void melee_learnskills(_skillnode **skills, const _Sitemdata *weapon, int marks)
{
    if (weapon && weapon->category > CAT_MISSILEWEAPON)
        return;
    const int number = weapon ? static_cast<int>(weapon->type) : SKW_WEAPONLESS;
    skill_modify_raise(skills, SKILLGROUP_WEAPON, number, marks, 5);
}

// Draws from the parts the race has, so a creature without hands is struck on one of three. With
// no race known all five count. A result of -1 means there is nothing to strike, and callers must
// give up the blow.
int melee_choosepart(_levmonster *defender)
{
    const _Tnpcrace *race = fighter_of(defender).race;
    int parts[BP_LIVING];
    int count = 0;
    for (int p : {BP_HEAD, BP_LHAND, BP_RHAND, BP_BODY, BP_LEGS})
        if (!race || race->hitpenalty[p] != PART_ABSENT)
            parts[count++] = p;
    if (count == 0)
        return -1;
    return parts[RANDU(static_cast<uint16_t>(count))];
}

void player_meleeattack(level_type *level, _levmonster *creature)
{
    if (!level || !creature)
        return;
    // The question is asked for a peaceful creature standing in light; in the dark the blow falls
    // without warning. Declining costs no time.
    if (!(creature->info.status & ST_HOSTILE) && haslight(level, creature->x, creature->y)) {
        char name[MONSTER_NAMESIZE];
        monster_sprintf(name, sizeof name, creature, false, false);
        char question[MONSTER_NAMESIZE + 20];
        std::snprintf(question, sizeof question, "Really attack %s", name);
        if (!confirm_yn(question, false, true))
            return;
    }
    bool left, right;
    decide_meleeweapon(player.equip, left, right);
    // Worked out once and charged for each hand, before the blow is struck, so a miss costs as
    // much as a hit.
    const int16_t t = calc_time(speed_of(nullptr), MELEE_TIME, player.tactic);
    if (left) {
        player.timer = static_cast<int16_t>(player.timer - t);
        const _Sitemdata &w = player.equip[EQ_LEFTHAND].item->item;
        const int damage = throwdice(w.dice[0], w.dice[1], w.dbonus);
        // True means the creature is dead, so it must not be touched again and the right hand
        // stays idle.
        if (player_meleeinner(level, &player.equip[EQ_LEFTHAND], damage, creature))
            return;
    }
    if (right) {
        // The second blow needs time left over: with 1000 on the timer and 600 per blow, the left
        // leaves 400 and the right is not struck.
        if (player.timer - t < 1)
            return;
        player.timer = static_cast<int16_t>(player.timer - t);
        // The left blow may have thrown away a broken weapon; the right hand's is its own.
        if (!player.equip[EQ_RIGHTHAND].item)
            return;
        const _Sitemdata &w = player.equip[EQ_RIGHTHAND].item->item;
        const int damage = throwdice(w.dice[0], w.dice[1], w.dbonus);
        player_meleeinner(level, &player.equip[EQ_RIGHTHAND], damage, creature);
        return;
    }
    // No usable melee weapon in either hand, even if one of them holds something else. Bare hands
    // deal 2 to 4 points, and the null slot means nothing wears out.
    if (!left) {
        player.timer = static_cast<int16_t>(player.timer - t);
        const int damage = throwdice(2, 2, 0);
        msg.newmsg("Hand attack!", C_RED);
        player_meleeinner(level, nullptr, damage, creature);
    }
}

// Resolves one blow of the player, with the damage already rolled by the caller. True is returned
// for a kill alone; a miss, a harmless hit and a broken weapon all give false.
bool player_meleeinner(level_type *level, _Tequipslot *slot, int damage, _levmonster *creature)
{
    if (!creature)
        return false;
    _Sitemdata *weapon = nullptr;
    if (slot && slot->item) {
        invnode *node = slot->item;
        weapon = &node->item;
        // Wear comes before the hit roll, so misses age the weapon too. If it breaks now, the blow
        // is lost.
        if (age_weapon(weapon, get_stat(&player.stats[STAT_LUC]), true) == WEAR_GONE) {
            // Read before the removal, because `weapon` points into the node that is about to
            // leave the inventory.
            const bool light = weapon->category == CAT_LIGHT;
            inv_removeitem(&player.inv, player.equip, node, -1);
            // Gone from the hand, it lends neither attributes nor armour nor light any more.
            calculate_itembonus(nullptr);
            GAME_NOTIFYFLAGS |= NOTIFY_ALLSTATUS;
            if (light)
                player.light = player_equippedlight();
            return false;
        }
    }
    const int part = melee_choosepart(creature);
    if (part < 0)
        return false;
    const int chance = calculate_meleehit(weapon, nullptr, creature, part);
    const int roll = RANDU(100);
    // The tactic's share is added before the critical check and is therefore doubled with the
    // rest: 6 rolled and 2 from the tactic make 16. A cautious tactic can bring the damage down to
    // 0, not below.
    damage += tactics[tactic_of(nullptr)].dam;
    if (damage < 0)
        damage = 0;
    // The roll runs from 0 to 99, so a chance of 5 hits on 0 to 4, five times in a hundred.
    if (chance < roll + 1) {
        msg.newmsg("You miss.", C_WHITE);
        return false;
    }
    int marks = 1;
    // A quarter of the skill is the chance in percent: skill 40 makes one hit in ten critical.
    // Such a hit also earns four marks of practice instead of one.
    if (throwdice(1, 100, 0) <= skill_check(player.skills, SKILLGROUP_GENERIC, SKG_FINDWEAKNESS) / 4) {
        marks = 4;
        msg.newmsg("That was a critical hit(2xDAM)!", C_LWHITE);
        damage *= 2;
    }
    // Practice counts for a hit even when its damage is 0.
    melee_learnskills(&player.skills, weapon, marks);
    if (damage != 0) {
        // damage_issue takes 16 bits; without the cap a huge value would wrap and could turn
        // negative.
        const int16_t d = static_cast<int16_t>(damage > INT16_MAX ? INT16_MAX : damage);
        // A result below 1 means death. The creature's level and race are still read for the
        // reward, after which the caller has to forget the pointer.
        if (damage_issue(level, creature, nullptr, DAMAGE_PLAIN, d, static_cast<uint16_t>(part), nullptr) < 1) {
            player_killedmonster(creature);
            return true;
        }
    }
    return false;
}

// Books a kill for the player: a level 4 creature of a race worth 25 gives 100 points, and one of
// unknown race gives none. The null arguments of gain_experience name the player as the one
// rewarded.
void player_killedmonster(_levmonster *creature)
{
    if (!creature)
        return;
    const _Tnpcrace *race = race_of(creature->info);
    const long exp = static_cast<long>(creature->info.level) * (race ? static_cast<long>(race->exp) : 0);
    player.kills++;
    msg.vnewmsg(C_GREEN, "(%ld exp)!", exp);
    gain_experience(nullptr, nullptr, static_cast<uint32_t>(exp));
    if (player.quests)
        quest_checkkill(&player.quests, creature);
    GAME_NOTIFYFLAGS |= NOTIFY_EXP;
}

void player_hitwall(level_type *level)
{
    (void)level;
    // Counts up before use, so the messages rotate: after index 4 comes the null entry, which
    // sends the counter back to 0. The test for a negative value must come first, since the
    // counter is used as an index.
    player.wallmsg++;
    if (player.wallmsg < 0 || !wallhitmsg[player.wallmsg])
        player.wallmsg = 0;
    // Adding 1 gives a colour from 1 to 15, leaving out 0.
    msg.newmsg(wallhitmsg[player.wallmsg], 1 + RANDU(15));
}

// The counterpart of player_meleeattack, paid from the creature's energy. A null defender is the
// player, and a creature cannot strike itself.
void monster_meleeattack(level_type *level, _levmonster *creature, _levmonster *defender)
{
    if (!level || !creature || creature == defender)
        return;
    bool left, right;
    decide_meleeweapon(creature->equip, left, right);
    const int16_t t = calc_time(speed_of(creature), MELEE_TIME, creature->tactic);
    if (left) {
        creature->energy = static_cast<int16_t>(creature->energy - t);
        // Here true means the blow did damage, not that it killed. The defender may be dead by
        // now, so the right hand strikes only if the left one missed or did no harm.
        if (monster_meleeinner(level, creature, &creature->equip[EQ_LEFTHAND], defender))
            return;
    }
    if (right) {
        // As with the player, the right hand needs energy left over after paying for its blow.
        if (creature->energy - t < 1)
            return;
        creature->energy = static_cast<int16_t>(creature->energy - t);
        monster_meleeinner(level, creature, &creature->equip[EQ_RIGHTHAND], defender);
        return;
    }
    if (!left) {
        creature->energy = static_cast<int16_t>(creature->energy - t);
        monster_meleeinner(level, creature, nullptr, defender);
    }
}

// Resolves one blow from roll to reward. False covers a miss, a hit without damage and a defender
// with nothing to strike; true means damage was dealt, deadly or not.
bool monster_meleeinner(level_type *level, _levmonster *creature, _Tequipslot *slot, _levmonster *defender)
{
    if (!level || !creature)
        return false;
    const _Sitemdata *weapon = slot && slot->item ? &slot->item->item : nullptr;
    const _Tnpcrace *race = race_of(creature->info);
    // Unarmed creatures strike with the natural attack of their race. Without a known race the
    // roll is 0, leaving what the tactic and a hard hit add.
    int damage = weapon ? throwdice(weapon->dice[0], weapon->dice[1], weapon->dbonus)
                        : race ? throwdice(race->attdice[0], race->attdice[1], race->attbonus) : 0;
    // The name is taken before the blow, while the defender is sure to exist.
    char dname[MONSTER_NAMESIZE];
    if (defender)
        monster_sprintf(dname, sizeof dname, defender, false, true);
    else
        std::snprintf(dname, sizeof dname, "you");
    const int part = melee_choosepart(defender);
    if (part < 0)
        return false;
    const int chance = calculate_meleehit(weapon, creature, defender, part);
    const int roll = throwdice(1, 100, 0);
    damage += tactics[tactic_of(creature)].dam;
    if (damage < 0)
        damage = 0;
    const bool seen = monster_seen(level, creature);
    char aname[MONSTER_NAMESIZE];
    // An attacker out of sight stays anonymous in the messages.
    if (seen)
        monster_sprintf(aname, sizeof aname, creature, true, true);
    else
        std::snprintf(aname, sizeof aname, "It");
    if (roll > chance) {
        // A fight between creatures is reported when the attacker is seen; a miss against the
        // player is reported in either case.
        if (defender) {
            if (seen)
                msg.vnewmsg(C_WHITE, "%s misses %s.", aname, dname);
        } else {
            msg.vnewmsg(C_WHITE, "%s misses your %s.", aname, body_parts[part].name);
        }
        return false;
    }
    const char *adverb = "";
    // The upper end of the successful rolls counts as a hard hit: with a chance of 50 these are
    // 48, 49 and 50. It adds 2 to 6 points after the floor at 0, so even a blow weakened to
    // nothing can still hurt.
    if (roll > 0.95 * chance) {
        adverb = " hard";
        damage += throwdice(2, 3, 0);
    }
    const char *verb = "hits";
    // Animals get a verb from their race's attack, biting before kicking; everyone else hits.
    if ((creature->info.flags & RACE_ANIMAL) && race) {
        if (race->attack & ATT_BITE)
            verb = "bites";
        else if (race->attack & ATT_KICK)
            verb = "kicks";
    }
    if (damage == 0) {
        if (defender) {
            if (seen)
                msg.vnewmsg(C_WHITE, "%s %s the %s of %s with no damage.", aname, verb, body_parts[part].name, dname);
        } else {
            msg.vnewmsg(C_WHITE, "%s %s your %s with no damage.", aname, verb, body_parts[part].name);
        }
        return false;
    }
    char text[3 * MONSTER_NAMESIZE];
    if (!defender) {
        std::snprintf(text, sizeof text, "%s %s you%s.", aname, verb, adverb);
    } else {
        if (seen)
            std::snprintf(text, sizeof text, "%s %s %s%s.", aname, verb, dname, adverb);
        else
            std::snprintf(text, sizeof text, "Something is fighting here.");
        // Fights among creatures are announced for about one blow in five, which keeps the message
        // list short. The position is passed along so that distance can decide between the text
        // and the noise.
        if (RANDU(100) + 1 > 80)
            msg.add_dist(level, creature->x, creature->y, text, C_RED, "You hear angry noises!", C_WHITE);
    }
    upper_first(text);
    if (!defender) {
        // The end of the game names what killed the player; a blow would leave it empty.
        char killer[MONSTER_NAMESIZE];
        // Names the creature even when it was unseen, where the message above says no more than
        // "It".
        monster_sprintf(killer, sizeof killer, creature, false, false);
        std::snprintf(player_killer, sizeof player_killer, "%s", killer);
    }
    const int16_t d = static_cast<int16_t>(damage > INT16_MAX ? INT16_MAX : damage);
    // Below 1 the defender is dead and the attacker collects the reward, which also clears its
    // target. A null defender is passed on as the player.
    if (damage_issue(level, defender, creature, DAMAGE_PLAIN, d, static_cast<uint16_t>(part), text) < 1)
        monster_gainedexperience(level, creature, defender);
    return true;
}
