#pragma once
// The start, temporary and save directories, the lock file and work-file cleaning.
// Every function changes the process's current directory where it says so.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

extern char FILE_STARTDIR[257];
extern char FILE_HOMEDIR[257];

// Also puts the save directory in order after a save that was cut short (storage/savecheck.h).
bool init_directories();
bool chdir_todatadir();
bool chdir_tohelpdir();
bool chdir_totempdir();
bool changedir(const char *path);
bool makedir(const char *name);
bool deletefile(const char *name);
// Removes a directory and all it holds; links are removed, never followed.
bool remove_tree(const char *path);
bool createfile(const char *name);
bool testfile(const char *name);
// A descriptor for reading a regular file, or -1; a pipe or a directory is refused at once.
int open_regularfile(const char *name);
// The whole of a regular file into `bytes`; false when it cannot be read or holds more than
// `maxsize` bytes.
bool read_regularfile(const char *name, std::vector<uint8_t> &bytes, std::size_t maxsize);
// A regular file handed to `take` a piece at a time, each but the last a whole 64 KiB; false
// when it cannot be opened or `take` says stop.
bool read_regularfile_pieces(const char *name, const std::function<bool(const uint8_t *, std::size_t)> &take);
long filesize(const char *name);
// Removes the lock and cleans the temporary directory, only when this copy made that lock
// and it is still the one on disk; false (nothing touched) otherwise.
bool clean_tmpfiles();
bool clean_tempdir();
// This process created the lock file now in the home directory.
bool lock_is_ours();
