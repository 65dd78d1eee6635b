#include "player/rest.h"

#include <cstdlib>

#include "core/base/colour.h"
#include "player/disturb.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/movement.h"
#include "world/traps.h"
#include "world/state/level.h"
#include "world/state/vision_terrain.h"
#include "world/turn.h"

namespace {

// What a step onto his own square costs, as a turn of `.` does, without its remarks on the
// ground: resting is quiet.
int rest_time(const level_type *level)
{
    const levelsquare *sq = level_square(level, player.x, player.y);
    int c = 100;
    if (sq && (sq->flags & SQ_OPEN) && !(sq->flags & (SQ_WATER | SQ_MOUNTAIN)))
        c = terrain_cost(sq->type);
    return (c == 0 ? 100 : c) * STEP_TIME / 100;
}

// One turn of standing still, searching on the way when search mode is on, as `.` does.
void rest_turn(level_type *level)
{
    const int speed = get_stat(&player.stats[STAT_SPD]);
    if (player.searchmode) {
        search_surroundings(level, nullptr, true);
        player.timer = static_cast<int16_t>(player.timer - 400);
    }
    player.timer = static_cast<int16_t>(player.timer - calc_time(speed, rest_time(level), player.tactic));
    game_passturn(level, true, false);
}

} // namespace

bool player_healed()
{
    for (int p = 0; p < BP_LIVING; p++)
        if (player.hpslots[p].cur < player.hpslots[p].max)
            return false;
    return true;
}

void player_rest(level_type *level, int turns)
{
    if (!level)
        return;
    const bool until_healed = turns <= 0;
    if (until_healed && player_healed()) {
        msg.newmsg("You don't need any rest.", C_WHITE);
        return;
    }
    if (refuse_when_starving())
        return;
    const int limit = until_healed || turns > REST_MOST ? REST_MOST : turns;
    watch w;
    watch_start(w, level);
    for (int n = 1;; n++) {
        // Each turn gets the message rows to itself, as after a key: what it says is read
        // there or stops the rest.
        msg.update();
        rest_turn(level);
        stop_reason why = watch_turn(w);
        if (why == STOP_NONE && until_healed && player_healed())
            why = STOP_HEALED;
        if (why == STOP_NONE && n >= limit)
            why = STOP_TURNS;
        if (why != STOP_NONE) {
            say_stop(why, true, n);
            return;
        }
    }
}

void player_restcommand()
{
    msg.add("Rest how many turns [ENTER until healed]?", C_GREEN);
    char buf[8] = "";
    if (my_gets(buf, 4) < 0) {
        msg.update();
        return;
    }
    msg.update();
    if (!buf[0]) {
        player_rest(c_level, 0);
        return;
    }
    char *end = nullptr;
    const long n = std::strtol(buf, &end, 10);
    if (*end || n <= 0) {
        msg.newmsg("Not a valid number!", C_WHITE);
        return;
    }
    player_rest(c_level, static_cast<int>(n));
}
