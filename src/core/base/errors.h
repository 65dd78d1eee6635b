#pragma once
// What every layer may reach of the error handling: the fatal end and the flags the signal
// handlers leave for key reading to act on.
#include <csignal>

// "Fatal error!" and the text, then the end with status 10; the game is freed first.
[[noreturn]] void ERROROUT(const char *text);

// The interrupt handler only records the interrupt; key reading asks the question.
extern volatile std::sig_atomic_t SIGINT_PENDING;
// A hang-up or a termination request only records itself; key reading then ends the game
// as a quit does, without asking anything (the terminal may be gone).
extern volatile std::sig_atomic_t HANGUP_PENDING;
