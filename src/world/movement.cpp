/*
 * Carries out the player's steps and what follows from them. A step is tested in a fixed order:
 * the level's bounds, the town's edge, a creature in the way, injured legs, then the terrain. Only
 * when all of these let it through do the position and the window change, after which the new
 * square is reported and its trap handled. Walk mode repeats the same step with turns passed in
 * between; the two sides share player.running, which a step clears when something should end the
 * walk.
 */
#include "world/movement.h"

#include <cstdio>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/direction.h"
#include "core/base/globals.h"
#include "creatures/combat.h"
#include "creatures/state/conditions.h"
#include "items/state/item.h"
#include "player/actions.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "player/travel.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/display.h"
#include "world/doors.h"
#include "world/items_upkeep.h"
#include "world/state/level.h"
#include "world/state/vision_terrain.h"
#include "world/traps.h"
#include "world/turn.h"

namespace {

bool on_level(const level_type *level, int x, int y)
{
    return level_square(level, x, y) != nullptr;
}

int player_speed()
{
    return get_stat(&player.stats[STAT_SPD]);
}

bool player_has_condition(int type)
{
    return cond_check(player.conditions, type) != 0;
}

bool on_town_level()
{
    return player.dlevdef && player.dlevdef->type == LEVEL_TOWN;
}

int floor_items_at(level_type *level, int x, int y)
{
    int n = 0;
    for (invnode *node = level->items.first; node; node = node->next) {
        if (node->x == x && node->y == y)
            n++;
    }
    return n;
}

// A square off the level counts as 0, so a caller may ask about the next square before knowing
// that it exists.
int countpass_at(level_type *level, int x, int y)
{
    return on_level(level, x, y) ? sur_countpass(level, x, y) : 0;
}

// A step into the margin of the window's edge, where the window can still move that way, puts
// the player in the middle of it along that axis (as far as the level allows). Stepping back
// then finds him far from the other margin: the window never flips to and fro.
void scroll_window(level_type *level, int nx, int ny)
{
    constexpr int M = MAPWIN_MARGIN;
    int vx = player.viewx, vy = player.viewy;
    // Reads the player's place on the screen, so scrx and scry must already include the step. The
    // tests on vy and vx keep the window still where the level has nothing more to show on that
    // side.
    if ((player.scry > MAPWIN_SIZEY - M && vy < level->sizey - MAPWIN_SIZEY) || (player.scry <= M && vy >= 1))
        vy = ny - MAPWIN_SIZEY / 2;
    if ((player.scrx > MAPWIN_SIZEX - M && vx < level->sizex - MAPWIN_SIZEX) || (player.scrx <= M && vx >= 1))
        vx = nx - MAPWIN_SIZEX / 2;
    if (vx != player.viewx || vy != player.viewy)
        printmaze(level, vx, vy);
}

} // namespace

// Water and mountains are tested before the open flag, so they refuse with 0 even in edit mode,
// while other closed squares give -1 only outside it.
int checkterraineffects(level_type *level, int x, int y)
{
    if (!level || !on_level(level, x, y))
        return -1;
    const levelsquare &sq = level->loc[y][x];
    if (sq.flags & SQ_WATER) {
        msg.newmsg("You can't swim.", C_WHITE);
        return 0;
    }
    if (sq.flags & SQ_MOUNTAIN) {
        msg.newmsg("Impossible, look how high the mountain is.", C_WHITE);
        return 0;
    }
    if (!(sq.flags & SQ_OPEN) && !editmode)
        return -1;
    int c = terrain_cost(sq.type);
    // Ordinary ground leaves before the random draw: it takes no draw and never prints a message.
    if (c == 100)
        return STEP_TIME;
    // A terrain cost of 0 would come out as a time of 0, which callers read as blocked, so it is
    // taken as 100.
    if (c == 0)
        c = 100;
    if (RANDU(100) < 50) {
        if (c >= 150)
            msg.newmsg("This is really slow to walk on.", C_YELLOW);
        else if (c > 100)
            msg.newmsg("This terrain slows you down.", C_YELLOW);
        if (c < 20)
            msg.newmsg("Feels like flying.", C_YELLOW);
        else if (c < 50)
            msg.newmsg("This terrain is really easy to walk on.", C_YELLOW);
        else if (c < 100)
            msg.newmsg("It's easy to walk on this..", C_YELLOW);
    }
    // A cost of 150 gives 150 * 800 / 100 = 1200. The multiplication comes first because the
    // division drops the remainder.
    return c * STEP_TIME / 100;
}

// True does not mean that the player moved: without quiet, a blocked square also ends in true once
// the wall or the terrain has been dealt with. With quiet, a creature is not attacked and a
// blocked square gives false before doors, pushing and walls are tried, which is how walk mode
// learns to stop.
bool moveplayer(int dir, level_type *level, bool quiet)
{
    if (!level || !is_direction(dir))
        return false;
    // The drawn direction replaces the one asked for before the target is worked out, so every
    // check below applies to where the player really staggers.
    if (player_has_condition(COND_CONFUSED))
        dir = RANDU(9) + 1;

    const int nx = player.x + move_dx[dir], ny = player.y + move_dy[dir];
    if (!on_level(level, nx, ny)) {
        msg.newmsg("Are you going to the void?", C_RED);
        msg.newmsg("I wouldn't mind but it would cause some nasty pagefaults!", C_RED);
        msg.newmsg("So leave it!", C_RED);
        return false;
    }

    // The outer squares of a town are its way out. The result is false whatever the answer.
    // Leaving goes through c_level and can end the level's record, so level must not be touched
    // after player_go_up.
    if (on_town_level() && (nx < 3 || nx > level->sizex - 3 || ny < 3 || ny > level->sizey - 3)) {
        char question[80];
        std::snprintf(question, sizeof question, "Do you want to leave %s",
                      player.dlevdef->name ? player.dlevdef->name : "");
        if (confirm_yn(question, false, true)) {
            player.arrival = STAIR_OUT;
            player_go_up(&c_level);
        }
        return false;
    }

    if (_levmonster *m = istheremonster(level, nx, ny)) {
        player.running = 0;
        if (!quiet)
            player_meleeattack(level, m);
        return false;
    }

    const int speed = player_speed();
    if (player_has_condition(COND_LEGS_BAD)) {
        msg.newmsg("You can't walk now.", C_RED);
        msg.newmsg("Your legs are badly injured!", C_RED);
        // The failed attempt still costs the time of an ordinary step.
        player.timer = static_cast<int16_t>(player.timer - calc_time(speed, STEP_TIME, player.tactic));
        return false;
    }

    // Resting needs no way in: a boulder that came to rest under the player closes his square.
    int cost = checkterraineffects(level, nx, ny);
    if (dir == DIR_NONE && cost < 1)
        cost = STEP_TIME;
    if (player.searchmode)
        search_surroundings(level, nullptr, true);

    // Edit mode passes over this whole branch, so even a closed square is entered.
    if (cost < 1 && !editmode) {
        if (quiet)
            return false;
        if (CONFIGVARS.AUTODOOR && isitadoor(level, nx, ny)) {
            if (confirm_yn("There's a door, open it", true, true)) {
                // A result of 2 costs no time here and falls through to pushing and the wall, just
                // as a refused question does.
                if (door_open(level, nx, ny, nullptr) != 2) {
                    player.timer = static_cast<int16_t>(player.timer - calc_time(speed, 600, player.tactic));
                    return true;
                }
            }
        }
        if (CONFIGVARS.AUTOPUSH && player_push(level, dir))
            return true;
        // With 0 the terrain has already told the player why he can't go there; only -1 goes on to
        // the wall.
        if (cost == 0)
            return true;
        player_hitwall(level);
        return true;
    }

    player.timer = static_cast<int16_t>(player.timer - calc_time(speed, cost, player.tactic));
    // Searching while walking adds a flat 400, which speed and tactic do not change.
    if (player.searchmode)
        player.timer = static_cast<int16_t>(player.timer - 400);
    if (player.wallmsg >= 0)
        player.wallmsg--;
    player.x = static_cast<int16_t>(nx);
    player.y = static_cast<int16_t>(ny);
    // The screen position takes the same step as the map position. Both must be set before
    // scroll_window, which reads scrx and scry, and before noticestuff, which looks at the
    // player's own square.
    player.scrx = static_cast<uint8_t>(player.scrx + move_dx[dir]);
    player.scry = static_cast<uint8_t>(player.scry + move_dy[dir]);

    scroll_window(level, nx, ny);
    noticestuff(level);
    return true;
}

void noticestuff(level_type *level)
{
    if (!level || !on_level(level, player.x, player.y))
        return;
    const int x = player.x, y = player.y;
    const levelsquare &sq = level->loc[y][x];
    // Light on the square or the player's own light is enough. It decides the wording below: in
    // the dark a staircase is felt without its direction, and items without their number.
    bool lit = haslight(level, x, y);
    if (!lit)
        lit = player.light != 0;
    if (!lit && RANDU(100) > 80)
        msg.newmsg("It's really dark here.", C_WHITE);

    if (sq.type == TER_STAIRSUP)
        msg.newmsg(lit ? "You see stairs leading up!" : "You feel a staircase here.", C_GREEN);
    else if (sq.type == TER_STAIRSDOWN)
        msg.newmsg(lit ? "You see stairs leading down!" : "You feel a staircase here.", C_GREEN);

    int n = floor_items_at(level, x, y);
    if (lit) {
        // Only a single item is described and picked up automatically; a pile is just announced,
        // and the walk goes on unless ITEMDISTURB stops it.
        if (n > 1) {
            msg.newmsg("Several items are here!", C_WHITE);
        } else if (n == 1) {
            if (invnode *node = giveiteminfo(level, x, y))
                item_printinfo(&node->item, node->item.weight, node->count, "You see here");
            if (CONFIGVARS.AUTOPICKUP) {
                player.running = 0;
                player_autopickup(level);
            }
        }
    } else if (n > 0) {
        msg.newmsg("Feels like some items are here.", C_WHITE);
    }

    // A trap that reports true ends a walk in progress, since repeatmove tests running before its
    // next step.
    if (handletrap(level, x, y, nullptr))
        player.running = 0;
}

// Walks until the count from countpass_at changes, something disturbs the player or the step limit
// is reached. In a corridor where each square counts 2, a square that counts 3 ends the walk
// there.
void repeatmove(int dir, level_type *level)
{
    if (!level || !is_direction(dir))
        return;
    // Refused at every starving value, not just at the threshold itself.
    if (CONFIGVARS.FOODWARN && player.nutrition <= NUTRITION_STARVING) {
        msg.newmsg("Not now, you're starving!", C_RED);
        return;
    }
    if (CONFIGVARS.MONSTERDISTURB && player.newsight) {
        msg.newmsg("Not now, there're possible hostile monsters around", C_RED);
        return;
    }

    player.running = 1;
    // Taken from the square about to be entered, so the first test in the loop normally compares
    // that square with itself. A confused step that lands elsewhere can differ and stop the walk
    // at once.
    int last = countpass_at(level, player.x + move_dx[dir], player.y + move_dy[dir]);
    if (!moveplayer(dir, level, true)) {
        player.running = 0;
        return;
    }
    game_passturn(level, CONFIGVARS.REPEATUPDATE, true);

    for (int steps = 0;; steps++) {
        int c = countpass_at(level, player.x, player.y);
        if (c != last || !player.running)
            break;
        if (CONFIGVARS.ITEMDISTURB && giveiteminfo(level, player.x, player.y))
            break;
        if (CONFIGVARS.STAIRDISTURB) {
            int type = level->loc[player.y][player.x].type;
            if (type == TER_STAIRSUP || type == TER_STAIRSDOWN)
                break;
        }
        if (CONFIGVARS.MONSTERDISTURB && player.newsight)
            break;
        // With REPEATCOUNT at 10 the break comes when steps is 11, after the first step and eleven
        // more from the loop.
        if (steps > CONFIGVARS.REPEATCOUNT)
            break;

        level_type *const here = c_level;
        bool moved = moveplayer(dir, level, true);
        // Walking over the town's edge left the level, and its record with it.
        if (c_level != here)
            break;
        game_passturn(level, CONFIGVARS.REPEATUPDATE, true);
        if (!moved)
            break;

        // Follow a corridor around its bends.
        if (is_straight_direction(dir) && countpass_at(level, player.x, player.y) == 2) {
            const int x = player.x, y = player.y;
            auto open_to = [&](int d) { return ispassable(level, x + move_dx[d], y + move_dy[d]); };
            // Each test leaves out the way back: a player heading south is never turned north. If
            // several ways are open, the order north, west, south, east decides.
            if (dir != DIR_SOUTH && open_to(DIR_NORTH))
                dir = DIR_NORTH;
            else if (dir != DIR_EAST && open_to(DIR_WEST))
                dir = DIR_WEST;
            else if (dir != DIR_NORTH && open_to(DIR_SOUTH))
                dir = DIR_SOUTH;
            else if (dir != DIR_WEST && open_to(DIR_EAST))
                dir = DIR_EAST;
        }
        last = c;
    }
    player.running = 0;
}
