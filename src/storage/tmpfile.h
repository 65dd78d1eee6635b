#pragma once
// Level files ("D%02dL%02d.dat", compressed) and the player file ("player.dat") of the
// temporary directory, and the one reader of both.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "storage/recstream.h"

struct level_type;

constexpr const char *PLAYER_FILE = "player.dat";
constexpr std::size_t LEVELFILE_NAMESIZE = 16;

void levelfile_name(char (&out)[LEVELFILE_NAMESIZE], int dungeon, int levelno);
// The dungeon number of the level files of a dungeon-list entry (the player's `dungeon`).
int16_t levelfile_dungeon(int16_t entry);

// The level record and rows, the floor items, then every creature with what it owns.
bool write_levelstream(const level_type *level, rec_stream &out);
// The player file: the player and his lists, the globals, the weather, both calendars, then
// the scroll kinds and the dungeons and levels visited.
bool write_playerstream(rec_stream &out);

// The stored form of a level file and back; false for data that cannot be a level file.
bool levelfile_compress(const std::vector<uint8_t> &in, std::vector<uint8_t> &out);
bool levelfile_expand(const std::vector<uint8_t> &in, std::vector<uint8_t> &out);

// Writes the level file of the given level in the current directory.
bool save_tmpfile(const level_type *level, int dungeon, int levelno);
// How writing a whole file ended: written, not even created, or failed on the way.
enum file_write { FILEW_SAVED, FILEW_CANTCREATE, FILEW_FAILED };
// Writes the player file in the current directory.
file_write save_player(const char *name);

// Reads a record stream into `level` and the game's globals, with the messages of the
// loader at the cursor; a level file (`levelonly`) may hold level records only.
bool read_recordstream(level_type *level, const uint8_t *buf, std::size_t size, bool levelonly);
// A level file (compressed) or the player file of the current directory.
bool load_tmpfile(level_type *level, const char *name, bool compressed);
// A new level record holding the stored level, or null.
level_type *load_tmplevel(int dungeon, int levelno);
