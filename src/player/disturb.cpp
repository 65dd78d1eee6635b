// A long action looks after every turn at what the turn brought: a hurt, a creature come into
// view, hunger grown by a level, a message worth reading. Messages that come by themselves
// while walking or waiting (the ground, the hour, the weather) do not count, or a walk over
// the hills and a rest in the town would stop at every other turn.
#include "player/disturb.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/table.h"
#include "creatures/state/conditions.h"
#include "creatures/state/creature.h"
#include "player/state/player.h"
#include "time/gametime.h"
#include "ui/message.h"
#include "world/doors.h"
#include "world/state/level.h"

namespace {

constexpr keyed_row<const char *> stop_rows[] = {
    {STOP_NONE, nullptr},
    {STOP_SILENT, nullptr},
    {STOP_HURT, "you are hurt"},
    {STOP_CREATURE, "a creature comes into view"},
    {STOP_HUNGER, "you are getting hungrier"},
    {STOP_HEARD, "you hear something"},
    {STOP_MESSAGE, ""}, // the message shown before says what
    {STOP_HEALED, "you are healed"},
    {STOP_TURNS, nullptr}, // counted: said below
    {STOP_DOOR, "a door is in the way"},
    {STOP_DOORSHUT, nullptr},
    {STOP_BLOCKED, "something is in the way"},
    {STOP_LOST, "you know no way on"},
    {STOP_ARRIVED, nullptr},
};
constexpr auto stop_texts = dense_table<stop_rows>();
static_assert(stop_texts.size() == STOP_END);

// The remarks of a step on its ground and in the dark, of search mode, and of the weather.
// The hours and the noises of the player's own doors come from their modules' tables.
const char *const idle_remarks[] = {
    "This is really slow to walk on.",
    "This terrain slows you down.",
    "Feels like flying.",
    "This terrain is really easy to walk on.",
    "It's easy to walk on this..",
    "It's really dark here.",
    "You're searching!",
    "You're starving!",
    "The wind is getting stronger.",
    "The wind is calming a bit.",
    "It's getting warmer.",
    "It's getting colder.",
    "It's starting to snow.",
    "It's starting to rain water.",
    "The snowing gets stronger.",
    "The rain is getting stronger.",
    "The snowing is slowing down.",
    "The rain is slowing down.",
};

// The hunger condition the player has, as the status shows it; -1 for none.
int hunger_level()
{
    for (int type : {COND_FAINTING, COND_STARVING, COND_HUNGRY, COND_SATIATED, COND_BLOATED})
        if (cond_check(player.conditions, type))
            return type;
    return -1;
}

// Hungry, starving or fainting: the levels a long action stops at. Growing less full does
// not stop it (a new character becomes satiated on his first turn).
bool hungry(int level)
{
    return level == COND_HUNGRY || level == COND_STARVING || level == COND_FAINTING;
}

void note_hp(watch &w)
{
    for (int p = 0; p < BP_LIVING; p++)
        w.hp[p] = player.hpslots[p].cur;
}

void note_view(watch &w)
{
    w.in_view.clear();
    if (!w.level)
        return;
    for (const _levmonster *m = w.level->monsters; m; m = m->next)
        if (player_has_los(w.level, m->x, m->y))
            w.in_view.push_back(m);
    std::sort(w.in_view.begin(), w.in_view.end());
}

void note_messages(watch &w)
{
    w.newest = msg.newest();
    w.newest_times = w.newest ? w.newest->times : 0;
}

// The worst of the messages since the watch looked last: one heard, else one to read.
stop_reason messages_since(const watch &w)
{
    stop_reason worst = STOP_NONE;
    auto weigh = [&](const char *text) {
        if (!text || is_idle_remark(text))
            return;
        if (std::strncmp(text, "You hear", 8) == 0)
            worst = STOP_HEARD;
        else if (worst == STOP_NONE)
            worst = STOP_MESSAGE;
    };
    // The node noted may have left the history since: it is found by its address alone, and
    // when it is gone every message is new.
    bool after = w.newest == nullptr, found = after;
    for (const _msgnode *m = msg.oldest(); m; m = m->next) {
        if (after) {
            weigh(m->text);
        } else if (m == w.newest) {
            found = after = true;
            if (m->times != w.newest_times)
                weigh(m->text); // said again
        }
    }
    if (!found)
        for (const _msgnode *m = msg.oldest(); m; m = m->next)
            weigh(m->text);
    return worst;
}

} // namespace

void watch_start(watch &w, level_type *level)
{
    w.level = level;
    w.where = player.dlevdef;
    w.dungeon = player.dungeon;
    note_hp(w);
    w.hunger = hunger_level();
    note_messages(w);
    note_view(w);
}

stop_reason watch_turn(watch &w)
{
    stop_reason why = STOP_NONE;
    if (!player.alive || !watch_samelevel(w)) {
        why = STOP_SILENT;
    } else {
        bool hurt = false;
        for (int p = 0; p < BP_LIVING; p++)
            hurt = hurt || player.hpslots[p].cur < w.hp[p];
        const std::vector<const _levmonster *> before = w.in_view;
        note_view(w);
        const bool newcomer = !std::includes(before.begin(), before.end(), w.in_view.begin(), w.in_view.end());
        const int hunger = hunger_level();
        if (hurt)
            why = STOP_HURT;
        else if (newcomer)
            why = STOP_CREATURE;
        else if (hunger != w.hunger && hungry(hunger))
            why = STOP_HUNGER;
        else
            why = messages_since(w);
        w.hunger = hunger;
    }
    note_hp(w);
    note_messages(w);
    return why;
}

bool watch_samelevel(const watch &w)
{
    return c_level == w.level && player.dlevdef == w.where && player.dungeon == w.dungeon;
}

void say_stop(stop_reason why, bool resting, int turns)
{
    const char *who = resting ? "You stop resting" : "You stop";
    if (why == STOP_TURNS) {
        if (turns == 1)
            msg.vnewmsg(C_WHITE, "%s: a turn has passed.", who);
        else
            msg.vnewmsg(C_WHITE, "%s: %d turns have passed.", who, turns);
        return;
    }
    if (why <= STOP_NONE || why >= STOP_END || !stop_texts[why])
        return;
    if (!stop_texts[why][0])
        msg.vnewmsg(C_WHITE, "%s.", who);
    else
        msg.vnewmsg(C_WHITE, "%s: %s.", who, stop_texts[why]);
}

bool is_idle_remark(const char *text)
{
    if (!text)
        return false;
    for (const char *r : idle_remarks)
        if (std::strcmp(text, r) == 0)
            return true;
    for (const char *noise : doormsg)
        if (std::strcmp(text, noise) == 0)
            return true;
    for (int h = 0; time_hourtxt[h]; h++)
        if (time_hourtxt[h][0] && std::strcmp(text, time_hourtxt[h]) == 0)
            return true;
    return false;
}

bool refuse_when_starving()
{
    if (!CONFIGVARS.FOODWARN || player.nutrition > NUTRITION_STARVING)
        return false;
    msg.newmsg("Not now, you're starving!", C_RED);
    return true;
}
