// What a save says at the cursor when a file of the temporary directory cannot be written.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "player/state/player.h"
#include "storage/directories.h"
#include "storage/savegame.h"
#include "storage/storage_fixture.h"
#include "storage/tmpfile.h"
#include "support/game_state.h"
#include "ui/curses_fixture.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

namespace fs = std::filesystem;

// Each case puts a directory where a save would make a file, calls save and looks for the
// resulting text on the emulated screen. SetUp builds a temporary directory with a saved player in
// it, and the table in the test names the obstacles, the expected return value and the text. The
// cases share one player and one directory, so each has to clear away its own obstacles before the
// next one runs.
class SaveMessages : public CursesTest {
protected:
    fs::path dir;
    void SetUp() override
    {
        CursesTest::SetUp();
        std::string templ = (fs::temp_directory_path() / "morvane-savemsg-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = fs::canonical(templ);
        ASSERT_TRUE(make_saved_player(dir, "Ayla"));
        // mkdir makes a single level, so this has to come after make_saved_player, by which time
        // morvane must exist.
        ASSERT_EQ(mkdir((dir / "morvane" / "save").c_str(), 0700), 0);
    }
    void TearDown() override
    {
        free_saved_player();
        std::error_code ec;
        // Moves out of the tree before it is removed, in case the working directory lies inside
        // it. The error_code overloads keep a failed cleanup from throwing.
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(dir, ec);
        CursesTest::TearDown();
    }
    std::string screen()
    {
        std::string all;
        for (int r = 1; r <= 25; r++)
            all += row(r) + "\n";
        return all;
    }
};

TEST_F(SaveMessages, EachFileThatCannotBeWrittenHasItsOwnText)
{
    char level[LEVELFILE_NAMESIZE];
    levelfile_name(level, levelfile_dungeon(player.dungeon), player.dlevel);
    const std::string levelfile = level;
    // A directory where a file must be made cannot be opened for writing, even by root; one
    // in the place of the finished file cannot be replaced by it.
    const struct {
        const char *what;
        std::vector<std::string> in_the_way;
        bool saved;
        // The newline at the end of each text pins the end of the row, since screen() puts one
        // after every row: the error count must be the last thing on its line.
        const char *said;
    } cases[] = {
        {"the player file cannot be created", {"player.dat.tmp"}, false,
         "Saving: Unable to open savefile for writing!\nThere were 1 errors.\n"},
        {"the player file cannot take its place", {"player.dat"}, false,
         "Saving: Unable to save player and global game data!\nThere were 1 errors.\n"},
        {"neither the level nor the player", {levelfile + ".tmp", "player.dat.tmp"}, false,
         "Saving: Unable to save the current level!\nUnable to open savefile for writing!\nThere were 2 errors.\n"},
        {"nothing in the way", {}, true, ". Ok!\n"},
    };
    for (const auto &c : cases) {
        for (const std::string &name : c.in_the_way)
            fs::create_directory(dir / "morvane" / name);
        // Without a clear screen, the search below could find text left by the case before.
        my_clrscr();
        my_gotoxy(1, 1);
        EXPECT_EQ(save(true), c.saved) << c.what;
        EXPECT_NE(screen().find(c.said), std::string::npos) << c.what << "\n" << screen();
        // The directories are empty, so a plain remove is enough. The last case expects a save
        // that succeeds, which a leftover obstacle would spoil.
        for (const std::string &name : c.in_the_way)
            fs::remove(dir / "morvane" / name);
    }
}

} // namespace
