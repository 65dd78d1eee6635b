// Missiles: the line drawer, the targeting cursor, and shots by the player and the creatures.
// A shot walks its line square by square; the first thing the roll hits stops it and the
// missile lies there, a shot that hits nothing lies where its flight ended: on the target
// square, or before the wall that stopped it.
#include "core/base/session.h"
#include "creatures/missile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/direction.h"
#include "core/base/globals.h"
#include "core/base/words.h"
#include "creatures/behaviour.h"
#include "creatures/combat.h"
#include "creatures/damage.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/itembonus.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "storage/directories.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/viewer.h"
#include "world/display.h"
#include "world/items_upkeep.h"
#include "world/state/level.h"
#include "world/state/vision_terrain.h"
#include "world/turn.h"
#include "world/vision.h"

namespace {
// Shots and the aiming line share one line walker, which visits squares from the shooter outward
// and lets a callback stop it. For a shot, get_rangedskill must come first, since it stores the
// launcher's bonus that the hit callback reads later. The callback rolls, deals damage and drops
// the missile on a hit; after a miss the attack function drops it at the last square recorded in
// flight_x and flight_y. Both attack functions then try to ready another missile of the same kind.
// Aiming keeps its own loop, with a mark that a screen redraw can restore.
constexpr int MISSILE_DELAY = 60;
}

int missile_delay = MISSILE_DELAY;
SESSION_PART(missile_delay, [] { missile_delay = MISSILE_DELAY; });

namespace {

const char text_targetting[] = "Target with movement keys [n,t,SPACE,q/ESC or?].";
constexpr int KEY_ESC = 27;
constexpr int SHOT_RANGE = 10;
constexpr int SHOT_TIME = 600;

int sign(int v)
{
    return (v > 0) - (v < 0);
}

void draw_at(int x, int y, int ch)
{
    int col, row;
    if (!map_to_screen(x, y, &col, &row))
        return;
    // The colour sits in bits 8 to 15 and the character in the low byte. A colour of 0 means none
    // was given and becomes white.
    const int colour = (ch >> 8) & 0xFF;
    my_gotoxy(col, row);
    my_cputch(ch & 0xFF, colour ? colour : C_WHITE);
}

// The last square the latest flight reached: a wall stops it before the target.
int flight_x, flight_y;
SESSION_PART(flight_x, [] { flight_x = 0; });
SESSION_PART(flight_y, [] { flight_y = 0; });

// One square of the walk: drawn when in view, then the callback.
bool visit(level_type *level, int ch, int delay, bool showplayer_after, int x, int y, line_callback callback,
           _levmonster *creature, int value)
{
    // Noted before the callback and whether or not the square is in view. The walker doesn't visit
    // a blocked square, so this stays on the last square the flight could enter, where a missed
    // shot is dropped.
    flight_x = x;
    flight_y = y;
    const levelsquare *sq = level_square(level, x, y);
    const bool inview = sq && (sq->flags & SQ_INVIEW);
    if (inview) {
        draw_at(x, y, ch);
        if (delay) {
            my_refresh();
            my_delay(delay);
        }
        // Without a pause nobody sees the missile between squares: the screen is refreshed
        // and the player redrawn once when the flight ends instead.
        if (showplayer_after && delay)
            showplayer(level);
    }
    // The callback also runs for squares out of view, so a shot can strike something unseen;
    // `inview` lets it decide whether to speak. Its true ends the walk.
    return callback && callback(level, creature, x, y, inview, value);
}

_Sinventory *inv_of(_levmonster *m)
{
    return m ? &m->inv : &player.inv;
}

_Tequipslot *slots_of(_levmonster *m)
{
    return m ? m->equip : player.equip;
}

// A random body part the victim's race has (null: the player), in the order head, hands, body, legs.
int random_bodypart(const _levmonster *victim)
{
    const unsigned race = victim ? victim->info.race : player.race;
    const _Tnpcrace &row = npc_races[race < RACE_END ? race : int{RACE_HUMAN}];
    int parts[BP_LIVING];
    int n = 0;
    for (int p = 0; p < BP_LIVING; p++)
        if (row.hitpenalty[p] != PART_ABSENT)
            parts[n++] = p;
    // With no part to pick, RANDU would get a range of 0, so the body is used.
    if (n == 0)
        return BP_BODY;
    return parts[RANDU(static_cast<uint16_t>(n))];
}

void capitalise(char *text)
{
    if (text[0])
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

// One missile of the shooter's slot onto the floor at (x, y); nothing when the slot is empty.
void drop_missile(level_type *level, _levmonster *shooter, int x, int y)
{
    _Tequipslot *slots = slots_of(shooter);
    invnode *node = slots[EQ_MISSILES].item;
    if (!node)
        return;
    inv_transfer2inv(level, inv_of(shooter), slots, &level->items, node, 1, x, y);
}

int window_col(int x)
{
    // Map to window coordinates, with the player's place in the window as the anchor. If the
    // player is at x 40 and column 20, square 43 is column 23.
    return x - player.x + player.scrx;
}

int window_row(int y)
{
    return y - player.y + player.scry;
}

bool in_window(int wc, int wr)
{
    // Window coordinates start at 1 and both far edges belong to the window.
    return wc >= 1 && wc <= MAPWIN_SIZEX && wr >= 1 && wr <= MAPWIN_SIZEY;
}

void describe_target(level_type *level, int x, int y)
{
    if (_levmonster *m = istheremonster(level, x, y)) {
        char name[MONSTER_NAMESIZE];
        monster_sprintf(name, sizeof name, m, true, false);
        msg.vnewmsg(C_RED, "Target = %s.", name);
        return;
    }
    const long items = inv_countitems(&level->items, -1, x, y, false);
    if (items == 0) {
        if (x == player.x && y == player.y) {
            msg.newmsg("Target = yourself.", C_WHITE);
        } else {
            const levelsquare *sq = level_square(level, x, y);
            msg.vnewmsg(C_WHITE, "%s (no target).", terrain_name(sq ? sq->type : static_cast<uint16_t>(TER_DARK)));
        }
    } else if (items == 1) {
        if (invnode *n = giveiteminfo(level, x, y))
            item_printinfo(&n->item, item_calcweight(&n->item), n->count, "Target =");
    } else {
        msg.newmsg("Target = a pile of items.", C_WHITE);
    }
}

void show_help(level_type *level)
{
    bool shown = chdir_tohelpdir();
    if (shown)
        shown = viewfile("missile.txt");
    // Redrawn whether or not the page could be shown, because the game screen must be back before
    // aiming goes on.
    do_redraw(level);
    if (!shown)
        msg.newmsg("Can't display missile/ranged help", C_LRED);
    msg.newmsg(text_targetting, C_WHITE);
}

} // namespace

char decidelinechar(int x1, int y1, int x2, int y2)
{
    // Rows grow downwards, so a step with equal signs, such as right and down, is a backslash and
    // one with opposite signs a slash. Two equal points have dy 0 and give a dash.
    const int dx = sign(x2 - x1), dy = sign(y2 - y1);
    if (dy == 0)
        return '-';
    if (dx == 0)
        return '|';
    return dx == dy ? '\\' : '/';
}

namespace {

// A Bresenham walk that includes both end squares. True means the callback stopped it; reaching
// the target and being blocked both return false, so the caller has to read flight_x and flight_y
// to tell where it ended.
bool fly(level_type *level, int ch, int delay, bool showplayer_after, int x1, int y1, int x2, int y2,
         line_callback callback, _levmonster *creature, int value)
{
    const int sx = sign(x2 - x1), sy = sign(y2 - y1);
    const int ax = 2 * std::abs(x2 - x1), ay = 2 * std::abs(y2 - y1);
    // A zero low byte asks for line characters that follow the direction of each step; anything
    // else is drawn unchanged on each square. The colour bits are kept either way.
    const bool lines = (ch & 0xFF) == 0;
    const int colour = ch & 0xFF00;
    int c = lines ? (colour | decidelinechar(x1, y1, x2, y2)) : ch;
    int x = x1, y = y1;
    if (ay < ax) {
        // Distances are doubled so that the error term stays whole. From (0,0) to (4,2), ax is 8,
        // ay is 4 and e starts at 0, giving the squares (1,1), (2,1), (3,2) and (4,2).
        int e = ay - ax / 2;
        for (;;) {
            if (visit(level, c, delay, showplayer_after, x, y, callback, creature, value))
                return true;
            // Tested after the visit and before the step, so the target square is visited too and
            // the walk doesn't pass it.
            if (x == x2)
                return false;
            const int px = x, py = y;
            if (e >= 0) {
                y += sy;
                e -= ax;
            }
            x += sx;
            e += ay;
            // Tested before the next visit, so a wall is neither drawn nor given to the callback,
            // and the recorded flight square stays in front of it.
            if (!ispassable(level, x, y))
                return false;
            if (lines)
                c = colour | decidelinechar(px, py, x, y);
        }
    }
    // Steep lines step along y. Exact diagonals come here as well: for (0,0) to (2,2) e is 2
    // before each step, so x moves every time. Two equal points visit one square and stop at the y
    // test.
    int e = ax - ay / 2;
    for (;;) {
        if (visit(level, c, delay, showplayer_after, x, y, callback, creature, value))
            return true;
        if (y == y2)
            return false;
        const int px = x, py = y;
        if (e >= 0) {
            x += sx;
            e -= ay;
        }
        y += sy;
        e += ax;
        if (!ispassable(level, x, y))
            return false;
        if (lines)
            c = colour | decidelinechar(px, py, x, y);
    }
}

} // namespace

bool ranged_line(level_type *level, int ch, int delay, bool showplayer_after, int x1, int y1, int x2, int y2,
                 line_callback callback, _levmonster *creature, int value)
{
    if (!level)
        return false;
    const bool stopped = fly(level, ch, delay, showplayer_after, x1, y1, x2, y2, callback, creature, value);
    // Without a delay, visit doesn't refresh the screen, so it is brought up to date once here,
    // with the player redrawn if asked.
    if (!delay) {
        if (showplayer_after)
            showplayer(level);
        else
            my_refresh();
    }
    return stopped;
}

namespace {

// The square aimed at, marked over the game screen.
struct target_mark {
    level_type *level;
    int x, y;
};

// The line to the target when asked for, the mark on it and the cursor there.
void draw_target_mark(const target_mark &mark)
{
    if (CONFIGVARS.TARGETLINE) {
        // With no callback nothing can stop the line but a wall, and the zero character selects
        // line drawing. The mark below is drawn afterwards so that it covers the end of the line.
        ranged_line(mark.level, 0, 0, false, player.x, player.y, mark.x, mark.y, nullptr, nullptr, 0);
        // The line starts on the player's own square: he stays in sight while aiming.
        draw_at(player.x, player.y, (player.pcolor << 8) | '@');
    }
    draw_at(mark.x, mark.y, (C_LRED << 8) | 'X');
    int col, row;
    if (map_to_screen(mark.x, mark.y, &col, &row))
        my_gotoxy(col, row);
}

// After a resize to another size: the game screen again, with the mark on it.
void redraw_target(void *context)
{
    // The aiming page is still open while the help page is up, and then the game screen must not
    // be painted over it.
    if (!game_screen_showing())
        return;
    const target_mark &mark = *static_cast<const target_mark *>(context);
    do_redraw(mark.level);
    draw_target_mark(mark);
}

} // namespace

// Takes the first creature in view whose place in the level's list comes after `after`; distance
// isn't compared here. Passing -1 starts from the head of the list. When none is found, the result
// is -1 and x and y keep their values.
int target_nearest(level_type *level, int *x, int *y, int after)
{
    if (!level)
        return -1;
    int index = 0;
    for (const _levmonster *m = level->monsters; m; m = m->next, index++) {
        if (index <= after)
            continue;
        const levelsquare *sq = level_square(level, m->x, m->y);
        if (sq && (sq->flags & SQ_INVIEW)) {
            *x = m->x;
            *y = m->y;
            return index;
        }
    }
    return -1;
}

bool ranged_gettarget(level_type *level, int *sx, int *sy, int *tx, int *ty)
{
    if (!level)
        return false;
    int x = player.x, y = player.y;
    // With nobody in view, x and y stay on the player and `current` is -1, so aiming starts on the
    // player's own square.
    int current = target_nearest(level, &x, &y, -1);
    msg.newmsg(text_targetting, C_WHITE);
    target_mark mark{level, x, y};
    screen_page page{redraw_target, &mark, nullptr};
    screen_open_page(page);
    // A preset key lets the first pass fill in the results, draw the mark and describe the target
    // before any key is waited for. The confirming branch relies on this, because tx and ty are
    // set only in the drawing part.
    int key = '5';
    for (;;) {
        if (key == KEY_ESC || key == 'q' || key == 'Q') {
            // The page holds a pointer to the local mark, so it must be closed on each way out of
            // this function.
            screen_close_page(page);
            showplayer(level);
            return false;
        }
        if (key == 't' || key == 'T' || key == ' ' || is_enter_key(key)) {
            screen_close_page(page);
            // A resize may have moved the map window since the target was shown.
            *sx = window_col(x);
            *sy = window_row(y);
            return true;
        }
        if (key == 'n' || key == 'N') {
            int nx = x, ny = y;
            int next = target_nearest(level, &nx, &ny, current);
            // Past the end of the list the search starts over from its head, so repeated presses
            // cycle through the visible creatures. With just one in view, this finds the same one
            // again.
            if (next < 0)
                next = target_nearest(level, &nx, &ny, -1);
            if (next >= 0) {
                current = next;
                x = nx;
                y = ny;
            }
        } else if (key == '?' || key == 'h' || key == 'H') {
            show_help(level);
        } else if (const int dir = key_direction(key)) {
            int nx = x + move_dx[dir], ny = y + move_dy[dir];
            // Each axis is checked by itself, so a diagonal step at the right edge loses its x
            // part and slides along the edge instead of being refused whole.
            if (!in_window(window_col(nx), window_row(y)))
                nx = x;
            if (!in_window(window_col(x), window_row(ny)))
                ny = y;
            const levelsquare *sq = level_square(level, nx, ny);
            // The cursor moves only onto squares in view; otherwise the old target stays and is
            // simply drawn again.
            if (sq && (sq->flags & SQ_INVIEW)) {
                x = nx;
                y = ny;
            }
        }
        *sx = window_col(x);
        *sy = window_row(y);
        *tx = x;
        *ty = y;
        showplayer(level);
        // The redraw function reads this mark, so it has to follow the cursor, or a resize would
        // show the former target.
        mark.x = x;
        mark.y = y;
        draw_target_mark(mark);
        describe_target(level, x, y);
        msg.notice();
        int col, row;
        if (map_to_screen(x, y, &col, &row))
            my_gotoxy(col, row);
        key = my_getch();
        msg.update();
    }
}

bool get_rangedskill(_levmonster *shooter, int *group, int *number)
{
    _Tequipslot *slots = slots_of(shooter);
    const invnode *missile = slots[EQ_MISSILES].item;
    if (!missile) {
        if (!shooter)
            msg.newmsg("You don't have any missiles readied!", C_WHITE);
        return false;
    }
    const invnode *launcher = nullptr;
    if (slots[EQ_RIGHTHAND].item && slots[EQ_RIGHTHAND].item->item.category == CAT_MISSILEWEAPON)
        launcher = slots[EQ_RIGHTHAND].item;
    // Checked second, so a launcher in the left hand wins when both hands hold one.
    if (slots[EQ_LEFTHAND].item && slots[EQ_LEFTHAND].item->item.category == CAT_MISSILEWEAPON)
        launcher = slots[EQ_LEFTHAND].item;
    // Anything that isn't ammunition gives type 0, so its own type number can't be mistaken for an
    // arrow or a bolt in the tests below.
    const uint32_t ammo = missile->item.category == CAT_AMMO ? missile->item.type : 0;
    // A reference, so the choice below is stored in the shooter. ranged_checkhit_player reads it
    // there for the damage, which is why this function has to run before each shot. Without a
    // matching pair of launcher and ammunition the shot is a throw at -2.
    int16_t &bonus = shooter ? shooter->rangedbonus : player.rangedbonus;
    *group = SKILLGROUP_WEAPON;
    if (launcher && launcher->item.type == WPN_BOW && ammo == WPN_ARROW) {
        *number = SKW_BOWS;
        bonus = launcher->item.mbonus;
    } else if (launcher && launcher->item.type == WPN_CROSSBOW && ammo == WPN_BOLT) {
        *number = SKW_CROSSBOWS;
        bonus = launcher->item.mbonus;
    } else {
        *number = SKW_THROWING;
        bonus = -2;
    }
    return true;
}

bool ready_newmissile(_Sinventory *inv, _Tequipslot *slots, int category, uint32_t type)
{
    if (!inv || !slots)
        return false;
    // A readied missile stays; taking another would leave the first one in the slot's name only.
    if (slots[EQ_MISSILES].item)
        return true;
    for (invnode *n = inv->first; n; n = n->next) {
        // Items worn or wielded are not thrown by accident, nor goods not paid for: they
        // could not be readied by hand either.
        if (n->slot >= 0 || (n->item.flags & ITEM_UNPAID) || n->item.category != category || n->item.type != type)
            continue;
        // One piece is split from the pile and takes the slot, so the rest stays in the pack. If
        // no piece can be had, the slot is left empty and false is returned.
        invnode *one = inv_splitpile(inv, n);
        if (!one)
            return false;
        one->slot = EQ_MISSILES;
        slots[EQ_MISSILES].used = 1;
        slots[EQ_MISSILES].item = one;
        return true;
    }
    return false;
}

int missile_damage(const _Sitemdata &missile, int rangedbonus)
{
    // The sum is made in int and limited before it is narrowed: 32760 + 100 becomes 32767 instead
    // of wrapping to a negative bonus.
    const int bonus = clamp_to(missile.mdice[1] + rangedbonus, -32768, 32767);
    return throwdice(missile.mdice[0], missile.mdice[1], static_cast<int16_t>(bonus));
}

// Called by the line walker for each square. False lets the missile fly on, after an empty square
// as after a missed roll; true means it struck and has been dropped, so the caller mustn't drop it
// again.
bool ranged_checkhit_player(level_type *level, _levmonster *shooter, int x, int y, bool inview, int skill)
{
    if (!level)
        return false;
    const invnode *node = slots_of(shooter)[EQ_MISSILES].item;
    if (!node)
        return false; // nothing left in flight
    // Calls for the player's own shot have a null shooter, so the player can't be the victim of
    // it.
    const bool player_victim = shooter && x == player.x && y == player.y;
    if (!player_victim) {
        const int ox = shooter ? shooter->x : player.x, oy = shooter ? shooter->y : player.y;
        // The walk begins on the shooter's own square, which would otherwise be the first thing to
        // be hit.
        if (x == ox && y == oy)
            return false;
    }
    // From here on a null victim means the player, as random_bodypart and damage_issue expect.
    _levmonster *victim = player_victim ? nullptr : istheremonster(level, x, y);
    if (!player_victim && !victim)
        return false;
    // Drawn before the roll because the miss message names the part as well.
    const int part = random_bodypart(victim);
    const _Sitemdata &missile = node->item;
    char text[2 * MONSTER_NAMESIZE];
    char name[MONSTER_NAMESIZE];
    if (!shooter) {
        monster_sprintf(name, sizeof name, victim, false, true);
        std::snprintf(text, sizeof text, "Your %s hits %s!", missile.name, name);
    } else if (player_victim) {
        std::snprintf(text, sizeof text, "%s hits your %s!", missile.name, body_parts[part].name);
        capitalise(text);
    } else {
        monster_sprintf(name, sizeof name, victim, false, true);
        std::snprintf(text, sizeof text, "%s hits %s!", missile.name, name);
        capitalise(text);
    }
    // The roll runs from 1 to 100, so a skill of 35 hits on 1 to 35 and a skill of 0 doesn't hit
    // at all. The same skill is used against each creature along the line.
    if (throwdice(1, 100, 0) > skill) {
        if (player_victim)
            msg.vnewmsg(C_WHITE, "%s %.40s misses your %s.", one_of(missile.name, 40, true), missile.name,
                        body_parts[part].name);
        return false;
    }
    const int16_t bonus = shooter ? shooter->rangedbonus : player.rangedbonus;
    const int damage = missile_damage(missile, bonus);
    if (player_victim) {
        msg.newmsg(text, C_WHITE);
        // The end of the game names the archer, not whoever struck before.
        char killer[MONSTER_NAMESIZE];
        monster_sprintf(killer, sizeof killer, shooter, false, false);
        std::snprintf(player_killer, sizeof player_killer, "%s", killer);
        // A result below 1 means the victim died, and the killer gets its reward; a null victim in
        // the experience call again stands for the player.
        if (damage_issue(level, nullptr, shooter, DAMAGE_PLAIN, static_cast<int16_t>(damage), static_cast<uint16_t>(part), nullptr) < 1)
            monster_gainedexperience(level, shooter, nullptr);
    } else {
        if (inview)
            msg.newmsg(text, C_WHITE);
        if (damage_issue(level, victim, shooter, DAMAGE_PLAIN, static_cast<int16_t>(damage), static_cast<uint16_t>(part), nullptr) < 1) {
            if (!shooter)
                player_killedmonster(victim);
            else
                monster_gainedexperience(level, shooter, victim);
        }
    }
    // Dropped last, because `missile` refers into the node that this hands over to the floor.
    drop_missile(level, shooter, x, y);
    return true;
}

void player_rangedattack()
{
    level_type *level = c_level;
    if (!level)
        return;
    int group, number;
    if (!get_rangedskill(nullptr, &group, &number))
        return;
    int sx, sy, tx, ty;
    // Giving up at the cursor returns before the timer is touched, so it costs no time.
    if (!ranged_gettarget(level, &sx, &sy, &tx, &ty)) {
        msg.newmsg("No target selected.", C_WHITE);
        return;
    }
    showplayer(level);
    const invnode *node = player.equip[EQ_MISSILES].item;
    if (!node)
        return;
    // Kind, bonus flag and debt are copied before the flight, because the node leaves the slot
    // during it and these are needed afterwards.
    const int category = node->item.category;
    const uint32_t type = node->item.type;
    const bool bonus = node->item.flags & ITEM_BONUS;
    // A bag of a shop's goods thrown leaves the pack as one dropped does, its debt with it.
    const uint32_t owed = inv_unpaidprice(node);
    int skill = skill_check(player.skills, group, number);
    // An unskilled player still gets a small chance, from 1 to 6 percent. Creatures get no such
    // draw in monster_rangedattack.
    if (skill == 0)
        skill = 1 + RANDU(6);
    msg.vnewmsg(C_WHITE, "Skill value is %d!", skill);
    int ch = 0;
    if (category == CAT_AMMO) {
        // With just a colour set, the low byte is 0 and ammunition flies as line characters along
        // its path. Other things fly as their category's symbol in the colour of their material.
        ch = C_LWHITE << 8;
    } else {
        const _Tcategory *cat = item_category(category);
        const _Tmaterial *mat = item_material(node->item.material);
        ch = ((mat ? mat->color : static_cast<int>(C_WHITE)) << 8) | static_cast<unsigned char>(cat ? cat->symbol : '*');
    }
    hidecursor();
    const bool hit = ranged_line(level, ch, missile_delay, true, player.x, player.y, tx, ty, ranged_checkhit_player,
                                 nullptr, skill);
    showcursor();
    if (!hit) {
        msg.newmsg("You missed everything.", C_WHITE);
        // On a hit the callback has already dropped the missile at its victim, so this is for the
        // miss alone; dropping in both cases would cost a second one.
        drop_missile(level, nullptr, flight_x, flight_y);
    }
    // Stops at 0, so an item that cost more than the remaining debt can't turn it around.
    player.debt = player.debt > owed ? player.debt - owed : 0;
    if (!ready_newmissile(&player.inv, player.equip, category, type))
        msg.newmsg("You've run out of missiles.", C_WHITE);
    // A thrown bonus item no longer lends its attributes; the next one readied may.
    const invnode *next = player.equip[EQ_MISSILES].item;
    if (bonus || (next && (next->item.flags & ITEM_BONUS))) {
        calculate_itembonus(nullptr);
        GAME_NOTIFYFLAGS |= NOTIFY_ALLSTATUS;
    }
    // A thrown light is gone from the slot as if taken off; the next one readied burns, and
    // so do the lights still held or worn.
    if (category == CAT_LIGHT)
        player.light = player_equippedlight();
    // Charged for hits and misses alike. A higher or lower speed and the chosen tactic change the
    // cost through calc_time.
    player.timer = static_cast<int16_t>(player.timer - calc_time(get_stat(&player.stats[STAT_SPD]), SHOT_TIME, player.tactic));
}

int monster_rangedattack(level_type *level, _levmonster *m)
{
    if (!level || !m || !(m->info.status & ST_HOSTILE))
        return 0;
    int group, number;
    if (!get_rangedskill(m, &group, &number))
        return 0;
    // Not null, because get_rangedskill returned true only after finding a missile here. Kind and
    // type are kept for readying the next one once this node is gone.
    const invnode *node = m->equip[EQ_MISSILES].item;
    const int category = node->item.category;
    const uint32_t type = node->item.type;
    int cost = 0;
    // A null target stands for the player, and shots are fired at nobody else here.
    if (!m->target) {
        const int skill = skill_check(m->skills, group, number);
        // Out of sight or beyond the range of 10 no shot is fired, and the returned cost stays 0.
        if (cansee(level, m->x, m->y, player.x, player.y, SHOT_RANGE, true) > 0) {
            hidecursor();
            const bool hit = ranged_line(level, 0, missile_delay, true, m->x, m->y, player.x, player.y,
                                         ranged_checkhit_player, m, skill);
            showcursor();
            cost = calc_time(get_stat(&m->stat[STAT_SPD]), SHOT_TIME, m->tactic);
            if (!hit)
                drop_missile(level, m, flight_x, flight_y);
        }
    }
    // Runs even when no shot was fired; the missile still in the slot then makes it return at once
    // without taking another.
    ready_newmissile(&m->inv, m->equip, category, type);
    return cost;
}
