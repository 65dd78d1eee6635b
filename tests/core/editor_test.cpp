/*
 * Drives the level editor's key handlers and its saving and loading of map files. The handlers
 * work on globals, among them the mode, the chosen terrain and the current level, and leave
 * requests to redraw in GAME_NOTIFYFLAGS. The tests read the effects back from the squares, the
 * message log and the screen. The map file tests save levels, damage the files and check that a
 * refused load or a failed save changes nothing.
 */
#include "core/editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "storage/storage_fixture.h"
#include "support/test_map.h"
#include "ui/curses_fixture.h"
#include "ui/message.h"
#include "world/display.h"
#include "world/turn.h"

using testmap::TestMap;

namespace {

// Copies the log from oldest to newest, so that a handler's several lines can be compared in the
// order they were given.
std::vector<std::string> history()
{
    std::vector<std::string> out;
    for (const _msgnode *n = msg.oldest(); n; n = n->next)
        out.push_back(n->text);
    return out;
}

std::string newest() { return msg.newest() ? msg.newest()->text : ""; }

// The level as terrain codes and flags, to see that nothing changed.
std::vector<uint32_t> picture(const level_type *level)
{
    // The sizes lead the list, so a 2 by 3 level cannot equal a 3 by 2 one with the same squares.
    // Each square follows as one number, its terrain above the low 16 bits and its flags within
    // them.
    std::vector<uint32_t> out{static_cast<uint32_t>(level->sizex), static_cast<uint32_t>(level->sizey)};
    for (int y = 0; y < level->sizey; y++)
        for (int x = 0; x < level->sizex; x++)
            out.push_back(level->loc[y][x].type << 16 | level->loc[y][x].flags);
    return out;
}

// The same with every square's flags those of its terrain alone: what a map file keeps.
std::vector<uint32_t> forgotten(const level_type *level)
{
    std::vector<uint32_t> out{static_cast<uint32_t>(level->sizex), static_cast<uint32_t>(level->sizey)};
    for (int y = 0; y < level->sizey; y++)
        for (int x = 0; x < level->sizex; x++)
            out.push_back(level->loc[y][x].type << 16 | terrains[level->loc[y][x].type].flags);
    return out;
}

// Five columns by four rows: the player stands at loc[1][2], with the water just below at
// loc[2][2].
const std::vector<std::string> small = {"#####", "#.@.#", "#.~.#", "#####"};

} // namespace

TEST(Editor, KeysDoNothingWhileItIsOff)
{
    TestMap map(small);
    // Cheating is allowed here, so only the editor being off can keep the keys idle. Further down
    // it is forbidden, and then the editor cannot even be switched on.
    CONFIGVARS.CHEAT = true;
    const auto before = picture(map.level);
    for (void (*key)() : {editor_nextterr, editor_prevterr, editor_drawmode, editor_set,
                          editor_visible, editor_visibleoff, editor_clear}) {
        key();
        EXPECT_EQ(GAME_NOTIFYFLAGS, 0u);
        EXPECT_EQ(picture(map.level), before);
        EXPECT_EQ(editerrain, 0);
        EXPECT_FALSE(drawmode);
    }
    EXPECT_EQ(msg.size(), 0);

    CONFIGVARS.CHEAT = false;
    editor_onoff();
    EXPECT_FALSE(editmode);
    EXPECT_EQ(GAME_NOTIFYFLAGS, 0u);
}

TEST(Editor, OnAndOff)
{
    TestMap map(small);
    CONFIGVARS.CHEAT = true;
    // A choice other than 0 shows that switching the editor on starts again from the first
    // terrain.
    editerrain = 7;
    editor_onoff();
    EXPECT_TRUE(editmode);
    EXPECT_EQ(editerrain, 0);
    EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_REDRAW);
    EXPECT_EQ(history(), (std::vector<std::string>{
                             "LEVEL EDITOR on.", "(F1) Next terrain", "(F2) Last terrain",
                             "(F3) Drawmode on/off", "(F5) Save OUTWORLD", "(F6) Load OUTWORLD",
                             "(F7) Make whole map visible", "(F8) Make whole map hidden",
                             "(F9) Clear level with terrain", "(SPC) Place terrain"}));
    EXPECT_EQ(msg.oldest()->colour, C_LRED_BLINK);
    // Cleared by hand, or the request left by switching on would pass for the one expected from
    // switching off.
    GAME_NOTIFYFLAGS = 0;
    editor_onoff();
    EXPECT_FALSE(editmode);
    EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_REDRAW);
    EXPECT_EQ(newest(), "Level editor OFF!");
}

TEST(Editor, TerrainChoiceStopsAtBothEnds)
{
    TestMap map(small);
    editmode = true;
    // At the first terrain the choice stays where it is, yet the map is still asked to be redrawn.
    editor_prevterr();
    EXPECT_EQ(editerrain, 0);
    EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_MAP);
    // Five steps more than the table has entries, so the choice has to stop by itself at the end.
    for (int k = 0; k < TERRAIN_COUNT + 5; k++)
        editor_nextterr();
    // The terminator's index is the last one reached.
    EXPECT_EQ(editerrain, TERRAIN_COUNT - 1);
    EXPECT_EQ(terrains[editerrain].symbol, 0);
    // TERRAIN_COUNT includes the closing entry, so one step back lands on the last real terrain.
    editor_prevterr();
    EXPECT_EQ(editerrain, TERRAIN_COUNT - 2);
}

TEST(Editor, PaintingDrawModeAndTheWholeMap)
{
    TestMap map(small);
    editmode = true;
    editerrain = TER_WATER;
    // Paints the square the player stands on, and replaces its flags with those of the new
    // terrain.
    editor_set();
    EXPECT_EQ(map.level->loc[1][2].type, TER_WATER);
    EXPECT_EQ(map.level->loc[1][2].flags, terrains[TER_WATER].flags);

    editor_drawmode();
    EXPECT_TRUE(drawmode);
    EXPECT_EQ(history(), (std::vector<std::string>{"Toggle drawmode", "ON!"}));
    editor_drawmode();
    EXPECT_FALSE(drawmode);
    EXPECT_EQ(newest(), "OFF!");

    editor_visible();
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 5; x++)
            EXPECT_TRUE(map.level->loc[y][x].flags & SQ_KNOWN) << x << "," << y;
    editor_visibleoff();
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 5; x++)
            EXPECT_FALSE(map.level->loc[y][x].flags & SQ_KNOWN) << x << "," << y;
    EXPECT_EQ(map.level->loc[2][2].type, TER_WATER); // terrain untouched
}

TEST(Editor, ClearMakesTheLargestEmptyLevel)
{
    TestMap map(small);
    editmode = true;
    editerrain = TER_GRASS;
    // A scrolled view shows that clearing resets the view along with the player's place. With the
    // view back at 0, map position 10 is screen position 11.
    player.viewx = 5;
    editor_clear();
    EXPECT_EQ(map.level->sizex, 160);
    EXPECT_EQ(map.level->sizey, 60);
    // With 160 columns and 60 rows this is the last square, so the terrain must have reached the
    // far corner.
    EXPECT_EQ(map.level->loc[59][159].type, TER_GRASS);
    EXPECT_EQ(map.level->loc[0][0].type, TER_GRASS);
    EXPECT_EQ(player.x, 10);
    EXPECT_EQ(player.y, 10);
    EXPECT_EQ(player.viewx, 0);
    EXPECT_EQ(player.scrx, 11);
    EXPECT_EQ(player.scry, 11);
    EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_REDRAW);
}

class EditorScreenTest : public CursesTest {};

TEST_F(EditorScreenTest, TheWholeMapShowsAndHidesAtOnce)
{
    // The room east of the wall is out of the player's sight.
    TestMap map({"#########",
                 "#@.#....#",
                 "#..#~~~~#",
                 "#########"});
    map.town(); // lit by day: the player sees his own room
    editmode = true;
    do_redraw(map.level);
    // Map column x is screen column 20 + x, map row y screen row 2 + y.
    EXPECT_EQ(text_at(20, 3, 9), "#@.#     ");
    EXPECT_EQ(text_at(24, 4, 4), "    ");

    editor_visible();
    // The handler changes the squares and leaves the drawing to be done from the notify flags, so
    // the screen is read only after this call.
    game_noticeevents(map.level); // the end of the turn
    EXPECT_EQ(text_at(20, 3, 9), "#@.#....#");
    // The '~' of the test map is water, which the screen shows as '='.
    EXPECT_EQ(text_at(20, 4, 9), "#..#====#");

    editor_visibleoff();
    game_noticeevents(map.level);
    EXPECT_EQ(text_at(24, 3, 4), "    ");
    EXPECT_EQ(text_at(24, 4, 4), "    ");
    EXPECT_EQ(text_at(20, 3, 4), "#@.#"); // what the player sees stays
}

class MapFileTest : public StartDirTest {};

TEST_F(MapFileTest, SavedMapsLoadBackWithoutMemory)
{
    TestMap map(small);
    map.level->loc[1][1].flags |= SQ_KNOWN | SQ_LIT;
    // Taken after the known and lit flags are set, so the comparison after saving would notice if
    // the level in play lost them.
    const auto played = picture(map.level);
    ASSERT_TRUE(edit_savemap(map.level, "small.map"));
    // The file forgets; the level being played remembers what it did.
    EXPECT_EQ(picture(map.level), played);
    const std::string bytes = read("small.map");
    // The level's 20 squares take 8 bytes each, which makes 4 + 1616 + 160 = 1780 bytes.
    ASSERT_EQ(bytes.size(), 4u + 1616u + 5u * 4u * 8u);
    // The last four bytes are the width 5 and the height 4, low byte first. The length 8 has to be
    // given because the literal contains zero bytes, at which the string would otherwise end.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x03\x80\x01\x00\x05\x00\x04\x00", 8));
    // Nothing of the temporary file stays behind.
    int files = 0;
    for (auto &e : std::filesystem::directory_iterator(dir))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);

    // A level of another shape, 3 by 1, so that loading has to replace the size as well as the
    // squares.
    TestMap other({"..."});
    ASSERT_TRUE(edit_loadmap(other.level, "small.map"));
    EXPECT_EQ(picture(other.level), forgotten(map.level));
    EXPECT_EQ(other.level->loc[1][1].flags & (SQ_KNOWN | SQ_LIT), 0);
    EXPECT_EQ(other.level->loc[2][2].type, TER_WATER);
    EXPECT_EQ(other.level->monsters, nullptr);
    EXPECT_EQ(other.level->items.first, nullptr);
}

TEST_F(MapFileTest, BadMapFilesAreRefusedAndTheLevelStays)
{
    {
        TestMap map(small);
        ASSERT_TRUE(edit_savemap(map.level, "good.map"));
    }
    const std::string good = read("good.map");
    write("long.map", good + "x");
    // Eight bytes fewer means that exactly one square is missing.
    write("short.map", good.substr(0, good.size() - 8));
    // The first word becomes 0x8001 in place of 0x8003, low byte first, and the refusal names it
    // as 8001.
    write("items.map", std::string("\x01\x80\x01\x00", 4) + good.substr(4));
    write("empty.map", "");
    std::string huge = good;
    // The width is stored low byte first, so 0x10 in both bytes gives 16 + 16 * 256 = 4112.
    huge[4] = '\x10'; // a size of 4112 columns
    huge[5] = '\x10';
    write("huge.map", huge);
    std::filesystem::create_directory(dir / "dir.map");

    const struct {
        const char *name;
        const char *message; // the newest message afterwards
    } cases[] = {
        {"", "Illegal filename! \"\".\n"},
        {"missing.map", "Can't open file \"missing.map\"!\n"},
        {"dir.map", "Can't open file \"dir.map\"!\n"},
        {"items.map", "File items.map is not a mapfile (8001)."},
        {"empty.map", "File empty.map is not a mapfile (01)."},
        {"long.map", "File long.map has the wrong size for a mapfile."},
        {"short.map", "File short.map has the wrong size for a mapfile."},
        {"huge.map", ""},
    };
    for (auto &c : cases) {
        // Each case starts from a new map and an empty log; the oversized file is refused without
        // a message, and an older one would show up in its place.
        TestMap map({"~~~", "~~~"});
        const auto before = picture(map.level);
        EXPECT_FALSE(edit_loadmap(map.level, c.name)) << c.name;
        EXPECT_EQ(picture(map.level), before) << c.name;
        EXPECT_EQ(newest(), c.message) << c.name;
    }
}

TEST_F(MapFileTest, AFailedSaveKeepsTheOldMap)
{
    // The content need not be a map, since it only has to survive the saves that fail.
    write("old.map", "the old map");
    std::filesystem::create_directory(dir / "sub");
    TestMap map(small);
    EXPECT_FALSE(edit_savemap(map.level, "missing/dir.map"));
    EXPECT_EQ(newest(), "Can't open file \"missing/dir.map\"!");
    EXPECT_FALSE(edit_savemap(map.level, "sub")); // a directory is not replaced
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
    // One row more than the 60 of the largest level. Only the number changes, the level still has
    // squares for 4 rows, so it is put back right after the call.
    map.level->sizey = 61; // a level the record cannot hold is never written
    EXPECT_FALSE(edit_savemap(map.level, "old.map"));
    map.level->sizey = 4;
    EXPECT_EQ(read("old.map"), "the old map");
    EXPECT_FALSE(edit_savemap(map.level, ""));
    EXPECT_EQ(newest(), "Illegal filename! \"\".");
}

// Saving drops what the player has seen, so an identical copy also shows that the shipped map
// holds no such marks.
TEST_F(MapFileTest, TheShippedWildernessIsAMapFileOfThisKind)
{
    std::filesystem::copy_file(std::filesystem::path(MORVANE_DATA_DIR) / "outworld.map", dir / "outworld.map");
    TestMap map(small);
    ASSERT_TRUE(edit_loadmap(map.level, "outworld.map"));
    EXPECT_EQ(map.level->sizex, 160);
    EXPECT_EQ(map.level->sizey, 60);
    // Saved again it is the same file.
    ASSERT_TRUE(edit_savemap(map.level, "again.map"));
    EXPECT_EQ(read("again.map"), read("outworld.map"));
}
