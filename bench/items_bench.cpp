// Inventory churn, one item description, and one page of the item list drawn on /dev/null.
#include <benchmark/benchmark.h>

#include <curses.h>

#include <cstdio>

#include "core/base/globals.h"
#include "items/itemlist.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "random/dice.h"
#include "storage/config.h"
#include "ui/screen.h"

namespace {

// A thousand items of eight kinds, each piled on arrival, then every pile removed. About
// 180 us on the development machine.
void BM_Add1000PiledAndRemove(benchmark::State &state)
{
    RC4RandomSetSeed(1);
    inititems();
    _Sitemdata kinds[8];
    for (int k = 0; k < 8; k++) {
        kinds[k] = weapons[k];
        kinds[k].condition = static_cast<uint8_t>(k % 3);
    }
    _Sinventory inv{};
    for (auto _ : state) {
        for (int k = 0; k < 1000; k++) {
            inv_createitem(&inv, &kinds[k % 8], 1);
            inv_pileitems(&inv);
        }
        while (inv.first)
            inv_removeitem(&inv, nullptr, inv.first, -1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Add1000PiledAndRemove)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// About 480 ns on the development machine.
void BM_OneDescription(benchmark::State &state)
{
    RC4RandomSetSeed(1);
    inititems();
    _Sitemdata arrows = weapons[WEAPON_ARROW];
    arrows.flags = ITEM_KNOWN | ITEM_BLESSED | ITEM_UNPAID;
    arrows.price = 127;
    arrows.condition = 2;
    item_text t;
    for (auto _ : state) {
        item_describe(&arrows, arrows.weight, 12, nullptr, t);
        benchmark::DoNotOptimize(t.main[0]);
    }
}
BENCHMARK(BM_OneDescription)->Repetitions(5)->ReportAggregatesOnly(true);

// Opening the list over a pack of 30 items draws its first page; a queued Escape closes it.
// About 90 us on the development machine.
void BM_ListScreenPage(benchmark::State &state)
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
    screen_keep_typeahead(true);
    RC4RandomSetSeed(1);
    inititems();
    _Sinventory pack{};
    for (int k = 0; k < 30; k++) {
        _Sitemdata it = k % 2 ? weapons[k % 20] : armor[k % 20];
        it.weight = 100u + k; // thirty entries, none piled
        inv_createitem(&pack, &it, 1);
    }
    for (auto _ : state) {
        // The game's map was on the screen before: the whole page has to be sent.
        state.PauseTiming();
        for (int r = 1; r <= 25; r++) {
            my_gotoxy(1, r);
            for (int c = 1; c < 80; c++)
                my_cputch(c % 7 ? '.' : '#', 8);
        }
        my_refresh();
        state.ResumeTiming();
        ungetch(27);
        _playerptrlistdef *r = inv_listitems_multi(&pack, "Items in your backpack", -1, true, -1, -1);
        benchmark::DoNotOptimize(r);
    }
    inv_removeall(&pack, nullptr);
    screen_keep_typeahead(false);
    my_endwin();
    delscreen(screen);
    std::fclose(out);
    std::fclose(in);
}
BENCHMARK(BM_ListScreenPage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
