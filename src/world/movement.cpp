#include "world/movement.h"

#include <cstdio>

#include "core/globals.h"
#include "core/unfinished.h"
#include "items/item.h"
#include "player/player.h"
#include "player/stats.h"
#include "random/dice.h"
#include "storage/config.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/display.h"
#include "world/doors.h"
#include "world/items_upkeep.h"
#include "world/level.h"
#include "world/turn.h"
#include "world/vision_terrain.h"

const int16_t move_dx[13] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1, 0, 0, 0};
const int16_t move_dy[13] = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1, 0, 0, 0};

namespace {

bool on_level(const level_type *level, int x, int y)
{
    return level_square(level, x, y) != nullptr;
}

int player_speed()
{
    return get_stat(&player.stats[STAT_SPD]);
}

constexpr int COND_CONFUSED = 9;
constexpr int COND_LEGS_BAD = 17;

// The condition list cannot be read yet; an empty list holds no condition.
bool player_has_condition(int type)
{
    (void)type;
    if (player.conditions)
        unfinished("Conditions");
    return false;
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

int countpass_at(level_type *level, int x, int y)
{
    return on_level(level, x, y) ? sur_countpass(level, x, y) : 0;
}

// The window follows the player when a step brings him within four squares of its edge.
void scroll_window(level_type *level, int nx, int ny)
{
    if (player.scry > MAPWIN_SIZEY - 4 && player.viewy < level->sizey - MAPWIN_SIZEY) {
        player.scry = 5;
        printmaze(level, player.viewx, ny - 4);
    } else if (player.scry <= 4 && player.viewy >= 1) {
        player.scry = static_cast<uint8_t>(MAPWIN_SIZEY - 4);
        printmaze(level, player.viewx, ny - MAPWIN_SIZEY + 5);
    }
    if (player.scrx > MAPWIN_SIZEX - 4 && player.viewx < level->sizex - MAPWIN_SIZEX) {
        player.scrx = 5;
        printmaze(level, nx - 4, player.viewy);
    } else if (player.scrx <= 4 && player.viewx >= 1) {
        player.scrx = static_cast<uint8_t>(MAPWIN_SIZEX - 4);
        printmaze(level, nx - MAPWIN_SIZEX + 5, player.viewy);
    }
}

} // namespace

int checkterraineffects(level_type *level, int x, int y)
{
    if (!level || !on_level(level, x, y))
        return -1;
    const levelsquare &sq = level->loc[y][x];
    if (sq.flags & SQ_WATER) {
        msg.newmsg("You can't swim.", 7);
        return 0;
    }
    if (sq.flags & SQ_MOUNTAIN) {
        msg.newmsg("Impossible, look how high the mountain is.", 7);
        return 0;
    }
    if (!(sq.flags & SQ_OPEN) && !editmode)
        return -1;
    int c = terrain_cost(sq.type);
    if (c == 100)
        return 800;
    if (c == 0)
        c = 100;
    if (RANDU(100) < 50) {
        if (c >= 150)
            msg.newmsg("This is really slow to walk on.", 3);
        else if (c > 100)
            msg.newmsg("This terrain slows you down.", 3);
        if (c < 20)
            msg.newmsg("Feels like flying.", 3);
        else if (c < 50)
            msg.newmsg("This terrain is really easy to walk on.", 3);
        else if (c < 100)
            msg.newmsg("It's easy to walk on this..", 3);
    }
    return 8 * c;
}

bool moveplayer(int dir, level_type *level, bool quiet)
{
    if (!level || dir < 1 || dir > 9)
        return false;
    if (player_has_condition(COND_CONFUSED))
        dir = RANDU(9) + 1;

    const int nx = player.x + move_dx[dir], ny = player.y + move_dy[dir];
    if (!on_level(level, nx, ny)) {
        msg.newmsg("Are you going to the void?", 1);
        msg.newmsg("I wouldn't mind but it would cause some nasty pagefaults!", 1);
        msg.newmsg("So leave it!", 1);
        return false;
    }

    if (on_town_level() && (nx < 3 || nx > level->sizex - 3 || ny < 3 || ny > level->sizey - 3)) {
        char question[80];
        std::snprintf(question, sizeof question, "Do you want to leave %s",
                      player.dlevdef->name ? player.dlevdef->name : "");
        if (confirm_yn(question, false, true)) {
            player.arrival = 5;
            unfinished("Leaving for the wilderness");
        }
        return false;
    }

    if (istheremonster(level, nx, ny)) {
        player.running = 0;
        if (!quiet)
            unfinished("Melee combat");
        return false;
    }

    const int speed = player_speed();
    if (player_has_condition(COND_LEGS_BAD)) {
        msg.newmsg("You can't walk now.", 1);
        msg.newmsg("Your legs are badly injured!", 1);
        player.timer = static_cast<int16_t>(player.timer - calc_time(speed, 800, player.tactic));
        return false;
    }

    int cost = checkterraineffects(level, nx, ny);
    if (player.searchmode)
        unfinished("Searching");

    if (cost < 1 && !editmode) {
        if (quiet)
            return false;
        if (CONFIGVARS.AUTODOOR && isitadoor(level, nx, ny)) {
            if (confirm_yn("There's a door, open it", true, true)) {
                if (door_open(level, nx, ny, nullptr) != 2) {
                    player.timer = static_cast<int16_t>(player.timer - calc_time(speed, 600, player.tactic));
                    return true;
                }
            }
        }
        if (CONFIGVARS.AUTOPUSH && giveiteminfo(level, nx, ny)) {
            // Only an item on the square can be pushed.
            unfinished("Pushing");
        }
        if (cost == 0)
            return true;
        unfinished("Bumping into walls");
        return true;
    }

    player.timer = static_cast<int16_t>(player.timer - calc_time(speed, cost, player.tactic));
    if (player.searchmode)
        player.timer = static_cast<int16_t>(player.timer - 400);
    if (player.wallmsg >= 0)
        player.wallmsg--;
    player.x = static_cast<int16_t>(nx);
    player.y = static_cast<int16_t>(ny);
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
    bool lit = haslight(level, x, y);
    if (!lit)
        lit = player.light != 0;
    if (!lit && RANDU(100) > 80)
        msg.newmsg("It's really dark here.", 7);

    if (sq.type == TER_STAIRSUP)
        msg.newmsg(lit ? "You see stairs leading up!" : "You feel a staircase here.", 2);
    else if (sq.type == TER_STAIRSDOWN)
        msg.newmsg(lit ? "You see stairs leading down!" : "You feel a staircase here.", 2);

    int n = floor_items_at(level, x, y);
    if (lit) {
        if (n > 1) {
            msg.newmsg("Several items are here!", 7);
        } else if (n == 1) {
            if (invnode *node = giveiteminfo(level, x, y))
                item_printinfo(&node->item, node->item.weight, node->count, "You see here");
            if (CONFIGVARS.AUTOPICKUP) {
                player.running = 0;
                unfinished("Picking up items");
            }
        }
    } else if (n > 0) {
        msg.newmsg("Feels like some items are here.", 7);
    }

    if (sq.trap != 0)
        unfinished("Traps");
}

void repeatmove(int dir, level_type *level)
{
    if (!level || dir < 1 || dir > 9)
        return;
    // Refused at every starving value, not just at the threshold itself.
    if (CONFIGVARS.FOODWARN && player.nutrition <= 2400) {
        msg.newmsg("Not now, you're starving!", 1);
        return;
    }
    if (CONFIGVARS.MONSTERDISTURB && player.newsight) {
        msg.newmsg("Not now, there're possible hostile monsters around", 1);
        return;
    }

    player.running = 1;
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
        if (steps > CONFIGVARS.REPEATCOUNT)
            break;

        bool moved = moveplayer(dir, level, true);
        game_passturn(level, CONFIGVARS.REPEATUPDATE, true);
        if (!moved)
            break;

        // Follow a corridor around its bends.
        if ((dir == 2 || dir == 4 || dir == 6 || dir == 8) && countpass_at(level, player.x, player.y) == 2) {
            const int x = player.x, y = player.y;
            if (dir != 2 && ispassable(level, x, y - 1))
                dir = 8;
            else if (dir != 6 && ispassable(level, x - 1, y))
                dir = 4;
            else if (dir != 8 && ispassable(level, x, y + 1))
                dir = 2;
            else if (dir != 4 && ispassable(level, x + 1, y))
                dir = 6;
        }
        last = c;
    }
    player.running = 0;
}
