/*
 * Checks how a character dump gets its file name and how it reaches the disk. The fixture sets the
 * time zone to UTC, so that one constant moment gives the same stamp on any machine, and puts the
 * old zone back afterwards. The tests call morgue_filename on its own, then morgue_write, and list
 * what lies below the start directory to see that a good write leaves its one file there and a
 * failed one adds none.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/morgue.h"
#include "storage/storage_fixture.h"

namespace {

namespace fs = std::filesystem;

// 2001-09-09 01:46:40 in UTC.
constexpr std::time_t WHEN = 1000000000;

class MorgueTest : public StartDirTest {
protected:
    void SetUp() override
    {
        StartDirTest::SetUp();
        // The text is copied into old_tz, as the pointer from getenv may not hold after setenv.
        // had_tz keeps an unset TZ apart from an empty one, which old_tz alone could not.
        const char *tz = std::getenv("TZ");
        had_tz = tz != nullptr;
        old_tz = tz ? tz : "";
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        if (had_tz)
            setenv("TZ", old_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        StartDirTest::TearDown();
    }

    // Every file below the start directory, by its path from there.
    std::vector<std::string> files()
    {
        std::vector<std::string> out;
        // The iterator's order is unspecified, so the paths are sorted before a test compares
        // them.
        for (const auto &e : fs::recursive_directory_iterator(dir))
            if (!e.is_directory())
                out.push_back(fs::relative(e.path(), dir).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    bool had_tz = false;
    std::string old_tz;
};

TEST_F(MorgueTest, TheFileNameKeepsOnlyWhatIsSafeOfTheName)
{
    // Dots, slashes, spaces and high bytes each become one '_', so the two bytes of \xc3\xa9 give
    // two. The name is cut at 20 characters, and an empty or null one turns into "nameless".
    const struct {
        const char *name;
        const char *file;
    } cases[] = {
        {"Mirelund", "Mirelund-20010909-014640.txt"},
        {"Ab-c_9", "Ab-c_9-20010909-014640.txt"},
        {"../../etc/passwd", "______etc_passwd-20010909-014640.txt"},
        {"J. R. R.", "J__R__R_-20010909-014640.txt"},
        {"\xc3\xa9lan", "__lan-20010909-014640.txt"},
        {"", "nameless-20010909-014640.txt"},
        {"Abcdefghijklmnopqrstuvwxyz", "Abcdefghijklmnopqrst-20010909-014640.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(morgue_filename(c.name, WHEN), c.file) << c.name;
    EXPECT_EQ(morgue_filename(nullptr, WHEN), "nameless-20010909-014640.txt");
}

TEST_F(MorgueTest, WritesTheTextIntoMorgueAndNothingElse)
{
    std::string path, why;
    ASSERT_TRUE(morgue_write("../Tester", WHEN, "first\n", path, why)) << why;
    EXPECT_EQ(path, "morgue/___Tester-20010909-014640.txt");
    EXPECT_EQ(read(path), "first\n");
    // A second dump of the same second replaces the first, whole.
    ASSERT_TRUE(morgue_write("../Tester", WHEN, "second\n", path, why)) << why;
    EXPECT_EQ(read(path), "second\n");
    EXPECT_EQ(files(), std::vector<std::string>{path});
}

TEST_F(MorgueTest, AMorgueThatIsNoDirectoryIsReportedAndLeftAlone)
{
    write("morgue", "a file of the player's");
    std::string path, why;
    EXPECT_FALSE(morgue_write("Tester", WHEN, "text\n", path, why));
    EXPECT_EQ(why, "Not a directory");
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(read("morgue"), "a file of the player's");
    EXPECT_EQ(files(), std::vector<std::string>{"morgue"});
}

TEST_F(MorgueTest, AFullDiskLeavesNoFileBehind)
{
    // A child that may write only a few bytes to any file, as on a disk that is full.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Unless ignored, SIGXFSZ would kill the child at the limit; ignored, the write past byte
        // 16 fails with EFBIG, "File too large".
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string path, why;
        const bool written = morgue_write("Tester", WHEN, std::string(4096, 'x'), path, why);
        // _exit ends the child without the exit handlers copied from the parent and without going
        // on into the other tests.
        _exit(written ? 1 : why == "File too large" ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written anyway, 2: another reason";
    EXPECT_TRUE(files().empty());
    EXPECT_TRUE(fs::is_directory(dir / "morgue"));
}

} // namespace
