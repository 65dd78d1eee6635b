// Commands that move the player: steps, walks, resting, travelling, exploring and the staircases.
#include "core/commands.h"

#include "core/base/colour.h"
#include "core/base/direction.h"
#include "player/actions.h"
#include "player/explore.h"
#include "player/rest.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/travel.h"
#include "player/travel_to.h"
#include "ui/message.h"
#include "world/movement.h"
#include "world/state/level.h"
#include "world/traps.h"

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

bool has_searching_skill()
{
    return skill_check(player.skills, SKILLGROUP_GENERIC, SKG_SEARCHING) > 0;
}

} // namespace

void cmd_movenorth() { step(DIR_NORTH); }
void cmd_movenortheast() { step(DIR_NORTHEAST); }
void cmd_moveeast() { step(DIR_EAST); }
void cmd_movesoutheast() { step(DIR_SOUTHEAST); }
void cmd_movesouth() { step(DIR_SOUTH); }
void cmd_movesouthwest() { step(DIR_SOUTHWEST); }
void cmd_movewest() { step(DIR_WEST); }
void cmd_movenorthwest() { step(DIR_NORTHWEST); }

void cmd_walknorth() { walk(DIR_NORTH); }
void cmd_walknortheast() { walk(DIR_NORTHEAST); }
void cmd_walkeast() { walk(DIR_EAST); }
void cmd_walksoutheast() { walk(DIR_SOUTHEAST); }
void cmd_walksouth() { walk(DIR_SOUTH); }
void cmd_walksouthwest() { walk(DIR_SOUTHWEST); }
void cmd_walkwest() { walk(DIR_WEST); }
void cmd_walknorthwest() { walk(DIR_NORTHWEST); }

void cmd_rest()
{
    // Staying in place for one turn.
    step(DIR_NONE);
}

void cmd_restlong()
{
    player_restcommand();
}

void cmd_travel()
{
    player_travel();
}

void cmd_explore()
{
    player_explorecommand();
}

void cmd_downstair()
{
    const levelsquare *sq = player_square();
    // A position off the level counts as no stair. Outside dungeon 0 the stair is required: off
    // the stairs, dungeon 2 gets the digging message, while dungeon 0 goes on with arrival taken
    // from the square's state, or 0 when there is no square.
    bool stair = sq && sq->type == TER_STAIRSDOWN;
    if (!stair && player.dungeon != 0) {
        msg.newmsg("You start foolishly digging your way down...", C_WHITE);
        return;
    }
    // On the wilderness map the entrance is found from the player's position.
    player.arrival = sq ? sq->state : 0;
    // The address of c_level is handed over, so the call can put another level there. sq points
    // into the level as it was before, which is why arrival is read first and sq is not used
    // afterwards.
    player_go_down(&c_level);
}

void cmd_upstair()
{
    const levelsquare *sq = player_square();
    // Unlike the way down, dungeon 0 gets no exception here: only TER_STAIRSUP underfoot leads up.
    // The null test also covers the read of sq->state below.
    if (!sq || sq->type != TER_STAIRSUP) {
        msg.newmsg("You jump very hard...", C_WHITE);
        return;
    }
    player.arrival = sq->state;
    player_go_up(&c_level);
}

void cmd_search()
{
    search_surroundings(c_level, nullptr, false);
}

void cmd_searchmode()
{
    // Switching off comes before the skill test, so the mode can be left whatever the skill is;
    // only switching it on needs a searching skill above 0.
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
    player_push(c_level, 0);
}
