// The creatures' turn: energy, noticing, turning hostile, fleeing, stepping, healing, dying.
// The order of the random draws is part of what a seed reproduces.
#include "creatures/behaviour.h"

#include <cstdlib>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/direction.h"
#include "core/base/globals.h"
#include "creatures/combat.h"
#include "creatures/damage.h"
#include "creatures/missile.h"
#include "creatures/quest.h"
#include "creatures/state/conditions.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/path.h"
#include "creatures/state/races.h"
#include "creatures/uniques.h"
#include "player/hitpoints.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "ui/message.h"
#include "world/doors.h"
#include "world/items_upkeep.h"
#include "world/shop.h"
#include "world/state/level.h"
#include "world/traps.h"
#include "world/turn.h"
#include "world/vision.h"

namespace {

constexpr int SIGHT_RANGE = 10;
constexpr int ACT_ENERGY = 999;            // a creature acts while its energy is above this
// Creatures with an alignment in this range, ends included, never start a fight in
// monster_noticestuff.
constexpr int16_t PEACE_LOW = 4000, PEACE_HIGH = 8000;
constexpr uint8_t TORCH_RADIUS = 4;

int speed_of(const _levmonster *m)
{
    return get_stat(&m->stat[STAT_SPD]);
}

int cost_of(const _levmonster *m, int base)
{
    return calc_time(speed_of(m), base, m->tactic);
}

bool has_condition(const _levmonster *m, int type)
{
    for (const _condlist *c = m->conds; c; c = c->next)
        if (c->type == type)
            return true;
    return false;
}

bool seen(level_type *level, const _levmonster *m)
{
    return monster_seen(level, m);
}

void name_of(char *buf, const _levmonster *m, bool capital, bool nameonly)
{
    monster_sprintf(buf, MONSTER_NAMESIZE, m, capital, nameonly);
}

// Takes items from the creature's square until none is left or one is refused; without the stop at
// a refusal the same item could be offered for ever.
void pick_up_here(level_type *level, _levmonster *m)
{
    while (invnode *node = giveiteminfo(level, m->x, m->y))
        if (!monster_get(level, m, node))
            break;
}

void wander(level_type *level, _levmonster *m, int16_t *nx, int16_t *ny)
{
    const int d = m->wanderdir;
    // Zero or a value above 9 means no direction is set. The step leads away from a random
    // neighbouring square, and the direction that comes back is kept for the next turn.
    if (d == 0 || d > 9) {
        const int r = RANDU(9) + 1;
        m->wanderdir = static_cast<uint8_t>(monster_moveFROMtarget(level, nx, ny, m->x + move_dx[r], m->y + move_dy[r]));
        *nx = static_cast<int16_t>(clamp_to(*nx, 1, level->sizex - 2));
        *ny = static_cast<int16_t>(clamp_to(*ny, 1, level->sizey - 2));
    } else {
        // The point to move away from lies one step behind the creature, so it keeps walking in
        // direction d.
        m->wanderdir = static_cast<uint8_t>(monster_moveFROMtarget(level, nx, ny, m->x - move_dx[d], m->y - move_dy[d]));
    }
    // In open rooms a new direction next time; in corridors the walk goes on.
    if (sur_countall(level, *nx, *ny) > 4)
        m->wanderdir = 0;
}

// Corpse, dropped items, shop and quests all need the creature's data, so it is taken off the
// level last. Callers must not use m afterwards.
void die(level_type *level, _levmonster *m)
{
    char name[MONSTER_NAMESIZE] = "Something";
    if (seen(level, m)) {
        name_of(name, m, true, false);
        msg.vnewmsg(C_RED, "%s dies!", name);
    } else {
        msg.newmsg("Someone died!", C_RED);
    }
    generate_corpse(level, m);
    if (m->inv.first)
        inv_dropall(&m->inv, m->equip, level, m->x, m->y);
    if (m->info.status & ST_SHOPKEEPER)
        shopkeeper_clean(level, m);
    if (player.quests)
        quest_ownerdied(&player.quests, m);
    level_removemonster(level, m);
}

} // namespace

// Gives every creature its turns for the time passed, then room, healing, conditions, light and
// traps. A creature can leave the list on the way, so the successor is fetched before each call
// that may remove the current one.
void handle_monsters(level_type *level, int slices)
{
    if (!level)
        return;
    // The player's speed, not the creature's own, sets how fast all creatures heal.
    const int rate = get_stat(&player.stats[STAT_SPD]);
    _levmonster *m = level->monsters;
    while (m) {
        _levmonster *next = m->next;
        if (m->hp > 0) {
            for (int k = 0; k < slices; k++)
                monster_checkturn(m, level);
            monster_checkroom(level, m);
            // Read again, since the turns just taken may have changed the list behind this
            // creature.
            next = m->next;
            // True means the creature died in the check that ends the healing, so nothing below
            // may touch it.
            if (monster_regenerate(level, m, rate, slices)) {
                m = next;
                continue;
            }
            cond_handle(m, slices);
            m->light = TORCH_RADIUS;
            if (CONFIGVARS.EXTRALIGHT)
                monster_torchlos(level, m);
            const levelsquare *sq = level_square(level, m->x, m->y);
            if (sq && sq->trap != TRAP_DISARMED)
                handletrap(level, m->x, m->y, m);
        }
        next = m->next;
        // Also reached by creatures that had no hit points left on entry and so took no turn; this
        // is where they are removed.
        monster_checkstat(m, level);
        m = next;
    }
}

// One slice of time for one creature: it gains its speed as energy and acts once when that exceeds
// ACT_ENERGY. With energy 950 and speed 100 it reaches 1050 and acts; an action costing 1000
// leaves 50. At exactly 999 it still waits.
void monster_checkturn(_levmonster *m, level_type *level)
{
    if (!m || !level)
        return;
    // Energy saturates: a creature whose actions cost nothing must not wrap round to a debt.
    const int gained = m->energy + speed_of(m);
    m->energy = static_cast<int16_t>(clamp_to(gained, -32768, 32767));
    if (m->energy <= ACT_ENERGY)
        return;
    monster_noticestuff(m, level);
    if (m->special)
        act_specialmonster(m, level);
    // A result of 0 means no shot was made, and only then does the creature move; otherwise the
    // result is the energy to pay.
    int t = monster_rangedattack(level, m);
    if (t == 0) {
        if (m->info.status & ST_SHOPKEEPER)
            t = shopkeeper_move(level, m);
        else
            t = move_monster(m, level);
    }
    m->energy = static_cast<int16_t>(clamp_to(m->energy - t, -32768, 32767));
    m->turns++;
}

// Lets a creature that is not yet hostile spot an item to fetch, then the player or another
// creature to turn on. True only when it got angry.
bool monster_noticestuff(_levmonster *m, level_type *level)
{
    if (!m || !level || (m->info.status & ST_HOSTILE))
        return false;
    // Drawn on every call, whether or not a search follows, so the random sequence does not depend
    // on the conditions below. The search falls on turns divisible by 10 to 13: on turn 20 only a
    // draw of 0 starts it.
    const int r = RANDU(4);
    if (m->turns % static_cast<uint32_t>(r + 10) == 0 && m->itemx == 0 && m->itemy == 0 &&
        !(m->info.flags & RACE_ANIMAL) && !(m->info.status & ST_SHOPKEEPER)) {
        // The first visible item in list order is chosen, which need not be the nearest.
        for (invnode *it = level->items.first; it; it = it->next) {
            if (cansee(level, m->x, m->y, it->x, it->y, SIGHT_RANGE, true) > 0) {
                m->itemx = it->x;
                m->itemy = it->y;
                m->info.status |= ST_ITEM;
                break;
            }
        }
    }
    const int16_t align = m->info.align;
    if ((align >= PEACE_LOW && align <= PEACE_HIGH) || (m->info.flags & RACE_PEACEFUL))
        return false;
    if (cansee(level, m->x, m->y, player.x, player.y, SIGHT_RANGE, true) > 0) {
        // A special creature that sees the player stops here, so it does not look for a quarrel
        // with other creatures either.
        if (m->special)
            return false;
        const int d = std::abs(align - player.alignment);
        // The further apart the alignments, the likelier the anger: 1000 against 7000 differ by
        // 6000, which gives 50, and a temper of 5 makes it 55 in 100.
        if (RANDU(100) < d / 120 + m->info.temper) {
            monster_getangry(level, m, nullptr);
            return true;
        }
    }
    for (_levmonster *c = level->monsters; c; c = c->next) {
        // Creatures of the same race leave each other alone, and so do two special ones.
        if (c == m || (m->special && c->special) || c->info.race == m->info.race)
            continue;
        if (cansee(level, m->x, m->y, c->x, c->y, SIGHT_RANGE, true) <= 0)
            continue;
        const int d = std::abs(align - c->info.align);
        if (RANDU(100) < d / 120 + m->info.temper) {
            monster_getangry(level, m, c);
            return true;
        }
    }
    return false;
}

// Turns the creature hostile towards attacker, where null stands for the player. The same meaning
// holds for m->target, which move_monster reads to choose whom to chase.
void monster_getangry(level_type *level, _levmonster *m, _levmonster *attacker)
{
    if (!m)
        return;
    if (attacker == m) {
        msg.addwait("Error: monster_getangry() trying to make monster angry with itself!", C_LRED);
        return;
    }
    // A keeper angry with the player is marked himself; when another creature is to blame, that
    // creature is marked as a thief.
    if (m->info.status & ST_SHOPKEEPER) {
        if (!attacker)
            m->info.status |= ST_KEEPERANGRY;
        else
            attacker->info.status |= ST_THIEF;
    }
    // Announced only when the creature was not hostile or its enemy changes, so repeated blows do
    // not repeat the message.
    if (!(m->info.status & ST_HOSTILE) || m->target != attacker) {
        char name[MONSTER_NAMESIZE];
        name_of(name, m, true, true);
        if (!attacker) {
            msg.vnewmsg(C_RED, "%s gets angry with you!", name);
        } else if (seen(level, m) && seen(level, attacker)) {
            char other[MONSTER_NAMESIZE];
            name_of(other, attacker, false, true);
            msg.vnewmsg(C_RED, "%s gets angry with %s", name, other);
        } else {
            msg.newmsg("You hear a distant cry.", C_WHITE);
        }
    }
    m->info.status |= ST_HOSTILE;
    // The errand for an item and the planned path are dropped, so the next move goes after the
    // enemy.
    m->info.status &= ~ST_ITEM;
    m->target = attacker;
    m->tactic = TACTIC_AGGRESSIVE;
    m->itemx = m->itemy = 0;
    path_clear(&m->path);
}

// Works out one step or attack and returns its energy cost, 0 if nothing was done. The goal is the
// enemy creature, else the item it is after, else the player.
int move_monster(_levmonster *m, level_type *level)
{
    if (!m || !level)
        return 0;
    int gx = player.x, gy = player.y;
    if (m->target) {
        gx = m->target->x;
        gy = m->target->y;
    } else if (m->itemx != 0 && m->itemy != 0) {
        gx = m->itemx;
        gy = m->itemy;
    }
    // Confusion replaces the goal with a random point one step away, whether the creature then
    // chases it or flees from it.
    if (has_condition(m, COND_CONFUSED)) {
        const int r = RANDU(9) + 1;
        m->wanderdir = static_cast<uint8_t>(r);
        gx = m->x - move_dx[r];
        gy = m->y - move_dy[r];
    }

    const uint32_t status = m->info.status;
    int16_t nx = m->x, ny = m->y;
    // The order matters: a fleeing creature is usually hostile as well, and flight must win.
    if (status & ST_FLEEING)
        monster_moveFROMtarget(level, &nx, &ny, gx, gy);
    else if (status & ST_HOSTILE)
        monster_moveTOtarget(level, &nx, &ny, gx, gy, m->target == nullptr);
    else if (status & ST_ITEM)
        monster_moveTOtarget(level, &nx, &ny, gx, gy, true);
    else if (m->path)
        path_movealong(&m->path, &nx, &ny);
    else
        wander(level, m, &nx, &ny);

    const levelsquare *sq = level_square(level, nx, ny);
    if (sq && sq->type == TER_DOOR) {
        // Such an animal cannot open doors. It pays nothing and forgets its direction, so it tries
        // another way at its next turn.
        if ((m->info.flags & RACE_ANIMAL) && !(m->info.flags & RACE_USESITEMS)) {
            m->wanderdir = 0;
            return 0;
        }
        // Opening the door takes the whole action; the creature stays where it is and can walk
        // through later.
        door_open(level, nx, ny, m);
        return cost_of(m, MONSTER_ACTTIME);
    }

    int cost = 0;
    if (nx == player.x && ny == player.y) {
        if ((status & ST_HOSTILE) && !m->target) {
            monster_meleeattack(level, m, nullptr);
            return cost_of(m, MONSTER_ACTTIME);
        }
        // Set before the way round is looked for, so a creature that finds none still pays for a
        // step.
        cost = cost_of(m, MONSTER_STEPTIME);
        m->wanderdir = 0;
        nx = m->x;
        ny = m->y;
        // No free square found; the direction returned would tell only about the last one tried.
        monster_moveAROUNDtarget(level, &nx, &ny, player.x, player.y);
        if (nx == m->x && ny == m->y) {
            m->itemx = m->itemy = 0;
            m->info.status &= ~ST_ITEM;
            // Temper is added to the chance of anger in monster_noticestuff, so standing in the
            // way makes a fight likelier.
            m->info.temper++;
            if (seen(level, m)) {
                char name[MONSTER_NAMESIZE];
                name_of(name, m, false, true);
                msg.vnewmsg(C_WHITE, "You are standing on %s's way!", name);
            } else {
                msg.newmsg("Someone tries to get past of you.", C_WHITE);
            }
        }
    } else if (nx != m->x || ny != m->y) {
        if (_levmonster *c = istheremonster(level, nx, ny)) {
            // Only the chosen enemy is attacked; bumping into any other creature costs a step and
            // raises the temper.
            if ((status & ST_HOSTILE) && m->target == c) {
                monster_meleeattack(level, m, c);
                cost = cost_of(m, MONSTER_ACTTIME);
            } else {
                cost = cost_of(m, MONSTER_STEPTIME);
                m->info.temper++;
            }
            m->wanderdir = 0;
            return cost;
        }
    }

    if (!ispassable(level, nx, ny)) {
        m->wanderdir = 0;
        return cost;
    }
    // A stuck creature stays put but still pays for the step. The draw comes before the sight
    // test, so it is made whether or not the player sees the creature.
    if (!(m->info.status & ST_STUCK)) {
        m->x = nx;
        m->y = ny;
    } else if (RANDU(100) < 20 && seen(level, m)) {
        char name[MONSTER_NAMESIZE];
        name_of(name, m, true, true);
        msg.vnewmsg(C_WHITE, "%s seems unable to move!", name);
    }
    cost = cost_of(m, MONSTER_STEPTIME);
    // Tests the current flags, not the copy in status, because the errand may have been given up
    // above. Picking up replaces the price of the step instead of adding to it.
    if ((m->info.status & ST_ITEM) && m->itemx != 0 && m->itemy != 0 && m->itemx == m->x && m->itemy == m->y) {
        pick_up_here(level, m);
        m->info.status &= ~ST_ITEM;
        m->itemx = m->itemy = 0;
        cost = cost_of(m, MONSTER_ACTTIME);
    }
    return cost;
}

void monster_shouldflee(level_type *level, _levmonster *m)
{
    if (!m || (m->info.status & ST_FLEEING))
        return;
    const _hpslot &body = m->hpslot[BP_BODY], &head = m->hpslot[BP_HEAD];
    // Either wound is enough: with a body maximum of 50 the creature flees at 20 or less, with a
    // head maximum of 20 at 12 or less.
    if (!(body.cur <= 0.4 * body.max || head.cur <= 0.6 * head.max))
        return;
    m->tactic = TACTIC_VERYDEFENSIVE;
    m->info.status |= ST_FLEEING;
    if (seen(level, m)) {
        char name[MONSTER_NAMESIZE];
        name_of(name, m, true, true);
        msg.vnewmsg(C_YELLOW, "%s flees.", name);
    }
}

// Recomputes the total hit points from the body parts, ends a flight after recovery and handles
// death. True means the creature is gone and m must not be used again.
bool monster_checkstat(_levmonster *m, level_type *level)
{
    if (!m)
        return false;
    m->hp = calculate_totalhp(m->hpslot);
    const _hpslot &body = m->hpslot[BP_BODY], &head = m->hpslot[BP_HEAD];
    // Both parts must have recovered. The body has to pass 50 percent although flight starts at
    // 40, so one healed point does not end it.
    if (head.cur > 0.6 * head.max && body.cur > 0.5 * body.max && (m->info.status & ST_FLEEING)) {
        m->info.status &= ~ST_FLEEING;
        if (seen(level, m)) {
            char name[MONSTER_NAMESIZE];
            name_of(name, m, true, true);
            msg.vnewmsg(C_YELLOW, "%s looks healthier.", name);
        }
    }
    monster_checkbody(m);
    damage_checkbodyparts(level, m);
    if (m->hp >= 1 || !level)
        return false;
    die(level, m);
    return true;
}

// Heals at most one point per call, on a random damaged part. Returns the result of
// monster_checkstat, so true means the creature died.
bool monster_regenerate(level_type *level, _levmonster *m, int rate, int slices)
{
    if (!m)
        return false;
    int damaged[BP_LIVING];
    int n = 0;
    for (int part = 0; part < BP_LIVING; part++)
        if (m->hpslot[part].cur < m->hpslot[part].max)
            damaged[n++] = part;
    m->regen += static_cast<uint32_t>(rate * slices);
    // An unhurt creature saves up no healing time for later wounds.
    if (n == 0) {
        m->regen = 0;
        return false;
    }
    // Kept within 0 to 100 because it indexes CON_HITP.
    const int con = clamp_to(get_stat(&m->stat[STAT_CON]), 0, 100);
    const int healing = skill_check(m->skills, SKILLGROUP_GENERIC, SKG_HEALING);
    // Healing comes when the counter reaches the constitution's threshold, or earlier by a lucky
    // roll: a skill of 40 needs a roll below 10. No roll is made once the threshold is reached.
    if (static_cast<int64_t>(m->regen) < CON_HITP[con] && throwdice(1, 100, 0) >= healing / 4)
        return false;
    m->regen = 0;
    _hpslot &part = m->hpslot[damaged[RANDU(static_cast<uint16_t>(n))]];
    if (part.cur < part.max)
        part.cur++;
    return monster_checkstat(m, level);
}

// Stores the first room whose bounds, edges included, hold the creature, or -1 outside all rooms.
// The count is capped so that a larger roomcount cannot run past the array.
bool monster_checkroom(level_type *level, _levmonster *m)
{
    if (!level || !m)
        return false;
    const int rooms = level->roomcount < LEVEL_MAXROOMS ? level->roomcount : LEVEL_MAXROOMS;
    for (int r = 0; r < rooms; r++) {
        const _roomdef &room = level->room[r];
        if (room.x1 <= m->x && m->x <= room.x2 && room.y1 <= m->y && m->y <= room.y2) {
            m->room = static_cast<int16_t>(r);
            return true;
        }
    }
    m->room = -1;
    return false;
}
