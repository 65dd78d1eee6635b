#pragma once
// The small words of the sentences the game composes: the article before a word, and the
// plural of an item's name.
#include <cstddef>

// "an" before a vowel sound ("an almost broken", "an orc corpse"), else "a" ("a used", "a new");
// "An" or "A" to begin a sentence.
const char *article_of(const char *word, bool capital = false);

// A name that already speaks of two: "boots", "gauntlets", "pants" (but "cuirass" is one thing).
// At most `max` bytes of the name are read.
bool name_is_pair(const char *name, std::size_t max);

// The plural of an item's name, at most `max` bytes of it read: "arrows", "torches",
// "cuirasses"; a pair stays as it is.
void plural_of(const char *name, std::size_t max, char *out, std::size_t size);

// What stands before one thing of this name: "a", "an", or "a pair of" for a pair.
const char *one_of(const char *name, std::size_t max, bool capital = false);
