#pragma once
// Files replaced whole: written under a new name beside the old one and renamed over it,
// so a crash at any moment leaves the old file or the new one, never a torn one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// SYNC_DISK also flushes the file and then its directory to the disk, for what must
// survive a power cut (save files); work files that the next start deletes need not wait.
enum file_sync { SYNC_NONE, SYNC_DISK };

struct newfile {
    int fd = -1;
    std::string target;
    std::string newname;
    file_sync sync = SYNC_NONE;
};

// Opens the new file (owner read/write) for `target`; false when it cannot be made.
bool newfile_begin(newfile &f, const char *target, file_sync sync);
// Puts the new file in place of the target; on any failure the target is left as it
// was, the new file is removed and the result is false.
bool newfile_commit(newfile &f);
// Removes the new file; the target is left as it was.
void newfile_abandon(newfile &f);
// Flushes a directory's entries (a rename done in it) to the disk.
bool sync_directory(const char *dir);

constexpr std::size_t FILE_BUFSIZE = 64 * 1024;

// Buffered reading from a descriptor, so a byte-wise reader costs no system call per byte.
struct file_in {
    int fd = -1;
    std::vector<uint8_t> buf = std::vector<uint8_t>(FILE_BUFSIZE);
    std::size_t pos = 0;
    std::size_t end = 0;
    bool failed = false; // a read error, as opposed to the end of the file
};

// Refills the buffer; false at the end of the file or on an error (then `failed`).
bool file_in_fill(file_in &in);
// Up to n bytes into dst; fewer only at the end of the file or on an error.
std::size_t file_in_read(file_in &in, void *dst, std::size_t n);

// Copies exactly n bytes from `in` to the descriptor `out`: false when the input
// ends first or a transfer fails.
bool file_copy(file_in &in, int out, uint64_t n);
