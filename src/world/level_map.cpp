// The level map. Every cell of the page stands for a block of squares of one size: a level
// wider or taller than the page is cut into blocks of as few squares across (and down) as
// make it fit, so shapes keep their proportions; the blocks of the last column and row may
// be cut short by the edge. A cell shows the square of its block that tells the most, by
// rank: the player over everything, then staircases, entrances, found traps, doors, roads,
// the lie of the land (open ground, water, mountains) and last walls, so that a corridor
// stays where rock is all around; among squares of one rank the look most of them share.
// Only what the player knows counts: squares remembered, or seen right now.
#include "world/level_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/session.h"
#include "player/state/player.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/state/vision_terrain.h"
#include "world/traps.h"

namespace {

enum map_rank : int {
    RANK_UNKNOWN = 0,
    RANK_WALL,
    RANK_LAND,
    RANK_ROAD,
    RANK_DOOR,
    RANK_TRAP,
    RANK_ENTRANCE,
    RANK_STAIRS,
};

constexpr int TRAPDOOR_COLOUR = C_LRED;

inline uint16_t cell(int symbol, int colour)
{
    return static_cast<uint16_t>((symbol & 0xFF) | (colour << 8));
}

bool is_known(uint16_t flags)
{
    return (flags & SQ_INVIEW) || (flags & (SQ_KNOWN | SQ_UNMAPPED)) == SQ_KNOWN;
}

int rank_of(const levelsquare &sq)
{
    if (!is_known(sq.flags))
        return RANK_UNKNOWN;
    if (sq.flags & SQ_TRAPSEEN)
        return RANK_TRAP;
    switch (sq.type) {
    case TER_STAIRSUP:
    case TER_STAIRSDOWN:
        return RANK_STAIRS;
    case TER_PATH:
    case TER_SLOWPATH:
    case TER_ROAD:
    case TER_BRIDGE_NS:
    case TER_BRIDGE_EW:
        return RANK_ROAD;
    default:
        break;
    }
    if (sq.type >= TER_DUNGEON && sq.type <= TER_TOWER2)
        return RANK_ENTRANCE;
    if (sq.flags & SQ_DOOR)
        return RANK_DOOR;
    if (sq.flags & (SQ_OPEN | SQ_WATER | SQ_MOUNTAIN))
        return RANK_LAND;
    return RANK_WALL;
}

// A found trap as the map window shows it: on a door the door in red, else the trap's own mark.
uint16_t look_of(const levelsquare &sq)
{
    if (sq.flags & SQ_TRAPSEEN) {
        if (sq.flags & SQ_DOOR)
            return cell(terrain_symbol(sq.type), TRAPDOOR_COLOUR);
        const _Ttrap &kind = trap_kind(sq.trap);
        return cell(static_cast<unsigned char>(kind.symbol), kind.color);
    }
    return cell(terrain_symbol(sq.type), terrain_colour(sq.type));
}

// How many squares one cell takes when `size` squares must go into `cells` cells.
int block_size(int size, int cells)
{
    return (size + cells - 1) / cells;
}

// The cell for the block [x0, x1) x [y0, y1).
uint16_t block_cell(const level_type *level, int x0, int x1, int y0, int y1)
{
    struct candidate {
        uint16_t look;
        int count;
    };
    constexpr int CANDIDATES = 8;
    candidate seen[CANDIDATES];
    int kinds = 0, best = RANK_UNKNOWN;
    for (int y = y0; y < y1; y++) {
        const levelsquare *row = level->loc[y];
        if (!row)
            continue;
        for (int x = x0; x < x1; x++) {
            const int r = rank_of(row[x]);
            if (r < best || r == RANK_UNKNOWN)
                continue;
            if (r > best) {
                best = r;
                kinds = 0;
            }
            const uint16_t look = look_of(row[x]);
            int k = 0;
            while (k < kinds && seen[k].look != look)
                k++;
            if (k < kinds)
                seen[k].count++;
            else if (kinds < CANDIDATES)
                seen[kinds++] = {look, 1};
        }
    }
    if (kinds == 0)
        return cell(' ', C_WHITE);
    const candidate *most = std::max_element(seen, seen + kinds, [](const candidate &a, const candidate &b) {
        return a.count < b.count;
    });
    return most->look;
}

const char *dungeon_name()
{
    for (int k = 0; k < static_cast<int>(ENTRANCE_END) && dungeonlist[k].name; k++)
        if (k == player.dungeon)
            return dungeonlist[k].name;
    return "";
}

// After a resize the page draws the level it shows again.
void redraw_page(void *level)
{
    level_map_draw(static_cast<const level_type *>(level));
}

} // namespace

std::string level_place()
{
    const char *levname = (player.dlevdef && player.dlevdef->name) ? player.dlevdef->name : "";
    char place[160];
    int n = std::snprintf(place, sizeof place, "%s Lvl:%d %s", dungeon_name(), player.dlevel, levname);
    n = std::min(n, static_cast<int>(sizeof place) - 1);
    while (n > 0 && place[n - 1] == ' ')
        place[--n] = 0;
    return place;
}

void level_map_make(const level_type *level, int width, int height, level_map &out)
{
    out.cols = out.rows = 0;
    out.blockx = out.blocky = 1;
    out.player_col = out.player_row = -1;
    if (!level || width < 1 || height < 1)
        return;
    const int sizex = level_cols(level), sizey = level_rows(level);
    if (sizex < 1 || sizey < 1)
        return;
    out.blockx = block_size(sizex, std::min(width, LEVEL_MAXX));
    out.blocky = block_size(sizey, std::min(height, LEVEL_MAXY));
    out.cols = block_size(sizex, out.blockx);
    out.rows = block_size(sizey, out.blocky);
    for (int r = 0; r < out.rows; r++) {
        const int y0 = r * out.blocky, y1 = std::min(y0 + out.blocky, sizey);
        for (int c = 0; c < out.cols; c++) {
            const int x0 = c * out.blockx, x1 = std::min(x0 + out.blockx, sizex);
            out.cell[r][c] = block_cell(level, x0, x1, y0, y1);
        }
    }
    if (player.x >= 0 && player.x < sizex && player.y >= 0 && player.y < sizey) {
        out.player_col = player.x / out.blockx;
        out.player_row = player.y / out.blocky;
        out.cell[out.player_row][out.player_col] = cell('@', player.pcolor);
    }
}

void level_map_draw(const level_type *level)
{
    const int lines = SCREEN_LINES, cols = SCREEN_COLS;
    my_clrscr();
    // Below the title row and above the legend.
    level_map map;
    level_map_make(level, cols, lines - 2, map);

    const std::string place = level_place();
    char title[240];
    if (map.blockx > 1 || map.blocky > 1)
        std::snprintf(title, sizeof title, "=[ %s, every mark %dx%d squares ]=", place.c_str(), map.blockx,
                      map.blocky);
    else
        std::snprintf(title, sizeof title, "=[ %s ]=", place.c_str());
    my_setcolor(C_WHITE);
    drawline(1, '-');
    my_cputs(1, title);

    const int left = (cols - map.cols) / 2 + 1;
    const int top = 2 + (lines - 2 - map.rows) / 2;
    for (int r = 0; r < map.rows; r++)
        my_putcells(left, top + r, map.cell[r], map.cols);

    my_setcolor(C_WHITE);
    my_gotoxy(1, lines);
    my_addstr(player.dungeon == ENTRANCE_OUTWORLD ? "@ you   o O * entrances"
                                                  : "@ you   < > staircases   + / doors   ^ traps found");
    const char *leave = "Any key leaves.";
    my_gotoxy(cols - static_cast<int>(std::strlen(leave)), lines);
    my_addstr(leave);
    hidecursor();
    my_refresh();
}

void level_map_show(level_type *level)
{
    if (!level || !level->loc[0])
        return;
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    screen_page page{redraw_page, level, nullptr};
    screen_open_page(page);
    level_map_draw(level);
    my_getch();
    screen_close_page(page);
    showcursor();
}
