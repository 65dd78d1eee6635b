// Casting: the target choice, the mana, and the effect of each spell.
#include "creatures/spell_cast.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/colour.h"
#include "core/base/direction.h"
#include "core/base/globals.h"
#include "core/base/table.h"
#include "core/base/words.h"
#include "creatures/state/conditions.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/path.h"
#include "creatures/state/spells.h"
#include "items/itemlist.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "items/state/scrolls.h"
#include "player/actions.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/display.h"
#include "world/items_upkeep.h"
#include "world/state/level.h"
#include "world/state/vision_terrain.h"
#include "world/turn.h"
#include "world/vision.h"

namespace {

// Casts a spell, given by number and strength, for the player. spell_zap finds the spell, gets a
// target from the map cursor, a direction or the pack, takes the mana and calls the effect through
// a table indexed by spell. The target travels in one Ttarget: item spells read its item pointer,
// the others its square, so what is filled in depends on how it was chosen. An effect that returns
// false makes spell_zap report a failure, but the mana stays spent. While the map cursor is open,
// a screen page redraws the map and the mark after a resize.
constexpr int KEY_ESC = 27;
// Enough draws to find an open square on any level that has a few; a level without one
// must not hang the game.
constexpr int RANDOM_TRIES = 100000;

// The strength must exceed the spell's entry, not just reach it: an entry of 2 is refused at
// strength 2 and offered at strength 3.
bool offered(int value, int strength)
{
    return value > 0 && value < strength;
}

bool occupied(level_type *level, int x, int y)
{
    return (x == player.x && y == player.y) || istheremonster(level, x, y);
}

// A random open square nobody stands on: two never share a square.
void free_randomcoord(level_type *level, int16_t *x, int16_t *y)
{
    for (int k = 0; k < RANDOM_TRIES; k++) {
        set_randomcoord(level, x, y);
        if (!occupied(level, *x, *y))
            return;
    }
}

const char *plural(const invnode *node)
{
    return node->count >= 2 ? "s" : "";
}

// What each spell does once its target is chosen and paid for; the player is the caster.
using spell_effect = bool (*)(level_type *level, Ttarget *target, int strength);

// The lambdas bring effects with different parameters to one signature, and pass a null caster,
// which stands for the player.
constexpr keyed_row<spell_effect> spell_effect_rows[] = {
    {SPELL_TELEPORT, [](level_type *l, Ttarget *t, int s) { return spell_teleport(l, nullptr, t, s); }},
    {SPELL_IDENTIFY, [](level_type *l, Ttarget *t, int s) { return spell_identify(l, t, s); }},
    {SPELL_BLESS, [](level_type *l, Ttarget *t, int s) { return spell_bless(l, nullptr, t, s); }},
    {SPELL_CURSE, [](level_type *l, Ttarget *t, int s) { return spell_curse(l, nullptr, t, s); }},
    {SPELL_UNCURSE, [](level_type *l, Ttarget *t, int s) { return spell_uncurse(l, nullptr, t, s); }},
    {SPELL_CONFUZE, [](level_type *l, Ttarget *t, int s) { return spell_confuze(l, t, s); }},
    {SPELL_MAGICMAP, [](level_type *l, Ttarget *, int s) { return spell_magicmap(l, nullptr, s); }},
};
// Healing has no effect of its own: casting it is refused as an unknown spell, after its mana.
constexpr auto spell_effects = sparse_table<spell_effect_rows, SPELL_END>(nullptr);

// The square aimed at once the aim has moved, and where its mark is on the screen.
struct aim_mark {
    level_type *level;
    int x = 0, y = 0;
    // False until a first square is accepted; before that x and y hold no aim.
    bool aimed = false;
    // Screen position from the last draw_aim_mark, to be used only while onscreen is true.
    int col = 0, row = 0;
    bool onscreen = false;
};

// Works out the screen position anew on each call, because the map window may have moved since the
// last one. Before the first aim it draws nothing and clears onscreen.
void draw_aim_mark(aim_mark &mark)
{
    mark.onscreen = mark.aimed && map_to_screen(mark.x, mark.y, &mark.col, &mark.row);
    if (mark.onscreen) {
        my_gotoxy(mark.col, mark.row);
        my_cputch('*', C_LRED);
    }
}

// After a resize to another size: the game screen again, with the mark and the cursor on it.
void redraw_aim(void *context)
{
    if (!game_screen_showing())
        return;
    // The context is the aim_mark that player_gettarget put into its page.
    aim_mark &mark = *static_cast<aim_mark *>(context);
    do_redraw(mark.level);
    draw_aim_mark(mark);
    // Drawing the mark moves the cursor on, so it is set back onto the marked square.
    if (mark.onscreen)
        my_gotoxy(mark.col, mark.row);
}

} // namespace

// Draws coordinates over the whole level and rejects squares without SQ_OPEN. It does not look at
// who stands there; free_randomcoord adds that check for creatures and the player.
void set_randomcoord(level_type *level, int16_t *x, int16_t *y)
{
    if (!level || level->sizex <= 0 || level->sizey <= 0)
        return;
    for (int k = 0; k < RANDOM_TRIES; k++) {
        const int nx = RANDU(static_cast<uint16_t>(level->sizex));
        const int ny = RANDU(static_cast<uint16_t>(level->sizey));
        const levelsquare *sq = level_square(level, nx, ny);
        if (sq && (sq->flags & SQ_OPEN)) {
            *x = static_cast<int16_t>(nx);
            *y = static_cast<int16_t>(ny);
            return;
        }
    }
}

// Moves a cursor over the map in window coordinates and turns each position into a level square
// relative to the player. The target is rewritten at each accepted step, so the one under the mark
// when the loop ends is the choice. ESC, space and ENTER all end it the same way: ESC keeps the
// last target too.
void player_gettarget(level_type *level, Ttarget *target, const Tspell *s)
{
    *target = {};
    if (!level || !s)
        return;
    msg.newmsg("Use movement keys for target, quit with ESC or ENTER.", C_WHITE);
    msg.notice();
    int wc = player.scrx, wr = player.scry;
    aim_mark mark{level};
    // The page points at the local mark, so it has to be closed before this function returns. The
    // loop is therefore left by break, never by return.
    screen_page page{redraw_aim, &mark, nullptr};
    screen_open_page(page);
    for (;;) {
        const int key = my_getch();
        // A resize may have moved the map window: the mark keeps its square.
        if (mark.aimed) {
            // With the player on level column 25 shown at screen column 40, a mark on level column
            // 30 belongs at 30 - 25 + 40 = 45. The clamp keeps it inside the map window.
            wc = clamp_to(mark.x - player.x + player.scrx, 1, MAPWIN_SIZEX);
            wr = clamp_to(mark.y - player.y + player.scry, 1, MAPWIN_SIZEY);
        }
        msg.update();
        if (key == KEY_ESC || key == ' ' || is_enter_key(key))
            break;
        const int dir = key_direction(key);
        if (!dir)
            continue;
        // The step is taken on the screen first, then converted back: screen column 46 with the
        // player at 40 and level column 25 gives x = 31. At the window's edge the clamp holds the
        // cursor in place.
        const int nc = clamp_to(wc + move_dx[dir], 1, MAPWIN_SIZEX), nr = clamp_to(wr + move_dy[dir], 1, MAPWIN_SIZEY);
        const int x = nc - player.scrx + player.x, y = nr - player.scry + player.y;
        // Squares off the level or out of view are refused before wc and wr change, so the cursor
        // stays where it was and cannot cross unseen squares.
        const levelsquare *sq = level_square(level, x, y);
        if (!sq || !(sq->flags & SQ_INVIEW))
            continue;
        wc = nc;
        wr = nr;
        // Comes before draw_aim_mark, so that nothing it paints can cover the new mark.
        showplayer(level);
        mark.x = x;
        mark.y = y;
        mark.aimed = true;
        draw_aim_mark(mark);
        if (_levmonster *m = istheremonster(level, x, y)) {
            // A negative entry forbids this kind of target. The refusal also empties the target,
            // or the square aimed at before would still be chosen.
            if (s->monstertarget >= 0) {
                *target = {nullptr, static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
                char name[MONSTER_NAMESIZE];
                monster_sprintf(name, sizeof name, m, true, false);
                msg.vnewmsg(C_RED, "Target = %s.", name);
            } else {
                *target = {};
                msg.newmsg("Monster targetting not allowed.", C_RED);
            }
        } else if (x == player.x && y == player.y) {
            // Before the items under him: the spell takes the player, not his square's items.
            *target = {};
            if (s->selftarget >= 0) {
                *target = {nullptr, static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
                msg.newmsg("Target = yourself.", C_WHITE);
            } else {
                msg.newmsg("Self targetting not allowed.", C_RED);
            }
        } else if (const long items = inv_countitems(&level->items, -1, x, y, false)) {
            *target = {};
            if (s->itemtarget >= 0) {
                *target = {nullptr, static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
                invnode *n = giveiteminfo(level, x, y);
                if (items == 1 && n)
                    item_printinfo(&n->item, item_calcweight(&n->item), n->count, "Target =");
                else
                    msg.newmsg("Target = a pile of items.", C_WHITE);
            } else {
                msg.newmsg("Item targetting not allowed.", C_RED);
            }
        } else {
            // What was aimed at before is no longer under the cursor.
            *target = {};
            msg.vnewmsg(C_WHITE, "%s (no target).", terrain_name(sq->type));
        }
        msg.notice();
        // The messages above may have moved the cursor, so it goes back to the mark while the next
        // key is awaited.
        if (mark.onscreen)
            my_gotoxy(mark.col, mark.row);
    }
    screen_close_page(page);
    msg.update();
    showplayer(level);
}

// The target is settled before the mana, so giving up costs nothing. False is returned for an
// unknown spell, no target or too little mana; from the moment the mana is paid the result is
// true.
bool spell_zap(level_type *level, int spell, int strength, bool free)
{
    if (!level || spell < 0 || spell >= SPELL_END) {
        msg.vnewmsg(C_LRED, "Error! Trying to zap an unknown spell %d.", spell);
        return false;
    }
    const Tspell &s = list_spells[spell];
    Ttarget target{};
    // A spell with all five entries negative asks nothing and runs with an empty target.
    const bool needs_target = s.selftarget >= 0 || s.monstertarget >= 0 || s.itemtarget >= 0 ||
                              s.invtarget >= 0 || s.dirtarget >= 0;
    if (needs_target) {
        // All three choices together make 21 + 9 + 6 + 6 + 2 = 44 characters, which leaves room in
        // the buffer. An added choice has to fit here, and in choices along with its closing null.
        char prompt[80] = "Which type of target,";
        char choices[4] = {};
        int n = 0;
        if (offered(s.selftarget, strength) || offered(s.monstertarget, strength) || offered(s.itemtarget, strength)) {
            std::strcat(prompt, " [T]arget");
            choices[n++] = 't';
        }
        if (offered(s.dirtarget, strength)) {
            std::strcat(prompt, " [D]ir");
            choices[n++] = 'd';
        }
        if (offered(s.invtarget, strength)) {
            std::strcat(prompt, " [I]nv");
            choices[n++] = 'i';
        }
        // A single offered kind is taken without a question.
        int choice = n == 1 ? choices[0] : 't';
        if (n >= 2) {
            std::strcat(prompt, "? ");
            for (;;) {
                msg.newmsg(prompt, C_WHITE);
                msg.notice();
                const int key = std::tolower(my_getch() & 0xFF);
                msg.update();
                if (key == KEY_ESC) {
                    choice = 0;
                    break;
                }
                // strchr also finds the closing null, so a key of 0 would pass as a choice without
                // the second test.
                if (std::strchr(choices, key) && key) {
                    choice = key;
                    break;
                }
                msg.newmsg("Not a valid choice!", C_RED);
            }
        }
        if (choice == 0) {
            // Given up at the question: no target.
        } else if (choice == 'd') {
            // The target is the neighbouring square plus the direction itself: from (10, 7) a step
            // of (1, 0) gives (11, 7).
            const int d = dir_askdir("Cast into", true);
            if (is_direction(d))
                target = {nullptr, static_cast<int16_t>(player.x + move_dx[d]),
                          static_cast<int16_t>(player.y + move_dy[d]), static_cast<uint8_t>(d)};
        } else if (choice == 'i') {
            // Leaving the list without a choice gives a null item, which target_chosen below
            // treats as no target.
            target.item = inv_listitems(&player.inv, "Target to which item?", -1, -1, -1);
            // What the spell does to it, and what is asked next, is seen over the map.
            game_noticeevents(level);
        } else if (offered(s.selftarget, strength) && (s.monstertarget < 0 || s.monstertarget > strength) &&
                   (s.itemtarget < 0 || s.itemtarget > strength)) {
            // The spell reaches the player but its monster and item entries are negative or above
            // the strength, so the map cursor is not needed. Entries of self 1, monster 5 and item
            // -1 at strength 3 end here.
            target = {nullptr, player.x, player.y, 0};
        } else {
            player_gettarget(level, &target, &s);
        }
        if (!target_chosen(target)) {
            msg.newmsg("No target selected.", C_YELLOW);
            return false;
        }
    }
    if (!free) {
        if (player.sp < s.cost) {
            msg.newmsg("You don't have enough mana.", C_RED);
            return false;
        }
        // Paid before the effect runs; a spell that fails is not refunded.
        player.sp = static_cast<int16_t>(player.sp - s.cost);
        GAME_NOTIFYFLAGS |= NOTIFY_HP;
    }
    bool done = false;
    // The range check at the top keeps this index inside the table. A spell without a row leaves
    // done false, so the failure message follows the error.
    if (const spell_effect effect = spell_effects[spell])
        done = effect(level, &target, strength);
    else
        msg.vnewmsg(C_LRED, "Error! Trying to zap an unknown spell %d.", spell);
    if (!done)
        msg.newmsg("Spell failed!", C_RED);
    return true;
}

// Moves what is on the target square, looking for the player first, then a monster, then items,
// and stopping at the first kind found. An empty square moves nothing but still counts as success.
bool spell_teleport(level_type *level, _levmonster *caster, Ttarget *target, int strength)
{
    (void)caster;
    (void)strength;
    if (!level || !target)
        return true;
    int16_t x = player.x, y = player.y;
    free_randomcoord(level, &x, &y);
    const int tx = target->x, ty = target->y;
    if (tx == player.x && ty == player.y) {
        msg.newmsg("You're displaced by strange forces.", C_GREEN);
        player.x = x;
        player.y = y;
        // The map window moves along, because the new square may lie outside the part shown so
        // far.
        place_window(level, x - MAPWIN_MARGIN, y - MAPWIN_MARGIN);
        GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
        return true;
    }
    if (_levmonster *m = istheremonster(level, tx, ty)) {
        char name[MONSTER_NAMESIZE];
        monster_sprintf(name, sizeof name, m, true, true);
        // The departure is reported for the old square before the position changes, the arrival
        // further down for the new one.
        msg.vnewdist(level, tx, ty, C_CYAN, C_CYAN, "You hear a distant \"swoosh\"-sound.", "%s disappears.", name);
        m->x = x;
        m->y = y;
        // Its walk path started where it stood: followed from here, it would step across the
        // level. It walks to the same end from where it is now.
        if (m->path) {
            const _pathnode *end = m->path;
            while (end->next)
                end = end->next;
            // The end is copied out first, since path_clear drops the nodes it is read from.
            const int ex = end->pos.x, ey = end->pos.y;
            path_clear(&m->path);
            m->path = path_findroute(level, x, y, ex, ey);
        }
        monster_sprintf(name, sizeof name, m, true, true);
        msg.vnewdist(level, x, y, C_CYAN, C_CYAN, "You hear a distant \"Zap!\".", "%s appears in your sight.", name);
        return true;
    }
    // The piles are collected before any of them moves. Each then gets a draw of its own, so items
    // from one square scatter over the level.
    std::vector<invnode *> piles;
    for (invnode *n = level->items.first; n; n = n->next)
        if (n->x == tx && n->y == ty)
            piles.push_back(n);
    for (invnode *n : piles) {
        // Starting from the old position means a pile stays where it is when no open square is
        // found. Items may land under a creature, so occupancy is not checked.
        int16_t nx = n->x, ny = n->y;
        set_randomcoord(level, &nx, &ny);
        // "A pile of torches", "an arrow": the words agree with the name.
        char what[64];
        if (n->count >= 2) {
            char plural[48];
            plural_of(n->item.name, 40, plural, sizeof plural);
            // The prefix takes 10 characters and the plural at most 47, so with the closing null
            // 58 of the 64 bytes are used.
            std::snprintf(what, sizeof what, "A pile of %s", plural);
        } else {
            std::snprintf(what, sizeof what, "%s %.40s", one_of(n->item.name, 40, true), n->item.name);
        }
        msg.vnewdist(level, tx, ty, C_CYAN, C_CYAN, "You hear a distant \"swoosh\"-sound.", "%s disappears.", what);
        n->x = nx;
        n->y = ny;
        msg.vnewdist(level, nx, ny, C_CYAN, C_CYAN, "You hear a distant \"Zap!\".", "%s appears in your sight.", what);
    }
    return true;
}

// An item that is missing or already known returns false, which spell_zap reports as a failed
// spell.
bool spell_identify(level_type *level, Ttarget *target, int strength)
{
    (void)level;
    (void)strength;
    invnode *n = target ? target->item : nullptr;
    if (!n || (n->item.flags & ITEM_KNOWN))
        return false;
    // For a scroll the shared kind becomes known as well, not just this item.
    if (n->item.category == CAT_SCROLL)
        if (_Tscroll *kind = scroll_kind(n->item.type))
            kind->flags |= SCROLL_KNOWN;
    n->item.flags |= ITEM_KNOWN;
    item_printinfo(&n->item, item_calcweight(&n->item), n->count, "This item is actually");
    return true;
}

// Moves an item one step up: a cursed one merely loses its curse, any other becomes blessed. A
// cursed item therefore needs two castings to end up blessed. The flags belong to the node, so a
// whole stack changes at once.
bool spell_bless(level_type *level, _levmonster *caster, Ttarget *target, int strength)
{
    (void)level;
    (void)caster;
    (void)strength;
    invnode *n = target ? target->item : nullptr;
    if (!n)
        return true;
    if (n->item.flags & ITEM_CURSED)
        n->item.flags &= ~ITEM_CURSED;
    else
        n->item.flags |= ITEM_BLESSED;
    msg.vnewmsg(C_LWHITE, "Your %s%s glows bright white for a moment.", n->item.name, plural(n));
    return true;
}

// Goes straight from blessed to cursed in one casting, unlike spell_bless. Clearing the blessing
// keeps the two flags from being set together.
bool spell_curse(level_type *level, _levmonster *caster, Ttarget *target, int strength)
{
    (void)level;
    (void)caster;
    (void)strength;
    invnode *n = target ? target->item : nullptr;
    if (!n)
        return true;
    n->item.flags &= ~ITEM_BLESSED;
    n->item.flags |= ITEM_CURSED;
    msg.vnewmsg(C_GRAY, "Your %s%s vibrates violently for a moment.", n->item.name, plural(n));
    return true;
}

// Takes an item back to neutral: the curse goes if there is one, otherwise a blessing is lost. It
// never adds a flag.
bool spell_uncurse(level_type *level, _levmonster *caster, Ttarget *target, int strength)
{
    (void)level;
    (void)caster;
    (void)strength;
    invnode *n = target ? target->item : nullptr;
    if (!n)
        return true;
    if (n->item.flags & ITEM_CURSED)
        n->item.flags &= ~ITEM_CURSED;
    else
        n->item.flags &= ~ITEM_BLESSED;
    msg.vnewmsg(C_LBLUE, "Your %s%s glows light blue for a moment.", n->item.name, plural(n));
    return true;
}

bool spell_confuze(level_type *level, Ttarget *target, int strength)
{
    if (!level || !target)
        return false;
    // Confusion belongs to no group, so cond_add adds the times up: two castings at strength 4
    // give 20 + 20 = 40.
    const int duration = strength * 5;
    if (target->x == player.x && target->y == player.y) {
        msg.newmsg("The world spins around you.", C_CYAN);
        cond_add(&player.conditions, COND_CONFUSED, duration);
        return true;
    }
    if (_levmonster *m = istheremonster(level, target->x, target->y)) {
        // Only the message depends on seeing the monster; the condition is added either way.
        if (monster_seen(level, m)) {
            char name[MONSTER_NAMESIZE];
            monster_sprintf(name, sizeof name, m, true, true);
            msg.vnewmsg(C_CYAN, "%s looks quite confuzed.", name);
        }
        cond_add(&m->conds, COND_CONFUSED, duration);
        return true;
    }
    // Neither the player nor a monster is on the square, so the spell fails.
    return false;
}

bool spell_magicmap(level_type *level, _levmonster *caster, int strength)
{
    (void)strength;
    if (!level || caster)
        return false;
    // The outermost rows and columns are left out: 80 columns by 25 rows are scanned as x 1 to 78
    // and y 1 to 23.
    for (int y = 1; y < level_rows(level) - 1; y++)
        for (int x = 1; x < level_cols(level) - 1; x++) {
            levelsquare &sq = level->loc[y][x];
            // Squares marked SQ_UNMAPPED, and those where sur_countall finds nothing, are passed
            // over and keep the flags they had.
            if (!(sq.flags & SQ_UNMAPPED) && sur_countall(level, x, y) > 0)
                sq.flags |= SQ_KNOWN;
        }
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    msg.newmsg("Suddenly you can remember the locations in this level.", C_WHITE);
    return true;
}
