#pragma once
// The player's body between commands: regeneration, hunger, burden, the hit-point alarm and
// death; eating; the upkeep of carried coins.
#include <cstdint>

struct level_type;
struct _Sitemdata;

// Hunger thresholds of `nutrition`.
constexpr int32_t NUTRITION_FAINTING = 2400;
constexpr int32_t NUTRITION_HUNGRY_STARVING = 4800;
constexpr int32_t NUTRITION_HUNGRY = 9600;
constexpr int32_t NUTRITION_NORMAL = 14400;
constexpr int32_t NUTRITION_SATIATED = 19200;
constexpr int32_t NUTRITION_BLOATED = 24000;

extern const char *const eatmsg[10];

void player_handlestatus(level_type *level, int elapsed);
void player_checkstat(level_type *level, bool alarm, bool report);
void player_handleitems();
void player_eat();
void eat_passturns(level_type *level, _Sitemdata *item);
void eat_addnutr(const _Sitemdata *item, long amount);
// The hunger condition that belongs to a nutrition value, -1 for none.
int nutrition_condition(int32_t nutrition);
// The burden condition of a pack weight against a capacity, -1 for none.
int burden_condition(uint32_t weight, uint32_t capacity);
// What the player can carry; the pack's weight is compared with it.
uint32_t player_carrycapacity();
// Forgets the pack weight the burden check saw last (a new game).
// Works the burden condition out again at once, for a change that passes no turn.
void player_updateburden();
void player_resetburden();
