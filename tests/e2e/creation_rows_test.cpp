// Where creation writes its lines: a failed restore's error right below the restore's own
// words, each list's question on the row after the list, and a title kept as it was typed.
#include "e2e/storage_session.h"

using e2e::GameSession;

namespace {

// The row number of the first row holding `text`, 0 if none.
int row_of(GameSession &game, const std::string &text)
{
    for (int r = 1; r <= 25; r++)
        if (game.row(r).find(text) != std::string::npos)
            return r;
    return 0;
}

} // namespace

TEST(CreationRows, TheRestoreErrorTheListQuestionsAndATitleWithBlanks)
{
    GameSession game;
    game.write_file("morvane/save/Mel_thor.sav", "not really a saved game");
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("What is your name?")) << game.screen();
    game.type("mel/thorn");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Continue it (Y/n)?")) << game.screen();
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("are you (m)ale or (f)emale")) << game.screen();
    const int error = row_of(game, "ERROR: Failed to restore the save file!");
    ASSERT_GT(error, 1) << game.screen();
    EXPECT_EQ(game.row(error - 1), "Unable to pre-process the savefile.") << game.screen();
    game.type("m");
    ASSERT_TRUE(game.wait_for("What will it be?")) << game.screen();
    game.type("a");
    ASSERT_TRUE(game.wait_for("[ Description ]")) << game.screen();
    game.type("q");

    const struct {
        const char *question;
        const char *last_entry;
        const char *key;
    } lists[] = {
        {"Choose a teacher (Q to end studies)?", "6] Eriol, the Ranger.", "1"},
        {"Select a direction for your studies?", "4] School of Observation", "2"},
    };
    for (const auto &l : lists) {
        ASSERT_TRUE(game.wait_for(l.question)) << game.screen();
        const int at = row_of(game, l.question);
        EXPECT_EQ(game.row(at - 1), l.last_entry) << game.screen();
        game.type(l.key);
    }
    ASSERT_TRUE(game.wait_for("(more)")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Choose a teacher (Q to end studies)?")) << game.screen();
    game.type("q");
    ASSERT_TRUE(game.wait_for("What is your title?")) << game.screen();
    game.type(" the bold ");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Mel/thorn  the bold  (lvl 1)")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}
