#pragma once
// The full-screen item list: every choice of an item goes through it.
#include <cstdint>

struct _Sinventory;
struct _playerptrlistdef;
struct invnode;

extern const char *const file_inventoryhelp;
extern const char text_defaultinv[];

// category -1: all, with the category keys; 0..20: that category (and containers).
// x, y >= 0: only the nodes on that square. The caller frees the result with inv_freemultilist.
_playerptrlistdef *inv_listitems_multi(_Sinventory *inv, const char *title, int category, bool multi, int x, int y);
invnode *inv_listitems(_Sinventory *inv, const char *title, int category, int x, int y);
_Sinventory *inv_selectsource(_Sinventory *pack, _Sinventory *ground, int x, int y, int category);
_playerptrlistdef *inv_list_changecategory(_Sinventory *inv, _playerptrlistdef *list, int key, int x, int y);
uint32_t iar_cw(const _playerptrlistdef *list);
_playerptrlistdef *inv_buildmultilist(const _playerptrlistdef *list);
void selectionheader(const char *title, int key);
void selectionprompt(uint32_t weight);

// The pack in the list, the result dropped.
void player_showinv();
