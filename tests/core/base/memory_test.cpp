/*
 * Holds the bounded string and memory helpers to their behaviour at the edges: full buffers, zero
 * sizes and null pointers. The size passed in counts the whole destination, terminator included,
 * and the number returned is the length the destination ends up holding.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/memory.h"

TEST(Memory, StrcpyAlwaysTerminates)
{
    char one[1] = {'x'};
    EXPECT_EQ(my_strcpy(one, "hello", 1), 0u);
    EXPECT_EQ(one[0], 0);

    char buf[6];
    EXPECT_EQ(my_strcpy(buf, "hello world", sizeof buf), 5u);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(my_strcpy(nullptr, "x", 4), 0u);
    EXPECT_EQ(my_strcpy(buf, "x", 0), 0u);

    char err[64];
    my_strcpy(err, nullptr, sizeof err);
    EXPECT_STREQ(err, "Error! No source string in my_strcpy()!");
    // The text for a null source is cut to the buffer like any other, so six bytes leave five
    // letters and the terminator.
    my_strcpy(buf, nullptr, sizeof buf);
    EXPECT_STREQ(buf, "Error");
}

TEST(Memory, StrcatKeepsWithinBuffer)
{
    char buf[8] = "abc";
    EXPECT_EQ(my_strcat(buf, "defghij", sizeof buf), 7u);
    EXPECT_STREQ(buf, "abcdefg");
    // Seven characters and the terminator fill all eight bytes, so further appends change nothing
    // and still report 7.
    EXPECT_EQ(my_strcat(buf, "more", sizeof buf), 7u);
    EXPECT_EQ(my_strcat(buf, nullptr, sizeof buf), 7u);
    EXPECT_EQ(my_strcat(nullptr, "x", 4), 0u);
    // A full buffer without its terminator is not read past its end.
    char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(my_strcat(full, "x", sizeof full), 4u);
    EXPECT_EQ(full[3], 'd');
}

TEST(Memory, CompareAndLength)
{
    EXPECT_EQ(my_strlen(nullptr), 0u);
    EXPECT_EQ(my_strlen("four"), 4u);
    EXPECT_EQ(my_stricmp("HeLLo", "hello"), 0);
    EXPECT_NE(my_stricmp("hello", "help"), 0);
    unsigned char a[3] = {1, 200, 3}, b[3] = {1, 100, 3};
    // Bytes rank as unsigned: as a signed char, 200 would be -56 and sort below 100.
    EXPECT_GT(mem_comp(a, b, 3), 0);
    EXPECT_LT(mem_comp(b, a, 3), 0);
    EXPECT_EQ(mem_comp(a, a, 3), 0);
    char c[4] = "abc";
    mem_clear(c, 4);
    EXPECT_EQ(std::memcmp(c, "\0\0\0\0", 4), 0);
}
