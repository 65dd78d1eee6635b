// The constant item tables: categories, condition words, materials, templates, coins, looks.
// Rows name their fields; every field a row leaves out is zero.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <iterator>

#include "core/base/colour.h"
#include "core/base/table.h"
#include "items/state/inventory.h"
#include "items/state/item.h"

namespace {

// Supplies the constant data that items are classified by, described with and copied from. Most
// tables are written as private rows keyed by an enum constant, and dense_table turns each of them
// into the public array that is indexed by that same constant. The keyed tables close with a blank
// row, on which a scan such as count_templates stops. The asserts pin the sizes, because a row's
// number has a meaning elsewhere: stored items keep their category and material as numbers, and
// random draws pick templates by row.
constexpr keyed_row<_Tcategory> category_rows[] = {
    {CAT_ONEHANDED, {.symbol = '(', .name = "One handed weapons"}},
    {CAT_TWOHANDED, {.symbol = ')', .name = "Two handed weapons"}},
    {CAT_MISSILEWEAPON, {.symbol = '}', .name = "Missile weapons"}},
    {CAT_SHIELD, {.symbol = '[', .name = "Shields"}},
    {CAT_ARMOR, {.symbol = ']', .name = "Armor"}},
    {CAT_TOOL, {.symbol = '-', .name = "Tools"}},
    {CAT_AMULET, {.symbol = '&', .name = "Amulets"}},
    {CAT_WAND, {.symbol = '\\', .name = "Wands"}},
    {CAT_RING, {.symbol = '=', .name = "Rings"}},
    {CAT_BOOK, {.symbol = '"', .name = "Books"}},
    {CAT_SCROLL, {.symbol = '?', .name = "Scrolls"}},
    {CAT_POTION, {.symbol = '!', .name = "Potions"}},
    {CAT_INSTRUMENT, {.symbol = '{', .name = "Instruments"}},
    {CAT_LIGHT, {.symbol = '+', .name = "Lights"}},
    {CAT_AMMO, {.symbol = '/', .name = "Missile ammunition"}},
    {CAT_BRACELET, {.symbol = '~', .name = "Bracelets"}},
    {CAT_FOOD, {.symbol = '%', .name = "Comestibles"}},
    {CAT_VALUABLE, {.symbol = '$', .name = "Valuables"}},
    {CAT_ROCK, {.symbol = '*', .name = "Rocks & gems"}},
    {CAT_SPECIAL, {.symbol = '_', .name = "Specials"}},
    {CAT_CONTAINER, {.symbol = '0', .name = "Containers"}},
    {CAT_END, {.symbol = 0, .name = nullptr}},
};

} // namespace

// A constexpr array would be local to this source file if item.h had not declared it extern first,
// so that include has to stay above. item_category indexes it directly by code, so the row for
// CAT_AMMO must stand at 14.
constexpr std::array<_Tcategory, CAT_END + 1> gategories = dense_table<category_rows>();
// 21 stands for the codes 0 to 20 and 1 for the end row. A new category fails here until the
// number is raised. Adding it anywhere but just before CAT_END would renumber the categories that
// stored items already carry.
static_assert(gategories.size() == 21 + 1);

// Ordered from best to worst, since the position is the condition number: COND_BROKEN, 5, has to
// land on "broken".
const char *const condition[NUM_CONDITIONS] = {"new", "almost new", "used", "worn", "almost broken", "broken"};
// Runs parallel to the list above, so one condition number can be worded either way: 3 is "worn"
// for gear and "stinking" for food.
const char *const food_condition[NUM_CONDITIONS] = {"new", "good", "dubious", "stinking", "tainted", "rotten"};
// Both bounds come from NUM_CONDITIONS, so a change to that constant needs a matching change to
// both word lists; a position without a word would hold a null pointer.
static_assert(std::size(condition) == 6 && std::size(food_condition) == 6);

namespace {

// Leaves armour as the one use not barred. Leather, chain and the five dragonscales share it, so
// an edit here reaches all seven rows.
constexpr uint32_t LEATHERLIKE = MAT_NOBOW | MAT_NOWEAPON | MAT_NOAMMO;
// Bars armour, bows and ammunition but not weapons, and adds the ring flag. Glass, crystal and
// diamond use it. Stone has the same three bars but no ring flag, which is why its row spells them
// out.
constexpr uint32_t GEMLIKE = MAT_NOARMOR | MAT_NOBOW | MAT_NOAMMO | MAT_RING;

// The two factors are plain multipliers with 1.0 as neutral: through scale_truncate, 2.0 turns 500
// into 1000 and 0.5 turns it into 250. The colour is what item_cell draws for an item of the
// material, so changing it recolours every such item on the map; cloth is the exception, as it
// shows the item's own colour. The flags are independent bits, so a row may combine a shared set
// with one more, as glass does with MAT_BRITTLE.
constexpr keyed_row<_Tmaterial> material_rows[] = {
    {MATERIAL_LEATHER, {.name = "leather", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_GRAY, .flags = LEATHERLIKE, .durability = 10, .rarity = 600, .wfactor = 0.8, .pfactor = 0.4}},
    {MATERIAL_CHAIN, {.name = "chain", .bonus = 1, .hitmod = 0, .pvbonus = 0, .color = C_WHITE, .flags = LEATHERLIKE, .durability = 30, .rarity = 600, .wfactor = 1.0, .pfactor = 0.5}},
    {MATERIAL_WOODEN, {.name = "wooden", .bonus = -2, .hitmod = 0, .pvbonus = 0, .color = C_GRAY, .flags = MAT_NOARMOR, .durability = 10, .rarity = 500, .wfactor = 0.7, .pfactor = 0.2}},
    {MATERIAL_GLASS, {.name = "glass", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_LCYAN, .flags = GEMLIKE | MAT_BRITTLE, .durability = 4, .rarity = 680, .wfactor = 0.5, .pfactor = 1.0}},
    {MATERIAL_COPPER, {.name = "copper", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_YELLOW, .flags = MAT_NOBOW | MAT_RING, .durability = 100, .rarity = 500, .wfactor = 1.0, .pfactor = 0.5}},
    {MATERIAL_IRON, {.name = "iron", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_WHITE, .flags = MAT_NOBOW | MAT_RING, .durability = 150, .rarity = 500, .wfactor = 1.0, .pfactor = 0.8}},
    {MATERIAL_STEEL, {.name = "steel", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_WHITE, .flags = MAT_NOBOW | MAT_RING, .durability = 200, .rarity = 500, .wfactor = 1.1, .pfactor = 0.8}},
    {MATERIAL_STONE, {.name = "stone", .bonus = 1, .hitmod = 0, .pvbonus = 0, .color = C_GRAY, .flags = MAT_NOARMOR | MAT_NOBOW | MAT_NOAMMO | MAT_BRITTLE, .durability = 5, .rarity = 500, .wfactor = 3.0, .pfactor = 0.4}},
    {MATERIAL_SILVER, {.name = "silver", .bonus = 1, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = MAT_NOBOW | MAT_RING, .durability = 80, .rarity = 700, .wfactor = 0.9, .pfactor = 1.1}},
    {MATERIAL_GOLDEN, {.name = "golden", .bonus = 1, .hitmod = 0, .pvbonus = 0, .color = C_LYELLOW, .flags = MAT_NOBOW | MAT_RING, .durability = 70, .rarity = 750, .wfactor = 2.0, .pfactor = 2.2}},
    {MATERIAL_CRYSTAL, {.name = "crystal", .bonus = 2, .hitmod = 0, .pvbonus = 0, .color = C_LBLUE, .flags = GEMLIKE, .durability = 100, .rarity = 740, .wfactor = 1.0, .pfactor = 1.1}},
    {MATERIAL_ELVEN, {.name = "elven", .bonus = 3, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = MAT_RING, .durability = 200, .rarity = 700, .wfactor = 1.0, .pfactor = 1.2}},
    {MATERIAL_DWARVEN, {.name = "dwarven", .bonus = 3, .hitmod = 0, .pvbonus = 0, .color = C_LBLUE, .flags = MAT_RING, .durability = 200, .rarity = 750, .wfactor = 1.5, .pfactor = 1.3}},
    {MATERIAL_ORCISH, {.name = "orcish", .bonus = 4, .hitmod = 0, .pvbonus = 0, .color = C_LGREEN, .flags = MAT_RING, .durability = 200, .rarity = 750, .wfactor = 2.5, .pfactor = 1.4}},
    {MATERIAL_MITHRIL, {.name = "mithril", .bonus = 4, .hitmod = 0, .pvbonus = 0, .color = C_LYELLOW, .flags = MAT_NOBOW | MAT_RING, .durability = 220, .rarity = 760, .wfactor = 2.0, .pfactor = 1.5}},
    {MATERIAL_PLATINIUM, {.name = "platinium", .bonus = 5, .hitmod = 0, .pvbonus = 0, .color = C_LCYAN, .flags = MAT_NOBOW | MAT_RING, .durability = 220, .rarity = 770, .wfactor = 2.0, .pfactor = 1.6}},
    {MATERIAL_EBONY, {.name = "ebony", .bonus = 1, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = MAT_NOARMOR, .durability = 20, .rarity = 750, .wfactor = 2.0, .pfactor = 1.0}},
    {MATERIAL_DIAMOND, {.name = "diamond", .bonus = 7, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = GEMLIKE, .durability = 300, .rarity = 800, .wfactor = 3.0, .pfactor = 1.6}},
    {MATERIAL_ADAMANTIUM, {.name = "adamantium", .bonus = 8, .hitmod = 0, .pvbonus = 0, .color = C_LMAGENTA, .flags = MAT_RING, .durability = 400, .rarity = 800, .wfactor = 3.0, .pfactor = 1.8}},
    {MATERIAL_WHITEDRAGON, {.name = "white dragonscale", .bonus = 10, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = LEATHERLIKE, .durability = 4000, .rarity = 800, .wfactor = 3.0, .pfactor = 2.5}},
    {MATERIAL_REDDRAGON, {.name = "red dragonscale", .bonus = 10, .hitmod = 0, .pvbonus = 0, .color = C_LRED, .flags = LEATHERLIKE, .durability = 4000, .rarity = 800, .wfactor = 3.0, .pfactor = 2.5}},
    {MATERIAL_GREENDRAGON, {.name = "green dragonscale", .bonus = 10, .hitmod = 0, .pvbonus = 0, .color = C_LGREEN, .flags = LEATHERLIKE, .durability = 4000, .rarity = 800, .wfactor = 3.0, .pfactor = 2.5}},
    {MATERIAL_BLUEDRAGON, {.name = "blue dragonscale", .bonus = 10, .hitmod = 0, .pvbonus = 0, .color = C_LBLUE, .flags = LEATHERLIKE, .durability = 4000, .rarity = 800, .wfactor = 3.0, .pfactor = 2.5}},
    {MATERIAL_BLACKDRAGON, {.name = "black dragonscale", .bonus = 10, .hitmod = 0, .pvbonus = 0, .color = C_GRAY, .flags = LEATHERLIKE, .durability = 4000, .rarity = 800, .wfactor = 3.0, .pfactor = 2.5}},
    {MATERIAL_CLOTH, {.name = "cloth", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = MAT_NORANDOM, .durability = 2000, .rarity = 600, .wfactor = 1.0, .pfactor = 1.0}},
    {MATERIAL_PAPYRUS, {.name = "papyrus", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = MAT_NORANDOM, .durability = 2000, .rarity = 600, .wfactor = 1.0, .pfactor = 1.0}},
    {MATERIAL_END, {.name = nullptr}},
};

} // namespace

// Index 0 is leather, so a template that leaves its material out is leather and not "no material".
// MATERIAL_NONE is -1 and has no row here, which is why a lookup by an item's material should go
// through item_material, which returns null for it.
constexpr std::array<_Tmaterial, MATERIAL_END + 1> materials = dense_table<material_rows>();
// The 26 materials run from leather at 0 to papyrus at 25, and the end row with the null name sits
// at 26. Items store the number, so a new material belongs after papyrus.
static_assert(materials.size() == 26 + 1);

namespace {

// Every template row: condition 0, spare 6000, life -1 unless given, the rest zero.
#define WEAPON(nm, cat, cls, pr, wt, d1, d2, db, m1, m2, mb, mat)                                             \
    {.name = nm, .category = cat, .type = cls, .price = pr, .weight = wt, .spare = 6000, .dice = {d1, d2},      \
     .mdice = {m1, m2}, .dbonus = db, .mbonus = mb, .life = -1, .material = mat}

// Each group of three numbers is two dice values and a bonus, melee first and then missile. The
// war axe's 3, 4, 1, 2, 2, 0 gives dice {3, 4} with dbonus 1, and mdice {2, 2} with mbonus 0. The
// staff is written out in full because the macro has no place for flags, resistances or stat
// bonuses. Bows keep their strength in mbonus, which rises from 2 for the short bow to 4 for the
// long bow and 6 for the crossbow. Rock is the one row not made of iron.
constexpr keyed_row<_Sitemdata> weapon_rows[] = {
    //     name            cat                class         price weight melee    missile  material
    {WEAPON_DAGGER, WEAPON("dagger", CAT_ONEHANDED, WPN_DAGGER, 1000, 200, 1, 4, 0, 1, 4, 0, MATERIAL_IRON)},
    {WEAPON_TANTO, WEAPON("tanto", CAT_ONEHANDED, WPN_DAGGER, 1000, 500, 2, 4, 0, 2, 2, 0, MATERIAL_IRON)},
    {WEAPON_STAFF,
     {.name = "staff", .category = CAT_TWOHANDED, .type = WPN_STAFF, .price = 1500, .flags = ITEM_BONUS,
      .weight = 500, .spare = 6000, .dice = {1, 8}, .mdice = {1, 2}, .life = -1, .material = MATERIAL_IRON,
      .resist = {20, 0, 0, 0, 0, 0, 0},
      // Strength, Wisdom, Dexterity, Constitution, Charisma, Intelligence, Toughness, Luck, Speed
      .statbonus = {4, 15, 0, 0, 0, 0, 0, 0, 5}}},
    {WEAPON_SMALLAXE, WEAPON("small axe", CAT_ONEHANDED, WPN_AXE, 2000, 2000, 2, 3, 0, 1, 4, 0, MATERIAL_IRON)},
    {WEAPON_SHORTBOW, WEAPON("short bow", CAT_MISSILEWEAPON, WPN_BOW, 1000, 500, 1, 2, 0, 1, 2, 2, MATERIAL_IRON)},
    {WEAPON_SHORTSWORD, WEAPON("short sword", CAT_ONEHANDED, WPN_SWORD, 1700, 2000, 2, 4, 0, 1, 2, 0, MATERIAL_IRON)},
    {WEAPON_WAKIZASHI, WEAPON("wakizashi", CAT_ONEHANDED, WPN_SWORD, 1700, 1000, 3, 4, 0, 1, 2, 0, MATERIAL_IRON)},
    {WEAPON_BROADSWORD, WEAPON("broadsword", CAT_ONEHANDED, WPN_SWORD, 2000, 1000, 4, 3, 0, 1, 2, 0, MATERIAL_IRON)},
    {WEAPON_MACE, WEAPON("mace", CAT_ONEHANDED, WPN_BLUNT, 1600, 1500, 3, 4, 0, 1, 2, 0, MATERIAL_IRON)},
    {WEAPON_LONGBOW, WEAPON("long bow", CAT_MISSILEWEAPON, WPN_BOW, 2000, 1000, 1, 2, 0, 1, 2, 4, MATERIAL_IRON)},
    {WEAPON_WARAXE, WEAPON("war axe", CAT_TWOHANDED, WPN_AXE, 3000, 3000, 3, 4, 1, 2, 2, 0, MATERIAL_IRON)},
    {WEAPON_SABER, WEAPON("saber", CAT_ONEHANDED, WPN_SWORD, 2700, 3000, 4, 4, 0, 2, 2, 2, MATERIAL_IRON)},
    {WEAPON_MORNINGSTAR, WEAPON("morningstar", CAT_TWOHANDED, WPN_BLUNT, 3500, 3000, 4, 4, 1, 3, 2, 0, MATERIAL_IRON)},
    {WEAPON_CROSSBOW, WEAPON("crossbow", CAT_MISSILEWEAPON, WPN_CROSSBOW, 3500, 1000, 1, 2, 0, 1, 2, 6, MATERIAL_IRON)},
    {WEAPON_LONGSWORD, WEAPON("long sword", CAT_ONEHANDED, WPN_SWORD, 4000, 3000, 3, 6, 0, 2, 1, 0, MATERIAL_IRON)},
    {WEAPON_BATTLEAXE, WEAPON("battle axe", CAT_TWOHANDED, WPN_AXE, 4000, 3000, 3, 6, 1, 2, 2, 0, MATERIAL_IRON)},
    {WEAPON_KATANA, WEAPON("katana", CAT_ONEHANDED, WPN_SWORD, 4200, 3000, 3, 6, 2, 1, 2, 0, MATERIAL_IRON)},
    {WEAPON_CLAYMORE, WEAPON("claymore", CAT_TWOHANDED, WPN_SWORD, 4500, 3000, 5, 4, 0, 1, 2, 0, MATERIAL_IRON)},
    {WEAPON_WARHAMMER, WEAPON("warhammer", CAT_TWOHANDED, WPN_BLUNT, 5000, 3000, 5, 4, 0, 3, 2, 0, MATERIAL_IRON)},
    {WEAPON_DAIKATANA, WEAPON("dai-katana", CAT_TWOHANDED, WPN_SWORD, 8000, 3000, 4, 6, 0, 2, 2, 0, MATERIAL_IRON)},
    {WEAPON_ARROW, WEAPON("arrow", CAT_AMMO, WPN_ARROW, 8, 20, 1, 2, 0, 2, 4, 0, MATERIAL_IRON)},
    {WEAPON_BOLT, WEAPON("bolt", CAT_AMMO, WPN_BOLT, 16, 40, 1, 2, 0, 3, 3, 0, MATERIAL_IRON)},
    {WEAPON_ROCK, WEAPON("rock", CAT_AMMO, WPN_ROCK, 4, 250, 1, 2, 0, 2, 2, 0, MATERIAL_STONE)},
    {WEAPON_END, {}},
};
#undef WEAPON

// The `type` of armour is the equipment slot the piece fits; shields go in the left hand.
#define ARMOR(nm, cat, sl, pr, wt, acv, d1, d2, db, m1, m2)                                                    \
    {.name = nm, .category = cat, .type = sl, .price = pr, .weight = wt, .spare = 6000, .dice = {d1, d2},       \
     .mdice = {m1, m2}, .dbonus = db, .life = -1, .ac = acv, .material = MATERIAL_IRON}
// Cloth pieces need a colour of their own because item_cell ignores the material's colour for
// cloth; without one they would be drawn in colour 0. The ARMOR rows leave the colour at zero,
// since theirs comes from the material. Armour class and both dice pairs are fixed at 1 here, so a
// cloth piece that differs in them has to be written out in full.
#define CLOTH(nm, sl, pr, wt, colour)                                                                           \
    {.name = nm, .category = CAT_ARMOR, .type = sl, .price = pr, .weight = wt, .spare = 6000, .dice = {1, 1},   \
     .mdice = {1, 1}, .life = -1, .ac = 1, .material = MATERIAL_CLOTH, .color = colour}

// The number after the weight is the armour class, then come the melee dice with their bonus and
// the missile dice. The heavy cuirass's 3, 1, 2, -2, 1, 2 gives ac 3, dice {1, 2}, dbonus -2 and
// mdice {1, 2}. The running shoes are written out because the macro takes neither a real name nor
// an effect. As the type is a slot number, such as 13 for a cuirass, renumbering the EQ_ constants
// would change where armour that is already stored belongs.
constexpr keyed_row<_Sitemdata> armor_rows[] = {
    //    name                    cat        slot          price weight ac melee      missile
    {ARMOR_HELMET, ARMOR("helmet", CAT_ARMOR, EQ_HEAD, 1000, 500, 1, 1, 2, 0, 1, 2)},
    {ARMOR_LEFTPAULDRON, ARMOR("left pauldron", CAT_ARMOR, EQ_LEFTARM, 1500, 500, 1, 1, 2, 0, 1, 2)},
    {ARMOR_RIGHTPAULDRON, ARMOR("right pauldron", CAT_ARMOR, EQ_RIGHTARM, 1500, 500, 1, 1, 2, 0, 1, 2)},
    {ARMOR_CUIRASS, ARMOR("cuirass", CAT_ARMOR, EQ_UPPERBODY, 2000, 2000, 1, 1, 2, 0, 1, 2)},
    {ARMOR_GAUNTLETS, ARMOR("gauntlets", CAT_ARMOR, EQ_GLOVES, 500, 200, 1, 1, 2, 0, 1, 2)},
    {ARMOR_GREAVES, ARMOR("greaves", CAT_ARMOR, EQ_LEGS, 1000, 1000, 1, 1, 2, 0, 1, 2)},
    {ARMOR_BOOTS, ARMOR("boots", CAT_ARMOR, EQ_BOOTS, 500, 500, 1, 1, 2, 0, 1, 2)},
    {ARMOR_LEFTHEAVYPAULDRON, ARMOR("left heavy pauldron", CAT_ARMOR, EQ_LEFTARM, 2000, 1400, 3, 1, 2, -2, 1, 2)},
    {ARMOR_RIGHTHEAVYPAULDRON, ARMOR("right heavy pauldron", CAT_ARMOR, EQ_RIGHTARM, 2000, 1400, 3, 1, 2, -2, 1, 2)},
    {ARMOR_CROWN, ARMOR("crown", CAT_ARMOR, EQ_HEAD, 600, 500, 0, 1, 2, 0, 1, 2)},
    {ARMOR_HEAVYCUIRASS, ARMOR("heavy cuirass", CAT_ARMOR, EQ_UPPERBODY, 3000, 4000, 3, 1, 2, -2, 1, 2)},
    {ARMOR_SPIKEDGAUNTLETS, ARMOR("spiked gauntlets", CAT_ARMOR, EQ_GLOVES, 800, 200, 2, 1, 2, 0, 3, 2)},
    {ARMOR_HEAVYGREAVES, ARMOR("heavy greaves", CAT_ARMOR, EQ_LEGS, 1500, 2400, 3, 1, 2, 0, 1, 2)},
    {ARMOR_RUNNINGSHOES,
     {.name = "running shoes", .realname = "Shoes of haste", .category = CAT_ARMOR, .type = EQ_BOOTS,
      .price = 1000, .weight = 500, .spare = 6000, .dice = {1, 2}, .mdice = {1, 2}, .life = -1, .effect = 2,
      .ac = 0, .material = MATERIAL_IRON}},
    {ARMOR_BUCKLER, ARMOR("buckler", CAT_SHIELD, EQ_LEFTHAND, 200, 500, 1, 1, 2, 0, 2, 2)},
    {ARMOR_SMALLSHIELD, ARMOR("small shield", CAT_SHIELD, EQ_LEFTHAND, 500, 800, 2, 1, 1, 0, 2, 2)},
    {ARMOR_MEDIUMSHIELD, ARMOR("medium shield", CAT_SHIELD, EQ_LEFTHAND, 1000, 1200, 3, 1, 1, 0, 2, 2)},
    {ARMOR_LARGESHIELD, ARMOR("large shield", CAT_SHIELD, EQ_LEFTHAND, 1500, 2000, 4, 1, 1, 0, 2, 2)},
    {ARMOR_CLOAK, CLOTH("cloak", EQ_CLOAK, 200, 400, C_WHITE)},
    {ARMOR_HOODEDCLOAK, CLOTH("hooded cloak", EQ_CLOAK, 220, 500, C_GRAY)},
    {ARMOR_SHIRT, CLOTH("shirt", EQ_SHIRT, 200, 400, C_LRED)},
    {ARMOR_PANTS, CLOTH("pants", EQ_PANTS, 200, 700, C_LBLUE)},
    {ARMOR_SANDALS, CLOTH("sandals", EQ_BOOTS, 200, 500, C_LBLUE)},
    {ARMOR_END, {}},
};
#undef ARMOR
#undef CLOTH

// C++ wants the initialisers in the member order of _Sitemdata, so life is set before effect
// although the arguments come the other way round. In the torch row, 5 is the effect and 600000
// the life.
#define MISC(nm, cat, ty, pr, wt, eff, lf, mat, d1, d2, m1, m2)                                                \
    {.name = nm, .category = cat, .type = ty, .price = pr, .weight = wt, .spare = 6000, .dice = {d1, d2},       \
     .mdice = {m1, m2}, .life = lf, .effect = eff, .material = mat}

// For food the material serves as a map colour, because item_cell takes the colour from the
// material row: the melon is "orcish" to be drawn light green, the cream pie "silver" to be drawn
// light white. Correcting a food's material to something more natural would therefore change its
// look. Life is a large number for lights, 0 for food and -1 for the ring and the containers. The
// containers start with a null contents pointer, like every other template, so a fresh copy holds
// no list yet.
constexpr keyed_row<_Sitemdata> misc_rows[] = {
    //   name            cat            type price weight effect life  material         dice
    {MISC_SMALLTORCH, MISC("small torch", CAT_LIGHT, 1, 200, 1200, 3, 400000, MATERIAL_WOODEN, 1, 4, 2, 2)},
    {MISC_TORCH, MISC("torch", CAT_LIGHT, 2, 300, 1800, 5, 600000, MATERIAL_WOODEN, 1, 4, 2, 2)},
    {MISC_LARGETORCH, MISC("large torch", CAT_LIGHT, 3, 400, 2500, 7, 600000, MATERIAL_WOODEN, 1, 4, 2, 2)},
    {MISC_LANTERN, MISC("lantern", CAT_LIGHT, 3, 1000, 1200, 10, 800000, MATERIAL_WOODEN, 1, 4, 2, 2)},
    {MISC_SMALLRATION, MISC("small ration", CAT_FOOD, FOOD_PREPARED, 600, 500, 100, 0, MATERIAL_GOLDEN, 0, 0, 1, 1)},
    {MISC_MELON, MISC("melon", CAT_FOOD, FOOD_FRUIT, 600, 500, 110, 0, MATERIAL_ORCISH, 0, 0, 1, 1)},
    {MISC_LARGEBREAD, MISC("large bread", CAT_FOOD, FOOD_PREPARED, 800, 500, 120, 0, MATERIAL_GOLDEN, 0, 0, 1, 1)},
    {MISC_CREAMPIE, MISC("cream pie", CAT_FOOD, FOOD_PREPARED, 600, 500, 100, 0, MATERIAL_SILVER, 0, 0, 1, 1)},
    {MISC_CARROT, MISC("carrot", CAT_FOOD, FOOD_PREPARED, 500, 500, 150, 0, MATERIAL_GOLDEN, 0, 0, 1, 1)},
    {MISC_LARGERATION, MISC("large ration", CAT_FOOD, FOOD_PREPARED, 1000, 5000, 100, 0, MATERIAL_GOLDEN, 0, 0, 1, 1)},
    {MISC_IRONRATION, MISC("iron ration", CAT_FOOD, FOOD_PREPARED, 1400, 2000, 200, 0, MATERIAL_GOLDEN, 0, 0, 1, 1)},
    {MISC_RING, MISC("ring", CAT_RING, 0, 2000, 50, 0, -1, MATERIAL_IRON, 0, 0, 0, 0)},
    {MISC_BAG, MISC("bag", CAT_CONTAINER, 0, 200, 1500, 0, -1, MATERIAL_LEATHER, 1, 2, 1, 2)},
    {MISC_POUCH, MISC("pouch", CAT_CONTAINER, 0, 100, 800, 0, -1, MATERIAL_LEATHER, 1, 2, 1, 2)},
    {MISC_CHEST, MISC("chest", CAT_CONTAINER, 0, 250, 8500, 0, -1, MATERIAL_WOODEN, 1, 2, 1, 2)},
    {MISC_END, {}},
};
#undef MISC

// Row number and type are the same constant, and item_cell uses the type to pick the look: the
// boulder, 0, is an 'O' and the large rock, 1, a '*'. It returns before it reads the material, so
// stone has no influence on their colour. The melee dice are left at zero.
constexpr keyed_row<_Sitemdata> special_rows[] = {
    {SPECIALITEM_BOULDER,
     {.name = "large stone boulder", .category = CAT_SPECIAL, .type = SPECIALITEM_BOULDER, .price = 10, .flags = ITEM_BLOCKS,
      .weight = 800000, .spare = 6000, .mdice = {1, 1}, .life = -1, .material = MATERIAL_STONE}},
    {SPECIALITEM_LARGEROCK,
     {.name = "large rock", .category = CAT_SPECIAL, .type = SPECIALITEM_LARGEROCK, .price = 10, .flags = ITEM_BLOCKS,
      .weight = 450000, .spare = 6000, .mdice = {1, 1}, .life = -1, .material = MATERIAL_STONE}},
    {SPECIALITEM_END, {}},
};

// The category decides how the item is handled, not the name: this axe is one-handed, while the
// ordinary battle axe is a two-handed weapon, and it weighs 300 against 3000. It fills all three
// name fields, which the macros above cannot do.
constexpr keyed_row<_Sitemdata> artifact_rows[] = {
    {ARTIFACT_THORON,
     {.name = "huge battle axe", .realname = "Great battle axe", .label = "Thoron", .category = CAT_ONEHANDED,
      .type = WPN_AXE, .price = 500000, .flags = ITEM_FIXED, .weight = 300, .spare = 6000, .dice = {6, 6},
      .mdice = {3, 4}, .dbonus = 4, .life = -1, .effect = 4, .material = MATERIAL_ORCISH}},
    {ARTIFACT_END, {}},
};

} // namespace

// The last row has an empty name, so count_templates over all 24 rows stops at 23. A row without a
// name in the middle would hide every row after it from such a count.
constexpr std::array<_Sitemdata, WEAPON_END + 1> weapons = dense_table<weapon_rows>();
constexpr std::array<_Sitemdata, ARMOR_END + 1> armor = dense_table<armor_rows>();
constexpr std::array<_Sitemdata, MISC_END + 1> miscitems = dense_table<misc_rows>();
constexpr std::array<_Sitemdata, SPECIALITEM_END + 1> SPECIAL_ITEMS = dense_table<special_rows>();
constexpr std::array<_Sitemdata, ARTIFACT_END + 1> artifacts = dense_table<artifact_rows>();
// The numbers are the enum ends without the blank row. A new template fails here until its count
// is raised, and it also shifts what a given seed produces, because random items are drawn by row
// number.
static_assert(weapons.size() == 23 + 1 && armor.size() == 23 + 1 && miscitems.size() == 15 + 1 &&
              SPECIAL_ITEMS.size() == 2 + 1 && artifacts.size() == 1 + 1);

// Stands alone and not in a table, so no end row follows it and it must not be passed to a scan
// that looks for one. Its map colour comes from the papyrus row; its own colour, the same
// C_LWHITE, would count only if the material were cloth or had no row.
const _Sitemdata templ_scroll = {.name = "scroll", .category = CAT_SCROLL, .price = 800, .weight = 100,
                                 .spare = 6000, .life = -1, .material = MATERIAL_PAPYRUS, .color = C_LWHITE};

namespace {

// Values are in copper, so the copper coin has to stay at 1 for a remainder to be payable. Each
// value divides the next, so taking gold first, then silver, gives the fewest coins: 37 copper is
// 3 gold, 1 silver and 2 copper. Those six coins weigh 3 x 15 + 5 + 2 x 10 = 70, while 37 copper
// coins would weigh 370.
constexpr keyed_row<_Tvaluable> valuable_rows[] = {
    {COIN_COPPER, {.name = "copper coin", .category = CAT_VALUABLE, .material = MATERIAL_COPPER, .weight = 10, .value = 1}},
    {COIN_SILVER, {.name = "silver coin", .category = CAT_VALUABLE, .material = MATERIAL_SILVER, .weight = 5, .value = 5}},
    {COIN_GOLD, {.name = "gold coin", .category = CAT_VALUABLE, .material = MATERIAL_GOLDEN, .weight = 15, .value = 10}},
    {COIN_END, {.name = ""}},
};

} // namespace

// coin_value stops at COIN_END, so it never reads the blank end row and gives 0 for an unknown
// kind.
constexpr std::array<_Tvaluable, COIN_END + 1> valuables = dense_table<valuable_rows>();
static_assert(valuables.size() == 3 + 1);

// These rows have no keys, so position alone ties them to a special item's type: the first two
// belong to the boulder and the large rock, and inserting a row before them would swap their
// looks. item_cell accepts any type below OUTFACE_ROWS, and from 6 on it falls back to '_' in
// colour 7.
const _Toutface item_outfaces[OUTFACE_ROWS] = {
    {'O', C_WHITE}, {'*', C_GRAY}, {'O', C_LYELLOW}, {'_', C_LWHITE}, {'_', C_WHITE}, {'_', C_GRAY},
};
// item_cell uses OUTFACE_ROWS as its limit, so raising it calls for a new row as well; a position
// left unfilled would give a zero symbol.
static_assert(std::size(item_outfaces) == 6);
