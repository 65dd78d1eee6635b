// Word wrapping of a long coloured text, drawn into curses opened on /dev/null.
#include <benchmark/benchmark.h>

#include <curses.h>

#include <cstdio>
#include <string>

#include "storage/config.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace {

// Repeats the table of twelve pieces until the text is long enough; the thirteenth piece is the
// first again. The last piece may overshoot, so the result is cut to exactly size bytes, even in
// mid-word.
std::string coloured_text(std::size_t size)
{
    static const char *const words[] = {"\x07The ", "old ", "\x03sword ", "gleams ", "in ", "the ",
                                        "\x02torchlight, ", "\x07and ", "a ", "distant ", "\x01roar ",
                                        "\x07answers.\n"};
    std::string s;
    for (std::size_t i = 0; s.size() < size; i++)
        s += words[i % (sizeof words / sizeof *words)];
    s.resize(size);
    return s;
}

// About 30 us on the development machine.
void BM_WordWrap2K(benchmark::State &state)
{
    FILE *out = std::fopen("/dev/null", "w");
    FILE *in = std::fopen("/dev/null", "r");
    SCREEN *screen = newterm("screen", out, in);
    if (!screen) {
        state.SkipWithError("curses cannot open on /dev/null");
        return;
    }
    set_term(screen);
    resizeterm(25, 80);
    config_init();
    my_setupscr();
    // Built before the loop, so only the wrapping and drawing are timed.
    const std::string text = coloured_text(2048);
    for (auto _ : state) {
        // top == bottom: no paging, so no key is ever waited for.
        my_gotoxy(1, 5);
        my_wordwraptext(text.c_str(), 5, 5, 1, 80);
        benchmark::ClobberMemory();
    }
    // Each pass handles 2048 bytes, so 1000 passes report 2,048,000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    // Curses ends first and the streams close last, because the screen uses them until it is
    // deleted.
    my_endwin();
    delscreen(screen);
    std::fclose(out);
    std::fclose(in);
}
BENCHMARK(BM_WordWrap2K)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
