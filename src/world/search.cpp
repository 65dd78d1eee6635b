// Searching the squares around for secret doors and traps, and disarming a known trap.
#include <cstdio>

#include "core/base/colour.h"
#include "core/base/direction.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/doors.h"
#include "world/state/level.h"
#include "world/traps.h"
#include "world/vision.h"

namespace {

constexpr int SEARCH_TIME = 900;
constexpr int UNSKILLED_SEARCH = 5; // the chance of a search made without the skill

// A null who means the player, here and in the functions below. The address of the list's head is
// returned because skill_modify_raise takes that, while skill_check takes the head itself.
_skillnode **skills_of(_levmonster *who)
{
    return who ? &who->skills : &player.skills;
}

// forcreature is a format and needs exactly one %s, for the creature's name; forplayer is shown as
// it stands.
void found_message(level_type *level, _levmonster *who, const char *forplayer, const char *forcreature)
{
    if (!who) {
        msg.addwait(forplayer, C_WHITE);
        return;
    }
    char name[MONSTER_NAMESIZE], seen[300];
    monster_sprintf(name, sizeof name, who, true, false);
    std::snprintf(seen, sizeof seen, forcreature, name);
    msg.add_dist(level, who->x, who->y, seen, C_WHITE, nullptr, C_WHITE);
}

} // namespace

// Row 0 and column 0 count as outside and never hold a find. A secret door is tested first, so one
// that also has a trap is reported as a door.
int search_location(const level_type *level, int x, int y)
{
    if (!level || x <= 0 || y <= 0 || x >= level->sizex || y >= level->sizey)
        return FOUND_NOTHING;
    const levelsquare &sq = level->loc[y][x];
    if (sq.type == TER_SECRETDOOR)
        return FOUND_SECRETDOOR;
    if (sq.trap == TRAP_DISARMED || (sq.flags & SQ_TRAPSEEN))
        return FOUND_NOTHING;
    return (sq.flags & SQ_DOOR) ? FOUND_DOORTRAP : FOUND_TRAP;
}

// The result depends on the kind of search. A passive one gives true whenever it was made, found
// or not; an active one gives true only for a find. False also comes back when no search took
// place.
bool search_surroundings(level_type *level, _levmonster *who, bool passive)
{
    if (!level)
        return false;
    int skill = skill_check(*skills_of(who), SKILLGROUP_GENERIC, SKG_SEARCHING);
    // Without the skill a passive search ends before any draw or cost, while an active one goes on
    // with a small fixed chance.
    if (skill == 0) {
        if (passive)
            return false;
        skill = UNSKILLED_SEARCH;
    }
    const int x = who ? who->x : player.x, y = who ? who->y : player.y;
    if (!who) {
        if (!passive) {
            msg.newmsg("You search your surroundings...", C_WHITE);
            player.timer = static_cast<int16_t>(
                player.timer - calc_time(get_stat(&player.stats[STAT_SPD]), SEARCH_TIME, player.tactic));
        } else if (RANDU(100) < 20) {
            msg.newmsg("You're searching!", C_WHITE);
        }
    } else {
        // A creature in the player's line of sight does not search, and leaves before any energy
        // is spent.
        if (player_has_los(level, x, y))
            return false;
        who->energy = static_cast<int16_t>(who->energy -
                                           calc_time(get_stat(&who->stat[STAT_SPD]), SEARCH_TIME, who->tactic));
        if (RANDU(100) < 20) {
            char name[MONSTER_NAMESIZE], seen[300];
            monster_sprintf(name, sizeof name, who, true, false);
            std::snprintf(seen, sizeof seen, "%s seems to be searching for something...", name);
            msg.add_dist(level, x, y, seen, C_WHITE, nullptr, C_WHITE);
        }
    }

    int find = FOUND_NOTHING, fx = 0, fy = 0;
    // Stops at the first hidden thing in the order of directions, so one search uncovers at most
    // one. fx and fy still hold its square because the loop ends before they change again.
    for (int d = 1; d <= 9 && find == FOUND_NOTHING; d++) {
        fx = x + move_dx[d];
        fy = y + move_dy[d];
        find = search_location(level, fx, fy);
    }
    // One draw decides for the whole search: with a skill of 30, a draw of 31 or more hides the
    // find. The player then gets the same answer as when nothing is there.
    if (RANDU(100) > skill)
        find = FOUND_NOTHING;

    // A passive search only hints: the square stays hidden and the skill is not raised.
    if (passive) {
        if (find != FOUND_NOTHING && !who)
            msg.addwait("You notice that there's something hidden around here.", C_LWHITE);
        return true;
    }
    switch (find) {
    case FOUND_SECRETDOOR:
        found_message(level, who, "a secret door!", "%s found a secret door.");
        door_secret2normal(level, fx, fy);
        break;
    case FOUND_DOORTRAP:
        found_message(level, who, "this door is trapped!", "%s found a trapped door.");
        trap_makevisible(level, fx, fy);
        break;
    case FOUND_TRAP:
        found_message(level, who, "a TRAP!", "%s found a trap.");
        trap_makevisible(level, fx, fy);
        break;
    default:
        if (!who)
            msg.add("nothing found.", C_WHITE);
        return false;
    }
    // Reached only after a find, so an active search that fails teaches nothing.
    skill_modify_raise(skills_of(who), SKILLGROUP_GENERIC, SKG_SEARCHING, 1, 5);
    return true;
}

// Only the player disarms; for a creature this does nothing. True means that an attempt was made,
// whether it worked, failed or set the trap off.
bool skill_disarmtrap(level_type *level, _levmonster *who)
{
    if (who)
        return false;
    int tx = 0, ty = 0;
    const levelsquare *sq = nullptr;
    // A known trap that can be disarmed goes first: one disarmed before stays in sight
    // beside it and must not take its place.
    for (int d = 1; d <= 9 && level; d++) {
        const levelsquare *s = level_square(level, player.x + move_dx[d], player.y + move_dy[d]);
        if (!s || !(s->flags & SQ_TRAPSEEN))
            continue;
        const bool armed = trap_armed(s->trap);
        // The first seen trap is kept as a fallback. With a disarmed one in direction 2 and an
        // armed one in direction 7, the second replaces the first and ends the loop.
        if (!sq || armed) {
            sq = s;
            tx = player.x + move_dx[d];
            ty = player.y + move_dy[d];
        }
        if (armed)
            break;
    }
    if (!sq) {
        msg.newmsg("You don't know any traps around here.", C_WHITE);
        return false;
    }
    if (!trap_armed(sq->trap)) {
        msg.newmsg("The trap needs no disarming.", C_WHITE);
        return false;
    }
    msg.vadd(C_WHITE, "You try to disarm the %s trap...", trap_kind(sq->trap).name);
    int col, row;
    // The mark needs an open screen and a square inside the window; the attempt itself goes on
    // without it.
    if (screen_isopen() && map_to_screen(tx, ty, &col, &row)) {
        my_gotoxy(col, row);
        my_cputch('X', C_LRED_BLINK);
        my_refresh();
        my_delay(1000);
    }
    if (skill_testsuccess(nullptr, SKILLGROUP_GENERIC, SKG_DISARMTRAP)) {
        msg.newmsg("Success!", C_LGREEN);
        trap_remove(level, tx, ty);
        skill_modify_raise(&player.skills, SKILLGROUP_GENERIC, SKG_DISARMTRAP, 1, 5);
    } else if (throwdice(1, 100, 0) < 50) {
        // About half of the failures set the trap off, on the trap's own square although the
        // player stands beside it.
        msg.newmsg("Oh no, the trap goes on!", C_LRED);
        handletrap(level, tx, ty, nullptr);
    } else {
        msg.newmsg("You fail, fortunately nothing bad happens!", C_RED);
    }
    return true;
}
