// The shopkeeper's own turn: greeting and watching customers, keeping its post by the door,
// blocking the way out of a debtor, tidying, and walking back after a chase.
#include <cstdio>
#include <cstdlib>

#include "core/base/colour.h"
#include "core/base/direction.h"
#include "creatures/behaviour.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/path.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "ui/message.h"
#include "world/doors.h"
#include "world/items_upkeep.h"
#include "world/shop.h"
#include "world/state/level.h"
#include "world/turn.h"

namespace {

constexpr int KEEPER_STEPTIME = 800;
constexpr int KEEPER_HOMERANGE = 15; // farther from the door than this, a keeper finds its way back
constexpr int KEEPER_WATCHRANGE = 7; // a player farther from the door lets the keeper potter about

// The bound on LEVEL_MAXROOMS and the one on roomcount must both hold before level->room is
// indexed with k->shop, so code here that reads the room record runs this check first.
bool valid_shop(const level_type *level, const _levmonster *k)
{
    return level && k && k->shop >= 0 && k->shop < LEVEL_MAXROOMS && k->shop < level->roomcount;
}

bool is_roomfloor(const level_type *level, int x, int y)
{
    const levelsquare *sq = level_square(level, x, y);
    return sq && sq->type == TER_FLOOR;
}

void keeper_name(char *buf, std::size_t size, const _levmonster *k)
{
    monster_sprintf(buf, size, k, true, true);
}

int keeper_time(const _levmonster *k)
{
    return calc_time(get_stat(&k->stat[STAT_SPD]), KEEPER_STEPTIME, k->tactic);
}

// A square the keeper may step onto: open or a closed door, nobody there.
bool keeper_canenter(level_type *level, const _levmonster *k, int x, int y)
{
    // The player is tested apart from istheremonster. The keeper itself counts as nobody below, so
    // a step in place is allowed.
    if (x == player.x && y == player.y)
        return false;
    const levelsquare *sq = level_square(level, x, y);
    if (!sq || !(ispassable(level, x, y) || sq->type == TER_DOOR))
        return false;
    const _levmonster *there = istheremonster(level, x, y);
    return !there || there == k;
}

// Onto (x, y), opening a closed door first (that is the whole step then).
void keeper_enter(level_type *level, _levmonster *k, int x, int y)
{
    const levelsquare *sq = level_square(level, x, y);
    // Opening the door uses up the step: the keeper stays on its old square and must try again on
    // a later turn to walk through.
    if (sq && sq->type == TER_DOOR) {
        door_open(level, x, y, k);
        return;
    }
    k->x = static_cast<int16_t>(x);
    k->y = static_cast<int16_t>(y);
}

int sign(int v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

int dir_of(int dx, int dy)
{
    for (int d = 1; d <= 9; d++)
        if (move_dx[d] == dx && move_dy[d] == dy)
            return d;
    return 5;
}

// The direction straight at the goal first, then its two neighbours, then the two beside those.
void step_towards(level_type *level, _levmonster *k, int tx, int ty)
{
    // The early return is needed: with both differences 0 the direction would be 5, which ring
    // does not hold, and the search below would run past the end of the array.
    if (k->x == tx && k->y == ty)
        return;
    static const int ring[8] = {8, 9, 6, 3, 2, 1, 4, 7}; // round the compass
    const int straight = dir_of(sign(tx - k->x), sign(ty - k->y));
    int at = 0;
    while (ring[at] != straight)
        at++;
    // Offsets into ring, taken modulo 8, so 7 is one back and 6 is two back. With 9 as the
    // straight direction (index 1) the tries are 9, 6, 8, 3, 7.
    static const int order[5] = {0, 1, 7, 2, 6};
    const int here = distance(k->x, k->y, tx, ty);
    for (int o : order) {
        const int d = ring[(at + o) % 8];
        const int nx = k->x + move_dx[d], ny = k->y + move_dy[d];
        // A sidestep may keep the distance but not raise it, so the keeper can slide along an
        // obstacle without backing away from its goal. The straight step is exempt from the test.
        if (o != 0 && distance(nx, ny, tx, ty) > here)
            continue;
        if (keeper_canenter(level, k, nx, ny)) {
            keeper_enter(level, k, nx, ny);
            return;
        }
    }
}

// Picks the next square to tidy among the door's square and its neighbours, the first in direction
// order that is floor with an item on it. The goal (0, 0) means none; one already set stays until
// shopkeeper_move clears it.
void tidy_target(level_type *level, _levmonster *k, int doorx, int doory)
{
    if (k->itemx != 0 || k->itemy != 0)
        return;
    for (int d = 1; d <= 9; d++) {
        const int x = doorx + move_dx[d], y = doory + move_dy[d];
        if (is_roomfloor(level, x, y) && giveiteminfo(level, x, y)) {
            k->itemx = static_cast<int16_t>(x);
            k->itemy = static_cast<int16_t>(y);
            return;
        }
    }
}

} // namespace

bool shopkeeper_post(const level_type *level, const _levmonster *keeper, int &x, int &y)
{
    if (!valid_shop(level, keeper))
        return false;
    const _roomdef &r = level->room[keeper->shop];
    // Offsets as x, y. For a door at (10, 5) the squares are tried in the order (9, 4), (9, 6),
    // (11, 4), (11, 6). x and y are written only on success, so a caller must look at the result
    // first.
    static const int corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto &c : corners) {
        if (is_roomfloor(level, r.doorx + c[0], r.doory + c[1])) {
            x = r.doorx + c[0];
            y = r.doory + c[1];
            return true;
        }
    }
    return false;
}

// Plays one turn and returns its time cost, which is the same whatever the keeper does; only a
// null argument gives 0. A hostile or travelling keeper is handed to move_monster, while a
// peaceful one tidies, blocks, potters or returns to its post, in that order of preference.
int shopkeeper_move(level_type *level, _levmonster *keeper)
{
    if (!level || !keeper)
        return 0;
    const int cost = keeper_time(keeper);
    if (!valid_shop(level, keeper))
        return cost;
    const _roomdef &r = level->room[keeper->shop];
    const int doorx = r.doorx, doory = r.doory;
    // Measured from the door to the player, not from the keeper, so the choices below depend on
    // how near the player is to the way out.
    const int dp = distance(doorx, doory, player.x, player.y);
    // Greeting comes before the test for hostility because it may set ST_HOSTILE; a thief who has
    // just come in is then dealt with in this same turn.
    shopkeeper_greet(level, keeper);

    int postx = 0, posty = 0;
    const bool haspost = shopkeeper_post(level, keeper, postx, posty);

    if ((keeper->info.status & ST_HOSTILE) || keeper->path) {
        // At 16 squares from the door the chase ends, at 15 it still goes on. The route home
        // replaces ST_HOSTILE as the reason to enter this branch, so the walk back continues on
        // later turns.
        if (distance(keeper->x, keeper->y, doorx, doory) > KEEPER_HOMERANGE && !keeper->path) {
            keeper->path = path_findroute(level, keeper->x, keeper->y, doorx, doory);
            keeper->info.status &= ~ST_HOSTILE;
        }
        if (keeper->x == doorx && keeper->y == doory)
            path_clear(&keeper->path);
        // A tidying goal from before the chase is dropped; otherwise tidy_target would keep it and
        // the keeper would head for an outdated square afterwards.
        keeper->itemx = keeper->itemy = 0;
        // A blow or a door costs a keeper a step, as everything else it does.
        move_monster(keeper, level);
        return cost;
    }

    // Choosing the goal before the arrival test lets a keeper who already stands on the item pick
    // it up at once.
    tidy_target(level, keeper, doorx, doory);
    if ((keeper->itemx != 0 || keeper->itemy != 0) && keeper->x == keeper->itemx && keeper->y == keeper->itemy) {
        keeper->itemx = keeper->itemy = 0;
        // The item is looked up again, since it may have gone while the keeper was walking. The
        // goal is already cleared, so a failed pickup does not hold the keeper here.
        if (invnode *node = giveiteminfo(level, keeper->x, keeper->y))
            shopkeeper_get(level, keeper, node);
    }

    // With the player on the door or right next to it the goal is kept but not pursued, which
    // leaves the keeper free to block a debtor or stand at its post.
    if ((keeper->itemx != 0 || keeper->itemy != 0) && dp >= 2) {
        step_towards(level, keeper, keeper->itemx, keeper->itemy);
    } else if (player.debt && (r.roomflags & ROOM_PLAYERINSHOP)) {
        // The door square itself is the goal, so the keeper stands in the way out. Once there,
        // step_towards returns at once and it stays put.
        step_towards(level, keeper, doorx, doory);
    } else if (dp > KEEPER_WATCHRANGE) {
        // Goods put down on the door or right beside it would be picked by tidy_target as the next
        // thing to clear away.
        if (distance(keeper->x, keeper->y, doorx, doory) > 1)
            shopkeeper_drop(level, keeper);
        const int d = RANDU(9) + 1;
        const int nx = keeper->x + move_dx[d], ny = keeper->y + move_dy[d];
        // The floor test keeps the wandering off the door, which keeper_canenter alone would allow
        // when it is closed.
        if (is_roomfloor(level, nx, ny) && keeper_canenter(level, keeper, nx, ny))
            keeper_enter(level, keeper, nx, ny);
    } else if (haspost) {
        step_towards(level, keeper, postx, posty);
    }
    return cost;
}

// Runs the greeting for creatures whose room field names this shop, then for the player, who is
// not in the monster list and is passed as null.
void shopkeeper_greet(level_type *level, _levmonster *keeper)
{
    if (!level || !keeper)
        return;
    for (_levmonster *c = level->monsters; c; c = c->next)
        if (c != keeper && c->room == keeper->shop)
            keeper_greet(level, keeper, c);
    keeper_greet(level, keeper, nullptr);
}

// Compares ROOM_PLAYERINSHOP, the player's place at the last call, with where he is now. Only a
// difference counts as entering or leaving, so each crossing of the threshold gets one reaction.
// The room is taken by reference because the flag has to stay in the level.
static void greet_player(level_type *level, _levmonster *keeper, _roomdef &r)
{
    const bool inside = inside_room(level, keeper->shop, player.x, player.y);
    char name[MONSTER_NAMESIZE];
    keeper_name(name, sizeof name, keeper);
    if (!(r.roomflags & ROOM_PLAYERINSHOP)) {
        if (!inside)
            return;
        r.roomflags |= ROOM_PLAYERINSHOP;
        // Anger from an earlier theft outlasts the visit and turns into hostility on each new
        // entry. The target is emptied because the offender is the player, not a creature as in
        // greet_creature.
        if (keeper->info.status & ST_KEEPERANGRY) {
            keeper->info.status |= ST_HOSTILE;
            keeper->target = nullptr;
            msg.vnewmsg(C_LMAGENTA, "%s yells: \"Get OUT of here, thief!\".", name);
        } else if (!(keeper->info.status & ST_NAMEKNOWN)) {
            msg.vnewmsg(C_LGREEN, "Welcome to %s's %s, stranger!", keeper->info.pname, shop_name(level, keeper->shop));
            keeper->info.status |= ST_NAMEKNOWN;
        } else {
            msg.vnewmsg(C_LGREEN, "Hello again %s, welcome to %s's %s!", player.name, keeper->info.pname,
                        shop_name(level, keeper->shop));
        }
        return;
    }
    if (inside)
        return;
    r.roomflags &= static_cast<uint8_t>(~ROOM_PLAYERINSHOP);
    if (player.debt == 0) {
        if (keeper->info.status & ST_KEEPERANGRY) {
            char seen[300], heard[300];
            // The entries of keep_throwmsg serve as format strings with one name as argument, so
            // each may hold at most one %s. The seen and heard texts are drawn separately and can
            // differ.
            std::snprintf(seen, sizeof seen, keep_throwmsg[RANDU(4)], name);
            std::snprintf(heard, sizeof heard, keep_throwmsg[RANDU(4)], "Someone");
            msg.add_dist(level, keeper->x, keeper->y, seen, C_LMAGENTA, heard, C_MAGENTA);
        } else {
            msg.vnewmsg(C_WHITE, "%s says: \"Come again soon, %s!\".", name, player.name);
        }
        return;
    }
    // Out of the door with unpaid goods: they are the player's now, and the keeper never forgets.
    keeper->info.status |= ST_KEEPERANGRY;
    // The theft leaves ST_KEEPERANGRY but does not set ST_HOSTILE here; that follows when the
    // player next steps into the shop.
    keeper->info.status &= ~ST_KEEPERWAIT;
    player.debt = 0;
    inv_payall(&player.inv);
    msg.vnewmsg(C_LRED, "%s screams: \"THIEEEEEEEF! WHERE'S THE SHERIFF!?!\".", name);
}

// Works like greet_player, but the memory sits on the creature: ST_INSHOP for its last known place
// and ST_THIEF for a past theft. One thief therefore does not spoil the welcome of other
// customers.
static void greet_creature(level_type *level, _levmonster *keeper, _levmonster *c)
{
    const bool inside = inside_room(level, keeper->shop, c->x, c->y);
    char kname[MONSTER_NAMESIZE], cname[MONSTER_NAMESIZE];
    keeper_name(kname, sizeof kname, keeper);
    monster_sprintf(cname, sizeof cname, c, false, false);
    const char *shop = shop_name(level, keeper->shop);
    char seen[600], heard[300];
    if (!(c->info.status & ST_INSHOP)) {
        if (!inside)
            return;
        c->info.status |= ST_INSHOP;
        if (c->info.status & ST_THIEF) {
            std::snprintf(seen, sizeof seen, "%s yells to %s: \"Get out of here...NOW!\".", kname, cname);
            msg.add_dist(level, keeper->x, keeper->y, seen, C_LMAGENTA,
                         "You hear from distance: \"Get out of here...NOW!\".", C_MAGENTA);
            // Naming the creature as target aims the hostility at it. When called through
            // shopkeeper_move, the keeper acts on this in the same turn.
            keeper->info.status |= ST_HOSTILE;
            keeper->target = c;
        } else {
            std::snprintf(seen, sizeof seen, "%s welcomes %s: \"Welcome to %s's %s!\".", kname, cname,
                          keeper->info.pname, shop);
            std::snprintf(heard, sizeof heard, "You hear from distance: \"Welcome to %s's %s!\".", keeper->info.pname,
                          shop);
            msg.add_dist(level, keeper->x, keeper->y, seen, C_WHITE, heard, C_WHITE);
        }
        return;
    }
    if (inside)
        return;
    c->info.status &= ~ST_INSHOP;
    // Leaving with something unpaid marks the creature a thief, then settles its goods so that the
    // same items are not counted again. A known thief who leaves owing nothing gets no farewell.
    if (c->unpaid) {
        keeper->info.status &= ~ST_KEEPERWAIT;
        c->info.status |= ST_THIEF;
        std::snprintf(seen, sizeof seen, "%s screams: \"THIEEEEEEEF! WHERE'S THE SHERIFF!?!\".", kname);
        msg.add_dist(level, keeper->x, keeper->y, seen, C_GREEN, "You hear someone calling for sheriff!", C_WHITE);
        c->unpaid = 0;
        inv_payall(&c->inv);
    } else if (!(c->info.status & ST_THIEF)) {
        std::snprintf(seen, sizeof seen, "%s says: \"Come again soon, stranger!\".", kname);
        msg.add_dist(level, keeper->x, keeper->y, seen, C_GREEN,
                     "You hear from distance: \"Come again soon, stranger!\".", C_WHITE);
    }
}

void keeper_greet(level_type *level, _levmonster *keeper, _levmonster *customer)
{
    // valid_shop has to pass before the room record is taken by index below.
    if (!level || !keeper || customer == keeper || !valid_shop(level, keeper))
        return;
    if (!customer)
        greet_player(level, keeper, level->room[keeper->shop]);
    else
        greet_creature(level, keeper, customer);
}

// Moves an item from the level's floor list into the keeper's pack. The node must belong to
// level->items, and a failed transfer ends without a message.
bool shopkeeper_get(level_type *level, _levmonster *keeper, invnode *node)
{
    if (!level || !keeper || !node)
        return false;
    if (!inv_transfer2inv(level, &level->items, nullptr, &keeper->inv, node, -1, 0, 0))
        return false;
    if (haslight(level, keeper->x, keeper->y)) {
        char name[MONSTER_NAMESIZE], seen[300];
        keeper_name(name, sizeof name, keeper);
        std::snprintf(seen, sizeof seen, "%s repositions some items.", name);
        msg.add_dist(level, keeper->x, keeper->y, seen, C_WHITE, keep_noseemsg[0], C_WHITE);
    }
    return true;
}

// Puts down at most one item per call: the first marked ITEM_UNPAID that is in no equipment slot
// (slot below 0). Both outcomes of the transfer return at once, so n->next is not read from a node
// that has changed lists.
bool shopkeeper_drop(level_type *level, _levmonster *keeper)
{
    if (!level || !keeper)
        return false;
    for (invnode *n = keeper->inv.first; n; n = n->next) {
        if (!(n->item.flags & ITEM_UNPAID) || n->slot >= 0)
            continue;
        if (!inv_transfer2inv(level, &keeper->inv, keeper->equip, &level->items, n, -1, keeper->x, keeper->y))
            return false;
        char name[MONSTER_NAMESIZE], seen[300];
        keeper_name(name, sizeof name, keeper);
        std::snprintf(seen, sizeof seen, "%s just put something new for sale", name);
        msg.add_dist(level, keeper->x, keeper->y, seen, C_GREEN, nullptr, C_WHITE);
        return true;
    }
    return false;
}
