// Looking around: a cursor over the map window names what it rests on.
#include "player/look.h"

#include "core/colour.h"
#include "core/direction.h"
#include "creatures/creature.h"
#include "creatures/monster.h"
#include "items/inventory.h"
#include "items/item.h"
#include "player/player.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/display.h"
#include "world/items_upkeep.h"
#include "world/level.h"
#include "world/traps.h"
#include "world/turn.h"
#include "world/vision.h"
#include "world/vision_terrain.h"

namespace {

const char HELP[] = "Use movement keys for location, quit with ESC or ENTER.";
constexpr int KEY_ESC = 27;

// Both message rows are cleared, so nothing from an earlier message stays beside or below the help
// line.
void post_help()
{
    clearline(MSG_ROW1);
    msg.newmsg(HELP, C_WHITE);
    clearline(MSG_ROW2);
}

// The keypad direction of a key, 0 for any other key.
int key_direction(int key)
{
    if (key >= '1' && key <= '9')
        return key - '0';
    if (key == MKEY_DOWN)
        return 2;
    if (key == MKEY_UP)
        return 8;
    if (key == MKEY_LEFT)
        return 4;
    if (key == MKEY_RIGHT)
        return 6;
    return 0;
}

// The map square under a window position.
void window_to_map(int wc, int wr, int &x, int &y)
{
    // The player's own window and map positions tie the two grids together. With the player at
    // window (20, 8) and map (50, 30), window (22, 7) is map (52, 29).
    x = wc - player.scrx + player.x;
    y = wr - player.scry + player.y;
}

// Names what lies on (x, y); true when a creature stands there.
bool describe(level_type *level, int x, int y)
{
    // A creature hides the rest: items, terrain and traps under it are not mentioned.
    if (_levmonster *m = istheremonster(level, x, y)) {
        char name[MONSTER_NAMESIZE];
        monster_sprintf(name, sizeof name, m, true, false);
        msg.vnewmsg(C_RED, "%s. (More info with SPACE)", name);
        return true;
    }
    const levelsquare *sq = level_square(level, x, y);
    if (!sq)
        return false;
    const long items = inv_countitems(&level->items, -1, x, y, false);
    if (items == 0) {
        msg.vnewmsg(C_WHITE, "%s.", terrain_name(sq->type));
    } else if (items == 1) {
        invnode *n = giveiteminfo(level, x, y);
        if (n)
            item_printinfo(&n->item, item_calcweight(&n->item), n->count, "It's");
    } else {
        msg.newmsg("A pile of items.", C_WHITE);
    }
    // Added after the item or terrain line, and only for a trap already marked as seen, so looking
    // around does not give away hidden ones.
    if (sq->trap && (sq->flags & SQ_TRAPSEEN))
        msg.vnewmsg(C_LRED, "A %s trap.", trap_kind(sq->trap).name);
    return false;
}

} // namespace

void player_locationselect(level_type *level)
{
    if (!level)
        return;
    int wc = player.scrx, wr = player.scry;
    post_help();
    bool named_creature = false;
    // A made-up key that neither quits nor asks for a description, so the first pass goes straight
    // on to naming the starting square before waiting for input.
    int key = '5';
    for (;;) {
        if (key == '\n' || key == '\r' || key == KEY_ESC || key == MKEY_ENTER || key == MKEY_KPENTER)
            break;
        msg.update();
        // The cursor has not moved since the creature was named, so the same square is looked up
        // again. The map and the help line are put back after the description.
        if (key == ' ' && named_creature) {
            int x, y;
            window_to_map(wc, wr, x, y);
            monster_showdesc(istheremonster(level, x, y));
            do_redraw(level);
            post_help();
        }
        if (const int dir = key_direction(key)) {
            const int nc = wc + move_dx[dir], nr = wr + move_dy[dir];
            int x, y;
            window_to_map(nc, nr, x, y);
            const levelsquare *sq = level_square(level, x, y);
            // A step outside the window or onto an unknown square is dropped and the cursor stays
            // put. sq is tested before its flags because the position may lie off the map.
            if (nc >= 1 && nc <= MAPWIN_SIZEX && nr >= 1 && nr <= MAPWIN_SIZEY && sq && (sq->flags & SQ_KNOWN)) {
                wc = nc;
                wr = nr;
            }
        }
        // The player's redraw puts back what the cursor covered within sight; a square beyond
        // it is drawn again on its own.
        showplayer(level);
        int x, y;
        window_to_map(wc, wr, x, y);
        int col = 1, row = 1;
        const bool onscreen = map_to_screen(x, y, &col, &row);
        if (onscreen) {
            my_gotoxy(col, row);
            my_cputch('*', C_LRED);
        }
        named_creature = describe(level, x, y);
        msg.notice();
        // Naming the square printed messages, so the text cursor is put back on the marked square
        // while waiting for the key.
        if (onscreen)
            my_gotoxy(col, row);
        key = my_getch();
        // x and y still hold the square marked in this pass; the new key moves the cursor only in
        // the next one.
        const levelsquare *sq = level_square(level, x, y);
        if (onscreen && sq) {
            my_gotoxy(col, row);
            output_type(sq->type, sq->flags);
        }
    }
    msg.update();
    showplayer(level); // what stood under the cursor
}

void player_lookdir()
{
    player_locationselect(c_level);
}
