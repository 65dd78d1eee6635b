#include "world/display.h"

#include <algorithm>

#include "core/base/globals.h"
#include "core/base/session.h"
#include "player/state/player.h"
#include "time/gametime.h"
#include "time/weather.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/state/level.h"
#include "world/state/vision_terrain.h"
#include "world/status.h"
#include "world/vision.h"

namespace {

// The screen clear after which the game screen was last drawn whole.
unsigned game_screen = ~0u;
SESSION_PART(game_screen, [] { game_screen = ~0u; });

// The terrain under the player, in the status column on the message line's second row;
// a message there keeps its place.
void show_terrain_name(level_type *level)
{
    if (msg.row2_used())
        return;
    const char *name = "";
    if (player.x >= 0 && player.y >= 0 && player.x < level->sizex && player.y < level->sizey &&
        player.y < LEVEL_MAXY && level->loc[player.y])
        name = terrain_name(level->loc[player.y][player.x].type);
    my_setcolor(STATUS_COLOUR);
    my_gotoxy(1, 2);
    my_printw("%-15.15s", name);
}

} // namespace

void place_window(const level_type *level, int vx, int vy)
{
    // First around the player, then onto the level: both ranges hold the player's square, so
    // the second keeps him inside. A level smaller than the window starts at its corner.
    const int cols = std::max<int>(1, MAPWIN_SIZEX), rows = std::max<int>(1, MAPWIN_SIZEY);
    vx = std::clamp(vx, player.x - cols + 1, static_cast<int>(player.x));
    vy = std::clamp(vy, player.y - rows + 1, static_cast<int>(player.y));
    const int sizex = level ? level_cols(level) : 0, sizey = level ? level_rows(level) : 0;
    vx = std::clamp(vx, 0, std::max(0, sizex - cols));
    vy = std::clamp(vy, 0, std::max(0, sizey - rows));
    player.viewx = static_cast<int16_t>(vx);
    player.viewy = static_cast<int16_t>(vy);
    // The sight pass draws from the player's place, a redraw from the origin: one follows from the other.
    player.scrx = static_cast<uint8_t>(player.x - vx + 1);
    player.scry = static_cast<uint8_t>(player.y - vy + 1);
}

void printmaze(level_type *level, int vx, int vy)
{
    if (!level)
        return;
    const int sizex = level_cols(level), sizey = level_rows(level);

    const bool daylight = !worldtime.is_night() && player_outdoors();
    for (int y = 0; y < sizey; y++) {
        levelsquare *row = level->loc[y];
        if (!row)
            continue;
        for (int x = 0; x < sizex; x++) {
            row[x].flags &= static_cast<uint16_t>(~(SQ_TORCHLIT | SQ_LIT | SQ_INVIEW));
            if (daylight)
                row[x].flags |= SQ_LIT;
        }
    }

    place_window(level, vx, vy);
    vx = player.viewx;
    vy = player.viewy;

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
    show_terrain_name(level);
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
    game_screen = screen_clears();
    if (level) {
        printmaze(level, player.viewx, player.viewy);
        showplayer(level);
    }
    showstatus();
    // Last, so that the map window does not cover a message's second row.
    msg.redraw();
    GAME_NOTIFYFLAGS = 0;
}

bool game_screen_showing()
{
    return game_screen == screen_clears();
}

void show_under_messages(level_type *level)
{
    // Only over the game screen: a page or question drawn over it since has the rows now.
    if (!level || game_screen != screen_clears() || (GAME_NOTIFYFLAGS & NOTIFY_REDRAW))
        return;
    const int sizex = level_cols(level), sizey = level_rows(level);
    const int vx = player.viewx, vy = player.viewy;
    if (vx >= 0 && vy >= 0 && vy < sizey && level->loc[vy]) {
        // The map window's top row from memory and the sight bits of the last pass, as printmaze draws it.
        uint16_t cells[LEVEL_MAXX];
        const int width = std::min({sizex - vx, static_cast<int>(MAPWIN_SIZEX), LEVEL_MAXX});
        const levelsquare *row = level->loc[vy];
        for (int i = 0; i < width; i++)
            cells[i] = output_cell(row[vx + i].type, row[vx + i].flags);
        if (width > 0)
            my_putcells(SCREEN_COLS - MAPWIN_SIZEX, 2, cells, width);
    }
    // Items and creatures are drawn wherever they are in view, the square under the player too.
    new_output_items(level);
    new_output_monsters(level);
    int col, row;
    if (map_to_screen(player.x, player.y, &col, &row)) {
        my_gotoxy(col, row);
        my_cputch('@', player.pcolor);
    }
    show_terrain_name(level);
}
