/*
 * Text output at the cursor, on a row or in a rectangle, and prompts that wait for a key; columns
 * count from 1, and zprintf cuts its result to what zbuffer holds.
 */
#pragma once
// Coloured, word-wrapped text, the "(more)" prompt and questions.
#include <cstdint>

extern char zbuffer[1024];

void drawline(int row, int ch);
void drawline_limit(int row, int from, int to, int ch);
void my_cputs_init(int colour, bool progress, const char *text);
int showmore(bool viamsg, bool shortprompt);
void my_wordwraptext(const char *text, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right);
bool confirm_yn(const char *prompt, bool defaultyes, bool show);
int get_response(const char *prompt, const char *choices);
void ww_print(const char *text);
void zprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
