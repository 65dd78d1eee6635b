/*
 * Holds the signal flags and the hook table, and ends the program on a fatal error.
 */
#include "core/base/errors.h"

#include <cstdio>
#include <cstdlib>

#include "core/base/hooks.h"
#include "core/base/session.h"

_Tgamehooks game_hooks;

volatile std::sig_atomic_t SIGINT_PENDING = 0;
volatile std::sig_atomic_t HANGUP_PENDING = 0;
// A new game has no signal waiting.
SESSION_PART(SIGINT_PENDING, [] { SIGINT_PENDING = 0; });
SESSION_PART(HANGUP_PENDING, [] { HANGUP_PENDING = 0; });

void ERROROUT(const char *text)
{
    // The hook runs before the printing, so the message reaches a terminal already given back.
    if (game_hooks.before_fatal)
        game_hooks.before_fatal();
    std::printf("Fatal error!\n%s\n", text ? text : "");
    std::fflush(stdout);
    std::exit(10);
}
