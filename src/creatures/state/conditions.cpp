// Condition lists: grouped markers replace each other, ungrouped ones add up their time.
#include "creatures/state/conditions.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "creatures/state/monster.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/state/level.h"

constexpr _Tcondition cond_list[COND_TYPES] = {
    {COND_BLOATED, "Bloated", CGROUP_NUTRITION, C_LGREEN},
    {COND_SATIATED, "Satiated", CGROUP_NUTRITION, C_GREEN},
    {COND_HUNGRY, "Hungry", CGROUP_NUTRITION, C_LYELLOW},
    {COND_STARVING, "Starving", CGROUP_NUTRITION, C_RED},
    {COND_FAINTING, "Fainting", CGROUP_NUTRITION, C_LRED},
    {COND_FAINTED, "Fainted", CGROUP_NUTRITION, C_LRED},
    {COND_BURDENED, "Burdened", CGROUP_BURDEN, C_YELLOW},
    {COND_STRAINED, "Strained", CGROUP_BURDEN, C_RED},
    {COND_OVERLOADED, "Overloaded", CGROUP_BURDEN, C_LRED},
    {COND_CONFUSED, "Confused", CGROUP_NONE, C_MAGENTA},
    {COND_BLESSED, "Blessed", CGROUP_NONE, C_LGREEN},
    {COND_CURSED, "Cursed", CGROUP_NONE, C_RED},
    {COND_STUN, "Stun", CGROUP_NONE, C_RED},
    {COND_LUCKY, "Lucky", CGROUP_NONE, C_LGREEN},
    {COND_BLEEDING, "Bleeding", CGROUP_NONE, C_LRED},
    {COND_POISONED, "Poisoned", CGROUP_NONE, C_LRED},
    {COND_PARALYSED, "Paralysed", CGROUP_NONE, C_LRED},
    {COND_LEGS_BAD, "Legs_BAD", CGROUP_NONE, C_LRED},
    {COND_LARM_BAD, "LArm_BAD", CGROUP_NONE, C_LRED},
    {COND_RARM_BAD, "RArm_BAD", CGROUP_NONE, C_LRED},
    {COND_DEAD, "Dead!", CGROUP_NONE, C_LRED_BLINK},
};
static_assert(std::size(cond_list) == 21);
static_assert([] {
    for (std::size_t k = 0; k < std::size(cond_list); k++)
        if (cond_list[k].type != k)
            return false;
    return true;
}());

namespace {

void touched(_condlist **list)
{
    if (list == &player.conditions)
        GAME_NOTIFYFLAGS |= NOTIFY_CONDITIONS;
}

int group_of(uint16_t type)
{
    return type < COND_TYPES ? cond_list[type].group : int{CGROUP_NONE};
}

} // namespace

void cond_init(_condlist **list)
{
    if (list)
        *list = nullptr;
}

_condlist *cond_add(_condlist **list, int type, int32_t duration)
{
    if (!list || type < 0 || type >= COND_TYPES)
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
    node->value1 = 0;
    node->value2 = 0;
    touched(list);
    return node;
}

void cond_delete(_condlist **list, int type)
{
    if (!list)
        return;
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
    if (!list || group == CGROUP_NONE)
        return;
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
    const bool had = *list != nullptr;
    while (*list) {
        _condlist *gone = *list;
        *list = gone->next;
        std::free(gone);
    }
    if (had)
        touched(list);
}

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
        if (list->type >= COND_TYPES) {
            msg.vnewmsg(C_LRED, "Error: Illegal condition %d (max=%d) in condition list.", list->type,
                        COND_TYPES - 1);
            continue;
        }
        const char *name = cond_list[list->type].name;
        if (my_getx() >= SCREEN_COLS - static_cast<int>(std::strlen(name)))
            break;
        my_setcolor(cond_list[list->type].colour);
        my_printw("%s ", name);
    }
}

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
    mem_clear(&node, sizeof node);
    rec_read(r, node);
}
