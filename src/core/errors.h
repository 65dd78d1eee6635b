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

// The body of the crash report, written to an open file.
void write_crashreport(std::FILE *f);
