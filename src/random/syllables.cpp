// Short pronounceable pieces; none longer than five letters.
#include "random/syllables.h"

#include <iterator>

const char *const name_syllables[NAME_SYLLABLES] = {
    "al", "an", "ar", "bel", "bor", "da", "dor", "el", "en", "fa", "gar", "gil", "ha", "is",
    "ka", "kor", "la", "lin", "ma", "mir", "na", "nor", "o", "or", "pa", "ra", "rin", "sa",
    "sil", "ta", "th", "tor", "u", "ul", "va", "vel", "wen", "ya", "za", "zor", "eth",
};
// The array takes its length from NAME_SYLLABLES, so a string too many fails to compile, but one
// too few leaves a null pointer at the end. Change the constant, this number and the list
// together.
static_assert(std::size(name_syllables) == 41);

const char *const syllables[SYLLABLES] = {
    "a", "ab", "ack", "ae", "ag", "al", "am", "an", "ar", "ash", "ba", "be", "bi", "bo", "bu",
    "cha", "cor", "da", "de", "di", "do", "du", "e", "ek", "el", "em", "en", "er", "es", "fa",
    "fe", "fi", "fo", "ga", "ge", "gi", "go", "gu", "ha", "he", "hi", "ho", "hu", "i", "id",
    "il", "in", "ir", "ka", "ke", "ki", "ko", "ku", "la", "le", "li", "lo", "lu", "ma", "me",
    "mi", "mo", "mu", "na", "ne", "ni", "no", "nu", "o", "ol", "om", "on", "or", "pa", "pe",
    "ra", "re", "ri", "ro", "sa", "se", "sh", "ta", "te", "ti", "zu", "xam",
};
// A new syllable here needs SYLLABLES and this 87 raised to 88 as well.
static_assert(std::size(syllables) == 87);
