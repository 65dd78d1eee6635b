// Recorded games: what recording a key costs (to set beside BM_TownStep, a whole turn with
// its redraw), the bytes it takes on disk, and a replay of 10,000 keys at top speed (-cast,
// the replay without a terminal, into /dev/null).
#include "bench_curses.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "storage/directories.h"
#include "storage/recording.h"
#include "ui/screen.h"
#include "ui/screen_input.h"

namespace {

namespace fs = std::filesystem;

// A full screen of text, as the game's screen is while it waits for a key.
void fill_screen()
{
    my_clrscr();
    for (int row = 1; row <= 25; row++) {
        my_gotoxy(1, row);
        for (int col = 0; col < 79; col++)
            my_addch('a' + (row * 7 + col) % 26);
    }
    my_refresh();
}

// One key as the key reader hands it to the recorder: the screen's check, the event encoded
// and written to the file. Goal: under 1 % of a turn (BM_TownStep, about 7 us), so below
// 70 ns, and under 16 bytes a key; about 55 ns and 8 bytes on the development machine.
void BM_RecordKey(benchmark::State &state)
{
    BenchCurses curses;
    if (!curses.open()) {
        state.SkipWithError("curses cannot open on /dev/null");
        return;
    }
    fill_screen();
    const fs::path file = fs::temp_directory_path() / ("morvane-bench-" + std::to_string(getpid()) + ".mrr");
    // Read and write, as the game opens its own recording: written through a mapping.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    recording_begin(0);
    recording_to_fd(fd);
    const std::size_t header = recording_size();
    int keys = 0;
    const int walk[] = {'4', '6', '8', '2', 'w', '.', 's', 'i'};
    for (auto _ : state) {
        recording_event e;
        e.kind = RECORDED_KEY;
        e.key = walk[keys++ % 8];
        e.screen = screen_check();
        recording_add(e);
    }
    state.counters["bytes_per_key"] = static_cast<double>(recording_size() - header) / (keys ? keys : 1);
    recording_reset();
    ::close(fd);
    fs::remove(file);
}
BENCHMARK(BM_RecordKey)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void put_file_event(std::vector<uint8_t> &out, uint32_t &hash, const char *path, outside_mode mode,
                    const fs::path &real = {}, const std::string &content = "")
{
    recording_event e;
    e.kind = RECORDED_FILE;
    e.mode = mode;
    e.path = path;
    if (!content.empty()) {
        e.present = true;
        e.content.assign(content.begin(), content.end());
    } else if (!real.empty()) {
        std::ifstream in(real, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        e.present = true;
        e.size = static_cast<uint32_t>(bytes.size());
        e.hash = fnv1a(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
    encode_event(e, hash, out);
}

void put_key(std::vector<uint8_t> &out, uint32_t &hash, int key)
{
    recording_event e;
    e.kind = RECORDED_KEY;
    e.key = key;
    e.delta_ms = 100;
    encode_event(e, hash, out);
}

// A game of seed 4242 made by its keys alone (no screen checks): a character named Bench who
// cannot die (the option CHEAT), then 10,000 keys walking west and east in the town and
// resting, three turns to every Escape, which answers a (more) that came meanwhile.
std::vector<uint8_t> ten_thousand_keys(const fs::path &startdir)
{
    recording_header h{};
    std::memcpy(h.magic, RECORDING_MAGIC, sizeof h.magic);
    h.format = RECORDING_FORMAT;
    h.cols = 80;
    h.lines = 25;
    h.seed = 4242;
    std::strcpy(h.version, MORVANE_VERSTRING);
    std::vector<uint8_t> out(RECORDING_HEADER_SIZE);
    encode_recording_header(h, out.data());
    uint32_t hash = fnv1a(out.data(), out.size());
    put_file_event(out, hash, "outworld.map", OUTSIDE_CHECK, startdir / "outworld.map");
    put_file_event(out, hash, "morvane/error.log", OUTSIDE_PRESENCE);
    put_file_event(out, hash, "morvane/morvane.cfg", OUTSIDE_CONTENT, {}, "CHEAT True\n");
    put_key(out, hash, ' ');
    for (char c : std::string("Bench"))
        put_key(out, hash, c);
    put_key(out, hash, '\n');
    put_file_event(out, hash, "morvane/save/Bench.sav", OUTSIDE_CONTENT);
    for (int key : {'m', 'b', 'q', ' ', '\n'})
        put_key(out, hash, key);
    const int walk[] = {'4', '6', '.', 27};
    for (int k = 0; k < 10000 - 11; k++)
        put_key(out, hash, walk[k % 4]);
    return out;
}

void BM_ReplayTenThousandKeys(benchmark::State &state)
{
    const fs::path dir = fs::temp_directory_path() / ("morvane-bench-replay-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::copy(MORVANE_DATA_DIR, dir, fs::copy_options::recursive, ec);
    if (ec) {
        state.SkipWithError("no start directory template");
        return;
    }
    const auto bytes = ten_thousand_keys(dir);
    std::ofstream(dir / "bench.mrr", std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
    const std::string cmd = "cd '" + dir.string() + "' && '" MORVANE_BINARY "' -cast bench.mrr >/dev/null 2>'" +
                            (dir / "cast.err").string() + "'";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("the replay did not get through the 10,000 keys");
            break;
        }
    }
    state.counters["keys"] = 10000;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_ReplayTenThousandKeys)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
