#pragma once
// Shared checks for generated levels: what every level must satisfy, whatever its seed.
#include <cstdlib>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/screen.h"
#include "world/doors.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace gentest {

// Seeds both random sources the generators use (the maze draws from rand()).
inline void seed(uint32_t s)
{
    RC4RandomSetSeed(s);
    std::srand(1);
}

// Every dungeon's chain of levels with the entrance that counts for its special characters,
// for sweeps over all the levels there are.
struct dungeon_chain {
    const char *name;
    _dungeonleveldef *chain;
    int16_t entrance;
};
inline const dungeon_chain every_dungeon[] = {{"primitive", Testhole, ENTRANCE_TESTHOLE},
                                              {"abyss", Abyss, ENTRANCE_ABYSS},
                                              {"caverns", Bottoms, ENTRANCE_THANTHOL},
                                              {"santhel", town_santhel, ENTRANCE_SANTHEL}};

inline bool is_door(const levelsquare &sq)
{
    return (sq.flags & SQ_DOOR) || sq.type == TER_SECRETDOOR;
}

inline bool is_stair(const levelsquare &sq)
{
    return sq.type == TER_STAIRSUP || sq.type == TER_STAIRSDOWN;
}

// Every square of the level with its terrain's bits and sane door and scratch bytes.
inline std::string square_problems(const level_type &level)
{
    std::ostringstream out;
    for (int y = 0; y < level.sizey; y++) {
        if (!level.loc[y])
            return "missing row";
        for (int x = 0; x < level.sizex; x++) {
            const levelsquare &sq = level.loc[y][x];
            if (sq.type >= TERRAIN_COUNT) {
                out << "terrain " << sq.type << " at " << x << "," << y << "; ";
                continue;
            }
            if ((sq.flags & SQ_TERRAINBITS) != terrains[sq.type].flags)
                out << "flags " << std::hex << sq.flags << std::dec << " on terrain " << sq.type
                    << " at " << x << "," << y << "; ";
            if (sq.flags & (SQ_KNOWN | SQ_TRAPSEEN | SQ_TORCHLIT | SQ_LIT | SQ_INVIEW))
                out << "memory bits at " << x << "," << y << "; ";
            if (is_door(sq)) {
                if (sq.type != TER_DOOR && sq.type != TER_SECRETDOOR)
                    out << "door of terrain " << sq.type << "; ";
                if (x == 0 || y == 0 || x == level.sizex - 1 || y == level.sizey - 1)
                    out << "door on the border at " << x << "," << y << "; ";
                if ((sq.state & ~(DOOR_STUCK | DOOR_TRAPPED)) != DOOR_CLOSED)
                    out << "door state " << int(sq.state) << "; ";
                if ((sq.state & DOOR_STUCK) ? (sq.stuck < 50 || sq.stuck > 149) : sq.stuck != 0)
                    out << "door resistance " << int(sq.stuck) << " at " << x << "," << y << "; ";
            } else if (sq.stuck != 0) {
                out << "scratch mark left at " << x << "," << y << "; ";
            }
            // Traps are made only in doors, so only of the kinds a door can carry; a door dug
            // over later (or made again) leaves its trap where it was.
            if (sq.trap && (sq.trap < 1 || sq.trap > 2 || sq.trappower < 5 || sq.trappower > 17))
                out << "trap at " << x << "," << y << " (terrain " << sq.type << ", state " << int(sq.state)
                    << ", kind " << int(sq.trap) << ", power " << int(sq.trappower) << "); ";
            if (is_door(sq) && (sq.state & DOOR_TRAPPED) && !sq.trap)
                out << "trapped door without a trap at " << x << "," << y << "; ";
        }
    }
    return out.str();
}

// Staircases exactly as the description asks for: number -> count found.
inline std::vector<int> stair_counts(const level_type &level, std::string &problems)
{
    std::vector<int> count(6, 0);
    for (int y = 0; y < level.sizey; y++)
        for (int x = 0; x < level.sizex; x++) {
            const levelsquare &sq = level.loc[y][x];
            if (!is_stair(sq))
                continue;
            if (sq.state < 1 || sq.state > 5) {
                problems += "staircase without a number; ";
                continue;
            }
            const bool down = sq.state == STAIR_DOWN || sq.state == STAIR_DOWN2;
            if (down != (sq.type == TER_STAIRSDOWN))
                problems += "staircase number on the wrong kind of staircase; ";
            count[sq.state]++;
        }
    return count;
}

inline std::vector<int> wanted_stairs(const _dungeonleveldef &d)
{
    std::vector<int> want(6, 0);
    const bool town = d.type == LEVEL_TOWN && d.level == 1;
    want[STAIR_UP] = d.up && !town;
    want[STAIR_DOWN] = d.down != nullptr;
    want[STAIR_UP2] = d.up2 && !town;
    want[STAIR_DOWN2] = d.down2 != nullptr;
    want[STAIR_OUT] = d.wx && d.wy && !town;
    return want;
}

// The squares reachable on foot or through doors (secret ones too) from (x, y); the player
// also steps diagonally, even between two walls.
inline std::vector<uint8_t> reachable(const level_type &level, int x, int y, bool diagonals = false)
{
    std::vector<uint8_t> seen(static_cast<size_t>(level.sizex) * level.sizey, 0);
    auto walkable = [&](int i, int j) {
        const levelsquare &sq = level.loc[j][i];
        return (sq.flags & SQ_OPEN) || is_door(sq);
    };
    std::queue<std::pair<int, int>> frontier;
    frontier.push({x, y});
    seen[y * level.sizex + x] = 1;
    while (!frontier.empty()) {
        auto [i, j] = frontier.front();
        frontier.pop();
        static const int dx[8] = {0, 1, 0, -1, 1, 1, -1, -1}, dy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
        for (int k = 0; k < (diagonals ? 8 : 4); k++) {
            const int ni = i + dx[k], nj = j + dy[k];
            if (ni < 0 || nj < 0 || ni >= level.sizex || nj >= level.sizey)
                continue;
            if (seen[nj * level.sizex + ni] || !walkable(ni, nj))
                continue;
            seen[nj * level.sizex + ni] = 1;
            frontier.push({ni, nj});
        }
    }
    return seen;
}

inline bool same_level(const level_type &a, const level_type &b)
{
    if (a.sizex != b.sizex || a.sizey != b.sizey || a.roomcount != b.roomcount)
        return false;
    // Rooms alike but for their keepers, which are creatures of their own level.
    for (int r = 0; r < LEVEL_MAXROOMS; r++) {
        _roomdef ra = a.room[r], rb = b.room[r];
        if ((ra.keeper == nullptr) != (rb.keeper == nullptr))
            return false;
        ra.keeper = rb.keeper = nullptr;
        if (mem_comp(&ra, &rb, sizeof ra) != 0)
            return false;
    }
    for (int y = 0; y < a.sizey; y++)
        if (mem_comp(a.loc[y], b.loc[y], sizeof(levelsquare) * a.sizex) != 0)
            return false;
    return true;
}

} // namespace gentest
