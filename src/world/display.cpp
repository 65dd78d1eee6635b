#include "world/display.h"

#include <algorithm>

#include "core/globals.h"
#include "player/player.h"
#include "time/gametime.h"
#include "time/weather.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/level.h"
#include "world/status.h"
#include "world/vision.h"
#include "world/vision_terrain.h"

namespace {

constexpr int STATUS_COLOUR = 7;

} // namespace

void printmaze(level_type *level, int vx, int vy)
{
    if (!level)
        return;
    int sizex = level->sizex < LEVEL_MAXX ? level->sizex : LEVEL_MAXX;
    int sizey = level->sizey < LEVEL_MAXY ? level->sizey : LEVEL_MAXY;

    player.viewx = static_cast<int16_t>(vx);
    player.viewy = static_cast<int16_t>(vy);

    const bool daylight = !worldtime.is_night() && weather_outdoors();
    for (int y = 0; y < sizey; y++) {
        levelsquare *row = level->loc[y];
        if (!row)
            continue;
        for (int x = 0; x < sizex; x++) {
            row[x].flags &= 0x1FFF;
            if (daylight)
                row[x].flags |= SQ_LIT;
        }
    }

    if (vx > sizex - MAPWIN_SIZEX) {
        vx = sizex - MAPWIN_SIZEX;
        player.viewx = static_cast<int16_t>(vx);
        player.scrx = static_cast<uint8_t>(player.x - vx + 1);
    }
    if (vy > sizey - MAPWIN_SIZEY) {
        vy = sizey - MAPWIN_SIZEY;
        player.viewy = static_cast<int16_t>(vy);
        player.scry = static_cast<uint8_t>(player.y - vy + 1);
    }
    if (vy < 0) {
        vy = 0;
        player.viewy = 0;
        player.scry = static_cast<uint8_t>(player.y + 1);
    }
    if (vx < 0) {
        vx = 0;
        player.viewx = 0;
        player.scrx = static_cast<uint8_t>(player.x + 1);
    }

    // Squares out of view are never drawn in reverse video, so whole rows go out at once.
    uint16_t cells[LEVEL_MAXX];
    const int width = std::min({sizex - vx, static_cast<int>(MAPWIN_SIZEX), LEVEL_MAXX});
    for (int j = 0; vy + j < sizey && j < MAPWIN_SIZEY; j++) {
        levelsquare *row = level->loc[vy + j];
        if (!row)
            continue;
        for (int i = 0; i < width; i++)
            cells[i] = output_cell(row[vx + i].type, row[vx + i].flags);
        my_putcells(SCREEN_COLS - MAPWIN_SIZEX, j + 2, cells, width);
    }
}

void showplayer(level_type *level)
{
    if (!level)
        return;
    player_los(level);
    const char *name = "";
    if (player.x >= 0 && player.y >= 0 && player.x < level->sizex && player.y < level->sizey &&
        player.y < LEVEL_MAXY && level->loc[player.y])
        name = terrain_name(level->loc[player.y][player.x].type);
    my_setcolor(STATUS_COLOUR);
    my_gotoxy(1, 2);
    my_printw("%-15.15s", name);
    int col, row;
    if (map_to_screen(player.x, player.y, &col, &row)) {
        my_gotoxy(col, row);
        my_cputch('@', player.pcolor);
        my_gotoxy(col, row);
    }
    my_refresh_later();
}

void do_redraw(level_type *level)
{
    GAME_NOTIFYFLAGS = NOTIFY_ALLSTATUS;
    my_clrscr();
    msg.redraw();
    if (level) {
        printmaze(level, player.viewx, player.viewy);
        showplayer(level);
    }
    showstatus();
    GAME_NOTIFYFLAGS = 0;
}
