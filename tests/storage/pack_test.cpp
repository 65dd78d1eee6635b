/*
 * Checks how the record files of a game are packed into one compressed save and unpacked again.
 * The plain tests fix file names and header bytes; PackBuilder makes packs by hand, good or
 * spoiled, which SaveTest compresses into the player's save before a restore, or compares with
 * what a save decompresses to. Several tests then list the whole start directory, so that a file
 * written, left over or removed by mistake shows. The last two tests turn to the layer beneath: a
 * new file replaces its target on commit, and a killed process leaves a whole file.
 */
#include "storage_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <set>
#include <thread>

#include "core/base/memory.h"
#include "player/state/player.h"
#include "storage/lzw.h"
#include "storage/pack.h"
#include "storage/safefile.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

TEST(PackTest, SaveFileNames)
{
    // At most eight characters of the name are kept, so "Bob the 2nd" gives "Bob_the_". The space,
    // the slash, the dot and both bytes of \xC3\xAB turn into '_'. An empty name still gives
    // ".sav".
    const struct {
        const char *name, *file;
    } cases[] = {
        {"Bob the 2nd", "Bob_the_.sav"},
        {"a/b", "a_b.sav"},
        {"Hero", "Hero.sav"},
        {"Conan.", "Conan_.sav"},
        {"Zo\xC3\xAB", "Zo__.sav"},
        {"", ".sav"},
    };
    for (const auto &c : cases) {
        char out[SAVEFILE_NAMESIZE];
        make_savefilename(c.name, out);
        EXPECT_STREQ(out, c.file) << c.name;
    }
}

TEST(PackTest, EntryHeaderBytes)
{
    pack_entry e;
    // All 24 bytes of the name field are compared below, so those past the NUL must hold known
    // zeros.
    mem_clear(&e, sizeof e);
    my_strcpy(e.name, "player.dat", sizeof e.name);
    e.length = 0x00012345;
    uint8_t out[PACK_HEADERSIZE];
    encode_packentry(e, out);
    // 24 bytes of name and 4 of length, lowest byte first: 0x00012345 ends the header as 45 23 01
    // 00.
    const Bytes expected = {'p', 'l', 'a', 'y', 'e', 'r', '.', 'd', 'a', 't', 0, 0, 0, 0,
                            0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0x45, 0x23, 0x01, 0};
    EXPECT_EQ(Bytes(out, out + sizeof out), expected);
    pack_entry back;
    decode_packentry(out, back);
    EXPECT_STREQ(back.name, "player.dat");
    EXPECT_EQ(back.length, 0x00012345u);
}

TEST(PackTest, NamesTheUnpackingRefuses)
{
    // A slash is refused wherever it stands, and so is ".." inside a name, as in "x..dat", though
    // that would name a plain file.
    const struct {
        const char *name;
        bool ok;
    } cases[] = {
        {"player.dat", true}, {"D01L12.dat", true}, {"a", true},         {"", false},
        {".", false},         {"..", false},        {"../x", false},     {"/etc/x", false},
        {"save/x.dat", false}, {"x/", false},       {"x..dat", false},
    };
    for (const auto &c : cases) {
        char name[PACK_NAMESIZE] = {};
        my_strcpy(name, c.name, sizeof name);
        EXPECT_EQ(pack_nameok(name), c.ok) << c.name;
    }
    // Filled to its last byte, the field has no end of string, so the check has to stop at
    // PACK_NAMESIZE and not run on.
    char full[PACK_NAMESIZE];
    std::memset(full, 'a', sizeof full);
    EXPECT_FALSE(pack_nameok(full)) << "no NUL within the field";
}

// The pack as the unpacking reads it: entries of a raw 24-byte name field and a length.
struct PackBuilder {
    Bytes bytes;
    PackBuilder &entry(const std::string &name, const std::string &content)
    {
        return raw(name, static_cast<uint32_t>(content.size()), content);
    }
    // Takes the length apart from the content, so that a test can state one that is wrong. The
    // name is padded with zeros to the field's size or cut at it, and no NUL is added: 24
    // characters give a field without one.
    PackBuilder &raw(const std::string &name, uint32_t length, const std::string &content)
    {
        Bytes field(PACK_NAMESIZE, 0);
        std::memcpy(field.data(), name.data(), std::min(name.size(), field.size()));
        bytes.insert(bytes.end(), field.begin(), field.end());
        // Lowest byte first, as in the real header: 1000 = 0x3E8 goes out as E8 03 00 00.
        for (int k = 0; k < 4; k++)
            bytes.push_back(static_cast<uint8_t>(length >> (8 * k)));
        bytes.insert(bytes.end(), content.begin(), content.end());
        return *this;
    }
};

// Gives the global player a known name, since the save's file name follows from it, and puts the
// old player back at the end. The empty running.mrv from SetUp is why that file appears in the
// expected lists.
struct SaveTest : StartDirTest {
    playerinfo saved_player;

    void SetUp() override
    {
        StartDirTest::SetUp();
        saved_player = player;
        my_strcpy(player.name, "Bob the 2nd", sizeof player.name);
        fs::create_directories(dir / "morvane");
        write("running.mrv", "");
    }
    void TearDown() override
    {
        player = saved_player;
        StartDirTest::TearDown();
    }

    // Compresses the pack as it is, with no look at its entries, so a spoiled one reaches the
    // restore unchanged. A failed ASSERT leaves this helper but not the test that called it.
    void write_save(const Bytes &pack)
    {
        Bytes packed;
        ASSERT_TRUE(lzw_encode(pack.data(), pack.size(), packed));
        write("morvane/save/Bob_the_.sav", std::string(packed.begin(), packed.end()));
    }

    Bytes pack_of_save()
    {
        const std::string s = read("morvane/save/Bob_the_.sav");
        Bytes out;
        // EXPECT and not ASSERT, since ASSERT needs a function that returns void.
        EXPECT_TRUE(lzw_decode(reinterpret_cast<const uint8_t *>(s.data()), s.size(), out));
        return out;
    }

    // Every file below the start directory, by its path from there.
    std::set<std::string> all_files()
    {
        std::set<std::string> names;
        for (const auto &e : fs::recursive_directory_iterator(dir))
            if (!e.is_directory())
                names.insert(fs::relative(e.path(), dir).string());
        return names;
    }
};

TEST_F(SaveTest, TheRecordFilesGoIntoTheSaveAndComeBack)
{
    const std::string level(5000, '#');
    write("morvane/D01L01.dat", level);
    write("morvane/player.dat", "the player");
    write("morvane/morvane.cfg", "TICKSMIN 300\n");
    write("morvane/error.log", "log");

    ASSERT_TRUE(save_concatsavefile());
    EXPECT_EQ(cwd(), (dir / "morvane").string());
    // The two .dat files are in the pack, in this order; the options and the log stay out.
    EXPECT_EQ(pack_of_save(), PackBuilder().entry("D01L01.dat", level).entry("player.dat", "the player").bytes);
    EXPECT_FALSE(exists("morvane/save/packfile.tmp"));

    // What the game did since is forgotten on restoring.
    fs::remove(dir / "morvane/D01L01.dat");
    write("morvane/player.dat", "changed");
    write("morvane/D05L05.dat", "a later level");
    write("morvane/work.tmp", "work");
    // The restore also drops the record and work files that play left behind, so D05L05.dat and
    // work.tmp are missing from the list below, while morvane.cfg, error.log and the save stay.
    ASSERT_TRUE(save_separatesavefile());
    EXPECT_EQ(cwd(), (dir / "morvane").string());
    EXPECT_EQ(read("morvane/D01L01.dat"), level);
    EXPECT_EQ(read("morvane/player.dat"), "the player");
    EXPECT_EQ(all_files(),
              (std::set<std::string>{"running.mrv", "morvane/D01L01.dat", "morvane/player.dat",
                                     "morvane/morvane.cfg", "morvane/error.log",
                                     "morvane/save/Bob_the_.sav"}));
}

// Restoring during play forgets the work files, not the lock: the game still runs, and a
// second copy started now must still be refused by it.
TEST_F(SaveTest, RestoringKeepsTheRunningGamesLock)
{
    // The file from SetUp has to go, so that init_directories makes the lock itself and
    // lock_is_ours can hold.
    fs::remove(dir / "running.mrv");
    write("outworld.map", "map");
    ASSERT_TRUE(init_directories());
    ASSERT_TRUE(lock_is_ours());
    write("morvane/player.dat", "the player");
    ASSERT_TRUE(save_concatsavefile());
    write("morvane/D01L01.dat", "a level left since");
    ASSERT_TRUE(save_separatesavefile());
    EXPECT_FALSE(exists("morvane/D01L01.dat"));
    EXPECT_TRUE(exists("running.mrv"));
    EXPECT_TRUE(lock_is_ours());
    EXPECT_TRUE(clean_tmpfiles());
}

TEST_F(SaveTest, ASaveReplacesTheOldOneWhole)
{
    // Far longer than the new save: writing over the old bytes without cutting off the rest would
    // leave a tail.
    write("morvane/save/Bob_the_.sav", std::string(100000, 'x'));
    write("morvane/player.dat", "new");
    ASSERT_TRUE(save_concatsavefile());
    EXPECT_EQ(pack_of_save(), PackBuilder().entry("player.dat", "new").bytes);
}

TEST_F(SaveTest, NothingToSaveKeepsTheOldSave)
{
    write("morvane/save/Bob_the_.sav", "old save");
    write("morvane/notes.txt", "not a record file");
    EXPECT_FALSE(save_concatsavefile());
    EXPECT_EQ(read("morvane/save/Bob_the_.sav"), "old save");
    EXPECT_FALSE(exists("morvane/save/packfile.tmp"));
}

TEST_F(SaveTest, AnEmptyRecordFileIsLeftOut)
{
    write("morvane/D02L01.dat", "");
    write("morvane/player.dat", "p");
    ASSERT_TRUE(save_concatsavefile());
    // An entry of length 0 would stop the restore, as the case "no length" further down shows, so
    // the save must not write one.
    EXPECT_EQ(pack_of_save(), PackBuilder().entry("player.dat", "p").bytes);
}

TEST_F(SaveTest, ADamagedSaveFileRestoresNothing)
{
    write("morvane/save/Bob_the_.sav", "\x10\x00\x00\xFF\xF0");
    EXPECT_FALSE(save_separatesavefile());
    EXPECT_EQ(all_files(), (std::set<std::string>{"running.mrv", "morvane/save/Bob_the_.sav"}));
}

TEST_F(SaveTest, ABadEntryStopsTheRestoreAndNothingLandsOutside)
{
    const struct {
        const char *what;
        Bytes bad;
    } cases[] = {
        {"up and out", PackBuilder().entry("../x", "evil").bytes},
        {"a path from the root", PackBuilder().entry("/tmp/morvane-x.dat", "evil").bytes},
        {"into the save directory", PackBuilder().entry("save/Bob_the_.sav", "evil").bytes},
        {"no NUL in the name", PackBuilder().entry(std::string(24, 'x'), "evil").bytes},
        {"an empty name", PackBuilder().entry("", "evil").bytes},
        {"the directory itself", PackBuilder().entry(".", "evil").bytes},
        {"its parent", PackBuilder().entry("..", "evil").bytes},
        {"no length", PackBuilder().raw("x.dat", 0, "").bytes},
        {"longer than the pack", PackBuilder().raw("x.dat", 1000, "short").bytes},
        {"half a header", {'x', '.', 'd', 'a', 't', 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes pack = PackBuilder().entry("D01L01.dat", "first").bytes;
        pack.insert(pack.end(), c.bad.begin(), c.bad.end());
        // The ten bytes of a 28-byte header must be the end of the pack: an entry after them would
        // fill the header up and make it another case.
        if (std::string(c.what) != "half a header") {
            const Bytes after = PackBuilder().entry("D02L01.dat", "after").bytes;
            pack.insert(pack.end(), after.begin(), after.end());
        }
        write_save(pack);

        EXPECT_FALSE(save_separatesavefile());
        // The good entry ahead of the bad one is restored and stays; D02L01.dat behind it is not
        // reached.
        EXPECT_EQ(all_files(), (std::set<std::string>{"running.mrv", "morvane/D01L01.dat",
                                                      "morvane/save/Bob_the_.sav"}));
        // all_files looks below the start directory alone, so the path from the root needs a check
        // of its own.
        EXPECT_FALSE(exists("/tmp/morvane-x.dat"));
    }
}

TEST_F(SaveTest, AnEntryNamedLikeAnothersWorkFileIsKept)
{
    // If the work file for D01L01.dat were named by just adding ".tmp", restoring the second entry
    // would destroy the first.
    write_save(PackBuilder().entry("D01L01.dat.tmp", "first").entry("D01L01.dat", "second").bytes);
    ASSERT_TRUE(save_separatesavefile());
    EXPECT_EQ(read("morvane/D01L01.dat.tmp"), "first");
    EXPECT_EQ(read("morvane/D01L01.dat"), "second");
}

TEST_F(StartDirTest, ANewFileLeavesEveryOtherFileAlone)
{
    write("outside", "keep");
    write("target", "old");
    write("target.tmp", "a file of its own");
    // The link bears the unfilled pattern of a work file's name; a write that opened it would go
    // through to "outside".
    fs::create_symlink(dir / "outside", dir / "target.XXXXXX.tmp");
    const std::set<std::string> names = {"outside", "target", "target.tmp", "target.XXXXXX.tmp"};
    newfile f;
    ASSERT_TRUE(newfile_begin(f, "target", SYNC_DISK));
    ASSERT_EQ(::write(f.fd, "new", 3), 3);
    ASSERT_TRUE(newfile_commit(f));
    EXPECT_EQ(read("target"), "new");
    EXPECT_EQ(read("outside"), "keep");
    EXPECT_EQ(read("target.tmp"), "a file of its own");

    // Abandoning must drop the half-written work file and leave the target as the commit left it,
    // so the names at the end are those from before both writes.
    ASSERT_TRUE(newfile_begin(f, "target", SYNC_NONE));
    ASSERT_EQ(::write(f.fd, "half", 4), 4);
    newfile_abandon(f);
    EXPECT_EQ(read("target"), "new");
    std::set<std::string> found;
    for (const auto &e : fs::directory_iterator(dir))
        found.insert(e.path().filename().string());
    EXPECT_EQ(found, names);
}

// A process killed at any moment of writing a save leaves the old save or the new one.
// The kills are spread over about two compressions; where they land changes only which
// moments are tried, never what must hold.
TEST_F(StartDirTest, KillingACompressionLeavesAWholeFile)
{
    std::string a(200000, 'a'), b;
    // Both texts have 200000 bytes, so their length does not tell them apart. This one repeats 25
    // characters, shifted by 0, 1 or 2 codes per block of 4096: at k = 4096 the index is 21, and
    // 'r' + 1 gives 's'.
    for (size_t k = 0; k < a.size(); k++)
        b.push_back(static_cast<char>("level rows and creatures "[k % 25] + (k / 4096) % 3));
    write("a", a);
    write("b", b);
    const auto start = std::chrono::steady_clock::now();
    // Besides being timed, this run leaves a whole save.sav, so a kill before the child has
    // written anything still finds a file to decompress.
    ASSERT_TRUE(compress("a", "save.sav", SYNC_NONE));
    const auto once = std::chrono::steady_clock::now() - start;
    const int rounds = 16;
    for (int round = 0; round < rounds; round++) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Runs until killed, so the child never returns into the test program.
            for (int k = 0;; k++)
                compress(k % 2 ? "a" : "b", "save.sav", SYNC_NONE);
        }
        // Round 0 does not wait, round 8 waits for the time of one compression, round 15 for 1.875
        // times that.
        std::this_thread::sleep_for(once * 2 * round / rounds);
        kill(child, SIGKILL);
        int status;
        // Once the child has been waited for, it can no longer write while the save is read.
        waitpid(child, &status, 0);
        ASSERT_TRUE(decompress("save.sav", "back", SYNC_NONE)) << round;
        const std::string back = read("back");
        EXPECT_TRUE(back == a || back == b) << round;
    }
}

} // namespace
