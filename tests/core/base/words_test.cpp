/*
 * Checks the helpers that fit item names into English sentences: choosing the article, forming the
 * plural, and telling names such as boots, which come in pairs, from single things. Names are read
 * up to a byte limit, and the plural goes into a caller's buffer whose size limits it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/words.h"

namespace {

// The first letter alone does not decide: "unicorn" takes "a" but "unknown" takes "an", and "hour"
// takes "an" but "hooded cloak" takes "a". An empty or null word falls back to "a".
TEST(Words, TheArticleFollowsTheSound)
{
    const struct {
        const char *word;
        const char *article;
    } cases[] = {
        {"almost broken", "an"}, {"almost new", "an"}, {"iron ration", "an"}, {"orc corpse", "an"},
        {"elven staff", "an"},   {"Oskarin", "an"},    {"used", "a"},         {"unicorn", "a"},
        {"unknown", "an"},       {"ugly", "an"},       {"one-eyed", "a"},     {"hour", "an"},
        {"hooded cloak", "a"},   {"new", "a"},         {"worn", "a"},         {"blessed", "a"},
        {"electric shock", "an"}, {"", "a"},           {nullptr, "a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word ? c.word : "(null)");
        EXPECT_STREQ(article_of(c.word), c.article);
        EXPECT_STREQ(article_of(c.word, true), std::string(c.article) == "an" ? "An" : "A");
    }
}

// A final s does not make a pair: "cuirass" is a single thing and becomes "cuirasses", while
// "boots" stays as it is. Names ending in "ch" or "ss" take "es" here, the other single ones "s",
// even the empty name.
TEST(Words, PluralsAndPairs)
{
    const struct {
        const char *name;
        bool pair;
        const char *plural;
        const char *one;
    } cases[] = {
        {"arrow", false, "arrows", "an"},           {"torch", false, "torches", "a"},
        {"pouch", false, "pouches", "a"},           {"cuirass", false, "cuirasses", "a"},
        {"boots", true, "boots", "a pair of"},      {"running shoes", true, "running shoes", "a pair of"},
        {"gauntlets", true, "gauntlets", "a pair of"}, {"huge battle axe", false, "huge battle axes", "a"},
        {"large rock", false, "large rocks", "a"},  {"", false, "s", "a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(name_is_pair(c.name, 40), c.pair);
        char out[48];
        plural_of(c.name, 40, out, sizeof out);
        EXPECT_STREQ(out, c.plural);
        EXPECT_STREQ(one_of(c.name, 40), c.one);
    }
    EXPECT_STREQ(one_of("boots", 40, true), "A pair of");
    EXPECT_STREQ(one_of("rock", 40, true), "A");

    // Only `max` bytes of a name are read: a name without its end is cut there.
    const char unended[6] = {'s', 'h', 'i', 'r', 't', 'X'};
    char out[16];
    plural_of(unended, 5, out, sizeof out);
    EXPECT_STREQ(out, "shirts");
    EXPECT_FALSE(name_is_pair(unended, 5));
    // The size counts the terminator, so four bytes keep only three letters of "arrows".
    plural_of("arrow", 40, out, 4);
    EXPECT_STREQ(out, "arr");
}

} // namespace
