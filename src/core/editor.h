#pragma once
// The map editor of cheat mode: painting terrain, showing or hiding the whole map, an empty
// level of the largest size, and map files.
struct level_type;

void editor_onoff();
void editor_nextterr();
void editor_prevterr();
void editor_drawmode();
void editor_set();
void editor_visible();
void editor_visibleoff();
void editor_clear();
void editor_save();
void editor_load();

bool edit_savemap(level_type *level, const char *name);
bool edit_loadmap(level_type *level, const char *name);
