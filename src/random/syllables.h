#pragma once
// Syllables of invented words: personal names, languages and scroll labels.
constexpr int NAME_SYLLABLES = 41;
constexpr int SYLLABLES = 87;
extern const char *const name_syllables[NAME_SYLLABLES];
extern const char *const syllables[SYLLABLES];
