#pragma once
// Casting the spells: choosing a target of the kinds the casting strength allows, paying the
// mana and the effects. Only the player casts; a null caster means the player.
#include <cstdint>

struct level_type;
struct _levmonster;
struct invnode;
struct Tspell;

struct Ttarget {
    invnode *item; // a pack item, or null
    int16_t x, y;  // a square; 0, 0 is none
    uint8_t dir;   // a keypad direction; 0 is none
};

inline bool target_chosen(const Ttarget &t)
{
    return t.item || t.x || t.y || t.dir;
}

// True when the spell was cast (even if its effect failed), false when it was given up.
bool spell_zap(level_type *level, int spell, int strength, bool free);
// The map cursor for a spell's target; the target stays empty when nothing allowed was chosen.
void player_gettarget(level_type *level, Ttarget *target, const Tspell *spell);
// A random open square of the level. A level without one leaves (x, y) as it was.
void set_randomcoord(level_type *level, int16_t *x, int16_t *y);

bool spell_teleport(level_type *level, _levmonster *caster, Ttarget *target, int strength);
bool spell_identify(level_type *level, Ttarget *target, int strength);
bool spell_bless(level_type *level, _levmonster *caster, Ttarget *target, int strength);
bool spell_curse(level_type *level, _levmonster *caster, Ttarget *target, int strength);
bool spell_uncurse(level_type *level, _levmonster *caster, Ttarget *target, int strength);
bool spell_confuze(level_type *level, Ttarget *target, int strength);
bool spell_magicmap(level_type *level, _levmonster *caster, int strength);
