#pragma once
// A creature on a level (every creature but the player) and its parts.
#include <cstddef>
#include <cstdint>

#include "items/state/inventory.h"

struct rec_writer;
struct rec_reader;

struct _skillnode;
struct _condlist;
struct _pathnode;

// The resistance slots of a part (percent of a blow of that kind it stops). Slot 3 belongs to
// no damage kind.
enum : int {
    RESIST_FIRE = 0,
    RESIST_POISON,
    RESIST_COLD,
    RESIST_NONE,
    RESIST_ELECTRIC,
    RESIST_WATER,
    RESIST_ACID,
    RESIST_END,
};

struct _hpslot {
    int16_t cur;
    int16_t initial;
    int16_t max;
    int16_t ac;
    int16_t pv;
    int16_t resist[7];
};

struct _statpack {
    int16_t initial;
    int16_t temp;
    int16_t perm;
    int16_t min;
    int16_t max;
};

// The attribute bytes of an identity (and of a race and an item's bonus), in their stored order.
enum : int { BASE_STR = 0, BASE_WIS, BASE_DEX, BASE_CON, BASE_CHA, BASE_INT, BASE_TGH, BASE_LUC, BASE_SPD, BASE_END };

struct _Smonster {
    char name[41];
    char pname[21];
    uint16_t desc;
    uint32_t weight;
    uint8_t level;
    uint8_t reserved1;
    int16_t align;
    uint8_t special;
    uint8_t race;
    uint8_t cls;
    uint8_t gender;
    int16_t temper;
    uint8_t reserved2[2];
    uint32_t flags;
    uint8_t basestat[9];
    uint8_t reserved3[3];
    uint32_t status;
};

enum : uint32_t {
    ST_ITEM = 0x1,
    ST_STUCK = 0x2,
    ST_FLEEING = 0x4,
    ST_HOSTILE = 0x8,
    ST_THIEF = 0x1000000,
    ST_INSHOP = 0x2000000,
    ST_KEEPERANGRY = 0x4000000,
    ST_KEEPERWAIT = 0x8000000,
    ST_SHOPKEEPER = 0x10000000,
    ST_NAMEKNOWN = 0x20000000,
};

enum : uint32_t {
    RACE_PEACEFUL = 0x01,
    RACE_USESITEMS = 0x08,
    RACE_ANIMAL = 0x10,
    RACE_FLYING = 0x20,
};

enum : uint8_t { ATT_BITE = 0x1, ATT_HIT = 0x2, ATT_KICK = 0x4 };

struct _levmonster {
    uint32_t id;
    uint32_t special;
    uint32_t regen;
    uint32_t unpaid;
    uint32_t exp;
    uint32_t turns;
    int16_t x;
    int16_t y;
    int16_t energy;
    int16_t basehp;
    int16_t hp;
    int16_t mp;
    int16_t maxhp;
    int16_t maxmp;
    int16_t itemx;
    int16_t itemy;
    int16_t rangedbonus;
    int16_t shopx1, shopx2, shopy1, shopy2;
    int16_t shop;
    uint8_t reserved1[3];
    uint8_t light;
    int16_t room;
    uint8_t wanderdir;
    uint8_t keeperstate;
    uint8_t tactic;
    uint8_t reserved2[3];
    _Smonster info;
    _hpslot hpslot[6];
    _statpack stat[10];
    _Tequipslot equip[EQUIP_SLOTS];
    uint8_t reserved3[8];
    _skillnode *skills;
    _condlist *conds;
    _Sinventory inv;
    _levmonster *target;
    _levmonster *next;
    _pathnode *path;
};

// Stored sizes of the records; the encoders write exactly these many bytes.
constexpr std::size_t HPSLOT_RECORD_SIZE = 24;
constexpr std::size_t SMONSTER_RECORD_SIZE = 100;
constexpr std::size_t LEVMONSTER_RECORD_SIZE = 592;

// The field lists are in creature_fields.h. Pointers are written as zeros and read back as
// null; names read back always end inside their arrays.
void hpslot_put(rec_writer &w, const _hpslot &slot);
void hpslot_get(rec_reader &r, _hpslot &slot);

// Whole records: false (and nothing trusted) unless the buffer is exactly one record long.
bool levmonster_encode(const _levmonster &m, uint8_t *buf, std::size_t size);
bool levmonster_decode(const uint8_t *buf, std::size_t size, _levmonster &m);
// The image a level file keeps: itemx and itemy hold the target's square (zeros without one),
// so the loader can find the target again. The creature itself is left as it is.
bool levmonster_encode_saved(const _levmonster &m, uint8_t *buf, std::size_t size);
bool smonster_encode(const _Smonster &info, uint8_t *buf, std::size_t size);
bool smonster_decode(const uint8_t *buf, std::size_t size, _Smonster &info);
