// Commands that move the player: steps, walks, resting and the staircases.
#include "core/commands.h"

#include "core/colour.h"
#include "core/unfinished.h"
#include "player/player.h"
#include "ui/message.h"
#include "world/level.h"
#include "world/movement.h"

namespace {

// The square under the player, or null when the position lies off the level.
const levelsquare *player_square()
{
    return c_level ? level_square(c_level, player.x, player.y) : nullptr;
}

void step(int dir)
{
    moveplayer(dir, c_level, false);
}

void walk(int dir)
{
    repeatmove(dir, c_level);
}

// The searching skill is skill 9 of group 2.
bool has_searching_skill()
{
    unfinished("The searching skill");
    return false;
}

} // namespace

void cmd_movenorth() { step(8); }
void cmd_movenortheast() { step(9); }
void cmd_moveeast() { step(6); }
void cmd_movesoutheast() { step(3); }
void cmd_movesouth() { step(2); }
void cmd_movesouthwest() { step(1); }
void cmd_movewest() { step(4); }
void cmd_movenorthwest() { step(7); }

void cmd_walknorth() { walk(8); }
void cmd_walknortheast() { walk(9); }
void cmd_walkeast() { walk(6); }
void cmd_walksoutheast() { walk(3); }
void cmd_walksouth() { walk(2); }
void cmd_walksouthwest() { walk(1); }
void cmd_walkwest() { walk(4); }
void cmd_walknorthwest() { walk(7); }

void cmd_rest()
{
    // Direction 5 is staying in place for one turn.
    step(5);
}

void cmd_downstair()
{
    const levelsquare *sq = player_square();
    bool stair = sq && sq->type == TER_STAIRSDOWN;
    if (!stair && player.dungeon != 0) {
        msg.newmsg("You start foolishly digging your way down...", C_WHITE);
        return;
    }
    // On the wilderness map the entrance is found from the player's position.
    player.arrival = sq ? sq->state : 0;
    unfinished("Dungeon travel");
}

void cmd_upstair()
{
    const levelsquare *sq = player_square();
    if (!sq || sq->type != TER_STAIRSUP) {
        msg.newmsg("You jump very hard...", C_WHITE);
        return;
    }
    player.arrival = sq->state;
    unfinished("Dungeon travel");
}

void cmd_search()
{
    unfinished("Searching");
}

void cmd_searchmode()
{
    if (player.searchmode) {
        player.searchmode = 0;
        msg.newmsg("You won't be so attentive anymore.", C_WHITE);
        return;
    }
    if (has_searching_skill()) {
        player.searchmode = 1;
        msg.newmsg("You're now more observant.", C_LWHITE);
    } else {
        msg.newmsg("Sorry, you don't have the skill.", C_WHITE);
    }
}

void cmd_push()
{
    unfinished("Pushing");
}
