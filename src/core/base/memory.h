/*
 * Declares memory and string helpers; in my_strcpy and my_strcat, size is the whole buffer,
 * terminator included.
 */
#pragma once
// Bounded string and memory helpers used everywhere.
#include <cstddef>

void mem_clear(void *p, std::size_t n);
int mem_comp(const void *a, const void *b, std::size_t n);
int my_stricmp(const char *a, const char *b);
std::size_t my_strlen(const char *s);
std::size_t my_strcpy(char *dst, const char *src, std::size_t size);
std::size_t my_strcat(char *buf, const char *add, std::size_t size);
