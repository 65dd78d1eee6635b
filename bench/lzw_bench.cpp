// Compressing and expanding 10 MB of level files (the records of generated levels) and
// 10 MB of text, file to file as the game does it. With Debian's ncompress installed,
// `compress -b 12` and `uncompress` run on the same files in the same run as the yardstick
// (their times include starting the process through the shell, about a millisecond).
#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "storage/levelfile.h"
#include "storage/lzw.h"
#include "ui/screen.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

// 10 << 20 is 10,485,760 bytes; both kinds of data are cut to exactly this size.
constexpr std::size_t DATA_SIZE = 10 << 20;

// Rewinds first, because writing left the file offset at the end. Reading stops at end of file or
// on an error, and whatever was read up to then is returned.
std::vector<uint8_t> file_bytes(int fd)
{
    std::vector<uint8_t> out;
    lseek(fd, 0, SEEK_SET);
    uint8_t buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        out.insert(out.end(), buf, buf + n);
    return out;
}

// Level records and rows as a level file holds them, from levels of every dungeon type.
std::vector<uint8_t> level_data()
{
    _dungeonleveldef above{"", 1, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    _dungeonleveldef below{"", 3, 0, 1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr};
    _dungeonleveldef here{"", 2, 0, 0, 0, 0, 0, &above, &below, nullptr, nullptr};
    // The player is pointed at a local record while levels are generated, so the old pointer is
    // kept and put back before that record goes out of scope.
    _dungeonleveldef *saved = player.dlevdef;
    player.dlevdef = &here;
    player.arrival = STAIR_DOWN;
    MINSIZEX = 61;
    MINSIZEY = 21;
    static level_type level;
    mem_clear(&level, sizeof level);
    std::srand(1);
    std::vector<uint8_t> data;
    // Consecutive seeds cycle through the types: seeds 1, 2, 3 and 4 give types 1, 2, 3 and 0.
    // Each level is added whole, so the last one usually overshoots and is trimmed after the loop.
    for (uint32_t seed = 1; data.size() < DATA_SIZE; seed++) {
        here.type = static_cast<int16_t>(seed % 4);
        RC4RandomSetSeed(seed);
        createlevel(&level);
        // An anonymous file in memory gives save_leveldata the descriptor it writes to, with no
        // file on disk; it vanishes when closed.
        const int fd = memfd_create("level", 0);
        save_leveldata(&level, fd);
        const std::vector<uint8_t> one = file_bytes(fd);
        close(fd);
        data.insert(data.end(), one.begin(), one.end());
    }
    freelevel(&level);
    player.dlevdef = saved;
    data.resize(DATA_SIZE);
    return data;
}

// Sentences of words drawn with falling frequencies, the way a manual or message log reads.
std::vector<uint8_t> text_data()
{
    static const char *const words[] = {
        "the", "of", "and", "a", "to", "you", "is", "in", "it", "that", "level", "orc",
        "door", "staircase", "sword", "hits", "misses", "your", "with", "dungeon", "town",
        "shop", "gold", "pieces", "potion", "scroll", "reads", "opens", "closes", "wand",
        "creature", "attacks", "flees", "armour", "shield", "dagger", "arrow", "bow",
        "wounded", "dies", "feel", "hungry", "weather", "rain", "night", "morning", "north",
        "south", "east", "west", "passage", "room", "trap", "found", "search", "hidden",
        "experience", "strength", "wisdom", "dexterity", "charisma", "toughness", "luck"};
    // The constant seed makes every run build the same text with a given standard library.
    std::mt19937 rng(12345);
    std::vector<double> weights;
    // The weight falls with the position in the table: "the" gets 1, "of" 1/2 and "and" 1/3.
    // Moving a word therefore changes the text and how well it compresses.
    for (std::size_t k = 0; k < std::size(words); k++)
        weights.push_back(1.0 / static_cast<double>(k + 1));
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    std::vector<uint8_t> data;
    int in_sentence = 0;
    while (data.size() < DATA_SIZE) {
        std::string w = words[pick(rng)];
        // Shifts the first letter to upper case, 't' to 'T'. This relies on every word in the
        // table starting with a lower-case letter.
        if (in_sentence == 0)
            w[0] = static_cast<char>(w[0] - 'a' + 'A');
        data.insert(data.end(), w.begin(), w.end());
        // The bound is drawn anew after each word, from 4 to 13. A sentence can thus end at its
        // fifth word at the earliest, with one chance in ten, and must end at its fourteenth, as
        // 14 exceeds every bound.
        if (++in_sentence > 4 + static_cast<int>(rng() % 10)) {
            // Both endings are two characters long, which the insert below depends on. About one
            // sentence in five closes its line.
            const char *end = rng() % 5 == 0 ? ".\n" : ". ";
            data.insert(data.end(), end, end + 2);
            in_sentence = 0;
        } else {
            data.push_back(' ');
        }
    }
    data.resize(DATA_SIZE);
    return data;
}

// The data of both kinds as files in one scratch directory, with their compressed forms.
struct BenchFiles {
    std::string dir;
    // Index 0 is the level data and 1 the text, the same numbers the benchmarks receive as their
    // argument.
    std::string plain[2], packed[2];
};

const BenchFiles &files()
{
    static const BenchFiles f = [] {
        BenchFiles b;
        char templ[] = "/tmp/morvane-lzwbench-XXXXXX";
        if (!mkdtemp(templ))
            std::abort();
        b.dir = templ;
        // The path outlives the files' own record, which is gone by the time this runs.
        static char doomed[sizeof templ];
        std::memcpy(doomed, templ, sizeof templ);
        // Removed without a shell, which would fail on a working directory that is gone: the
        // saving benchmarks work in directories of their own, removed at exit as well.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(doomed, ec);
        });
        const std::vector<uint8_t> data[2] = {level_data(), text_data()};
        const char *names[2] = {"level", "text"};
        for (int k = 0; k < 2; k++) {
            b.plain[k] = b.dir + "/" + names[k] + ".bin";
            b.packed[k] = b.dir + "/" + names[k] + ".lzw";
            FILE *out = std::fopen(b.plain[k].c_str(), "wb");
            if (!out || std::fwrite(data[k].data(), 1, data[k].size(), out) != data[k].size())
                std::abort();
            std::fclose(out);
            if (!compress(b.plain[k].c_str(), b.packed[k].c_str(), SYNC_NONE))
                std::abort();
        }
        return b;
    }();
    return f;
}

// Gives -1 when the file cannot be examined.
long size_of(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Throughput counts the plain bytes in both directions, so compressing and expanding rates compare
// directly. The ratio is packed over plain: 4 MB from 10 MB gives 0.4. Call it after the loop,
// when the iteration count is final and the output file exists.
void finish(benchmark::State &state, const std::string &plain, const std::string &packed)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size_of(plain));
    state.counters["ratio"] = static_cast<double>(size_of(packed)) / static_cast<double>(size_of(plain));
}

void BM_lzw_compress(benchmark::State &state)
{
    const BenchFiles &f = files();
    const int k = static_cast<int>(state.range(0));
    const std::string out = f.dir + "/out.lzw";
    for (auto _ : state)
        if (!compress(f.plain[k].c_str(), out.c_str(), SYNC_NONE))
            state.SkipWithError("compress failed");
    finish(state, f.plain[k], out);
}

void BM_lzw_expand(benchmark::State &state)
{
    const BenchFiles &f = files();
    const int k = static_cast<int>(state.range(0));
    const std::string out = f.dir + "/out.bin";
    for (auto _ : state)
        if (!decompress(f.packed[k].c_str(), out.c_str(), SYNC_NONE))
            state.SkipWithError("decompress failed");
    // The expanded output stands for the plain file here, so the size reported is the one really
    // produced.
    finish(state, out, f.packed[k]);
}

// The shell returns 0 only if both programs are found on the path.
bool have_ncompress()
{
    return std::system("command -v compress >/dev/null 2>&1 && command -v uncompress >/dev/null 2>&1") == 0;
}

void run_shell(benchmark::State &state, const std::string &cmd)
{
    // system returns -1 when no child process could be created, which is distinct from the
    // command's own exit status.
    for (auto _ : state)
        if (std::system(cmd.c_str()) == -1)
            state.SkipWithError("the shell did not run");
}

void BM_ncompress_compress(benchmark::State &state)
{
    const BenchFiles &f = files();
    const int k = static_cast<int>(state.range(0));
    const std::string out = f.dir + "/out.Z";
    run_shell(state, "compress -b 12 -c < " + f.plain[k] + " > " + out);
    finish(state, f.plain[k], out);
}

void BM_ncompress_expand(benchmark::State &state)
{
    const BenchFiles &f = files();
    const int k = static_cast<int>(state.range(0));
    const std::string packed = f.dir + "/in.Z";
    const std::string out = f.dir + "/out.txt";
    // The input is made with compress itself and before the timed loop, so only uncompress is
    // measured.
    if (std::system(("compress -b 12 -c < " + f.plain[k] + " > " + packed).c_str()) != 0)
        state.SkipWithError("compress failed");
    run_shell(state, "uncompress -c < " + packed + " > " + out);
    finish(state, out, packed);
}

// Shared by the game's benchmarks and the yardstick, so both run with the same arguments, unit and
// repetitions.
void data_kinds(benchmark::internal::Benchmark *b)
{
    // Wall time, as the yardstick runs in another process.
    b->ArgName("data")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}

// Registered only when ncompress is there to be measured.
const bool ncompress_registered = [] {
    // Runs while the constant is initialised, before main, so the benchmarks are registered by the
    // time main starts.
    if (!have_ncompress())
        return false;
    data_kinds(benchmark::RegisterBenchmark("BM_ncompress_compress", BM_ncompress_compress));
    data_kinds(benchmark::RegisterBenchmark("BM_ncompress_expand", BM_ncompress_expand));
    return true;
}();

} // namespace

// About 25 ms to compress the level files and 70 ms the text, 12 ms and 16 ms to expand them,
// on the development machine.
BENCHMARK(BM_lzw_compress)->Apply(data_kinds);
BENCHMARK(BM_lzw_expand)->Apply(data_kinds);
