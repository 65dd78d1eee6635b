// Recorded games: the recorder's hooks, and the replay that takes the game's input from a
// recording, at its pace on the terminal or at once into a cast.
//
// A replay runs the whole game again in a start directory of its own (under $TMPDIR,
// removed at the end) that sees the player's outworld.map and help/ and gets the files the
// recording kept (the options, the scores, a save) as the game first reads them: so it
// writes nothing of the player's, and what the game shows comes out the same. The seed, the
// size of the screen and the clock readings come from the recording too. Every key carries
// the check of the screen it was pressed on; a replay whose screen differs stops there.
#include "core/replay.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/base/configvars.h"
#include "core/base/errors.h"
#include "core/base/globals.h"
#include "core/base/hooks.h"
#include "core/startup.h"
#include "storage/directories.h"
#include "storage/recording.h"
#include "ui/screen.h"
#include "ui/screen_input.h"

namespace {

// Pauses longer than this (the player away from the keyboard) are cut to it.
constexpr uint32_t IDLE_LIMIT_MS = 5000;
// The largest recording read: far beyond any game's.
constexpr std::size_t MAX_RECORDING = 256u << 20;
// A pending cast output this large is written out and the buffer begun again.
constexpr off_t CAST_BUFFER = 1 << 20;

struct speed_row {
    double factor; // 0: as fast as the game goes
    const char *name;
};
constexpr speed_row speeds[] = {{0.25, "1/4x"}, {0.5, "1/2x"}, {1, "1x"},  {2, "2x"},  {4, "4x"},
                                {8, "8x"},      {16, "16x"},   {64, "64x"}, {0, "top speed"}};
constexpr int NORMAL_SPEED = 2;
constexpr int SPEED_COUNT = static_cast<int>(sizeof speeds / sizeof speeds[0]);

using clock_type = std::chrono::steady_clock;

struct replay_run {
    bool cast = false;
    std::string file;
    recording_contents rec;
    std::vector<double> due; // each event's time in the replay, ms
    std::string sandbox;
    int speed = NORMAL_SPEED;
    bool paused = false;
    double play_ms = 0; // where the replay stands in the recording's time
    clock_type::time_point wall;
    int status_row = 0;
    bool spare_row = false; // the status row lies below the game's screen
    bool signal_given = false;
    bool shown = false; // the replay's line was drawn once the screen was open
    bool ending = false;
    int cast_fd = -1; // the real standard output, for the cast
    off_t drained = 0;
};
replay_run run;

// Recording ---------------------------------------------------------------------------------

void record_heard(const input_event &e)
{
    recording_event r;
    r.screen = e.screen;
    switch (e.kind) {
    case INPUT_KEY:
        r.kind = RECORDED_KEY;
        r.key = e.key;
        break;
    case INPUT_RESIZE:
        r.kind = RECORDED_RESIZE;
        r.cols = static_cast<uint16_t>(e.cols);
        r.lines = static_cast<uint16_t>(e.lines);
        break;
    case INPUT_INTERRUPT:
        r.kind = RECORDED_INTERRUPT;
        break;
    case INPUT_HANGUP:
        r.kind = RECORDED_HANGUP;
        break;
    }
    recording_add(std::move(r));
}

void record_closing()
{
    recording_end();
}

// The replay's own line ---------------------------------------------------------------------

void status(const std::string &text)
{
    if (run.cast || run.status_row <= 0)
        return;
    screen_status_row(run.status_row, text.c_str());
}

std::string speed_text()
{
    return std::string("Replay at ") + speeds[run.speed].name + (run.paused ? ", paused" : "") +
           ": + faster, - slower, Space pause, q leave.";
}

// The cast ----------------------------------------------------------------------------------

void write_cast(const std::string &text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(run.cast_fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Nobody reads the cast any more.
            std::_Exit(1);
        }
        done += static_cast<std::size_t>(n);
    }
}

// What the game wrote since the last look, as one line at the replay's time.
void drain_cast()
{
    if (!run.cast)
        return;
    std::fflush(stdout);
    struct stat st;
    if (::fstat(STDOUT_FILENO, &st) != 0 || st.st_size <= run.drained)
        return;
    std::string bytes(static_cast<std::size_t>(st.st_size - run.drained), '\0');
    const ssize_t n = ::pread(STDOUT_FILENO, bytes.data(), bytes.size(), run.drained);
    if (n <= 0)
        return;
    bytes.resize(static_cast<std::size_t>(n));
    run.drained += n;
    write_cast(cast_line(run.play_ms / 1000.0, 'o', bytes));
    if (run.drained >= CAST_BUFFER && ::ftruncate(STDOUT_FILENO, 0) == 0 && ::lseek(STDOUT_FILENO, 0, SEEK_SET) == 0)
        run.drained = 0;
}

// Ending ------------------------------------------------------------------------------------

void remove_sandbox()
{
    if (run.sandbox.empty())
        return;
    remove_tree(run.sandbox.c_str());
    run.sandbox.clear();
}

// Ends the process without the game going on: the game is freed and the screen closed.
[[noreturn]] void leave(int status_code)
{
    run.ending = true;
    drain_cast();
    // What closing the screen writes is no part of the game's screens.
    if (run.cast)
        run.cast = false;
    if (game_hooks.before_fatal)
        game_hooks.before_fatal();
    else
        my_endwin();
    std::exit(status_code);
}

// The real keyboard's C-c or a hang-up (the replay's own are given out as events).
bool real_signal()
{
    return (SIGINT_PENDING || HANGUP_PENDING) && !run.signal_given;
}

void wait_for_leave(const std::string &text)
{
    if (run.cast)
        return;
    status(text + " q leaves.");
    for (;;) {
        if (real_signal())
            return;
        const int key = screen_control_key(-1);
        if (key == 'q' || key == 'Q' || key == 27)
            return;
        if (key == MKEY_RESIZE)
            status(text + " q leaves.");
    }
}

// The replay stops at `text`; clean is false when it did not get through the recording.
[[noreturn]] void finish(const std::string &text, bool clean)
{
    drain_cast();
    if (run.cast) {
        if (!clean)
            std::fprintf(stderr, "%s\n", text.c_str());
        leave(clean ? 0 : 1);
    }
    wait_for_leave(text);
    leave(0);
}

void astray(const char *why)
{
    finish(why ? why : "The replay went astray.", false);
}

std::string end_text()
{
    if (!run.rec.fault.empty())
        return run.rec.fault + " The replay stopped there.";
    return "End of the recording.";
}

// Pacing ------------------------------------------------------------------------------------

void catch_up()
{
    const auto now = clock_type::now();
    if (!run.paused && speeds[run.speed].factor > 0)
        run.play_ms += std::chrono::duration<double, std::milli>(now - run.wall).count() * speeds[run.speed].factor;
    run.wall = now;
}

void control(int key)
{
    if (key == '+' && run.speed + 1 < SPEED_COUNT)
        run.speed++;
    else if (key == '-' && run.speed > 0)
        run.speed--;
    else if (key == ' ')
        run.paused = !run.paused;
    else if (key == 'q' || key == 'Q')
        leave(0);
    else if (key != MKEY_RESIZE)
        return;
    if (key == MKEY_RESIZE)
        my_refresh();
    if (run.spare_row || run.paused || key != MKEY_RESIZE)
        status(speed_text());
}

// Waits until the replay's time reaches `target`, minding the replay's keys meanwhile.
void wait_until(double target)
{
    if (run.cast) {
        run.play_ms = std::max(run.play_ms, target);
        return;
    }
    for (;;) {
        if (real_signal())
            leave(0);
        catch_up();
        if (!run.paused && (speeds[run.speed].factor == 0 || run.play_ms >= target)) {
            if (speeds[run.speed].factor == 0)
                run.play_ms = std::max(run.play_ms, target);
            // A key pressed at top speed is seen too.
            if (speeds[run.speed].factor == 0) {
                const int key = screen_control_key(0);
                if (key >= 0)
                    control(key);
                if (run.paused)
                    continue;
            }
            return;
        }
        int key;
        if (run.paused) {
            key = screen_control_key(-1);
        } else {
            const double left = (target - run.play_ms) / speeds[run.speed].factor;
            key = screen_control_key(static_cast<int>(std::clamp(left, 1.0, 100.0)));
        }
        if (key >= 0)
            control(key);
    }
}

// The replay's hooks ------------------------------------------------------------------------

input_event next_event()
{
    drain_cast();
    if (!run.shown && run.spare_row)
        status(speed_text());
    run.shown = true;
    const recording_event *e = replay_peek();
    if (!e)
        finish(end_text(), run.rec.fault.empty());
    const bool input = e->kind == RECORDED_KEY || e->kind == RECORDED_RESIZE || e->kind == RECORDED_INTERRUPT ||
                       e->kind == RECORDED_HANGUP;
    if (!input) {
        char text[200];
        std::snprintf(text, sizeof text, "The replay went astray after key %zu: the game waits for a key, the recording has %s.",
                      replay_keys(), e->kind == RECORDED_END ? "its end" : event_kind_name(e->kind));
        astray(text);
    }
    wait_until(run.due[replay_taken()]);
    const uint32_t shown = run.rec.header.format == 1 ? screen_check_v1() : screen_check_anew();
    if (e->screen && e->screen != shown) {
        char text[200];
        std::snprintf(text, sizeof text, "The replay differs from the recording after key %zu: it stopped there.",
                      replay_keys());
        astray(text);
    }
    replay_take();
    input_event out;
    switch (e->kind) {
    case RECORDED_RESIZE:
        out.kind = INPUT_RESIZE;
        out.cols = e->cols;
        out.lines = e->lines;
        // The terminal is cleared with the new size: the replay's line comes back after.
        run.shown = false;
        if (run.cast) {
            char size[32];
            std::snprintf(size, sizeof size, "%dx%d", e->cols, e->lines);
            write_cast(cast_line(run.play_ms / 1000.0, 'r', size));
        }
        break;
    case RECORDED_INTERRUPT:
        out.kind = INPUT_INTERRUPT;
        run.signal_given = true;
        break;
    case RECORDED_HANGUP:
        out.kind = INPUT_HANGUP;
        run.signal_given = true;
        break;
    default:
        out.key = e->key;
        break;
    }
    return out;
}

// Only signals come here in a replay: the recording's, or the real keyboard's.
void replay_heard(const input_event &e)
{
    if (e.kind != INPUT_INTERRUPT && e.kind != INPUT_HANGUP)
        return;
    if (!run.signal_given)
        leave(0);
    run.signal_given = false;
}

bool replay_pause(int ms)
{
    drain_cast();
    catch_up();
    wait_until(run.play_ms + ms);
    return true;
}

// The game itself closes its screen: the recording must end here too.
void replay_closing()
{
    if (run.ending)
        return;
    run.ending = true;
    drain_cast();
    const recording_event *e = replay_peek();
    if (e && e->kind == RECORDED_END) {
        replay_take();
        wait_for_leave("End of the recording.");
    } else if (e) {
        char text[160];
        std::snprintf(text, sizeof text, "The game ended before its recording did (after key %zu).", replay_keys());
        if (run.cast)
            std::fprintf(stderr, "%s\n", text);
        wait_for_leave(text);
    } else {
        wait_for_leave(end_text());
    }
    // Closing the screen is no part of the cast.
    run.cast = false;
}

// Setting up --------------------------------------------------------------------------------

bool refuse(const std::string &text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    return false;
}

bool read_recording_file(const char *file, std::vector<uint8_t> &bytes)
{
    struct stat st;
    if (::stat(file, &st) != 0)
        return refuse(std::string("Can't open the recording ") + file + ": " + std::strerror(errno) + ".");
    if (S_ISDIR(st.st_mode))
        return refuse(std::string(file) + " is a directory, not a recording.");
    if (!S_ISREG(st.st_mode))
        return refuse(std::string(file) + " is no regular file: only a recording file can be replayed.");
    if (static_cast<std::size_t>(st.st_size) > MAX_RECORDING)
        return refuse(std::string(file) + " is too large to be a recording.");
    if (!read_regularfile(file, bytes, MAX_RECORDING))
        return refuse(std::string("Can't read the recording ") + file + ".");
    return true;
}

// Play time of every event: the recorded pauses, each at most IDLE_LIMIT_MS.
void plan_times()
{
    run.due.clear();
    double at = 0;
    for (const recording_event &e : run.rec.events) {
        at += std::min(e.delta_ms, IDLE_LIMIT_MS);
        run.due.push_back(at);
    }
}

void largest_size(int &lines, int &cols)
{
    lines = run.rec.header.lines;
    cols = run.rec.header.cols;
    for (const recording_event &e : run.rec.events)
        if (e.kind == RECORDED_RESIZE) {
            lines = std::max(lines, static_cast<int>(e.lines));
            cols = std::max(cols, static_cast<int>(e.cols));
        }
}

bool make_sandbox()
{
    char cwd[sizeof FILE_STARTDIR];
    if (!::getcwd(cwd, sizeof cwd))
        return refuse("Can't get the working directory!");
    if (!testfile("outworld.map"))
        return refuse("Start the replay in the game's start directory: there is no outworld.map here.");
    const char *tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/morvane-replay-XXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back(0);
    if (!::mkdtemp(name.data()))
        return refuse("Can't make a directory for the replay: " + std::string(std::strerror(errno)) + ".");
    run.sandbox = name.data();
    std::atexit(remove_sandbox);
    const std::string from = cwd;
    if (::symlink((from + "/outworld.map").c_str(), (run.sandbox + "/outworld.map").c_str()) != 0)
        return refuse("Can't prepare the replay's start directory.");
    struct stat st;
    if (::stat((from + "/help").c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        ::symlink((from + "/help").c_str(), (run.sandbox + "/help").c_str());
    if (::chdir(run.sandbox.c_str()) != 0)
        return refuse("Can't enter the replay's start directory.");
    return true;
}

bool cast_output()
{
    run.cast_fd = ::dup(STDOUT_FILENO);
    const int buffer = ::memfd_create("morvane-cast", MFD_CLOEXEC);
    const int none = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (run.cast_fd < 0 || buffer < 0 || none < 0 || ::dup2(buffer, STDOUT_FILENO) < 0 || ::dup2(none, STDIN_FILENO) < 0)
        return refuse("Can't prepare the cast's output.");
    ::close(buffer);
    ::close(none);
    // The cast plays in the terminals of asciinema's players.
    setenv("TERM", "xterm-256color", 1);
    const recording_header &h = run.rec.header;
    const long long start = static_cast<long long>((static_cast<uint64_t>(h.start_high) << 32) | h.start_low);
    const char *base = std::strrchr(run.file.c_str(), '/');
    write_cast(cast_header(h.cols, h.lines, start, std::string("Legend of Morvane: ") + (base ? base + 1 : run.file.c_str())));
    return true;
}

} // namespace

void record_game(bool animated)
{
    input_hooks = {.heard = record_heard, .next = nullptr, .pause = nullptr, .closing = record_closing};
    recording_begin(static_cast<uint8_t>((animated ? RECORDING_ANIMATED : 0) |
                                         (CONFIGVARS.DEBUGMODE ? RECORDING_DEBUG : 0)));
}

int replay_main(const char *file, bool cast)
{
    run = replay_run{};
    run.cast = cast;
    run.file = file;
    std::vector<uint8_t> bytes;
    if (!read_recording_file(file, bytes))
        return 1;
    std::string why;
    if (!read_recording(bytes.data(), bytes.size(), MORVANE_VERSTRING, run.rec, why))
        return refuse(why), 1;
    bytes = std::vector<uint8_t>();
    const recording_header &h = run.rec.header;
    if (!cast) {
        if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
            return refuse("-replay plays on a terminal; -cast FILE writes a cast file instead."), 1;
        int lines, cols, real_lines, real_cols;
        largest_size(lines, cols);
        screen_real_size(real_lines, real_cols);
        if (real_lines > 0 && (real_lines < lines || real_cols < cols)) {
            std::fprintf(stderr, "The recording needs a terminal of at least %dx%d (this one is %dx%d).\n", cols,
                         lines, real_cols, real_lines);
            return 1;
        }
        run.spare_row = real_lines > lines;
        run.status_row = run.spare_row ? lines + 1 : lines;
    }
    if (!make_sandbox())
        return 1;
    if (cast && !cast_output())
        return 1;

    char seed[16];
    std::snprintf(seed, sizeof seed, "%u", h.seed);
    setenv("MORVANE_SEED", seed, 1);
    if (h.tz[0])
        setenv("TZ", h.tz, 1);
    else
        unsetenv("TZ");
    tzset();
    screen_force_size(h.lines, h.cols);
    if (h.flags & RECORDING_DEBUG)
        CONFIGVARS.DEBUGMODE = 1;
    plan_times();
    replay_begin(std::move(run.rec.events), run.rec.header.format);
    run.rec.events.clear();
    run.wall = clock_type::now();
    replay_astray = astray;
    // Keys typed at the terminal are the replay's own, never the game's.
    screen_keep_typeahead(true);
    input_hooks = {.heard = replay_heard, .next = next_event, .pause = replay_pause, .closing = replay_closing};
    return play_game((h.flags & RECORDING_ANIMATED) != 0);
}
