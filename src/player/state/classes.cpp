// The class table and the class kits.
#include "player/state/classes.h"

#include "core/base/globals.h"
#include "core/base/table.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/state/skills.h"
#include "random/dice.h"

namespace {

constexpr int WEAPONS = CAT_ONEHANDED; // any weapon category names the weapon table
// Handed on to inv_additem as the material; class_givekit draws nothing for it.
constexpr int RANDOM = -1;

constexpr kit_skill fighter_skills[] = {
    {SKW_SWORDS, 25}, {SKW_AXES, 15}, {SKW_WEAPONLESS, 15}, {SKW_ONEHANDED, 15}, {SKW_TWOHANDED, 10},
};

constexpr kit_skill mage_skills[] = {{SKW_DAGGERS, 25}, {SKW_WEAPONLESS, 25}, {SKW_STAFFS, 30}};
// Staffs, at 30, is the highest of the three skills, so the weapon drawn is one whose type is
// SKW_STAFFS, if the table has any.
constexpr _Tkit mage_kit = {.skills = mage_skills, .skill_weapon = true};

constexpr _Tkit fighter_kit = {.skills = fighter_skills, .skill_weapon = true};

constexpr kit_item knight_items[] = {
    {.group = WEAPONS, .row = WEAPON_CLAYMORE, .count = 1, .material = MATERIAL_IRON},
    {.group = CAT_ARMOR, .row = ARMOR_HELMET, .count = 1, .material = MATERIAL_CHAIN},
    {.group = CAT_ARMOR, .row = ARMOR_CUIRASS, .count = 1, .material = MATERIAL_CHAIN},
    {.group = CAT_ARMOR, .row = ARMOR_GREAVES, .count = 1, .material = MATERIAL_CHAIN},
    {.group = CAT_ARMOR, .row = ARMOR_LEFTPAULDRON, .count = 1, .material = MATERIAL_CHAIN},
    {.group = CAT_ARMOR, .row = ARMOR_RIGHTPAULDRON, .count = 1, .material = MATERIAL_CHAIN},
};
constexpr _Tkit knight_kit = {.skills = fighter_skills, .items = knight_items};

constexpr kit_skill rogue_skills[] = {
    {SKW_DAGGERS, 25}, {SKW_SWORDS, 10}, {SKW_WEAPONLESS, 20}, {SKW_TWOWEAPON, 10}, {SKW_TWOHANDED, 15},
};
// One throw decides for the pair: 1 to 50 gives two tantos, 51 to 100 two daggers.
constexpr kit_item rogue_items[] = {
    {.group = WEAPONS, .row = WEAPON_TANTO, .count = 2, .material = MATERIAL_IRON, .chance = 50,
     .other_row = WEAPON_DAGGER},
    {.group = WEAPONS, .row = WEAPON_SHORTSWORD, .count = 1, .material = MATERIAL_IRON},
};
constexpr _Tkit rogue_kit = {.skills = rogue_skills, .items = rogue_items};

constexpr kit_skill hunter_skills[] = {
    {SKW_BOWS, 25}, {SKW_POLEARMS, 15}, {SKW_THROWING, 20}, {SKW_SWORDS, 10}, {SKW_TWOHANDED, 10},
};
constexpr kit_item hunter_items[] = {
    {.group = WEAPONS, .row = WEAPON_DAGGER, .count = 2, .material = MATERIAL_IRON},
    {.group = WEAPONS, .row = WEAPON_SHORTBOW, .count = 1, .material = MATERIAL_ELVEN},
    {.group = WEAPONS, .row = WEAPON_ARROW, .count = 10, .material = MATERIAL_ELVEN, .more = 15},
    {.group = CAT_ARMOR, .row = ARMOR_PANTS, .count = 1, .material = RANDOM},
    {.group = CAT_ARMOR, .row = ARMOR_SHIRT, .count = 1, .material = RANDOM},
};
constexpr _Tkit hunter_kit = {.skills = hunter_skills, .items = hunter_items};

constexpr kit_skill ninja_skills[] = {
    {SKW_WEAPONLESS, 30}, {SKW_SWORDS, 15}, {SKW_ONEHANDED, 15}, {SKW_THROWING, 10}, {SKW_DAGGERS, 10},
};
constexpr kit_item ninja_items[] = {
    {.group = WEAPONS, .row = WEAPON_KATANA, .count = 1, .material = MATERIAL_IRON},
    {.group = WEAPONS, .row = WEAPON_SHORTBOW, .count = 1, .material = MATERIAL_WOODEN},
    {.group = WEAPONS, .row = WEAPON_ARROW, .count = 10, .material = MATERIAL_WOODEN, .more = 15},
    {.group = CAT_ARMOR, .row = ARMOR_SANDALS, .count = 1, .material = RANDOM},
    {.group = CAT_ARMOR, .row = ARMOR_HOODEDCLOAK, .count = 1, .material = RANDOM},
};
constexpr _Tkit ninja_kit = {.skills = ninja_skills, .items = ninja_items};

constexpr kit_skill merchant_skills[] = {
    {SKW_BOWS, 75}, {SKW_POLEARMS, 15}, {SKW_THROWING, 60}, {SKW_SWORDS, 45}, {SKW_TWOHANDED, 10},
};
constexpr kit_item merchant_items[] = {
    {.group = WEAPONS, .row = WEAPON_DAGGER, .count = 2, .material = MATERIAL_IRON},
    {.group = WEAPONS, .row = WEAPON_ARROW, .count = 25, .material = MATERIAL_ELVEN, .more = 25},
    {.group = CAT_ARMOR, .row = ARMOR_PANTS, .count = 1, .material = RANDOM},
    {.group = CAT_ARMOR, .row = ARMOR_SHIRT, .count = 1, .material = RANDOM},
};
constexpr _Tkit merchant_kit = {.skills = merchant_skills, .items = merchant_items};

// A null kit is allowed: class_givekit then adds nothing. The CLASS_END row closes the table, and
// init_classes leaves it out of the count.
constexpr keyed_row<_Tclass> class_rows[] = {
    {CLASS_NONE, {.name = "", .kit = nullptr}},
    {CLASS_NINJA, {.name = "ninja", .kit = &ninja_kit}},
    {CLASS_FIGHTER, {.name = "fighter", .kit = &fighter_kit}},
    {CLASS_KNIGHT, {.name = "knight", .kit = &knight_kit}},
    {CLASS_MAGE, {.name = "mage", .kit = &mage_kit}},
    {CLASS_PRIEST, {.name = "priest", .kit = nullptr}},
    {CLASS_PALADIN, {.name = "paladin", .kit = nullptr}},
    {CLASS_SHAMAN, {.name = "shaman", .kit = nullptr}},
    {CLASS_NECROMANCER, {.name = "necromancer", .kit = nullptr}},
    {CLASS_CAVEMAN, {.name = "caveman", .kit = nullptr}},
    {CLASS_RANGER, {.name = "ranger", .kit = nullptr}},
    {CLASS_FARMER, {.name = "farmer", .kit = nullptr}},
    {CLASS_ROGUE, {.name = "rogue", .kit = &rogue_kit}},
    {CLASS_MERCHANT, {.name = "merchant", .kit = &merchant_kit}},
    {CLASS_TOURIST, {.name = "tourist", .kit = nullptr}},
    {CLASS_HEALER, {.name = "healer", .kit = nullptr}},
    {CLASS_HUNTER, {.name = "hunter", .kit = &hunter_kit}},
    {CLASS_END, {.name = nullptr, .kit = nullptr}},
};

// Uses num_weapons when it lies within 1 to WEAPON_END and otherwise counts the table itself, so
// the draw does not depend on the count having been set before.
int weapon_rows()
{
    return num_weapons > 0 && num_weapons <= WEAPON_END ? num_weapons : count_templates(weapons.data(), WEAPON_END);
}

} // namespace

constexpr std::array<_Tclass, CLASS_END + 1> classes = dense_table<class_rows>();
// Seventeen classes, CLASS_NONE among them, plus the closing row; a new class needs its row and
// this number changed together.
static_assert(classes.size() == 17 + 1);

void init_classes()
{
    num_classes = static_cast<int16_t>(classes.size() - 1);
}

// Adds the skills, then the items and, for a kit with skill_weapon, a weapon picked by skill. The
// skills must come first, because birth_giveskillweapon reads them from the list; a skill that was
// in the list already can win there too.
void class_givekit(int cls, _skillnode **skills, _Sinventory *inv)
{
    if (cls < 0 || cls >= CLASS_END || !classes[cls].kit)
        return;
    const _Tkit &kit = *classes[cls].kit;
    for (const kit_skill &k : kit.skills)
        skill_addnew(skills, SKILLGROUP_WEAPON, k.skill, k.level);
    for (const kit_item &it : kit.items) {
        int row = it.row;
        // With a chance of 0 no throw is made and the row stands; otherwise a throw above the
        // chance switches to other_row for the whole count.
        if (it.chance > 0 && throwdice(1, 100, 0) > it.chance)
            row = it.other_row;
        // The draw stays below its argument, as the draw of a weapon row further down relies on
        // too: a count of 10 with more at 15 gives 10 to 24. With more at 0 the count is exact.
        const long count = it.count + (it.more ? RANDU(it.more) : 0);
        inv_additem(inv, it.group, row, count, it.material);
    }
    if (kit.skill_weapon)
        birth_giveskillweapon(inv, *skills);
}

// Finds the weapon skill with the highest level and adds a weapon to suit it. False means that no
// weapon skill is above level 0; true can also come with nothing added, for SKW_WEAPONLESS or a
// type no weapon has.
bool birth_giveskillweapon(_Sinventory *pack, const _skillnode *skills)
{
    int best = -1;
    int bestlevel = 0;
    for (int k = SKW_WEAPONLESS; k <= SKW_THROWING; k++) {
        // The level learnt, not the least one a check reports: a skill of level 0 never wins.
        int level = 0;
        for (const _skillnode *s = skills; s; s = s->next)
            if (s->group == SKILLGROUP_WEAPON && s->number == k) {
                level = s->level;
                break;
            }
        // Strictly higher, so on a tie the skill with the lower number stays: two skills at 25
        // leave the first one found in front until one at 30 beats it.
        if (level > bestlevel) {
            best = k;
            bestlevel = level;
        }
    }
    if (best < 0)
        return false;
    if (best == SKW_WEAPONLESS)
        return true;
    // Throwing gets one fixed item, a stone rock, and skips the draws of row and material.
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
    // Draws over the whole table and throws away rows of another type, which saves building a list
    // of the fitting ones.
    int row;
    do
        row = RANDU(static_cast<uint16_t>(rows));
    while (weapons[row].type != static_cast<uint32_t>(best));
    // 1 to 32 is steel, 33 to 65 iron and 66 to 100 copper: 32, 33 and 35 throws in a hundred.
    const int roll = throwdice(1, 100, 0);
    const int material = roll <= 32 ? MATERIAL_STEEL : roll <= 65 ? MATERIAL_IRON : MATERIAL_COPPER;
    inv_additem(pack, WEAPONS, row, 1, material);
    return true;
}
