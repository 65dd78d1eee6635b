/*
 * Checks how a run claims and gives up its working directories, using real files under `dir`.
 * init_directories needs outworld.map, makes morvane for work files and running.mrv as the lock,
 * and clears old work files; clean_tmpfiles clears them again and drops the lock, provided this
 * copy made it. The functions share the stored paths FILE_STARTDIR and FILE_HOMEDIR and the
 * process's current directory, so some tests empty the paths or move to / before a call.
 */
#include "storage_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "storage/directories.h"

namespace {

using DirectoriesTest = StartDirTest;

TEST_F(DirectoriesTest, StartFailsWithoutTheWildernessMap)
{
    // A start without the map must leave no lock behind, or the next start there would be refused
    // even with the map in place.
    EXPECT_FALSE(init_directories());
    EXPECT_FALSE(exists("running.mrv"));
    EXPECT_FALSE(exists("morvane"));
}

TEST_F(DirectoriesTest, StartMakesTheTemporaryDirectoryAndTheLock)
{
    write("outworld.map", "map");
    // With the buffer emptied, the check on FILE_STARTDIR can pass only if init_directories fills
    // it in.
    FILE_STARTDIR[0] = 0;
    ASSERT_TRUE(init_directories());
    EXPECT_EQ(std::string(FILE_STARTDIR), dir.string());
    EXPECT_EQ(std::string(FILE_HOMEDIR), dir.string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "morvane"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "running.mrv"));
    EXPECT_EQ(cwd(), dir.string());
}

TEST_F(DirectoriesTest, ALockRefusesASecondCopyUntilItIsRemoved)
{
    write("outworld.map", "map");
    ASSERT_TRUE(init_directories());
    // The refused start must leave this level file, and the start after the lock is gone must
    // clear it as a leftover. So the lock has to be tested before any cleaning.
    write("morvane/D01L01.dat", "level");
    // The second copy stops and touches nothing of the first one's files.
    EXPECT_FALSE(init_directories());
    EXPECT_TRUE(exists("running.mrv"));
    EXPECT_TRUE(exists("morvane/D01L01.dat"));
    // A crash left it behind; the player deletes it by hand.
    ASSERT_TRUE(std::filesystem::remove(dir / "running.mrv"));
    EXPECT_TRUE(init_directories());
    EXPECT_FALSE(exists("morvane/D01L01.dat"));
}

TEST_F(DirectoriesTest, AFileWhereTheTemporaryDirectoryBelongsStopsTheStart)
{
    write("outworld.map", "map");
    // A regular file holds the name, so the directory can't be made. A lock left by this failed
    // start would block the next one too.
    write("morvane", "not a directory");
    EXPECT_FALSE(init_directories());
    EXPECT_FALSE(exists("running.mrv"));
}

TEST_F(DirectoriesTest, StartKeepsAnExistingTemporaryDirectoryAndItsSaves)
{
    write("outworld.map", "map");
    // makedir returns false for a directory that exists, yet a start must accept one, since the
    // saves live in it.
    write("morvane/save/HERO.sav", "save");
    write("morvane/morvane.cfg", "TICKSMIN 300\n");
    ASSERT_TRUE(init_directories());
    EXPECT_EQ(read("morvane/save/HERO.sav"), "save");
    EXPECT_EQ(read("morvane/morvane.cfg"), "TICKSMIN 300\n");
}

TEST_F(DirectoriesTest, CleaningRemovesWorkFilesButNotSaves)
{
    write("morvane/D01L02.dat", "x");
    write("morvane/player.dat", "x");
    write("morvane/packfile.tmp", "x");
    write("morvane/textfile.tmp", "x");
    // The name is nothing but the extension and still counts: the match is on how a name ends,
    // which is why notes.dat.txt stays.
    write("morvane/.dat", "x");
    write("morvane/morvane.cfg", "keep");
    write("morvane/error.log", "keep");
    write("morvane/keytable.txt", "keep");
    write("morvane/notes.dat.txt", "keep");
    write("morvane/save/HERO.sav", "keep");
    write("morvane/save/D01L01.dat", "keep");
    write("D01L01.dat", "keep"); // the start directory is not the temporary one
    // From / the call has to find morvane through a stored path, and it ends in the start
    // directory, not back in /.
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_TRUE(clean_tempdir());
    EXPECT_EQ(cwd(), dir.string());
    for (const char *gone : {"morvane/D01L02.dat", "morvane/player.dat", "morvane/packfile.tmp",
                             "morvane/textfile.tmp", "morvane/.dat"})
        EXPECT_FALSE(exists(gone)) << gone;
    for (const char *kept : {"morvane/morvane.cfg", "morvane/error.log", "morvane/keytable.txt",
                             "morvane/notes.dat.txt", "morvane/save/HERO.sav",
                             "morvane/save/D01L01.dat", "D01L01.dat"})
        EXPECT_TRUE(exists(kept)) << kept;
}

TEST_F(DirectoriesTest, CleaningGoesOnPastWhatCannotBeDeleted)
{
    // A directory that isn't empty can't be deleted like a file, though its name matches. The
    // cleaning passes over it, still returns true and still removes the other two.
    std::filesystem::create_directories(dir / "morvane/odd.dat");
    write("morvane/odd.dat/inside", "x");
    write("morvane/a.tmp", "x");
    write("morvane/z.dat", "x");
    EXPECT_TRUE(clean_tempdir());
    EXPECT_TRUE(exists("morvane/odd.dat/inside"));
    EXPECT_FALSE(exists("morvane/a.tmp"));
    EXPECT_FALSE(exists("morvane/z.dat"));
}

TEST_F(DirectoriesTest, CleaningRemovesALinkNotWhatItPointsTo)
{
    write("precious.txt", "keep");
    std::filesystem::create_directories(dir / "morvane");
    std::filesystem::create_symlink(dir / "precious.txt", dir / "morvane/link.dat");
    EXPECT_TRUE(clean_tempdir());
    EXPECT_FALSE(exists("morvane/link.dat"));
    EXPECT_EQ(read("precious.txt"), "keep");
}

// A replay's sandbox links to the player's own files: they stay when it goes.
TEST_F(DirectoriesTest, RemovingATreeRemovesItsLinksNotWhatTheyPointTo)
{
    write("precious.txt", "keep");
    std::filesystem::create_directories(dir / "precious");
    write("precious/inside.txt", "keep too");
    std::filesystem::create_directories(dir / "tree/deeper/deepest");
    write("tree/deeper/file.txt", "x");
    std::filesystem::create_symlink(dir / "precious.txt", dir / "tree/file-link");
    // A walk that followed links would enter precious and delete inside.txt. The link itself has
    // to be examined and unlinked.
    std::filesystem::create_directory_symlink(dir / "precious", dir / "tree/deeper/dir-link");
    EXPECT_TRUE(remove_tree((dir / "tree").c_str()));
    EXPECT_FALSE(exists("tree"));
    EXPECT_EQ(read("precious.txt"), "keep");
    EXPECT_EQ(read("precious/inside.txt"), "keep too");
    EXPECT_FALSE(remove_tree((dir / "tree").c_str())) << "nothing there to remove";
}

TEST_F(DirectoriesTest, CleaningWithoutATemporaryDirectoryFails)
{
    EXPECT_FALSE(clean_tempdir());
    FILE_STARTDIR[0] = 0;
    FILE_HOMEDIR[0] = 0;
    // Without a start directory nothing is cleaned relative to wherever we happen to be.
    write("morvane/keep.dat", "x");
    EXPECT_FALSE(clean_tmpfiles());
    EXPECT_TRUE(exists("morvane/keep.dat"));
}

TEST_F(DirectoriesTest, CleanTmpfilesRemovesTheLockToo)
{
    write("outworld.map", "map");
    // The start comes first because clean_tmpfiles returns false and deletes nothing for a copy
    // that doesn't hold the lock.
    ASSERT_TRUE(init_directories());
    write("morvane/D00L01.dat", "x");
    EXPECT_TRUE(clean_tmpfiles());
    EXPECT_FALSE(exists("running.mrv"));
    EXPECT_FALSE(exists("morvane/D00L01.dat"));
}

TEST_F(DirectoriesTest, OnlyTheCopyThatMadeTheLockRemovesItAndTheWorkFiles)
{
    write("outworld.map", "map");
    // Both rows end with a running.mrv that this copy did not make. In the second,
    // init_directories succeeds first, then its lock is deleted and another file takes the same
    // name, so the name alone can't prove ownership.
    struct Case {
        const char *what;
        bool start;        // this copy started and made the lock
        bool replaced;     // its lock was deleted by hand and another copy made a new one
    } cases[] = {
        {"a refused copy", false, false},
        {"a lock that is no longer ours", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the lock left by the previous row, or the second row's init_directories would be
        // refused.
        std::filesystem::remove(dir / "running.mrv");
        if (c.start) {
            ASSERT_TRUE(init_directories());
        }
        if (c.replaced)
            std::filesystem::remove(dir / "running.mrv");
        write("running.mrv", "the other copy");
        write("morvane/D01L01.dat", "the other copy's level");
        EXPECT_FALSE(init_directories()); // a second start is refused all the same
        EXPECT_FALSE(lock_is_ours());
        EXPECT_FALSE(clean_tmpfiles());
        EXPECT_EQ(read("running.mrv"), "the other copy");
        EXPECT_EQ(read("morvane/D01L01.dat"), "the other copy's level");
    }
    std::filesystem::remove(dir / "running.mrv");
    ASSERT_TRUE(init_directories());
    EXPECT_TRUE(lock_is_ours());
    EXPECT_TRUE(clean_tmpfiles());
    EXPECT_FALSE(lock_is_ours());
    EXPECT_FALSE(exists("running.mrv"));
}

TEST_F(DirectoriesTest, ChangingToTheGameDirectories)
{
    std::filesystem::create_directories(dir / "help");
    std::filesystem::create_directories(dir / "morvane");
    // Neither help nor morvane could be reached by a relative name from /, nor morvane from inside
    // help, so the changes must use stored paths.
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_TRUE(chdir_tohelpdir());
    EXPECT_EQ(cwd(), (dir / "help").string());
    EXPECT_TRUE(chdir_totempdir());
    EXPECT_EQ(cwd(), (dir / "morvane").string());
    EXPECT_TRUE(chdir_todatadir());
    EXPECT_EQ(cwd(), dir.string());
    std::filesystem::remove(dir / "help");
    EXPECT_FALSE(chdir_tohelpdir());
    EXPECT_FALSE(changedir(nullptr));
    EXPECT_FALSE(changedir(""));
    EXPECT_FALSE(changedir("no-such-dir"));
}

TEST_F(DirectoriesTest, FileHelpers)
{
    // -1 means no regular file to measure, which leaves 0 free for one that exists and is empty.
    EXPECT_EQ(filesize("missing"), -1);
    EXPECT_FALSE(testfile("missing"));
    EXPECT_FALSE(testfile(nullptr));

    ASSERT_TRUE(createfile("made.bin"));
    EXPECT_TRUE(testfile("made.bin"));
    EXPECT_EQ(filesize("made.bin"), 0);
    struct stat st;
    ASSERT_EQ(stat("made.bin", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    write("five", "12345");
    EXPECT_EQ(filesize("five"), 5);
    ASSERT_TRUE(createfile("five")); // truncates
    EXPECT_EQ(filesize("five"), 0);

    EXPECT_TRUE(deletefile("five"));
    EXPECT_FALSE(deletefile("five"));
    EXPECT_FALSE(deletefile(""));

    EXPECT_TRUE(makedir("sub"));
    EXPECT_FALSE(makedir("sub"));
    EXPECT_FALSE(makedir(""));
    EXPECT_FALSE(makedir(nullptr));
    // A directory is no file to read, and a pipe must not hang the check.
    EXPECT_FALSE(testfile("sub"));
    EXPECT_EQ(filesize("sub"), -1);
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does here.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    EXPECT_FALSE(testfile("pipe"));
    EXPECT_EQ(filesize("pipe"), -1);
}

} // namespace
