// The sight pass against a plain ring-by-ring walk written straight from its rules, on random
// maps: every flag and every drawn cell must agree.
#include <gtest/gtest.h>

#include "ui/curses_fixture.h"

#include "creatures/state/creature.h"
#include "random/dice.h"
#include "support/test_map.h"
#include "world/vision.h"

namespace {

using testmap::TestMap;

// The flags cover the whole level at y * sizex + x, while symbol and colour cover only the window,
// with the one-based cell (wc, wr) at (wr - 1) * MAPWIN_SIZEX + wc - 1.
struct Expected {
    std::vector<uint16_t> flags;
    std::vector<int> symbol, colour; // per window cell; -1 where the pass draws nothing
};

int sgn(int v)
{
    return (v > 0) - (v < 0);
}

// How many of the square's two parents (toward the centre of the rings) block sight;
// on a diagonal or an axis both parents are the one square.
int parents_opaque(int (&op)[102][102], int dx, int dy)
{
    // The steps point back to the centre, and adding 50 lets the grid take offsets from -50 to 51.
    // For (1, 3) the parents are (0, 2) and (1, 2). For (0, 3) sx is 0, so both reads hit (0, 2)
    // and one opaque square counts twice.
    int sx = -sgn(dx), sy = -sgn(dy);
    int p1 = op[dx + sx + 50][dy + sy + 50];
    if (std::abs(dx) < std::abs(dy))
        return p1 + op[dx + 50][dy + sy + 50];
    if (std::abs(dy) < std::abs(dx))
        return p1 + op[dx + sx + 50][dy + 50];
    return 2 * p1;
}

// The rules as written: rings 1 .. S + 2, top and bottom rows, then the side columns.
Expected reference_pass(level_type *level, int x, int y)
{
    // The walk changes a copy of the flags, so the level is still untouched when the real pass
    // runs on it.
    Expected e;
    e.flags.resize(level->sizex * level->sizey);
    for (int yy = 0; yy < level->sizey; yy++)
        for (int xx = 0; xx < level->sizex; xx++)
            e.flags[yy * level->sizex + xx] = level->loc[yy][xx].flags;
    e.symbol.assign(MAPWIN_SIZEX * MAPWIN_SIZEY, -1);
    e.colour.assign(MAPWIN_SIZEX * MAPWIN_SIZEY, -1);
    static int op[102][102];
    // The grid is static and would otherwise carry opaque squares over from the previous call.
    for (auto &r : op)
        for (int &c : r)
            c = 0;

    bool dark = player_in_darkness();
    int S = player.sight, L = player.light;
    // Light that equals or exceeds the sight range loses two: sight 10 with light 10 gives 8, with
    // 14 gives 12, while 9 stays 9. With both at 2 it drops to 0, and in the dark even the
    // viewer's own square is then left unmarked.
    if (S <= L)
        L -= 2;
    uint16_t mask = dark ? 0x3FFF : 0x7FFF;
    // With the radius equal to the sight range, the light test in visit cannot reject a square
    // that passed the sight test.
    if (!dark)
        L = S;
    auto F = [&](int xx, int yy) -> uint16_t & { return e.flags[yy * level->sizex + xx]; };
    if (L != 0) {
        F(x, y) |= 0xC000;
        if (!(F(x, y) & 1))
            F(x, y) |= 2;
    }
    auto visit = [&](int dx, int dy) {
        // Window positions count from 1. A square outside the window is left before its flags are
        // touched, so it keeps even an old 0x8000.
        int wc = x + dx - player.x + player.scrx, wr = y + dy - player.y + player.scry;
        int mx = x + dx, my = y + dy;
        if (wc < 1 || wc > MAPWIN_SIZEX || wr < 1 || wr > MAPWIN_SIZEY)
            return;
        if (mx < 0 || my < 0 || mx >= level->sizex || my >= level->sizey)
            return;
        const int blocked = parents_opaque(op, dx, dy);
        uint16_t &f = F(mx, my);
        int d2 = dx * dx + dy * dy;
        const _Tterrain &t = terrains[level->loc[my][mx].type];
        int cell = (wr - 1) * MAPWIN_SIZEX + wc - 1;
        auto memory = [&] {
            // Both masks drop 0x8000, and the dark one drops 0x4000 as well. Bit 2 survives and
            // decides between the terrain symbol and a blank.
            f &= mask;
            e.colour[cell] = dark ? 8 : t.color;
            e.symbol[cell] = (f & 2) ? t.symbol : ' ';
        };
        // One opaque parent is not enough to hide a square. A hidden square counts as opaque
        // itself, which carries the shadow outward from ring to ring.
        if (blocked == 2) {
            op[dx + 50][dy + 50] = 1;
            memory();
        } else if (d2 >= S * S) {
            memory();
        } else {
            // Opacity is settled before the light test, so an unlit wall still casts a shadow and
            // an unlit open square still lets sight through to a torchlit one behind it.
            op[dx + 50][dy + 50] = (f & 0x80) ? 0 : 1;
            if (d2 >= L * L && !(f & 0x2000)) {
                memory();
            } else {
                f |= 0x8000;
                // Bit 1 keeps a square from gaining bit 2, so it is shown while in view but not
                // remembered afterwards.
                if (!(f & 1))
                    f |= 2;
                bool trapdoor = (f & 0x8) && (f & 0x100);
                e.symbol[cell] = t.symbol;
                e.colour[cell] = trapdoor ? 9 : t.color;
            }
        }
    };
    // From ring S outward d2 is at least S * S, so those rings only run memory, which clears a
    // view bit left there by an earlier pass.
    for (int r = 1; r <= S + 2; r++) {
        for (int dx = -r; dx <= r; dx++) {
            visit(dx, -r);
            visit(dx, r);
        }
        // The rows above already took the corners, so each square is visited once: ring 2 has 10
        // in the rows and 6 at the sides.
        for (int dy = -r + 1; dy <= r - 1; dy++) {
            visit(-r, dy);
            visit(r, dy);
        }
    }
    return e;
}

// A creature's torch as written: rings 1 .. T, map bounds only, "at most" T^2.
std::vector<uint16_t> reference_torch(level_type *level, int cx, int cy, int T)
{
    std::vector<uint16_t> f(level->sizex * level->sizey);
    for (int yy = 0; yy < level->sizey; yy++)
        for (int xx = 0; xx < level->sizex; xx++)
            f[yy * level->sizex + xx] = level->loc[yy][xx].flags;
    static int op[102][102];
    // Only the centre needs resetting. Parents lie nearer than their child, so for a square within
    // T they were written earlier in this call, and old values can only reach squares beyond T,
    // which get no light.
    op[50][50] = 0;
    f[cy * level->sizex + cx] |= 0x2000;
    auto visit = [&](int dx, int dy) {
        int mx = cx + dx, my = cy + dy;
        if (mx < 0 || my < 0 || mx >= level->sizex || my >= level->sizey)
            return;
        const int blocked = parents_opaque(op, dx, dy);
        uint16_t &sq = f[my * level->sizex + mx];
        if (blocked == 2) {
            op[dx + 50][dy + 50] = 1;
        } else if (dx * dx + dy * dy <= T * T) {
            // The limit is inclusive, unlike the one for sight: T = 2 lights (2, 0) at distance
            // squared 4 but not (2, 1) at 5.
            sq |= 0x2000;
            op[dx + 50][dy + 50] = (sq & 0x80) ? 0 : 1;
        }
    };
    for (int r = 1; r <= T; r++) {
        for (int dx = -r; dx <= r; dx++) {
            visit(dx, -r);
            visit(dx, r);
        }
        for (int dy = -r + 1; dy <= r - 1; dy++) {
            visit(-r, dy);
            visit(r, dy);
        }
    }
    return f;
}

using VisionRings = CursesTest;

TEST_F(VisionRings, SameFlagsAndCellsAsTheRingWalk)
{
    // A fixed seed gives the same maps on each run, so the round number in a failure message is
    // enough to find it again.
    RC4RandomSetSeed(99);
    static const uint16_t kinds[] = {TER_FLOOR, TER_FLOOR, TER_FLOOR, TER_PASSAGE, TER_WALL, TER_ROCK,
                                     TER_DOOR, TER_OPENDOOR, TER_GRASS, TER_WATER, TER_STAIRSUP};
    // Odd rounds: mostly rock with rooms and corridors cut in, where most rows end in shadow.
    auto carve = [](level_type *level, int w, int h) {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (level->loc[y][x].flags & SQ_OPEN)
                    set_terrain(level, x, y, RANDU(4) ? TER_ROCK : TER_WALL);
        // Rooms are cut after the filling and may overlap. The std::min bounds below clip those
        // that would run off the level.
        for (int n = 3 + RANDU(8); n > 0; n--) {
            int x0 = RANDU(w), y0 = RANDU(h), rw = 1 + RANDU(14), rh = 1 + RANDU(8);
            bool corridor = RANDU(2);
            if (corridor && RANDU(2))
                rw = 1, rh = 1 + RANDU(30);
            else if (corridor)
                rh = 1, rw = 1 + RANDU(40);
            for (int y = y0; y < std::min(h, y0 + rh); y++)
                for (int x = x0; x < std::min(w, x0 + rw); x++)
                    set_terrain(level, x, y, RANDU(20) ? TER_FLOOR : (RANDU(2) ? TER_OPENDOOR : TER_DOOR));
        }
    };
    for (int round = 0; round < 120; round++) {
        int w = 60 + RANDU(100), h = 20 + RANDU(40);
        TestMap map(std::vector<std::string>(h, std::string(w, '.')));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                set_terrain(map.level, x, y, kinds[RANDU(sizeof kinds / sizeof *kinds)]);
        if (round % 2)
            carve(map.level, w, h);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint16_t &f = map.at(x, y).flags;
                if (RANDU(100) < 10)
                    f |= SQ_UNMAPPED;
                if (RANDU(100) < 30)
                    f |= SQ_KNOWN;
                if (RANDU(100) < 10)
                    f |= SQ_TORCHLIT;
                // These bits stand in for an earlier pass, so the pass under test has to clear
                // them where a square is no longer seen.
                if (RANDU(100) < 20)
                    f |= SQ_INVIEW | SQ_LIT;
                if ((f & SQ_DOOR) && RANDU(100) < 30)
                    f |= SQ_TRAPSEEN;
            }
        int px = RANDU(w), py = RANDU(h);
        // Carved maps are mostly solid, so up to 200 draws look for an open square; if none turns
        // up, the last draw stands. Even rounds accept any square, walls included.
        for (int tries = 0; round % 2 && tries < 200 && !(map.at(px, py).flags & SQ_OPEN); tries++)
            px = RANDU(w), py = RANDU(h);
        testmap::reset_player(px, py);
        // Halving first pairs the rounds: 2 and 3 are both dungeons, one scattered and one carved,
        // so each setting meets both kinds of map.
        switch (round / 2 % 4) {
        case 0: map.town(); break;
        case 1: map.dungeon(); break;
        case 2: map.wilderness(); break;
        case 3: map.town(); map.night(); break;
        }
        player.sight = static_cast<uint8_t>(1 + RANDU(48));
        player.light = RANDU(3) == 0 ? 0 : RANDU(60);
        // A window origin as the map drawing would leave it.
        int vx = std::max(0, std::min(px - RANDU(60), w - 60));
        int vy = std::max(0, std::min(py - RANDU(20), h - 20));
        player.scrx = static_cast<uint8_t>(px - vx + 1);
        player.scry = static_cast<uint8_t>(py - vy + 1);
        if (player.scrx > 60 || player.scry > 20)
            continue;

        _levmonster bearer{};
        bearer.x = static_cast<int16_t>(RANDU(w));
        bearer.y = static_cast<int16_t>(RANDU(h));
        bearer.light = static_cast<uint8_t>(RANDU(12));
        // The expected flags must be taken before monster_torchlos writes to the same map. Its
        // light stays there for the sight pass that follows.
        std::vector<uint16_t> lit = reference_torch(map.level, bearer.x, bearer.y, bearer.light);
        monster_torchlos(map.level, &bearer);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                ASSERT_EQ(map.at(x, y).flags, lit[y * w + x]) << "torch, round " << round << " square " << x << "," << y;

        // Without this, text from the previous round would show in cells the pass is meant to
        // leave alone.
        my_clrscr();
        Expected want = reference_pass(map.level, px, py);
        player_los_old(map.level, px, py);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                ASSERT_EQ(map.at(x, y).flags, want.flags[y * w + x])
                    << "round " << round << " square " << x << "," << y << " viewer " << px << "," << py;
        for (int wr = 1; wr <= 20; wr++)
            for (int wc = 1; wc <= 60; wc++) {
                int k = (wr - 1) * 60 + wc - 1;
                // The window starts at screen column 20 and row 2, so cell (1, 1) is read there.
                int col = 80 - 60 + wc - 1, row = wr + 1;
                char got = text_at(col, row, 1)[0];
                // The viewer's own cell is among these, since the walk starts at ring 1 and draws
                // nothing at the centre.
                if (want.symbol[k] < 0) {
                    ASSERT_EQ(got, ' ') << "round " << round << " cell " << wc << "," << wr;
                    continue;
                }
                ASSERT_EQ(got, static_cast<char>(want.symbol[k])) << "round " << round << " cell " << wc << "," << wr;
                // A blank shows no foreground colour, so colours are compared only where a symbol
                // is drawn.
                if (want.symbol[k] != ' ') {
                    ASSERT_EQ(colour_at(col, row), want.colour[k]) << "round " << round << " cell " << wc << "," << wr;
                }
            }
    }
}

} // namespace
