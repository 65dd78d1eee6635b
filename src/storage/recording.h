#pragma once
// The recording this process writes of its game, and the recording a replay takes its game
// from instead of the terminal, the files and the clock (storage/recording_format.h).
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "storage/recording_format.h"

constexpr const char *RECORDS_DIR = "records";

// Starts recording the game this process is about to play; until recording_open has a start
// directory the events are kept in memory.
void recording_begin(uint8_t flags);
// Opens "records/unnamed-YYYYMMDD-HHMMSS.mrr" in the start directory and writes what was
// kept. A failure is said once on the message line; the game goes on unrecorded.
void recording_open();
// The character has its name: the file takes it ("NAME-YYYYMMDD-HHMMSS.mrr").
void recording_name(const char *player_name);
// One event the game took from outside; its time is taken now. Each is written at once.
void recording_add(recording_event e);
// The game closes its screen: the END event, and the file is closed.
void recording_end();
// A recording is being kept (in memory or in its file).
bool recording_active();
// The file being written, relative to the start directory; "" when none.
const char *recording_path();
// Bytes written to the file so far.
std::size_t recording_size();
// The file name for a character's name and a start time: letters, digits, '-' and '_' stay
// (a '-' not first), everything else becomes '_', at most 20 of them, "unnamed" for none.
std::string recording_filename(const char *name, std::time_t start, int copy = 1);
// Forgets the recording and the replay, as in a new process (the file is closed as it is).
void recording_reset();
// Writes into `fd` instead of a file of records/ (tests and benchmarks); -1 stops.
void recording_to_fd(int fd);

// The events of the recording a replay plays, taken one after the other; the format says
// how its files were checked.
void replay_begin(std::vector<recording_event> events, uint16_t format = RECORDING_FORMAT);
bool replaying();
const recording_event *replay_peek();
const recording_event *replay_take();
std::size_t replay_taken(); // events taken so far
std::size_t replay_keys();  // KEY events taken so far
// Called when the replay cannot follow the recording (the game asked for something else than
// comes next); the top sets it, and it does not return.
extern void (*replay_astray)(const char *why);

// The game is about to use a file of the start directory that it did not make itself
// (`relpath` from the start directory). The first time for each name, a recording keeps what
// the file holds, and a replay lays down what was kept, or checks that its own is alike.
void outside_file(const char *relpath, outside_mode mode);
// The wall clock, as the recording keeps it and the replay gives it back.
std::time_t outside_clock();
