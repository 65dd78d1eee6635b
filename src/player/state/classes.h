#pragma once
// The classes a character or a creature can have; some give a starting kit.
#include <array>
#include <cstdint>

struct _skillnode;
struct _Sinventory;
struct _statpack;
struct _hpslot;

using class_kit = void (*)(_skillnode **skills, _Sinventory *inv, _statpack *stats, _hpslot *hpslots);

struct _Tclass {
    const char *name;
    class_kit init; // null: the class brings nothing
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

void init_ninja(_skillnode **skills, _Sinventory *inv, _statpack *stats, _hpslot *hpslots);
void init_fighter(_skillnode **skills, _Sinventory *inv, _statpack *stats, _hpslot *hpslots);
void init_knight(_skillnode **skills, _Sinventory *inv, _statpack *stats, _hpslot *hpslots);
void init_mage(_skillnode **skills, _Sinventory *inv, _statpack *stats, _hpslot *hpslots);
void init_rogue(_skillnode **skills, _Sinventory *inv, _statpack *stats, _hpslot *hpslots);
void init_merchant(_skillnode **skills, _Sinventory *inv, _statpack *stats, _hpslot *hpslots);
void init_hunter(_skillnode **skills, _Sinventory *inv, _statpack *stats, _hpslot *hpslots);

// One weapon for the best weapon skill among weaponless combat .. throwing (the first on ties):
// nothing more for weaponless combat, a rock for throwing, else a random weapon of that class
// in steel, iron or copper. False when no weapon skill is known.
bool birth_giveskillweapon(_Sinventory *pack, const _skillnode *skills);
