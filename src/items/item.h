/*
 * Lays out one item as a single record of texts, numbers and flag bits, which list nodes hold by
 * value; a container also points to an item list of its own.
 */
#pragma once
// One item: a weapon, a coin, a corpse, a boulder. Stored as a 220-byte record.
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
    // Null until container_init hangs an empty list here; container_removeinventory sets it back
    // to null before freeing the list.
    _Sinventory *contents;
};
