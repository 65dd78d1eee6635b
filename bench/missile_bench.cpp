// One shot of the player along a 40-square line over a lit room, drawn into curses on /dev/null
// with the animation delay off: every square is drawn, refreshed and the player redrawn.
#include <benchmark/benchmark.h>

#include <curses.h>

#include <cstdio>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/missile.h"
#include "creatures/state/races.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "player/experience.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "storage/config.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/display.h"
#include "world/state/level.h"

namespace {

// About 2 us on the development machine.
void BM_ShotAlongFortySquares(benchmark::State &state)
{
    FILE *out = std::fopen("/dev/null", "w");
    FILE *in = std::fopen("/dev/null", "r");
    // A stream that failed to open leaves screen null without calling newterm, so the one check
    // below covers all three failures.
    SCREEN *screen = out && in ? newterm("screen", out, in) : nullptr;
    if (!screen) {
        state.SkipWithError("curses cannot open on /dev/null");
        return;
    }
    set_term(screen);
    // Fixes the size at 25 rows by 80 columns, whatever the environment or the terminal
    // description says, so that runs draw on the same screen.
    resizeterm(25, 80);
    config_init();
    my_setupscr();
    init_tables();
    init_exptable();
    init_creaturetables();
    inititems();
    RC4RandomSetSeed(1);

    level_type level;
    mem_clear(&level, sizeof level);
    initlevel(&level, TER_FLOOR, 60, 20);
    for (int x = 0; x < 60; x++)
        set_terrain(&level, x, 0, TER_WALL), set_terrain(&level, x, 19, TER_WALL);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 60; x++)
            level.loc[y][x].flags |= SQ_LIT;
    c_level = &level;
    mem_clear(&player, sizeof player);
    for (auto &s : player.stats)
        s = {50, 0, 0, 0, 99};
    player.x = 5;
    player.y = 10;
    player.scrx = 6;
    player.scry = 11;
    player.sight = 15;
    player.light = 5;
    player.alive = 1;
    // There is no break, so the last ammunition entry in the weapons table wins.
    _Sitemdata arrow{};
    for (const _Sitemdata &w : weapons)
        if (w.category == CAT_AMMO)
            arrow = w;
    invnode *node = inv_createitem(&player.inv, &arrow, 1);
    node->slot = EQ_MISSILES;
    player.equip[EQ_MISSILES] = {node, 1, 0, 0};
    missile_delay = 0;
    printmaze(&level, 0, 0);
    showplayer(&level);
    msg.notice();

    for (auto _ : state) {
        // The shot runs from (5, 10) to (45, 17), inside the 60 x 20 level and clear of the wall
        // rows 0 and 19.
        const bool hit = ranged_line(&level, C_LWHITE << 8, missile_delay, true, player.x, player.y, player.x + 40,
                                     player.y + 7, ranged_checkhit_player, nullptr, 50);
        benchmark::DoNotOptimize(hit);
    }
    // The player is global and the next repetition starts by clearing it bytewise, which would
    // lose the list's pointers, so the pack is emptied here.
    inv_removeall(&player.inv, player.equip);
    // The level lives on this function's stack; the global pointer must not outlast it.
    c_level = nullptr;
    freelevel(&level);
    my_endwin();
    // Curses holds both streams, so the screen is deleted before they are closed.
    delscreen(screen);
    std::fclose(out);
    std::fclose(in);
}
BENCHMARK(BM_ShotAlongFortySquares)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
