/*
 * Moves the player between levels by staircase, by dungeon entrance and out to the wilderness.
 * player_go_down and player_go_up share one path: save the level being left, choose the next
 * level's description, point the player's fields at it, load or create the level, then place the
 * player and shift a creature out of his square. The order matters because both the save and the
 * load find their file through player.dungeon and player.dlevel, so these must still name the old
 * level for the first and already the new one for the second.
 */
#include "player/travel.h"

#include <unistd.h>

#include <cstdlib>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "storage/directories.h"
#include "storage/mapfile.h"
#include "storage/tmpfile.h"
#include "time/gametime.h"
#include "ui/message.h"
#include "world/generate.h"
#include "world/stairs.h"
#include "world/state/level.h"
#include "world/turn.h"

namespace {

int16_t file_dungeon()
{
    return levelfile_dungeon(player.dungeon);
}

// Into the temporary directory and the current level into its file; false when the
// level cannot be left.
bool leave_level(const level_type *level)
{
    if (!chdir_totempdir()) {
        msg.newmsg("Unable to access temporary directory!", C_LRED_BLINK);
        return false;
    }
    if (!save_tmpfile(level, file_dungeon(), player.dlevel)) {
        msg.newmsg("Unable to save the current level!", C_LRED_BLINK);
        return false;
    }
    return true;
}

void count_visit(_dungeonleveldef *d)
{
    // The flag lives in the level's description, so returning to it does not raise player.levels
    // again.
    if (!(d->flags & DLEV_VISITED)) {
        player.levels++;
        d->flags |= DLEV_VISITED;
    }
}

// The stored copy of the player's new level, else a new one on the current record.
void enter_level(level_type **level)
{
    // Until the staircase is found: a place in the window that agrees with its origin.
    player.x = player.y = 1;
    // The window's origin is x - scrx + 1, here 1 - 2 + 1 = 0, which matches viewx and viewy.
    player.scrx = player.scry = 2;
    player.viewx = player.viewy = 0;
    if (level_type *stored = load_tmplevel(file_dungeon(), player.dlevel)) {
        // The old record goes only once its replacement is in hand; without a stored copy
        // createlevel below reuses it.
        freelevel(*level);
        std::free(*level);
        *level = stored;
        return;
    }
    createlevel(*level);
}

bool passable_path(const level_type *level, int x, int y)
{
    return ispassable(level, x, y) && level->loc[y][x].type != TER_FLOOR;
}

void place_in_town(level_type *level)
{
    int fx = -1, fy = -1;
    // There is no break on a match, so the last one wins: of (10, 4) and (6, 20) the player gets
    // (6, 20), the lower row.
    for (int y = 3; y <= level->sizey - 5; y++)
        for (int x = 3; x <= level->sizex - 5; x++)
            if (passable_path(level, x, y)) {
                fx = x;
                fy = y;
            }
    if (fx >= 0)
        stairs_placeplayer(level, fx, fy);
    else
        searchstaircase(level, TER_STAIRSUP, 0);
}

// A creature standing where the player arrives steps aside to the nearest free square; left
// there, it would be hidden under the player and answer his every rest with a fight.
void make_room_for_player(level_type *level)
{
    _levmonster *m = istheremonster(level, player.x, player.y);
    if (!m)
        return;
    for (int r = 1; r < 10; r++)
        for (int dy = -r; dy <= r; dy++)
            for (int dx = -r; dx <= r; dx++) {
                const int x = player.x + dx, y = player.y + dy;
                // Just the edge of the square ring is tested, since smaller r covered the inside:
                // for r = 2 that is 16 of 25 squares. If nothing is free up to r = 9 the creature
                // stays put.
                if ((dx == -r || dx == r || dy == -r || dy == r) && ispassable(level, x, y) &&
                    !istheremonster(level, x, y)) {
                    m->x = static_cast<int16_t>(x);
                    m->y = static_cast<int16_t>(y);
                    return;
                }
            }
}

} // namespace

void visit_dungeon(int16_t number)
{
    bool marked = false;
    for (std::size_t k = 0; k < ENTRANCE_END && dungeonlist[k].name; k++) {
        _dungeondef &d = dungeonlist[k];
        // Several entrances may carry the same dungeon number; they are marked together, so the
        // dungeon counts once whichever is used first.
        if (d.dungeon == number && !(d.flags & DLEV_VISITED)) {
            d.flags |= DLEV_VISITED;
            marked = true;
        }
    }
    if (marked)
        player.dungeons++;
}

void searchstaircase(level_type *level, uint16_t terrain, uint8_t number)
{
    if (!level || !level->loc[0])
        return;
    int fx = 0, fy = 0;
    bool found = false;
    for (int y = 0; y < level->sizey && !found; y++)
        for (int x = 0; x < level->sizex; x++) {
            const levelsquare &sq = level->loc[y][x];
            if (sq.type != terrain)
                continue;
            // Remembered even when the number differs, as the fallback if the exact staircase
            // never turns up.
            fx = x;
            fy = y;
            if (sq.state == number) {
                found = true;
                break;
            }
        }
    if (fx == 0 && fy == 0) {
        msg.newmsg("Error! No staircases found?!?!", C_LRED_BLINK);
        // Any passable square will do; a level without one keeps the player where he is.
        if (!gen_randomsquare(level, 0, ispassable, fx, fy)) {
            fx = player.x;
            fy = player.y;
        }
    }
    stairs_placeplayer(level, fx, fy);
}

void player_go_down(level_type **level)
{
    // The null tests must come before leave_level, which is handed *level. It writes the level
    // file even if the stairs then lead nowhere and the player stays.
    if (!level || !*level || !leave_level(*level) || !player.dlevdef)
        return;
    int stair = 0;
    if (player.dungeon != 0) {
        // A staircase of no number the level knows leads nowhere, not back into this level.
        _dungeonleveldef *next = nullptr;
        // arrival picks the way down and stair the matching number to look for on the next level:
        // down2 is entered at STAIR_UP2.
        if (player.arrival == STAIR_DOWN) {
            next = player.dlevdef->down;
            stair = STAIR_UP;
        } else if (player.arrival == STAIR_DOWN2) {
            next = player.dlevdef->down2;
            stair = STAIR_UP2;
        }
        if (!next) {
            // A staircase the level's description knows nothing of leads nowhere.
            msg.newmsg("These stairs lead nowhere.", C_WHITE);
            return;
        }
        msg.newmsg("You entered down stairs...", C_YELLOW);
        player.dlevdef = next;
    } else {
        std::size_t j = 0;
        // Row 0 is skipped, and a row without an entry level cannot match. The bound is tested
        // before the name so that the list is not read past its end.
        while (j < ENTRANCE_END && dungeonlist[j].name &&
               !(j > 0 && dungeonlist[j].x == player.x && dungeonlist[j].y == player.y && dungeonlist[j].entry))
            j++;
        if (j >= ENTRANCE_END || !dungeonlist[j].name) {
            msg.newmsg("Want do start digging a new dungeon?", C_WHITE);
            return;
        }
        const _dungeondef &d = dungeonlist[j];
        // From outside the player comes down the staircase that leads back out; an entrance
        // level may have a way further up as well.
        stair = STAIR_OUT;
        player.arrival = d.arrival;
        player.dungeon = static_cast<int16_t>(j);
        player.dlevdef = d.entry;
        // player.dungeon holds the row's index, while the visit is recorded under d.dungeon, which
        // other rows may share.
        visit_dungeon(d.dungeon);
        msg.vnewmsg(C_GREEN, "Entering %s!", d.name);
        if (d.desc)
            msg.newmsg(d.desc, C_WHITE);
    }
    player.dlevel = player.dlevdef->level;
    player.sight = 10;
    count_visit(player.dlevdef);
    enter_level(level);

    // Off by default on arrival; a town turns them on again and looks for a path square before it
    // falls back on a staircase.
    worldtime.set_events(false);
    if (player.dlevdef->type == LEVEL_TOWN) {
        worldtime.set_events(true);
        player.sight = 15;
        place_in_town(*level);
    } else {
        searchstaircase(*level, TER_STAIRSUP, static_cast<uint8_t>(stair));
    }
    make_room_for_player(*level);
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
}

void player_go_up(level_type **level)
{
    if (!level || !*level || !leave_level(*level) || !player.dlevdef)
        return;
    // A zero wx or wy means no place outside; such a STAIR_OUT then falls through to the message
    // that the stairs lead nowhere.
    if (player.arrival == STAIR_OUT && player.dlevdef->wx && player.dlevdef->wy) {
        player_go_outworld(level);
        return;
    }
    int stair = 0;
    _dungeonleveldef *next = nullptr;
    if (player.arrival == STAIR_UP) {
        next = player.dlevdef->up;
        stair = STAIR_DOWN;
    } else if (player.arrival == STAIR_UP2) {
        next = player.dlevdef->up2;
        stair = STAIR_DOWN2;
    }
    if (!next) {
        msg.newmsg("These stairs lead nowhere.", C_WHITE);
        return;
    }
    worldtime.set_events(false);
    msg.newmsg("You entered up stairs...", C_YELLOW);
    player.dlevdef = next;
    player.dlevel = next->level;
    count_visit(next);
    enter_level(level);
    searchstaircase(*level, TER_STAIRSDOWN, static_cast<uint8_t>(stair));
    make_room_for_player(*level);
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
}

// Does not save the level itself; player_go_up has done so through leave_level before calling. On
// failure it returns before the player's position or level fields change.
void player_go_outworld(level_type **level)
{
    if (!level || !*level || !player.dlevdef)
        return;
    if (level_type *stored = load_tmplevel(0, 0)) {
        freelevel(*level);
        std::free(*level);
        *level = stored;
    } else {
        if (!chdir_todatadir()) {
            msg.newmsg("Data directory unavailable", C_LRED_BLINK);
            return;
        }
        const int fd = open_regularfile("outworld.map");
        uint16_t type = 0;
        const bool ok = fd >= 0 && read_mapfile(*level, fd, type) == MAP_LOADED;
        if (fd >= 0)
            ::close(fd);
        if (!ok) {
            msg.newmsg("Couldn't enter outworld! ERROR!!!", C_LRED_BLINK);
            return;
        }
    }
    player.sight = 4;
    // A wilderness map drawn smaller than the dungeon list expects still holds the player.
    stairs_placeplayer(*level, level_clampx(*level, player.dlevdef->wx), level_clampy(*level, player.dlevdef->wy));
    make_room_for_player(*level);
    worldtime.set_events(true);
    msg.newmsg("Entering outside...", C_GREEN);
    const _dungeondef &outside = dungeonlist[ENTRANCE_OUTWORLD];
    if (outside.desc)
        msg.newmsg(outside.desc, C_WHITE);
    player.dungeon = ENTRANCE_OUTWORLD;
    player.dlevel = 0;
    // Replaced only after the placement above, which takes wx and wy from the level being left.
    player.dlevdef = outside.entry;
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    // Entrance symbols are written on each arrival, onto a stored map as well as a freshly read
    // one; rows with a zero x, y or symbol are passed over.
    for (std::size_t k = 0; k < ENTRANCE_END && dungeonlist[k].name; k++) {
        const _dungeondef &d = dungeonlist[k];
        if (d.x && d.y && d.symbol)
            set_terrain(*level, d.x, d.y, static_cast<uint16_t>(d.symbol));
    }
}
