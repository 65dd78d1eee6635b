#pragma once
// The races, the special characters, the shopkeepers, body parts and gender words.
#include <array>
#include <cstddef>
#include <cstdint>

#include "creatures/state/creature.h"

// Body parts, the index of an _hpslot.
enum : int { BP_HEAD = 0, BP_LHAND, BP_RHAND, BP_BODY, BP_LEGS, BP_ODD, BP_COUNT };
// The five parts that take blows and hold hit points.
constexpr int BP_LIVING = 5;

// Parts a race can aim at.
enum : uint8_t {
    TARGET_HEAD = 0x01,
    TARGET_BODY = 0x02,
    TARGET_LHAND = 0x04,
    TARGET_RHAND = 0x08,
    TARGET_LEGS = 0x10,
    TARGET_ALL = 0x1F,
};

constexpr int16_t ALIGN_RANDOM = -1; // a value 0..11999 is drawn per creature
constexpr int16_t PART_ABSENT = -1;  // hit penalty of a part the race lacks

// Gender numbers, the index of the gender words.
enum : uint8_t { GENDER_UNKNOWN = 0, GENDER_MALE = 1, GENDER_FEMALE = 2, GENDER_NEUTRAL = 3 };

struct _Tnpcrace {
    const char *name;
    const char *desc;
    char symbol;
    uint8_t colour;
    uint8_t attack; // ATT_* words, animals only
    uint32_t flags; // RACE_*
    uint32_t weight;
    uint32_t status;
    int16_t align;
    uint8_t hpdice[2]; // count, sides, per level
    uint8_t mpdice[2];
    int16_t basehp;
    int16_t basemp;
    int16_t ac;
    int16_t temper;
    uint32_t exp; // per level of the victim
    uint8_t attdice[2];
    int8_t attbonus;
    uint8_t targets;         // TARGET_*
    int16_t hitpenalty[5];   // head, left hand, right hand, body, legs
    int16_t resist[7];
    uint8_t basestat[9];     // STR WIS DEX CON CHA INT TGH LUC SPD
};

constexpr int NPC_RACES = 19;
constexpr int NPC_SPECIALS = 4;
constexpr int NPC_SHOPKEEPERS = 5;
constexpr int NPC_DESCRIPTIONS = 5;

// Each table ends with a row whose name is empty (null for the races).
extern const _Tnpcrace npc_races[NPC_RACES + 1];
extern const _Smonster npc_list[NPC_SPECIALS + 1];
extern const _Smonster shopkeeper_list[NPC_SHOPKEEPERS + 1];
// Long descriptions by the `desc` of an identity; 0 is never shown. Null-terminated.
extern const char *const desclist[NPC_DESCRIPTIONS + 1];

struct _Tbodypart {
    const char *name;
    const char *flying_name; // on a flying creature
    const char *verb;        // "is" or "are" after the name
    int eqslot;              // the equipment slot the part holds
    double share;            // of a blow to the whole body
    int lost_cond;           // the condition a disabled part shows; -1 none
};
extern const std::array<_Tbodypart, BP_COUNT> body_parts;

extern const char *const gendertext[4];
extern const char *const gender_art1[4];
extern const char *const gender_art2[4];
extern const char *const gender_art3[4];

// The race of an identity, or null when its index lies outside the table.
const _Tnpcrace *race_of(const _Smonster &info);
// The first race drawn with the symbol, -1 when none is.
int race_bysymbol(char symbol);
// True when the race of the identity has the body part (unknown races have none but head and body).
bool race_haspart(const _Smonster &info, int part);
// Gender words for any stored gender number; numbers outside the table read as unknown.
const char *gender_word(const char *const table[4], unsigned gender);

// Stores the row counts in num_npcraces and num_shopkeepers.
void init_creaturetables();
