/*
 * Builds the constant table of spells, with the name, school, cost and target settings of each.
 * Rows are written with their spell number as key and turned into an array at compile time, so
 * nothing has to be set up at run time.
 */
#include "creatures/state/spells.h"

#include "core/base/table.h"

namespace {

// The five target fields are set separately and hold 1 or -1; teleport has 1 in four of them,
// magic map in none. The SPELL_END row is left empty and closes the table.
constexpr keyed_row<Tspell> spell_rows[] = {
    {SPELL_HEAL,
     {.name = "heal", .school = SCHOOL_ALTERATION, .cost = 4, .selftarget = 1, .monstertarget = -1,
      .itemtarget = -1, .invtarget = -1, .dirtarget = -1}},
    {SPELL_TELEPORT,
     {.name = "teleport", .school = SCHOOL_MYSTICISM, .cost = 4, .selftarget = 1, .monstertarget = 1,
      .itemtarget = 1, .invtarget = -1, .dirtarget = 1}},
    {SPELL_IDENTIFY,
     {.name = "identify", .school = SCHOOL_OBSERVATION, .cost = 4, .selftarget = -1, .monstertarget = -1,
      .itemtarget = -1, .invtarget = 1, .dirtarget = -1}},
    {SPELL_BLESS,
     {.name = "bless", .school = SCHOOL_MYSTICISM, .cost = 4, .selftarget = -1, .monstertarget = -1,
      .itemtarget = -1, .invtarget = 1, .dirtarget = -1}},
    {SPELL_CURSE,
     {.name = "curse", .school = SCHOOL_MYSTICISM, .cost = 4, .selftarget = -1, .monstertarget = -1,
      .itemtarget = -1, .invtarget = 1, .dirtarget = -1}},
    {SPELL_UNCURSE,
     {.name = "remove curse", .school = SCHOOL_MYSTICISM, .cost = 4, .selftarget = -1, .monstertarget = -1,
      .itemtarget = -1, .invtarget = 1, .dirtarget = -1}},
    {SPELL_CONFUZE,
     {.name = "confuze", .school = SCHOOL_MYSTICISM, .cost = 4, .selftarget = 1, .monstertarget = 1,
      .itemtarget = -1, .invtarget = -1, .dirtarget = 1}},
    {SPELL_MAGICMAP,
     {.name = "magic map", .school = SCHOOL_OBSERVATION, .cost = 4, .selftarget = -1, .monstertarget = -1,
      .itemtarget = -1, .invtarget = -1, .dirtarget = -1}},
    {SPELL_END, {}},
};

} // namespace

constexpr std::array<Tspell, SPELL_END + 1> list_spells = dense_table<spell_rows>();
// Eight spells and the closing row; a new spell number stops the build until this count is raised.
static_assert(list_spells.size() == 8 + 1);
