#pragma once
// The map window's rules, for tests: its origin lies on the level, the player stands inside
// it, and his place in it (scrx, scry) agrees with the origin.
#include <algorithm>
#include <sstream>
#include <string>

#include "player/state/player.h"
#include "ui/screen.h"
#include "world/state/level.h"

// What breaks the rules now; empty when nothing does.
inline std::string window_problems(const level_type &level)
{
    std::ostringstream out;
    const int maxx = std::max(0, level.sizex - MAPWIN_SIZEX), maxy = std::max(0, level.sizey - MAPWIN_SIZEY);
    if (player.viewx < 0 || player.viewx > maxx || player.viewy < 0 || player.viewy > maxy)
        out << "origin " << player.viewx << "," << player.viewy << " off the level; ";
    if (player.scrx != player.x - player.viewx + 1 || player.scry != player.y - player.viewy + 1)
        out << "place " << int(player.scrx) << "," << int(player.scry) << " of the player at " << player.x << ","
            << player.y << " disagrees with the origin " << player.viewx << "," << player.viewy << "; ";
    if (player.x < player.viewx || player.x >= player.viewx + MAPWIN_SIZEX || player.y < player.viewy ||
        player.y >= player.viewy + MAPWIN_SIZEY)
        out << "player at " << player.x << "," << player.y << " outside the window at " << player.viewx << ","
            << player.viewy << "; ";
    return out.str();
}

// Where an arrival puts the window's origin along one axis: four squares before the player
// as far as a level of `size` squares allows.
inline int arrival_origin(int pos, int size, int window)
{
    return std::clamp(pos - 4, 0, std::max(0, size - window));
}
