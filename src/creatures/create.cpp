// Making creatures. The order of the random draws is part of what a seed reproduces.
#include "creatures/create.h"

#include <cctype>

#include "core/base/errors.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/table.h"
#include "creatures/behaviour.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "player/experience.h"
#include "player/itembonus.h"
#include "player/levelraise.h"
#include "player/state/classes.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "random/dice.h"
#include "random/names_random.h"
#include "world/state/level.h"
#include "world/turn.h"

namespace {

// Creatures are made in two stages: an identity is drawn from the race table, or copied from
// npc_list for a special character, and post-generation then turns it into limbs, levels, kit and
// item bonuses. The second stage reads the race, class and level that the first one wrote, so
// their order is fixed. monster_add uses the square its caller names, while monster_addspecial
// compares the appearance table with the player's dungeon and level and may have to search for a
// square. Both take their node from monster_initnode and set its position last.
constexpr keyed_row<_Tappear> appear_rows[] = {
    {SPECIAL_NONE, {.dungeon = DUNGEON_WILDERNESS, .level = 0, .x = 0, .y = 0}},
    {SPECIAL_VORNICK, {.dungeon = DUNGEON_PRIMITIVE, .level = 1, .x = 0, .y = 0}},
    {SPECIAL_KESTRAND, {.dungeon = DUNGEON_SANTHEL, .level = 1, .x = 0, .y = 0}},
    {SPECIAL_OSKARIN, {.dungeon = DUNGEON_PRIMITIVE, .level = 4, .x = 0, .y = 0}},
    {SPECIAL_MERILDA, {.dungeon = DUNGEON_SANTHEL, .level = 1, .x = 0, .y = 0}},
};

} // namespace

// Indexed directly by special character number, so monster_addspecial can use the same index here
// and in npc_list.
constexpr std::array<_Tappear, SPECIAL_END> appearlist = dense_table<appear_rows>();

namespace {

// A special character's square when its entry leaves it open: x, then y, until passable.
// A level without room for it gives up after a long search instead of drawing for ever.
bool special_square(level_type *level, int &x, int &y)
{
    // RANDU needs a range of at least 1, and the range is the size less 7. A side of 8 leaves just
    // square 5, while a side of 80 gives 5 to 77.
    if (level->sizex < 8 || level->sizey < 8)
        return false;
    for (int tries = 0; tries < 100000; tries++) {
        x = RANDU(static_cast<uint16_t>(level->sizex - 7)) + 5;
        y = RANDU(static_cast<uint16_t>(level->sizey - 7)) + 5;
        if (ispassable(level, x, y) && !istheremonster(level, x, y))
            return true;
    }
    return false;
}

} // namespace

bool monster_initrandom(_levmonster *creature, char symbol)
{
    if (!creature)
        return false;
    int race = symbol ? race_bysymbol(symbol) : -1;
    // No symbol and an unknown symbol both end here with -1 and draw any race. A count outside 1
    // to RACE_END is replaced by RACE_END, which keeps the index inside the table.
    if (race < 0)
        race = RANDU(static_cast<uint16_t>(num_npcraces > 0 && num_npcraces <= RACE_END ? num_npcraces : int{RACE_END}));
    const _Tnpcrace &row = npc_races[race];
    const int nclasses = num_classes > 1 && num_classes <= CLASS_END ? num_classes : int{CLASS_END};
    // Adding 1 keeps class index 0 out of the draw. The draw is made for animals too, although
    // they don't use it; moving it into the branch below would shift the later draws of a seed.
    const int cls = RANDU(static_cast<uint16_t>(nclasses - 1)) + 1;

    _Smonster &info = creature->info;
    info.pname[0] = '\0';
    info.desc = 0;
    my_strcpy(info.name, row.name, sizeof info.name);
    info.weight = row.weight;
    info.align = row.align == ALIGN_RANDOM ? static_cast<int16_t>(RANDU(12000)) : row.align;
    info.race = static_cast<uint8_t>(race);
    info.cls = CLASS_NONE;
    if (!(row.flags & RACE_ANIMAL)) {
        info.cls = static_cast<uint8_t>(cls);
        random_name(info.pname, sizeof info.pname);
        info.pname[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(info.pname[0])));
    } else {
        skill_addnew(&creature->skills, SKILLGROUP_WEAPON, SKW_WEAPONLESS, 5 + RANDU(20));
    }
    creature->basehp = row.basehp;
    creature->maxmp = row.basemp;
    info.temper = row.temper;
    info.flags = row.flags;
    info.status = row.status;
    for (int k = 0; k < 9; k++)
        info.basestat[k] = row.basestat[k];
    info.gender = RANDU(100) < 51 ? GENDER_FEMALE : GENDER_MALE;
    for (int k = 0; k < 9; k++)
        creature->stat[k] = {0, 0, 0, 0, 99};
    // The offset runs from -2 to +1, so a player of level 10 meets levels 8 to 11. At player level
    // 1 the draw spans -1 to 2, and the clamp turns the low results into 1.
    const int level = player.level + RANDU(4) - 2;
    info.level = static_cast<uint8_t>(level < 1 ? 1 : level > 100 ? 100 : level);
    return true;
}

void monster_postgeneration(level_type *level, _levmonster *creature)
{
    if (!creature)
        return;
    const _Tnpcrace *race = race_of(creature->info);
    if (!race) {
        // A damaged identity: make it a plain human rather than read past the table.
        creature->info.race = RACE_HUMAN;
        race = &npc_races[RACE_HUMAN];
    }
    // Limbs the race lacks are marked before any kit is given out. The same mark later makes
    // lose_hand and lose_legs return without announcing a loss.
    for (int part = 0; part < BP_LIVING; part++)
        if (race->hitpenalty[part] == PART_ABSENT)
            creature->equip[body_parts[part].eqslot].disabled = LIMB_LACKING;
    // A special character had its info replaced after monster_initrandom drew some other race, so
    // the base values still belong to that race until these two lines set them again.
    creature->basehp = race->basehp;
    creature->maxmp = race->basemp;
    // Levels rise only up to 99; from a draw of 100 the experience table would lead back to 1.
    const int drawn = creature->info.level < 99 ? creature->info.level : 99;
    // Experience is put one point past the entry for the drawn level and the level goes back to 0,
    // so the creature climbs to its level through the ordinary level raise instead of having the
    // number simply set.
    creature->exp = expneeded[drawn] + 1;
    creature->info.level = 0;
    monster_checklevelraise(level, creature, true);

    class_givekit(creature->info.cls, &creature->skills, &creature->inv);
    monster_useitems(level, creature);
    calculate_itembonus(creature);
}

_levmonster *monster_add(level_type *level, int x, int y, char symbol)
{
    _levmonster *creature = monster_initnode(level);
    if (!creature)
        ERROROUT("-- createmonster ---\n\tOut of memory");
    monster_initrandom(creature, symbol);
    monster_postgeneration(level, creature);
    creature->energy = 0;
    creature->target = nullptr;
    creature->x = static_cast<int16_t>(x);
    creature->y = static_cast<int16_t>(y);
    creature->wanderdir = 0;
    return creature;
}

_levmonster *monster_addspecial(level_type *level)
{
    if (!level || player.dungeon < 0 || player.dungeon >= count_dungeons() || !player.dlevdef)
        return nullptr;
    const int dungeon = dungeonlist[player.dungeon].dungeon;
    const int dlevel = player.dlevdef->level;
    _levmonster *last = nullptr;
    for (int k = SPECIAL_VORNICK; k < SPECIAL_END; k++) {
        const _Tappear &at = appearlist[k];
        if (at.dungeon == dungeon && at.level == dlevel) {
            _levmonster *creature = monster_initnode(level);
            if (!creature)
                ERROROUT("-- createmonster ---\n\tOut of memory");
            // The identity drawn here is replaced on the next line, but the call also sets up
            // fields outside info, such as stat, and its draws count in the seed's sequence.
            monster_initrandom(creature, 0);
            creature->info = npc_list[k];
            creature->special = creature->info.special;
            monster_postgeneration(level, creature);
            creature->energy = 0;
            creature->target = nullptr;
            int x = at.x, y = at.y;
            // A zero in either coordinate leaves the whole square open, so both are drawn again.
            // If the search fails, the node is already in the level and must be taken out; `last`
            // then still names the creature placed before it.
            if ((x == 0 || y == 0) && !special_square(level, x, y)) {
                level_removemonster(level, creature);
                continue;
            }
            creature->x = static_cast<int16_t>(x);
            creature->y = static_cast<int16_t>(y);
            creature->wanderdir = 0;
            last = creature;
        }
    }
    return last;
}
