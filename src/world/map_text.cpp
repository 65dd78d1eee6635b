/*
 * Draws the map window as text in layers, ground first, then items, creatures and the player, so
 * that a later layer overwrites an earlier one on the same square. The symbols go through one
 * helper that turns level coordinates into window coordinates and clips them. Without a level the
 * lines come back as full rows of blanks.
 */
#include "world/map_text.h"

#include <algorithm>

#include "creatures/state/creature.h"
#include "creatures/state/races.h"
#include "items/state/item.h"
#include "player/state/player.h"
#include "ui/screen.h"
#include "world/state/level.h"
#include "world/state/vision_terrain.h"
#include "world/traps.h"
#include "world/vision.h"

namespace {

// Without an open screen the window has the size of the least screen.
constexpr int PLAIN_COLS = 60;
constexpr int PLAIN_ROWS = SCREEN_NEEDLINES - 5;

// In view a seen trap hides the ground, except on a door, which keeps its own symbol. Out of view
// the low byte of the output cell is the character.
char square_char(const levelsquare &sq)
{
    if (sq.flags & SQ_INVIEW) {
        if (!(sq.flags & SQ_TRAPSEEN))
            return static_cast<char>(terrain_symbol(sq.type));
        return static_cast<char>((sq.flags & SQ_DOOR) ? terrain_symbol(sq.type) : trap_kind(sq.trap).symbol);
    }
    return static_cast<char>(output_cell(sq.type, sq.flags) & 0xFF);
}

} // namespace

std::vector<std::string> map_window_lines(const level_type *level)
{
    const int cols = MAPWIN_SIZEX > 0 ? std::min<int>(MAPWIN_SIZEX, LEVEL_MAXX) : PLAIN_COLS;
    const int rows = MAPWIN_SIZEY > 0 ? std::min<int>(MAPWIN_SIZEY, LEVEL_MAXY) : PLAIN_ROWS;
    std::vector<std::string> lines(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), ' '));
    if (!level)
        return lines;
    const int vx = player.viewx, vy = player.viewy;
    auto put = [&](int x, int y, char c) {
        const int i = x - vx, j = y - vy;
        // A character outside printable ASCII is dropped, so the square keeps what an earlier
        // layer put there.
        if (i >= 0 && i < cols && j >= 0 && j < rows && c >= ' ' && c < 127)
            lines[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = c;
    };
    const int sizex = level_cols(level), sizey = level_rows(level);
    for (int y = std::max(vy, 0); y < std::min(vy + rows, sizey); y++) {
        const levelsquare *row = level->loc[y];
        if (!row)
            continue;
        for (int x = std::max(vx, 0); x < std::min(vx + cols, sizex); x++)
            put(x, y, square_char(row[x]));
    }
    for (const invnode *node = level->items.first; node; node = node->next)
        if (player_has_los(level, node->x, node->y))
            put(node->x, node->y, static_cast<char>(item_cell(node->item) & 0xFF));
    for (const _levmonster *m = level->monsters; m; m = m->next)
        if (player_has_los(level, m->x, m->y)) {
            const _Tnpcrace *race = race_of(m->info);
            put(m->x, m->y, race ? race->symbol : '?');
        }
    put(player.x, player.y, '@');
    // On a blank row the search gives npos, and npos + 1 wraps to 0: the line becomes empty but
    // still counts as a row.
    for (std::string &line : lines)
        line.erase(line.find_last_not_of(' ') + 1);
    return lines;
}
