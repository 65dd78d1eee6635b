#include "world/turn.h"

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "creatures/behaviour.h"
#include "creatures/state/creature.h"
#include "player/body.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "time/gametime.h"
#include "time/weather.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/display.h"
#include "world/state/level.h"
#include "world/status.h"
#include "world/vision.h"

namespace {

// The sight pass draws the map window's top row, which a message shown earlier in a walk may
// still hold: the message rows are put back over it.
void show_player_under_messages(level_type *level)
{
    showplayer(level);
    if (msg.row2_used())
        msg.redraw();
}

void put_cursor_on_player()
{
    int col, row;
    if (map_to_screen(player.x, player.y, &col, &row))
        my_gotoxy(col, row);
}

void clear_torchlight(level_type *level)
{
    const int r = 2 * player.sight + 2;
    const int x0 = level_clampx(level, player.x - r), x1 = level_clampx(level, player.x + r);
    const int y0 = level_clampy(level, player.y - r), y1 = level_clampy(level, player.y + r);
    for (int y = y0; y < y1; y++) {
        levelsquare *row = level->loc[y];
        if (!row)
            continue;
        for (int x = x0; x < x1; x++)
            row[x].flags &= static_cast<uint16_t>(~SQ_TORCHLIT);
    }
}

} // namespace

_levmonster *istheremonster(level_type *level, int x, int y)
{
    if (!level)
        return nullptr;
    for (_levmonster *m = level->monsters; m; m = m->next) {
        if (m->x == x && m->y == y)
            return m;
    }
    return nullptr;
}

int turn_slices(int spent, int speed, bool wilderness)
{
    // No speed at all (a corrupt or drained record) passes no slices: nothing may act for it.
    if (speed <= 0)
        return 0;
    int d = wilderness ? speed / 10 : speed;
    // Outside, a speed below 10 would divide by 0; it counts as the slowest that still passes.
    if (d < 1)
        d = 1;
    return spent / d;
}

void game_noticeevents(level_type *level)
{
    if (GAME_NOTIFYFLAGS & NOTIFY_REDRAW)
        do_redraw(level);
    else
        showstatus();
    GAME_NOTIFYFLAGS = 0;
}

void game_passturn(level_type *level, bool update, bool walking)
{
    (void)walking;
    if (player.timer < PLAYER_TIMEBUDGET)
        player.moves++;
    if (CONFIGVARS.FOODWARN && player.nutrition <= NUTRITION_STARVING)
        msg.newmsg("You're starving!", C_LRED);

    if (player.timer >= PLAYER_TIMEBUDGET) {
        // Messages come last, so nothing drawn for the map or the status covers them.
        game_noticeevents(level);
        if (update)
            show_player_under_messages(level);
        msg.notice();
        put_cursor_on_player();
        // Everything the turn drew goes out at once.
        my_refresh();
        return;
    }

    if (level && CONFIGVARS.EXTRALIGHT)
        clear_torchlight(level);
    player_handleitems();
    if (level)
        player_inroom(level);

    const int speed = get_stat(&player.stats[STAT_SPD]);
    const int slices = turn_slices(PLAYER_TIMEBUDGET - player.timer, speed, player.dungeon == int{ENTRANCE_OUTWORLD});
    // A speed below 0 (a corrupt record) must not turn into billions of ticks.
    const uint32_t ticks = speed > 0 ? static_cast<uint32_t>(speed * slices) : 0;
    passedtime.tick(ticks);
    worldtime.tick(ticks);
    weather.passtime(ticks, worldtime, player_outdoors());

    player_handlestatus(level, slices);
    if (level)
        handle_monsters(level, slices);

    game_noticeevents(level);
    if (update)
        show_player_under_messages(level);
    msg.notice();
    put_cursor_on_player();
    player.timer = PLAYER_TIMEBUDGET;
    my_refresh();
}
