#pragma once
// Hand-drawn levels, a known player record and creatures placed by hand.
//
//   TestMap map({"#####",
//                "#.@.#",
//                "#####"});   // '@' is a floor square and places the player there
//   map.town();                // a dungeon level at first; .town() / .wilderness() are outdoors
//                              // and lit by day, which it is until .night()
//   _levmonster &rat = map.creature(3, 1);  // on the level's list, after those added before;
//                                           // alive (hit points from a base of 20) but Speed 0,
//                                           // so it never acts unless a test gives it speed
//   map.room("a dull looking room", 3, 0, 7, 2); // the next room record, corners included
//
// Legend: '#' wall, '.' floor, ',' dark-room floor (unmapped), ':' passage, '+' closed door,
// '/' open door, '~' water, '^' mountain, '<' '>' stairs, ' ' rock. Rows may be shorter than
// the level (width, height); what they leave out is rock.
//
// Building a map starts the game over (reset_game_state), makes the map the current level
// and puts the known player of reset_player on '@' (or 0, 0). The map owns its level and its
// creatures and takes both away again; a creature the game removes (one that dies) is gone
// at once, as on a real level.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/state/conditions.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "player/hitpoints.h"
#include "player/state/player.h"
#include "support/game_state.h"
#include "time/gametime.h"
#include "world/doors.h"
#include "world/state/level.h"

namespace testmap {

inline uint16_t terrain_for(char c)
{
    switch (c) {
    case '#': return TER_WALL;
    case '.': case '@': case ',': return TER_FLOOR;
    case ':': return TER_PASSAGE;
    case '+': return TER_DOOR;
    case '/': return TER_OPENDOOR;
    case '~': return TER_WATER;
    case '^': return TER_MOUNTAINS;
    case '<': return TER_STAIRSUP;
    case '>': return TER_STAIRSDOWN;
    default: return TER_ROCK;
    }
}

// A player standing at (x, y) with the window origin at (0, 0), speed 100, nothing carried.
inline void reset_player(int x, int y)
{
    cond_removeall(&player.conditions); // hung there by turns passed before
    mem_clear(&player, sizeof player);
    my_strcpy(player.name, "Tester", sizeof player.name);
    my_strcpy(player.title, "the adventurer", sizeof player.title);
    for (auto &s : player.stats)
        s = {50, 0, 0, 0, 99};
    player.stats[STAT_SPD] = {100, 0, 0, 0, 180};
    player.x = static_cast<int16_t>(x);
    player.y = static_cast<int16_t>(y);
    player.scrx = static_cast<uint8_t>(x + 1);
    player.scry = static_cast<uint8_t>(y + 1);
    player.timer = 1000;
    player.tactic = 3;
    player.wallmsg = -1;
    player.room = -1;
    player.nutrition = 19200;
    player.sight = 15;
    player.pcolor = 9;
    player.level = 1;
    player.alive = 1;
    player.carrybase = 75000; // what a new character can carry
}

struct TestMap {
    level_type *level;
    int px = 0, py = 0;

    explicit TestMap(const std::vector<std::string> &rows, int width = 0, int height = 0)
    {
        reset_game_state();
        level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
        int w = width, h = height > static_cast<int>(rows.size()) ? height : static_cast<int>(rows.size());
        for (auto &r : rows)
            if (static_cast<int>(r.size()) > w)
                w = static_cast<int>(r.size());
        initlevel(level, TER_ROCK, w, h);
        for (int y = 0; y < static_cast<int>(rows.size()); y++) {
            for (int x = 0; x < static_cast<int>(rows[y].size()); x++) {
                char c = rows[y][x];
                set_terrain(level, x, y, terrain_for(c));
                if (c == ',')
                    level->loc[y][x].flags |= SQ_UNMAPPED;
                if (c == '+')
                    level->loc[y][x].state = DOOR_CLOSED;
                if (c == '/')
                    level->loc[y][x].state = DOOR_OPEN;
                if (c == '@') {
                    px = x;
                    py = y;
                }
            }
        }
        reset_player(px, py);
        worldtime.set(1250, 5, 10, 12, 0);
        dungeon();
        c_level = level;
    }
    ~TestMap()
    {
        if (c_level == level)
            c_level = nullptr;
        for (_levmonster *c : cleared)
            if (!on_list(c)) {
                monster_cleanmeup(c);
                std::free(c);
            }
        cond_removeall(&player.conditions); // turns passed on the map hang conditions there
        freelevel(level);
        std::free(level);
    }
    TestMap(const TestMap &) = delete;
    TestMap &operator=(const TestMap &) = delete;

    void town()
    {
        player.dungeon = 5;
        player.dlevdef = &town_santhel[0];
        player.dlevel = 1;
    }
    void dungeon()
    {
        player.dungeon = 1;
        player.dlevdef = &Testhole[0];
        player.dlevel = 1;
    }
    void wilderness()
    {
        player.dungeon = 0;
        player.dlevdef = &Outworld[0];
        player.dlevel = 0;
    }
    void night() { worldtime.set(1250, 5, 10, 23, 0); }

    // A creature of the given race at (x, y), last on the level's list: hit points from a base
    // of 20 on the parts the race has, everything else zero.
    _levmonster &creature(int x, int y, uint8_t race = RACE_HUMAN)
    {
        auto *made = static_cast<_levmonster *>(std::calloc(1, sizeof(_levmonster)));
        _levmonster &c = *made;
        c.x = static_cast<int16_t>(x);
        c.y = static_cast<int16_t>(y);
        c.info.race = race;
        calculate_hp(c.hpslot, 20, race);
        c.hp = c.maxhp = calculate_totalhp(c.hpslot);
        _levmonster **end = &level->monsters;
        while (*end)
            end = &(*end)->next;
        *end = &c;
        return c;
    }
    // Takes every creature off the level's list (they stay valid until the map goes).
    void clear_creatures()
    {
        for (_levmonster *c = level->monsters; c; c = c->next)
            cleared.push_back(c);
        level->monsters = nullptr;
    }

    // The next room record, counted; everything but its name, kind and corners is zero.
    _roomdef &room(const char *name, int x1, int y1, int x2, int y2, uint8_t kind = ROOM_ORDINARY)
    {
        _roomdef &r = level->room[level->roomcount++];
        mem_clear(&r, sizeof r);
        my_strcpy(r.name, name, sizeof r.name);
        r.kind = kind;
        r.x1 = static_cast<int16_t>(x1);
        r.y1 = static_cast<int16_t>(y1);
        r.x2 = static_cast<int16_t>(x2);
        r.y2 = static_cast<int16_t>(y2);
        return r;
    }

    levelsquare &at(int x, int y) { return level->loc[y][x]; }
    bool inview(int x, int y) { return at(x, y).flags & SQ_INVIEW; }
    bool known(int x, int y) { return at(x, y).flags & SQ_KNOWN; }

private:
    bool on_list(const _levmonster *c) const
    {
        for (const _levmonster *m = level->monsters; m; m = m->next)
            if (m == c)
                return true;
        return false;
    }
    std::vector<_levmonster *> cleared;
};

} // namespace testmap
