#pragma once
// Hurting a creature or the player (null): one body part or the whole body, armour and
// resistance, the severity words, destroyed parts, anger and fleeing, corpses.
#include <cstdint>

struct level_type;
struct _levmonster;
struct _hpslot;
struct _Tequipslot;
struct _Sinventory;
struct _condlist;
struct _Tnpcrace;

// Damage kinds: plain, then the six that resistance stops.
enum : uint8_t {
    DAMAGE_PLAIN = 0,
    DAMAGE_FIRE,
    DAMAGE_POISON,
    DAMAGE_COLD,
    DAMAGE_ELECTRIC,
    DAMAGE_WATER,
    DAMAGE_ACID,
    DAMAGE_END,
};
// A part index of this or more is the whole body.
constexpr uint16_t PART_WHOLEBODY = 5;
// The resistance slot a damage kind uses; -1 for the plain kind and kinds beyond the table.
int damage_resistslot(uint8_t kind);

// What a fighter is made of, the same for a creature and the player.
struct fighter_view {
    _hpslot *hp;
    _Tequipslot *equip;
    _Sinventory *inv;
    _condlist **conds;
    const _Tnpcrace *race;
    int x, y;
};
fighter_view fighter_of(_levmonster *creature);

// The victim's total hit points afterwards; below 1 means it died.
int damage_issue(level_type *level, _levmonster *victim, _levmonster *attacker, uint8_t kind, int16_t damage,
                 uint16_t part, const char *text);
// The same, from nobody's hand (a trap): the victim turns on no one for it.
int damage_issue_unblamed(level_type *level, _levmonster *victim, uint8_t kind, int16_t damage, uint16_t part);
void damage_issue_inner(_levmonster *victim, uint8_t kind, int16_t damage, uint16_t part);
// What one part loses of `damage` after its armour and resistance (no change made).
int damage_after_armour(const _hpslot &slot, uint8_t kind, int damage);
void damage_msg_player(int16_t damage, uint16_t part);
void damage_msg_monster(const _levmonster *creature, int16_t damage, uint16_t part);
void damage_checkbodyparts(level_type *level, _levmonster *victim);
void monster_checkbody(_levmonster *creature);
// Chance in percent that a creature of this weight (grams) leaves a corpse.
int corpse_chance(uint32_t weight);
void generate_corpse(level_type *level, _levmonster *creature);
