// Resizing the window while the game waits: back at a usable size the screen and the cursor
// are what they were, on the game screen what C-r draws.
#include "e2e/play_helpers.h"

using e2e::GameSession;

namespace {

struct shown {
    std::string screen;
    int col = 0, row = 0;
};

shown look_at(GameSession &game)
{
    shown s;
    s.screen = game.screen();
    game.cursor(s.col, s.row);
    return s;
}

::testing::AssertionResult same(const shown &got, const shown &want)
{
    if (got.screen == want.screen && got.col == want.col && got.row == want.row)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the cursor at column " << got.col << ", row " << got.row << " on\n"
                                         << got.screen << "\nwhere column " << want.col << ", row " << want.row
                                         << " on\n"
                                         << want.screen << "\nwas wanted";
}

// To cols x lines and back to 80x25, each size taken by the game before the next.
::testing::AssertionResult resize_and_back(GameSession &game, int cols, int lines)
{
    game.resize(cols, lines);
    if (cols < 80 || lines < 25) {
        if (auto asked = game.wait_for("Please make the window at least 80x25"); !asked)
            return asked;
    } else if (auto read = game.wait_reading(); !read) {
        return read;
    }
    game.resize(80, 25);
    if (auto gone = game.wait_gone("Please make the window"); !gone)
        return gone;
    return game.wait_reading();
}

} // namespace

// On the map and while a square is looked at (its "*" beside the player), through a window
// too small and through other sizes.
TEST(Resize, TheGameScreenComesBackAsCtrlRDrawsIt)
{
    GameSession game;
    ASSERT_TRUE(game.start_game()) << game.screen();
    for (bool looking : {false, true}) {
        SCOPED_TRACE(looking ? "looking at a square" : "at the command prompt");
        if (looking) {
            game.type("l");
            ASSERT_TRUE(game.wait_for("Use movement keys for location")) << game.screen();
            game.type("6");
            ASSERT_TRUE(game.wait_gone("Use movement keys for location")) << game.screen();
            ASSERT_TRUE(game.wait_reading());
            ASSERT_NE(game.screen().find('*'), std::string::npos) << game.screen();
        }
        for (auto [cols, lines] : {std::pair{60, 20}, std::pair{82, 26}, std::pair{100, 30}}) {
            SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(lines));
            const shown before = look_at(game);
            ASSERT_TRUE(resize_and_back(game, cols, lines));
            const shown after = look_at(game);
            EXPECT_TRUE(same(after, before));
            game.keys("C-r");
            ASSERT_TRUE(game.wait_reading());
            EXPECT_TRUE(same(after, look_at(game)));
        }
        if (looking) {
            game.keys("Escape");
            ASSERT_TRUE(game.wait_until("the mark to go", [&] { return game.screen().find('*') == std::string::npos; }))
                << game.screen();
        }
    }
    QUIT_WITHOUT_SAVING(game);
}

// Creation's pages cannot draw themselves again: after a window too small the page is back
// with the cursor where its question waits, and the next text goes on from there.
TEST(Resize, CreationGoesOnWhereItsQuestionWaits)
{
    GameSession game;
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]"));
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("What is your name?")) << game.screen();
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("(m)ale or (f)emale")) << game.screen();
    game.keys("m");
    ASSERT_TRUE(game.wait_for("What will it be? [aAbB] ?")) << game.screen();
    ASSERT_TRUE(game.wait_reading());
    shown before = look_at(game);
    ASSERT_TRUE(resize_and_back(game, 60, 20));
    EXPECT_TRUE(same(look_at(game), before));

    game.keys("a");
    ASSERT_TRUE(game.wait_for("[ Description ]")) << game.screen();
    game.keys("q");
    ASSERT_TRUE(game.wait_for("Choose a teacher (Q to end studies)?")) << game.screen();
    ASSERT_TRUE(game.wait_reading());
    before = look_at(game);
    ASSERT_TRUE(resize_and_back(game, 60, 20));
    EXPECT_TRUE(same(look_at(game), before));
    // The sorceror teaches magic: the schools follow below the list, and nothing scrolls.
    game.keys("1");
    ASSERT_TRUE(game.wait_for("Select a direction for your studies")) << game.screen();
    EXPECT_EQ(game.row(1), before.screen.substr(0, before.screen.find('\n')));
    EXPECT_NE(game.screen().find("You can choose a path for your magic studies."), std::string::npos) << game.screen();
}
