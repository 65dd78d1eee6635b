#pragma once
// One item: a weapon, a coin, a corpse, a boulder. Stored as a 220-byte record.
// Items are copies of template rows (item_tables.cpp) adjusted afterwards (create.cpp).
#include <array>
#include <cstddef>
#include <cstdint>

struct _Sinventory;

enum : uint32_t {
    ITEM_CURSED = 0x8,
    ITEM_BLESSED = 0x20,
    ITEM_BONUS = 0x4000000,
    ITEM_BLOCKS = 0x8000000,
    ITEM_UNPAID = 0x10000000,
    ITEM_FIXED = 0x40000000,
    ITEM_KNOWN = 0x80000000,
};

struct _Sitemdata {
    char name[41];
    char realname[41];
    char label[41];
    uint8_t condition;
    uint8_t category;
    uint32_t type;
    uint32_t price;
    uint32_t flags;
    uint8_t reserved1[8];
    uint32_t weight;
    uint16_t spare;
    uint8_t dice[2];
    uint8_t mdice[2];
    int8_t dbonus;
    int8_t mbonus;
    int32_t life;
    int16_t effect;
    int16_t ac;
    int16_t pv;
    int16_t material;
    int16_t effect2;
    int16_t effect3;
    int16_t color;
    uint8_t reserved2[10];
    int16_t resist[7];
    int8_t statbonus[9];
    uint8_t reserved3[5];
    _Sinventory *contents;
};

// The stored image; the contents pointer is four zero bytes there and is rebuilt by a loader.
constexpr std::size_t ITEMRECORD_SIZE = 220;
bool encode_itemdata(const _Sitemdata &item, uint8_t *out, std::size_t size);
// A stored name without its terminating zero is cut at 40 characters.
bool decode_itemdata(const uint8_t *in, std::size_t size, _Sitemdata &item);
// True when both records would store the same 220 bytes (piling compares this way).
bool item_sameimage(const _Sitemdata &a, const _Sitemdata &b);

// ---- Categories ----------------------------------------------------------------

enum : uint8_t {
    CAT_ONEHANDED = 0,
    CAT_TWOHANDED = 1,
    CAT_MISSILEWEAPON = 2,
    CAT_SHIELD = 3,
    CAT_ARMOR = 4,
    CAT_TOOL = 5,
    CAT_AMULET = 6,
    CAT_WAND = 7,
    CAT_RING = 8,
    CAT_BOOK = 9,
    CAT_SCROLL = 10,
    CAT_POTION = 11,
    CAT_INSTRUMENT = 12,
    CAT_LIGHT = 13,
    CAT_AMMO = 14,
    CAT_BRACELET = 15,
    CAT_FOOD = 16,
    CAT_VALUABLE = 17,
    CAT_ROCK = 18,
    CAT_SPECIAL = 19,
    CAT_CONTAINER = 20,
    CAT_END,
};

struct _Tcategory {
    char symbol;
    const char *name;
};
// One row per category code, then a row whose symbol is zero.
extern const std::array<_Tcategory, CAT_END + 1> gategories;

// Weapon classes (the `type` of weapons and ammunition; also the weapon skill).
enum : uint32_t {
    WPN_DAGGER = 1,
    WPN_SWORD = 2,
    WPN_AXE = 3,
    WPN_BLUNT = 4,
    WPN_STAFF = 6,
    WPN_BOW = 7,
    WPN_CROSSBOW = 8,
    WPN_ARROW = 9,
    WPN_BOLT = 10,
    WPN_ROCK = 11,
};

// Coin kinds, the rows of `valuables`.
enum : int { COIN_COPPER = 0, COIN_SILVER = 1, COIN_GOLD = 2, COIN_END };

// Food kinds.
enum : uint32_t { FOOD_CORPSE = 0, FOOD_FRUIT = 1, FOOD_PREPARED = 2 };

bool item_isweapon(const _Sitemdata *item);
bool item_isarmor(const _Sitemdata *item);
// The category row, or null for a code beyond the table.
const _Tcategory *item_category(int category);

// ---- Condition words -----------------------------------------------------------

constexpr int NUM_CONDITIONS = 6;
constexpr uint8_t COND_BROKEN = 5;
extern const char *const condition[NUM_CONDITIONS];
extern const char *const food_condition[NUM_CONDITIONS];

// ---- Materials -----------------------------------------------------------------

enum : int16_t {
    MATERIAL_NONE = -1,
    MATERIAL_LEATHER = 0,
    MATERIAL_CHAIN,
    MATERIAL_WOODEN,
    MATERIAL_GLASS,
    MATERIAL_COPPER,
    MATERIAL_IRON,
    MATERIAL_STEEL,
    MATERIAL_STONE,
    MATERIAL_SILVER,
    MATERIAL_GOLDEN,
    MATERIAL_CRYSTAL,
    MATERIAL_ELVEN,
    MATERIAL_DWARVEN,
    MATERIAL_ORCISH,
    MATERIAL_MITHRIL,
    MATERIAL_PLATINIUM,
    MATERIAL_EBONY,
    MATERIAL_DIAMOND,
    MATERIAL_ADAMANTIUM,
    MATERIAL_WHITEDRAGON,
    MATERIAL_REDDRAGON,
    MATERIAL_GREENDRAGON,
    MATERIAL_BLUEDRAGON,
    MATERIAL_BLACKDRAGON,
    MATERIAL_CLOTH,
    MATERIAL_PAPYRUS,
    MATERIAL_END,
};

enum : uint32_t {
    MAT_NOARMOR = 0x1,
    MAT_NOBOW = 0x2,
    MAT_NOWEAPON = 0x4,
    MAT_NOAMMO = 0x8,
    MAT_RING = 0x10,
    MAT_NORANDOM = 0x40000000,
    MAT_BRITTLE = 0x80000000,
};

struct _Tmaterial {
    const char *name;
    int8_t bonus;
    int8_t hitmod;
    int8_t pvbonus;
    uint8_t color;
    uint32_t flags;
    int32_t durability;
    int16_t rarity;
    double wfactor;
    double pfactor;
};
// One row per material, then a row with a null name.
extern const std::array<_Tmaterial, MATERIAL_END + 1> materials;
// The material row, or null for -1 or an index beyond the table.
const _Tmaterial *item_material(int material);
// A computed amount as a whole number: truncated towards zero, held to 0..4294967295.
uint32_t truncate_u32(double v);
// value x factor, truncated: a product a hair below a whole number (90 x 0.7) loses that unit.
uint32_t scale_truncate(uint32_t value, double factor);

// ---- Templates -----------------------------------------------------------------

// The rows of each template table. Random items are drawn by row number, so the order is part
// of what a seed reproduces.
enum : int {
    WEAPON_DAGGER = 0,
    WEAPON_TANTO,
    WEAPON_STAFF,
    WEAPON_SMALLAXE,
    WEAPON_SHORTBOW,
    WEAPON_SHORTSWORD,
    WEAPON_WAKIZASHI,
    WEAPON_BROADSWORD,
    WEAPON_MACE,
    WEAPON_LONGBOW,
    WEAPON_WARAXE,
    WEAPON_SABER,
    WEAPON_MORNINGSTAR,
    WEAPON_CROSSBOW,
    WEAPON_LONGSWORD,
    WEAPON_BATTLEAXE,
    WEAPON_KATANA,
    WEAPON_CLAYMORE,
    WEAPON_WARHAMMER,
    WEAPON_DAIKATANA,
    WEAPON_ARROW,
    WEAPON_BOLT,
    WEAPON_ROCK,
    WEAPON_END,
};
enum : int {
    ARMOR_HELMET = 0,
    ARMOR_LEFTPAULDRON,
    ARMOR_RIGHTPAULDRON,
    ARMOR_CUIRASS,
    ARMOR_GAUNTLETS,
    ARMOR_GREAVES,
    ARMOR_BOOTS,
    ARMOR_LEFTHEAVYPAULDRON,
    ARMOR_RIGHTHEAVYPAULDRON,
    ARMOR_CROWN,
    ARMOR_HEAVYCUIRASS,
    ARMOR_SPIKEDGAUNTLETS,
    ARMOR_HEAVYGREAVES,
    ARMOR_RUNNINGSHOES,
    ARMOR_BUCKLER,
    ARMOR_SMALLSHIELD,
    ARMOR_MEDIUMSHIELD,
    ARMOR_LARGESHIELD,
    ARMOR_CLOAK,
    ARMOR_HOODEDCLOAK,
    ARMOR_SHIRT,
    ARMOR_PANTS,
    ARMOR_SANDALS,
    ARMOR_END,
};
enum : int {
    MISC_SMALLTORCH = 0,
    MISC_TORCH,
    MISC_LARGETORCH,
    MISC_LANTERN,
    MISC_SMALLRATION,
    MISC_MELON,
    MISC_LARGEBREAD,
    MISC_CREAMPIE,
    MISC_CARROT,
    MISC_LARGERATION,
    MISC_IRONRATION,
    MISC_RING,
    MISC_BAG,
    MISC_POUCH,
    MISC_CHEST,
    MISC_END,
};
// Also the `type` of a special item, which picks its look (item_outfaces).
enum : int { SPECIALITEM_BOULDER = 0, SPECIALITEM_LARGEROCK, SPECIALITEM_END };
enum : int { ARTIFACT_THORON = 0, ARTIFACT_END };

// Each ends with a row whose name is empty.
extern const std::array<_Sitemdata, WEAPON_END + 1> weapons;
extern const std::array<_Sitemdata, ARMOR_END + 1> armor;
extern const std::array<_Sitemdata, MISC_END + 1> miscitems;
extern const std::array<_Sitemdata, SPECIALITEM_END + 1> SPECIAL_ITEMS;
extern const std::array<_Sitemdata, ARTIFACT_END + 1> artifacts;
extern const _Sitemdata templ_scroll;

struct _Tvaluable {
    const char *name;
    uint8_t category;
    int16_t material;
    uint32_t weight;
    uint32_t value;
};
extern const std::array<_Tvaluable, COIN_END + 1> valuables;
// The copper value of one coin of this kind, or 0 for a kind beyond the table.
uint32_t coin_value(uint32_t kind);

struct _Toutface {
    char symbol;
    uint8_t color;
};
constexpr int OUTFACE_ROWS = 6;
extern const _Toutface item_outfaces[OUTFACE_ROWS];

// Rows up to the first one with an empty name.
int16_t count_templates(const _Sitemdata *table, int rows);

// ---- Looks and descriptions ----------------------------------------------------

// Map glyph and colour (symbol in the low byte, colour above it).
uint16_t item_cell(const _Sitemdata &item);

struct item_text {
    char main[200];
    char detail[120];
    int colour; // -1: the current one
};
// The texts item_printinfo shows. The item is not const: a scroll of a known kind becomes known.
void item_describe(_Sitemdata *item, uint32_t weight, long count, const char *prefix, item_text &out);
void item_printinfo(_Sitemdata *item, uint32_t weight, long count, const char *prefix);
