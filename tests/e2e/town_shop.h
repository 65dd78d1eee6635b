#pragma once
// Seed 4242: the start in the town stands three squares north of a shop's east door.
#include "e2e/play_helpers.h"
#include "e2e/travel_session.h"

namespace e2e {

// Down to the shop's door, open it, and two steps in: the wares are in sight.
inline bool into_the_shop(GameSession &game)
{
    for (int k = 0; k < 3; k++)
        if (!step(game, 2))
            return false;
    game.type("4");
    if (!wait_message(game, "There's a door, open it (Y/n)?"))
        return false;
    const int before = moves_shown(game);
    game.type("y");
    if (!wait_moves_past(game, before))
        return false;
    return step(game, 4) && step(game, 4);
}

} // namespace e2e
