#pragma once
// What stops the player's long actions (resting, travelling, exploring) between two turns,
// and the words that say why.
#include <cstdint>
#include <vector>

#include "creatures/state/races.h"

struct level_type;
struct _levmonster;
struct _msgnode;
struct _dungeonleveldef;

enum stop_reason : int {
    STOP_NONE,
    STOP_SILENT, // dead, on another level, or the game has told why
    STOP_HURT,
    STOP_CREATURE,
    STOP_HUNGER,
    STOP_HEARD,
    STOP_MESSAGE,
    STOP_HEALED,
    STOP_TURNS, // the turns asked for, or the most one rest takes
    STOP_DOOR,
    STOP_DOORSHUT, // it would not open: the door has told why
    STOP_BLOCKED,
    STOP_LOST, // the way on is no longer known
    STOP_ARRIVED,
    STOP_END
};

// What the player had after the last turn, to see what the next one changes.
struct watch {
    level_type *level;
    // The level's description and dungeon: a level read in may take over the old record.
    const _dungeonleveldef *where;
    int16_t dungeon;
    int16_t hp[BP_LIVING];
    int hunger;
    const _msgnode *newest; // the newest message then, and how often it had been said
    uint16_t newest_times;
    std::vector<const _levmonster *> in_view; // sorted
};

void watch_start(watch &w, level_type *level);
// What interrupts after a turn, STOP_NONE when nothing does; the watch then holds what the
// turn left, for the next.
stop_reason watch_turn(watch &w);
// Whether the player is still on the level the watch began on.
bool watch_samelevel(const watch &w);

// "You stop resting: ..." or "You stop: ..." on the message line; nothing for STOP_NONE,
// STOP_SILENT and STOP_ARRIVED. `turns` is the count STOP_TURNS tells.
void say_stop(stop_reason why, bool resting, int turns);

// Whether a message comes with walking or waiting on its own (a remark on the ground, the
// hour, the weather) and stops nothing.
bool is_idle_remark(const char *text);

// Long actions are refused while starving, as walk mode is; true when refused (and said so).
bool refuse_when_starving();
