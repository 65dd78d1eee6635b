#pragma once
// Floor items on a square: finding, moving, crushing; and the wear of weapons.
struct level_type;
struct invnode;
struct _Sitemdata;

invnode *giveiteminfo(level_type *level, int x, int y);
invnode *largestitem(level_type *level, int x, int y);
// 0 moved, 1 blocked by a creature, 2 blocked by terrain.
int move_item(level_type *level, invnode *node, int dir, bool checkcreatures);
void crush_items(level_type *level, int x, int y, const invnode *except);
// What a blow did to the weapon that struck it.
enum : int {
    WEAR_USABLE = 0, // still usable, or nothing that wears
    WEAR_BROKE = 1,  // broke now, the pieces stay
    WEAR_GONE = 2,   // already broken, or shattered now: nothing left to hold
};
int age_weapon(_Sitemdata *item, int luck, bool show);
