// Recorded games in tmux: a game writes its recording as it is played, -replay plays it back
// on the screens the game showed and ends on its last one, -cast gives a cast that asciinema
// plays to the same screen, and the replay writes nothing of the player's.
#include <sys/stat.h>

#include <algorithm>
#include <regex>

#include "e2e/harness.h"
#include "e2e/storage_session.h"
#include "e2e/town_shop.h"

namespace {

using e2e::GameSession;
namespace fs = std::filesystem;

// The game's own screen: the first `lines` rows and `cols` columns of the terminal.
std::string game_rows(const std::string &screen, int lines = 25, std::size_t cols = 80)
{
    std::istringstream in(screen);
    std::string line, out;
    for (int k = 0; k < lines && std::getline(in, line); k++) {
        if (line.size() > cols)
            line.resize(cols);
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

// The one recording of records/, relative to the start directory; "" unless there is exactly one.
std::string only_recording(const GameSession &game)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(game.dir() / "records", ec))
        found.push_back("records/" + e.path().filename().string());
    return found.size() == 1 ? found[0] : "";
}

// Every file below a directory with its size, to see that nothing was written there.
std::map<std::string, std::string> files_below(const fs::path &dir)
{
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto &e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file())
            out[fs::relative(e.path(), dir).string()] = e2e::read_file(e.path());
    return out;
}

// The screens of the game while it waits for a key: any of them may show in a paused replay.
struct watched_game {
    GameSession &game;
    std::vector<std::string> screens;

    void look()
    {
        ASSERT_TRUE(game.wait_reading());
        screens.push_back(game_rows(game.screen()));
    }
    void step(int dir)
    {
        ASSERT_TRUE(e2e::step(game, dir)) << game.screen();
        look();
    }
};

// A new character walks to a shop, looks at his pack, sees a page of messages, has his
// window resized and back; the screen he ends on is returned.
void play_a_game(GameSession &game, watched_game &watch)
{
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    watch.look();
    ASSERT_TRUE(e2e::into_the_shop(game)) << game.screen();
    watch.look();
    game.type("i");
    ASSERT_TRUE(game.wait_for("Items in your backpack")) << game.screen();
    watch.look();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_gone("Items in your backpack")) << game.screen();
    watch.look();
    game.type(":m");
    ASSERT_TRUE(game.wait_until("the messages page", [&] { return game.screen().find("Moves:") == std::string::npos; }));
    watch.look();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    watch.look();
    game.resize(82, 26);
    ASSERT_TRUE(game.wait_reading());
    game.resize(80, 25);
    ASSERT_TRUE(game.wait_reading());
    for (int dir : {6, 6, 8})
        watch.step(dir);
}

// Plays a cast with asciinema cat in a tmux of its own and returns the screen it leaves.
std::string played_cast(const fs::path &cast, const fs::path &work)
{
    const std::string sock = "morvane-cast-" + std::to_string(getpid());
    const std::string tmux = "tmux -L " + e2e::shell_quote(sock) + " ";
    const std::string done = (work / "cast.done").string();
    e2e::run_capture(tmux + "-f /dev/null new-session -d -x 80 -y 25 -s cast " +
                     e2e::shell_quote("TERM=screen asciinema cat " + e2e::shell_quote(cast.string()) +
                                      "; touch " + e2e::shell_quote(done) + "; sleep 100000") +
                     " 2>/dev/null");
    e2e::poll_until(30000, 50, [&] { return fs::exists(done); });
    const std::string screen = e2e::run_capture(tmux + "capture-pane -p -t cast 2>/dev/null");
    e2e::run_capture(tmux + "kill-server 2>/dev/null");
    return fs::exists(done) ? screen : "";
}

TEST(Recording, AReplayShowsTheGamesScreensAndEndsOnItsLastOne)
{
    GameSession game;
    game.seed = "4242";
    game.name = "Tester";
    watched_game watch{game, {}};
    play_a_game(game, watch);
    if (HasFatalFailure())
        return;
    const std::string last = game_rows(game.screen());
    // Killed in the middle: the recording holds every key read so far.
    ASSERT_TRUE(game.signal_game(SIGKILL));
    ASSERT_TRUE(game.wait_exit());
    const std::string recording = only_recording(game);
    ASSERT_TRUE(std::regex_match(recording, std::regex("records/Tester-[0-9]{8}-[0-9]{6}\\.mrr"))) << recording;

    // Another start directory, another seed, a row below the game's largest screen for the
    // replay's line.
    GameSession replay;
    replay.seed = "1";
    replay.width = 82;
    replay.height = 27;
    const fs::path tmp = replay.dir().parent_path() / "tmp";
    fs::create_directories(tmp);
    replay.env["TMPDIR"] = tmp.string();
    replay.write_file(recording, game.file(recording));
    const auto before = files_below(replay.dir());
    replay.start({"-replay", recording});
    // At a quarter of the pace the pause comes long before the end, on a loaded machine too.
    replay.keys_now("- -");
    ASSERT_TRUE(replay.wait_for("Items in your backpack", 60000)) << replay.stderr_text();
    replay.keys_now("Space");
    ASSERT_TRUE(replay.wait_until("the pause", [&] { return replay.row(27).find("paused") != std::string::npos; }));
    ASSERT_TRUE(replay.wait_reading()) << "a paused replay waits for a key only";
    const std::string paused = game_rows(replay.screen());
    EXPECT_NE(std::find(watch.screens.begin(), watch.screens.end(), paused), watch.screens.end())
        << "a screen the game never showed:\n" << paused;
    for (int k = 0; k < 6; k++)
        replay.keys("+");
    ASSERT_TRUE(replay.wait_until("16x", [&] { return replay.row(27).find("Replay at 16x, paused") != std::string::npos; }))
        << replay.screen();
    replay.keys("Space");
    ASSERT_TRUE(replay.wait_for("End of the recording. q leaves.", 60000));
    EXPECT_EQ(game_rows(replay.screen()), last);
    EXPECT_EQ(replay.screen().find("went astray"), std::string::npos);
    replay.keys("q");
    ASSERT_TRUE(replay.wait_exit());
    EXPECT_EQ(replay.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(replay);
    EXPECT_EQ(files_below(replay.dir()), before) << "the replay wrote in the player's directory";
    EXPECT_TRUE(fs::is_empty(tmp)) << "the replay's own start directory is gone";

    // The same recording as a cast, played by asciinema.
    const fs::path cast = tmp / "game.cast";
    int status = -1;
    e2e::run_capture(game.command_line({"-cast", recording}) + " >" + e2e::shell_quote(cast.string()) + " 2>" +
                         e2e::shell_quote((tmp / "cast.err").string()),
                     &status);
    EXPECT_EQ(status, 0) << e2e::read_file(tmp / "cast.err");
    const std::string text = e2e::read_file(cast);
    EXPECT_EQ(text.rfind("{\"version\": 2, \"width\": 80, \"height\": 25, \"timestamp\": ", 0), 0u) << text.substr(0, 200);
    EXPECT_NE(text.find(", \"r\", \"82x26\"]"), std::string::npos) << "the resize is in the cast";
    if (e2e::run_capture("command -v asciinema").empty())
        GTEST_SKIP() << "asciinema is not installed (Debian's package asciinema): the cast is not played";
    EXPECT_EQ(game_rows(played_cast(cast, tmp)), last);
}

// A game that ends writes the end of its recording; its replay goes through the save and the
// score table in its own directory and leaves the player's save and options as they were.
TEST(Recording, AGameSavedAndEndedIsReplayedToItsEndWritingNothing)
{
    GameSession game;
    game.seed = "77";
    game.name = "Saver";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::step(game, 4)) << game.screen();
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?"));
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?"));
    game.type("y");
    ASSERT_TRUE(game.wait_for("Ok!"));
    ASSERT_TRUE(game.wait_for("(more)"));
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?"));
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, quitting doesn't give any scores."));
    ASSERT_TRUE(game.wait_for("Character dump written to morgue/Saver-"));
    ASSERT_TRUE(game.wait_reading());
    // The last page the game draws: the key that leaves it ends the game.
    const std::string last = game_rows(game.screen());
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit());
    const std::string recording = only_recording(game);
    ASSERT_FALSE(recording.empty());
    ASSERT_TRUE(game.exists("morvane/save/Saver.sav"));

    // The replay runs beside the saved game, in the same start directory.
    GameSession &replay = game;
    const auto before = files_below(game.dir());
    replay.height = 26;
    replay.start({"-replay", recording});
    // The replay ends on the game's last page, the dump's name and all (the clock is the
    // recorded one).
    ASSERT_TRUE(replay.wait_for("End of the recording. q leaves.", 60000)) << replay.stderr_text();
    EXPECT_EQ(game_rows(replay.screen()), last);
    replay.keys("q");
    ASSERT_TRUE(replay.wait_exit());
    EXPECT_EQ(replay.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(replay);
    EXPECT_EQ(files_below(game.dir()), before) << "the replay wrote in the player's directory";
}

TEST(Recording, WhatIsNoRecordingIsRefused)
{
    GameSession game;
    ASSERT_EQ(::mkfifo((game.dir() / "fifo").c_str(), 0600), 0);
    game.write_file("records/short.mrr", "MORVREC\n\x01");
    game.write_file("records/text.mrr", "hello\n");
    const struct {
        std::vector<std::string> args;
        const char *said;
    } cases[] = {
        {{"-replay", "."}, ". is a directory, not a recording."},
        {{"-replay", "fifo"}, "fifo is no regular file: only a recording file can be replayed."},
        {{"-replay", "/dev/zero"}, "/dev/zero is no regular file: only a recording file can be replayed."},
        {{"-cast", "missing.mrr"}, "Can't open the recording missing.mrr: No such file or directory."},
        {{"-replay", "records/short.mrr"}, "The recording is cut short inside its header."},
        {{"-cast", "records/text.mrr"}, "This is no recording of Legend of Morvane."},
        {{"-replay"}, "-replay needs the recording to play: -replay FILE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const e2e::PlainResult r = game.run_plain(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    }
    EXPECT_FALSE(game.exists("morvane")) << "nothing was started";
}

// A recording damaged in the middle is played up to the damage, which the cast names.
TEST(Recording, ADamagedRecordingIsCastUpToTheDamage)
{
    GameSession game;
    game.seed = "4242";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    for (int dir : {2, 2})
        ASSERT_TRUE(e2e::step(game, dir)) << game.screen();
    ASSERT_TRUE(game.signal_game(SIGKILL));
    ASSERT_TRUE(game.wait_exit());
    const std::string recording = only_recording(game);
    std::string bytes = game.file(recording);
    // A killed game leaves the zeros of the file's unwritten reserve behind its last key.
    const std::size_t end = bytes.find_last_not_of('\0');
    ASSERT_NE(end, std::string::npos);
    ASSERT_GT(end, 200u);
    bytes[end - 2] ^= 0x40; // inside the last key
    game.write_file("records/damaged.mrr", bytes);
    int status = -1;
    const std::string out = e2e::run_capture(game.command_line({"-cast", "records/damaged.mrr"}) + " 2>&1 >/dev/null", &status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(std::regex_search(out, std::regex("The recording is damaged after key [0-9]+ \\(an event is damaged\\)\\. The replay stopped there\\.")))
        << out;
}

} // namespace
