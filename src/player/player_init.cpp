/*
 * Puts the player into the starting state of a new game. Everything is zeroed first and the fields
 * that differ are filled in after. The closing calculate_itembonus call then sets armour,
 * resistances and speed from the race, with no equipment worn yet.
 */
#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/state/conditions.h"
#include "creatures/state/path.h"
#include "creatures/state/quest_log.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "player/hitpoints.h"
#include "player/itembonus.h"
#include "player/state/classes.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "world/state/level.h"

void player_init()
{
    // Must stay first, since it wipes the whole structure.
    mem_clear(&player, sizeof player);
    my_strcpy(player.name, "Mirelund", sizeof player.name);
    my_strcpy(player.title, "the adventurer", sizeof player.title);
    player.x = 1;
    player.y = 1;
    player.scrx = 2;
    player.scry = 2;
    player.arrival = STAIR_OUT;
    player.dungeon = ENTRANCE_SANTHEL;
    player.dlevdef = dungeonlist[ENTRANCE_SANTHEL].entry;
    // An entrance without an entry level leaves dlevdef null and the depth at 1.
    player.dlevel = player.dlevdef ? player.dlevdef->level : 1;
    player.nutrition = 19200;
    player.pcolor = C_LRED;
    player.alignment = 6000;
    player.pclass = CLASS_NINJA;
    // Gives all ten attributes the same start; speed and luck are overwritten below, so those
    // lines must follow this loop.
    for (int k = 0; k < 10; k++)
        player.stats[k] = {50, 0, 0, 0, 99};

    calculate_hp(player.hpslots, npc_races[RACE_HUMAN].basehp, 0);
    // Sums the current values just filled in, so it has to follow calculate_hp.
    player.hp = player.maxhp = calculate_totalhp(player.hpslots);

    player.stats[STAT_SPD].initial = static_cast<int16_t>(DEX_SPEED[get_stat(&player.stats[STAT_DEX])] + 100);
    player.stats[STAT_SPD].max = 180;
    // Luck starts between 5 and 15, under its cap of 20.
    player.stats[STAT_LUC].initial = static_cast<int16_t>(5 + RANDU(11));
    player.stats[STAT_LUC].max = 20;
    player.sp = player.maxsp = 20;
    player.level = 1;
    player.alive = 1;
    player.wallmsg = -1;
    player.timer = PLAYER_TIMEBUDGET;
    player.sight = 8;
    player.carrybase = 75000;
    player.tactic = TACTIC_NORMAL;
    player.room = -1;
    // The clear above left the pack, the equipment, the quick skills and every list empty.

    calculate_itembonus(nullptr);
}
