#pragma once
// Recorded games: the hooks that record the game this process plays (records/), and the
// commands that play a recording back, on the terminal (-replay) or into an asciinema cast
// on standard output (-cast).
#include <string>

// Hooks the recorder into the key reader and starts keeping what the game takes from
// outside; -s and -debug are kept in the recording.
void record_game(bool animated);
// -replay FILE (cast false) or -cast FILE: the status of the process.
int replay_main(const char *file, bool cast);

// A JSON string of terminal output for a cast: quotes, backslashes and control characters
// escaped, bytes above 127 read as Latin-1 (the game writes no others).
std::string cast_json_text(const std::string &bytes);
// The cast's first line (asciinema v2 header).
std::string cast_header(int cols, int lines, long long timestamp, const std::string &title);
// One output ("o") or resize ("r") line at `seconds` into the cast.
std::string cast_line(double seconds, char kind, const std::string &data);
