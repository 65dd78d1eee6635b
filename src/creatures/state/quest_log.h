#pragma once
// Quests: the table of quests the special characters offer, and the player's quest log.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/base/record_fields.h"

struct _levmonster;

enum : uint16_t { QUEST_TAKEN = 0x1, QUEST_COMPLETED = 0x2, QUEST_FAILED = 0x4, QUEST_REWARDED = 0x8 };
enum : int16_t { QUEST_OTHER = 1, QUEST_KILL = 2 };

struct _Tquest {
    const char *name;
    const char *desc;     // shown when the quest is offered
    const char *donetext; // listed among solved quests
    uint16_t giver;       // the special character who offers it
    uint16_t order;       // of a giver's available quests the smallest is offered first
    int16_t prerequisite; // a quest number, -1 none
    int16_t kind;
    uint16_t victim;      // the special character to kill
    uint8_t autoreward;   // pay on completion
    int32_t reward;       // experience
};

// The quests, the `quest` of a log entry.
enum : int { QUEST_RETURNOSKARIN = 0, QUEST_KILLVORNICK, QUEST_END };
// One row per quest, then a row whose name is null.
extern const std::array<_Tquest, QUEST_END + 1> quest_list;

struct _questlist {
    uint16_t quest;
    uint16_t giverid;
    uint16_t dungeon;
    uint16_t level;
    uint16_t flags;
    char givername[40];
    _questlist *next;
};

// The stored part: 50 bytes, padding and link are not stored.
constexpr std::size_t QUEST_RECORD_SIZE = 50;
template <class Io> void fields(Io &io, io_rec<Io, _questlist> &q)
{
    io.u16(q.quest, q.giverid, q.dungeon, q.level, q.flags);
    io.text(q.givername);
    io.unstored(q.next);
}
bool questnode_encode(const _questlist &q, uint8_t *buf, std::size_t size);
// The name read back always ends inside its array; the node has no next entry.
bool questnode_decode(const uint8_t *buf, std::size_t size, _questlist &q);

void quest_init(_questlist **list);
// A new zeroed entry at the front; null when memory runs out.
_questlist *quest_createnode(_questlist **list);
// A new entry after the last one, for loading a log in its stored order.
_questlist *quest_appendnode(_questlist **list);
void quest_removeall(_questlist **list);
bool quest_delete(_questlist **list, int quest);
_questlist *quest_check(_questlist *list, int quest);
// 0 available, 1 blocked by an unfinished prerequisite, 2 taken and unfinished, 3 completed.
int quest_isavailable(_questlist *list, int quest);
// A quest this creature gave that is not completed, -1 none.
int quest_unfinished(_questlist *list, const _levmonster *creature);
// The next quest this creature can offer, -1 none.
int quest_nextavail(_questlist *list, const _levmonster *creature);
bool quest_valid(int quest);
// The name; "Illegal quest name!" (and an error on the message line) for an unknown quest.
const char *quest_showname(int quest);
