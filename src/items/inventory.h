/*
 * Describes item lists as chains of invnodes hung from a _Sinventory, with slots and list entries
 * that point at those nodes.
 */
#pragma once
// Item lists: packs, floors and containers, and the equipment slots.
#include <cstdint>

#include "items/item.h"

struct invnode;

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

struct _Tequipslot {
    invnode *item;
    uint8_t used;
    uint8_t reserved;
    uint8_t disabled;
};

// Arrays of these end at an entry whose node is null.
struct _playerptrlistdef {
    invnode *node;
    uint8_t selected;
};

constexpr int EQUIP_SLOTS = 17;
