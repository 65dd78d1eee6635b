#pragma once
// The classes a character or a creature can have; some give a starting kit.
#include <array>
#include <cstdint>
#include <span>

struct _skillnode;
struct _Sinventory;

// What a class starts with: weapon skills, then items, then (for some) a weapon for the best
// weapon skill. The draws come in this order, part of what a seed reproduces.
struct kit_skill {
    uint16_t skill; // SKW_*
    int16_t level;
};
struct kit_item {
    int group; // as inv_additem takes them
    int row;
    long count;
    int material;      // -1: drawn
    uint16_t more = 0; // RANDU(more) more of them
    int chance = 0;    // in `chance` of 1d100 the row is `row`, else `other_row`; 0: always `row`
    int other_row = 0;
};
struct _Tkit {
    std::span<const kit_skill> skills;
    std::span<const kit_item> items = {};
    bool skill_weapon = false;
};

struct _Tclass {
    const char *name;
    const _Tkit *kit; // null: the class brings nothing
};

// The classes, the `cls` of an identity; CLASS_NONE is no class.
enum : uint8_t {
    CLASS_NONE = 0,
    CLASS_NINJA,
    CLASS_FIGHTER,
    CLASS_KNIGHT,
    CLASS_MAGE,
    CLASS_PRIEST,
    CLASS_PALADIN,
    CLASS_SHAMAN,
    CLASS_NECROMANCER,
    CLASS_CAVEMAN,
    CLASS_RANGER,
    CLASS_FARMER,
    CLASS_ROGUE,
    CLASS_MERCHANT,
    CLASS_TOURIST,
    CLASS_HEALER,
    CLASS_HUNTER,
    CLASS_END,
};
// One row per class, then a row whose name is null.
extern const std::array<_Tclass, CLASS_END + 1> classes;

// Stores the row count in num_classes.
void init_classes();

// The kit of the class into the skills and the pack; nothing for a class without one.
void class_givekit(int cls, _skillnode **skills, _Sinventory *inv);

// One weapon for the best weapon skill among weaponless combat .. throwing (the first on ties):
// nothing more for weaponless combat, a rock for throwing, else a random weapon of that class
// in steel, iron or copper. False when no weapon skill is known.
bool birth_giveskillweapon(_Sinventory *pack, const _skillnode *skills);
