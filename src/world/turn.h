#pragma once
// Turning the time an action spent into game time.
struct level_type;

void game_passturn(level_type *level, bool update, bool walking);
void game_noticeevents(level_type *level);
