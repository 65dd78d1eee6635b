// A start that stops with an error leaves its reason readable after the screen has closed.
#include "e2e/harness.h"

using e2e::GameSession;

TEST(StopReason, WrittenToStandardErrorOnceTheScreenIsClosed)
{
    // The lambdas capture nothing, so they convert to plain function pointers. `shown` is a piece
    // short enough to be found on the screen, while `reason` is the complete line with its
    // newline, as standard error must carry it unwrapped.
    const struct {
        const char *what;
        void (*prepare)(GameSession &);
        const char *shown, *reason;
    } cases[] = {
        {"a lock file", [](GameSession &g) { g.write_file("running.mrv", ""); },
         "which indicates that you're already playing the game.",
         "In the Morvane directory there's a file \"running.mrv\", which indicates that you're "
         "already playing the game.\n"},
        {"no map file", [](GameSession &g) { std::filesystem::remove(g.dir() / "outworld.map"); },
         "You've no access to Morvane datafiles!", "You've no access to Morvane datafiles!\n"},
    };
    for (const auto &c : cases) {
        GameSession game;
        // The obstacle has to be in place before start(), since the game looks for it while
        // starting.
        c.prepare(game);
        game.start();
        ASSERT_TRUE(game.wait_for(c.shown)) << c.what << "\n" << game.screen();
        // Checked while the reason is on the screen and before any key is sent; text on standard
        // error now would land in the middle of the drawn page.
        EXPECT_EQ(game.stderr_text(), "") << "nothing before the screen closes";
        ASSERT_TRUE(game.wait_until("the end", [&] {
            if (game.ended())
                return true;
            // Space goes out only when the game waits for a key, and as often as it does, so this
            // test does not depend on the number of prompts. The next test is the one that counts
            // them.
            if (game.waiting_for_key())
                game.keys("Space");
            return false;
        })) << c.what;
        EXPECT_EQ(game.exit_status(), 10);
        EXPECT_NE(game.stderr_text().find(c.reason), std::string::npos) << c.what << ": " << game.stderr_text();
    }
}

TEST(StopReason, OneKeyAfterTheReasonEndsTheStart)
{
    // `shown` is the end of the lock message here, so the reason has been drawn to its last words
    // before the key is sent. The two cases stop at different prompts, "(more)" and "[KEY]".
    const struct {
        const char *what;
        void (*prepare)(GameSession &);
        const char *shown, *prompt;
    } cases[] = {
        {"a lock file", [](GameSession &g) { g.write_file("running.mrv", ""); },
         "should delete the file \"running.mrv\" by yourself.", "(more)"},
        {"no map file", [](GameSession &g) { std::filesystem::remove(g.dir() / "outworld.map"); },
         "You've no access to Morvane datafiles!", "[KEY]"},
    };
    for (const auto &c : cases) {
        GameSession game;
        c.prepare(game);
        game.start();
        ASSERT_TRUE(game.wait_for(c.shown)) << c.what << "\n" << game.screen();
        ASSERT_TRUE(game.wait_for(c.prompt)) << c.what << "\n" << game.screen();
        game.keys("Space");
        // The game ends, or waits for another key.
        ASSERT_TRUE(game.wait_until("the end", [&] { return game.ended() || game.waiting_for_key(); }));
        // The wait above also ends at a further prompt, so that a second one fails here at once
        // with its screen instead of running into the time limit.
        ASSERT_TRUE(game.ended()) << c.what << ": a second prompt\n" << game.screen();
        EXPECT_EQ(game.exit_status(), 10);
    }
}
