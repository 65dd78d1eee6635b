#pragma once
// What the special characters do of their own, and what eating one of them does.

struct level_type;
struct _levmonster;

constexpr int VORNICK_REMARKS = 8;
constexpr int OSKARIN_REMARKS = 4;
extern const char *const msg_vornick[VORNICK_REMARKS];
extern const char *const msg_oskarin[OSKARIN_REMARKS];

void act_specialmonster(_levmonster *creature, level_type *level);
// The corpse of special character `special` was eaten.
void eat_specialmonster(level_type *level, int special);
