#pragma once
// The high-score table: one record per dead character, appended to "score.dat" in the start
// directory behind a record header, each with a check value against editing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/record_fields.h"

constexpr uint16_t REC_SCORE = 0x8007;
constexpr std::size_t SCORE_RECORD_SIZE = 308;
constexpr std::size_t SCORE_CHECKSUM_OFFSET = 264;

struct Tscore {
    char name[21];
    char title[31];
    char place[11];
    char killer[201];
    uint32_t checksum;
    int32_t score;
    uint32_t when;
    uint32_t money;
    uint32_t moves;
    uint8_t reserved1[4];
    uint16_t reserved2;
    uint16_t dungeons;
    uint16_t levels;
    uint16_t kills;
    uint16_t race;
    uint16_t pclass;
    uint16_t rank; // 0 in the file; the place in the sorted table in memory
    int16_t dungeon;
    uint8_t level;
    uint8_t gender;
    uint8_t reserved3[2];
};

template <class Io> void fields(Io &io, io_rec<Io, Tscore> &rec)
{
    io.text(rec.name, rec.title, rec.place, rec.killer);
    io.u32(rec.checksum);
    io.s32(rec.score);
    io.u32(rec.when, rec.money, rec.moves);
    io.zeros(rec.reserved1, rec.reserved2);
    io.u16(rec.dungeons, rec.levels, rec.kills, rec.race, rec.pclass, rec.rank);
    io.s16(rec.dungeon);
    io.u8(rec.level, rec.gender);
    io.zeros(rec.reserved3);
}

// The stored image; the rank is stored as 0.
void encode_score(const Tscore &rec, uint8_t *out);
// The texts always end inside their fields, whatever the bytes held.
void decode_score(const uint8_t *in, Tscore &rec);
// The check value of a stored image; its own field takes no part.
uint32_t score_checkvalue(const uint8_t *image);
// With `set` stores the check value and returns true; otherwise whether it matches.
bool score_checksum(Tscore &rec, bool set);
// qsort order: higher score, then more turns, then the later game first.
int score_compare(const void *a, const void *b);
// The dead character's record from the player, stamped at `now`, check value included.
void score_fromplayer(Tscore &rec, uint32_t now);

// What a score file holds: the valid records in file order, and how many were ignored
// (a wrong check value, or a torn record at the end).
struct score_file {
    std::vector<Tscore> valid;
    int ignored = 0;
};
// False when the bytes do not start with the score file's header.
bool score_parse(const uint8_t *data, std::size_t size, score_file &out);

// The table to show, built from the valid records.
struct score_board {
    std::vector<Tscore> best; // the best games of all, ranked
    std::vector<Tscore> mine; // the best games of this player's name
    Tscore current{};         // this game's record, if found
    Tscore worst{};
    int games = 0;   // valid records
    int mygames = 0; // of them, this player's
};
void score_rank(std::vector<Tscore> &records, int best, int mine, uint32_t when,
                const char *name, score_board &out);

// The table of an open score file of `size` bytes: read whole when that fits in `hold` bytes
// and in memory, else record by record. Built record by record, each list keeps the best games
// seen so far, so its ranks are its own places and the current and worst games rank 0.
// `ignored` counts the records left out. False when not even the lists find room.
bool score_readboard(int fd, std::size_t size, std::size_t hold, int best, int mine, uint32_t when,
                     const char *name, score_board &out, int &ignored);

uint32_t score_calculate();
bool score_save(const Tscore &rec);
bool score_checkintegrity();
// `hold`: the most bytes of the file it reads into memory at once.
void score_showbest(int best, int mine, uint32_t when, std::size_t hold = SIZE_MAX);
void score_showone(const Tscore &rec, int rank);
