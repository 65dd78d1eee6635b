#pragma once
// The character dump: what is worth keeping of a character once the game is over (or
// whenever the player asks), as plain text for a file.
#include <ctime>
#include <string>

struct level_type;

// When the dump is written; its first lines and the part on the end say so.
enum dump_occasion { DUMP_ASKED, DUMP_QUIT, DUMP_QUIT_SAVED, DUMP_DEATH };

// The whole text as the game stands now; `when` is the real time it is written at.
std::string dump_text(const level_type *level, dump_occasion occasion, std::time_t when);
// The dump written into morgue/ of the start directory. True with its path from the start
// directory; false with the reason. Tells the player nothing: the caller does, once.
bool dump_write(const level_type *level, dump_occasion occasion, std::string &path, std::string &why);
