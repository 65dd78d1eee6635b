#pragma once
// Character dumps: text files in morgue/ of the start directory, one for each dump, named by
// the character and the moment it was written.
#include <ctime>
#include <string>

constexpr char MORGUE_DIR[] = "morgue";

// "NAME-YYYYMMDD-HHMMSS.txt" for the local time `when`. Of the name only letters, digits, '-'
// and '_' are kept, every other byte becomes '_', so no name leads the file out of morgue/.
std::string morgue_filename(const char *name, std::time_t when);

// Writes the text as morgue/<morgue_filename> below the start directory: into a new file
// beside it first, renamed over the name once whole (a dump of the same second before is
// replaced). True with `path` = "morgue/<file>"; false with the reason in `why` and nothing
// left behind.
bool morgue_write(const char *name, std::time_t when, const std::string &text, std::string &path,
                  std::string &why);
