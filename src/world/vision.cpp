// What the player sees.
//
// == Visibility ==
// Sight spreads outward from the viewer. Every square (dx, dy) around the viewer has two
// parents, one step closer: the diagonal step inward, and the straight step along the longer
// axis (the diagonal again on an exact diagonal). A square whose parents both block sight is
// not seen and blocks sight itself. Any other square within sight (dx^2 + dy^2 below the
// square of the sight range) lets sight through when it is open, and is seen when it also
// lies within the light radius or is lit by a torch. Squares not seen lose the in-view bit
// (in the dark the lit bit too) and are drawn from memory: the remembered symbol of a known
// square, dimmed in the dark, or a blank. The squares visited reach two beyond the sight
// range; the viewer's own square is not one of them.
//
// == Order ==
// Defined ring by ring (ring r = the squares at distance r), the pass instead runs rows
// outward from the viewer's row and, within a row, columns outward from the viewer's column:
// both parents of a square come before it either way, so the result is the same while the
// level and the opacity grid are read row by row. Decisions go into a window-sized buffer of
// cells (character in the low byte, colour above) that is drawn a row at a time; the screen
// ends as if every square had been drawn when decided.
//
// == Half rows ==
// A half row is the part of a row on one side of the viewer's column, |dx| = 1 .. n on the
// right or the left (starting further out where the map window cuts the row short); the
// column straight above or below the viewer is done on its own, both of its parents being
// the square one row closer. Each half row reports `clear`: the largest
// |dx| of a square in it (its middle column included) that was decided and lets sight
// through. In the next row out, past clear + 1 both parents in the closer row block, so a
// square there is seen only through the one beside it (when |dx| > |dy|); once that one
// blocks as well, so does everything further out, and the rest of the half row is taken from
// memory without deciding it. The opacity of a square not decided is never read where it
// matters: the next row stops at this row's clear + 1, where the diagonal parent (at clear)
// already lets sight through whatever the straight one holds, and beyond it reads the
// diagonal parent only beside a square that lets sight through. Squares beyond the sight
// range are a parent of nothing within it, so they too go from memory undecided.
//
// == Rows behind a blocked row ==
// When nothing in a row lets sight through, every square of the next row out has a blocking
// diagonal parent and either a blocking straight parent in that row or, beyond the diagonal,
// only the square beside it, which is blocked in turn starting from the middle column. So
// the whole row is taken from memory in one branch-free run, and so is every row after it.
// With the viewer's square outside the map window the rows and columns cut off are never
// decided, nothing is known about them, and every square within sight is decided instead.
//
// Creature torches use the same parent rule in a plain sweep over the squares in reach.
#include "core/base/session.h"
#include "world/vision.h"

#include <algorithm>
#include <cstring>

#include "core/base/colour.h"
#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "creatures/state/creature.h"
#include "creatures/state/races.h"
#include "items/state/item.h"
#include "player/state/player.h"
#include "time/gametime.h"
#include "time/weather.h"
#include "ui/screen.h"
#include "world/state/level.h"
#include "world/state/vision_terrain.h"
#include "world/traps.h"

bool det_ar_natten;
uint16_t los_clearmask;
uint16_t los_psight;
uint16_t los_torchsight;
SESSION_PART(det_ar_natten, [] { det_ar_natten = false; });
SESSION_PART(los_clearmask, [] { los_clearmask = 0; });
SESSION_PART(los_psight, [] { los_psight = 0; });
SESSION_PART(los_torchsight, [] { los_torchsight = 0; });
uint8_t opaque[LOS_GRID][LOS_GRID];

namespace {

constexpr int DIM_COLOUR = C_GRAY;
constexpr int TRAPDOOR_COLOUR = C_LRED;

// -1, 0 or 1.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Both parents of (dx, dy) block sight, read from the opacity grid.
inline bool parents_block(int dx, int dy)
{
    const int sx = -sign(dx), sy = -sign(dy);
    const int p1 = opaque[dy + sy + LOS_CENTER][dx + sx + LOS_CENTER];
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int p2;
    if (adx < ady)
        p2 = opaque[dy + sy + LOS_CENTER][dx + LOS_CENTER];
    else if (ady < adx)
        p2 = opaque[dy + LOS_CENTER][dx + sx + LOS_CENTER];
    else
        p2 = p1;
    return p1 + p2 == 2;
}

// Visits every offset of [dxlo, dxhi] x [dylo, dyhi] but the centre, parents first.
template <class Visit> void sweep(int dxlo, int dxhi, int dylo, int dyhi, Visit visit)
{
    auto row = [&](int dy) {
        for (int dx = std::min(dy == 0 ? -1 : 0, dxhi); dx >= dxlo; dx--)
            visit(dx, dy);
        for (int dx = std::max(1, dxlo); dx <= dxhi; dx++)
            visit(dx, dy);
    };
    for (int dy = std::min(0, dyhi); dy >= dylo; dy--)
        row(dy);
    for (int dy = std::max(1, dylo); dy <= dyhi; dy++)
        row(dy);
}

// The cells one pass decides, by window row and column, ready to be copied to the screen.
constexpr int PASS_ROWS = LEVEL_MAXY;
constexpr int PASS_COLS = LEVEL_MAXX;
screen_cell passcells[PASS_ROWS][PASS_COLS];

// A cell: character in the low byte, colour above.
inline uint16_t cell(int symbol, int colour)
{
    return static_cast<uint16_t>((symbol & 0xFF) | (colour << 8));
}

// A terrain in its own colour.
inline uint16_t terrain_cell(int type)
{
    const _Tterrain &t = terrain_of(type);
    return cell(static_cast<unsigned char>(t.symbol), t.color);
}

// What a found trap looks like on its square.
uint16_t trap_cell(const levelsquare &sq)
{
    if (sq.flags & SQ_DOOR)
        return cell(terrain_symbol(sq.type), TRAPDOOR_COLOUR);
    const _Ttrap &kind = trap_kind(sq.trap);
    return cell(static_cast<unsigned char>(kind.symbol), kind.color);
}

// A cell as the screen keeps it.
inline screen_cell ready(uint16_t c)
{
    return screen_cell_of(c & 0xFF, c >> 8);
}

// Cells of every terrain: from memory by day and in the dark [terrain][known], and in view;
// the extra last row, a copy of terrain 0, serves codes outside the table without a branch.
constexpr int CELL_TYPES = TERRAIN_COUNT + 1;
struct TerrainCells {
    screen_cell day[CELL_TYPES][2], dark[CELL_TYPES][2], lit[CELL_TYPES];
    unsigned colours = 0;
    bool made = false;
    void make()
    {
        for (int k = 0; k < CELL_TYPES; k++) {
            const int t = k < TERRAIN_COUNT ? k : 0;
            const int symbol = static_cast<unsigned char>(terrains[t].symbol);
            lit[k] = screen_cell_of(symbol, terrains[t].color);
            day[k][0] = screen_cell_of(' ', terrains[t].color);
            day[k][1] = lit[k];
            dark[k][0] = screen_cell_of(' ', DIM_COLOUR);
            dark[k][1] = screen_cell_of(symbol, DIM_COLOUR);
        }
        colours = screen_colours_version();
        made = true;
    }
};

// Built on the first pass, and again once the colours have changed.
const TerrainCells &terrain_cells()
{
    static TerrainCells cells;
    if (!cells.made || cells.colours != screen_colours_version())
        cells.make();
    return cells;
}

// The row of TerrainCells for a terrain code.
inline unsigned cell_type(unsigned type)
{
    return type < TERRAIN_COUNT ? type : TERRAIN_COUNT;
}

// One row of a pass, every pointer centred on the viewer's column.
struct PassRow {
    levelsquare *sq;     // sq[dx]: the square at x + dx
    uint8_t *op;         // op[dx]: the opacity of this row
    const uint8_t *opp;  // opp[dx]: the row one step closer to the viewer (op itself on the viewer's row)
    screen_cell *out;    // out[dx]: the cell drawn
    int ady;             // distance of the row from the viewer's row
    int sight;           // |dx| <= sight: within sight (-1: none of the row is)
    int torch;           // |dx| <= torch: within the light (-1: none)
};

// The mask and the cells of the current light: memory by day or in the dark, and in view.
struct PassLook {
    uint16_t mask;
    const screen_cell (*memory)[2]; // out of view: [terrain][known]
    const screen_cell *lit;
};

// A square not seen: masked and drawn from memory.
inline void remember(levelsquare &sq, screen_cell &out, const PassLook look)
{
    sq.flags &= look.mask;
    out = look.memory[cell_type(sq.type)][(sq.flags & SQ_KNOWN) >> 1];
}

// Decides a square within sight from its parents (`blocked`) and the light; returns its opacity.
inline unsigned decide(levelsquare &sq, screen_cell &out, unsigned blocked, bool inlight, const PassLook look)
{
    if (blocked) {
        remember(sq, out, look);
        return 1;
    }
    const unsigned op = (sq.flags & SQ_OPEN) ? 0 : 1;
    if (!inlight && !(sq.flags & SQ_TORCHLIT)) {
        remember(sq, out, look);
        return op;
    }
    sq.flags |= static_cast<uint16_t>(SQ_INVIEW | ((~sq.flags & SQ_UNMAPPED) << 1)); // known unless unmapped
    out = (sq.flags & SQ_TRAPSEEN) ? ready(trap_cell(sq)) : look.lit[cell_type(sq.type)];
    return op;
}

// Squares [from, to) of a row that nobody sees, from memory without a branch.
inline void remember_run(levelsquare *__restrict sq, screen_cell *__restrict out, int from, int to,
                         const PassLook look)
{
    static_assert(SQ_KNOWN == 2, "the known bit shifted down is the [known] index");
    const unsigned mask = look.mask;
    for (int dx = from; dx < to; dx++) {
        const unsigned f = sq[dx].flags & mask;
        const unsigned t = cell_type(sq[dx].type);
        sq[dx].flags = static_cast<uint16_t>(f);
        out[dx] = look.memory[t][(f & SQ_KNOWN) >> 1];
    }
}

// The `clear` of a half row with no square both decided and transparent.
constexpr int NONE_CLEAR = -1;
// The `clear` of a closer row not known: decide every square within sight.
constexpr int ALL_CLEAR = 1 << 20;

// Half row |dx| = first .. n on side S (1 right, -1 left): the closer row's clear in, its own out.
template <int S> int pass_half(const PassRow &r, int first, int n, int clear, int mine, const PassLook look)
{
    const int live = std::min(n, r.sight);
    int a = first;
    unsigned beside = r.op[S * (a - 1)];
    for (; a <= live; a++) {
        if (a > clear + 1 && (beside || a <= r.ady))
            break;
        const int dx = S * a;
        const unsigned p1 = r.opp[dx - S];
        const unsigned p2 = a < r.ady ? r.opp[dx] : (a == r.ady ? p1 : beside);
        beside = decide(r.sq[dx], r.out[dx], p1 & p2, a <= r.torch, look);
        r.op[dx] = static_cast<uint8_t>(beside);
        mine = beside ? mine : a;
    }
    if (S > 0)
        remember_run(r.sq, r.out, a, n + 1, look);
    else
        remember_run(r.sq, r.out, -n, 1 - a, look);
    return mine;
}

// widths[ady] = the largest k <= reach with k^2 + ady^2 < limit (-1 for none), ady = 0 .. reach.
void half_widths(int limit, int reach, int *widths)
{
    int k = reach;
    for (int ady = 0; ady <= reach; ady++) {
        while (k >= 0 && k * k + ady * ady >= limit)
            k--;
        widths[ady] = k;
    }
}

// The widths of the last limit and reach asked for: sight and light rarely change between
// passes.
struct Widths {
    int limit = -1, reach = -1;
    int of[LOS_MAXSIGHT + 3];
    const int *get(int l, int r)
    {
        if (l != limit || r != reach) {
            half_widths(l, r, of);
            limit = l;
            reach = r;
        }
        return of;
    }
};
Widths sight_widths, torch_widths;

} // namespace

bool player_outdoors()
{
    return player.dungeon == 0 || (player.dlevdef && player.dlevdef->type == LEVEL_TOWN);
}

// Dark at night, and always away from the wilderness and the town.
bool player_in_darkness()
{
    return worldtime.is_night() || !player_outdoors();
}

// The screen column and row of map square (x, y); false outside the map window.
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

// The sight pass from (x, y), drawing every square it visits.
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
    int light = clamp_to(player.light, -255, 255);
    if (player.sight <= light)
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
    opaque[LOS_CENTER][LOS_CENTER] = 0;

    if (light != 0) {
        own->flags |= SQ_INVIEW | SQ_LIT;
        if (!(own->flags & SQ_UNMAPPED))
            own->flags |= SQ_KNOWN;
    }

    // The rings reach sight + 2; only squares on the level and inside the map window count.
    const int reach = sight + 2;
    const int wcx = x - player.x + player.scrx, wcy = y - player.y + player.scry;
    const int sizex = level_cols(level), sizey = level_rows(level);
    const int wincols = MAPWIN_SIZEX < PASS_COLS ? MAPWIN_SIZEX : PASS_COLS;
    const int winrows = MAPWIN_SIZEY < PASS_ROWS ? MAPWIN_SIZEY : PASS_ROWS;
    const int dxlo = std::max({1 - wcx, -x, -reach});
    const int dxhi = std::min({wincols - wcx, sizex - 1 - x, reach});
    const int dylo = std::max({1 - wcy, -y, -reach});
    const int dyhi = std::min({winrows - wcy, sizey - 1 - y, reach});
    if (dxlo > dxhi || dylo > dyhi)
        return;

    const int *sightwidth = sight_widths.get(psight, reach);
    const int *torchwidth = torch_widths.get(torch, reach);

    const TerrainCells &tc = terrain_cells();
    const PassLook look{los_clearmask, det_ar_natten ? tc.dark : tc.day, tc.lit};
    const int left = SCREEN_COLS - MAPWIN_SIZEX;

    // The clear of both halves of a row.
    struct Clear {
        int right, left;
    };
    const bool whole = dxlo <= 0 && dxhi >= 0 && dylo <= 0 && dyhi >= 0;
    auto do_row = [&](int dy, Clear closer) -> Clear {
        if (!whole)
            closer = {ALL_CLEAR, ALL_CLEAR};
        const int wr = wcy + dy;
        screen_cell *cells = passcells[wr - 1];
        levelsquare *row = level->loc[y + dy];
        Clear mine{NONE_CLEAR, NONE_CLEAR};
        if (!row) {
            for (int dx = dxlo; dx <= dxhi; dx++)
                cells[wcx + dx - 1] = screen_cell_of(' ', 0);
        } else if (closer.right < 0 && closer.left < 0) {
            // Behind a blocked row (never the viewer's, which starts from the viewer's square).
            remember_run(row + x, cells + wcx - 1, dxlo, dxhi + 1, look);
        } else {
            const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
            const int ady = dy * sy;
            PassRow r{row + x,
                      opaque[dy + LOS_CENTER] + LOS_CENTER,
                      opaque[dy - sy + LOS_CENTER] + LOS_CENTER,
                      cells + wcx - 1,
                      ady,
                      sightwidth[ady],
                      torchwidth[ady]};
            if (dy == 0) {
                mine = {0, 0}; // the viewer's own square lets sight through
            } else if (dxlo <= 0 && dxhi >= 0) {
                // Straight above or below: both parents are the square one row closer.
                if (r.sight < 0) {
                    remember(r.sq[0], r.out[0], look);
                } else {
                    r.op[0] = static_cast<uint8_t>(decide(r.sq[0], r.out[0], r.opp[0], r.torch >= 0, look));
                    const int centre = r.op[0] ? NONE_CLEAR : 0;
                    mine = {centre, centre};
                }
            }
            if (dxhi >= 1)
                mine.right = pass_half<1>(r, std::max(1, dxlo), dxhi, closer.right, mine.right, look);
            if (dxlo <= -1)
                mine.left = pass_half<-1>(r, std::max(1, -dxhi), -dxlo, closer.left, mine.left, look);
        }
        auto draw = [&](int from, int to) {
            if (from <= to)
                my_putscreencells(left + wcx + from - 1, wr + 1, cells + wcx + from - 1, to - from + 1);
        };
        // The viewer's own square is no ring square: it stays as it is on the screen.
        if (dy != 0) {
            draw(dxlo, dxhi);
        } else {
            draw(dxlo, std::min(dxhi, -1));
            draw(std::max(dxlo, 1), dxhi);
        }
        return mine;
    };
    Clear centre{ALL_CLEAR, ALL_CLEAR};
    if (dyhi >= 0 && dylo <= 0)
        centre = do_row(0, Clear{0, 0});
    Clear closer = centre;
    for (int dy = std::min(-1, dyhi); dy >= dylo; dy--)
        closer = do_row(dy, closer);
    closer = centre;
    for (int dy = std::max(1, dylo); dy <= dyhi; dy++)
        closer = do_row(dy, closer);
}

// Marks the squares a creature's torch lights.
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
    const int sizex = level_cols(level), sizey = level_rows(level);
    const int dxlo = std::max(-cx, -radius), dxhi = std::min(sizex - 1 - cx, radius);
    const int dylo = std::max(-cy, -radius), dyhi = std::min(sizey - 1 - cy, radius);
    sweep(dxlo, dxhi, dylo, dyhi, [&](int dx, int dy) {
        levelsquare *row = level->loc[cy + dy];
        if (!row)
            return;
        levelsquare &sq = row[cx + dx];
        uint8_t &cell = opaque[dy + LOS_CENTER][dx + LOS_CENTER];
        if (parents_block(dx, dy)) {
            cell = 1;
        } else if (dx * dx + dy * dy <= t2) {
            sq.flags |= SQ_TORCHLIT;
            cell = (sq.flags & SQ_OPEN) ? 0 : 1;
        }
    });
}

// The sight pass from the player, then the items and creatures in view.
void player_los(level_type *level)
{
    if (!level)
        return;
    player_los_old(level, player.x, player.y);
    player.newsight2 = new_output_items(level);
    player.newsight = new_output_monsters(level);
}

// The cell of one square drawn outside the pass.
uint16_t output_cell(int type, uint16_t flags)
{
    const bool known = flags & SQ_KNOWN, inview = flags & SQ_INVIEW, unmapped = flags & SQ_UNMAPPED;
    if (known && inview) {
        if (flags & (SQ_TORCHLIT | SQ_LIT))
            return terrain_cell(type);
        return cell(unmapped ? ' ' : terrain_symbol(type), DIM_COLOUR);
    }
    if (known && !unmapped)
        return cell(terrain_symbol(type), (flags & SQ_LIT) ? terrain_colour(type) : DIM_COLOUR);
    return terrain_cell(0);
}

// Draws one square at the cursor, in reverse video when lit in view and asked for.
void output_type(int type, uint16_t flags)
{
    const uint16_t c = output_cell(type, flags);
    const bool lit_in_view = (flags & SQ_KNOWN) && (flags & SQ_INVIEW) && (flags & (SQ_TORCHLIT | SQ_LIT));
    if (lit_in_view && CONFIGVARS.INVERSESIGHT)
        my_cputch_inverse(c & 0xFF, c >> 8);
    else
        my_cputch(c & 0xFF, c >> 8);
}

// Draws a found trap of the current level at the cursor.
void disp_trap(int x, int y)
{
    levelsquare *sq = level_square(c_level, x, y);
    if (!sq)
        return;
    uint16_t c = trap_cell(*sq);
    my_cputch(c & 0xFF, c >> 8);
}

// Draws the items in view; true when it drew one.
bool new_output_items(level_type *level)
{
    if (!level)
        return false;
    bool drawn = false;
    int col, row;
    for (invnode *node = level->items.first; node; node = node->next) {
        levelsquare *sq = level_square(level, node->x, node->y);
        if (!sq || !(sq->flags & SQ_INVIEW) || !map_to_screen(node->x, node->y, &col, &row))
            continue;
        const uint16_t c = item_cell(node->item);
        my_gotoxy(col, row);
        my_cputch(c & 0xFF, c >> 8);
        drawn = true;
    }
    return drawn;
}

// Draws the creatures in view; true when it drew one.
bool new_output_monsters(level_type *level)
{
    if (!level)
        return false;
    bool drawn = false;
    for (_levmonster *m = level->monsters; m; m = m->next) {
        levelsquare *sq = level_square(level, m->x, m->y);
        int col, row;
        if (!sq || !(sq->flags & SQ_INVIEW) || !map_to_screen(m->x, m->y, &col, &row))
            continue;
        // A damaged race number still shows that something stands there.
        const _Tnpcrace *race = race_of(m->info);
        my_gotoxy(col, row);
        my_cputch(race ? race->symbol : '?', race ? race->colour : int{C_WHITE});
        drawn = true;
    }
    return drawn;
}
