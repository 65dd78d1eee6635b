#pragma once
// Full-screen pager for help files and the game's long lists.
#include <cstdint>

bool viewfile(const char *name);
void displaybuffer(char *text);
void processtext(char *text);
char *displaylines(char *text, char *start, int n);
char *nextline(char *p, char *end);
char *backline(char *start, char *p);
char *findbottom(char *text, long &count);
