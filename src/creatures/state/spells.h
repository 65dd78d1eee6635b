#pragma once
// The spells: their names, schools, costs and the targets each casting strength allows.
#include <array>
#include <cstdint>

// School bits of a spell.
enum : uint32_t { SCHOOL_ALTERATION = 0x1, SCHOOL_DESTRUCTION = 0x2, SCHOOL_OBSERVATION = 0x4, SCHOOL_MYSTICISM = 0x8 };

struct Tspell {
    const char *name;
    uint32_t school;
    int16_t cost;
    // A target kind is offered when 0 < value < strength; -1 never.
    int16_t selftarget;
    int16_t monstertarget;
    int16_t itemtarget;
    int16_t invtarget;
    int16_t dirtarget;
};

// The spells; a magic skill's number is the number of its spell.
enum : uint16_t {
    SPELL_HEAL = 0,
    SPELL_TELEPORT,
    SPELL_IDENTIFY,
    SPELL_BLESS,
    SPELL_CURSE,
    SPELL_UNCURSE,
    SPELL_CONFUZE,
    SPELL_MAGICMAP,
    SPELL_END,
};
// One row per spell, then a row whose name is null.
extern const std::array<Tspell, SPELL_END + 1> list_spells;
