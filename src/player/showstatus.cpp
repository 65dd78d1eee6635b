/*
 * Fills the screen with the state of the body parts below BP_LIVING, two rows each, and waits for
 * one key before it returns.
 */
#include "player/showstatus.h"

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "creatures/state/races.h"
#include "player/state/player.h"
#include "ui/screen.h"
#include "ui/text.h"

void player_showstatus()
{
    my_clrscr();
    // The map has just been wiped, so a redraw is requested for later.
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    my_setcolor(C_WHITE);
    drawline(1, '-');
    my_cputs(1, "=[ Your status ]=");
    my_gotoxy(1, 2);
    my_printw("Limb status:\n");
    for (int part = 0; part < BP_LIVING; part++) {
        const _hpslot &h = player.hpslots[part];
        my_printw("%-15s", body_parts[part].name);
        my_printw(" Hp [%3d/%3d] Ac [%3d] ", h.cur, h.max, h.ac);
        my_printw(" F%03d P%03d C%03d E%03d W%03d A%03d\n%15s ", h.resist[RESIST_FIRE], h.resist[RESIST_POISON],
                  h.resist[RESIST_COLD], h.resist[RESIST_ELECTRIC], h.resist[RESIST_WATER], h.resist[RESIST_ACID], "");
        // Whether a part is usable comes from its equipment slot, not from its hit points.
        my_printw(player.equip[body_parts[part].eqslot].disabled ? "Not usable!\n" : "Condition OK!\n");
    }
    my_refresh();
    my_getch();
}
