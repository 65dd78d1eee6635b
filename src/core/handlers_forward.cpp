// Commands whose work belongs to a module the game does not have yet: each
// one tells the player, and its table row takes the real handler later.
#include "core/commands.h"

#include "core/configvars.h"
#include "core/globals.h"
#include "core/unfinished.h"
#include "items/itemlist.h"
#include "player/actions.h"
#include "player/body.h"

void fwd_player_equip() { player_equip(); }
void fwd_player_showinv() { player_showinv(); }
void fwd_player_showstatus() { unfinished("Character information"); }
void fwd_player_changetactics() { player_changetactics(); }
void fwd_player_lookdir() { unfinished("Looking"); }
void fwd_player_chat() { player_chat(); }
void fwd_player_readscroll() { unfinished("Reading"); }
void fwd_player_opendoor() { player_opendoor(); }
void fwd_player_closedoor() { player_closedoor(); }
void fwd_player_getitem() { player_getitem(); }
void fwd_player_dropitem() { player_dropitem(); }
void fwd_player_eat() { player_eat(); }
void fwd_player_rangedattack() { unfinished("Throwing and shooting"); }
void fwd_player_paybill() { player_paybill(); }

// The editor only answers in cheat mode, and its other keys only while it is on,
// so a stray space or function key stays silent as it will be then.
void fwd_editor_onoff()
{
    if (CONFIGVARS.CHEAT)
        unfinished("The map editor");
}

namespace {

void editor_key()
{
    if (editmode)
        unfinished("The map editor");
}

} // namespace

void fwd_editor_nextterr() { editor_key(); }
void fwd_editor_prevterr() { editor_key(); }
void fwd_editor_drawmode() { editor_key(); }
void fwd_editor_set() { editor_key(); }
void fwd_editor_visible() { editor_key(); }
void fwd_editor_visibleoff() { editor_key(); }
void fwd_editor_clear() { editor_key(); }
void fwd_editor_save() { editor_key(); }
void fwd_editor_load() { editor_key(); }
