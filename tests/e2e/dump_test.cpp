// Character dumps in the running game: written at death and at a quit, and on :D, into
// morgue/ of the start directory, each named where it is written; a failure is told once.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/fight_session.h"
#include "e2e/process.h"

using e2e::GameSession;

namespace {

namespace fs = std::filesystem;

const char *const dump_parts[] = {"Character", "The end",        "Time",  "Attributes",    "Body",
                                  "Conditions", "Skills",        "Equipment", "Pack",      "Money",
                                  "Quests",     "Places visited", "Kills", "Last messages", "The map around you"};

// The path of the dump a text on the screen names, from the start directory; "" if none.
std::string named_dump(const std::string &screen, const std::string &name)
{
    std::smatch m;
    const std::regex named("Character dump written to (morgue/" + name + "-[0-9]{8}-[0-9]{6}\\.txt)\\.");
    const std::string flat = std::regex_replace(screen, std::regex("\\s+"), "");
    // The message may wrap onto the second row: look at the screen without its line breaks.
    const std::regex unwrapped("Characterdumpwrittento(morgue/" + name + "-[0-9]{8}-[0-9]{6}\\.txt)\\.");
    if (std::regex_search(screen, m, named) || std::regex_search(flat, m, unwrapped))
        return m[1];
    return "";
}

// Every file below the start directory's morgue/.
std::vector<std::string> morgue_files(const GameSession &game)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(game.dir() / "morgue", ec))
        out.push_back(e.path().filename().string());
    return out;
}

TEST(CharacterDump, AfterADeathHoldsEveryPart)
{
    GameSession game;
    game.seed = "3"; // a creature meets the player soon and is the stronger
    game.name = "Brawler";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::enter_first_dungeon(game)) << game.screen();
    e2e::fight_result fight;
    ASSERT_TRUE(e2e::fight_to_death(game, fight));
    ASSERT_TRUE(e2e::wait_message(game, "Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    // Below the score table the end names the file.
    ASSERT_TRUE(game.wait_for("Character dump written to morgue/Brawler-")) << game.screen();
    const std::string path = named_dump(game.screen(), "Brawler");
    ASSERT_FALSE(path.empty()) << game.screen();
    EXPECT_EQ(morgue_files(game), std::vector<std::string>{fs::path(path).filename().string()});

    const std::string dump = game.file(path);
    std::size_t last = 0;
    for (const char *part : dump_parts) {
        const std::size_t at = dump.find(std::string("\n") + part + "\n" + std::string(std::strlen(part), '-') + "\n");
        ASSERT_NE(at, std::string::npos) << part << "\n" << dump;
        EXPECT_GT(at, last) << part;
        last = at;
    }
    for (const std::string &said :
         {std::string("Character dump of Brawler, written "), std::string(" at the character's death.\n"),
          std::string("\nName:        Brawler\n"), std::string("\nRace:        human\n"),
          std::string("\nGender:      male\n"), "\nCause of death: " + fight.killer + "\n",
          std::string("\nDied in Very primitive dungeon Lvl:1 Top, on square ("), std::string("\nScore: "),
          std::string("\nYou've been adventuring "), std::string("H) tool       : a new wooden lantern\n"),
          std::string("\nTactic:      Berzerk\n"), std::string("\nSalmorrian mountains\nVery primitive dungeon: Top\n"),
          "You die... (" + fight.killer + ").", std::string("\nCreatures killed: 0\n")})
        EXPECT_NE(dump.find(said), std::string::npos) << said << "\n" << dump;
    // The map window as it was, the player on it.
    const std::string map = dump.substr(dump.find("\nThe map around you\n"));
    EXPECT_NE(map.find('@'), std::string::npos) << map;
    EXPECT_NE(map.find('#'), std::string::npos) << map;

    game.keys("Space");
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(CharacterDump, AskedForAndAtAQuitWhateverTheName)
{
    GameSession game;
    game.name = "../Quitter"; // what the name holds never leads the file out of morgue/
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    game.type(":D");
    ASSERT_TRUE(e2e::wait_message(game, "Character dump written to")) << game.screen();
    const std::string asked = named_dump(game.screen(), "___Quitter");
    ASSERT_FALSE(asked.empty()) << game.screen();
    const std::string during = game.file(asked);
    EXPECT_NE(during.find(" during play.\n"), std::string::npos) << during;
    EXPECT_NE(during.find("\nStill adventuring in Santhel Lvl:1 Town, on square ("), std::string::npos) << during;
    EXPECT_NE(during.find("\nName:        ../Quitter\n"), std::string::npos) << during;
    EXPECT_FALSE(fs::exists(game.dir().parent_path() / "Quitter"));
    // The dump takes no time.
    ASSERT_TRUE(e2e::probe(game));
    EXPECT_NE(game.row(4).find("Moves: 0 "), std::string::npos) << game.screen();

    // A quit that saves: the dump says so.
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("(more)")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, quitting doesn't give any scores.")) << game.screen();
    ASSERT_TRUE(game.wait_for("Character dump written to morgue/___Quitter-")) << game.screen();
    const std::string quit = named_dump(game.screen(), "___Quitter");
    ASSERT_FALSE(quit.empty()) << game.screen();
    const std::string end = game.file(quit);
    EXPECT_NE(end.find(" when the game was saved and quit.\n"), std::string::npos) << end;
    EXPECT_NE(end.find("\nThe game was saved and can be taken up again.\n"), std::string::npos) << end;
    for (const std::string &file : morgue_files(game))
        EXPECT_EQ(file.rfind("___Quitter-", 0), 0u) << file;
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(CharacterDump, AFailureIsToldOnceAndTheGameGoesOn)
{
    GameSession game;
    game.write_file("morgue", "a file of the player's own");
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    const std::string error = "Error: Unable to write the character dump (Not a directory).";
    game.type(":D");
    ASSERT_TRUE(e2e::wait_message(game, error)) << game.screen();
    // The game goes on: a turn passes, and the history holds the error once.
    const int before = e2e::moves_on_screen(game);
    game.type(".");
    ASSERT_TRUE(e2e::wait_moves_past(game, before)) << game.screen();
    ASSERT_TRUE(game.skip_more());
    game.type(":m");
    ASSERT_TRUE(game.wait_for("Previous messages")) << game.screen();
    const std::string history = game.file("morvane/textfile.tmp");
    const std::size_t first = history.find(error);
    ASSERT_NE(first, std::string::npos) << history;
    EXPECT_EQ(history.find(error, first + 1), std::string::npos) << history;
    game.type("q");
    ASSERT_TRUE(game.wait_gone("Previous messages")) << game.screen();

    // The end tells it as well, and ends as ever.
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Can't write the character dump (Not a directory).")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
    EXPECT_EQ(game.file("morgue"), "a file of the player's own");
}

// Closing the terminal ends the game as a quit does: saved, and with its dump.
TEST(CharacterDump, AHangUpEndsWithADumpAsAQuitDoes)
{
    GameSession game;
    game.name = "Stopped";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_EQ(kill(e2e::game_pid(game.dir()), SIGHUP), 0);
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
    const std::vector<std::string> files = morgue_files(game);
    ASSERT_EQ(files.size(), 1u);
    const std::string dump = game.file("morgue/" + files[0]);
    EXPECT_NE(dump.find(" when the game was saved and quit.\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\nQuit in Santhel Lvl:1 Town, on square ("), std::string::npos) << dump;
    EXPECT_TRUE(game.exists("morvane/save/Stopped.sav"));
}

} // namespace
