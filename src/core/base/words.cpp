/*
 * Chooses articles and plural endings from the spelling of a name. Both plural_of and one_of ask
 * name_is_pair first, so "boots" gets no second ending and is introduced as a pair.
 */
#include "core/base/words.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// The name may lack a zero byte within max; counting stops at whichever comes first.
std::size_t bounded_len(const char *s, std::size_t max)
{
    std::size_t n = 0;
    while (n < max && s[n])
        n++;
    return n;
}

// Only the word is folded, so `with` must be lower case. A shorter word fails at its zero byte.
bool starts(const char *word, const char *with)
{
    for (; *with; word++, with++)
        if (std::tolower(static_cast<unsigned char>(*word)) != *with)
            return false;
    return true;
}

} // namespace

const char *article_of(const char *word, bool capital)
{
    const char *a = capital ? "A" : "a", *an = capital ? "An" : "an";
    if (!word)
        return a;
    // The sound decides, not the letter: "a used", "a unicorn", "a one-eyed", "an hour".
    const char *const a_before[] = {"us", "ut", "uni", "ure", "uri", "eu", "one", "once"};
    const char *const an_before[] = {"hour", "honest", "honou", "heir"};
    // Both exception lists come before the vowel test, which would give "an unicorn" and "a hour".
    for (const char *w : a_before)
        if (starts(word, w))
            return a;
    for (const char *w : an_before)
        if (starts(word, w))
            return an;
    return word[0] && std::strchr("aeiou", std::tolower(static_cast<unsigned char>(word[0]))) ? an : a;
}

bool name_is_pair(const char *name, std::size_t max)
{
    if (!name)
        return false;
    const std::size_t n = bounded_len(name, max);
    return n >= 2 && name[n - 1] == 's' && name[n - 2] != 's';
}

void plural_of(const char *name, std::size_t max, char *out, std::size_t size)
{
    if (!out || size == 0)
        return;
    if (!name) {
        out[0] = 0;
        return;
    }
    const int n = static_cast<int>(bounded_len(name, max));
    const char *end = "s";
    // "cuirass" is no pair because of its double s, so it falls through to "es".
    if (name_is_pair(name, max)) {
        end = "";
    } else if (n >= 1 && (name[n - 1] == 's' || name[n - 1] == 'x' || name[n - 1] == 'z' ||
                          (n >= 2 && (name[n - 1] == 'h') && (name[n - 2] == 'c' || name[n - 2] == 's')))) {
        end = "es";
    }
    // The precision n keeps snprintf inside the name; a long result is cut to size.
    std::snprintf(out, size, "%.*s%s", n, name, end);
}

const char *one_of(const char *name, std::size_t max, bool capital)
{
    if (name_is_pair(name, max))
        return capital ? "A pair of" : "a pair of";
    return article_of(name, capital);
}
