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
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    my_setcolor(C_WHITE);
    drawline(1, '-');
    my_cputs(1, "=[ Your status ]=");
    my_gotoxy(1, 2);
    my_printw("Limb status:\n");
    for (int part = 0; part < BP_LIVING; part++) {
        const _hpslot &h = player.hpslots[part];
        my_printw("%-15s", bodyparts[part]);
        my_printw(" Hp [%3d/%3d] Ac [%3d] ", h.cur, h.max, h.ac);
        my_printw(" F%03d P%03d C%03d E%03d W%03d A%03d\n%15s ", h.resist[0], h.resist[1], h.resist[2], h.resist[4],
                  h.resist[5], h.resist[6], "");
        my_printw(player.equip[eqslot_from_hpslot[part]].disabled ? "Not usable!\n" : "Condition OK!\n");
    }
    my_refresh();
    my_getch();
}
