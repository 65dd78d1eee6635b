#pragma once
// Attribute values and the time an action costs.
#include <cstdint>

struct _statpack;

// Combat tactics 0..6: DAM, time factor (percent), hit, AC, dodge.
enum : int { TACTIC_DAM = 0, TACTIC_TIME, TACTIC_HIT, TACTIC_AC, TACTIC_DODGE };
constexpr int TACTIC_COUNT = 7;
constexpr int TACTIC_NORMAL = 3; // no bonus and no penalty
extern const int16_t tacticeffects[TACTIC_COUNT][5];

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
