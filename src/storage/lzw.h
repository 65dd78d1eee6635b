#pragma once
// The 12-bit LZW coder of the level files and the save files.
//
// Stored format: 12-bit codes packed most significant bit first (the first code fills the
// high 8 bits of byte 0 and the high 4 bits of byte 1). Codes 0..255 stand for single
// bytes, 256..4094 for the dictionary entries in the order both sides make them (one per
// code after the first, until the dictionary is full), 4095 ends the data. One code 0
// follows the end code to push out its last bits; of it, what does not fill a whole byte
// is never written.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "storage/safefile.h"

constexpr unsigned LZW_FIRSTCODE = 256;
constexpr unsigned LZW_LASTCODE = 4094;
constexpr unsigned LZW_END = 4095;

// Appends the coded form of n bytes to `out`. Empty input is refused (false): the
// format has no way to say "nothing".
bool lzw_encode(const uint8_t *in, std::size_t n, std::vector<uint8_t> &out);
// Appends the decoded bytes to `out`; false for data the coder cannot have made (a code
// not yet defined, a missing end code), with `out` holding what came before the fault.
// Bytes after the end code are ignored.
bool lzw_decode(const uint8_t *in, std::size_t n, std::vector<uint8_t> &out);

// File to file; the target is replaced whole or not at all (see storage/safefile.h).
// A missing, unreadable or empty source fails and leaves the target untouched.
bool compress(const char *source, const char *target, file_sync sync = SYNC_DISK);
// Damaged data is refused with a message at the cursor; the game goes on.
bool decompress(const char *source, const char *target, file_sync sync = SYNC_DISK);
