// The map editor of cheat mode: painting a level, saving it as a map file and loading it again.
#include "e2e/options.h"

#include <cstdint>

using e2e::GameSession;

namespace {

// The terrain code of square (x, y) of a map file's level of 160 columns.
int terrain_at(const std::string &map, int x, int y)
{
    const size_t at = 4 + 1616 + (static_cast<size_t>(y) * 160 + x) * 8 + 2;
    return static_cast<uint8_t>(map[at]) | static_cast<uint8_t>(map[at + 1]) << 8;
}

int flags_at(const std::string &map, int x, int y)
{
    const size_t at = 4 + 1616 + (static_cast<size_t>(y) * 160 + x) * 8;
    return static_cast<uint8_t>(map[at]) | static_cast<uint8_t>(map[at + 1]) << 8;
}

// Presses a key and waits until its command has run: the status line names the terrain.
// Without a status the key shows nothing of its own; the answer to the next one shows it was
// taken.
void press(GameSession &game, const std::string &key, const std::string &status = "")
{
    game.keys(key);
    if (!status.empty()) {
        ASSERT_TRUE(game.wait_for(status)) << key;
    }
}

void ask_file(GameSession &game, const std::string &key, const std::string &prompt, const std::string &name)
{
    game.keys(key);
    ASSERT_TRUE(e2e::wait_message(game, prompt)) << game.screen();
    game.type(name);
    game.keys("Enter");
}

} // namespace

TEST(Editor, PaintSaveAndLoadAMap)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game));
    // Without cheat mode the editor stays silent.
    const size_t quiet = game.output_log().size();
    game.keys("F10");
    ASSERT_TRUE(e2e::probe(game));
    EXPECT_EQ(game.output_log().find("LEVEL EDITOR", quiet), std::string::npos) << game.screen();
    EXPECT_EQ(game.screen().find("LEVEL EDITOR"), std::string::npos) << game.screen();

    ASSERT_TRUE(e2e::choose_option(game, "CHEAT")) << game.screen();
    ASSERT_TRUE(game.wait_for("Are you sure (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_gone("Are you sure")) << game.screen();
    game.keys("F10");
    ASSERT_TRUE(e2e::wait_message(game, "(SPC) Place terrain")) << game.screen();
    ASSERT_TRUE(e2e::settle(game));

    // The largest empty level of plain path, then water painted under the player and, in
    // draw mode, along three steps east.
    press(game, "F1", "Edit:  1.  = Path");
    press(game, "F9", "[ 10][ 10]");
    for (int k = 2; k <= 26; k++)
        press(game, "F1", (k < 10 ? "Edit:  " : "Edit: ") + std::to_string(k));
    ASSERT_TRUE(game.wait_for("Edit: 26=  = Water")) << game.screen();
    press(game, "Space");
    press(game, "F3");
    ASSERT_TRUE(e2e::wait_message(game, "ON!")) << game.screen();
    for (int x = 11; x <= 13; x++)
        press(game, "6", "[ " + std::to_string(x) + "][ 10]");
    press(game, "F3");
    ASSERT_TRUE(e2e::wait_message(game, "OFF!")) << game.screen();

    ask_file(game, "F5", "Save to which file:", "painted.map");
    ASSERT_TRUE(e2e::wait_message(game, "OK!")) << game.screen();
    // The answered question and the typed name are gone from the line.
    EXPECT_EQ(game.row(1).rfind("Saving level... OK!", 0), 0u) << game.screen();
    const std::string map = game.file("painted.map");
    ASSERT_EQ(map.size(), 4u + 1616u + 160u * 60u * 8u);
    EXPECT_EQ(map.substr(0, 8), std::string("\x03\x80\x01\x00\xA0\x00\x3C\x00", 8));
    EXPECT_EQ(terrain_at(map, 9, 10), 1);
    for (int x = 10; x <= 13; x++) {
        EXPECT_EQ(terrain_at(map, x, 10), 26) << x;
        EXPECT_EQ(flags_at(map, x, 10), 0x0090) << x; // water's own flags, nothing remembered
    }
    EXPECT_EQ(terrain_at(map, 14, 10), 1);
    EXPECT_EQ(terrain_at(map, 159, 59), 1);

    // Files that are no map of this kind are refused.
    game.write_file("items.dat", std::string("\x01\x80\x01\x00", 4) + map.substr(4));
    game.write_file("long.map", map + "x");
    // The answer can wrap onto the second row, which the terrain name covers again later.
    for (const char *refused : {"File items.dat is not a mapfile (8001).",
                                "File long.map has the wrong size for a mapfile."}) {
        const size_t from = game.output_log().size();
        ask_file(game, "F6", "Load from which file:", refused[5] == 'i' ? "items.dat" : "long.map");
        ASSERT_TRUE(e2e::wait_message(game, refused)) << game.screen();
        game.keys("Space");
        ASSERT_TRUE(e2e::wait_output(game, "fail!", from)) << game.screen();
    }

    // Flood the level with water, load the map back and show all of it.
    press(game, "F9", "[ 10][ 10]");
    const size_t from = game.output_log().size();
    ask_file(game, "F6", "Load from which file:", "painted.map");
    // The message wraps after "is".
    ASSERT_TRUE(e2e::wait_output(game, "File \"painted.map\" OK!, level size is", from)) << game.screen();
    ASSERT_TRUE(e2e::wait_output(game, "X160 * Y60.", from)) << game.screen();
    press(game, "F7");
    press(game, "C-r");
    ASSERT_TRUE(e2e::settle(game));
    // Map column x is screen column 20 + x (from 1), map row y screen row 2 + y.
    const std::string row = game.row(12);
    ASSERT_GE(row.size(), 40u) << game.screen();
    EXPECT_EQ(row.substr(19 + 8, 7), "..@===.") << game.screen();
    EXPECT_EQ(game.row(3).substr(19, 10), "..........") << game.screen();

    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
    EXPECT_EQ(game.file("painted.map"), map); // loading changed nothing on disk
}
