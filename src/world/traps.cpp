// Traps: the kinds, placing and removing them, and what each does when it goes off.
// The order of the random draws is part of what a seed reproduces.
#include "world/traps.h"

#include <cstdio>

#include "core/base/colour.h"
#include "core/base/direction.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/table.h"
#include "creatures/damage.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/display.h"
#include "world/doors.h"
#include "world/items_upkeep.h"
#include "world/state/level.h"
#include "world/turn.h"
#include "world/vision.h"

namespace {

// TRAPF_DOOR and TRAPF_FLOOR say where trap_create may put a kind; the bomb fits both. TRAPF_STAYS
// keeps a trap in place after it goes off. The lambdas drop the victim's position, which only the
// boulder needs to choose its way.
constexpr keyed_row<_Ttrap> trap_rows[] = {
    {TRAP_DISARMED, {.name = "disarmed", .symbol = '^', .color = C_WHITE, .flags = 0, .spring = nullptr}},
    {TRAP_BOULDER,
     {.name = "boulder", .symbol = '~', .color = C_RED, .flags = TRAPF_DOOR, .spring = trap_boulder}},
    {TRAP_BOMB,
     {.name = "bomb", .symbol = '^', .color = C_RED, .flags = TRAPF_DOOR | TRAPF_FLOOR,
      .spring = [](level_type *level, int x, int y, int, int) { return trap_bomb(level, x, y); }}},
    {TRAP_ESHOCK,
     {.name = "electric shock", .symbol = '^', .color = C_LBLUE, .flags = TRAPF_FLOOR | TRAPF_STAYS,
      .spring = [](level_type *level, int x, int y, int, int) { return trap_eshock(level, x, y); }}},
    {TRAP_END, {.name = nullptr, .symbol = 0, .color = 0, .flags = 0, .spring = nullptr}},
};

} // namespace

constexpr std::array<_Ttrap, TRAP_END + 1> list_traps = dense_table<trap_rows>();
static_assert(list_traps.size() == 4 + 1);

namespace {

// A null victim stands for the player, as the callers below use it.
void trap_hurt(level_type *level, _levmonster *victim, uint8_t kind, int amount, uint16_t part)
{
    damage_issue_unblamed(level, victim, kind, static_cast<int16_t>(amount), part);
}

// Animations only mean something on a screen; without one the game does not wait for them.
void trap_pause(int ms)
{
    if (screen_isopen())
        my_delay(ms);
}

void trap_drawat(int x, int y, int ch, int colour)
{
    int col, row;
    // col and row are filled by map_to_screen, so they may be read only after it has said yes.
    if (!screen_isopen() || !map_to_screen(x, y, &col, &row))
        return;
    my_gotoxy(col, row);
    my_cputch(ch, colour);
}

// Doors, and secret doors that only look like wall, carry door traps.
bool door_like(const levelsquare &sq)
{
    return (sq.flags & SQ_DOOR) || sq.type == TER_SECRETDOOR;
}

void creature_name(char *buf, std::size_t size, const _levmonster *m)
{
    monster_sprintf(buf, size, m, true, false);
}

} // namespace

// A number outside the table, and the end row with its null name, read as the disarmed kind, so
// callers can use the result without a check.
const _Ttrap &trap_kind(int kind)
{
    return kind >= 0 && kind < TRAP_END ? list_traps[kind] : list_traps[TRAP_DISARMED];
}

bool trap_armed(int kind)
{
    return kind >= TRAP_FIRST_ARMED && kind < TRAP_END;
}

// An unarmed or unknown kind asks for a random one. A named kind is a wish only: if its flags do
// not suit the square, another is drawn in its place.
void trap_create(level_type *level, int x, int y, int kind)
{
    levelsquare *sq = level_square(level, x, y);
    if (!sq)
        return;
    if (!trap_armed(kind))
        kind = RANDU(TRAP_ARMED_KINDS) + TRAP_FIRST_ARMED;
    uint8_t wanted = TRAPF_FLOOR;
    if (door_like(*sq)) {
        sq->state |= DOOR_TRAPPED;
        wanted = TRAPF_DOOR;
    }
    // A boulder wished for on open floor has only TRAPF_DOOR, so it is drawn again. The loop can
    // end for either place because the bomb carries both flags.
    while (!(list_traps[kind].flags & wanted))
        kind = RANDU(TRAP_ARMED_KINDS) + TRAP_FIRST_ARMED;
    sq->trap = static_cast<uint8_t>(kind);
    sq->trappower = static_cast<uint8_t>(throwdice(4, 4, 1));
}

void trap_remove(level_type *level, int x, int y)
{
    if (levelsquare *sq = level_square(level, x, y)) {
        sq->trap = TRAP_DISARMED;
        sq->trappower = 0;
    }
}

void trap_makevisible(level_type *level, int x, int y)
{
    if (levelsquare *sq = level_square(level, x, y))
        sq->flags |= SQ_TRAPSEEN;
}

// Gives the direction of one step from (x, y) to a neighbouring (tx, ty), or 10 when no step in
// the table leads there. A diagonal is turned into a straight step if that neighbour is passable,
// sideways before up or down. From (5,5) to (4,4) it tries west at (4,5), then north at (5,4), and
// keeps northwest when both are blocked.
int get_dir_to(const level_type *level, int x, int y, int tx, int ty)
{
    int dir = 10;
    for (int d = 1; d <= 9; d++)
        if (move_dx[d] == tx - x && move_dy[d] == ty - y)
            dir = d;
    switch (dir) {
    case DIR_NORTHWEST:
        if (ispassable(level, x - 1, y))
            return DIR_WEST;
        if (ispassable(level, x, y - 1))
            return DIR_NORTH;
        break;
    case DIR_NORTHEAST:
        if (ispassable(level, x + 1, y))
            return DIR_EAST;
        if (ispassable(level, x, y - 1))
            return DIR_NORTH;
        break;
    case DIR_SOUTHEAST:
        if (ispassable(level, x + 1, y))
            return DIR_EAST;
        if (ispassable(level, x, y + 1))
            return DIR_SOUTH;
        break;
    case DIR_SOUTHWEST:
        if (ispassable(level, x - 1, y))
            return DIR_WEST;
        if (ispassable(level, x, y + 1))
            return DIR_SOUTH;
        break;
    default: break;
    }
    return dir;
}

// A null who means the player. The victim's position is taken before the trap goes off, and who is
// not used afterwards. The result is what the spring function reports; false also covers a square
// without a trap.
bool handletrap(level_type *level, int x, int y, _levmonster *who)
{
    levelsquare *sq = level_square(level, x, y);
    if (!sq || sq->trap == TRAP_DISARMED)
        return false;
    int fromx, fromy;
    if (!who) {
        showplayer(level);
        msg.add("You trigger a trap...", C_RED);
        fromx = player.x;
        fromy = player.y;
    } else {
        char name[MONSTER_NAMESIZE], seen[300];
        creature_name(name, sizeof name, who);
        std::snprintf(seen, sizeof seen, "%s triggers a trap.", name);
        msg.add_dist(level, who->x, who->y, seen, C_RED, nullptr, C_RED);
        fromx = who->x;
        fromy = who->y;
    }
    const _Ttrap &kind = trap_kind(sq->trap);
    const bool acted = kind.spring && kind.spring(level, x, y, fromx, fromy);
    // Decided after the effect, and whatever it returned: a boulder trap that finds no door gives
    // false and is still removed. Only a staying trap on a square without SQ_DOOR remains armed,
    // and it is then marked as seen.
    if ((kind.flags & TRAPF_STAYS) && !(sq->flags & SQ_DOOR))
        trap_makevisible(level, x, y);
    else
        trap_remove(level, x, y);
    return acted;
}

// Opens the trapped door, drops a boulder in the doorway and rolls it towards where the victim
// stood. Returns false when there is no door or no boulder could be made; a boulder that cannot
// roll still counts as acted.
bool trap_boulder(level_type *level, int x, int y, int fromx, int fromy)
{
    if (!isitadoor(level, x, y))
        return false;
    levelsquare *sq = level_square(level, x, y);
    const int power = sq->trappower;
    door_closed2open(level, x, y);
    const int dir = get_dir_to(level, x, y, fromx, fromy);
    invnode *boulder = level_createitem(level, x, y, CAT_SPECIAL, SPECIALITEM_BOULDER, 1, -1);
    if (!boulder)
        return false;
    // A boulder lying in the doorway closes it, as it does wherever it lies.
    if (boulder->item.flags & ITEM_BLOCKS)
        sq->flags &= static_cast<uint16_t>(~SQ_OPEN);
    if (player_has_los(level, x, y))
        msg.add("A large boulder drops as the door opens!", C_WHITE);
    // Drawn also when it cannot roll, so that what follows draws alike.
    const int steps = RANDU(10) + 5;
    // 10 is get_dir_to's answer for a victim who is not one step away.
    if (dir > 9)
        return true; // nowhere to roll: it stays in the doorway
    for (int k = 0; k < steps; k++) {
        // Any result but 0 ends the roll early, so steps is an upper limit.
        if (move_item(level, boulder, dir, false) != 0)
            break;
        showplayer(level);
        const int bx = boulder->x, by = boulder->y;
        bool hit = false;
        if (player_has_los(level, bx, by)) {
            crush_items(level, bx, by, boulder);
            if (player.x == bx && player.y == by) {
                // The cause of death is written before the damage, so it is already in place if
                // the blow kills.
                my_strcpy(player_killer, "a nasty rolling boulder.", sizeof player_killer);
                msg.newmsg("You're crushed by the boulder.", C_LRED);
                trap_hurt(level, nullptr, DAMAGE_PLAIN, power, PART_WHOLEBODY);
                hit = true;
            } else if (_levmonster *m = istheremonster(level, bx, by)) {
                char name[MONSTER_NAMESIZE];
                creature_name(name, sizeof name, m);
                msg.vnewmsg(C_WHITE, "%s is crushed by rolling boulder.", name);
                trap_hurt(level, m, DAMAGE_PLAIN, power, PART_WHOLEBODY);
                hit = true;
            }
        }
        if (hit) {
            if (screen_isopen()) {
                new_output_items(level);
                msg.notice();
                showmore(false, true);
            }
        } else {
            trap_pause(200);
        }
    }
    return true;
}

// Turns the 3 x 3 block around the trap into passage, burns whoever stands in it, and plays nine
// frames where the player can see them. The burning happens once, during the first frame.
bool trap_bomb(level_type *level, int x, int y)
{
    levelsquare *centre = level_square(level, x, y);
    if (!centre)
        return false;
    const int power = centre->trappower;
    // The blast keeps to the level's inside: its outermost rows and columns stay.
    bool blast[9];
    for (int k = 0; k < 9; k++) {
        // k counts the block row by row from the top left: 0 is (-1,-1), 4 the centre, and 5 gives
        // 5 % 3 - 1 = 1 and 5 / 3 - 1 = 0, the square to the right.
        const int bx = x + k % 3 - 1, by = y + k / 3 - 1;
        blast[k] = bx > 0 && by > 0 && bx < level->sizex - 1 && by < level->sizey - 1;
        if (blast[k]) {
            // set_terrain replaces the whole flags word, so walls and doors open up and SQ_INVIEW
            // is lost. The frames below test that bit again, after showplayer has run.
            set_terrain(level, bx, by, TER_PASSAGE);
            // Direct indexing is allowed here because blast[k] has already kept bx and by inside
            // the level.
            levelsquare &sq = level->loc[by][bx];
            sq.state = 0;
            sq.stuck = 0;
        }
    }
    showplayer(level);
    static const char frames[] = "-+x*X*x+-";
    static const int colours[5] = {C_YELLOW, C_RED, C_LYELLOW, C_LRED, C_LRED};
    for (int f = 0; f < 9; f++) {
        bool drawn = false;
        for (int k = 0; k < 9; k++) {
            const int bx = x + k % 3 - 1, by = y + k / 3 - 1;
            if (!blast[k] || !player_has_los(level, bx, by))
                continue;
            // The nine frames share five colours, so frame 7 takes colours[2].
            trap_drawat(bx, by, frames[f], colours[f % 5]);
            drawn = true;
        }
        if (f == 0) {
            for (int k = 0; k < 9; k++) {
                const int bx = x + k % 3 - 1, by = y + k / 3 - 1;
                if (!blast[k] || player.x != bx || player.y != by)
                    continue;
                my_strcpy(player_killer, "Roasted by a fire trap.", sizeof player_killer);
                msg.newmsg("You're burned by the soaring flames..", C_LRED);
                trap_hurt(level, nullptr, DAMAGE_FIRE, power, PART_WHOLEBODY);
            }
            for (_levmonster *m = level->monsters; m; m = m->next) {
                // The reverse of the numbering above: a creature one to the right of the centre
                // gives (0 + 1) * 3 + 2 = 5. For one further off k may lie outside 0..8, so the
                // position tests must stay in front of blast[k].
                const int k = (m->y - y + 1) * 3 + (m->x - x + 1);
                if (m->x < x - 1 || m->x > x + 1 || m->y < y - 1 || m->y > y + 1 || !blast[k])
                    continue;
                char name[MONSTER_NAMESIZE], seen[300];
                creature_name(name, sizeof name, m);
                std::snprintf(seen, sizeof seen, "%s is burned by the flames.", name);
                msg.add_dist(level, m->x, m->y, seen, C_RED, nullptr, C_RED);
                trap_hurt(level, m, DAMAGE_FIRE, power, PART_WHOLEBODY);
            }
        }
        // A blast out of sight costs no refresh and no waiting.
        if (drawn) {
            msg.notice();
            my_refresh();
            trap_pause(70);
        }
    }
    return true;
}

// Hurts only whoever stands on the square itself, the player or else a creature. Out of the
// player's view it does nothing, draws no random number and still returns true.
bool trap_eshock(level_type *level, int x, int y)
{
    levelsquare *sq = level_square(level, x, y);
    if (!sq || !player_has_los(level, x, y))
        return true;
    const int power = sq->trappower;
    if (player.x == x && player.y == y) {
        my_strcpy(player_killer, "Got zapped by an electric trap.", sizeof player_killer);
        msg.add("Zap...", C_LRED);
        trap_hurt(level, nullptr, DAMAGE_ELECTRIC, power, static_cast<uint16_t>(RANDU(6)));
    } else if (_levmonster *m = istheremonster(level, x, y)) {
        char name[MONSTER_NAMESIZE];
        creature_name(name, sizeof name, m);
        msg.vadd(C_WHITE, "%s got zapped.", name);
        trap_hurt(level, m, DAMAGE_ELECTRIC, power, static_cast<uint16_t>(RANDU(6)));
    }
    for (int f = 0; f < 8; f++) {
        // The colour is drawn even when no screen is open, since the argument is worked out before
        // trap_drawat can return. So a game without a screen uses up the same random numbers.
        trap_drawat(x, y, '*', RANDU(16));
        my_refresh();
        trap_pause(200);
    }
    return true;
}
