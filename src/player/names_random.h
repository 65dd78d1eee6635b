#pragma once
// Personal names built from syllables.
#include <cstddef>

constexpr int NAME_SYLLABLES = 41;
extern const char *const name_syllables[NAME_SYLLABLES];

// Two to four syllables as far as size - 1 letters allow; false for a null buffer or a size below 2.
bool random_name(char *buffer, std::size_t size);
