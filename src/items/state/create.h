#pragma once
// Making items individual: material, alignment, condition; coins, scrolls, container contents.
#include <cstddef>
#include <cstdint>

struct _Sitemdata;
struct level_type;

// Counts the tables into the num_* globals and gives every scroll kind a fresh label.
void inititems();
void set_material(_Sitemdata *item, int material);
void set_alignment(_Sitemdata *item);
void item_setrandomcondition(_Sitemdata *item);
// New records the caller copies and releases with delete.
_Sitemdata *init_moneyitem(int kind);
_Sitemdata *init_scrollitem(int kind);
bool container_init(_Sitemdata *item);
bool container_removeinventory(_Sitemdata *item);
void item_clearall(_Sitemdata *item);
int get_randomitem(int category);
bool random_scrollname(char *buffer, std::size_t size);
void removeitems(level_type *level);
// The player's Luck as the item rules read it.
int item_luck();
void items_printcounts();
