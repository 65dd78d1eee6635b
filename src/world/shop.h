#pragma once
// Shops: setting them up with keepers and goods, prices, the keeper buying from the player,
// and the keeper's own moves: its post at the door, greetings, thieves, tidying.
#include <array>
#include <cstddef>
#include <cstdint>

struct level_type;
struct _levmonster;
struct invnode;

// Shop types, the shoptype of a shop's room record; the numbers between them name no shop.
enum : uint8_t { SHOP_ARMOUR = 1, SHOP_WEAPON = 2, SHOP_GENERAL = 3, SHOP_FOOD = 7, SHOP_END };

struct _Tshoptype {
    const char *const *names; // null: no shop of this number
    int namecount;
    uint8_t sellfactor;
    uint8_t buyfactor;
    // The goods of one floor square: a template group and row for level_createitem (-1 for a
    // random row), or group -1 for nothing.
    void (*stock)(int &group, int &index);
    // Whether the keeper deals in the item at all.
    bool (*deals)(const invnode &node);
};
// By shop type; the numbers that name no shop have rows without names.
extern const std::array<_Tshoptype, SHOP_END> shop_types;
// The row of a shop type, or null for a number that names no shop.
const _Tshoptype *shop_typeinfo(int type);
// The shop's name as the keeper greets with it (the first general name for an unknown type).
const char *shop_name(const level_type *level, int room);

extern const char *const keep_throwmsg[4];
extern const char *const keep_noseemsg[1];

void shop_init(level_type *level);
bool shop_addshopkeeper(level_type *level, int room);
void shop_equip(level_type *level, int room);
void shopkeeper_coppervalue(uint32_t copper, uint32_t &gold, uint32_t &silver, uint32_t &rest);
// What a shop asks for an item of its own stock: price x material factor x sellfactor / 100.
uint32_t shop_sellprice(uint32_t price, double factor, int sellfactor);
// What the keeper offers for `count` items: count x price x buyfactor / 100 x factor.
uint32_t shop_buyoffer(uint32_t count, uint32_t price, int buyfactor, double factor);
// The factor prices of this item are scaled by: 1 for comestibles, else its material's.
double shop_pricefactor(const invnode *node);
// Whether the keeper of this shop type deals in the item at all.
bool shop_deals(int shoptype, const invnode *node);
bool shopkeeper_buy(level_type *level, _levmonster *keeper, invnode *node);

int shopkeeper_move(level_type *level, _levmonster *keeper);
void shopkeeper_greet(level_type *level, _levmonster *keeper);
void keeper_greet(level_type *level, _levmonster *keeper, _levmonster *customer);
bool shopkeeper_get(level_type *level, _levmonster *keeper, invnode *node);
bool shopkeeper_drop(level_type *level, _levmonster *keeper);
void shopkeeper_clean(level_type *level, _levmonster *keeper);
// The keeper's post: the first room-floor square diagonally next to its door; false if none.
bool shopkeeper_post(const level_type *level, const _levmonster *keeper, int &x, int &y);
