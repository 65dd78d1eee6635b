/*
 * Draws the player's figures beside and below the map. showstatus reads GAME_NOTIFYFLAGS once and
 * redraws the parts whose bits are set; the move counter is drawn on each call, and the editor
 * line whenever editmode is on. Column lines go through clear_column, which blanks the line and
 * leaves the cursor at its start, so a print must follow directly. Parts that change the colour
 * set STATUS_COLOUR again before they end, except the editor line, which finishes the drawing.
 */
#include "world/status.h"

#include <cstdio>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "creatures/state/conditions.h"
#include "creatures/state/creature.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "ui/screen.h"
#include "world/state/level.h"
#include "world/state/vision_terrain.h"

namespace {

// The purse is shown in gold with one decimal: 123 prints as 12.3.
constexpr int COPPER_PER_GOLD = 10;

// The status column lies left of the map window; clearing it never touches the map.
void clear_column(int row)
{
    int width = SCREEN_COLS - MAPWIN_SIZEX - 1;
    my_gotoxy(1, row);
    my_setcolor(STATUS_COLOUR);
    for (int k = 0; k < width; k++)
        my_addch(' ');
    my_gotoxy(1, row);
}

const char *dungeon_name()
{
    if (player.dungeon < 0)
        return "";
    // Walks to the end row instead of indexing directly, so a number past the table gives "" and
    // not a read beyond it.
    for (int k = 0; dungeonlist[k].name; k++) {
        if (k == player.dungeon)
            return dungeonlist[k].name;
    }
    return "";
}

void show_location()
{
    int row = MAPWIN_SIZEY + 2;
    clearline(row);
    my_setcolor(STATUS_COLOUR);
    my_gotoxy(1, row);
    my_printw("%s %s (lvl %d)", player.name, player.title, player.level);

    char where[120];
    const char *levname = (player.dlevdef && player.dlevdef->name) ? player.dlevdef->name : "";
    int len = std::snprintf(where, sizeof where, "%s Lvl:%d %s", dungeon_name(), player.dlevel, levname);
    if (len < 0)
        return;
    // snprintf returns the length the full text would have had. Cut to 119, what the buffer really
    // holds, it gives the right column for text that ends at the right edge.
    if (len >= static_cast<int>(sizeof where))
        len = static_cast<int>(sizeof where) - 1;
    int col = SCREEN_COLS - len;
    if (col < 1)
        col = 1;
    my_gotoxy(col, row);
    my_printw("%s", where);
}

void show_editor_line()
{
    int row = MAPWIN_SIZEY + 4;
    clearline(row);
    my_gotoxy(1, row);
    my_setcolor(C_LRED_BLINK);
    my_printw("Edit: ");
    my_setcolor(STATUS_COLOUR);
    my_printw("%2d   = %-20s [%3d][%3d]", editerrain, terrain_name(editerrain), player.x, player.y);
    // Column 9 is the first blank after the number: "Edit: " fills columns 1 to 6 and the
    // two-digit code 7 and 8.
    my_gotoxy(9, row);
    my_cputch(terrain_symbol(editerrain), terrain_colour(editerrain));
}

} // namespace

// The exact values are tested before the range that contains them, so the order matters. 3998
// gives "C ", 3999 "N ", 6000 "N=", 11999 "L " and 12000 "L+"; negative values fall under "C ".
const char *alignment_code(int a)
{
    if (a == 0)
        return "C-";
    if (a < 3999)
        return "C ";
    if (a == 6000)
        return "N=";
    if (a < 8000)
        return "N ";
    if (a < 12000)
        return "L ";
    if (a == 12000)
        return "L+";
    return "";
}

int show_statcolor(int row, const char *label, const _statpack *stat)
{
    int value = get_stat(stat);
    clear_column(row - 1);
    my_printw("%s ", label ? label : "");
    my_printw("%2d", value);
    // Without a stat there are no modifiers to show, and the fields below must not be read.
    if (!stat)
        return value;
    // The temporary modifier comes first in the darker colour, then the permanent one in the
    // lighter; zero prints nothing. With temp 2 and perm -1 the line ends in " (+2) (-1)".
    if (stat->temp > 0) {
        my_setcolor(C_GREEN);
        my_printw(" (%+2d)", stat->temp);
    } else if (stat->temp < 0) {
        my_setcolor(C_RED);
        my_printw(" (%2d)", stat->temp);
    }
    if (stat->perm > 0) {
        my_setcolor(C_LGREEN);
        my_printw(" (%+2d)", stat->perm);
    } else if (stat->perm < 0) {
        my_setcolor(C_LRED);
        my_printw(" (%2d)", stat->perm);
    }
    my_setcolor(STATUS_COLOUR);
    return value;
}

void showstatus()
{
    const uint32_t f = GAME_NOTIFYFLAGS;
    my_setcolor(STATUS_COLOUR);
    my_gotoxy(1, 4);
    // This line is not cleared first; the padding to six places wipes the digits of a longer old
    // number.
    my_printw("Moves: %-6u", player.moves);

    if (f & NOTIFY_WEIGHT) {
        clear_column(6);
        my_printw("Wealth:");
        clear_column(7);
        my_printw("%6.1f", static_cast<double>(player.inv.money) / COPPER_PER_GOLD);
    }
    if (f & NOTIFY_EXP) {
        clear_column(8);
        my_printw("Exp: %u", player.exp);
    }
    if (f & NOTIFY_STATS) {
        static const struct {
            const char *label;
            int stat;
        } lines[9] = {
            {"Str:", STAT_STR}, {"Tgh:", STAT_TGH}, {"Dex:", STAT_DEX}, {"Con:", STAT_CON}, {"Cha:", STAT_CHA},
            {"Wis:", STAT_WIS}, {"Int:", STAT_INT}, {"Spd:", STAT_SPD}, {"Lck:", STAT_LUC},
        };
        // Screen rows 10 to 18: each line is drawn one row above the row it is given.
        for (int k = 0; k < 9; k++)
            show_statcolor(11 + k, lines[k].label, &player.stats[lines[k].stat]);
    }
    if (f & NOTIFY_HP) {
        clear_column(19);
        my_printw("Hp: %3d/%-3d", player.hp, player.maxhp);
        clear_column(20);
        my_printw("Sp: %3d/%-3d", player.sp, player.maxsp);
    }
    if (f & NOTIFY_LOCATION)
        show_location();
    if (f & NOTIFY_ALIGN) {
        my_setcolor(STATUS_COLOUR);
        my_gotoxy(SCREEN_COLS - 3, MAPWIN_SIZEY + 3);
        // Padded to two places so that an empty code still overwrites the old one.
        my_printw("%-2s", alignment_code(player.alignment));
    }
    if (f & NOTIFY_CONDITIONS)
        cond_statshow(player.conditions, MAPWIN_SIZEY + 5);
    if (editmode)
        show_editor_line();
}
