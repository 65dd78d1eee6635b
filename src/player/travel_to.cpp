#include "player/travel_to.h"

#include "core/base/colour.h"
#include "core/base/session.h"
#include "creatures/state/path.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "ui/message.h"
#include "world/doors.h"
#include "world/movement.h"
#include "world/state/level.h"
#include "world/turn.h"

namespace {

// The last travel target and the level it lies on.
struct travel_mark {
    const _dungeonleveldef *level;
    int16_t dungeon;
    int16_t x, y;
};
travel_mark travel_last;
SESSION_PART(travel_last, [] { travel_last = {}; });

// The closed door a walk last stopped in front of, and where the player stood.
struct door_mark {
    const _dungeonleveldef *level;
    int16_t dungeon;
    int16_t x, y, px, py;
};
door_mark stopped_door;
SESSION_PART(stopped_door, [] { stopped_door = {}; });

bool on_this_level(const travel_mark &m)
{
    return m.level && m.level == player.dlevdef && m.dungeon == player.dungeon;
}

bool stopped_at(int x, int y)
{
    const door_mark &d = stopped_door;
    return d.level && d.level == player.dlevdef && d.dungeon == player.dungeon && d.x == x && d.y == y &&
           d.px == player.x && d.py == player.y;
}

// A walk asked to go on from the door it stopped at opens it, as `o` does.
stop_reason open_door(level_type *level, watch &w, int x, int y)
{
    stopped_door = {};
    const int r = door_open(level, x, y, nullptr);
    if (r == DOOR_DONE)
        player.timer = static_cast<int16_t>(
            player.timer - calc_time(get_stat(&player.stats[STAT_SPD]), 600, player.tactic));
    game_passturn(level, true, true);
    const stop_reason why = watch_turn(w);
    // A door that stays shut says why itself; only a hurt or a newcomer says more.
    if (r != DOOR_DONE && why != STOP_SILENT && why != STOP_HURT && why != STOP_CREATURE)
        return STOP_DOORSHUT;
    return why;
}

// Why no known route leads there: the one thing in its way, else the unknown.
void say_noway(level_type *level, int x, int y)
{
    _pathnode *route = nullptr;
    if (route_to(level, x, y, ROUTE_THROUGH_CREATURES, &route))
        msg.newmsg("Something is in the way.", C_WHITE);
    else if (route_to(level, x, y, ROUTE_THROUGH_CREATURES | ROUTE_OUT_OF_SHOP, &route))
        msg.newmsg("Not with unpaid goods: pay your bill first.", C_WHITE);
    else if (route_to(level, x, y, ROUTE_THROUGH_CREATURES | ROUTE_OVER_TRAPS, &route))
        msg.newmsg("The way there leads over a known trap.", C_WHITE);
    else
        msg.newmsg("You know no way there.", C_WHITE);
    path_clear(&route);
}

} // namespace

bool travel_lasttarget(int *x, int *y)
{
    if (!on_this_level(travel_last))
        return false;
    *x = travel_last.x;
    *y = travel_last.y;
    return true;
}

stop_reason journey_step(level_type *level, journey &j, int x, int y)
{
    const int dir = route_direction(x, y);
    if (!dir)
        return STOP_LOST;
    const bool door = route_closed_door(level, x, y);
    if (door && !stopped_at(x, y)) {
        stopped_door = {player.dlevdef, player.dungeon, static_cast<int16_t>(x), static_cast<int16_t>(y), player.x,
                        player.y};
        return STOP_DOOR;
    }
    // The turn before is read, or it would have stopped the walk: the rows are cleared as a
    // key clears them, so that remarks on the ground never pile up into a (more).
    msg.update();
    if (door)
        return open_door(level, j.w, x, y);
    player.running = 1;
    const bool moved = moveplayer(dir, level, true);
    // Over the town's edge: the level the walk was on is gone.
    if (!watch_samelevel(j.w))
        return STOP_SILENT;
    game_passturn(level, true, true);
    stop_reason why = watch_turn(j.w);
    if (why == STOP_NONE && !moved) {
        if (!istheremonster(level, x, y))
            return STOP_SILENT;
        j.felt.push_back(route_square(x, y));
        player.running = 1;
        return STOP_NONE;
    }
    // A trap or an item taken up ended the step as it ends walk mode; the game told why.
    if (why == STOP_NONE && !player.running)
        why = STOP_SILENT;
    return why;
}

void player_travelto(level_type *level, int x, int y)
{
    if (!level)
        return;
    if (player.x == x && player.y == y) {
        msg.newmsg("You are already there.", C_WHITE);
        return;
    }
    _pathnode *route = nullptr;
    if (!route_to(level, x, y, 0, &route)) {
        say_noway(level, x, y);
        return;
    }
    path_clear(&route);
    travel_last = {player.dlevdef, player.dungeon, static_cast<int16_t>(x), static_cast<int16_t>(y)};
    if (refuse_when_starving())
        return;

    journey j;
    watch_start(j.w, level);
    stop_reason why = STOP_NONE;
    while (why == STOP_NONE) {
        // Afresh each step: what the last one showed may open a shorter way or close this one.
        if (!route_to(level, x, y, 0, &route, &j.felt) || !route) {
            why = route_to(level, x, y, ROUTE_THROUGH_CREATURES, &route) ? STOP_BLOCKED : STOP_LOST;
            path_clear(&route);
            break;
        }
        const _coord next = route->pos;
        path_clear(&route);
        why = journey_step(level, j, next.x, next.y);
        // What the target square says on arrival is the end of the journey, not a stop.
        if (why != STOP_SILENT && player.x == x && player.y == y &&
            (why == STOP_NONE || why == STOP_MESSAGE))
            why = STOP_ARRIVED;
    }
    player.running = 0;
    say_stop(why, false, 0);
}

void player_travel()
{
    level_type *level = c_level;
    int x, y;
    if (!level || !travel_choose(level, &x, &y))
        return;
    player_travelto(level, x, y);
}
