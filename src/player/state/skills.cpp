// The skill list of a creature: learning, raising by marks, testing, the stored node.
#include "player/state/skills.h"

#include <algorithm>
#include <new>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "creatures/state/creature.h"
#include "creatures/state/spells.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"

// Keeps skills as a linked list of heap nodes, at most one for a group and number, reached through
// a head pointer that the owner passes in. skill_modify_raise finds or learns the node and turns
// marks into levels; skill_testsuccess rolls against the clamped level from skill_check. A head
// must be null or a valid list before use, which skill_init provides, and skill_removeall frees
// the nodes.
bool skillnode_encode(const _skillnode &node, uint8_t *buf, std::size_t size)
{
    return rec_encode(node, buf, size);
}

bool skillnode_decode(const uint8_t *buf, std::size_t size, _skillnode &node)
{
    return rec_decode(buf, size, node);
}

bool skill_init(_skillnode **list)
{
    if (!list)
        return false;
    *list = nullptr;
    return true;
}

_skillnode *skill_find(_skillnode *list, int group, int number)
{
    for (_skillnode *s = list; s; s = s->next)
        if (s->group == group && s->number == number)
            return s;
    return nullptr;
}

_skillnode *skill_addnew(_skillnode **list, int group, int number, int level)
{
    if (!list)
        return nullptr;
    // A known skill comes back as it is; the level passed in is then ignored.
    if (_skillnode *old = skill_find(*list, group, number))
        return old;
    _skillnode *s = new (std::nothrow) _skillnode{};
    if (!s) {
        msg.newmsg("Can't add a new skill!", C_LRED_BLINK);
        return nullptr;
    }
    s->group = static_cast<uint16_t>(group);
    s->number = static_cast<uint16_t>(number);
    s->start = s->level = static_cast<int16_t>(level);
    s->minlevel = 5;
    s->maxlevel = 100;
    s->marks = 0;
    s->rolls = 1;
    s->sides = 6;
    s->reserved = 0;
    s->next = *list;
    *list = s;
    return s;
}

int skill_check(const _skillnode *list, int group, int number)
{
    for (const _skillnode *s = list; s; s = s->next) {
        if (s->group != group || s->number != number)
            continue;
        // A skill learned at level 1 tests as 5, the minlevel skill_addnew sets. The inner max
        // keeps the upper bound from falling below the lower, which std::clamp doesn't allow.
        return std::clamp<int>(s->level, s->minlevel, std::max(s->minlevel, s->maxlevel));
    }
    return 0;
}

int skill_needmarks(int group, int level)
{
    return SKILL_ADV[std::clamp(level, 0, 100)] / skill_marksshare(group);
}

bool skill_modify_raise(_skillnode **list, int group, int number, int marks, int learnlevel)
{
    if (!list)
        return false;
    const bool announce = list == &player.skills && !global_initmode;
    _skillnode *s = skill_find(*list, group, number);
    if (!s) {
        if (learnlevel == 0)
            return false;
        // Learning doesn't use up the marks: they count towards the next level below.
        s = skill_addnew(list, group, number, learnlevel);
        if (!s)
            return false;
        if (announce)
            msg.vnewmsg(C_LGREEN, "You gained a new %s skill %s!", skill_groupname(group), skill_def(group, number)->name);
    }
    if (s->level >= 100)
        return true;
    // Counted wide: a large gift must not wrap the stored 16-bit count.
    long have = static_cast<long>(s->marks) + (marks > 0 ? marks : 0);
    while (s->level < 100 && have >= skill_needmarks(group, s->level)) {
        have -= skill_needmarks(group, s->level);
        // One purchase raises by the node's dice, 1d6 for a new node, and the next price is taken
        // at the new level. From 97 a roll of 5 makes 102, stored as 100.
        const int raised = s->level + throwdice(s->rolls, s->sides, 0);
        s->level = static_cast<int16_t>(raised > 100 ? 100 : raised);
        if (announce)
            msg.vnewmsg(C_LGREEN, "You feel more confident with %s.", skill_def(group, number)->name);
    }
    // What's left after the last raise carries over, cut to what 16 bits hold.
    s->marks = static_cast<uint16_t>(have > 65535 ? 65535 : have);
    return true;
}

bool skill_testsuccess(const _levmonster *creature, int group, int number)
{
    const _skillnode *list = creature ? creature->skills : player.skills;
    const int level = skill_check(list, group, number);
    // Level 40 succeeds on rolls of 1 to 40. An unknown skill has level 0 and fails without
    // drawing a random number.
    return level > 0 && throwdice(1, 100, 0) <= level;
}

void skill_removeall(_skillnode **list)
{
    if (!list)
        return;
    while (*list) {
        _skillnode *next = (*list)->next;
        delete *list;
        *list = next;
    }
}

int build_skillarray(const _skillnode *list, int group, Tskill **array)
{
    if (!array)
        return 0;
    *array = nullptr;
    int n = 0;
    for (const _skillnode *s = list; s; s = s->next)
        if (group == SKILLGROUP_ALL || s->group == group)
            n++;
    if (n == 0)
        return 0;
    Tskill *a = new (std::nothrow) Tskill[n + 1];
    if (!a)
        return 0;
    int k = 0;
    for (const _skillnode *s = list; s; s = s->next) {
        if (group != SKILLGROUP_ALL && s->group != group)
            continue;
        a[k++] = {static_cast<int16_t>(s->group), static_cast<int16_t>(s->number), s->start, s->level,
                  s->minlevel, s->maxlevel, s->marks, s->rolls, s->sides};
    }
    // Stable, so skills of equal level keep their order in the list.
    std::stable_sort(a, a + n, [](const Tskill &x, const Tskill &y) { return x.level > y.level; });
    a[n] = {-1, -1, 0, 0, 0, 0, 0, 0, 0};
    *array = a;
    return n;
}

void init_spellskills()
{
    // Stops at SKM_END or at the first spell without a name, so rows from there on keep what they
    // held.
    for (int k = 0; k < SKM_END && list_spells[k].name; k++) {
        skills_magic[k].name = list_spells[k].name;
        skills_magic[k].flags = list_spells[k].school;
    }
}
