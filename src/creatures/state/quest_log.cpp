// The quest table and the quest log of the player.
#include "creatures/state/quest_log.h"

#include <iterator>
#include <new>

#include "core/base/colour.h"
#include "core/base/table.h"
#include "creatures/state/creature.h"
#include "creatures/state/races.h"
#include "ui/message.h"

namespace {

const char desc_oskarin[] =
    "A very strange looking fellow, his clothes glittering in colours you have never seen, grabs your "
    "arm: \"Listen, you have to help me! I was installing a corruption trap in the dungeons of another "
    "game, a much better one than this, when the thing went off under my own feet. And now look where it "
    "threw me: into this primitive, boring world with its huge dungeons and its stupid creatures! "
    "Nobody here has ever heard of my world. Help me to find the way back, and I promise you a great "
    "favour once I'm home.\"";
const char desc_vornick[] =
    "The chairman wipes his eyes and weeps: \"Everyone is after me! My company is being hacked to pieces, "
    "our newest product is failing wherever it is sold, and every morning there are more of them at my "
    "door. I can't take it any more. Please, do the world a favour... and kill me.\"";

// The row's first member is the quest number, and the lookups below use that number as an index
// into quest_list. The empty QUEST_END row gives the null name that ends the table.
constexpr keyed_row<_Tquest> quest_rows[] = {
    {QUEST_RETURNOSKARIN,
     {.name = "Return Oskarin to his own realm", .desc = desc_oskarin,
      .donetext = "You helped Oskarin to get back to his own realm.", .giver = SPECIAL_OSKARIN, .order = 0,
      .prerequisite = -1, .kind = QUEST_OTHER, .victim = SPECIAL_MERILDA, .autoreward = 0, .reward = 2000}},
    {QUEST_KILLVORNICK,
     {.name = "Ruthlessly terminate Vornick", .desc = desc_vornick,
      .donetext = "You have ruthlessly killed Vornick.", .giver = SPECIAL_VORNICK, .order = 0, .prerequisite = -1,
      .kind = QUEST_KILL, .victim = SPECIAL_VORNICK, .autoreward = 1, .reward = 1000}},
    {QUEST_END, {}},
};

} // namespace

constexpr std::array<_Tquest, QUEST_END + 1> quest_list = dense_table<quest_rows>();
// QUEST_END is 2, so there are three rows; adding a quest number stops the build here until the
// count is raised.
static_assert(quest_list.size() == 2 + 1);

// The field list in the header's fields() sets the stored layout: five 16-bit numbers and a
// 40-byte name make 10 + 40 = 50 bytes. Changing it changes the stored form.
bool questnode_encode(const _questlist &q, uint8_t *buf, std::size_t size)
{
    return rec_encode(q, buf, size);
}

bool questnode_decode(const uint8_t *buf, std::size_t size, _questlist &q)
{
    return rec_decode(buf, size, q);
}

void quest_init(_questlist **list)
{
    // Nothing is freed here, so this is for a head that holds no entries yet; quest_removeall
    // empties a filled log.
    if (list)
        *list = nullptr;
}

_questlist *quest_createnode(_questlist **list)
{
    if (!list)
        return nullptr;
    // Zero is also the number of QUEST_RETURNOSKARIN, so until the caller sets quest, a search for
    // quest 0 finds this entry.
    _questlist *q = new (std::nothrow) _questlist{};
    if (!q)
        return nullptr;
    q->next = *list;
    *list = q;
    return q;
}

_questlist *quest_appendnode(_questlist **list)
{
    if (!list)
        return nullptr;
    // The walk ends on the null link itself, so an empty log needs no special case, and a failed
    // allocation leaves the log as it was.
    while (*list)
        list = &(*list)->next;
    *list = new (std::nothrow) _questlist{};
    return *list;
}

void quest_removeall(_questlist **list)
{
    if (!list)
        return;
    // The head moves on before the delete because next lies inside the freed entry. The loop
    // leaves the head null, ready for reuse.
    while (_questlist *q = *list) {
        *list = q->next;
        delete q;
    }
}

bool quest_delete(_questlist **list, int quest)
{
    if (!list)
        return false;
    // link addresses the pointer that leads to the entry, so the first entry is unlinked like the
    // others. Only the first match goes.
    for (_questlist **link = list; *link; link = &(*link)->next)
        if ((*link)->quest == quest) {
            _questlist *q = *link;
            *link = q->next;
            delete q;
            return true;
        }
    return false;
}

_questlist *quest_check(_questlist *list, int quest)
{
    for (_questlist *q = list; q; q = q->next)
        if (q->quest == quest)
            return q;
    return nullptr;
}

bool quest_valid(int quest)
{
    return quest >= 0 && quest < QUEST_END;
}

int quest_isavailable(_questlist *list, int quest)
{
    if (const _questlist *q = quest_check(list, quest))
        return (q->flags & QUEST_COMPLETED) ? 3 : 2;
    // The number must be in range before it indexes quest_list.
    if (!quest_valid(quest))
        return 0;
    const int pre = quest_list[quest].prerequisite;
    if (pre >= 0)
        if (const _questlist *p = quest_check(list, pre); p && !(p->flags & QUEST_COMPLETED))
            return 1;
    return 0;
}

int quest_unfinished(_questlist *list, const _levmonster *creature)
{
    if (!creature)
        return -1;
    // The log keeps 16 bits of the giver's id, so the creature's id is narrowed alike before the
    // comparison.
    for (const _questlist *q = list; q; q = q->next)
        if (q->giverid == static_cast<uint16_t>(creature->id) && !(q->flags & QUEST_COMPLETED))
            return q->quest;
    return -1;
}

int quest_nextavail(_questlist *list, const _levmonster *creature)
{
    if (!creature || creature->special == SPECIAL_NONE)
        return -1;
    int best = -1;
    for (int k = 0; k < QUEST_END; k++) {
        if (quest_list[k].giver != creature->special || quest_isavailable(list, k) != 0)
            continue;
        // The strict comparison lets the lower quest number win when two orders are equal.
        if (best < 0 || quest_list[k].order < quest_list[best].order)
            best = k;
    }
    return best;
}

const char *quest_showname(int quest)
{
    // The closing row is refused too: quest 2 is reported with Max=1.
    if (quest > QUEST_END - 1 || quest < 0) {
        msg.vnewmsg(C_LRED, "Error: Trying to query quest %d, which is not available (Max=%d)!", quest,
                    QUEST_END - 1);
        return "Illegal quest name!";
    }
    return quest_list[quest].name ? quest_list[quest].name : "Illegal quest name!";
}
