#include "storage/recording.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "random/dice.h"
#include "storage/directories.h"
#include "ui/message.h"
#include "ui/screen.h"

void (*replay_astray)(const char *why);

namespace {

struct recorder_state {
    bool active = false;
    bool failed = false;
    int fd = -1;
    bool own_fd = false; // opened here, closed here
    std::time_t start = 0;
    uint8_t flags = 0;
    bool size_known = false;
    uint16_t cols = 0, lines = 0;
    uint32_t hash = FNV_START;
    std::chrono::steady_clock::time_point last;
    std::vector<recording_event> kept; // before the file is open
    std::string path;                  // relative to the start directory
    std::size_t written = 0;
    std::set<std::string> outside; // files already kept or laid down
    uint8_t *map = nullptr;         // the file's mapping, when it is written through one
    std::size_t mapped = 0;
    bool unmappable = false;        // the file takes no mapping: it is written by calls
    std::vector<uint8_t> event;     // one event's bytes, kept for the next
};
recorder_state rec;

struct replay_state {
    bool on = false;
    uint16_t format = RECORDING_FORMAT;
    std::vector<recording_event> events;
    std::size_t next = 0;
    std::size_t keys = 0;
};
replay_state rp;

std::string in_startdir(const std::string &rel)
{
    return std::string(FILE_STARTDIR) + "/" + rel;
}

// A file is written through a shared mapping where it takes one: an event is in the file as
// soon as it is copied there, with no call to the system, so a kill loses nothing and a key
// costs little. The file grows by chunks reserved on disk before they are mapped (a full disk
// is then an error of the reserving, never a fault on touching the mapping), and is cut to
// its length when it is closed; a killed game leaves zeros after its last event, which a
// reader takes for the end.
constexpr std::size_t MAP_CHUNK = 64 * 1024;

// Room for n more bytes in the mapping; false with errno set when there is none. A file that
// cannot be mapped at all is written by calls from then on.
bool map_room(std::size_t n)
{
    if (rec.written + n <= rec.mapped)
        return true;
    std::size_t size = rec.mapped;
    while (size < rec.written + n)
        size += MAP_CHUNK;
    const int err = ::posix_fallocate(rec.fd, 0, static_cast<off_t>(size));
    if (err != 0) {
        if (err != ENOSPC && err != EFBIG && rec.mapped == 0)
            rec.unmappable = true;
        errno = err;
        return false;
    }
    void *p = rec.map ? ::mremap(rec.map, rec.mapped, size, MREMAP_MAYMOVE)
                      : ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, rec.fd, 0);
    if (p == MAP_FAILED) {
        const int e = errno;
        if (rec.mapped == 0) {
            rec.unmappable = true;
            if (::ftruncate(rec.fd, static_cast<off_t>(rec.written)) != 0) {
            }
        }
        errno = e;
        return false;
    }
    rec.map = static_cast<uint8_t *>(p);
    rec.mapped = size;
    return true;
}

// Lets the mapping go and cuts the reserved tail off the file.
void unmap_file()
{
    if (!rec.map)
        return;
    ::munmap(rec.map, rec.mapped);
    rec.map = nullptr;
    rec.mapped = 0;
    if (rec.fd >= 0 && ::ftruncate(rec.fd, static_cast<off_t>(rec.written)) != 0) {
    }
}

void close_file()
{
    unmap_file();
    if (rec.own_fd && rec.fd >= 0)
        ::close(rec.fd);
    rec.fd = -1;
}

// Said once; the game goes on without its recording.
void give_up(const char *what, int err)
{
    close_file();
    rec.fd = -1;
    rec.active = false;
    rec.kept.clear();
    if (rec.failed)
        return;
    rec.failed = true;
    char text[300];
    std::snprintf(text, sizeof text, "%s (%s); the game goes on unrecorded.", what,
                  err ? std::strerror(err) : "write error");
    msg.newmsg(text, C_LRED);
}

void write_bytes(const std::vector<uint8_t> &bytes)
{
    if (rec.fd < 0)
        return;
    errno = 0;
    if (!rec.unmappable) {
        if (map_room(bytes.size())) {
            std::memcpy(rec.map + rec.written, bytes.data(), bytes.size());
            rec.written += bytes.size();
            return;
        }
        if (!rec.unmappable) {
            give_up("The recording could not be written on", errno);
            return;
        }
    }
    if (!rec_writeall(rec.fd, bytes.data(), bytes.size())) {
        const int err = errno;
        // A half-written event would read as damage: the file ends with the last whole one.
        if (::ftruncate(rec.fd, static_cast<off_t>(rec.written)) != 0) {
        }
        give_up("The recording could not be written on", err);
        return;
    }
    rec.written += bytes.size();
}

recording_header make_header()
{
    recording_header h{};
    std::memcpy(h.magic, RECORDING_MAGIC, sizeof h.magic);
    h.format = RECORDING_FORMAT;
    h.cols = rec.size_known ? rec.cols : static_cast<uint16_t>(SCREEN_COLS);
    h.lines = rec.size_known ? rec.lines : static_cast<uint16_t>(SCREEN_LINES);
    h.flags = rec.flags;
    h.seed = rc4.rseed;
    const uint64_t start = static_cast<uint64_t>(rec.start);
    h.start_low = static_cast<uint32_t>(start);
    h.start_high = static_cast<uint32_t>(start >> 32);
    my_strcpy(h.version, MORVANE_VERSTRING, sizeof h.version);
    const char *tz = std::getenv("TZ");
    my_strcpy(h.tz, tz ? tz : "", sizeof h.tz);
    return h;
}

// The header and what was kept, into the file just opened.
void write_start()
{
    const recording_header h = make_header();
    std::vector<uint8_t> bytes(RECORDING_HEADER_SIZE);
    encode_recording_header(h, bytes.data());
    rec.hash = fnv1a(bytes.data(), bytes.size());
    for (const recording_event &e : rec.kept)
        encode_event(e, rec.hash, bytes);
    rec.kept.clear();
    write_bytes(bytes);
}

bool name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool file_of(const std::string &path, std::vector<uint8_t> &bytes, std::size_t max)
{
    return read_regularfile(path.c_str(), bytes, max);
}

void make_parents(const std::string &path)
{
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        ::mkdir(path.substr(0, at).c_str(), 0777);
}

bool lay_down(const std::string &path, const std::vector<uint8_t> &bytes)
{
    make_parents(path);
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = rec_writeall(fd, bytes.data(), bytes.size());
    return ::close(fd) == 0 && ok;
}

} // namespace

std::string recording_filename(const char *name, std::time_t start, int copy)
{
    std::string base;
    for (const char *p = name ? name : ""; *p && base.size() < 20; p++)
        base += name_char(*p) && !(base.empty() && *p == '-') ? *p : '_';
    if (base.find_first_not_of('_') == std::string::npos)
        base = "unnamed";
    std::tm tm{};
    char when[32] = "00000000-000000";
    if (::localtime_r(&start, &tm))
        std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &tm);
    char tail[64];
    if (copy > 1)
        std::snprintf(tail, sizeof tail, "-%s-%d.mrr", when, copy);
    else
        std::snprintf(tail, sizeof tail, "-%s.mrr", when);
    return base.append(tail);
}

void recording_begin(uint8_t flags)
{
    rec = recorder_state{};
    rec.active = true;
    rec.flags = flags;
    rec.start = std::time(nullptr);
    rec.last = std::chrono::steady_clock::now();
}

void recording_reset()
{
    close_file();
    rec = recorder_state{};
    rp = replay_state{};
}

void recording_to_fd(int fd)
{
    close_file();
    rec.fd = fd;
    rec.own_fd = false;
    rec.written = 0;
    rec.unmappable = false;
    if (fd >= 0)
        write_start();
}

void recording_open()
{
    if (!rec.active || rec.fd >= 0)
        return;
    const std::string dir = in_startdir(RECORDS_DIR);
    if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        give_up("The recording could not be made in records/", errno);
        return;
    }
    int fd = -1;
    std::string name;
    for (int copy = 1; fd < 0 && copy < 100; copy++) {
        name = recording_filename("unnamed", rec.start, copy);
        // Read and write: a shared mapping of the file needs both.
        fd = ::open((dir + "/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        give_up("The recording could not be made in records/", errno);
        return;
    }
    rec.fd = fd;
    rec.own_fd = true;
    rec.path = std::string(RECORDS_DIR) + "/" + name;
    write_start();
}

void recording_name(const char *player_name)
{
    if (rec.fd < 0 || !rec.own_fd || rec.path.empty())
        return;
    // Linked under the new name before the old goes: a recording of another game is never
    // replaced, and the file is under one name or the other at every moment.
    const std::string from = in_startdir(rec.path);
    for (int copy = 1; copy < 100; copy++) {
        const std::string rel = std::string(RECORDS_DIR) + "/" + recording_filename(player_name, rec.start, copy);
        if (rel == rec.path)
            return;
        if (::link(from.c_str(), in_startdir(rel).c_str()) == 0) {
            ::unlink(from.c_str());
            rec.path = rel;
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

void recording_add(recording_event e)
{
    if (!rec.active)
        return;
    const auto now = std::chrono::steady_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - rec.last).count();
    e.delta_ms = ms < 0 ? 0 : ms > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(ms);
    // The time not counted (below a millisecond) goes to the next event.
    rec.last += std::chrono::milliseconds(e.delta_ms);
    if (!rec.size_known && e.kind != RECORDED_FILE && e.kind != RECORDED_CLOCK) {
        rec.size_known = true;
        rec.cols = static_cast<uint16_t>(SCREEN_COLS);
        rec.lines = static_cast<uint16_t>(SCREEN_LINES);
    }
    if (rec.fd < 0) {
        rec.kept.push_back(std::move(e));
        return;
    }
    rec.event.clear();
    encode_event(e, rec.hash, rec.event);
    write_bytes(rec.event);
}

void recording_end()
{
    if (!rec.active)
        return;
    recording_event e;
    e.kind = RECORDED_END;
    recording_add(e);
    unmap_file();
    if (rec.own_fd && rec.fd >= 0)
        ::fsync(rec.fd);
    close_file();
    rec.active = false;
}

bool recording_active()
{
    return rec.active;
}

const char *recording_path()
{
    return rec.fd >= 0 ? rec.path.c_str() : "";
}

std::size_t recording_size()
{
    return rec.written;
}

void replay_begin(std::vector<recording_event> events, uint16_t format)
{
    rp = replay_state{};
    rp.on = true;
    rp.format = format;
    rp.events = std::move(events);
}

bool replaying()
{
    return rp.on;
}

const recording_event *replay_peek()
{
    return rp.on && rp.next < rp.events.size() ? &rp.events[rp.next] : nullptr;
}

const recording_event *replay_take()
{
    const recording_event *e = replay_peek();
    if (e) {
        rp.next++;
        if (e->kind == RECORDED_KEY)
            rp.keys++;
    }
    return e;
}

std::size_t replay_taken()
{
    return rp.next;
}

std::size_t replay_keys()
{
    return rp.keys;
}

namespace {

[[noreturn]] void astray(const char *why)
{
    if (replay_astray)
        replay_astray(why);
    std::fprintf(stderr, "%s\n", why);
    std::exit(1);
}

// A checked file's size and hash, read a piece at a time: it is only hashed, never kept.
bool file_check(const std::string &path, uint16_t format, uint32_t &size, uint32_t &hash)
{
    uint64_t total = 0, words = FILE_HASH_START;
    uint32_t fnv = FNV_START;
    const bool read = read_regularfile_pieces(path.c_str(), [&](const uint8_t *piece, std::size_t n) {
        total += n;
        if (format == 1)
            fnv = fnv1a(piece, n, fnv);
        else
            words = file_hash_add(words, piece, n);
        return true;
    });
    size = static_cast<uint32_t>(total);
    hash = format == 1 ? fnv : file_hash_end(words, total);
    return read;
}

// The file as the recording holds it, laid down (or checked) in the replay's start directory.
void replay_file(const char *relpath, outside_mode mode)
{
    const recording_event *e = replay_peek();
    char text[400];
    if (!e || e->kind != RECORDED_FILE || e->path != relpath || e->mode != mode) {
        std::snprintf(text, sizeof text, "The replay went astray after key %zu: the game read %s, the recording has %s.",
                      rp.keys, relpath, e ? (e->kind == RECORDED_FILE ? e->path.c_str() : event_kind_name(e->kind)) : "nothing more");
        astray(text);
    }
    replay_take();
    const std::string path = in_startdir(relpath);
    if (mode == OUTSIDE_CHECK) {
        uint32_t size = 0, hash = 0;
        const bool present = file_check(path, rp.format, size, hash);
        if (present != e->present || (present && (size != e->size || hash != e->hash))) {
            std::snprintf(text, sizeof text, "This recording was made with another %s than the one here.", relpath);
            astray(text);
        }
        return;
    }
    if (!e->present) {
        ::unlink(path.c_str());
        return;
    }
    if (!lay_down(path, mode == OUTSIDE_CONTENT ? e->content : std::vector<uint8_t>{})) {
        std::snprintf(text, sizeof text, "The replay could not lay down %s.", relpath);
        astray(text);
    }
}

} // namespace

void outside_file(const char *relpath, outside_mode mode)
{
    if (!relpath || (!rec.active && !rp.on))
        return;
    if (!rec.outside.insert(relpath).second)
        return;
    if (rp.on) {
        replay_file(relpath, mode);
        return;
    }
    recording_event e;
    e.kind = RECORDED_FILE;
    e.mode = mode;
    e.path = relpath;
    const std::string path = in_startdir(relpath);
    if (mode == OUTSIDE_PRESENCE)
        e.present = testfile(path.c_str());
    else if (mode == OUTSIDE_CHECK)
        e.present = file_check(path, RECORDING_FORMAT, e.size, e.hash);
    else
        e.present = file_of(path, e.content, RECORDING_MAXFILE);
    recording_add(std::move(e));
}

std::time_t outside_clock()
{
    if (rp.on) {
        const recording_event *e = replay_peek();
        if (!e || e->kind != RECORDED_CLOCK) {
            char text[200];
            std::snprintf(text, sizeof text, "The replay went astray after key %zu: the game read the clock, the recording has %s.",
                          rp.keys, e ? event_kind_name(e->kind) : "nothing more");
            astray(text);
        }
        replay_take();
        return static_cast<std::time_t>(e->clock);
    }
    const std::time_t now = std::time(nullptr);
    if (rec.active) {
        recording_event e;
        e.kind = RECORDED_CLOCK;
        e.clock = static_cast<uint64_t>(now);
        recording_add(e);
    }
    return now;
}
