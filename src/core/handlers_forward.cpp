// Commands whose work belongs to a module the game does not have yet: each
// one tells the player, and its table row takes the real handler later.
#include "core/commands.h"

#include "creatures/missile.h"
#include "creatures/scroll_read.h"
#include "creatures/talk.h"
#include "items/itemlist.h"
#include "player/actions.h"
#include "player/body.h"
#include "player/showstatus.h"

void fwd_player_equip() { player_equip(); }
void fwd_player_showinv() { player_showinv(); }
void fwd_player_showstatus() { player_showstatus(); }
void fwd_player_changetactics() { player_changetactics(); }
void fwd_player_lookdir() { player_lookdir(); }
void fwd_player_chat() { player_chat(); }
void fwd_player_readscroll() { player_readscroll(); }
void fwd_player_opendoor() { player_opendoor(); }
void fwd_player_closedoor() { player_closedoor(); }
void fwd_player_getitem() { player_getitem(); }
void fwd_player_dropitem() { player_dropitem(); }
void fwd_player_eat() { player_eat(); }
void fwd_player_rangedattack() { player_rangedattack(); }
void fwd_player_paybill() { player_paybill(); }
