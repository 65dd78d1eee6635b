/*
 * Clears, compares and copies memory and text. The string functions give null pointers a defined
 * result, and my_strcat appends through my_strcpy, so both truncate and terminate alike.
 */
#include "core/base/memory.h"

#include <cctype>
#include <cstring>

void mem_clear(void *p, std::size_t n)
{
    if (p && n)
        std::memset(p, 0, n);
}

int mem_comp(const void *a, const void *b, std::size_t n)
{
    const unsigned char *pa = static_cast<const unsigned char *>(a);
    const unsigned char *pb = static_cast<const unsigned char *>(b);
    for (std::size_t k = 0; k < n; k++) {
        if (pa[k] != pb[k])
            return pa[k] < pb[k] ? -1 : 1;
    }
    return 0;
}

int my_stricmp(const char *a, const char *b)
{
    // Null sorts before any string, and two nulls are equal.
    if (!a || !b)
        return (a == b) ? 0 : (a ? 1 : -1);
    for (;; a++, b++) {
        // The cast keeps tolower defined for bytes above 127, where char may be negative.
        int ca = std::tolower(static_cast<unsigned char>(*a));
        int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

std::size_t my_strlen(const char *s)
{
    return s ? std::strlen(s) : 0;
}

std::size_t my_strcpy(char *dst, const char *src, std::size_t size)
{
    if (!dst || size == 0)
        return 0;
    if (!src)
        src = "Error! No source string in my_strcpy()!";
    std::size_t n = 0;
    // One byte is kept for the terminator: size 4 stores "abc" of "abcdef" and returns 3.
    while (n + 1 < size && src[n]) {
        dst[n] = src[n];
        n++;
    }
    dst[n] = 0;
    return n;
}

std::size_t my_strcat(char *buf, const char *add, std::size_t size)
{
    if (!buf)
        return 0;
    // An unterminated buffer is not read past its end.
    std::size_t len = strnlen(buf, size);
    if (!add || len >= size)
        return len;
    return len + my_strcpy(buf + len, add, size - len);
}
