#include "world/vision.h"

#include "core/unfinished.h"
#include "creatures/creature.h"
#include "player/player.h"
#include "storage/config.h"
#include "time/gametime.h"
#include "ui/screen.h"
#include "world/level.h"
#include "world/vision_terrain.h"

bool det_ar_natten;
uint16_t los_clearmask;
uint16_t los_psight;
uint16_t los_torchsight;
uint8_t opaque[LOS_GRID][LOS_GRID];

namespace {

constexpr int DIM_COLOUR = 8;
constexpr int TRAPDOOR_COLOUR = 9;

int sign(int v)
{
    return (v > 0) - (v < 0);
}

void goto_window(int wc, int wr)
{
    my_gotoxy(SCREEN_COLS - MAPWIN_SIZEX + wc - 1, wr + 1);
}

// Both parents of ring square (dx, dy), one step closer to the viewer, block sight.
bool parents_block(int dx, int dy)
{
    int sx = -sign(dx), sy = -sign(dy);
    int p1 = opaque[dx + sx + LOS_CENTER][dy + sy + LOS_CENTER];
    int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int p2;
    if (adx < ady)
        p2 = opaque[dx + LOS_CENTER][dy + sy + LOS_CENTER];
    else if (ady < adx)
        p2 = opaque[dx + sx + LOS_CENTER][dy + LOS_CENTER];
    else
        p2 = p1;
    return p1 + p2 == 2;
}

// The ring walk shared by the player's sight and creature torches: rings 1..radius
// around the centre, top and bottom rows first, then the side columns, visiting only
// offsets inside [dxlo, dxhi] x [dylo, dyhi].
template <class Visit> void walk_rings(int radius, int dxlo, int dxhi, int dylo, int dyhi, Visit visit)
{
    int reach = -dxlo;
    if (dxhi > reach)
        reach = dxhi;
    if (-dylo > reach)
        reach = -dylo;
    if (dyhi > reach)
        reach = dyhi;
    if (radius > reach)
        radius = reach;
    for (int r = 1; r <= radius; r++) {
        bool top = -r >= dylo, bottom = r <= dyhi;
        int lo = -r > dxlo ? -r : dxlo, hi = r < dxhi ? r : dxhi;
        if (top || bottom) {
            for (int dx = lo; dx <= hi; dx++) {
                if (top)
                    visit(dx, -r);
                if (bottom)
                    visit(dx, r);
            }
        }
        bool left = -r >= dxlo, right = r <= dxhi;
        if (left || right) {
            int ylo = -r + 1 > dylo ? -r + 1 : dylo, yhi = r - 1 < dyhi ? r - 1 : dyhi;
            for (int dy = ylo; dy <= yhi; dy++) {
                if (left)
                    visit(-r, dy);
                if (right)
                    visit(r, dy);
            }
        }
    }
}

int clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

bool player_in_darkness()
{
    if (worldtime.is_night())
        return true;
    return player.dungeon != 0 && !(player.dlevdef && player.dlevdef->type == LEVEL_TOWN);
}

bool map_to_screen(int x, int y, int *col, int *row)
{
    int wc = x - player.x + player.scrx;
    int wr = y - player.y + player.scry;
    if (wc < 1 || wc > MAPWIN_SIZEX || wr < 1 || wr > MAPWIN_SIZEY)
        return false;
    if (col)
        *col = SCREEN_COLS - MAPWIN_SIZEX + wc - 1;
    if (row)
        *row = wr + 1;
    return true;
}

void player_los_old(level_type *level, int x, int y)
{
    if (!level)
        return;
    levelsquare *own = level_square(level, x, y);
    if (!own)
        return;

    det_ar_natten = player_in_darkness();
    // The scratch grid holds rings up to sight + 2, so sight is capped at 48.
    int sight = player.sight > LOS_MAXSIGHT ? LOS_MAXSIGHT : player.sight;
    int light = clamp(player.light, -255, 255);
    if (sight <= light)
        light -= 2;
    if (!det_ar_natten) {
        los_clearmask = 0x7FFF;
        light = sight;
    } else {
        los_clearmask = 0x3FFF;
    }
    const int psight = sight * sight;
    const int torch = light * light;
    los_psight = static_cast<uint16_t>(psight);
    los_torchsight = static_cast<uint16_t>(torch);
    const uint16_t mask = los_clearmask;
    const bool dark = det_ar_natten;
    opaque[LOS_CENTER][LOS_CENTER] = 0;

    if (light != 0) {
        own->flags |= SQ_INVIEW | SQ_LIT;
        if (!(own->flags & SQ_UNMAPPED))
            own->flags |= SQ_KNOWN;
    }

    // Offsets that are both on the level and inside the map window.
    int wcx = x - player.x + player.scrx, wcy = y - player.y + player.scry;
    int sizex = level->sizex < LEVEL_MAXX ? level->sizex : LEVEL_MAXX;
    int sizey = level->sizey < LEVEL_MAXY ? level->sizey : LEVEL_MAXY;
    int dxlo = 1 - wcx > -x ? 1 - wcx : -x;
    int dxhi = MAPWIN_SIZEX - wcx < sizex - 1 - x ? MAPWIN_SIZEX - wcx : sizex - 1 - x;
    int dylo = 1 - wcy > -y ? 1 - wcy : -y;
    int dyhi = MAPWIN_SIZEY - wcy < sizey - 1 - y ? MAPWIN_SIZEY - wcy : sizey - 1 - y;

    walk_rings(sight + 2, dxlo, dxhi, dylo, dyhi, [&](int dx, int dy) {
        levelsquare *row = level->loc[y + dy];
        if (!row)
            return;
        levelsquare &sq = row[x + dx];
        uint8_t &cell = opaque[dx + LOS_CENTER][dy + LOS_CENTER];
        int d2 = dx * dx + dy * dy;
        bool seen = false;
        if (parents_block(dx, dy)) {
            cell = 1;
        } else if (d2 < psight) {
            cell = (sq.flags & SQ_OPEN) ? 0 : 1;
            seen = d2 < torch || (sq.flags & SQ_TORCHLIT);
        }
        goto_window(wcx + dx, wcy + dy);
        if (!seen) {
            sq.flags &= mask;
            int colour = dark ? DIM_COLOUR : terrain_colour(sq.type);
            my_cputch((sq.flags & SQ_KNOWN) ? terrain_symbol(sq.type) : ' ', colour);
            return;
        }
        sq.flags |= SQ_INVIEW;
        if (!(sq.flags & SQ_UNMAPPED))
            sq.flags |= SQ_KNOWN;
        if (sq.flags & SQ_TRAPSEEN)
            disp_trap(x + dx, y + dy);
        else
            my_cputch(terrain_symbol(sq.type), terrain_colour(sq.type));
    });
}

void monster_torchlos(level_type *level, _levmonster *creature)
{
    if (!level || !creature)
        return;
    int cx = creature->x, cy = creature->y;
    levelsquare *own = level_square(level, cx, cy);
    if (!own)
        return;
    own->flags |= SQ_TORCHLIT;
    int radius = creature->light > LOS_MAXTORCH ? LOS_MAXTORCH : creature->light;
    int t2 = radius * radius;
    opaque[LOS_CENTER][LOS_CENTER] = 0;
    int sizex = level->sizex < LEVEL_MAXX ? level->sizex : LEVEL_MAXX;
    int sizey = level->sizey < LEVEL_MAXY ? level->sizey : LEVEL_MAXY;
    walk_rings(radius, -cx, sizex - 1 - cx, -cy, sizey - 1 - cy, [&](int dx, int dy) {
        levelsquare *row = level->loc[cy + dy];
        if (!row)
            return;
        levelsquare &sq = row[cx + dx];
        uint8_t &cell = opaque[dx + LOS_CENTER][dy + LOS_CENTER];
        if (parents_block(dx, dy)) {
            cell = 1;
        } else if (dx * dx + dy * dy <= t2) {
            sq.flags |= SQ_TORCHLIT;
            cell = (sq.flags & SQ_OPEN) ? 0 : 1;
        }
    });
}

void player_los(level_type *level)
{
    if (!level)
        return;
    player_los_old(level, player.x, player.y);
    player.newsight2 = new_output_items(level);
    player.newsight = new_output_monsters(level);
}

void output_type(int type, uint16_t flags)
{
    bool known = flags & SQ_KNOWN, inview = flags & SQ_INVIEW, unmapped = flags & SQ_UNMAPPED;
    if (known && inview) {
        if (flags & (SQ_TORCHLIT | SQ_LIT)) {
            if (CONFIGVARS.INVERSESIGHT)
                my_cputch_inverse(terrain_symbol(type), terrain_colour(type));
            else
                my_cputch(terrain_symbol(type), terrain_colour(type));
        } else {
            my_cputch(unmapped ? ' ' : terrain_symbol(type), DIM_COLOUR);
        }
    } else if (known && !unmapped) {
        my_cputch(terrain_symbol(type), (flags & SQ_LIT) ? terrain_colour(type) : DIM_COLOUR);
    } else {
        my_cputch(terrain_symbol(0), terrain_colour(0));
    }
}

void disp_trap(int x, int y)
{
    level_type *level = c_level;
    levelsquare *sq = level ? level_square(level, x, y) : nullptr;
    if (!sq)
        return;
    if (sq->flags & SQ_DOOR) {
        my_cputch(terrain_symbol(sq->type), TRAPDOOR_COLOUR);
        return;
    }
    unfinished("The trap table");
    my_cputch(terrain_symbol(sq->type), terrain_colour(sq->type));
}

bool new_output_items(level_type *level)
{
    if (!level)
        return false;
    for (invnode *node = level->items.first; node; node = node->next) {
        levelsquare *sq = level_square(level, node->x, node->y);
        if (sq && (sq->flags & SQ_INVIEW)) {
            unfinished("Showing items on the map");
            break;
        }
    }
    return false;
}

bool new_output_monsters(level_type *level)
{
    if (!level)
        return false;
    for (_levmonster *m = level->monsters; m; m = m->next) {
        levelsquare *sq = level_square(level, m->x, m->y);
        if (sq && (sq->flags & SQ_INVIEW)) {
            unfinished("Showing creatures on the map");
            break;
        }
    }
    return false;
}
