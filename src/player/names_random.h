#pragma once
// Personal names built from syllables.
#include <cstddef>

#include "random/syllables.h"

// Two to four syllables as far as size - 1 letters allow; false for a null buffer or a size below 2.
bool random_name(char *buffer, std::size_t size);
