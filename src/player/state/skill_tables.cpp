// The three skill tables, the group and level names.
#include "player/state/skills.h"

#include "core/base/session.h"
#include "core/base/table.h"

namespace {

// Holds the skill definitions of the three groups and answers lookups by group and number. Each
// table is written as keyed rows and turned by dense_table into an array indexed by skill number,
// with a nameless end row. skill_groups ties a group number to its name, table, row count and
// marks divisor, and the lookup functions go through it. Bad groups or numbers lead to the one row
// of skills_illegal instead of a null pointer. The weapon and general tables are constant; the
// magic table is writable, because init_spellskills fills in names and schools from the spells.
constexpr keyed_row<_Tskilldef> weapon_rows[] = {
    {SKW_WEAPONLESS,
     {.name = "weaponless combat",
      .desc = "Weaponless combat skill affects your fighting ability when you fight without weapons, using your hands "
              "and feet only.",
      .flags = SKILL_AUTOMATIC}},
    {SKW_DAGGERS,
     {.name = "daggers",
      .desc = "Daggers are small but deadly blades. Apart from their small size, they can be lethal when used "
              "properly. This skill tells how good you're in handling daggers. ",
      .flags = SKILL_AUTOMATIC}},
    {SKW_SWORDS,
     {.name = "swords",
      .desc = "Swords are blades bigger and heavier than daggers. Swords are slower to use but they issue superior "
              "damage to daggers. This skill is for both one handed and two handed swords.",
      .flags = SKILL_AUTOMATIC}},
    {SKW_AXES, {.name = "axes", .desc = "Axes and battle axes. ", .flags = SKILL_AUTOMATIC}},
    {SKW_BLUNT,
     {.name = "blunt weapons", .desc = "Blunt weapons are weapons of force. Hammers and clubs.", .flags = SKILL_AUTOMATIC}},
    {SKW_POLEARMS,
     {.name = "polearms", .desc = "Polearms are long, sharp poles. Proper use requires good handling.",
      .flags = SKILL_AUTOMATIC}},
    {SKW_STAFFS, {.name = "staffs", .desc = "Staffs are often used by mages.", .flags = SKILL_AUTOMATIC}},
    {SKW_BOWS,
     {.name = "bows",
      .desc = "Bows and crossbows. These weapons are not melee weapons, they are used to attack targets from a "
              "distance.",
      .flags = SKILL_AUTOMATIC}},
    {SKW_CROSSBOWS, {.name = "crossbows", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKW_THROWING,
     {.name = "throwing",
      .desc = "Not only bows can be used to attack distant foes, you can also throw items with your bare hands.",
      .flags = SKILL_AUTOMATIC}},
    {SKW_TWOHANDED,
     {.name = "two handed weapons",
      .desc = "If you possess this skill, you gain bonuses when using two handed weapons. These bonuses depend on "
              "the level of this skill.",
      .flags = SKILL_AUTOMATIC}},
    {SKW_ONEHANDED,
     {.name = "one handed weapons",
      .desc = "If you possess this skill, you gain bonuses when using one handed weapons. These bonuses depend on "
              "the level of this skill.",
      .flags = SKILL_AUTOMATIC}},
    {SKW_TWOWEAPON,
     {.name = "two weapon combat",
      .desc = "Fighting successfully with two weapons, one in both of your hands, requires good handling of the "
              "weapon you're using and also a skill of using two weapons simultaneously. ",
      .flags = SKILL_AUTOMATIC}},
    {SKW_SHIELD,
     {.name = "shield",
      .desc = "A shield or a buckler is a powerful tool in the hands of a skilled warrior. This skill directly "
              "affects your attempts to use shield items as protective equipment. Train it well and survive.",
      .flags = SKILL_AUTOMATIC}},
    {SKW_END, {}},
};


// Observation and concentration each occur twice under different numbers, the names differing only
// in the capital letter, so the number is what identifies a skill. Searching and disarm trap are
// the two skills here without SKILL_AUTOMATIC. The thirteen rows from survival to dodging have a
// null desc, which a reader of the table must check before printing.
constexpr keyed_row<_Tskilldef> general_rows[] = {
    {SKG_FOODGATHERING,
     {.name = "food gathering",
      .desc = "Food gathering skill allows you to get more food out of corpses and several other sources. The better "
              "your knowledge is in this area, the more you are able to gather food.",
      .flags = SKILL_AUTOMATIC}},
    {SKG_OBSERVATION,
     {.name = "observation",
      .desc = "Observation skill is learned at the Magic School of Observation. The school of Observation teaches "
              "ways to examine the real nature of things. The skill itself affects directly to your Observation "
              "spells. Owning a high skill in this area produces more successes when casting spells of Observation. "
              "It also can affect your ability to learn new Observation spells.",
      .flags = SKILL_AUTOMATIC}},
    {SKG_ALTERATION,
     {.name = "alteration",
      .desc = "Alteration skill is learned at the Magic School of Alteration. The school teaches magical methods and "
              "ways to alter the nature of things. The skill itself affects directly to your Alteration spells. "
              "Owning a high skill in this area produces more successes when casting spells of Alteration. It also "
              "can affect your ability to learn new Alteration spells.",
      .flags = SKILL_AUTOMATIC}},
    {SKG_MYSTICISM,
     {.name = "mysticism",
      .desc = "Mysticism skill is learned at the Magic School of Mysticism. The school teaches methods to create "
              "illusions and temporary alterations of nature. The skill itself affects directly to your Mysticism "
              "spells. Owning a high skill in this area produces more successes when casting spells of Mysticism. It "
              "also can affect your ability to learn new Mysticism spells.",
      .flags = SKILL_AUTOMATIC}},
    {SKG_DESTRUCTION,
     {.name = "destruction",
      .desc = "Destruction skill is learned at the Magic School of Destruction. The school teaches methods to "
              "permanently harm or destruct things of nature. The skill itself affects directly to your Destruction "
              "spells. Owning a high skill in this area produces more successes when casting spells of Destruction. "
              "It also can affect your ability to learn new Destruction spells.",
      .flags = SKILL_AUTOMATIC}},
    {SKG_CONCENTRATION,
     {.name = "concentration",
      .desc = "Concentration is an important skill for mages and other spellcasters. It makes possible to cast hard "
              "spells more easily. As your concentration skill increases, it's more likely to get successes when "
              "casting spells.",
      .flags = SKILL_AUTOMATIC}},
    {SKG_MANAFLOW,
     {.name = "mana flow",
      .desc = "The Mana flow skill tells how closely your mind and the forces of the Universe are tied together. You "
              "regenerate magic points faster on high levels of this skill.",
      .flags = SKILL_AUTOMATIC}},
    {SKG_HEALING,
     {.name = "healing",
      .desc = "The skill of healing tells how well you can take care your wounds. Every being has it's own healing "
              "rate, but this skill will improve it ifthe skill is in your knowledge.",
      .flags = SKILL_AUTOMATIC}},
    {SKG_FINDWEAKNESS,
     {.name = "find weakness",
      .desc = "With this skill you can find weak spots from your enemies. High skill causes more critical hits.",
      .flags = SKILL_AUTOMATIC}},
    {SKG_SEARCHING,
     {.name = "searching",
      .desc = "\x07The searching skill helps you to find hidden items, traps and other special locations. The skill "
              "will be used when you issue the search command.\n\nYou can also move with care and be more "
              "observant. To do this, turn the searching mode on. This will slow you down, but increases the "
              "chances for you to find something hidden. (Use the command \x01:s\x07).",
      .flags = 0}},
    {SKG_DISARMTRAP,
     {.name = "disarm trap",
      .desc = "The skill makes it possible to disarm traps whose location is known to you. If you fail to disarm a "
              "trap, it will most probably activate and cause much unhappiness for you and your body. You've been "
              "warned.",
      .flags = 0}},
    {SKG_SURVIVAL, {.name = "Survival", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKG_HAGGLING, {.name = "Haggling", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKG_FARMING, {.name = "Farming", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKG_HUNTING, {.name = "Hunting", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKG_PRESERVATION, {.name = "Preservation", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKG_MINING, {.name = "Mining", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKG_OBSERVATION2, {.name = "Observation", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKG_SWIMMING, {.name = "Swimming", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKG_CLIMBING, {.name = "Climbing", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKG_HIDING, {.name = "Hiding", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKG_SNEAKING, {.name = "Sneaking", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKG_CONCENTRATION2, {.name = "Concentration", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKG_DODGING, {.name = "Dodging", .desc = nullptr, .flags = SKILL_AUTOMATIC}},
    {SKG_END, {}},
};


// The keys equal the spell numbers, which lets init_spellskills use one index for both tables. It
// overwrites name and flags from the spell list, so the flags of 0 here are starting values and
// only desc keeps its text from these rows. A new magic skill needs a row here, an SKM_ number and
// a spell at the same index.
constexpr keyed_row<_Tskilldef> magic_rows[] = {
    {SKM_HEAL,
     {.name = "heal", .desc = "Healing spell makes it possible to heal wounded people, creatures and yourself. ",
      .flags = 0}},
    {SKM_TELEPORT,
     {.name = "teleport",
      .desc = "Teleporting spell creates a temporary dimension door allowing items and/or creatures to move between "
              "different planes of existence (locations).\n\nThe power of the teleporting effect depends on your "
              "skill level, higher levels allow you to use teleporting on selected targets as well as on yourself.",
      .flags = 0}},
    {SKM_IDENTIFY,
     {.name = "identify",
      .desc = "Identify is a very useful and powerfull spell. It allows you to reveal the real identity of unknown "
              "items. It goes without saying that it can be used to reveal cursed items before using them.",
      .flags = 0}},
    {SKM_BLESS,
     {.name = "bless",
      .desc = "Bless spell allows you to bless items. Blessed item can be more powerful in some situations. Higher "
              "levels of the bless spell allows you to bless creatures as well.",
      .flags = 0}},
    {SKM_CURSE,
     {.name = "curse",
      .desc = "Curse spell is the exact and violent opposite of bless spell. It allows you to curse items and/or "
              "creatures depending on your skill level.",
      .flags = 0}},
    {SKM_REMOVECURSE,
     {.name = "remove curse",
      .desc = "The spell of remove curse is often a spell of relief. It makes possible to uncurse items and/or "
              "creatures.",
      .flags = 0}},
    {SKM_CONFUZE,
     {.name = "confuze",
      .desc = "This spell allows you to temporarily confuze other creatures, thus making them a better target for "
              "your attacks. This cloud of confuzion can also be used for fleeing the battle area, if so "
              "desired.\n\nHigher skill level makes it possible to select your target more freely.",
      .flags = 0}},
    {SKM_END, {}},
};

constexpr _Tskilldef illegal_row = {.name = "Illegal skill group!", .desc = nullptr, .flags = 0};

} // namespace

// The end row is element SKW_END, so the array has one more element than there are skills: 14
// skills, 15 elements. Lookups by number stop before it, while a loop over the rows may stop at
// the null name.
constexpr std::array<_Tskilldef, SKW_END + 1> skills_weapon = dense_table<weapon_rows>();
constexpr std::array<_Tskilldef, SKG_END + 1> skills_general = dense_table<general_rows>();
// The magic rows take their schools from the spells at start-up.
constinit std::array<_Tskilldef, SKM_END + 1> skills_magic = dense_table<magic_rows>();
// Rebuilding from magic_rows drops what init_spellskills wrote, so the school flags are 0 until it
// runs again. The assignment replaces the rows in place, and the pointer kept in skill_groups
// stays valid.
SESSION_PART(skills_magic, [] { skills_magic = dense_table<magic_rows>(); });
// Adding or removing a skill number changes a size and stops the build here until the count is
// updated. Only the sizes are checked, not what the rows hold.
static_assert(skills_weapon.size() == 14 + 1 && skills_general.size() == 24 + 1 && skills_magic.size() == 7 + 1);

// skill_def and skill_table hand out this array's address, so a caller can recognise a failed
// lookup by comparing pointers, as skill_def itself does.
const _Tskilldef skills_illegal[1] = {illegal_row};

const char *const skilllevelnames[SKILL_LEVELNAMES] = {
    "unskilled", "beginner", "trainee", "promising", "apprentice", "journeyman",
    "skilled",   "reliable", "expert",  "master",    "grandmaster",
};

namespace {

// A group's skill table, its row count and what its marks to the next level are divided by;
// the group of all skills has no table of its own.
struct skill_group {
    const char *name;
    const _Tskilldef *table;
    // Leaves out the end row, so valid numbers run from 0 to rows - 1. The weapon group has 14
    // rows and its last skill is number 13, the shield.
    int rows;
    // An integer divisor that skill_needmarks applies to the SKILL_ADV entry, so it must not be 0.
    // A higher value makes the skill cheaper to raise: an entry of 100 would cost 100 marks for a
    // weapon skill, 50 for a generic one and 33 for magic.
    int marks_share;
};

// The table pointers are constant addresses, which lets this be constexpr even though the rows of
// skills_magic change at run time. The group of all skills points at skills_illegal with one row,
// so a lookup in it still lands on a real element.
constexpr keyed_row<skill_group> group_rows[] = {
    {SKILLGROUP_ALL, {.name = "all", .table = skills_illegal, .rows = 1, .marks_share = 1}},
    {SKILLGROUP_WEAPON, {.name = "weapon", .table = skills_weapon.data(), .rows = SKW_END, .marks_share = 1}},
    {SKILLGROUP_GENERIC, {.name = "generic", .table = skills_general.data(), .rows = SKG_END, .marks_share = 2}},
    {SKILLGROUP_MAGIC, {.name = "magic", .table = skills_magic.data(), .rows = SKM_END, .marks_share = 3}},
};
constexpr auto skill_groups = dense_table<group_rows>();

// A group beyond the table reads as the group of all skills.
const skill_group &group_of(int group)
{
    // A negative group or one of 4 and up is replaced by group 0 before indexing, so the reference
    // returned is valid for every int.
    return skill_groups[group >= 0 && group < SKILLGROUP_END ? group : int{SKILLGROUP_ALL}];
}

} // namespace

const _Tskilldef *skill_table(int group)
{
    return group_of(group).table;
}

// Gives 1 for group 0 and unknown groups, matching the single row of skills_illegal, so table and
// size can be used together for a loop.
int skill_tablesize(int group)
{
    return group_of(group).rows;
}

// Never gives 0, so skill_needmarks can divide by it for whatever group number a node holds.
int skill_marksshare(int group)
{
    return group_of(group).marks_share;
}

const _Tskilldef *skill_def(int group, int number)
{
    // The size is the number of real skills, so the nameless end row is refused too: weapon number
    // 14 gives skills_illegal, number 13 gives the shield. For group 0 every number ends up at the
    // illegal row.
    if (number < 0 || number >= skill_tablesize(group) || skill_table(group) == skills_illegal)
        return skills_illegal;
    return &skill_table(group)[number];
}

const char *skill_groupname(int group)
{
    // Checks the group itself instead of going through group_of, which would turn an unknown group
    // into "all". Group 0 gives "all", group 4 gives the illegal row's text.
    return group >= 0 && group < SKILLGROUP_END ? skill_groups[group].name : skills_illegal[0].name;
}

const char *skill_levelname(int level)
{
    // Division drops the remainder and rounds towards zero: level 57 gives 5, journeyman, and
    // level -5 gives 0.
    int k = level / 10;
    if (k < 0)
        k = 0;
    // Level 100 gives 10, the last entry, so this acts from level 110 up, where the quotient would
    // run past the names.
    if (k >= SKILL_LEVELNAMES)
        k = SKILL_LEVELNAMES - 1;
    return skilllevelnames[k];
}
