/*
 * Raises creatures when their experience passes the entries of expneeded. monster_checklevelraise
 * counts the levels earned, then for each one announces it, applies monster_advancelevels and
 * moves the level up. The gains themselves never touch info.level, so another caller of
 * monster_advancelevels has to raise it.
 */
#include "player/levelraise.h"

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "player/experience.h"
#include "player/hitpoints.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "ui/message.h"

void monster_advancelevels(_levmonster *creature)
{
    if (!creature)
        return;
    for (int k = 0; k < BASE_END; k++) {
        const int s = stat_of_base[k];
        // Luck stays within 0..20, speed within 1..180 and the other attributes within 0..99.
        const int16_t max = s == STAT_LUC ? 20 : s == STAT_SPD ? 180 : 99;
        const int16_t min = s == STAT_SPD ? 1 : 0;
        set_stat_initial(&creature->stat[s], creature->info.basestat[k], max, min);
    }
    const int dex = creature->info.basestat[BASE_DEX] <= 100 ? creature->info.basestat[BASE_DEX] : 100;
    // Comes after the loop, which sets speed from its base value; the dexterity part goes on top
    // of that.
    creature->stat[STAT_SPD].initial = static_cast<int16_t>(creature->stat[STAT_SPD].initial + DEX_SPEED[dex]);

    const _Tnpcrace *race = race_of(creature->info);
    if (race) {
        // The rolls gather in basehp and maxmp from level to level. A creature without a race row
        // gets no dice but is still refilled below.
        creature->basehp = static_cast<int16_t>(creature->basehp + throwdice(race->hpdice[0], race->hpdice[1], 0));
        creature->maxmp = static_cast<int16_t>(creature->maxmp + throwdice(race->mpdice[0], race->mpdice[1], 0));
    }
    creature->mp = creature->maxmp;
    for (_skillnode *s = creature->skills; s; s = s->next)
        skill_modify_raise(&creature->skills, s->group, s->number, throwdice(2, 100, 0), 0);
    // The parts are filled anew from basehp before they are summed, so rising a level also heals
    // the creature.
    calculate_hp(creature->hpslot, creature->basehp, creature->info.race);
    creature->hp = creature->maxhp = calculate_totalhp(creature->hpslot);
}

bool monster_checklevelraise(level_type *level, _levmonster *creature, bool quiet)
{
    if (!creature)
        return false;
    if (creature->info.level >= 101) {
        creature->info.level = 100;
        return false;
    }
    int n = 0;
    // Level 99 is the highest reached by experience. A level 3 creature with 1600 experience meets
    // entries 4 (982) and 5 (1571) but not 6 (2513), so n becomes 2.
    if (creature->info.level <= 98)
        while (creature->info.level + n + 1 <= 99 && creature->exp >= expneeded[creature->info.level + 1 + n])
            n++;
    if (n == 0)
        return false;
    for (int k = 0; k < n; k++) {
        // The level pointer is used only for this message.
        if (!quiet) {
            char name[MONSTER_NAMESIZE];
            monster_sprintf(name, sizeof name, creature, true, false);
            msg.vnewdist(level, creature->x, creature->y, C_GREEN, C_GREEN, nullptr, "%s suddenly looks more powerful.",
                         name);
        }
        monster_advancelevels(creature);
        creature->info.level++;
    }
    return true;
}
