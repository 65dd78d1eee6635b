#pragma once
// Item lists: packs, floors and containers, and the equipment slots.
// A null inventory, node or item gives a neutral result and a message, never a stop;
// containers are walked with a guard, so one stored inside itself is counted once.
#include <array>
#include <cstddef>
#include <cstdint>

#include "items/state/item.h"

struct invnode;
struct level_type;

struct _Sinventory {
    invnode *first;
    uint32_t weight;
    uint32_t money;
    uint32_t reserved;
};

struct invnode {
    int16_t x;
    int16_t y;
    uint32_t count;
    invnode *next;
    int16_t slot;
    _Sitemdata item;
};

// The stored node image: x, y, count, next (zero), slot, padding, then the item record.
constexpr std::size_t INVNODE_SIZE = 236;
bool encode_invnode(const invnode &node, uint8_t *out, std::size_t size);
bool decode_invnode(const uint8_t *in, std::size_t size, invnode &node);

struct _Tequipslot {
    invnode *item;
    uint8_t used;
    uint8_t reserved; // the hand slot (4 or 5) whose two-handed weapon also takes this one
    uint8_t disabled; // LIMB_*
};

// What the `disabled` of a slot says of the body part that holds it; any value but
// LIMB_USABLE makes the slot unusable.
enum : uint8_t { LIMB_USABLE = 0, LIMB_DISABLED = 10, LIMB_LACKING = 11 };

struct _playerptrlistdef {
    invnode *node;
    uint8_t selected;
};

constexpr int EQUIP_SLOTS = 17;
enum : int {
    EQ_HEAD = 0, EQ_NECK, EQ_LEFTRING, EQ_RIGHTRING, EQ_LEFTHAND, EQ_RIGHTHAND, EQ_MISSILES, EQ_TOOL,
    EQ_CLOAK, EQ_SHIRT, EQ_GLOVES, EQ_PANTS, EQ_BOOTS, EQ_UPPERBODY, EQ_LEFTARM, EQ_RIGHTARM, EQ_LEGS,
};
constexpr int EQUIP_SLOTNAMES = 21;
extern const std::array<const char *, EQUIP_SLOTNAMES> equip_slotdesc;
// The slot's name, "?????????" for an index beyond the table.
const char *equip_slotname(int slot);

// Template groups of inv_additem.
enum : int { GROUP_MISC = 255 };

void inv_init(_Sinventory *inv, _Tequipslot *slots);
invnode *inv_inititem(_Sinventory *inv);
invnode *inv_createitem(_Sinventory *inv, const _Sitemdata *item, long count);
invnode *inv_additem(_Sinventory *inv, int group, int index, long count, int material);
invnode *level_createitem(level_type *level, int x, int y, int group, int index, long count, int material);
void inv_clearequipslot(_Sinventory *inv, _Tequipslot *slots, int index);
long inv_removeitem(_Sinventory *inv, _Tequipslot *slots, invnode *node, long count);
void inv_removeall(_Sinventory *inv, _Tequipslot *slots);
void inv_pileitems(_Sinventory *inv);
void inv_pileitems_coords(_Sinventory *inv);
invnode *inv_splitpile(_Sinventory *inv, invnode *node);
uint32_t inv_calcweight(_Sinventory *inv);
uint32_t item_calcweight(_Sitemdata *item);
uint32_t inv_moneyamount(_Sinventory *inv);
_playerptrlistdef *inv_collectmoneyptr(_Sinventory *inv);
long inv_countitems(const _Sinventory *inv, int category, int x, int y, bool recurse);
_playerptrlistdef *inv_builditemarray(_Sinventory *inv, int category, int x, int y);
bool inv_paymoney(_Sinventory *from, _Sinventory *to, _Tequipslot *slots, uint32_t amount, bool checkonly);
void inv_payall(_Sinventory *inv);
// What the unpaid goods of the node cost: its own pile and, however deep, what it holds.
uint32_t inv_unpaidprice(const invnode *node);
invnode *inv_transfer2inv(level_type *level, _Sinventory *from, _Tequipslot *slots, _Sinventory *to,
                          invnode *node, long count, int x, int y);
bool inv_dropall(_Sinventory *inv, _Tequipslot *slots, level_type *level, int x, int y);
void inv_freemultilist(_playerptrlistdef **list);

// Adds `copper` as new coin piles: gold first, then silver, then copper.
void inv_addcopper(_Sinventory *inv, uint32_t copper);
// Coins of a copper amount: gold, then silver, then the rest.
void copper_tocoins(uint32_t copper, uint32_t &gold, uint32_t &silver, uint32_t &rest);
// The inventory that holds `node` directly: `inv` itself or a container inside it; null if none.
_Sinventory *inv_findowner(_Sinventory *inv, const invnode *node);
