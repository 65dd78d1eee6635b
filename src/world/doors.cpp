/*
 * Makes doors and moves them between secret, closed and open, for the player (a null `who`) and
 * for creatures alike. door_open and door_close check the square, then what stands in the way,
 * then announce the act and change the door through door_closed2open or door_open2closed, unless a
 * trap takes over. Those two set terrain and state byte together, and both must agree: isitadoor
 * reads the terrain flags, while opening and closing go by the state bits. A stuck door first
 * passes through door_handlestuck, which wears down a count kept on the square, so progress lasts
 * between attempts.
 */
#include "world/doors.h"

#include "core/base/colour.h"
#include "core/base/memory.h"
#include "core/base/session.h"
#include "creatures/behaviour.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/text.h"
#include "world/state/level.h"
#include "world/traps.h"

const char *const doormsg[3] = {"Squiik..", "Nkrriin..", "Iiiiii-iii.."};

// Opening and closing each go round the noises on their own, across doors and levels.
static int open_noise = 0;
static int close_noise = 0;

void door_resetnoises()
{
    open_noise = 0;
    close_noise = 0;
}
SESSION_PART(open_noise, door_resetnoises);
SESSION_PART(close_noise, door_resetnoises);

// Doors only exist strictly inside the level: the border is never a door.
static levelsquare *door_square(const level_type *level, int x, int y)
{
    if (!level || x <= 0 || y <= 0 || x >= level->sizex || y >= level->sizey)
        return nullptr;
    return level_square(level, x, y);
}

// A door changing its look keeps what the square remembers (known, lit, trap seen).
static void door_setterrain(levelsquare *sq, uint16_t type)
{
    sq->type = type;
    // The old terrain's bits are masked out before the new ones go in; otherwise an opened door
    // would keep the flags of the closed one.
    sq->flags = static_cast<uint16_t>((sq->flags & ~SQ_TERRAINBITS) | terrains[type].flags);
}

// With `random` false the door is plain and closed, and no random draw is taken. Otherwise three
// separate chances follow: 15 in 100 to be secret, 25 in 100 to be stuck, and the level's own
// chance of a trap, so one door can be all three.
bool door_create(level_type *level, int x, int y, bool random)
{
    levelsquare *sq = door_square(level, x, y);
    if (!sq)
        return false;
    set_terrain(level, x, y, TER_DOOR);
    sq->state = DOOR_CLOSED;
    if (!random)
        return true;
    if (RANDU(100) < 15)
        set_terrain(level, x, y, TER_SECRETDOOR);
    if (RANDU(100) < 25) {
        sq->state |= DOOR_STUCK;
        sq->stuck = static_cast<uint8_t>(RANDU(100) + 50);
    }
    // A doortraps of 0 stands for the default of 20 in 100, not for a level without door traps; a
    // null dlevdef gives the same default.
    int traps = player.dlevdef ? player.dlevdef->doortraps : 0;
    if (traps == 0)
        traps = 20;
    if (RANDU(100) < traps)
        trap_create(level, x, y, -1);
    return true;
}

bool isitadoor(const level_type *level, int x, int y)
{
    const levelsquare *sq = door_square(level, x, y);
    return sq && (sq->flags & SQ_DOOR);
}

bool is_secretdoor(const level_type *level, int x, int y)
{
    const levelsquare *sq = door_square(level, x, y);
    return sq && sq->type == TER_SECRETDOOR;
}

// Only the look changes: state, stuck count and trap stay as they were, so a door found this way
// can still be stuck or trapped.
bool door_secret2normal(level_type *level, int x, int y)
{
    levelsquare *sq = door_square(level, x, y);
    if (!sq || sq->type != TER_SECRETDOOR)
        return false;
    door_setterrain(sq, TER_DOOR);
    return true;
}

bool door_closed2open(level_type *level, int x, int y)
{
    levelsquare *sq = door_square(level, x, y);
    if (!sq || !(sq->state & DOOR_CLOSED))
        return false;
    door_setterrain(sq, TER_OPENDOOR);
    // Assigning the whole byte also drops the locked, trapped and stuck bits, so a door once
    // opened shuts again as a plain closed one.
    sq->state = DOOR_OPEN;
    return true;
}

bool door_open2closed(level_type *level, int x, int y)
{
    levelsquare *sq = door_square(level, x, y);
    if (!sq || !(sq->state & DOOR_OPEN))
        return false;
    door_setterrain(sq, TER_DOOR);
    sq->state = DOOR_CLOSED;
    return true;
}

// The name of a creature at the start of a message.
static void door_actorname(char *buf, std::size_t size, _levmonster *who)
{
    monster_sprintf(buf, size, who, true, false);
}

// The force of one push is the mean of two stats, rounded down: 15 and 10 give 12. A negative mean
// becomes 0, because subtracting it in door_handlestuck would raise the stuck count.
static int door_force(_levmonster *who)
{
    const _statpack *stats = who ? who->stat : player.stats;
    int force = (get_stat(&stats[STAT_STR]) + get_stat(&stats[STAT_TGH])) / 2;
    return force < 0 ? 0 : force;
}

// A push weaker than the count is taken off it; a push at least as strong as what remains frees
// the door. With a force of 20 and a count of 50, the count goes to 30, then 10, and the third
// push succeeds. True means only that the door is no longer stuck: door_open still has to deal
// with the trap and the opening.
bool door_handlestuck(level_type *level, int x, int y, _levmonster *who)
{
    levelsquare *sq = door_square(level, x, y);
    if (!sq)
        return false;
    const int force = door_force(who);
    if (force < sq->stuck) {
        sq->stuck = static_cast<uint8_t>(sq->stuck - force);
        if (!who) {
            msg.newmsg("The door seems to loose up a bit, but it's still stuck.", C_WHITE);
        } else {
            char name[200];
            door_actorname(name, sizeof name, who);
            msg.vnewdist(level, who->x, who->y, C_YELLOW, C_YELLOW, "You hear distant banging.",
                         "%s seems to have some problems with a door.", name);
        }
        return false;
    }
    // Worn through: the door is no longer stuck, even if a trap keeps it shut this time.
    sq->stuck = 0;
    sq->state = static_cast<uint8_t>(sq->state & ~DOOR_STUCK);
    if (!who)
        msg.newmsg("With a forceful push you manage to get the door open!", C_WHITE);
    return true;
}

int door_open(level_type *level, int x, int y, _levmonster *who)
{
    if (!isitadoor(level, x, y)) {
        if (!who)
            msg.newmsg("That isn't a door.", C_WHITE);
        return DOOR_NOTADOOR;
    }
    // isitadoor has already accepted the level and the coordinates, so the square needs no null
    // test here.
    levelsquare *sq = level_square(level, x, y);
    if (!(sq->state & DOOR_CLOSED)) {
        if (sq->state & DOOR_OPEN) {
            if (!who)
                msg.newmsg("The door is already wide open.", C_WHITE);
            return DOOR_ALREADY;
        }
        return DOOR_NOTADOOR;
    }
    if (sq->state & DOOR_STUCK) {
        // Only the player is asked, and refusing leaves the stuck count alone; a creature pushes
        // without a question.
        if (!who && !confirm_yn("The door is stuck, do you want to force it", false, true))
            return DOOR_FAILED;
        if (!door_handlestuck(level, x, y, who))
            return DOOR_FAILED;
    } else if (sq->state & DOOR_LOCKED) {
        if (!who)
            msg.newmsg("The door is locked tight.", C_CYAN);
        return DOOR_ISLOCKED;
    }
    // A stuck door that has just given way comes on to here, so it can open in the same action.
    // Any other trap value goes to handletrap, whose result decides between DOOR_DONE and
    // DOOR_FAILED.
    if (sq->trap == TRAP_DISARMED) {
        if (!who) {
            msg.newmsg(doormsg[open_noise], C_YELLOW);
            open_noise = (open_noise + 1) % 3;
        } else {
            char name[200];
            door_actorname(name, sizeof name, who);
            msg.vnewdist(level, who->x, who->y, C_YELLOW, C_YELLOW, "You hear a distant creak...",
                         "%s opened a door.", name);
        }
        door_closed2open(level, x, y);
        return DOOR_DONE;
    }
    if (!handletrap(level, x, y, who)) {
        if (!who)
            msg.newmsg("The door stands unharmed.", C_CYAN);
        return DOOR_FAILED;
    }
    return DOOR_DONE;
}

static bool item_in_doorway(const level_type *level, int x, int y)
{
    for (const invnode *n = level->items.first; n; n = n->next)
        if (n->x == x && n->y == y)
            return true;
    return false;
}

static _levmonster *creature_in_doorway(const level_type *level, int x, int y)
{
    for (_levmonster *m = level->monsters; m; m = m->next)
        if (m->x == x && m->y == y)
            return m;
    return nullptr;
}

int door_close(level_type *level, int x, int y, _levmonster *who)
{
    if (!isitadoor(level, x, y)) {
        if (!who)
            msg.newmsg("That isn't a door.", C_WHITE);
        return DOOR_NOTADOOR;
    }
    levelsquare *sq = level_square(level, x, y);
    if (sq->state & DOOR_CLOSED) {
        if (!who)
            msg.newmsg("The door is closed!", C_WHITE);
        return DOOR_ALREADY;
    }
    // A door that is neither open nor closed (drawn so in a map) cannot be shut.
    if (!(sq->state & DOOR_OPEN))
        return DOOR_FAILED;
    // Items stop the player and creatures alike. A creature in the doorway does not: it only makes
    // the player confirm, and is angered if he goes on.
    if (item_in_doorway(level, x, y)) {
        if (!who)
            msg.newmsg("The door won't stay closed.", C_WHITE);
        return DOOR_FAILED;
    }
    if (!who) {
        if (_levmonster *there = creature_in_doorway(level, x, y)) {
            char name[200];
            door_actorname(name, sizeof name, there);
            char prompt[260];
            my_strcpy(prompt, name, sizeof prompt);
            my_strcat(prompt, " is there, slam the door", sizeof prompt);
            if (!confirm_yn(prompt, false, true))
                return DOOR_FAILED;
            msg.newmsg("You slam the door.", C_CYAN);
            monster_getangry(level, there, nullptr);
        }
    }
    if (!who) {
        msg.newmsg(doormsg[close_noise], C_YELLOW);
        close_noise = (close_noise + 1) % 3;
    } else {
        char name[200];
        door_actorname(name, sizeof name, who);
        msg.vnewdist(level, who->x, who->y, C_YELLOW, C_YELLOW, "You hear a distant squeak...",
                     "%s closed a door.", name);
    }
    door_open2closed(level, x, y);
    return DOOR_DONE;
}
