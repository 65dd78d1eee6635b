// The score table as the end of the game shows it, drawn from a score file of known records.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/base/memory.h"
#include "player/state/player.h"
#include "storage/directories.h"
#include "storage/score.h"
#include "ui/curses_fixture.h"

namespace {

Tscore record(const char *name, int32_t score, uint32_t when)
{
    Tscore rec{};
    my_strcpy(rec.name, name, sizeof rec.name);
    my_strcpy(rec.title, "the Novice", sizeof rec.title);
    my_strcpy(rec.place, "Local", sizeof rec.place);
    rec.score = score;
    rec.moves = 42;
    rec.when = when;
    rec.level = 3;
    rec.gender = 2;
    // Has to come after the fields are filled in: a record whose score changes later no longer
    // matches its check value and is left out of the table.
    score_checksum(rec, true);
    return rec;
}

class ScoreTableTest : public CursesTest {
protected:
    std::filesystem::path dir;
    std::string oldtz;

    void SetUp() override
    {
        CursesTest::SetUp();
        std::string templ = (std::filesystem::temp_directory_path() / "morvane-score-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = std::filesystem::canonical(templ);
        // Both directories point at the temporary one, so that the table is drawn from the
        // score.dat that scores writes there.
        my_strcpy(FILE_STARTDIR, dir.c_str(), sizeof FILE_STARTDIR);
        my_strcpy(FILE_HOMEDIR, dir.c_str(), sizeof FILE_HOMEDIR);
        const char *tz = std::getenv("TZ");
        // An empty oldtz stands for no TZ at all, and TearDown then unsets the variable instead of
        // setting it.
        oldtz = tz ? tz : "";
        // The expected dates are in UTC: 86400 must print as Fri Jan 2 00:00:00 1970 wherever the
        // test runs. tzset makes the C library take up the change.
        setenv("TZ", "UTC", 1);
        tzset();
        my_strcpy(player.name, "Ayla", sizeof player.name);
    }

    void TearDown() override
    {
        if (oldtz.empty())
            unsetenv("TZ");
        else
            setenv("TZ", oldtz.c_str(), 1);
        tzset();
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(dir, ec);
        CursesTest::TearDown();
    }

    void scores(const std::vector<Tscore> &recs, const std::string &tail = "")
    {
        // The length is given because the header ends in a zero byte, which a string made from the
        // bare literal would drop.
        std::string bytes("\x07\x80\x01\x00", 4);
        for (const Tscore &r : recs) {
            uint8_t image[SCORE_RECORD_SIZE];
            encode_score(r, image);
            bytes.append(reinterpret_cast<const char *>(image), sizeof image);
        }
        // Opening the stream truncates the file, so each call replaces the table before it. The
        // temporary stream closes at the end of the statement, which gets the bytes to the file
        // before anything reads it. The tail goes in raw, without encoding or check value.
        std::ofstream(dir / "score.dat", std::ios::binary) << bytes << tail;
    }

    // Whether the terminal was sent `text`; its output arrives a little later than it is drawn.
    bool was_shown(const std::string &text)
    {
        // Looks every 10 ms for about three seconds, so text that never comes costs the whole wait
        // before the expectation fails.
        for (int waited = 0; waited < 3000; waited += 10) {
            if (output().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The first row on screen holding `text`, or 0.
    int row_of(const std::string &text)
    {
        // Screen rows count from 1, which leaves 0 free to mean that the text is nowhere.
        for (int y = 1; y <= 25; y++)
            if (row(y).find(text) != std::string::npos)
                return y;
        return 0;
    }
};

} // namespace

TEST_F(ScoreTableTest, TheFirstGameStandsInEveryPart)
{
    scores({record("Ayla", 36, 86400)});
    score_showbest(4, 4, 86400);
    EXPECT_EQ(row(1), "All time best scores (1)");
    EXPECT_EQ(colour_at(1, 1), C_GREEN);
    EXPECT_EQ(row(2), " 1      36 Ayla the Novice (l3 female human) [42m]");
    EXPECT_EQ(row(3), "           Fri Jan  2 00:00:00 1970");
    EXPECT_EQ(colour_at(4, 2), C_LYELLOW);
    EXPECT_EQ(row(4), "You've played 1 time, here're your best scores (1)");
    EXPECT_EQ(row(5), row(2));
    EXPECT_EQ(colour_at(4, 5), C_LYELLOW);
    // The current game already stands highlighted in the player's own list, so it gets no separate
    // entry.
    EXPECT_EQ(row_of("Your current score"), 0);
    EXPECT_EQ(row(7), "All time worst score");
    EXPECT_EQ(row(8), row(2));
    EXPECT_EQ(colour_at(4, 8), C_WHITE);
    EXPECT_EQ(row(11), "This game has been played a total of 1 time.");
}

// Names that differ only in case belong to one player, so five of the nine games are his. Those
// with 50, 40, 30 and 20 points fill his list of four, and the one with 10 fits neither list.
TEST_F(ScoreTableTest, AGameBelowBothListsIsShownOnItsOwn)
{
    // Four better games of others and four of this player, then this game at the bottom.
    scores({record("Bo", 90, 1), record("Cy", 80, 2), record("Dee", 70, 3), record("Eli", 60, 4),
            record("ayla", 50, 5), record("Ayla", 40, 6), record("AYLA", 30, 7),
            record("Ayla", 20, 8), record("Ayla", 10, 9)});
    keys({' '}); // the table takes more than one page
    score_showbest(4, 4, 9);
    // The key has already turned the page, so these headings are gone from the screen and only the
    // output still has them.
    EXPECT_TRUE(was_shown("All time best scores (4)"));
    EXPECT_TRUE(was_shown("You've played 5 times, here're your best scores (4)"));
    EXPECT_TRUE(was_shown("Your current score"));
    EXPECT_TRUE(was_shown("10 Ayla the Novice"));
    // The second page: the worst game, which is this one, and the count.
    EXPECT_EQ(row(1), "All time worst score");
    EXPECT_EQ(row(2), " 9      10 Ayla the Novice (l3 female human) [42m]");
    EXPECT_EQ(colour_at(4, 2), C_WHITE);
    EXPECT_EQ(row(5), "This game has been played a total of 9 times.");
}

TEST_F(ScoreTableTest, EditedAndTornRecordsAreCountedAndLeftOut)
{
    Tscore edited = record("Bo", 90, 1);
    edited.score = 9000; // changed after the check value was set
    // The 100 stray bytes count as one bad record. With the edited one that makes the two reported
    // below, and only Cy's game is left to be ranked and counted.
    scores({record("Cy", 80, 2), edited}, std::string(100, 'x'));
    keys({' '});
    score_showbest(4, 4, 0);
    EXPECT_TRUE(was_shown("Someone is cheating with the score file. 2 records have"));
    EXPECT_EQ(row(1), "All time best scores (1)");
    EXPECT_EQ(row(2).substr(0, 15), " 1      80 Cy t");
    EXPECT_EQ(colour_at(4, 2), C_WHITE); // a quit has no current game
    EXPECT_EQ(row_of("9000"), 0);
    EXPECT_NE(row_of("played a total of 1 time."), 0);
}

TEST_F(ScoreTableTest, AFileTooLargeToHoldShowsTheSameGamesRankedInTheirLists)
{
    const std::vector<Tscore> recs = {record("Bo", 90, 1), record("ayla", 50, 2), record("Cy", 80, 3),
                                      record("Ayla", 10, 4)};
    const struct {
        const char *what;
        // The limit in bytes on what may be held in memory: SIZE_MAX lets all four records in,
        // while the size of one record is too little for them. Held whole, a game shows its rank
        // among all games, so ayla's 50 comes third after 90 and 80. Otherwise it shows its place
        // in the player's own list, here 1, and the worst game shows 0.
        std::size_t hold;
        const char *mine1, *mine2, *worst;
    } cases[] = {
        {"held whole", SIZE_MAX, " 3      50 ayla", " 4      10 Ayla", " 4      10 Ayla"},
        {"record by record", SCORE_RECORD_SIZE, " 1      50 ayla", " 2      10 Ayla", " 0      10 Ayla"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        scores(recs);
        my_clrscr();
        score_showbest(2, 2, 4, c.hold);
        // An entry takes two rows, its text and its date, so a list of two under a heading in row
        // 1 fills rows 2 to 5 and the next heading falls on row 6.
        EXPECT_EQ(row(1), "All time best scores (2)");
        EXPECT_EQ(row(2).substr(0, 13), " 1      90 Bo");
        EXPECT_EQ(row(4).substr(0, 13), " 2      80 Cy");
        EXPECT_EQ(row(6), "You've played 2 times, here're your best scores (2)");
        EXPECT_EQ(row(7).substr(0, 15), c.mine1);
        EXPECT_EQ(row(9).substr(0, 15), c.mine2);
        EXPECT_EQ(colour_at(4, 9), C_LYELLOW) << "this game";
        EXPECT_EQ(row_of("Your current score"), 0);
        EXPECT_EQ(row(11), "All time worst score");
        EXPECT_EQ(row(12).substr(0, 15), c.worst);
        EXPECT_EQ(row(15), "This game has been played a total of 4 times.");
        EXPECT_EQ(row_of("Can't allocate"), 0);
    }
}

TEST_F(ScoreTableTest, NoFileOrAnEmptyOneSaysThereAreNoScores)
{
    // SetUp leaves the directory without a score.dat, so this first call meets a missing file.
    score_showbest(4, 4, 0);
    EXPECT_EQ(row(1), "There are no scores yet.");
    EXPECT_EQ(row(2), "");
    // The message is expected in row 1 again, so the cursor must be back at the top and the first
    // message gone.
    my_clrscr();
    std::ofstream(dir / "score.dat").close();
    score_showbest(4, 4, 0);
    EXPECT_EQ(row(1), "There are no scores yet.");
    EXPECT_TRUE(std::filesystem::exists(dir / "score.dat"));
    // A table of its header alone, and one of edited records only, hold no score either.
    for (const std::string &tail : {std::string(), std::string(SCORE_RECORD_SIZE, 'x')}) {
        my_clrscr();
        scores({}, tail);
        keys({' '}); // for the page that tells of the edited record
        score_showbest(4, 4, 0);
        EXPECT_NE(row_of("There are no scores yet."), 0) << tail.size();
        EXPECT_NE(row_of("played a total of 0 times."), 0) << tail.size();
        EXPECT_EQ(row_of("All time"), 0) << tail.size();
    }
}

TEST_F(ScoreTableTest, LongEntriesWrapAndKeepTheirDatesOnTheSamePage)
{
    my_strcpy(player.name, "Aylanthe Moonwhisper", sizeof player.name);
    std::vector<Tscore> recs;
    for (int k = 0; k < 4; k++) {
        Tscore rec = record("Aylanthe Moonwhisper", 100 - k, 10 + k);
        my_strcpy(rec.title, "the Wanderer of the Deep Halls", sizeof rec.title);
        rec.moves = 1234567;
        // record set the check value before the title and moves were changed. Unless it is set
        // again, the game would be counted as edited and left out.
        score_checksum(rec, true);
        recs.push_back(rec);
    }
    scores(recs);
    keys({' '});
    score_showbest(4, 4, 0);
    // The second page starts with the fourth game of the player's list: its line wraps onto
    // the next row and the date follows.
    EXPECT_EQ(row(1), " 4      97 Aylanthe Moonwhisper the Wanderer of the Deep Halls (l3 female human)");
    // The text up to the closing bracket is exactly 80 characters long and fills its row, so the
    // space before the moves opens the next one.
    EXPECT_EQ(row(2), " [1234567m]");
    // The fourth record has k = 3, which gives it 100 - 3 = 97 points and the time 10 + 3 = 13
    // seconds.
    EXPECT_EQ(row(3), "           Thu Jan  1 00:00:13 1970");
    EXPECT_EQ(row(4), "All time worst score");
    // With 97 points the last of the player's list is also the lowest score in the file, so the
    // same entry is drawn twice.
    EXPECT_EQ(row(5), row(1));
    EXPECT_EQ(row(9), "This game has been played a total of 4 times.");
}
