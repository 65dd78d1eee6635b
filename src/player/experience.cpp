/*
 * Keeps the table of total experience per level and turns gained experience into levels.
 * gain_experience adds the amount to the player or to a creature, then runs that side's level
 * check against the same table. init_exptable must run first: with the table still all zero, any
 * experience would carry a level 1 player straight to 99. Experience is never spent, so the
 * entries are running totals.
 */
#include "player/experience.h"

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/session.h"
#include "creatures/state/creature.h"
#include "creatures/state/races.h"
#include "player/body.h"
#include "player/hitpoints.h"
#include "player/levelraise.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"

uint32_t expneeded[101];
// Built by init_exptable.
SESSION_PART(expneeded, [] { session_renew(expneeded); });

void init_exptable()
{
    // The 150 is only a seed. Each of the first ten steps multiplies by 1.6 and drops the
    // fraction: 240, 384, 614, 982 and so on up to 16465 at level 10.
    expneeded[0] = 150;
    for (int j = 1; j < 100; j++) {
        // From level 11 the step grows evenly, based on entry 8 (6432): level 11 costs 1.22 * 6432
        // = 7847 more, so 24312.
        if (j > 10)
            expneeded[j] = static_cast<uint32_t>((j / 50.0 + 1) * expneeded[8]) + expneeded[j - 1];
        else
            expneeded[j] = static_cast<uint32_t>(expneeded[j - 1] * 1.6);
    }
    // Cleared only after the loop, which needs the seed to build on.
    expneeded[0] = 0;
    expneeded[1] = 0;
    expneeded[100] = 0;
}

void player_checkexpneeded()
{
    // The table ends at level 100; past it there is nothing more to earn.
    int next = player.level < 100 ? player.level + 1 : 100;
    long need = expneeded[next];
    long missing = need > static_cast<long>(player.exp) ? need - static_cast<long>(player.exp) : 0;
    msg.vnewmsg(C_GREEN, "Level %d needs %ld exp points, you need %ld points!", next, need, missing);
}

void calculate_raisestats()
{
    // An unknown race rolls the human hit dice. The roll goes onto the body's maximum, and
    // calculate_hp then refills every part, so a level also heals.
    const _Tnpcrace &race = npc_races[player.race < RACE_END ? player.race : int{RACE_HUMAN}];
    const int base = player.hpslots[BP_BODY].max + throwdice(race.hpdice[0], race.hpdice[1], 0);
    calculate_hp(player.hpslots, static_cast<int16_t>(base), player.race);
    player.hp = player.maxhp = calculate_totalhp(player.hpslots);
    player.level++;
}

bool player_checklevelraise()
{
    if (player.level > 100) {
        player.level = 100;
        return false;
    }
    int j = player.level + 1;
    int raised = 0;
    // Levels are counted first because calculate_raisestats changes player.level. At level 1 with
    // 1000 experience, entries 2 to 4 (384, 614, 982) are met and 1571 is not, so three levels
    // follow. The loop ends at 99.
    while (j < 100 && player.exp >= expneeded[j]) {
        j++;
        raised++;
    }
    if (raised == 0)
        return false;
    GAME_NOTIFYFLAGS |= NOTIFY_ALLSTATUS;
    for (int k = 0; k < raised; k++) {
        msg.newmsg("LEVEL!", C_LGREEN);
        calculate_raisestats();
    }
    // Every part is whole again: a disabled limb is usable and leaves the bottom line now, not
    // only once it is hurt and heals later.
    player_checkstat(nullptr, false, true);
    msg.vaddwait(C_LGREEN, "Welcome to level %d, %s!", player.level, player.name);
    return true;
}

void gain_experience(level_type *level, _levmonster *creature, uint32_t amount)
{
    if (creature) {
        // The level is needed to place the creature's message; without one the experience is not
        // added.
        if (!level) {
            msg.addwait("Error: Level pointer NULL when calling gain_experience().", C_LRED);
            return;
        }
        creature->exp += amount;
        monster_checklevelraise(level, creature, false);
        return;
    }
    GAME_NOTIFYFLAGS |= NOTIFY_EXP;
    player.exp += amount;
    player_checklevelraise();
}
