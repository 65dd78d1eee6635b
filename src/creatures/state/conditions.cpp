// Condition lists: grouped markers replace each other, ungrouped ones add up their time.
#include "creatures/state/conditions.h"

#include <cstdlib>
#include <cstring>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "core/base/table.h"
#include "creatures/state/monster.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/state/level.h"

namespace {

// Keeps the timed conditions of the player and of creatures in singly linked lists. cond_add
// creates or extends a node, the delete functions unlink and free nodes, and cond_handle lets time
// pass. Lists are changed through a pointer to their head, so the first node can be replaced like
// any other. The table supplies each type's name and colour for the status line and the group that
// decides what cond_add displaces. Adding to or removing from the player's list raises
// NOTIFY_CONDITIONS.
constexpr keyed_row<_Tcondition> condition_rows[] = {
    {COND_BLOATED, {.name = "Bloated", .group = CGROUP_NUTRITION, .colour = C_LGREEN}},
    {COND_SATIATED, {.name = "Satiated", .group = CGROUP_NUTRITION, .colour = C_GREEN}},
    {COND_HUNGRY, {.name = "Hungry", .group = CGROUP_NUTRITION, .colour = C_LYELLOW}},
    {COND_STARVING, {.name = "Starving", .group = CGROUP_NUTRITION, .colour = C_RED}},
    {COND_FAINTING, {.name = "Fainting", .group = CGROUP_NUTRITION, .colour = C_LRED}},
    {COND_FAINTED, {.name = "Fainted", .group = CGROUP_NUTRITION, .colour = C_LRED}},
    {COND_BURDENED, {.name = "Burdened", .group = CGROUP_BURDEN, .colour = C_YELLOW}},
    {COND_STRAINED, {.name = "Strained", .group = CGROUP_BURDEN, .colour = C_RED}},
    {COND_OVERLOADED, {.name = "Overloaded", .group = CGROUP_BURDEN, .colour = C_LRED}},
    {COND_CONFUSED, {.name = "Confused", .group = CGROUP_NONE, .colour = C_MAGENTA}},
    {COND_BLESSED, {.name = "Blessed", .group = CGROUP_NONE, .colour = C_LGREEN}},
    {COND_CURSED, {.name = "Cursed", .group = CGROUP_NONE, .colour = C_RED}},
    {COND_STUN, {.name = "Stun", .group = CGROUP_NONE, .colour = C_RED}},
    {COND_LUCKY, {.name = "Lucky", .group = CGROUP_NONE, .colour = C_LGREEN}},
    {COND_BLEEDING, {.name = "Bleeding", .group = CGROUP_NONE, .colour = C_LRED}},
    {COND_POISONED, {.name = "Poisoned", .group = CGROUP_NONE, .colour = C_LRED}},
    {COND_PARALYSED, {.name = "Paralysed", .group = CGROUP_NONE, .colour = C_LRED}},
    {COND_LEGS_BAD, {.name = "Legs_BAD", .group = CGROUP_NONE, .colour = C_LRED}},
    {COND_LARM_BAD, {.name = "LArm_BAD", .group = CGROUP_NONE, .colour = C_LRED}},
    {COND_RARM_BAD, {.name = "RArm_BAD", .group = CGROUP_NONE, .colour = C_LRED}},
    {COND_DEAD, {.name = "Dead!", .group = CGROUP_NONE, .colour = C_LRED_BLINK}},
};

} // namespace

constexpr std::array<_Tcondition, COND_END> cond_list = dense_table<condition_rows>();
// A new condition needs a row above and a higher count here.
static_assert(cond_list.size() == 21);

namespace {

void touched(_condlist **list)
{
    if (list == &player.conditions)
        GAME_NOTIFYFLAGS |= NOTIFY_CONDITIONS;
}

// A type beyond the table counts as ungrouped, which avoids reading past cond_list.
int group_of(uint16_t type)
{
    return type < COND_END ? cond_list[type].group : int{CGROUP_NONE};
}

} // namespace

// Drops the head without freeing anything, so it suits a list with no nodes yet; cond_removeall
// empties one in use.
void cond_init(_condlist **list)
{
    if (list)
        *list = nullptr;
}

// Hungry followed by Starving for 50 leaves Starving alone with 50, while Confused for 10 and then
// 15 becomes 25. A grouped type added again restarts its time, because its old node is deleted
// first. The returned node stays owned by the list; null means a bad argument or failed
// allocation.
_condlist *cond_add(_condlist **list, int type, int32_t duration)
{
    if (!list || type < 0 || type >= COND_END)
        return nullptr;
    if (cond_list[type].group != CGROUP_NONE)
        cond_delete_group(list, cond_list[type].group);
    _condlist *node = *list;
    while (node && node->type != type)
        node = node->next;
    if (node) {
        node->duration += duration;
    } else {
        node = static_cast<_condlist *>(std::calloc(1, sizeof(_condlist)));
        if (!node)
            return nullptr;
        node->duration = duration;
        node->next = *list;
        *list = node;
    }
    node->type = static_cast<uint16_t>(type);
    // Reset for an extended node too, so a caller that needs these values sets them after the
    // call.
    node->value1 = 0;
    node->value2 = 0;
    touched(list);
    return node;
}

void cond_delete(_condlist **list, int type)
{
    if (!list)
        return;
    // at points to the link leading to the node, so unlinking the head needs no special case.
    for (_condlist **at = list; *at; at = &(*at)->next) {
        if ((*at)->type == type) {
            _condlist *gone = *at;
            *at = gone->next;
            std::free(gone);
            touched(list);
            return;
        }
    }
}

void cond_delete_group(_condlist **list, int group)
{
    // CGROUP_NONE is refused because it would match all the ungrouped conditions, which are
    // independent of each other.
    if (!list || group == CGROUP_NONE)
        return;
    // After an unlink at stays put, since the same link already leads to the next node.
    for (_condlist **at = list; *at;) {
        if (group_of((*at)->type) == group) {
            _condlist *gone = *at;
            *at = gone->next;
            std::free(gone);
            touched(list);
        } else {
            at = &(*at)->next;
        }
    }
}

void cond_removeall(_condlist **list)
{
    if (!list)
        return;
    // Remembered before the loop empties the list, so that an already empty one raises no
    // notification.
    const bool had = *list != nullptr;
    while (*list) {
        _condlist *gone = *list;
        *list = gone->next;
        std::free(gone);
    }
    if (had)
        touched(list);
}

// Gives the time left, with 0 for a condition that is absent.
int16_t cond_check(const _condlist *list, int type)
{
    for (; list; list = list->next)
        if (list->type == type)
            return static_cast<int16_t>(list->duration);
    return 0;
}

void cond_statshow(const _condlist *list, int row)
{
    clearline(row);
    my_gotoxy(1, row);
    for (; list; list = list->next) {
        if (list->type >= COND_END) {
            msg.vnewmsg(C_LRED, "Error: Illegal condition %d (max=%d) in condition list.", list->type,
                        COND_END - 1);
            continue;
        }
        const char *name = cond_list[list->type].name;
        // Stops at the first name that would not fit: on an 80-column screen "Confused", with 8
        // letters, is no longer printed from column 72 on.
        if (my_getx() >= SCREEN_COLS - static_cast<int>(std::strlen(name)))
            break;
        my_setcolor(cond_list[list->type].colour);
        my_printw("%s ", name);
    }
}

// Returns true once the time has run out, and leaves unlinking and freeing to cond_handle. With 5
// left and 3 slices per call, the first leaves 2 and returns false, the second reaches -1 and
// returns true. A null creature means the player.
bool handle_confusion(_levmonster *creature, _condlist *node, int slices)
{
    if (!node)
        return false;
    char name[MONSTER_NAMESIZE];
    if (!creature) {
        msg.newmsg("Confusion handling for you!", C_RED);
    } else if (RANDU(100) < 20 && monster_seen(c_level, creature)) {
        monster_sprintf(name, sizeof name, creature, true, true);
        msg.vnewmsg(C_WHITE, "%s looks strangely distorted.", name);
    }
    node->duration -= slices;
    if (node->duration >= 1)
        return false;
    if (!creature) {
        msg.newmsg("You feel more stable now.", C_LGREEN);
    } else {
        monster_sprintf(name, sizeof name, creature, true, true);
        msg.vnewmsg(C_WHITE, "%s looks much more stable now.", name);
    }
    return true;
}

// Counts down confusion only; the other types keep their duration here. An expired node is
// unlinked before it is freed, and the walk goes on from the same link.
void cond_handle(_levmonster *creature, int slices)
{
    _condlist **list = creature ? &creature->conds : &player.conditions;
    for (_condlist **at = list; *at;) {
        _condlist *node = *at;
        if (node->type == COND_CONFUSED && handle_confusion(creature, node, slices)) {
            *at = node->next;
            std::free(node);
            touched(list);
        } else {
            at = &node->next;
        }
    }
}

void cond_put(rec_writer &w, const _condlist &node)
{
    rec_write(w, node);
}

void cond_get(rec_reader &r, _condlist &node)
{
    // Cleared first, so that whatever rec_read does not fill in is zero.
    mem_clear(&node, sizeof node);
    rec_read(r, node);
}
