#pragma once
// Personal names built from syllables.
#include <cstddef>

#include "random/syllables.h"

// Two to four syllables as far as size - 1 letters allow; false for a null buffer or a size below 2.
bool random_name(char *buffer, std::size_t size);
// A phrase of an invented language: four to nine syllables, perhaps one apostrophe and some
// blanks between syllables, as far as size - 1 characters allow. False as for random_name.
bool random_language(char *buffer, std::size_t size);
