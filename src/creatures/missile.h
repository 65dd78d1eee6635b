#pragma once
// Missiles: the line a shot flies along, choosing a target, shooting and throwing.
// A null creature pointer means the player wherever an operation names a shooter.
#include <cstdint>

struct level_type;
struct _levmonster;
struct _Sinventory;
struct _Tequipslot;
struct _Sitemdata;

// Called for every square of a line, the start included; true stops the flight there.
using line_callback = bool (*)(level_type *level, _levmonster *creature, int x, int y, bool inview, int value);

// Draws a straight line from (x1, y1) towards (x2, y2) over squares in view, one square at a
// time, and calls `callback` on each. `ch` is the character in its low byte and the colour
// above it (colour 0: plain text); a character of 0 draws the line characters. The flight
// ends before a square that cannot be passed. True when the callback stopped it.
bool ranged_line(level_type *level, int ch, int delay, bool showplayer, int x1, int y1, int x2, int y2,
                 line_callback callback, _levmonster *creature, int value);
// '-', '|', '\\' or '/' for the step from (x1, y1) to (x2, y2).
char decidelinechar(int x1, int y1, int x2, int y2);
// The list index of the first creature after `after` standing on a square in view, its
// square written to (x, y); -1 (and nothing written) when there is none.
int target_nearest(level_type *level, int *x, int *y, int after);
// The targeting cursor: window position (sx, sy) and map square (tx, ty) of the target.
// False when the player cancelled.
bool ranged_gettarget(level_type *level, int *sx, int *sy, int *tx, int *ty);
// The skill a shot of the shooter uses (group, number) and its damage bonus in rangedbonus;
// false when nothing is readied.
bool get_rangedskill(_levmonster *shooter, int *group, int *number);
// Puts one item of the first free pile of that kind into the missile slot; true when a
// missile is readied (also when one already was).
bool ready_newmissile(_Sinventory *inv, _Tequipslot *slots, int category, uint32_t type);
// The per-square hit check of a shot: true when the missile hit something and came to rest.
bool ranged_checkhit_player(level_type *level, _levmonster *shooter, int x, int y, bool inview, int skill);
// The damage one missile does: its missile dice plus their side count and the shooter's bonus.
int missile_damage(const _Sitemdata &missile, int rangedbonus);
// The fire command.
void player_rangedattack();
// A creature's shot at the player; the energy it cost, 0 when it did not shoot.
int monster_rangedattack(level_type *level, _levmonster *creature);

// The squares a shot is delayed on while it flies, in ms; tests and benchmarks set it to 0.
extern int missile_delay;
