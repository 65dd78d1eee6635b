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

// Gender numbers, the keys of the gender words.
enum : uint8_t { GENDER_UNKNOWN = 0, GENDER_MALE = 1, GENDER_FEMALE = 2, GENDER_NEUTRAL = 3, GENDER_END };

// The races, the `race` of an identity. The order is the order creatures are drawn in.
enum : uint8_t {
    RACE_HUMAN = 0,
    RACE_CATHUMAN,
    RACE_HIGHELF,
    RACE_WOODELF,
    RACE_GRAYELF,
    RACE_DARKELF,
    RACE_DWARF,
    RACE_CAT,
    RACE_KOBOLD,
    RACE_ORC,
    RACE_SNAKE,
    RACE_SPIDER,
    RACE_LARGESPIDER,
    RACE_GIANTSPIDER,
    RACE_BAT,
    RACE_GORILLA,
    RACE_MONKEY,
    RACE_DEER,
    RACE_RABBIT,
    RACE_END,
};

// The special characters, the `special` of a creature and of its identity; an identity's
// long description has the same number.
enum : uint8_t {
    SPECIAL_NONE = 0,
    SPECIAL_VORNICK,
    SPECIAL_KESTRAND,
    SPECIAL_OSKARIN,
    SPECIAL_MERILDA,
    SPECIAL_END,
};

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

constexpr int NPC_SHOPKEEPERS = 5;

// One row per race, then a row whose name is null.
extern const std::array<_Tnpcrace, RACE_END + 1> npc_races;
// The identities of the special characters; the row of SPECIAL_NONE is empty.
extern const std::array<_Smonster, SPECIAL_END> npc_list;
// The shopkeepers a keeper is drawn from, then a row whose name is empty.
extern const _Smonster shopkeeper_list[NPC_SHOPKEEPERS + 1];
// Long descriptions by the `desc` of an identity; SPECIAL_NONE's is never shown.
extern const std::array<const char *, SPECIAL_END> desclist;

struct _Tbodypart {
    const char *name;
    const char *flying_name; // on a flying creature
    const char *verb;        // "is" or "are" after the name
    int eqslot;              // the equipment slot the part holds
    double share;            // of a blow to the whole body
    int lost_cond;           // the condition a disabled part shows; -1 none
};
extern const std::array<_Tbodypart, BP_COUNT> body_parts;

struct _Tgender {
    const char *name;
    const char *he;
    const char *him;
    const char *his;
};
extern const std::array<_Tgender, GENDER_END> genders;

// The race of an identity, or null when its index lies outside the table.
const _Tnpcrace *race_of(const _Smonster &info);
// The first race drawn with the symbol, -1 when none is.
int race_bysymbol(char symbol);
// True when the race of the identity has the body part (unknown races have none but head and body).
bool race_haspart(const _Smonster &info, int part);
// The words of any stored gender number; numbers outside the table read as unknown.
const _Tgender &gender_of(unsigned gender);

// Stores the row counts in num_npcraces and num_shopkeepers.
void init_creaturetables();
