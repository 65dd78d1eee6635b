#pragma once
// The classes a character or a creature can have; some give a starting kit.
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

constexpr int CLASS_COUNT = 17;
// Row 0 is the empty class; the table ends with a row whose name is null.
extern const _Tclass classes[CLASS_COUNT + 1];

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
