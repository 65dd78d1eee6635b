#pragma once
// Building levels the first time they are entered.
struct level_type;

bool createlevel(level_type *level);
