#pragma once
// The pack of a saved game: the record files of the temporary directory one after another,
// each behind a 28-byte entry header (the bare file name in 24 bytes, NUL-terminated, then
// its length as an unsigned 32-bit little-endian number above 0), compressed into the
// character's save file in the "save" subdirectory.
#include <cstddef>
#include <cstdint>

#include "core/base/record_fields.h"

constexpr std::size_t PACK_NAMESIZE = 24;
constexpr std::size_t PACK_HEADERSIZE = 28;
constexpr const char *PACK_FILE = "packfile.tmp";
constexpr const char *SAVE_DIR = "save";

struct pack_entry {
    char name[PACK_NAMESIZE]; // what follows the NUL is written as zeros
    uint32_t length;
};

// The name is read as it is stored: pack_nameok judges it.
template <class Io> void fields(Io &io, io_rec<Io, pack_entry> &e)
{
    io.bytes(e.name);
    io.u32(e.length);
}

void encode_packentry(const pack_entry &e, uint8_t *out);
void decode_packentry(const uint8_t *in, pack_entry &e);
// True for a name the unpacking may create: NUL-terminated within its 24 bytes, not
// empty, no directory in it and nothing that leads out of the temporary directory.
bool pack_nameok(const char (&name)[PACK_NAMESIZE]);

// At most the first `max` characters of `name` into `out` (which holds max + 1 bytes),
// each one that is not a letter or a digit made "_".
void make_savedirname(const char *name, char *out, std::size_t max);
// The save file of a character: make_savedirname of 8 characters and ".sav".
constexpr std::size_t SAVEFILE_NAMESIZE = 8 + 4 + 1;
void make_savefilename(const char *name, char (&out)[SAVEFILE_NAMESIZE]);

// Writes the pack `pack` in the current directory from every "*.dat" file of the directory
// `from`, in the order of their names. False (and no pack) when no file was found or one
// could not be packed.
bool pack_files(const char *from, const char *pack);
// Reads a pack from `fd` and creates its files in the current directory, each through a
// new name; stops at the first entry that is refused or fails and then returns false.
// `savename` names the save file in the messages.
bool unpack_files(int fd, const char *savename);

// Packs the record files of the temporary directory into the player's save file.
bool save_concatsavefile();
// Empties the temporary directory and unpacks the player's save file into it.
bool save_separatesavefile();
