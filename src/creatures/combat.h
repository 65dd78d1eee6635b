#pragma once
// Melee: blows between the player (null) and creatures and between creatures.
struct level_type;
struct _levmonster;
struct _Tequipslot;
struct _Sitemdata;
struct _skillnode;

extern const char *const wallhitmsg[6];

// True if either hand holds anything; left and right tell which hand strikes with a weapon.
bool decide_meleeweapon(const _Tequipslot *slots, bool &left, bool &right);
// Hit chance in percent, at least 5.
int calculate_meleehit(const _Sitemdata *weapon, _levmonster *attacker, _levmonster *defender, int part);
void melee_learnskills(_skillnode **skills, const _Sitemdata *weapon, int marks);
// A random body part the defender's race has, -1 when it has none.
int melee_choosepart(_levmonster *defender);

void player_meleeattack(level_type *level, _levmonster *creature);
// True if the creature was killed.
bool player_meleeinner(level_type *level, _Tequipslot *slot, int damage, _levmonster *creature);
void player_killedmonster(_levmonster *creature);
void player_hitwall(level_type *level);
void monster_meleeattack(level_type *level, _levmonster *creature, _levmonster *defender);
// True if the blow did damage.
bool monster_meleeinner(level_type *level, _levmonster *creature, _Tequipslot *slot, _levmonster *defender);
