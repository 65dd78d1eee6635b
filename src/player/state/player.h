#pragma once
// The player record: the one global `player`.
#include <array>
#include <cstddef>
#include <cstdint>

#include "creatures/state/creature.h"
#include "items/state/inventory.h"

struct _dungeonleveldef;
struct _questlist;

struct _quickskill {
    int16_t group;
    int16_t number;
    uint8_t set;
};

// Attribute indexes, in the order of the stats array.
enum : int {
    STAT_STR = 0, STAT_TGH, STAT_CON, STAT_CHA, STAT_DEX, STAT_WIS, STAT_INT, STAT_LUC, STAT_SPD, STAT_END,
};
// Where each attribute byte of an identity, a race or an item's bonus (BASE_*) goes in a stats array.
extern const std::array<int, BASE_END> stat_of_base;

struct playerinfo {
    char name[21];
    char title[31];
    int16_t x;
    int16_t y;
    uint8_t scrx;
    uint8_t scry;
    int16_t viewx;
    int16_t viewy;
    int16_t wildx;
    int16_t wildy;
    int16_t rangedbonus;
    int16_t dungeon;
    int16_t dlevel;
    int16_t timer;
    int16_t alignment;
    uint8_t race;
    uint8_t pclass;
    uint8_t arrival;
    uint8_t pcolor;
    uint32_t moves;
    uint32_t exp;
    int32_t light;
    uint32_t debt;
    uint16_t dungeons;
    uint16_t levels;
    uint16_t kills;
    int16_t hp;
    int16_t sp;
    int16_t maxhp;
    int16_t maxsp;
    uint8_t level;
    uint32_t regen;
    int32_t nutrition;
    uint8_t sight;
    uint32_t carrybase;
    uint8_t reserved1[8];
    uint8_t gender;
    uint8_t tactic;
    int8_t wallmsg;
    uint32_t reserved2;
    uint8_t wildhunt;
    uint8_t alive;
    uint8_t running;
    uint8_t newsight;
    uint8_t newsight2;
    uint8_t searchmode;
    int16_t room;
    _dungeonleveldef *dlevdef;
    _statpack stats[10];
    _hpslot hpslots[6];
    _Tequipslot equip[18];
    _Sinventory inv;
    _skillnode *skills;
    _condlist *conditions;
    _questlist *quests;
    _quickskill quickskills[10];
    _pathnode *path;
};

// The time a turn hands the player: `timer` is filled up to it and every action spends from it.
constexpr int16_t PLAYER_TIMEBUDGET = 1000;
// At this `nutrition` and below the player is starving.
constexpr int32_t NUTRITION_STARVING = 2400;

extern playerinfo player;

// The stored image (its field list is in player_fields.h): 636 bytes; pointer fields are
// zeros there and null when read back.
constexpr std::size_t PLAYERINFO_RECORD_SIZE = 636;
bool playerinfo_encode(const playerinfo &p, uint8_t *buf, std::size_t size);
// Nothing is changed unless the buffer holds exactly one record.
bool playerinfo_decode(const uint8_t *buf, std::size_t size, playerinfo &p);

void player_init();
void freeall_player();
bool player_inroom(struct level_type *level);
