#pragma once
// Skills of a creature or the player: the skill node, the three skill tables, learning and
// raising by marks, and the success test.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/base/record_fields.h"
#include "creatures/state/spells.h"

struct _levmonster;

enum : uint16_t { SKILLGROUP_ALL = 0, SKILLGROUP_WEAPON = 1, SKILLGROUP_GENERIC = 2, SKILLGROUP_MAGIC = 3, SKILLGROUP_END };

// Weapon skills: the weapon class of an item is its weapon skill number.
enum : uint16_t {
    SKW_WEAPONLESS = 0, SKW_DAGGERS, SKW_SWORDS, SKW_AXES, SKW_BLUNT, SKW_POLEARMS, SKW_STAFFS, SKW_BOWS,
    SKW_CROSSBOWS, SKW_THROWING, SKW_TWOHANDED, SKW_ONEHANDED, SKW_TWOWEAPON, SKW_SHIELD, SKW_END,
};

enum : uint16_t {
    SKG_FOODGATHERING = 0, SKG_OBSERVATION, SKG_ALTERATION, SKG_MYSTICISM, SKG_DESTRUCTION, SKG_CONCENTRATION,
    SKG_MANAFLOW, SKG_HEALING, SKG_FINDWEAKNESS, SKG_SEARCHING, SKG_DISARMTRAP, SKG_SURVIVAL, SKG_HAGGLING,
    SKG_FARMING, SKG_HUNTING, SKG_PRESERVATION, SKG_MINING, SKG_OBSERVATION2, SKG_SWIMMING, SKG_CLIMBING,
    SKG_HIDING, SKG_SNEAKING, SKG_CONCENTRATION2, SKG_DODGING, SKG_END,
};

// Magic skills, one for each spell but the magic map; the skill's number is its spell.
enum : uint16_t {
    SKM_HEAL = SPELL_HEAL,
    SKM_TELEPORT = SPELL_TELEPORT,
    SKM_IDENTIFY = SPELL_IDENTIFY,
    SKM_BLESS = SPELL_BLESS,
    SKM_CURSE = SPELL_CURSE,
    SKM_REMOVECURSE = SPELL_UNCURSE,
    SKM_CONFUZE = SPELL_CONFUZE,
    SKM_END,
};

// Flag bits of a skill row: the school bits (magic skills) and the automatic mark.
enum : uint32_t {
    SKILL_ALTERATION = 0x1,
    SKILL_DESTRUCTION = 0x2,
    SKILL_OBSERVATION = 0x4,
    SKILL_MYSTICISM = 0x8,
    SKILL_AUTOMATIC = 0x10,
};

struct _Tskilldef {
    const char *name;
    const char *desc; // null: no description
    uint32_t flags;
};

// Each table ends with a row whose name is null.
extern const std::array<_Tskilldef, SKW_END + 1> skills_weapon;
extern const std::array<_Tskilldef, SKG_END + 1> skills_general;
// The magic rows take their school bits from the spells at start-up (init_spellskills).
extern std::array<_Tskilldef, SKM_END + 1> skills_magic;
extern const _Tskilldef skills_illegal[1];
constexpr int SKILL_LEVELNAMES = 11;
extern const char *const skilllevelnames[SKILL_LEVELNAMES];

// The table of a group (skills_illegal for any other number) and its row count.
const _Tskilldef *skill_table(int group);
int skill_tablesize(int group);
// What the marks to a group's next level are divided by (1 for a group beyond the table).
int skill_marksshare(int group);
// The row of one skill; the one row of skills_illegal for a group or number beyond the tables.
const _Tskilldef *skill_def(int group, int number);
const char *skill_groupname(int group);
// The name of level L: entry L / 10, clamped into the table.
const char *skill_levelname(int level);

struct _skillnode {
    uint16_t group;
    uint16_t number;
    int16_t start;
    int16_t level;
    int16_t minlevel;
    int16_t maxlevel;
    uint16_t marks;
    uint8_t rolls;
    uint8_t sides;
    uint8_t reserved;
    _skillnode *next;
};

// The element of a skill array built for display; the array ends with group and number -1.
struct Tskill {
    int16_t group;
    int16_t number;
    int16_t start;
    int16_t level;
    int16_t minlevel;
    int16_t maxlevel;
    uint16_t marks;
    uint8_t rolls;
    uint8_t sides;
};

// The stored part of a node: 18 bytes, the next pointer is not stored.
constexpr std::size_t SKILLNODE_RECORD_SIZE = 18;
template <class Io> void fields(Io &io, io_rec<Io, _skillnode> &node)
{
    io.u16(node.group, node.number);
    io.s16(node.start, node.level, node.minlevel, node.maxlevel);
    io.u16(node.marks);
    io.u8(node.rolls, node.sides, node.reserved);
    io.skip(1);
    io.unstored(node.next);
}
bool skillnode_encode(const _skillnode &node, uint8_t *buf, std::size_t size);
// The node read back has no next skill.
bool skillnode_decode(const uint8_t *buf, std::size_t size, _skillnode &node);

bool skill_init(_skillnode **list);
// The node of that skill: the one already there, or a new one at the front.
_skillnode *skill_addnew(_skillnode **list, int group, int number, int level);
_skillnode *skill_find(_skillnode *list, int group, int number);
// The level clamped to minlevel..maxlevel; 0 for a skill not in the list.
int skill_check(const _skillnode *list, int group, int number);
int skill_needmarks(int group, int level);
// Gives marks; a skill not yet known is learned at `learnlevel` (0: not learned, false).
bool skill_modify_raise(_skillnode **list, int group, int number, int marks, int learnlevel);
// The creature's (null: the player's) skill level against 1d100.
bool skill_testsuccess(const _levmonster *creature, int group, int number);
void skill_removeall(_skillnode **list);
// A new array of the group's skills (0: all), highest level first, ended by -1/-1; the count.
// No skills or no memory: 0 and no array. The caller frees it with delete[].
int build_skillarray(const _skillnode *list, int group, Tskill **array);
void init_spellskills();
