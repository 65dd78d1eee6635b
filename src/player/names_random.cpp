/*
 * Joins random syllables into a name, stopping at the wanted count or at the first one that
 * doesn't fit whole.
 */
#include "player/names_random.h"

#include <cstring>

#include "random/dice.h"

bool random_name(char *buffer, std::size_t size)
{
    if (!buffer || size < 2)
        return false;
    buffer[0] = '\0';
    const int wanted = 2 + RANDU(3);
    int have = 0;
    std::size_t used = 0;
    while (size - 1 - used > 0) {
        const char *s = name_syllables[RANDU(NAME_SYLLABLES)];
        const std::size_t n = std::strlen(s);
        if (n > size - 1 - used || have >= wanted)
            break;
        // Copying n + 1 bytes brings the terminator along, so the buffer is a complete string
        // after each syllable.
        std::memcpy(buffer + used, s, n + 1);
        used += n;
        have++;
    }
    return true;
}
