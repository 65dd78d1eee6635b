// Commands whose work belongs to a module the game does not have yet: each
// one tells the player, and its table row takes the real handler later.
#include "core/commands.h"

#include "core/unfinished.h"
#include "creatures/missile.h"
#include "creatures/scroll_read.h"
#include "creatures/talk.h"
#include "items/itemlist.h"
#include "player/showstatus.h"

void fwd_player_equip() { unfinished("Equipment"); }
void fwd_player_showinv() { player_showinv(); }
void fwd_player_showstatus() { player_showstatus(); }
void fwd_player_changetactics() { unfinished("Tactics"); }
void fwd_player_chat() { player_chat(); }
void fwd_player_readscroll() { player_readscroll(); }
void fwd_player_opendoor() { unfinished("Opening doors"); }
void fwd_player_closedoor() { unfinished("Closing doors"); }
void fwd_player_getitem() { unfinished("Picking up items"); }
void fwd_player_dropitem() { unfinished("Dropping items"); }
void fwd_player_eat() { unfinished("Eating"); }
void fwd_player_rangedattack() { player_rangedattack(); }
void fwd_player_paybill() { unfinished("Paying bills"); }
