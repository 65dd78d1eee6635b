// The creature list of a level: creatures come in at the front and leave with all they own.
#include "creatures/state/monster.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/state/conditions.h"
#include "creatures/state/path.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "world/state/level.h"

const char ERRORSTRING[] = "THIS SHOULD NOT BE VISIBLE!";

namespace {

// Length of a text in a fixed array; -1 when nothing in the array ends it.
int text_len(const char *text, std::size_t size)
{
    const void *end = std::memchr(text, '\0', size);
    return end ? static_cast<int>(static_cast<const char *>(end) - text) : -1;
}

} // namespace

_levmonster *monster_initnode(level_type *level)
{
    if (!level)
        return nullptr;
    auto *m = static_cast<_levmonster *>(std::calloc(1, sizeof(_levmonster)));
    if (!m)
        return nullptr;
    m->next = level->monsters;
    level->monsters = m;
    // calloc left the inventory, the equipment slots and the path empty.
    for (_Tequipslot &slot : m->equip)
        slot = {nullptr, 0, 0, 0};
    path_init(&m->path);
    m->id = GD++;
    m->exp = 0;
    m->skills = nullptr;
    m->conds = nullptr;
    m->target = nullptr;
    m->tactic = TACTIC_NORMAL;
    m->shop = -1;
    m->room = -1;
    return m;
}

void monster_cleanmeup(_levmonster *creature)
{
    if (!creature)
        return;
    inv_removeall(&creature->inv, creature->equip);
    skill_removeall(&creature->skills);
    cond_removeall(&creature->conds);
    path_clear(&creature->path);
}

void monster_cleantargets(level_type *level, const _levmonster *dead)
{
    if (!level || !dead)
        return;
    for (_levmonster *m = level->monsters; m; m = m->next) {
        if (m->target == dead || m == dead) {
            m->target = nullptr;
            m->info.status &= ~(ST_HOSTILE | ST_FLEEING);
        }
    }
}

void level_removemonster(level_type *level, _levmonster *creature)
{
    if (!level || !creature)
        return;
    _levmonster **at = &level->monsters;
    while (*at && *at != creature)
        at = &(*at)->next;
    if (!*at)
        return;
    *at = creature->next;
    // No pointer to the record may outlive it.
    monster_cleantargets(level, creature);
    for (_roomdef &room : level->room)
        if (room.keeper == creature)
            room.keeper = nullptr;
    monster_cleanmeup(creature);
    std::free(creature);
}

void monster_removeall(level_type *level)
{
    if (!level)
        return;
    _levmonster *m = level->monsters;
    while (m) {
        _levmonster *next = m->next;
        monster_cleanmeup(m);
        std::free(m);
        m = next;
    }
}

_levmonster *monster_at(const level_type *level, int x, int y)
{
    if (!level)
        return nullptr;
    for (_levmonster *m = level->monsters; m; m = m->next)
        if (m->x == x && m->y == y)
            return m;
    return nullptr;
}

const char *monster_takename(const _Smonster &info)
{
    const bool personal = (info.status & ST_NAMEKNOWN) && text_len(info.pname, sizeof info.pname) > 0;
    const char *name = personal ? info.pname : info.name;
    const std::size_t size = personal ? sizeof info.pname : sizeof info.name;
    return text_len(name, size) > 0 ? name : ERRORSTRING;
}

bool monster_seen(const level_type *level, const _levmonster *creature)
{
    return creature && player_has_los(level, creature->x, creature->y);
}

void monster_sprintf(char *buffer, std::size_t size, const _levmonster *creature, bool capital, bool nameonly)
{
    if (!buffer || size == 0)
        return;
    if (!monster_seen(c_level, creature)) {
        std::snprintf(buffer, size, "something");
    } else {
        const _Smonster &info = creature->info;
        // Stored names end inside their arrays; the bounds keep a damaged one from running on.
        const int kind = text_len(info.name, sizeof info.name) < 0 ? static_cast<int>(sizeof info.name)
                                                                      : text_len(info.name, sizeof info.name);
        const int pname = text_len(info.pname, sizeof info.pname);
        const char *gender = gender_of(info.gender).name;
        if (info.flags & RACE_ANIMAL)
            std::snprintf(buffer, size, "the %.*s", kind, info.name);
        else if ((info.status & ST_NAMEKNOWN) && pname > 0 && nameonly)
            std::snprintf(buffer, size, "%.*s", pname, info.pname);
        else if ((info.status & ST_NAMEKNOWN) && pname > 0)
            std::snprintf(buffer, size, "%.*s, the %s %.*s", pname, info.pname, gender, kind, info.name);
        else
            std::snprintf(buffer, size, "the %s %.*s", gender, kind, info.name);
    }
    if (capital)
        buffer[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(buffer[0])));
}
