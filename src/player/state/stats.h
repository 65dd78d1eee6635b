#pragma once
// Attribute values and the time an action costs.
#include <array>
#include <cstdint>

struct _statpack;

// Combat tactics, from the coward's to the berserker's; the normal one has no bonus and no penalty.
enum : int {
    TACTIC_COWARD = 0,
    TACTIC_VERYDEFENSIVE,
    TACTIC_DEFENSIVE,
    TACTIC_NORMAL,
    TACTIC_AGGRESSIVE,
    TACTIC_VERYAGGRESSIVE,
    TACTIC_BERZERK,
    TACTIC_END,
};
struct _Ttactic {
    const char *name;
    int16_t dam;   // added to each blow
    int16_t time;  // percent of an action's time
    int16_t hit;   // added to the chance to hit
    int16_t ac;
    int16_t dodge; // taken off the attacker's chance to hit
};
extern const std::array<_Ttactic, TACTIC_END> tactics;

// initial + temp + perm, kept within min..max.
int16_t get_stat(const _statpack *stat);
void set_stat_initial(_statpack *stat, int16_t value, int16_t max, int16_t min);
void change_stat_initial(_statpack *stat, int8_t delta, bool notify);
void change_stat_temp(_statpack *stat, int16_t delta, bool notify);
void change_stat_perm(_statpack *stat, int16_t delta, bool notify);

int16_t calc_time(int speed, int time, int tactic);

// base x (1 + ((STR - 50) + (TGH - 50) / 2) / 100) grams, truncated; 0 for no attributes.
uint32_t calc_carryweight(const _statpack *stats, uint32_t base);

// Alignment 0 (chaotic) .. 6000 (neutral) .. 12000 (lawful). Direction 'c', 'l' or 'n' (either
// case): toward chaos, toward law, or toward neutral without passing it. Others change nothing.
void change_alignment(int16_t *alignment, char direction, int amount);
