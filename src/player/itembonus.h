#pragma once
// What worn and held items add to a creature's armour, resistances and attributes.
struct _hpslot;
struct _Tequipslot;
struct _levmonster;

// One equipped item's armour class, protection and (for bonus items) resistances onto a part.
void additembonus(_hpslot *hpslot, const _Tequipslot *equipslot);
// All equipment effects again from the race's natural values; null means the player.
void calculate_itembonus(_levmonster *creature);
// The light the player's equipment gives: the brightest light held or worn, else the
// faint light of the player's own eyes (1).
int player_equippedlight();
