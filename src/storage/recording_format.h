#pragma once
// The recording of a game ("records/NAME-YYYYMMDD-HHMMSS.mrr"): a header, then one event
// for everything the game took from outside, in the order it took it.
//
// Header, RECORDING_HEADER_SIZE bytes, little-endian (field list below):
//   0  magic "MORVREC\n"      8  format (2; 1 is read too)      10 columns    12 lines
//   14 flags (1 animated title, 2 debug mode)    15 reserved (0)
//   16 seed of the random source                 20 start time, seconds since 1970 (low, high word)
//   28 the game's version text (60 bytes)        88 the TZ variable at the start (64 bytes, "" unset)
//
// Each event: its kind (1 byte), the milliseconds since the event before as an unsigned
// LEB128 number (7 bits a byte, low first, the top bit set on all but the last), its body,
// and one check byte: the low byte of the FNV-1a hash of every byte of the file up to it
// (the header and the events before included, their check bytes left out).
//   KEY        the key code (LEB128, below 65536), the screen's check (4 bytes)
//   RESIZE     columns, lines (2 bytes each), the screen's check before it (4 bytes)
//   INTERRUPT, HANGUP   the screen's check when the game took the signal (4 bytes)
//   CLOCK      a reading of the wall clock, seconds since 1970 (low, high word)
//   FILE       what a file outside the game held when the game first used it: how it was
//              taken (1 byte), whether it was there (1 byte), its name relative to the
//              start directory (LEB128 length, at most 255 bytes), then for CONTENT its
//              bytes (LEB128 length, at most RECORDING_MAXFILE), for CHECK its size and
//              its hash (4 bytes each: file_hash_* below, FNV-1a in format 1), for
//              PRESENCE nothing
//   END        the game closed its screen: nothing follows
// The screen's check is a hash of the characters the game shows (ui/screen_input.h): in format
// 2 the weighted sum of ui/screen_diff.h folded, in format 1 a hash of all of them in turn;
// 0 means unchecked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/record_fields.h"

constexpr char RECORDING_MAGIC[8] = {'M', 'O', 'R', 'V', 'R', 'E', 'C', '\n'};
// Format 2 changed only the screen's check; a recording of format 1 is still replayed.
constexpr uint16_t RECORDING_FORMAT = 2;
constexpr std::size_t RECORDING_HEADER_SIZE = 152;
constexpr std::size_t RECORDING_MAXFILE = 16u << 20;
constexpr std::size_t RECORDING_MAXPATH = 255;
constexpr int RECORDING_MAXKEY = 0xFFFF;

enum : uint8_t {
    RECORDING_ANIMATED = 1, // the title played with -s
    RECORDING_DEBUG = 2,    // started with -debug
};

struct recording_header {
    char magic[8];
    uint16_t format;
    uint16_t cols, lines;
    uint8_t flags;
    uint8_t reserved;
    uint32_t seed;
    uint32_t start_low, start_high;
    char version[60];
    char tz[64];
};

template <class Io> void fields(Io &io, io_rec<Io, recording_header> &h)
{
    io.bytes(h.magic);
    io.u16(h.format, h.cols, h.lines);
    io.u8(h.flags);
    io.zeros(h.reserved);
    io.u32(h.seed, h.start_low, h.start_high);
    io.text(h.version, h.tz);
}

enum recording_kind : uint8_t {
    RECORDED_KEY = 1,
    RECORDED_RESIZE = 2,
    RECORDED_INTERRUPT = 3,
    RECORDED_HANGUP = 4,
    RECORDED_CLOCK = 5,
    RECORDED_FILE = 6,
    RECORDED_END = 7,
};

// How a FILE event holds its file.
enum outside_mode : uint8_t {
    OUTSIDE_CONTENT = 1,  // every byte: the game reads it (the options, the scores, a save)
    OUTSIDE_PRESENCE = 2, // only whether it is there (the error log)
    OUTSIDE_CHECK = 3,    // its size and hash: data the replay must have alike (the wilderness)
};

struct recording_event {
    recording_kind kind = RECORDED_KEY;
    uint32_t delta_ms = 0;
    int key = 0;
    uint16_t cols = 0, lines = 0;
    uint32_t screen = 0;
    uint64_t clock = 0;
    outside_mode mode = OUTSIDE_CONTENT;
    bool present = false;
    std::string path;
    std::vector<uint8_t> content;
    uint32_t size = 0, hash = 0;
};

// FNV-1a over n bytes, going on from `hash` (start with FNV_START).
constexpr uint32_t FNV_START = 2166136261u;
uint32_t fnv1a(const uint8_t *data, std::size_t n, uint32_t hash = FNV_START);

// The hash a checked file keeps in format 2, eight bytes a step: start with FILE_HASH_START,
// add the bytes in pieces (each but the last a multiple of eight bytes long), then end it.
constexpr uint64_t FILE_HASH_START = 0x9E3779B97F4A7C15ull;
uint64_t file_hash_add(uint64_t hash, const uint8_t *data, std::size_t n);
uint32_t file_hash_end(uint64_t hash, uint64_t size);

void encode_recording_header(const recording_header &h, uint8_t *out);
// Appends the event to `out`; `hash` is the running hash of the file so far and goes on.
void encode_event(const recording_event &e, uint32_t &hash, std::vector<uint8_t> &out);
// The name of a kind for messages ("key", "resize", ...).
const char *event_kind_name(recording_kind kind);

// A whole recording as read.
struct recording_contents {
    recording_header header{};
    std::vector<recording_event> events;
    // Why the events stop before the end of the file ("" when they end with it); the events
    // before the fault are kept.
    std::string fault;
    std::size_t keys = 0; // KEY events among them
};

// Reads a recording; false with `why` set for one that cannot be replayed at all (no
// recording, another format or game version). `version` is the running game's version.
bool read_recording(const uint8_t *data, std::size_t size, const char *version, recording_contents &out,
                    std::string &why);
