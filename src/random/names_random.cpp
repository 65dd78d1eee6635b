/*
 * Appends randomly drawn syllables to the caller's buffer, which is zero-terminated again after
 * every step. Both functions use the shared dice stream, so their draws count in a replay.
 */
#include "random/names_random.h"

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
        // The syllable is drawn before the count is tested, so a complete name costs one more
        // draw. One that does not fit ends the name.
        if (n > size - 1 - used || have >= wanted)
            break;
        std::memcpy(buffer + used, s, n + 1);
        used += n;
        have++;
    }
    return true;
}

bool random_language(char *buffer, std::size_t size)
{
    if (!buffer || size < 2 || SYLLABLES == 0)
        return false;
    buffer[0] = '\0';
    const int wanted = 4 + RANDU(6);
    int have = 0;
    bool apostrophe = false;
    bool after_syllable = false;
    std::size_t used = 0;
    while (size - 1 - used > 0) {
        // The throw comes first in both conditions, so it is spent even when the flags forbid the
        // mark; swapping the operands would shift later draws.
        if (throwdice(1, 100, 0) <= 9 && !apostrophe && have > 0) {
            buffer[used++] = '\'';
            buffer[used] = '\0';
            apostrophe = true;
            after_syllable = false;
        } else if (throwdice(1, 100, 0) <= 29 && after_syllable) {
            buffer[used++] = ' ';
            buffer[used] = '\0';
            after_syllable = false;
        } else {
            const char *s = syllables[RANDU(SYLLABLES)];
            const std::size_t n = std::strlen(s);
            if (n > size - 1 - used || have >= wanted)
                break;
            std::memcpy(buffer + used, s, n + 1);
            used += n;
            have++;
            after_syllable = true;
        }
    }
    return true;
}
