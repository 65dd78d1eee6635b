// The player record and what it owns.
#include "core/base/memory.h"
#include "core/base/session.h"
#include "core/base/table.h"
#include "creatures/state/conditions.h"
#include "creatures/state/path.h"
#include "creatures/state/quest_log.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "player/state/skills.h"

// Holds the single global player record, maps attribute bytes to stats indexes, and registers the
// record with the session for renewal and release.
playerinfo player;

namespace {

constexpr keyed_row<int> base_rows[] = {
    {BASE_STR, STAT_STR}, {BASE_WIS, STAT_WIS}, {BASE_DEX, STAT_DEX}, {BASE_CON, STAT_CON}, {BASE_CHA, STAT_CHA},
    {BASE_INT, STAT_INT}, {BASE_TGH, STAT_TGH}, {BASE_LUC, STAT_LUC}, {BASE_SPD, STAT_SPD},
};

} // namespace

constexpr std::array<int, BASE_END> stat_of_base = dense_table<base_rows>();

void freeall_player()
{
    // These calls must come before mem_clear, which wipes the head pointers they need; clearing
    // first would leave the nodes unreachable.
    inv_removeall(&player.inv, player.equip);
    skill_removeall(&player.skills);
    cond_removeall(&player.conditions);
    quest_removeall(&player.quests);
    path_clear(&player.path);
    mem_clear(&player, sizeof player);
}

SESSION_PART(player, [] { session_renew(player); }, freeall_player);
