/*
 * Checks how a finished game becomes a fixed-size score record, how records are read back from a
 * score file, and how they are ranked. Helpers build records, their byte images and whole files in
 * memory; the tests damage those bytes at known offsets and compare what parsing, ranking or
 * saving makes of them. The tests on ScoreFileTest run score_save and score_calculate against
 * score.dat in a fresh directory, the others need no directory. The global player is shared, so
 * values one test leaves in it reach later ones in the same process.
 */
#include "storage/score.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "storage/storage_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a record that passes the check; the texts other than the name are filler. `when` doubles
// as the stamp by which ranking finds the current game, so the ranked lists give each record its
// own.
Tscore record(const char *name, int32_t score, uint32_t moves, uint32_t when)
{
    Tscore rec{};
    my_strcpy(rec.name, name, sizeof rec.name);
    my_strcpy(rec.title, "the Novice", sizeof rec.title);
    my_strcpy(rec.place, "Local", sizeof rec.place);
    my_strcpy(rec.killer, "a rat", sizeof rec.killer);
    rec.score = score;
    rec.moves = moves;
    rec.when = when;
    rec.level = 1;
    rec.gender = 1;
    // Has to come last: the check value covers the fields set above, so a later change, like the
    // 999 put into Zed's score below, leaves a record that is counted as ignored.
    score_checksum(rec, true);
    return rec;
}

Bytes image(const Tscore &rec)
{
    Bytes out(SCORE_RECORD_SIZE);
    encode_score(rec, out.data());
    return out;
}

const Bytes header = {0x07, 0x80, 0x01, 0x00};

// Records follow the header with nothing between them, so record n, counted from 0, starts at 4 +
// n * SCORE_RECORD_SIZE. The tests that damage a file rely on this to hit one chosen record.
Bytes file_of(const std::vector<Tscore> &recs)
{
    Bytes out = header;
    for (const Tscore &r : recs) {
        Bytes one = image(r);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

std::string text(const Bytes &b) { return std::string(b.begin(), b.end()); }

} // namespace

TEST(ScoreRecord, StoredImageByteByByte)
{
    Tscore rec{};
    my_strcpy(rec.name, "Ayla", sizeof rec.name);
    my_strcpy(rec.title, "the Brave", sizeof rec.title);
    my_strcpy(rec.place, "Local", sizeof rec.place);
    my_strcpy(rec.killer, "a giant rat", sizeof rec.killer);
    rec.checksum = 0x11223344;
    rec.score = -2;
    rec.when = 0xA1B2C3D4;
    rec.money = 0x00010203;
    rec.moves = 77;
    rec.reserved1[0] = 9; // reserved bytes never reach the file
    rec.reserved2 = 9;
    rec.dungeons = 0x0102;
    rec.levels = 3;
    rec.kills = 0xBEEF;
    rec.race = 4;
    rec.pclass = 5;
    rec.rank = 6; // lives in memory only
    rec.dungeon = -1;
    rec.level = 12;
    rec.gender = 2;
    rec.reserved3[1] = 9;

    // Zero everywhere but in the listed fields, so a reserved byte or the rank leaking into the
    // image makes the comparison fail.
    Bytes expect(SCORE_RECORD_SIZE, 0);
    std::memcpy(&expect[0], "Ayla", 4);
    std::memcpy(&expect[21], "the Brave", 9);
    std::memcpy(&expect[52], "Local", 5);
    std::memcpy(&expect[63], "a giant rat", 11);
    // Offsets paired with bytes, low byte first: 0x11223344 is stored as 44 33 22 11, and -2 as FE
    // FF FF FF. Level and gender take one byte each, at 304 and 305.
    const std::vector<std::pair<size_t, Bytes>> fields = {
        {264, {0x44, 0x33, 0x22, 0x11}}, {268, {0xFE, 0xFF, 0xFF, 0xFF}},
        {272, {0xD4, 0xC3, 0xB2, 0xA1}}, {276, {0x03, 0x02, 0x01, 0x00}},
        {280, {77, 0, 0, 0}},            {290, {0x02, 0x01}},
        {292, {3, 0}},                   {294, {0xEF, 0xBE}},
        {296, {4, 0}},                   {298, {5, 0}},
        {302, {0xFF, 0xFF}},             {304, {12, 2}},
    };
    for (auto &[at, bytes] : fields)
        std::copy(bytes.begin(), bytes.end(), expect.begin() + at);
    EXPECT_EQ(image(rec), expect);

    Tscore back;
    decode_score(expect.data(), back);
    EXPECT_STREQ(back.name, "Ayla");
    EXPECT_STREQ(back.killer, "a giant rat");
    EXPECT_EQ(back.checksum, 0x11223344u);
    EXPECT_EQ(back.score, -2);
    EXPECT_EQ(back.when, 0xA1B2C3D4u);
    EXPECT_EQ(back.money, 0x00010203u);
    EXPECT_EQ(back.kills, 0xBEEF);
    EXPECT_EQ(back.dungeon, -1);
    EXPECT_EQ(back.level, 12);
    EXPECT_EQ(back.gender, 2);
    EXPECT_EQ(back.rank, 0);
}

// No text here has a terminator, so decoding must supply one: each length is the width of the
// field less one, for example 20 for the name, which takes bytes 0 to 20.
TEST(ScoreRecord, TextsEndInsideTheirFieldsWhateverTheBytes)
{
    const Bytes full(SCORE_RECORD_SIZE, 'x');
    Tscore rec;
    decode_score(full.data(), rec);
    EXPECT_EQ(std::strlen(rec.name), 20u);
    EXPECT_EQ(std::strlen(rec.title), 30u);
    EXPECT_EQ(std::strlen(rec.place), 10u);
    EXPECT_EQ(std::strlen(rec.killer), 200u);
}

// Stored boards depend on these values: changing the seed or the step loses them all.
TEST(ScoreRecord, CheckValueOfKnownImages)
{
    Bytes zero(SCORE_RECORD_SIZE, 0);
    Bytes named = zero;
    std::memcpy(&named[0], "Ayla", 4);
    named[268] = 36; // the score
    Bytes checked = named;
    checked[264] = 0xAA; // the check value's own bytes take no part
    checked[267] = 0x55;
    const struct {
        const Bytes &image;
        uint32_t value;
    } cases[] = {{zero, 0x560B4D52u}, {named, 0x660D7590u}, {checked, 0x660D7590u}};
    for (auto &c : cases)
        EXPECT_EQ(score_checkvalue(c.image.data()), c.value);
}

TEST(ScoreRecord, EveryByteButTheCheckValueCounts)
{
    const Tscore rec = record("Ayla", 36, 100, 1000);
    const Bytes good = image(rec);
    // Flipping one bit can spoil a record in two ways. Outside the check field the computed value
    // changes and no longer equals the stored one; inside it the computed value stays and the
    // stored one is off. Reserved bytes are covered too, as the loop visits the whole record.
    for (size_t at = 0; at < SCORE_RECORD_SIZE; at++) {
        Bytes edited = good;
        edited[at] ^= 0x01;
        // Whatever changed, the record no longer reads as valid.
        Bytes file = header;
        file.insert(file.end(), edited.begin(), edited.end());
        score_file read;
        ASSERT_TRUE(score_parse(file.data(), file.size(), read));
        EXPECT_EQ(read.valid.size(), 0u) << "byte " << at;
        EXPECT_EQ(read.ignored, 1) << "byte " << at;
        const bool inside_check = at >= SCORE_CHECKSUM_OFFSET && at < SCORE_CHECKSUM_OFFSET + 4;
        EXPECT_EQ(score_checkvalue(edited.data()) == score_checkvalue(good.data()), inside_check)
            << "byte " << at;
    }
}

TEST(ScoreRecord, FromThePlayerRecord)
{
    // The name has 25 characters and the record keeps the first 20, the most its 21-byte field can
    // hold with a terminator.
    my_strcpy(player.name, "A name longer than twenty", sizeof player.name);
    my_strcpy(player.title, "the Wanderer", sizeof player.title);
    my_strcpy(player_killer, "a falling rock", sizeof player_killer);
    inv_addcopper(&player.inv, 80);
    player.levels = 3;
    player.dungeons = 2;
    player.moves = 1234;
    player.kills = 5;
    player.level = 4;
    player.dungeon = 1;
    player.race = 2;
    player.pclass = 3;
    player.gender = 2;
    Tscore rec;
    score_fromplayer(rec, 777);
    EXPECT_EQ(rec.score, 36); // 80 / 8 + 2 * 3 + 10 * 2
    EXPECT_STREQ(rec.name, "A name longer than t");
    EXPECT_STREQ(rec.title, "the Wanderer");
    EXPECT_STREQ(rec.place, "Local");
    EXPECT_STREQ(rec.killer, "a falling rock");
    EXPECT_EQ(rec.when, 777u);
    EXPECT_EQ(rec.money, 80u);
    EXPECT_EQ(rec.moves, 1234u);
    EXPECT_EQ(rec.kills, 5);
    EXPECT_EQ(rec.level, 4);
    EXPECT_EQ(rec.dungeon, 1);
    EXPECT_EQ(rec.race, 2);
    EXPECT_EQ(rec.pclass, 3);
    EXPECT_EQ(rec.gender, 2);
    EXPECT_TRUE(score_checksum(rec, false));

    // Emptied first, since the 80 copper would otherwise still count: 87 / 8 gives 10 points,
    // while 7 / 8 rounds down to 0.
    inv_removeall(&player.inv, player.equip);
    inv_addcopper(&player.inv, 7); // below one point
    player.levels = 0;
    player.dungeons = 0;
    score_fromplayer(rec, 1);
    EXPECT_EQ(rec.score, 0);
}

// score_compare follows the sort convention: a negative result puts the first argument ahead. The
// last row has a negative score, which would come out on top if scores were compared as unsigned
// numbers.
TEST(ScoreRecord, Order)
{
    const struct {
        Tscore a, b;
        int sign;
    } cases[] = {
        {record("a", 10, 1, 1), record("b", 9, 99, 99), -1}, // higher score first
        {record("a", 10, 5, 1), record("b", 10, 4, 99), -1}, // then more turns
        {record("a", 10, 5, 2), record("b", 10, 5, 1), -1},  // then the later game
        {record("a", 10, 5, 2), record("b", 10, 5, 2), 0},
        {record("a", -5, 5, 2), record("b", 3, 5, 2), 1},
    };
    for (auto &c : cases) {
        // Both directions are tried because a sort needs them to agree: swapping the arguments
        // must flip the sign, and a full tie must give 0. Just the sign is checked, not the size
        // of the result.
        const int ab = score_compare(&c.a, &c.b), ba = score_compare(&c.b, &c.a);
        EXPECT_EQ((ab > 0) - (ab < 0), c.sign) << c.a.score << " " << c.b.score;
        EXPECT_EQ((ba > 0) - (ba < 0), -c.sign);
    }
}

TEST(ScoreFile, ParsingKeepsTheValidAndCountsTheRest)
{
    const Tscore a = record("Ayla", 50, 1, 1), b = record("Bo", 40, 1, 2), c = record("Cy", 30, 1, 3);
    Bytes edited = file_of({a, b, c});
    // Byte 268 of the second record is the low byte of its score: 40 becomes 104, while the stored
    // check value still belongs to 40.
    edited[4 + SCORE_RECORD_SIZE + 268] ^= 0x40; // b's score
    Bytes torn = file_of({a, b});
    torn.resize(torn.size() - 100);

    const struct {
        const char *what;
        Bytes bytes;
        bool header;
        std::vector<std::string> names;
        int ignored;
    } cases[] = {
        {"header only", header, true, {}, 0},
        {"three records", file_of({a, b, c}), true, {"Ayla", "Bo", "Cy"}, 0},
        {"one edited", edited, true, {"Ayla", "Cy"}, 1},
        {"torn last record", torn, true, {"Ayla"}, 1},
        {"torn header", {0x07, 0x80}, false, {}, 0},
        {"another header", {0x03, 0x80, 0x01, 0x00}, false, {}, 0},
        {"empty", {}, false, {}, 0},
    };
    for (auto &k : cases) {
        score_file file;
        EXPECT_EQ(score_parse(k.bytes.data(), k.bytes.size(), file), k.header) << k.what;
        std::vector<std::string> names;
        for (const Tscore &r : file.valid)
            names.push_back(r.name);
        EXPECT_EQ(names, k.names) << k.what;
        EXPECT_EQ(file.ignored, k.ignored) << k.what;
    }
}

TEST(ScoreFile, RanksListsCurrentAndWorst)
{
    std::vector<Tscore> recs = {
        record("Bo", 10, 1, 101),   record("ayla", 80, 1, 102), record("Cy", 90, 1, 103),
        record("AYLA", 20, 1, 104), record("Ayla", 5, 1, 105),  record("Dee", 70, 1, 106),
        record("Ayla", 60, 1, 107),
    };
    score_board board;
    // Sorted, the scores run 90, 80, 70, 60, 20, 10, 5. The call asks for the best 3, the best 2
    // under the name, and the game stamped 105, which is the 5 and so both current and worst.
    score_rank(recs, 3, 2, 105, "Ayla", board);
    auto names = [](const std::vector<Tscore> &list) {
        std::vector<std::string> out;
        for (const Tscore &r : list)
            out.push_back(std::string(r.name) + "#" + std::to_string(r.rank));
        return out;
    };
    EXPECT_EQ(names(board.best), (std::vector<std::string>{"Cy#1", "ayla#2", "Dee#3"}));
    // The player's own games keep their rank in the whole table: 80 is second and 60 is fourth,
    // behind Dee's 70.
    EXPECT_EQ(names(board.mine), (std::vector<std::string>{"ayla#2", "Ayla#4"}));
    EXPECT_EQ(board.mygames, 4); // the name is compared ignoring case
    EXPECT_EQ(board.games, 7);
    EXPECT_EQ(board.current.when, 105u);
    EXPECT_EQ(board.current.rank, 7);
    EXPECT_EQ(board.worst.when, 105u);

    // The board still holds the first result, so this also checks that the lists and the current
    // game are replaced. No record has the stamp 0.
    score_rank(recs, 4, 4, 0, "Nobody", board);
    EXPECT_EQ(board.mine.size(), 0u);
    EXPECT_EQ(board.current.score, 0); // no game is the current one
    EXPECT_EQ(board.best.size(), 4u);
}

TEST(ScoreFile, AFileTooLargeToHoldIsRankedRecordByRecord)
{
    Tscore edited = record("Zed", 50, 1, 100);
    edited.score = 999; // after the check value was set
    const std::vector<Tscore> recs = {
        record("Bo", 10, 1, 101),   record("ayla", 80, 1, 102), record("Cy", 90, 1, 103),  edited,
        record("AYLA", 20, 1, 104), record("Ayla", 5, 1, 105),  record("Dee", 70, 1, 106),
        record("Ayla", 60, 1, 107), record("Eve", 70, 2, 108), // Dee's score in more turns: before Dee
    };
    Bytes bytes = file_of(recs);
    bytes.resize(bytes.size() + 100, 0); // a torn record
    std::FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    // The reads below go through the descriptor, which sees just what has left the stream's
    // buffer.
    std::fflush(f);

    // Held whole, ranks are places in the whole table; read record by record, places in each
    // list, and the current and worst games rank 0. The games are the same either way.
    const struct {
        const char *what;
        std::size_t hold;
        std::vector<std::string> best, mine;
        int current_rank, worst_rank;
    } cases[] = {
        {"held whole", bytes.size(), {"Cy#1", "ayla#2", "Eve#3"}, {"ayla#2", "Ayla#5"}, 8, 8},
        {"record by record", bytes.size() - 1, {"Cy#1", "ayla#2", "Eve#3"}, {"ayla#1", "Ayla#2"}, 0, 0},
    };
    auto names = [](const std::vector<Tscore> &list) {
        std::vector<std::string> out;
        for (const Tscore &r : list)
            out.push_back(std::string(r.name) + "#" + std::to_string(r.rank));
        return out;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
        score_board board;
        // Starts at a value no count can have, so a call that left it alone would show. The 2
        // expected are Zed's edited record and the torn tail.
        int ignored = -1;
        ASSERT_TRUE(score_readboard(fileno(f), bytes.size(), c.hold, 3, 2, 105, "Ayla", board, ignored));
        EXPECT_EQ(names(board.best), c.best);
        EXPECT_EQ(names(board.mine), c.mine);
        EXPECT_EQ(ignored, 2);
        EXPECT_EQ(board.games, 8);
        EXPECT_EQ(board.mygames, 4);
        EXPECT_EQ(board.current.when, 105u);
        EXPECT_EQ(board.current.rank, c.current_rank);
        EXPECT_EQ(board.worst.when, 105u);
        EXPECT_EQ(board.worst.rank, c.worst_rank);
    }
    std::fclose(f);
}

class ScoreFileTest : public StartDirTest {};

TEST_F(ScoreFileTest, FirstSaveWritesTheHeaderThenEachGameIsAppended)
{
    const Tscore a = record("Ayla", 50, 1, 1), b = record("Bo", 40, 1, 2);
    ASSERT_TRUE(score_save(a));
    EXPECT_EQ(read("score.dat"), text(file_of({a})));
    ASSERT_TRUE(score_save(b));
    EXPECT_EQ(read("score.dat"), text(file_of({a, b})));
    EXPECT_TRUE(score_checkintegrity());
}

TEST_F(ScoreFileTest, BadFilesAreKeptAndAGameIsStillAdded)
{
    const Tscore a = record("Ayla", 50, 1, 1), b = record("Bo", 40, 1, 2), c = record("Cy", 9, 1, 3);
    Bytes edited = file_of({a, b});
    // Byte 10 of the first record lies in the name field, past the end of "Ayla", so the name
    // still reads the same but the check value no longer fits.
    edited[4 + 10] ^= 1;
    Bytes torn = file_of({a, b});
    torn.resize(torn.size() - 100); // b's check value and numbers are cut off
    Bytes random(1000);
    // A fixed pattern, so each run sees the same bytes. It begins 7, 138: the first byte matches
    // the header, the second (0x8A against 0x80) does not.
    for (size_t k = 0; k < random.size(); k++)
        random[k] = static_cast<uint8_t>(k * 131 + 7);

    const struct {
        const char *what;
        Bytes before;
        std::vector<std::string> after; // the names valid after the save
        int ignored;
        bool aside; // the old file kept as score.bad
    } cases[] = {
        {"empty file", {}, {"Cy"}, 0, false},
        {"edited record", edited, {"Bo", "Cy"}, 1, false},
        {"torn last record", torn, {"Ayla", "Cy"}, 1, false},
        {"random bytes", random, {"Cy"}, 0, true},
        {"torn header", {0x07, 0x80, 0x01}, {"Cy"}, 0, true},
    };
    for (auto &k : cases) {
        // A score.bad left from the row before would push the next bad file to score1.bad and fail
        // the check on its content.
        std::filesystem::remove(dir / "score.dat");
        std::filesystem::remove(dir / "score.bad");
        write("score.dat", text(k.before));
        ASSERT_TRUE(score_save(c)) << k.what;
        const std::string now = read("score.dat");
        score_file file;
        ASSERT_TRUE(score_parse(reinterpret_cast<const uint8_t *>(now.data()), now.size(), file)) << k.what;
        std::vector<std::string> names;
        for (const Tscore &r : file.valid)
            names.push_back(r.name);
        EXPECT_EQ(names, k.after) << k.what;
        EXPECT_EQ(file.ignored, k.ignored) << k.what;
        if (k.aside) {
            EXPECT_EQ(read("score.bad"), text(k.before)) << k.what;
        } else {
            EXPECT_FALSE(exists("score.bad")) << k.what;
            // Nothing earlier changed: the old bytes lead the new file.
            EXPECT_EQ(now.compare(0, k.before.size(), text(k.before)), 0) << k.what;
        }
    }
}

TEST_F(ScoreFileTest, AnotherBadFileDoesNotReplaceTheKeptOne)
{
    write("score.bad", "kept before");
    write("score.dat", "junk");
    ASSERT_TRUE(score_save(record("Cy", 9, 1, 3)));
    EXPECT_EQ(read("score.bad"), "kept before");
    EXPECT_EQ(read("score1.bad"), "junk");
}

TEST_F(ScoreFileTest, ADirectoryInItsPlaceIsLeftAlone)
{
    std::filesystem::create_directory(dir / "score.dat");
    write("score.dat/inside", "x");
    EXPECT_FALSE(score_save(record("Cy", 9, 1, 3)));
    EXPECT_FALSE(score_checkintegrity());
    EXPECT_EQ(read("score.dat/inside"), "x");
    EXPECT_FALSE(exists("score.bad"));
}

TEST_F(ScoreFileTest, AReadOnlyFileIsNotWritten)
{
    const Bytes before = file_of({record("Ayla", 50, 1, 1)});
    write("score.dat", text(before));
    chmod((dir / "score.dat").c_str(), 0444);
    // Permissions do not bind root: the save then runs in a child as an ordinary user.
    if (geteuid() == 0) {
        // mkdtemp makes the directory for its owner alone. Opened up, the child can reach
        // score.dat, and a refused save is due to the mode of the file, not of the directory.
        chmod(dir.c_str(), 0777);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, since after setuid the process no longer has the right to
            // change it.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            // _exit skips the exit handlers and stream flushing the child inherited from the test
            // program. The codes are turned round: 0 means the save was refused, as the test
            // wants.
            _exit(score_save(record("Cy", 9, 1, 3)) ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved anyway, 2: no ordinary user";
    } else {
        EXPECT_FALSE(score_save(record("Cy", 9, 1, 3)));
    }
    EXPECT_EQ(read("score.dat"), text(before));
}

TEST_F(ScoreFileTest, TheDeadCharactersGameIsAppendedAndItsStampReturned)
{
    my_strcpy(player.name, "Ayla", sizeof player.name);
    // One dungeon is worth 10 points. The expected 10 also needs player.levels at 0 and fewer than
    // 8 copper in the global player; the test above that fills the player in leaves it so.
    player.dungeons = 1;
    const Bytes before = file_of({record("Bo", 50, 1, 1)});
    write("score.dat", text(before));
    const uint32_t stamp = score_calculate();
    ASSERT_NE(stamp, 0u);
    const std::string now = read("score.dat");
    score_file file;
    ASSERT_TRUE(score_parse(reinterpret_cast<const uint8_t *>(now.data()), now.size(), file));
    ASSERT_EQ(file.valid.size(), 2u);
    EXPECT_STREQ(file.valid[1].name, "Ayla");
    EXPECT_EQ(file.valid[1].when, stamp);
    EXPECT_EQ(file.valid[1].score, 10);
    EXPECT_EQ(now.compare(0, before.size(), text(before)), 0);

    std::filesystem::remove(dir / "score.dat");
    // A directory under that name makes the save fail. score_calculate reports this with 0, so the
    // stamp of a game that was kept has to be another number.
    std::filesystem::create_directory(dir / "score.dat");
    EXPECT_EQ(score_calculate(), 0u); // nowhere to keep it
}
