/*
 * Checks the game against its terminal: control keys that a terminal can keep for itself must
 * arrive as keys, and an answer too long for the message rows must not spill onto the map. The
 * first test reads the terminal modes of the running process and then tries the keys. The second
 * compares the screen from row 3 down, cut out by rows_from, before and after typing.
 */
#include "e2e/process.h"
#include "e2e/storage_session.h"

using e2e::GameSession;

namespace {

std::string rows_from(GameSession &game, int first)
{
    std::string s = game.screen(), out;
    std::istringstream in(s);
    std::string line;
    for (int k = 1; std::getline(in, line); k++)
        if (k >= first)
            out += line + "\n";
    return out;
}

} // namespace

TEST(Terminal, FlowControlKeysReachTheGame)
{
    GameSession game;
    ASSERT_TRUE(game.start_game()) << game.screen();
    pid_t pid = e2e::game_pid(game.dir());
    ASSERT_GT(pid, 0);
    termios modes{};
    ASSERT_TRUE(e2e::terminal_modes(pid, &modes));
    // With IXON set the terminal itself would act on C-s and C-q and the game would not see them.
    // ISIG is the opposite case: it turns C-c into a signal.
    EXPECT_EQ(modes.c_iflag & IXON, 0u);
    EXPECT_NE(modes.c_lflag & ISIG, 0u) << "C-c must still interrupt";

    // C-s would stop every output until C-q; here it is just a key.
    game.keys("C-s");
    ASSERT_TRUE(game.wait_for("\"C-s\" Unknown Cmd.")) << game.screen();
    game.type(":");
    ASSERT_TRUE(game.wait_for("Cmd \":\"")) << game.screen();
    game.keys("C-q");
    ASSERT_TRUE(game.wait_for("\":C-q\" Unknown Cmd.")) << game.screen();
    game.keys("C-c");
    ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_gone("Do you want to quit")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

TEST(Terminal, ALongAnswerStaysOnTheMessageRows)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    // Taken before the question opens, so the comparisons also cover what the prompt itself draws.
    const std::string below = rows_from(game, 3);
    game.keys("C-o");
    ASSERT_TRUE(e2e::wait_message(game, "Which variable to modify (? to list)?")) << game.screen();
    std::string answer;
    for (int k = 0; k < 14; k++)
        answer += "abcdefghi-";
    // With the 37 characters of the question this makes 187, more than two rows of 80 can hold.
    answer += "0123456789"; // 150 characters
    game.type(answer);
    ASSERT_TRUE(game.wait_for("i-0123456789")) << game.screen();
    // The end of the answer shows, cut to the two rows; nothing below is written over.
    EXPECT_EQ(rows_from(game, 3), below);
    EXPECT_EQ(game.row(1).find("Which variable to modify (? to list)?"), 0u) << game.screen();
    // Editing still works on the part that is shown.
    game.keys("BSpace BSpace");
    ASSERT_TRUE(game.wait_gone("789")) << game.screen();
    game.type("89");
    // Marks the end of the log before the key, so that only the reply to Enter counts.
    size_t from = game.output_log().size();
    game.keys("Enter");
    ASSERT_TRUE(e2e::wait_output(game, "not found!", from)) << game.screen();
    EXPECT_EQ(rows_from(game, 3), below);
    QUIT_WITHOUT_SAVING(game);
}
