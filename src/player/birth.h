#pragma once
// Making a new character: name, gender, attributes, childhood studies, title and pack.
struct _statpack;

extern const char welcometext[];
extern const char txt_prebirth[];
extern const char txt_statedit[];
extern const char txt_statedit_auto[];
extern const char txt_statedit2[];
extern const char txt_teach1[];
extern const char txt_teach2[];
extern const char txt_titlesel[];
extern const char *const txt_statrating[11];
extern const char *const txt_statdescs[9];
extern const char *const txt_statnames[9];
extern const char *const txt_statnames_short[9];
extern const char *const list_teachers[7];
extern const char *const list_magicschools[5];
extern const char *const txt_ageprefix[4];
extern const char *const txt_events[2];
extern bool used_effects[2];

// The whole dialogue: -1 when a saved game was taken up instead, else the age at its end.
int player_born();
void birth_ask_stats(bool automatic);
void birth_random_stats(_statpack *stats);
int birth_study(bool automatic);
void birth_randomeffect(int age);
void birth_initpack();
// The index of the entry whose number (1..9) was pressed; -1 for q or Q when allowed.
int select_textlist(const char *prompt, const char *const *list, bool allowquit);
// Keeps the printable characters of a typed line, without blanks around them.
void birth_cleanname(char *text);
