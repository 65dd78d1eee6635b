/*
 * Turns a packed level file back into bytes and answers questions about single squares by their
 * coordinates. read_level checks the sizes and copies the rows, and the accessors of StoredLevel
 * decode a field from those raw bytes when asked. level_files gives the names present at the
 * moment, so comparing two calls shows which file a level change has added.
 */
#pragma once
// The squares of a level file the game wrote, as they lie in its level record, and the level
// files of a game's temporary directory.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/base/record_header.h"
#include "e2e/harness.h"
#include "storage/levelfile.h"
#include "storage/tmpfile.h"
#include "world/state/level.h"

namespace e2e {

struct StoredLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> squares;

    // Rows follow one another, so with width 80 the square (3, 2) is number 163. The coordinates
    // must lie inside the level; open() asks inside() first for that reason.
    const uint8_t *at(int x, int y) const { return &squares[(static_cast<std::size_t>(y) * width + x) * SQUARE_SIZE]; }
    uint16_t flags(int x, int y) const { return static_cast<uint16_t>(at(x, y)[0] | at(x, y)[1] << 8); }
    uint16_t type(int x, int y) const { return static_cast<uint16_t>(at(x, y)[2] | at(x, y)[3] << 8); }
    uint8_t state(int x, int y) const { return at(x, y)[5]; }
    uint8_t trap(int x, int y) const { return at(x, y)[6]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool open(int x, int y) const { return inside(x, y) && (flags(x, y) & SQ_OPEN); }
};

inline bool read_level(const std::filesystem::path &file, StoredLevel &level)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> packed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<uint8_t> bytes;
    // A file that cannot be opened reads as empty and fails here too. The size test has to come
    // before the fixed offsets below are read.
    if (packed.empty() || !levelfile_expand(packed, bytes) || bytes.size() < RECORD_HEADER_SIZE + LEVELRECORD_SIZE)
        return false;
    // The level record comes first: its header, then sizes, rooms, ... and then the rows.
    if ((bytes[0] | bytes[1] << 8) != REC_LEVEL)
        return false;
    const uint8_t *record = bytes.data() + RECORD_HEADER_SIZE;
    level.width = static_cast<int16_t>(record[0] | record[1] << 8);
    level.height = static_cast<int16_t>(record[2] | record[3] << 8);
    const std::size_t rows = static_cast<std::size_t>(level.width) * level.height * SQUARE_SIZE;
    // The sizes are signed, so bytes ff ff give -1 and a wrapped row count; testing the signs
    // first keeps that count from being used.
    if (level.width <= 0 || level.height <= 0 || bytes.size() < RECORD_HEADER_SIZE + LEVELRECORD_SIZE + rows)
        return false;
    level.squares.assign(record + LEVELRECORD_SIZE, record + LEVELRECORD_SIZE + rows);
    return true;
}

inline std::set<std::string> level_files(const GameSession &game)
{
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(game.dir() / "morvane"))
        if (entry.path().extension() == ".dat")
            names.insert(entry.path().filename().string());
    return names;
}

} // namespace e2e
