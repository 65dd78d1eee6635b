#include "creatures/state/spells.h"

#include <iterator>

const Tspell list_spells[SPELL_COUNT + 1] = {
    {.name = "heal", .school = SCHOOL_ALTERATION, .cost = 4, .selftarget = 1, .monstertarget = -1,
     .itemtarget = -1, .invtarget = -1, .dirtarget = -1},
    {.name = "teleport", .school = SCHOOL_MYSTICISM, .cost = 4, .selftarget = 1, .monstertarget = 1,
     .itemtarget = 1, .invtarget = -1, .dirtarget = 1},
    {.name = "identify", .school = SCHOOL_OBSERVATION, .cost = 4, .selftarget = -1, .monstertarget = -1,
     .itemtarget = -1, .invtarget = 1, .dirtarget = -1},
    {.name = "bless", .school = SCHOOL_MYSTICISM, .cost = 4, .selftarget = -1, .monstertarget = -1,
     .itemtarget = -1, .invtarget = 1, .dirtarget = -1},
    {.name = "curse", .school = SCHOOL_MYSTICISM, .cost = 4, .selftarget = -1, .monstertarget = -1,
     .itemtarget = -1, .invtarget = 1, .dirtarget = -1},
    {.name = "remove curse", .school = SCHOOL_MYSTICISM, .cost = 4, .selftarget = -1, .monstertarget = -1,
     .itemtarget = -1, .invtarget = 1, .dirtarget = -1},
    {.name = "confuze", .school = SCHOOL_MYSTICISM, .cost = 4, .selftarget = 1, .monstertarget = 1,
     .itemtarget = -1, .invtarget = -1, .dirtarget = 1},
    {.name = "magic map", .school = SCHOOL_OBSERVATION, .cost = 4, .selftarget = -1, .monstertarget = -1,
     .itemtarget = -1, .invtarget = -1, .dirtarget = -1},
    {},
};
static_assert(std::size(list_spells) == 8 + 1);
