#pragma once
// Making a new character: name, gender, attributes, childhood studies, title and pack.
#include <array>

#include "player/state/player.h"

struct _statpack;

// The teachers of the childhood studies, in the order the list offers them.
enum : int {
    TEACHER_ALBINIA = 0,
    TEACHER_ALREDOR,
    TEACHER_THORNDARR,
    TEACHER_MANDALIN,
    TEACHER_FERDINAND,
    TEACHER_ERIOL,
    TEACHER_END,
};
// The schools of magic a teacher of magic offers.
enum : int { STUDY_ALTERATION = 0, STUDY_DESTRUCTION, STUDY_MYSTICISM, STUDY_OBSERVATION, STUDY_END };
// What can befall a child during the studies, once each.
enum : int { EVENT_INHERITANCE = 0, EVENT_PLAGUE, EVENT_END };

// The words of each attribute on the attribute screen.
struct stat_words {
    const char *name;
    const char *short_name;
    const char *desc;
};

extern const char welcometext[];
extern const char txt_prebirth[];
extern const char txt_statedit[];
extern const char txt_statedit_auto[];
extern const char txt_statedit2[];
extern const char txt_teach1[];
extern const char txt_teach2[];
extern const char txt_titlesel[];
extern const char *const txt_statrating[11];
extern const std::array<stat_words, STAT_END> txt_stats;
// The names of the teachers and of the schools of magic as the lists show them, null-terminated.
extern const std::array<const char *, TEACHER_END + 1> list_teachers;
extern const std::array<const char *, STUDY_END + 1> list_magicschools;
extern const char *const txt_ageprefix[4];
extern const std::array<const char *, EVENT_END> txt_events;
extern bool used_effects[EVENT_END];

// The whole dialogue: -1 when a saved game was taken up instead, else the age at its end.
int player_born();
void birth_ask_stats(bool automatic);
void birth_random_stats(_statpack *stats);
int birth_study(bool automatic);
void birth_randomeffect(int age);
void birth_initpack();
// The index of the entry whose number (1..9) was pressed; -1 for q or Q when allowed.
int select_textlist(const char *prompt, const char *const *list, bool allowquit);
// Keeps the printable characters of a typed line, blanks included.
void birth_cleanname(char *text);
