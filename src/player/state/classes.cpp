// The class table and the class kits.
#include "player/state/classes.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>

#include "core/base/globals.h"
#include "core/base/table.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/state/skills.h"
#include "random/dice.h"

namespace {

constexpr keyed_row<_Tclass> class_rows[] = {
    {CLASS_NONE, {.name = "", .init = nullptr}},
    {CLASS_NINJA, {.name = "ninja", .init = init_ninja}},
    {CLASS_FIGHTER, {.name = "fighter", .init = init_fighter}},
    {CLASS_KNIGHT, {.name = "knight", .init = init_knight}},
    {CLASS_MAGE, {.name = "mage", .init = init_mage}},
    {CLASS_PRIEST, {.name = "priest", .init = nullptr}},
    {CLASS_PALADIN, {.name = "paladin", .init = nullptr}},
    {CLASS_SHAMAN, {.name = "shaman", .init = nullptr}},
    {CLASS_NECROMANCER, {.name = "necromancer", .init = nullptr}},
    {CLASS_CAVEMAN, {.name = "caveman", .init = nullptr}},
    {CLASS_RANGER, {.name = "ranger", .init = nullptr}},
    {CLASS_FARMER, {.name = "farmer", .init = nullptr}},
    {CLASS_ROGUE, {.name = "rogue", .init = init_rogue}},
    {CLASS_MERCHANT, {.name = "merchant", .init = init_merchant}},
    {CLASS_TOURIST, {.name = "tourist", .init = nullptr}},
    {CLASS_HEALER, {.name = "healer", .init = nullptr}},
    {CLASS_HUNTER, {.name = "hunter", .init = init_hunter}},
    {CLASS_END, {.name = nullptr, .init = nullptr}},
};

} // namespace

constexpr std::array<_Tclass, CLASS_END + 1> classes = dense_table<class_rows>();
static_assert(classes.size() == 17 + 1);

void init_classes()
{
    num_classes = static_cast<int16_t>(std::size(classes) - 1);
}

namespace {

constexpr int WEAPONS = CAT_ONEHANDED; // any weapon category names the weapon table
constexpr int RANDOM = -1;

struct kit_skill {
    int skill;
    int level;
};

void learn(_skillnode **skills, std::initializer_list<kit_skill> list)
{
    for (const kit_skill &k : list)
        skill_addnew(skills, SKILLGROUP_WEAPON, k.skill, k.level);
}

constexpr std::initializer_list<kit_skill> fighter_skills = {
    {SKW_SWORDS, 25}, {SKW_AXES, 15}, {SKW_WEAPONLESS, 15}, {SKW_ONEHANDED, 15}, {SKW_TWOHANDED, 10},
};

int weapon_rows()
{
    return num_weapons > 0 && num_weapons <= WEAPON_END ? num_weapons : count_templates(weapons.data(), WEAPON_END);
}

} // namespace

bool birth_giveskillweapon(_Sinventory *pack, const _skillnode *skills)
{
    int best = -1;
    int bestlevel = 0;
    for (int k = SKW_WEAPONLESS; k <= SKW_THROWING; k++) {
        const int level = skill_check(skills, SKILLGROUP_WEAPON, k);
        if (level > bestlevel) {
            best = k;
            bestlevel = level;
        }
    }
    if (best < 0)
        return false;
    if (best == SKW_WEAPONLESS)
        return true;
    if (best == SKW_THROWING) {
        inv_additem(pack, WEAPONS, WEAPON_ROCK, 1, MATERIAL_STONE);
        return true;
    }
    const int rows = weapon_rows();
    bool exists = false;
    for (int k = 0; k < rows; k++)
        exists = exists || weapons[k].type == static_cast<uint32_t>(best);
    // Drawing would never end for a class no weapon has.
    if (!exists)
        return true;
    int row;
    do
        row = RANDU(static_cast<uint16_t>(rows));
    while (weapons[row].type != static_cast<uint32_t>(best));
    const int roll = throwdice(1, 100, 0);
    const int material = roll <= 32 ? MATERIAL_STEEL : roll <= 65 ? MATERIAL_IRON : MATERIAL_COPPER;
    inv_additem(pack, WEAPONS, row, 1, material);
    return true;
}

void init_mage(_skillnode **skills, _Sinventory *inv, _statpack *, _hpslot *)
{
    learn(skills, {{SKW_DAGGERS, 25}, {SKW_WEAPONLESS, 25}, {SKW_STAFFS, 30}});
    birth_giveskillweapon(inv, *skills);
}

void init_fighter(_skillnode **skills, _Sinventory *inv, _statpack *, _hpslot *)
{
    learn(skills, fighter_skills);
    birth_giveskillweapon(inv, *skills);
}

void init_knight(_skillnode **skills, _Sinventory *inv, _statpack *, _hpslot *)
{
    learn(skills, fighter_skills);
    inv_additem(inv, WEAPONS, WEAPON_CLAYMORE, 1, MATERIAL_IRON);
    for (int row : {ARMOR_HELMET, ARMOR_CUIRASS, ARMOR_GREAVES, ARMOR_LEFTPAULDRON, ARMOR_RIGHTPAULDRON})
        inv_additem(inv, CAT_ARMOR, row, 1, MATERIAL_CHAIN);
}

void init_rogue(_skillnode **skills, _Sinventory *inv, _statpack *, _hpslot *)
{
    learn(skills, {
                      {SKW_DAGGERS, 25}, {SKW_SWORDS, 10}, {SKW_WEAPONLESS, 20}, {SKW_TWOWEAPON, 10}, {SKW_TWOHANDED, 15}});
    inv_additem(inv, WEAPONS, throwdice(1, 100, 0) <= 50 ? WEAPON_TANTO : WEAPON_DAGGER, 2, MATERIAL_IRON);
    inv_additem(inv, WEAPONS, WEAPON_SHORTSWORD, 1, MATERIAL_IRON);
}

void init_hunter(_skillnode **skills, _Sinventory *inv, _statpack *, _hpslot *)
{
    learn(skills, {
                      {SKW_BOWS, 25}, {SKW_POLEARMS, 15}, {SKW_THROWING, 20}, {SKW_SWORDS, 10}, {SKW_TWOHANDED, 10}});
    inv_additem(inv, WEAPONS, WEAPON_DAGGER, 2, MATERIAL_IRON);
    inv_additem(inv, WEAPONS, WEAPON_SHORTBOW, 1, MATERIAL_ELVEN);
    inv_additem(inv, WEAPONS, WEAPON_ARROW, 10 + RANDU(15), MATERIAL_ELVEN);
    inv_additem(inv, CAT_ARMOR, ARMOR_PANTS, 1, RANDOM);
    inv_additem(inv, CAT_ARMOR, ARMOR_SHIRT, 1, RANDOM);
}

void init_ninja(_skillnode **skills, _Sinventory *inv, _statpack *, _hpslot *)
{
    learn(skills, {
                      {SKW_WEAPONLESS, 30}, {SKW_SWORDS, 15}, {SKW_ONEHANDED, 15}, {SKW_THROWING, 10}, {SKW_DAGGERS, 10}});
    inv_additem(inv, WEAPONS, WEAPON_KATANA, 1, MATERIAL_IRON);
    inv_additem(inv, WEAPONS, WEAPON_SHORTBOW, 1, MATERIAL_WOODEN);
    inv_additem(inv, WEAPONS, WEAPON_ARROW, 10 + RANDU(15), MATERIAL_WOODEN);
    inv_additem(inv, CAT_ARMOR, ARMOR_SANDALS, 1, RANDOM);
    inv_additem(inv, CAT_ARMOR, ARMOR_HOODEDCLOAK, 1, RANDOM);
}

void init_merchant(_skillnode **skills, _Sinventory *inv, _statpack *, _hpslot *)
{
    learn(skills, {
                      {SKW_BOWS, 75}, {SKW_POLEARMS, 15}, {SKW_THROWING, 60}, {SKW_SWORDS, 45}, {SKW_TWOHANDED, 10}});
    inv_additem(inv, WEAPONS, WEAPON_DAGGER, 2, MATERIAL_IRON);
    inv_additem(inv, WEAPONS, WEAPON_ARROW, 25 + RANDU(25), MATERIAL_ELVEN);
    inv_additem(inv, CAT_ARMOR, ARMOR_PANTS, 1, RANDOM);
    inv_additem(inv, CAT_ARMOR, ARMOR_SHIRT, 1, RANDOM);
}
