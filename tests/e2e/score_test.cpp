// The high-score table at the end of the game, from a score file written here byte by byte.
#include "e2e/storage_session.h"

#include <cstdint>

using e2e::GameSession;

namespace {

// One stored score record, with the check value the game expects: from a fixed seed, each
// byte but those of the check value itself added to the value turned left by five bits.
std::string score_record(const std::string &name, int32_t score, uint32_t moves, uint32_t when,
                         bool edited = false)
{
    // The buffer starts as 308 zero bytes and put() overwrites it in place, so a text shorter than
    // its field is followed by zeros. Nothing stops a longer one from running into the next field:
    // a name has the 21 bytes before the title.
    std::string rec(308, '\0');
    auto put = [&](size_t at, const std::string &text) { rec.replace(at, text.size(), text); };
    put(0, name);
    put(21, "the Adventurer");
    put(52, "Local");
    put(63, "a troll");
    // The lowest byte goes first whatever the machine's own order is: a score of 90 is stored as
    // 5A 00 00 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; k++)
            rec[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    put32(268, static_cast<uint32_t>(score));
    put32(272, when);
    put32(280, moves);
    rec[304] = 7; // experience level
    rec[305] = 1; // male
    // The fields have to be in place by now, since the zeros and texts count as well as the
    // numbers. The cast to uint8_t matters where char is signed: the time 1000000000 is 3B9ACA00
    // in hex, and its CA byte would otherwise be added as a negative number.
    uint32_t h = 0x4D52560Bu;
    for (size_t k = 0; k < rec.size(); k++)
        if (k < 264 || k >= 268)
            h = (h << 5) + (h >> 27) + static_cast<uint8_t>(rec[k]);
    put32(264, h);
    // Changed after the check value was stored, so the two no longer agree: a score of 1000 (E8 03
    // in its low bytes) now reads 895 (7F 03).
    if (edited)
        rec[268] = 0x7F;
    return rec;
}

} // namespace

TEST(Scores, QuittingShowsTheTableWithoutAddingToIt)
{
    GameSession game;
    // The expected dates hold for UTC only: 1000000000 is 01:46:40 there, and another zone would
    // shift the hours.
    game.env["TZ"] = "UTC";
    // The length 4 is given because the last of these bytes is zero, which a plain C string would
    // drop. The third record is the edited one, so four of the five count. Two of those belong to
    // the player, as "mirelund" is expected to match the name Mirelund.
    const std::string board = std::string("\x07\x80\x01\x00", 4) + score_record("Bo", 90, 500, 1000000000) +
                              score_record("Mirelund", 40, 300, 1000000100) +
                              score_record("Cy", 1000, 1, 1000000200, true) +
                              score_record("mirelund", 20, 200, 1000000300) + score_record("Cy", 5, 9, 1000000400);
    game.write_file("score.dat", board);
    game.name = "Mirelund";
    ASSERT_TRUE(e2e::start_playing(game));
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff (Y/n)?")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Someone is cheating with the score file. 1 records have")) << game.screen();
    EXPECT_NE(game.screen().find("Sorry, quitting doesn't give any scores."), std::string::npos);
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("This game has been played a total of 4 times.")) << game.screen();
    const std::vector<std::string> expect = {
        "All time best scores (4)",
        " 1      90 Bo the Adventurer (l7 male human) [500m]",
        "           Sun Sep  9 01:46:40 2001",
        " 2      40 Mirelund the Adventurer (l7 male human) [300m]",
        "           Sun Sep  9 01:48:20 2001",
        " 3      20 mirelund the Adventurer (l7 male human) [200m]",
        "           Sun Sep  9 01:51:40 2001",
        " 4       5 Cy the Adventurer (l7 male human) [9m]",
        "           Sun Sep  9 01:53:20 2001",
        "You've played 2 times, here're your best scores (2)",
        " 2      40 Mirelund the Adventurer (l7 male human) [300m]",
        "           Sun Sep  9 01:48:20 2001",
        " 3      20 mirelund the Adventurer (l7 male human) [200m]",
        "           Sun Sep  9 01:51:40 2001",
        "All time worst score",
        " 4       5 Cy the Adventurer (l7 male human) [9m]",
        "           Sun Sep  9 01:53:20 2001",
        "",
        "This game has been played a total of 4 times.",
    };
    // Rows count from 1, so the empty expect[17] is compared with row 18. Trimming works on a
    // blank row too: find_last_not_of gives npos, adding 1 makes it 0, and the whole line is
    // erased.
    for (size_t k = 0; k < expect.size(); k++) {
        std::string line = game.row(static_cast<int>(k) + 1);
        line.erase(line.find_last_not_of(' ') + 1);
        EXPECT_EQ(line, expect[k]) << game.screen();
    }
    game.keys("Space");
    ASSERT_TRUE(game.wait_exit());
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
    // The edited record is left out of the table but must still be in the file.
    EXPECT_EQ(game.file("score.dat"), board);
}

// The old bytes must turn up unchanged in score.bad, and a quit without a save must not begin a
// new score.dat.
TEST(Scores, AScoreFileOfAnotherKindIsKeptAside)
{
    GameSession game;
    game.write_file("score.dat", "an old board of another version");
    ASSERT_TRUE(e2e::start_playing(game));
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_TRUE(game.logged("Your score file is corrupted or old version."));
    EXPECT_EQ(game.file("score.bad"), "an old board of another version");
    EXPECT_FALSE(game.exists("score.dat"));
    EXPECT_NO_SANITIZER_REPORT(game);
}
