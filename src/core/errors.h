#pragma once
// The signal handlers, the error log, the interrupt question and the crash report.
#include <cstdio>

#include "core/base/errors.h"

bool init_errorhandlers();
void catch_SEGV(int sig);
void catch_SINT(int sig);
void catch_SHUP(int sig);
void freeall();
// What a fatal error does before it ends the program: the game freed, the cursor shown.
void free_before_fatal();
bool log_error(const char *format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void handle_SEGV();

// Asks the interrupt question; key reading calls it and keeps a second interrupt
// from stacking another question on the first.
void handle_pending_interrupt();
// Ends the game as a quit does after a hang-up, without asking anything.
[[noreturn]] void handle_pending_hangup();

// The body of the crash report, written to an open file.
void write_crashreport(std::FILE *f);
