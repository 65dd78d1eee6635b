/*
 * Draws creatures and the creature description into a test terminal, then reads characters and
 * colours back. The fixture swaps in its own level and a nearly blank player at (10, 10); a test
 * adds creatures, marks squares as in view where it needs them, and calls the drawing code. The
 * description screen waits for keys, so these are queued before the call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/create.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "player/experience.h"
#include "player/state/classes.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "storage/config.h"
#include "ui/curses_fixture.h"
#include "ui/screen.h"
#include "world/state/level.h"
#include "world/vision.h"

namespace {

// Saves the global player and level pointer, replaces them, and puts both back at the end. The
// base class is set up first and torn down last, so the terminal outlives the level drawn on it.
struct CreatureScreen : CursesTest {
    level_type level;
    level_type *saved_level = nullptr;
    playerinfo saved_player;
    void SetUp() override
    {
        CursesTest::SetUp();
        saved_player = player;
        saved_level = c_level;
        mem_clear(&player, sizeof player);
        player.level = 3;
        player.x = 10;
        player.y = 10;
        player.scrx = 10;
        player.scry = 10;
        init_tables();
        init_exptable();
        init_creaturetables();
        init_classes();
        mem_clear(&level, sizeof level);
        initlevel(&level, TER_FLOOR, 40, 20);
        c_level = &level;
    }
    void TearDown() override
    {
        freelevel(&level);
        c_level = saved_level;
        player = saved_player;
        CursesTest::TearDown();
    }
    // Each row ends with a newline, so a search finds only text that fits within one row.
    std::string screen_text()
    {
        std::string all;
        for (int r = 1; r <= 25; r++)
            all += row(r) + "\n";
        return all;
    }
};

} // namespace

TEST_F(CreatureScreen, CreaturesInViewAreDrawnWithTheirRace)
{
    _levmonster *orc = monster_add(&level, 12, 11, 'o');
    _levmonster *elf = monster_add(&level, 8, 9, '@');
    elf->info.race = RACE_HIGHELF; // light yellow
    _levmonster *hidden = monster_add(&level, 14, 10, 'k');
    _levmonster *odd = monster_add(&level, 9, 11, 'k');
    // A race number with no letter of its own to draw: '?' in white is expected below.
    odd->info.race = 240;
    _levmonster *outside = monster_add(&level, 5, 5, 'k');
    // Moved after being added, so it is in the list but off the 40 by 20 level. Looking up
    // loc[400][-3] for it would read outside the array.
    outside->x = -3;
    outside->y = 400;
    (void)hidden;
    for (auto [x, y] : {std::pair{12, 11}, {8, 9}, {9, 11}})
        level.loc[y][x].flags |= SQ_INVIEW;
    my_clrscr();
    EXPECT_TRUE(new_output_monsters(&level));
    my_refresh();
    const struct {
        _levmonster *m;
        char ch;
        int colour;
    } cases[] = {{orc, 'o', C_WHITE}, {elf, '@', C_LYELLOW}, {odd, '?', C_WHITE}};
    for (const auto &c : cases) {
        int col, r;
        ASSERT_TRUE(map_to_screen(c.m->x, c.m->y, &col, &r));
        EXPECT_EQ(std::string(1, c.ch), text_at(col, r, 1));
        EXPECT_EQ(c.colour, colour_at(col, r));
    }
    int col, r;
    ASSERT_TRUE(map_to_screen(14, 10, &col, &r));
    EXPECT_EQ(" ", text_at(col, r, 1));

    // Without the three flags no creature is in view, and the result turns false.
    for (auto [x, y] : {std::pair{12, 11}, {8, 9}, {9, 11}})
        level.loc[y][x].flags &= ~SQ_INVIEW;
    EXPECT_FALSE(new_output_monsters(&level));
}

TEST_F(CreatureScreen, LookScreenOfACreature)
{
    RC4RandomSetSeed(5);
    _levmonster *m = monster_add(&level, 11, 10, 'X');
    level.loc[10][11].flags |= SQ_INVIEW;
    keys({' ', ' ', ' '});
    monster_showdesc(m);
    const std::string text = screen_text();
    EXPECT_EQ("the giant spider", row(1));
    EXPECT_EQ(C_LWHITE, colour_at(1, 1));
    EXPECT_EQ(std::string(80, '-').substr(0, 10), row(2).substr(0, 10));
    EXPECT_NE(std::string::npos, text.find("Spiders are fast")) << text;
    EXPECT_NE(std::string::npos, text.find("It's an animal.")) << text;
    EXPECT_NE(std::string::npos, text.find("It can bite. It can hit.")) << text;
    EXPECT_NE(std::string::npos, text.find("notice that")) << text;
    EXPECT_NE(std::string::npos, text.find("is not using anything")) << text;
    EXPECT_NE(std::string::npos, text.find("the giant spider is in exellent condition")) << text;
    EXPECT_EQ(std::string::npos, text.find("Cheat values")) << text;

    // Same creature, now hostile and with cheat on: the extra lines come from these two changes.
    // CHEAT is global, so it goes back to 0 afterwards.
    CONFIGVARS.CHEAT = 1;
    m->info.status |= ST_HOSTILE;
    keys({' ', ' ', ' '});
    monster_showdesc(m);
    const std::string cheat = screen_text();
    EXPECT_NE(std::string::npos, cheat.find("It can target: body left hand right hand legs")) << cheat;
    EXPECT_NE(std::string::npos, cheat.find(", It's attacking YOU")) << cheat;
    EXPECT_EQ(std::string::npos, cheat.find("left hand [")) << cheat; // it has no hands
    EXPECT_NE(std::string::npos, cheat.find("legs [")) << cheat;
    CONFIGVARS.CHEAT = 0;

    monster_showdesc(nullptr); // nothing happens, no key is read
}

// The dungeon fields are set before monster_addspecial is asked for a creature. Its square is not
// flagged in view, which hides the name but not the description of race and attacks.
TEST_F(CreatureScreen, LookScreenOfASpecialCharacterOutOfView)
{
    player.dungeon = 1;
    player.dlevdef = &Testhole[0];
    RC4RandomSetSeed(2);
    _levmonster *v = monster_addspecial(&level);
    ASSERT_NE(nullptr, v);
    keys({' ', ' ', ' '});
    monster_showdesc(v);
    const std::string text = screen_text();
    EXPECT_EQ("something", row(1)); // even here, out of view it has no name
    EXPECT_NE(std::string::npos, text.find("Humans are")) << text;
    EXPECT_NE(std::string::npos, text.find("It can hit.")) << text;
}
