// The cursor that picks where to travel: the look cursor's keys and squares, and jumps to the
// staircases known and to the last target. A square beyond the map window is shown in a
// window of its own over the map as the player remembers it (the player cannot leave his
// own window, which is drawn again when the cursor comes back or is done).
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/base/colour.h"
#include "core/base/direction.h"
#include "core/base/hooks.h"
#include "core/base/words.h"
#include "creatures/state/monster.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/route.h"
#include "player/state/player.h"
#include "player/travel_to.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/display.h"
#include "world/state/level.h"
#include "world/state/vision_terrain.h"
#include "world/traps.h"
#include "world/turn.h"
#include "world/vision.h"

namespace {

struct window_at {
    int vx, vy;
};

window_at own_window()
{
    return {player.x - player.scrx + 1, player.y - player.scry + 1};
}

bool holds(window_at w, int x, int y)
{
    return x >= w.vx && x < w.vx + MAPWIN_SIZEX && y >= w.vy && y < w.vy + MAPWIN_SIZEY;
}

bool same(window_at a, window_at b)
{
    return a.vx == b.vx && a.vy == b.vy;
}

// The window to show (x, y) in: the player's own where it fits, else the one shown where it
// fits there, else one around (x, y).
window_at window_for(const level_type *level, window_at shown, int x, int y)
{
    const window_at own = own_window();
    if (holds(own, x, y))
        return own;
    if (holds(shown, x, y))
        return shown;
    const int vx = clamp_to(x - MAPWIN_SIZEX / 2, 0, std::max(0, level_cols(level) - MAPWIN_SIZEX));
    const int vy = clamp_to(y - MAPWIN_SIZEY / 2, 0, std::max(0, level_rows(level) - MAPWIN_SIZEY));
    return {vx, vy};
}

// The map from memory in a window away from the player, with him where it holds him.
void draw_away(const level_type *level, window_at w)
{
    uint16_t cells[LEVEL_MAXX];
    const int width = std::min({level_cols(level) - w.vx, static_cast<int>(MAPWIN_SIZEX), LEVEL_MAXX});
    for (int j = 0; j < MAPWIN_SIZEY; j++) {
        const int y = w.vy + j;
        const levelsquare *row = y < level_rows(level) ? level->loc[y] : nullptr;
        for (int i = 0; i < width; i++)
            cells[i] = row ? output_cell(row[w.vx + i].type, row[w.vx + i].flags) : output_cell(TER_DARK, 0);
        if (width > 0)
            my_putcells(SCREEN_COLS - MAPWIN_SIZEX, j + 2, cells, width);
    }
    if (holds(w, player.x, player.y)) {
        my_gotoxy(SCREEN_COLS - MAPWIN_SIZEX + player.x - w.vx, player.y - w.vy + 2);
        my_cputch('@', player.pcolor);
    }
}

void draw_window(level_type *level, window_at w, window_at &drawn)
{
    const window_at own = own_window();
    if (same(w, own)) {
        // Back from a window away: the player's own whole, then what he sees.
        if (!same(drawn, own))
            printmaze(level, own.vx, own.vy);
        showplayer(level);
    } else {
        draw_away(level, w);
    }
    drawn = w;
}

bool cursor_may_stand(const level_type *level, int x, int y)
{
    const levelsquare *sq = level_square(level, x, y);
    // As the look cursor: what is known, and what the light shows of a dark room.
    return sq && ((sq->flags & SQ_INVIEW) || route_knows(level, x, y));
}

bool outdoors_map()
{
    return player.dungeon == DUNGEON_WILDERNESS;
}

bool jump_kind(const levelsquare &sq, int x, int y, int key)
{
    if (key == '<')
        return sq.type == TER_STAIRSUP;
    if (outdoors_map())
        return route_entrance(x, y);
    return sq.type == TER_STAIRSDOWN;
}

// The next known square of the kind after (x, y), nearest to the player first; false when he
// knows none.
bool next_jump(const level_type *level, int key, int &x, int &y)
{
    struct spot {
        int d, x, y;
    };
    std::vector<spot> spots;
    for (int j = 0; j < level_rows(level); j++) {
        const levelsquare *row = level->loc[j];
        for (int i = 0; row && i < level_cols(level); i++)
            if (jump_kind(row[i], i, j, key) && route_knows(level, i, j))
                spots.push_back({std::max(std::abs(i - player.x), std::abs(j - player.y)), i, j});
    }
    if (spots.empty())
        return false;
    std::sort(spots.begin(), spots.end(), [](const spot &a, const spot &b) {
        return a.d != b.d ? a.d < b.d : a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    std::size_t k = 0;
    for (std::size_t n = 0; n < spots.size(); n++)
        if (spots[n].x == x && spots[n].y == y)
            k = (n + 1) % spots.size();
    x = spots[k].x;
    y = spots[k].y;
    return true;
}

void say_nojump(int key)
{
    if (key == '<')
        msg.newmsg("You know of no stairs up here.", C_WHITE);
    else if (outdoors_map())
        msg.newmsg("You know of no entrance here.", C_WHITE);
    else
        msg.newmsg("You know of no stairs down here.", C_WHITE);
}

// What the look cursor would say of the square.
void describe(level_type *level, int x, int y)
{
    const levelsquare *sq = level_square(level, x, y);
    if (!sq)
        return;
    _levmonster *m = (x == player.x && y == player.y) ? nullptr : istheremonster(level, x, y);
    if (m && monster_seen(level, m)) {
        char name[MONSTER_NAMESIZE];
        monster_sprintf(name, sizeof name, m, true, false);
        msg.vnewmsg(C_RED, "%s.", name);
        return;
    }
    // Items show only while in sight, as on the map.
    const long n = (sq->flags & SQ_INVIEW) ? inv_countitems(&level->items, -1, x, y, false) : 0;
    if (n == 1) {
        for (invnode *node = level->items.first; node; node = node->next)
            if (node->x == x && node->y == y) {
                item_printinfo(&node->item, node->item.weight, node->count, "It's");
                break;
            }
    } else if (n > 1) {
        msg.newmsg("A pile of items.", C_WHITE);
    } else {
        msg.vnewmsg(C_WHITE, "%s.", terrain_name(sq->type));
    }
    if (sq->trap && (sq->flags & SQ_TRAPSEEN))
        msg.vnewmsg(C_LRED, "%s %s trap.", article_of(trap_kind(sq->trap).name, true), trap_kind(sq->trap).name);
}

void post_help()
{
    clearline(MSG_ROW1);
    msg.newmsg("Travel where? Move the cursor, < > stairs, _ last target, ENTER go, ESC quit.", C_WHITE);
    clearline(MSG_ROW2);
    if (game_hooks.under_messages)
        screen_draw_keeping(game_hooks.under_messages);
}

} // namespace

bool travel_choose(level_type *level, int *x, int *y)
{
    if (!level || !x || !y)
        return false;
    int cx = player.x, cy = player.y;
    window_at drawn = own_window(), shown = drawn;
    post_help();
    bool chosen = false;
    int key = 0;
    for (;;) {
        if (key == 27)
            break;
        if (key == '\n' || is_enter_key(key)) {
            chosen = true;
            break;
        }
        msg.update();
        if (key == '<' || key == '>') {
            if (!next_jump(level, key, cx, cy))
                say_nojump(key);
        } else if (key == '_') {
            if (!travel_lasttarget(&cx, &cy))
                msg.newmsg("You have travelled nowhere on this level yet.", C_WHITE);
        } else if (const int dir = key_direction(key)) {
            const int nx = cx + move_dx[dir], ny = cy + move_dy[dir];
            if (cursor_may_stand(level, nx, ny)) {
                cx = nx;
                cy = ny;
            }
        }
        shown = window_for(level, shown, cx, cy);
        draw_window(level, shown, drawn);
        const int col = SCREEN_COLS - MAPWIN_SIZEX + cx - shown.vx, row = cy - shown.vy + 2;
        my_gotoxy(col, row);
        my_cputch('*', C_LRED);
        describe(level, cx, cy);
        msg.notice();
        my_gotoxy(col, row);
        key = my_getch();
        // The cursor leaves the square as it was; the player's own window draws only what is
        // in sight again.
        if (const levelsquare *sq = level_square(level, cx, cy)) {
            my_gotoxy(col, row);
            output_type(sq->type, sq->flags);
        }
    }
    msg.update();
    draw_window(level, own_window(), drawn);
    *x = cx;
    *y = cy;
    return chosen;
}
