#pragma once
// The skill selection screen and applying skills.
struct _skillnode;
struct level_type;

extern const char txt_listinstru[];
extern const char txt_listinstru2[];
extern const char txt_skillauto[];

// The chosen skill's number and its group in `group`, or -1 (group 0) when nothing was chosen.
// The digits tag the highlighted skill into the player's quick-skill slots.
int skill_listselect2(_skillnode *list, int &group, const char *prompt);

// A group above 3 chooses among all skills, a negative skill within the group.
bool player_useskill(level_type *level, int group, int skill);
void player_quickskill(level_type *level, int n);
