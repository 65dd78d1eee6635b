// The player record and what it owns.
#include "core/base/memory.h"
#include "core/base/session.h"
#include "creatures/state/conditions.h"
#include "creatures/state/path.h"
#include "creatures/state/quest_log.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "player/state/skills.h"

playerinfo player;

void freeall_player()
{
    inv_removeall(&player.inv, player.equip);
    skill_removeall(&player.skills);
    cond_removeall(&player.conditions);
    quest_removeall(&player.quests);
    path_clear(&player.path);
    mem_clear(&player, sizeof player);
}

SESSION_PART(player, [] { session_renew(player); }, freeall_player);
