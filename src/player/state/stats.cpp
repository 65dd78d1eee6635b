/*
 * Works out attribute values, the time an action costs, the weight that can be carried and shifts
 * of alignment. An attribute is stored as three parts with limits: the setters clamp the part they
 * write, and get_stat clamps the sum on each read. Nothing is redrawn here; changes are only
 * flagged in GAME_NOTIFYFLAGS. Null pointers are accepted and either change nothing or yield 0.
 */
#include "player/state/stats.h"

#include "core/base/globals.h"
#include "core/base/table.h"
#include "creatures/state/creature.h"
#include "player/state/player.h"

namespace {

constexpr keyed_row<_Ttactic> tactic_rows[] = {
    {TACTIC_COWARD, {.name = "Coward", .dam = -4, .time = 70, .hit = -30, .ac = 8, .dodge = 30}},
    {TACTIC_VERYDEFENSIVE, {.name = "Very defensive", .dam = -2, .time = 80, .hit = -20, .ac = 6, .dodge = 20}},
    {TACTIC_DEFENSIVE, {.name = "Defensive", .dam = -1, .time = 90, .hit = -10, .ac = 4, .dodge = 10}},
    {TACTIC_NORMAL, {.name = "Normal", .dam = 0, .time = 100, .hit = 0, .ac = 0, .dodge = 0}},
    {TACTIC_AGGRESSIVE, {.name = "Aggressive", .dam = 1, .time = 100, .hit = 5, .ac = -4, .dodge = -10}},
    {TACTIC_VERYAGGRESSIVE, {.name = "Very aggressive", .dam = 2, .time = 100, .hit = 10, .ac = -6, .dodge = -20}},
    {TACTIC_BERZERK, {.name = "Berzerk", .dam = 4, .time = 100, .hit = 20, .ac = -8, .dodge = -30}},
};

} // namespace

// Outside the unnamed namespace because the header declares it extern; that earlier declaration
// gives the constexpr array external linkage. It is indexed by the TACTIC_ values.
constexpr std::array<_Ttactic, TACTIC_END> tactics = dense_table<tactic_rows>();

namespace {

int16_t clamp16(int v, int lo, int hi)
{
    return static_cast<int16_t>(v < lo ? lo : (v > hi ? hi : v));
}

void notify_stats(bool notify)
{
    if (notify)
        GAME_NOTIFYFLAGS |= NOTIFY_STATS;
}

} // namespace

int16_t get_stat(const _statpack *stat)
{
    if (!stat)
        return 0;
    // The sum wraps like the stored 16-bit value does.
    int16_t sum = static_cast<int16_t>(stat->initial + stat->temp + stat->perm);
    if (sum < stat->min)
        return stat->min;
    if (sum > stat->max)
        return stat->max;
    return sum;
}

void set_stat_initial(_statpack *stat, int16_t value, int16_t max, int16_t min)
{
    if (!stat)
        return;
    stat->max = max;
    stat->min = min;
    // perm is left alone, so get_stat can differ from value straight after this call.
    stat->temp = 0;
    if (value > max)
        value = max;
    if (value < min)
        value = min;
    stat->initial = value;
}

void change_stat_initial(_statpack *stat, int8_t delta, bool notify)
{
    if (!stat)
        return;
    int v = stat->initial + delta;
    if (v > stat->max)
        v = stat->max;
    if (v < stat->min)
        v = stat->min;
    stat->initial = static_cast<int16_t>(v);
    notify_stats(notify);
}

void change_stat_temp(_statpack *stat, int16_t delta, bool notify)
{
    if (!stat)
        return;
    // Excess is lost, not remembered: 95 raised by 10 is stored as 99, and lowering it by 10 again
    // gives 89.
    stat->temp = clamp16(stat->temp + delta, -99, 99);
    notify_stats(notify);
}

void change_stat_perm(_statpack *stat, int16_t delta, bool notify)
{
    if (!stat)
        return;
    stat->perm = clamp16(stat->perm + delta, -99, 99);
    notify_stats(notify);
}

int16_t calc_time(int speed, int time, int tactic)
{
    // An out-of-range tactic counts as normal rather than reading past the table.
    if (tactic < 0 || tactic >= TACTIC_END)
        tactic = TACTIC_NORMAL;
    int t = time * tactics[tactic].time / 100;
    int cost;
    // With t = 600, speed 50 costs 1200 - 50 * 6 = 900 and speed 120 costs 600 - 6 * 20 = 480. t /
    // 100 drops the remainder, so 420 counts as 4.
    if (speed < 100)
        cost = 2 * t - speed * (t / 100);
    else if (speed == 100)
        cost = t;
    else
        cost = t - (t / 100) * (speed - 100);
    return static_cast<int16_t>(cost);
}

uint32_t calc_carryweight(const _statpack *stats, uint32_t base)
{
    if (!stats)
        return 0;
    const double str = get_stat(&stats[STAT_STR]) - 50;
    const double tgh = get_stat(&stats[STAT_TGH]) - 50;
    const double w = base * (1 + (str + tgh / 2) / 100);
    // Converting a negative double to an unsigned type is undefined, so such a result becomes 0
    // first.
    return w > 0 ? static_cast<uint32_t>(w) : 0;
}

void change_alignment(int16_t *alignment, char direction, int amount)
{
    if (!alignment)
        return;
    int v = *alignment;
    switch (direction) {
    case 'c':
    case 'C': v = v - amount < 0 ? 0 : v - amount; break;
    case 'l':
    case 'L': v = v + amount > 12000 ? 12000 : v + amount; break;
    case 'n':
    case 'N':
        // 5900 moved by 200 stops at 6000; exactly 6000 matches neither test and stays.
        if (v < 6000)
            v = v + amount > 6000 ? 6000 : v + amount;
        else if (v > 6000)
            v = v - amount < 6000 ? 6000 : v - amount;
        break;
    default: return;
    }
    *alignment = static_cast<int16_t>(v);
    // The address tells whose alignment it is: only the player's own field raises the flag.
    if (alignment == &player.alignment)
        GAME_NOTIFYFLAGS |= NOTIFY_ALIGN;
}
