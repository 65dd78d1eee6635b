// The constant item tables: categories, condition words, materials, templates, coins, looks.
// Rows name their fields; every field a row leaves out is zero.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <iterator>

#include "core/base/colour.h"
#include "items/state/item.h"

constexpr _Tcategory gategories[NUM_CATEGORIES + 1] = {
    /* CAT_ONEHANDED */ {.symbol = '(', .name = "One handed weapons"},
    /* CAT_TWOHANDED */ {.symbol = ')', .name = "Two handed weapons"},
    /* CAT_MISSILEWEAPON */ {.symbol = '}', .name = "Missile weapons"},
    /* CAT_SHIELD */ {.symbol = '[', .name = "Shields"},
    /* CAT_ARMOR */ {.symbol = ']', .name = "Armor"},
    /* CAT_TOOL */ {.symbol = '-', .name = "Tools"},
    /* CAT_AMULET */ {.symbol = '&', .name = "Amulets"},
    /* CAT_WAND */ {.symbol = '\\', .name = "Wands"},
    /* CAT_RING */ {.symbol = '=', .name = "Rings"},
    /* CAT_BOOK */ {.symbol = '"', .name = "Books"},
    /* CAT_SCROLL */ {.symbol = '?', .name = "Scrolls"},
    /* CAT_POTION */ {.symbol = '!', .name = "Potions"},
    /* CAT_INSTRUMENT */ {.symbol = '{', .name = "Instruments"},
    /* CAT_LIGHT */ {.symbol = '+', .name = "Lights"},
    /* CAT_AMMO */ {.symbol = '/', .name = "Missile ammunition"},
    /* CAT_BRACELET */ {.symbol = '~', .name = "Bracelets"},
    /* CAT_FOOD */ {.symbol = '%', .name = "Comestibles"},
    /* CAT_VALUABLE */ {.symbol = '$', .name = "Valuables"},
    /* CAT_ROCK */ {.symbol = '*', .name = "Rocks & gems"},
    /* CAT_SPECIAL */ {.symbol = '_', .name = "Specials"},
    /* CAT_CONTAINER */ {.symbol = '0', .name = "Containers"},
    {.symbol = 0, .name = nullptr},
};
static_assert(std::size(gategories) == 21 + 1);

const char *const condition[NUM_CONDITIONS] = {"new", "almost new", "used", "worn", "almost broken", "broken"};
const char *const food_condition[NUM_CONDITIONS] = {"new", "good", "dubious", "stinking", "tainted", "rotten"};
static_assert(std::size(condition) == 6 && std::size(food_condition) == 6);

namespace {
constexpr uint32_t LEATHERLIKE = MAT_NOBOW | MAT_NOWEAPON | MAT_NOAMMO;
constexpr uint32_t GEMLIKE = MAT_NOARMOR | MAT_NOBOW | MAT_NOAMMO | MAT_RING;
} // namespace

constexpr _Tmaterial materials[MATERIAL_ROWS + 1] = {
    /* MATERIAL_LEATHER */ {.name = "leather", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_GRAY, .flags = LEATHERLIKE, .durability = 10, .rarity = 600, .wfactor = 0.8, .pfactor = 0.4},
    /* MATERIAL_CHAIN */ {.name = "chain", .bonus = 1, .hitmod = 0, .pvbonus = 0, .color = C_WHITE, .flags = LEATHERLIKE, .durability = 30, .rarity = 600, .wfactor = 1.0, .pfactor = 0.5},
    /* MATERIAL_WOODEN */ {.name = "wooden", .bonus = -2, .hitmod = 0, .pvbonus = 0, .color = C_GRAY, .flags = MAT_NOARMOR, .durability = 10, .rarity = 500, .wfactor = 0.7, .pfactor = 0.2},
    /* MATERIAL_GLASS */ {.name = "glass", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_LCYAN, .flags = GEMLIKE | MAT_BRITTLE, .durability = 4, .rarity = 680, .wfactor = 0.5, .pfactor = 1.0},
    /* MATERIAL_COPPER */ {.name = "copper", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_YELLOW, .flags = MAT_NOBOW | MAT_RING, .durability = 100, .rarity = 500, .wfactor = 1.0, .pfactor = 0.5},
    /* MATERIAL_IRON */ {.name = "iron", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_WHITE, .flags = MAT_NOBOW | MAT_RING, .durability = 150, .rarity = 500, .wfactor = 1.0, .pfactor = 0.8},
    /* MATERIAL_STEEL */ {.name = "steel", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_WHITE, .flags = MAT_NOBOW | MAT_RING, .durability = 200, .rarity = 500, .wfactor = 1.1, .pfactor = 0.8},
    /* MATERIAL_STONE */ {.name = "stone", .bonus = 1, .hitmod = 0, .pvbonus = 0, .color = C_GRAY, .flags = MAT_NOARMOR | MAT_NOBOW | MAT_NOAMMO | MAT_BRITTLE, .durability = 5, .rarity = 500, .wfactor = 3.0, .pfactor = 0.4},
    /* MATERIAL_SILVER */ {.name = "silver", .bonus = 1, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = MAT_NOBOW | MAT_RING, .durability = 80, .rarity = 700, .wfactor = 0.9, .pfactor = 1.1},
    /* MATERIAL_GOLDEN */ {.name = "golden", .bonus = 1, .hitmod = 0, .pvbonus = 0, .color = C_LYELLOW, .flags = MAT_NOBOW | MAT_RING, .durability = 70, .rarity = 750, .wfactor = 2.0, .pfactor = 2.2},
    /* MATERIAL_CRYSTAL */ {.name = "crystal", .bonus = 2, .hitmod = 0, .pvbonus = 0, .color = C_LBLUE, .flags = GEMLIKE, .durability = 100, .rarity = 740, .wfactor = 1.0, .pfactor = 1.1},
    /* MATERIAL_ELVEN */ {.name = "elven", .bonus = 3, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = MAT_RING, .durability = 200, .rarity = 700, .wfactor = 1.0, .pfactor = 1.2},
    /* MATERIAL_DWARVEN */ {.name = "dwarven", .bonus = 3, .hitmod = 0, .pvbonus = 0, .color = C_LBLUE, .flags = MAT_RING, .durability = 200, .rarity = 750, .wfactor = 1.5, .pfactor = 1.3},
    /* MATERIAL_ORCISH */ {.name = "orcish", .bonus = 4, .hitmod = 0, .pvbonus = 0, .color = C_LGREEN, .flags = MAT_RING, .durability = 200, .rarity = 750, .wfactor = 2.5, .pfactor = 1.4},
    /* MATERIAL_MITHRIL */ {.name = "mithril", .bonus = 4, .hitmod = 0, .pvbonus = 0, .color = C_LYELLOW, .flags = MAT_NOBOW | MAT_RING, .durability = 220, .rarity = 760, .wfactor = 2.0, .pfactor = 1.5},
    /* MATERIAL_PLATINIUM */ {.name = "platinium", .bonus = 5, .hitmod = 0, .pvbonus = 0, .color = C_LCYAN, .flags = MAT_NOBOW | MAT_RING, .durability = 220, .rarity = 770, .wfactor = 2.0, .pfactor = 1.6},
    /* MATERIAL_EBONY */ {.name = "ebony", .bonus = 1, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = MAT_NOARMOR, .durability = 20, .rarity = 750, .wfactor = 2.0, .pfactor = 1.0},
    /* MATERIAL_DIAMOND */ {.name = "diamond", .bonus = 7, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = GEMLIKE, .durability = 300, .rarity = 800, .wfactor = 3.0, .pfactor = 1.6},
    /* MATERIAL_ADAMANTIUM */ {.name = "adamantium", .bonus = 8, .hitmod = 0, .pvbonus = 0, .color = C_LMAGENTA, .flags = MAT_RING, .durability = 400, .rarity = 800, .wfactor = 3.0, .pfactor = 1.8},
    /* MATERIAL_WHITEDRAGON */ {.name = "white dragonscale", .bonus = 10, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = LEATHERLIKE, .durability = 4000, .rarity = 800, .wfactor = 3.0, .pfactor = 2.5},
    /* MATERIAL_REDDRAGON */ {.name = "red dragonscale", .bonus = 10, .hitmod = 0, .pvbonus = 0, .color = C_LRED, .flags = LEATHERLIKE, .durability = 4000, .rarity = 800, .wfactor = 3.0, .pfactor = 2.5},
    /* MATERIAL_GREENDRAGON */ {.name = "green dragonscale", .bonus = 10, .hitmod = 0, .pvbonus = 0, .color = C_LGREEN, .flags = LEATHERLIKE, .durability = 4000, .rarity = 800, .wfactor = 3.0, .pfactor = 2.5},
    /* MATERIAL_BLUEDRAGON */ {.name = "blue dragonscale", .bonus = 10, .hitmod = 0, .pvbonus = 0, .color = C_LBLUE, .flags = LEATHERLIKE, .durability = 4000, .rarity = 800, .wfactor = 3.0, .pfactor = 2.5},
    /* MATERIAL_BLACKDRAGON */ {.name = "black dragonscale", .bonus = 10, .hitmod = 0, .pvbonus = 0, .color = C_GRAY, .flags = LEATHERLIKE, .durability = 4000, .rarity = 800, .wfactor = 3.0, .pfactor = 2.5},
    /* MATERIAL_CLOTH */ {.name = "cloth", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = MAT_NORANDOM, .durability = 2000, .rarity = 600, .wfactor = 1.0, .pfactor = 1.0},
    /* MATERIAL_PAPYRUS */ {.name = "papyrus", .bonus = 0, .hitmod = 0, .pvbonus = 0, .color = C_LWHITE, .flags = MAT_NORANDOM, .durability = 2000, .rarity = 600, .wfactor = 1.0, .pfactor = 1.0},
    {.name = nullptr},
};
static_assert(std::size(materials) == 26 + 1);

// Every template row: condition 0, spare 6000, life -1 unless given, the rest zero.
#define WEAPON(nm, cat, cls, pr, wt, d1, d2, db, m1, m2, mb, mat)                                             \
    {.name = nm, .category = cat, .type = cls, .price = pr, .weight = wt, .spare = 6000, .dice = {d1, d2},      \
     .mdice = {m1, m2}, .dbonus = db, .mbonus = mb, .life = -1, .material = mat}

const _Sitemdata weapons[WEAPON_ROWS + 1] = {
    //     name            cat                class         price weight melee    missile  material
    WEAPON("dagger", CAT_ONEHANDED, WPN_DAGGER, 1000, 200, 1, 4, 0, 1, 4, 0, MATERIAL_IRON),
    WEAPON("tanto", CAT_ONEHANDED, WPN_DAGGER, 1000, 500, 2, 4, 0, 2, 2, 0, MATERIAL_IRON),
    {.name = "staff", .category = CAT_TWOHANDED, .type = WPN_STAFF, .price = 1500, .flags = ITEM_BONUS,
     .weight = 500, .spare = 6000, .dice = {1, 8}, .mdice = {1, 2}, .life = -1, .material = MATERIAL_IRON,
     .resist = {20, 0, 0, 0, 0, 0, 0},
     // Strength, Wisdom, Dexterity, Constitution, Charisma, Intelligence, Toughness, Luck, Speed
     .statbonus = {4, 15, 0, 0, 0, 0, 0, 0, 5}},
    WEAPON("small axe", CAT_ONEHANDED, WPN_AXE, 2000, 2000, 2, 3, 0, 1, 4, 0, MATERIAL_IRON),
    WEAPON("short bow", CAT_MISSILEWEAPON, WPN_BOW, 1000, 500, 1, 2, 0, 1, 2, 2, MATERIAL_IRON),
    WEAPON("short sword", CAT_ONEHANDED, WPN_SWORD, 1700, 2000, 2, 4, 0, 1, 2, 0, MATERIAL_IRON),
    WEAPON("wakizashi", CAT_ONEHANDED, WPN_SWORD, 1700, 1000, 3, 4, 0, 1, 2, 0, MATERIAL_IRON),
    WEAPON("broadsword", CAT_ONEHANDED, WPN_SWORD, 2000, 1000, 4, 3, 0, 1, 2, 0, MATERIAL_IRON),
    WEAPON("mace", CAT_ONEHANDED, WPN_BLUNT, 1600, 1500, 3, 4, 0, 1, 2, 0, MATERIAL_IRON),
    WEAPON("long bow", CAT_MISSILEWEAPON, WPN_BOW, 2000, 1000, 1, 2, 0, 1, 2, 4, MATERIAL_IRON),
    WEAPON("war axe", CAT_TWOHANDED, WPN_AXE, 3000, 3000, 3, 4, 1, 2, 2, 0, MATERIAL_IRON),
    WEAPON("saber", CAT_ONEHANDED, WPN_SWORD, 2700, 3000, 4, 4, 0, 2, 2, 2, MATERIAL_IRON),
    WEAPON("morningstar", CAT_TWOHANDED, WPN_BLUNT, 3500, 3000, 4, 4, 1, 3, 2, 0, MATERIAL_IRON),
    WEAPON("crossbow", CAT_MISSILEWEAPON, WPN_CROSSBOW, 3500, 1000, 1, 2, 0, 1, 2, 6, MATERIAL_IRON),
    WEAPON("long sword", CAT_ONEHANDED, WPN_SWORD, 4000, 3000, 3, 6, 0, 2, 1, 0, MATERIAL_IRON),
    WEAPON("battle axe", CAT_TWOHANDED, WPN_AXE, 4000, 3000, 3, 6, 1, 2, 2, 0, MATERIAL_IRON),
    WEAPON("katana", CAT_ONEHANDED, WPN_SWORD, 4200, 3000, 3, 6, 2, 1, 2, 0, MATERIAL_IRON),
    WEAPON("claymore", CAT_TWOHANDED, WPN_SWORD, 4500, 3000, 5, 4, 0, 1, 2, 0, MATERIAL_IRON),
    WEAPON("warhammer", CAT_TWOHANDED, WPN_BLUNT, 5000, 3000, 5, 4, 0, 3, 2, 0, MATERIAL_IRON),
    WEAPON("dai-katana", CAT_TWOHANDED, WPN_SWORD, 8000, 3000, 4, 6, 0, 2, 2, 0, MATERIAL_IRON),
    WEAPON("arrow", CAT_AMMO, WPN_ARROW, 8, 20, 1, 2, 0, 2, 4, 0, MATERIAL_IRON),
    WEAPON("bolt", CAT_AMMO, WPN_BOLT, 16, 40, 1, 2, 0, 3, 3, 0, MATERIAL_IRON),
    WEAPON("rock", CAT_AMMO, WPN_ROCK, 4, 250, 1, 2, 0, 2, 2, 0, MATERIAL_STONE),
    {},
};
static_assert(std::size(weapons) == 23 + 1);
#undef WEAPON

// Slots of armour (the `type` of armour: the equipment slot the piece fits).
namespace {
enum : uint32_t {
    SL_HEAD = 0, SL_SHIELDHAND = 4, SL_CLOAK = 8, SL_SHIRT = 9, SL_GLOVES = 10, SL_PANTS = 11, SL_BOOTS = 12,
    SL_UPPERBODY = 13, SL_LEFTARM = 14, SL_RIGHTARM = 15, SL_LEGS = 16,
};
} // namespace

#define ARMOR(nm, cat, sl, pr, wt, acv, d1, d2, db, m1, m2)                                                    \
    {.name = nm, .category = cat, .type = sl, .price = pr, .weight = wt, .spare = 6000, .dice = {d1, d2},       \
     .mdice = {m1, m2}, .dbonus = db, .life = -1, .ac = acv, .material = MATERIAL_IRON}
#define CLOTH(nm, sl, pr, wt, colour)                                                                           \
    {.name = nm, .category = CAT_ARMOR, .type = sl, .price = pr, .weight = wt, .spare = 6000, .dice = {1, 1},   \
     .mdice = {1, 1}, .life = -1, .ac = 1, .material = MATERIAL_CLOTH, .color = colour}

const _Sitemdata armor[ARMOR_ROWS + 1] = {
    //    name                    cat        slot          price weight ac melee      missile
    ARMOR("helmet", CAT_ARMOR, SL_HEAD, 1000, 500, 1, 1, 2, 0, 1, 2),
    ARMOR("left pauldron", CAT_ARMOR, SL_LEFTARM, 1500, 500, 1, 1, 2, 0, 1, 2),
    ARMOR("right pauldron", CAT_ARMOR, SL_RIGHTARM, 1500, 500, 1, 1, 2, 0, 1, 2),
    ARMOR("cuirass", CAT_ARMOR, SL_UPPERBODY, 2000, 2000, 1, 1, 2, 0, 1, 2),
    ARMOR("gauntlets", CAT_ARMOR, SL_GLOVES, 500, 200, 1, 1, 2, 0, 1, 2),
    ARMOR("greaves", CAT_ARMOR, SL_LEGS, 1000, 1000, 1, 1, 2, 0, 1, 2),
    ARMOR("boots", CAT_ARMOR, SL_BOOTS, 500, 500, 1, 1, 2, 0, 1, 2),
    ARMOR("left heavy pauldron", CAT_ARMOR, SL_LEFTARM, 2000, 1400, 3, 1, 2, -2, 1, 2),
    ARMOR("right heavy pauldron", CAT_ARMOR, SL_RIGHTARM, 2000, 1400, 3, 1, 2, -2, 1, 2),
    ARMOR("crown", CAT_ARMOR, SL_HEAD, 600, 500, 0, 1, 2, 0, 1, 2),
    ARMOR("heavy cuirass", CAT_ARMOR, SL_UPPERBODY, 3000, 4000, 3, 1, 2, -2, 1, 2),
    ARMOR("spiked gauntlets", CAT_ARMOR, SL_GLOVES, 800, 200, 2, 1, 2, 0, 3, 2),
    ARMOR("heavy greaves", CAT_ARMOR, SL_LEGS, 1500, 2400, 3, 1, 2, 0, 1, 2),
    {.name = "running shoes", .realname = "Shoes of haste", .category = CAT_ARMOR, .type = SL_BOOTS,
     .price = 1000, .weight = 500, .spare = 6000, .dice = {1, 2}, .mdice = {1, 2}, .life = -1, .effect = 2,
     .ac = 0, .material = MATERIAL_IRON},
    ARMOR("buckler", CAT_SHIELD, SL_SHIELDHAND, 200, 500, 1, 1, 2, 0, 2, 2),
    ARMOR("small shield", CAT_SHIELD, SL_SHIELDHAND, 500, 800, 2, 1, 1, 0, 2, 2),
    ARMOR("medium shield", CAT_SHIELD, SL_SHIELDHAND, 1000, 1200, 3, 1, 1, 0, 2, 2),
    ARMOR("large shield", CAT_SHIELD, SL_SHIELDHAND, 1500, 2000, 4, 1, 1, 0, 2, 2),
    CLOTH("cloak", SL_CLOAK, 200, 400, C_WHITE),
    CLOTH("hooded cloak", SL_CLOAK, 220, 500, C_GRAY),
    CLOTH("shirt", SL_SHIRT, 200, 400, C_LRED),
    CLOTH("pants", SL_PANTS, 200, 700, C_LBLUE),
    CLOTH("sandals", SL_BOOTS, 200, 500, C_LBLUE),
    {},
};
static_assert(std::size(armor) == 23 + 1);
#undef ARMOR
#undef CLOTH

#define MISC(nm, cat, ty, pr, wt, eff, lf, mat, d1, d2, m1, m2)                                                \
    {.name = nm, .category = cat, .type = ty, .price = pr, .weight = wt, .spare = 6000, .dice = {d1, d2},       \
     .mdice = {m1, m2}, .life = lf, .effect = eff, .material = mat}

const _Sitemdata miscitems[MISCITEM_ROWS + 1] = {
    //   name            cat            type price weight effect life  material         dice
    MISC("small torch", CAT_LIGHT, 1, 200, 1200, 3, 400000, MATERIAL_WOODEN, 1, 4, 2, 2),
    MISC("torch", CAT_LIGHT, 2, 300, 1800, 5, 600000, MATERIAL_WOODEN, 1, 4, 2, 2),
    MISC("large torch", CAT_LIGHT, 3, 400, 2500, 7, 600000, MATERIAL_WOODEN, 1, 4, 2, 2),
    MISC("lantern", CAT_LIGHT, 3, 1000, 1200, 10, 800000, MATERIAL_WOODEN, 1, 4, 2, 2),
    MISC("small ration", CAT_FOOD, FOOD_PREPARED, 600, 500, 100, 0, MATERIAL_GOLDEN, 0, 0, 1, 1),
    MISC("melon", CAT_FOOD, FOOD_FRUIT, 600, 500, 110, 0, MATERIAL_ORCISH, 0, 0, 1, 1),
    MISC("large bread", CAT_FOOD, FOOD_PREPARED, 800, 500, 120, 0, MATERIAL_GOLDEN, 0, 0, 1, 1),
    MISC("cream pie", CAT_FOOD, FOOD_PREPARED, 600, 500, 100, 0, MATERIAL_SILVER, 0, 0, 1, 1),
    MISC("carrot", CAT_FOOD, FOOD_PREPARED, 500, 500, 150, 0, MATERIAL_GOLDEN, 0, 0, 1, 1),
    MISC("large ration", CAT_FOOD, FOOD_PREPARED, 1000, 5000, 100, 0, MATERIAL_GOLDEN, 0, 0, 1, 1),
    MISC("iron ration", CAT_FOOD, FOOD_PREPARED, 1400, 2000, 200, 0, MATERIAL_GOLDEN, 0, 0, 1, 1),
    MISC("ring", CAT_RING, 0, 2000, 50, 0, -1, MATERIAL_IRON, 0, 0, 0, 0),
    MISC("bag", CAT_CONTAINER, 0, 200, 1500, 0, -1, MATERIAL_LEATHER, 1, 2, 1, 2),
    MISC("pouch", CAT_CONTAINER, 0, 100, 800, 0, -1, MATERIAL_LEATHER, 1, 2, 1, 2),
    MISC("chest", CAT_CONTAINER, 0, 250, 8500, 0, -1, MATERIAL_WOODEN, 1, 2, 1, 2),
    {},
};
static_assert(std::size(miscitems) == 15 + 1);
#undef MISC

const _Sitemdata SPECIAL_ITEMS[SPECIAL_ROWS + 1] = {
    {.name = "large stone boulder", .category = CAT_SPECIAL, .type = 0, .price = 10, .flags = ITEM_BLOCKS,
     .weight = 800000, .spare = 6000, .mdice = {1, 1}, .life = -1, .material = MATERIAL_STONE},
    {.name = "large rock", .category = CAT_SPECIAL, .type = 1, .price = 10, .flags = ITEM_BLOCKS,
     .weight = 450000, .spare = 6000, .mdice = {1, 1}, .life = -1, .material = MATERIAL_STONE},
    {},
};
static_assert(std::size(SPECIAL_ITEMS) == 2 + 1);

const _Sitemdata artifacts[ARTIFACT_ROWS + 1] = {
    {.name = "huge battle axe", .realname = "Great battle axe", .label = "Thoron", .category = CAT_ONEHANDED,
     .type = WPN_AXE, .price = 500000, .flags = ITEM_FIXED, .weight = 300, .spare = 6000, .dice = {6, 6},
     .mdice = {3, 4}, .dbonus = 4, .life = -1, .effect = 4, .material = MATERIAL_ORCISH},
    {},
};
static_assert(std::size(artifacts) == 1 + 1);

const _Sitemdata templ_scroll = {.name = "scroll", .category = CAT_SCROLL, .price = 800, .weight = 100,
                                 .spare = 6000, .life = -1, .material = MATERIAL_PAPYRUS, .color = C_LWHITE};

constexpr _Tvaluable valuables[VALUABLE_ROWS + 1] = {
    /* COIN_COPPER */ {.name = "copper coin", .category = CAT_VALUABLE, .material = MATERIAL_COPPER, .weight = 10, .value = 1},
    /* COIN_SILVER */ {.name = "silver coin", .category = CAT_VALUABLE, .material = MATERIAL_SILVER, .weight = 5, .value = 5},
    /* COIN_GOLD */ {.name = "gold coin", .category = CAT_VALUABLE, .material = MATERIAL_GOLDEN, .weight = 15, .value = 10},
    {.name = ""},
};
static_assert(std::size(valuables) == 3 + 1);

const _Toutface item_outfaces[OUTFACE_ROWS] = {
    {'O', C_WHITE}, {'*', C_GRAY}, {'O', C_LYELLOW}, {'_', C_LWHITE}, {'_', C_WHITE}, {'_', C_GRAY},
};
static_assert(std::size(item_outfaces) == 6);

// The rows the code names by key must stand where their keys say.
namespace {
constexpr bool same_text(const char *a, const char *b)
{
    while (*a && *a == *b)
        a++, b++;
    return *a == *b;
}
static_assert(gategories[CAT_SCROLL].symbol == '?' && gategories[CAT_CONTAINER].symbol == '0');
static_assert(same_text(materials[MATERIAL_LEATHER].name, "leather") && same_text(materials[MATERIAL_WOODEN].name, "wooden") &&
              same_text(materials[MATERIAL_GLASS].name, "glass") && same_text(materials[MATERIAL_IRON].name, "iron") &&
              same_text(materials[MATERIAL_STONE].name, "stone") && same_text(materials[MATERIAL_MITHRIL].name, "mithril") &&
              same_text(materials[MATERIAL_CLOTH].name, "cloth") && same_text(materials[MATERIAL_PAPYRUS].name, "papyrus"));
static_assert(valuables[COIN_GOLD].value == 10 && valuables[COIN_SILVER].value == 5 && valuables[COIN_COPPER].value == 1);
} // namespace
