// The three skill tables, the group and level names.
#include <iterator>

#include "core/base/session.h"
#include "player/state/skills.h"

const _Tskilldef skills_weapon[SKILLS_WEAPON + 1] = {
    {.name = "weaponless combat",
     .desc = "Weaponless combat skill affects your fighting ability when you fight without weapons, using your hands "
             "and feet only.",
     .flags = SKILL_AUTOMATIC},
    {.name = "daggers",
     .desc = "Daggers are small but deadly blades. Apart from their small size, they can be lethal when used "
             "properly. This skill tells how good you're in handling daggers. ",
     .flags = SKILL_AUTOMATIC},
    {.name = "swords",
     .desc = "Swords are blades bigger and heavier than daggers. Swords are slower to use but they issue superior "
             "damage to daggers. This skill is for both one handed and two handed swords.",
     .flags = SKILL_AUTOMATIC},
    {.name = "axes", .desc = "Axes and battle axes. ", .flags = SKILL_AUTOMATIC},
    {.name = "blunt weapons", .desc = "Blunt weapons are weapons of force. Hammers and clubs.", .flags = SKILL_AUTOMATIC},
    {.name = "polearms", .desc = "Polearms are long, sharp poles. Proper use requires good handling.",
     .flags = SKILL_AUTOMATIC},
    {.name = "staffs", .desc = "Staffs are often used by mages.", .flags = SKILL_AUTOMATIC},
    {.name = "bows",
     .desc = "Bows and crossbows. These weapons are not melee weapons, they are used to attack targets from a "
             "distance.",
     .flags = SKILL_AUTOMATIC},
    {.name = "crossbows", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {.name = "throwing",
     .desc = "Not only bows can be used to attack distant foes, you can also throw items with your bare hands.",
     .flags = SKILL_AUTOMATIC},
    {.name = "two handed weapons",
     .desc = "If you possess this skill, you gain bonuses when using two handed weapons. These bonuses depend on "
             "the level of this skill.",
     .flags = SKILL_AUTOMATIC},
    {.name = "one handed weapons",
     .desc = "If you possess this skill, you gain bonuses when using one handed weapons. These bonuses depend on "
             "the level of this skill.",
     .flags = SKILL_AUTOMATIC},
    {.name = "two weapon combat",
     .desc = "Fighting successfully with two weapons, one in both of your hands, requires good handling of the "
             "weapon you're using and also a skill of using two weapons simultaneously. ",
     .flags = SKILL_AUTOMATIC},
    {.name = "shield",
     .desc = "A shield or a buckler is a powerful tool in the hands of a skilled warrior. This skill directly "
             "affects your attempts to use shield items as protective equipment. Train it well and survive.",
     .flags = SKILL_AUTOMATIC},
    {},
};
static_assert(std::size(skills_weapon) == 14 + 1);

const _Tskilldef skills_general[SKILLS_GENERIC + 1] = {
    {.name = "food gathering",
     .desc = "Food gathering skill allows you to get more food out of corpses and several other sources. The better "
             "your knowledge is in this area, the more you are able to gather food.",
     .flags = SKILL_AUTOMATIC},
    {.name = "observation",
     .desc = "Observation skill is learned at the Magic School of Observation. The school of Observation teaches "
             "ways to examine the real nature of things. The skill itself affects directly to your Observation "
             "spells. Owning a high skill in this area produces more successes when casting spells of Observation. "
             "It also can affect your ability to learn new Observation spells.",
     .flags = SKILL_AUTOMATIC},
    {.name = "alteration",
     .desc = "Alteration skill is learned at the Magic School of Alteration. The school teaches magical methods and "
             "ways to alter the nature of things. The skill itself affects directly to your Alteration spells. "
             "Owning a high skill in this area produces more successes when casting spells of Alteration. It also "
             "can affect your ability to learn new Alteration spells.",
     .flags = SKILL_AUTOMATIC},
    {.name = "mysticism",
     .desc = "Mysticism skill is learned at the Magic School of Mysticism. The school teaches methods to create "
             "illusions and temporary alterations of nature. The skill itself affects directly to your Mysticism "
             "spells. Owning a high skill in this area produces more successes when casting spells of Mysticism. It "
             "also can affect your ability to learn new Mysticism spells.",
     .flags = SKILL_AUTOMATIC},
    {.name = "destruction",
     .desc = "Destruction skill is learned at the Magic School of Destruction. The school teaches methods to "
             "permanently harm or destruct things of nature. The skill itself affects directly to your Destruction "
             "spells. Owning a high skill in this area produces more successes when casting spells of Destruction. "
             "It also can affect your ability to learn new Destruction spells.",
     .flags = SKILL_AUTOMATIC},
    {.name = "concentration",
     .desc = "Concentration is an important skill for mages and other spellcasters. It makes possible to cast hard "
             "spells more easily. As your concentration skill increases, it's more likely to get successes when "
             "casting spells.",
     .flags = SKILL_AUTOMATIC},
    {.name = "mana flow",
     .desc = "The Mana flow skill tells how closely your mind and the forces of the Universe are tied together. You "
             "regenerate magic points faster on high levels of this skill.",
     .flags = SKILL_AUTOMATIC},
    {.name = "healing",
     .desc = "The skill of healing tells how well you can take care your wounds. Every being has it's own healing "
             "rate, but this skill will improve it ifthe skill is in your knowledge.",
     .flags = SKILL_AUTOMATIC},
    {.name = "find weakness",
     .desc = "With this skill you can find weak spots from your enemies. High skill causes more critical hits.",
     .flags = SKILL_AUTOMATIC},
    {.name = "searching",
     .desc = "\x07The searching skill helps you to find hidden items, traps and other special locations. The skill "
             "will be used when you issue the search command.\n\nYou can also move with care and be more "
             "observant. To do this, turn the searching mode on. This will slow you down, but increases the "
             "chances for you to find something hidden. (Use the command \x01:s\x07).",
     .flags = 0},
    {.name = "disarm trap",
     .desc = "The skill makes it possible to disarm traps whose location is known to you. If you fail to disarm a "
             "trap, it will most probably activate and cause much unhappiness for you and your body. You've been "
             "warned.",
     .flags = 0},
    {.name = "Survival", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {.name = "Haggling", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {.name = "Farming", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {.name = "Hunting", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {.name = "Preservation", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {.name = "Mining", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {.name = "Observation", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {.name = "Swimming", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {.name = "Climbing", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {.name = "Hiding", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {.name = "Sneaking", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {.name = "Concentration", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {.name = "Dodging", .desc = nullptr, .flags = SKILL_AUTOMATIC},
    {},
};
static_assert(std::size(skills_general) == 24 + 1);

namespace {
// The magic rows as the program starts, before the spells give them their schools.
constexpr _Tskilldef magic_rows[] = {
    {.name = "heal", .desc = "Healing spell makes it possible to heal wounded people, creatures and yourself. ",
     .flags = 0},
    {.name = "teleport",
     .desc = "Teleporting spell creates a temporary dimension door allowing items and/or creatures to move between "
             "different planes of existence (locations).\n\nThe power of the teleporting effect depends on your "
             "skill level, higher levels allow you to use teleporting on selected targets as well as on yourself.",
     .flags = 0},
    {.name = "identify",
     .desc = "Identify is a very useful and powerfull spell. It allows you to reveal the real identity of unknown "
             "items. It goes without saying that it can be used to reveal cursed items before using them.",
     .flags = 0},
    {.name = "bless",
     .desc = "Bless spell allows you to bless items. Blessed item can be more powerful in some situations. Higher "
             "levels of the bless spell allows you to bless creatures as well.",
     .flags = 0},
    {.name = "curse",
     .desc = "Curse spell is the exact and violent opposite of bless spell. It allows you to curse items and/or "
             "creatures depending on your skill level.",
     .flags = 0},
    {.name = "remove curse",
     .desc = "The spell of remove curse is often a spell of relief. It makes possible to uncurse items and/or "
             "creatures.",
     .flags = 0},
    {.name = "confuze",
     .desc = "This spell allows you to temporarily confuze other creatures, thus making them a better target for "
             "your attacks. This cloud of confuzion can also be used for fleeing the battle area, if so "
             "desired.\n\nHigher skill level makes it possible to select your target more freely.",
     .flags = 0},
    {},
};
static_assert(std::size(magic_rows) == 7 + 1);
} // namespace

std::array<_Tskilldef, SKILLS_MAGIC + 1> skills_magic = std::to_array(magic_rows);
SESSION_PART(skills_magic, [] { skills_magic = std::to_array(magic_rows); });

const _Tskilldef skills_illegal[1] = {{.name = "Illegal skill group!", .desc = nullptr, .flags = 0}};

const char *const skillgroupnames[SKILLGROUPS] = {"all", "weapon", "generic", "magic"};

const char *const skilllevelnames[SKILL_LEVELNAMES] = {
    "unskilled", "beginner", "trainee", "promising", "apprentice", "journeyman",
    "skilled",   "reliable", "expert",  "master",    "grandmaster",
};

const _Tskilldef *skill_table(int group)
{
    switch (group) {
    case SKILLGROUP_WEAPON: return skills_weapon;
    case SKILLGROUP_GENERIC: return skills_general;
    case SKILLGROUP_MAGIC: return skills_magic.data();
    default: return skills_illegal;
    }
}

int skill_tablesize(int group)
{
    switch (group) {
    case SKILLGROUP_WEAPON: return SKILLS_WEAPON;
    case SKILLGROUP_GENERIC: return SKILLS_GENERIC;
    case SKILLGROUP_MAGIC: return SKILLS_MAGIC;
    default: return 1;
    }
}

const _Tskilldef *skill_def(int group, int number)
{
    if (number < 0 || number >= skill_tablesize(group) || skill_table(group) == skills_illegal)
        return skills_illegal;
    return &skill_table(group)[number];
}

const char *skill_groupname(int group)
{
    return group >= 0 && group < SKILLGROUPS ? skillgroupnames[group] : skills_illegal[0].name;
}

const char *skill_levelname(int level)
{
    int k = level / 10;
    if (k < 0)
        k = 0;
    if (k >= SKILL_LEVELNAMES)
        k = SKILL_LEVELNAMES - 1;
    return skilllevelnames[k];
}
