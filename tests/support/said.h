#pragma once
// What the message line was told, for tests: a whole text, how often, or a beginning.
#include <cstring>

#include "ui/message.h"

inline int times_said(const char *text)
{
    int n = 0;
    for (const _msgnode *m = msg.oldest(); m; m = m->next)
        if (m->text && std::strcmp(m->text, text) == 0)
            n += m->times;
    return n;
}

inline bool said(const char *text)
{
    for (const _msgnode *m = msg.oldest(); m; m = m->next)
        if (m->text && std::strcmp(m->text, text) == 0)
            return true;
    return false;
}

inline bool said_prefix(const char *prefix)
{
    for (const _msgnode *m = msg.oldest(); m; m = m->next)
        if (m->text && std::strncmp(m->text, prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}
