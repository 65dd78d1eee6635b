// A damaged options file: its bad lines are shown together and cost one key.
#include <random>
#include <regex>

#include "e2e/storage_session.h"

using e2e::GameSession;

namespace {

// Builds 1200 bad lines between two good ones, so the second good value is found only if reading
// goes on to the end. When k leaves 1 after division by 100 the line is a known variable without a
// value, which happens 12 times; the other 1188 name unknown variables. Both kinds therefore
// appear in the first two errors, for k = 0 and k = 1.
std::string many_bad_lines()
{
    std::string text = "TICKSMIN 300\n";
    for (int k = 0; k < 1200; k++)
        text += k % 100 == 1 ? "REPEATCOUNT\n" : "NOSUCH" + std::to_string(k) + " 1\n";
    return text + "COLORMSG False\n";
}

// The case: a megabyte of random bytes after the player's own lines.
std::string random_tail()
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 gen(25);
    std::string text = "TICKSMIN 300\nCOLORMSG False\n";
    for (int k = 0; k < (1 << 20); k++)
        text += static_cast<char>(gen() & 0xFF);
    return text;
}

} // namespace

TEST(ConfigFile, ManyBadLinesAreShownTogetherWithOneKey)
{
    const struct {
        const char *what;
        std::string content;
        int bad; // 0: not known beforehand, but many
        const char *first, *second;
    } cases[] = {
        {"known bad lines", many_bad_lines(), 1200, "Error! Unknown configuration variable: \"NOSUCH0\".",
         "Error! Config string \"REPEATCOUNT\" configured inproperly."},
        {"random bytes", random_tail(), 0, "Error! Unknown configuration variable: \"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        GameSession game;
        // The file has to exist before the game starts, because it is read during start-up.
        game.write_file("morvane/morvane.cfg", c.content);
        game.start();
        ASSERT_TRUE(game.wait_for(" lines of morvane.cfg could not be read, the first 4 shown above.", 30000))
            << game.screen();
        EXPECT_NE(game.row(25).find("[KEY]"), std::string::npos);
        std::smatch m;
        const std::string summary = game.row(24);
        // The count is taken from the summary on row 24, below the messages.
        ASSERT_TRUE(std::regex_search(summary, m, std::regex("([0-9]+) lines of morvane.cfg"))) << summary;
        if (c.bad) {
            EXPECT_EQ(std::stoi(m[1]), c.bad);
        } else {
            // How many lines the random bytes make is not worked out here, so only a lower bound
            // is checked.
            EXPECT_GT(std::stoi(m[1]), 100);
        }
        EXPECT_NE(game.row(2).find(c.first), std::string::npos) << game.screen();
        if (c.second) {
            EXPECT_NE(game.row(3).find(c.second), std::string::npos) << game.screen();
        }
        // Every shown line fits its row.
        for (int row = 2; row <= 5; row++)
            EXPECT_NE(game.row(row).find("Error! "), std::string::npos) << game.screen();
        // Rows 2 to 5 hold the four errors the summary speaks of; a fifth would show up here.
        EXPECT_EQ(game.row(6).find_first_not_of(' '), std::string::npos) << game.screen();

        game.keys("Space");
        ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
        // One key has cleared the whole report, errors and prompt together, instead of one key for
        // each bad line.
        EXPECT_EQ(game.screen().find("[KEY]"), std::string::npos) << game.screen();
        EXPECT_EQ(game.row(2).find_first_not_of(' '), std::string::npos) << game.screen();
        game.keys("Space");
        ASSERT_TRUE(game.wait_gone("[continue]"));
        ASSERT_TRUE(game.create_character()) << game.screen();
        ASSERT_TRUE(e2e::settle(game)) << game.screen();
        ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
        EXPECT_EQ(game.exit_status(), 0);

        // The damaged file is kept beside the one the game wrote, which has what could be read.
        EXPECT_TRUE(game.file("morvane/morvane.cfg.bak") == c.content);
        // Both good values must survive the damage, including COLORMSG, which in the first case
        // comes after all the bad lines.
        const std::string cfg = game.file("morvane/morvane.cfg");
        EXPECT_NE(cfg.find("\nTICKSMIN        300\n"), std::string::npos);
        EXPECT_NE(cfg.find("\nCOLORMSG        False\n"), std::string::npos);
        EXPECT_NO_SANITIZER_REPORT(game);
    }
}
