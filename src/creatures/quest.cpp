// Quests being taken, solved, failed and paid; the log the player reads.
#include "creatures/quest.h"

#include <cstdio>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "player/experience.h"
#include "player/state/player.h"
#include "storage/directories.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "ui/viewer.h"
#include "world/state/level.h"

namespace {

// Each quest the player has taken is a node in a linked list, and its progress is a set of flag
// bits that this code only adds to. quest_add creates the node. A kill goes through
// quest_checkkill, which calls quest_complete and, for rows with autoreward, quest_reward, while
// the death of a giver marks open quests as failed. quest_showall turns the same list into a
// temporary text file for the viewer.
const char QUEST_FILE[] = "quests.tmp";

const char *dungeon_name(unsigned index)
{
    return index < ENTRANCE_END && dungeonlist[index].name ? dungeonlist[index].name : "an unknown place";
}

} // namespace

// Returns 0 when the quest was added, 2 when it is already in the list, 10 on an error, and
// otherwise the nonzero code of quest_isavailable. Every refusal comes before a node is created.
int quest_add(_questlist **list, _levmonster *creature, int quest)
{
    if (!creature) {
        msg.addwait("Error: quest_add() monster pointer is NULL!", C_LRED);
        return 10;
    }
    if (!list || !quest_valid(quest))
        return 10;
    if (quest_check(*list, quest))
        return 2;
    if (const int code = quest_isavailable(*list, quest))
        return code;
    _questlist *q = quest_createnode(list);
    if (!q) {
        msg.addwait("Error: Can't add quest. No memory!", C_LRED);
        return 10;
    }
    // The fields are 16 bits wide, so quest_ownerdied narrows the creature's id the same way
    // before comparing: an id of 70000 is kept as 4464 and looked up as 4464.
    q->quest = static_cast<uint16_t>(quest);
    q->giverid = static_cast<uint16_t>(creature->id);
    q->dungeon = static_cast<uint16_t>(player.dungeon);
    q->level = static_cast<uint16_t>(player.dlevel);
    q->flags = QUEST_TAKEN;
    // As the player saw the giver: one met in the dark stays "something".
    monster_sprintf(nametemp, sizeof nametemp, creature, false, true);
    my_strcpy(q->givername, nametemp, sizeof q->givername);
    msg.vnewmsg(C_CYAN, "You are now involved in a quest: %s!", quest_list[quest].name);
    if (screen_isopen()) {
        my_setcolor(C_CYAN);
        zprintf("You're now involved in a quest: %s!\n", quest_list[quest].name);
    }
    return 0;
}

// Pays nothing itself; a null list or a quest that was never taken is ignored.
void quest_complete(_questlist **list, int quest)
{
    if (_questlist *q = list ? quest_check(*list, quest) : nullptr)
        q->flags |= QUEST_COMPLETED;
}

void quest_reward(_questlist **list, int quest)
{
    _questlist *q = list ? quest_check(*list, quest) : nullptr;
    if (!q || (q->flags & QUEST_REWARDED) || !quest_valid(quest))
        return;
    // Marked before paying, so a second call returns early and the experience is given once. A
    // quest with no reward is marked too.
    q->flags |= QUEST_REWARDED;
    const int32_t reward = quest_list[quest].reward;
    if (reward > 0) {
        msg.vnewmsg(C_LGREEN, "You gain %d exp for completing a quest.", reward);
        gain_experience(c_level, nullptr, static_cast<uint32_t>(reward));
    }
}

void quest_checkkill(_questlist **list, const _levmonster *victim)
{
    if (!list || !victim)
        return;
    for (_questlist *q = *list; q; q = q->next) {
        if (!quest_valid(q->quest))
            continue;
        const _Tquest &row = quest_list[q->quest];
        // Without the test for 0, a row naming no victim would match any creature whose special is
        // 0.
        if (row.kind != QUEST_KILL || row.victim == 0 || row.victim != victim->special)
            continue;
        quest_complete(list, q->quest);
        if (row.autoreward)
            quest_reward(list, q->quest);
    }
}

// True when at least one quest was marked as failed. Completed quests are skipped, so the giver's
// death does not spoil them.
bool quest_ownerdied(_questlist **list, const _levmonster *creature)
{
    if (!list || !creature)
        return false;
    bool failed = false;
    for (_questlist *q = *list; q; q = q->next) {
        if ((q->flags & QUEST_COMPLETED) || q->giverid != static_cast<uint16_t>(creature->id))
            continue;
        q->flags |= QUEST_FAILED;
        msg.vnewmsg(C_LRED, "Quest \"%s\" cannot be completed since the owner has just died.\n",
                    quest_showname(q->quest));
        failed = true;
    }
    return failed;
}

void quest_showdesc(int quest)
{
    if (quest > QUEST_END - 1 || quest < 0) {
        zprintf("Error: Trying to query quest %d, which is not available (Max=%d)!\n", quest, QUEST_END - 1);
        return;
    }
    if (!quest_list[quest].desc) {
        zprintf("Error: quest %d has no description (=NULL)!\n", quest);
        return;
    }
    ww_print(quest_list[quest].desc);
}

void quest_showall(_questlist **list)
{
    // The file name is relative, so the directory change has to come first.
    FILE *f = chdir_totempdir() ? std::fopen(QUEST_FILE, "w") : nullptr;
    if (!f) {
        msg.newmsg("Error: unable to view quests.", C_LRED);
        return;
    }
    const _questlist *first = list ? *list : nullptr;
    std::fprintf(f, "\001You're involved in these quests:\n\n");
    int n = 0;
    for (const _questlist *q = first; q; q = q->next) {
        // Only the completed bit separates the two sections, so a failed quest is still listed
        // here.
        if (q->flags & QUEST_COMPLETED)
            continue;
        std::fprintf(f, "\002%2d. \007%s.\n", ++n, quest_showname(q->quest));
        std::fprintf(f, "    Given at %s level %d by %.40s\n", dungeon_name(q->dungeon), q->level, q->givername);
    }
    if (n == 0)
        std::fprintf(f, "\002None.\007\n");
    std::fprintf(f, "\n\001The quests you have solved by now:\n\n");
    n = 0;
    for (const _questlist *q = first; q; q = q->next) {
        // The number must be valid because donetext is read straight from quest_list.
        if (!(q->flags & QUEST_COMPLETED) || !quest_valid(q->quest))
            continue;
        std::fprintf(f, "\002%2d. \007%s.\n", ++n, quest_list[q->quest].donetext);
        std::fprintf(f, "    It was given by %.40s at %s level %d.\n", q->givername, dungeon_name(q->dungeon), q->level);
    }
    if (n == 0)
        std::fprintf(f, "\002None.\007\n");
    // Buffered text may reach the disk only on closing, so a failed write can first show up here.
    const bool written = std::fclose(f) == 0;
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    if (!written || !viewfile(QUEST_FILE))
        msg.newmsg("Error: unable to view quests.", C_LRED);
    deletefile(QUEST_FILE);
}
