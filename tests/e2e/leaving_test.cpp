// However the game ends, the shell gets its terminal back as it was: the cursor where it stood
// before the game, typed keys echoed, lines read whole.
#include "e2e/process.h"
#include "e2e/storage_session.h"

#include <algorithm>

using e2e::GameSession;

namespace {

void quit(GameSession &game)
{
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, quitting doesn't give any scores.")) << game.screen();
}

void interrupt(GameSession &game)
{
    game.keys("C-c");
    ASSERT_TRUE(game.wait_for("Do you want to quit (y/N)?")) << game.screen();
    game.type("y");
}

void told_to_stop(GameSession &game)
{
    ASSERT_EQ(kill(e2e::game_pid(game.dir()), SIGTERM), 0);
}

} // namespace

TEST(Leaving, TheTerminalIsGivenBackAsItWas)
{
    const struct {
        const char *what;
        bool refused; // a start the lock file stops
        void (*end)(GameSession &);
        int status;
    } cases[] = {
        {"quit", false, quit, 0},
        {"interrupt", false, interrupt, 0},
        {"SIGTERM", false, told_to_stop, 0},
        {"refused start", true, [](GameSession &g) { g.keys("Space"); }, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        GameSession game;
        // What the shell finds: its terminal's modes, and where its next line begins (kept
        // on the screen until Enter: tmux may clear a pane whose shell has gone).
        game.after = "stty -a > modes.txt; printf 'shell here'; read line";
        if (c.refused) {
            game.write_file("running.mrv", "");
            game.start();
            ASSERT_TRUE(game.wait_for("already playing the game")) << game.screen();
        } else {
            ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
        }
        c.end(game);
        // The end's last pages each take a key.
        ASSERT_TRUE(game.wait_until("the shell", [&] {
            if (game.screen().find("shell here") != std::string::npos)
                return true;
            if (game.waiting_for_key())
                game.keys("Space");
            return false;
        }));
        // The pane was new: the shell goes on in its top left corner.
        std::string first = game.row(1);
        EXPECT_EQ(first.substr(0, first.find_last_not_of(' ') + 1), "shell here") << game.screen();
        game.keys("Enter");
        ASSERT_TRUE(game.wait_exit()) << game.screen();
        EXPECT_EQ(game.exit_status(), c.status);
        std::string modes = " " + game.file("modes.txt");
        std::replace(modes.begin(), modes.end(), '\n', ' ');
        for (const char *mode : {" echo ", " icanon ", " ixon ", " isig "})
            EXPECT_NE(modes.find(mode), std::string::npos) << mode << modes;
        EXPECT_NO_SANITIZER_REPORT(game);
    }
}
