#pragma once
// Fatal errors, the error log, the interrupt question and the crash report.
#include <csignal>
#include <cstdio>

bool init_errorhandlers();
void catch_SEGV(int sig);
void catch_SINT(int sig);
[[noreturn]] void ERROROUT(const char *text);
void freeall();
bool log_error(const char *format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void handle_SEGV();

// The interrupt handler only records the interrupt; key reading asks the question.
extern volatile std::sig_atomic_t SIGINT_PENDING;
// Asks the interrupt question; key reading calls it and keeps a second interrupt
// from stacking another question on the first.
void handle_pending_interrupt();

// A hang-up or a termination request only records itself; key reading then ends the game
// as a quit does, without asking anything (the terminal may be gone).
extern volatile std::sig_atomic_t HANGUP_PENDING;
void catch_SHUP(int sig);
[[noreturn]] void handle_pending_hangup();

// The body of the crash report, written to an open file.
void write_crashreport(std::FILE *f);
