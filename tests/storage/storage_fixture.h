/*
 * Gives a test its own empty start directory and makes it the current one, so relative and
 * start-directory paths both lead there. SetUp keeps the old current directory, and TearDown goes
 * back to it before deleting the tree. The file helpers take paths relative to the new directory.
 * Tests that need a player call make_saved_player and later free_saved_player, which both work on
 * the global player and c_level.
 */
#pragma once
// A fresh temporary start directory for one test; the old current directory comes back after.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/memory.h"
#include "player/state/player.h"
#include "storage/directories.h"
#include "world/generate.h"
#include "world/state/level.h"

class StartDirTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override
    {
        char *old = getcwd(nullptr, 0);
        ASSERT_NE(old, nullptr);
        olddir = old;
        std::free(old);
        std::string templ = (std::filesystem::temp_directory_path() / "morvane-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        // Resolved so that it equals what getcwd reports even when the temporary directory is
        // reached through a link.
        dir = std::filesystem::canonical(templ);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // Until init_directories runs, the start directory is the test's own.
        my_strcpy(FILE_STARTDIR, dir.c_str(), sizeof FILE_STARTDIR);
        my_strcpy(FILE_HOMEDIR, dir.c_str(), sizeof FILE_HOMEDIR);
    }

    void TearDown() override
    {
        EXPECT_EQ(chdir(olddir.c_str()), 0);
        std::error_code ec;
        // A test may have taken away the owner's rights on morvane, which would stop the removal;
        // when it does not exist, ec takes the error.
        std::filesystem::permissions(dir / "morvane", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
    }

    void write(const std::filesystem::path &rel, const std::string &content)
    {
        std::filesystem::create_directories((dir / rel).parent_path());
        std::ofstream out(dir / rel, std::ios::binary);
        out << content;
    }

    std::string read(const std::filesystem::path &rel)
    {
        std::ifstream in(dir / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool exists(const std::filesystem::path &rel)
    {
        std::error_code ec;
        // Looks at the entry itself, so a link counts even when its target is gone.
        return std::filesystem::exists(std::filesystem::symlink_status(dir / rel, ec));
    }

    std::string cwd()
    {
        char *p = getcwd(nullptr, 0);
        std::string s = p ? p : "";
        std::free(p);
        return s;
    }

private:
    std::string olddir;
};

// A new player named `name` on a plain 40 x 20 level, to be saved into the start directory
// `dir`; false when its morvane/ could not be made. Freed by free_saved_player.
inline bool make_saved_player(const std::filesystem::path &dir, const char *name)
{
    my_strcpy(FILE_STARTDIR, dir.c_str(), sizeof FILE_STARTDIR);
    my_strcpy(FILE_HOMEDIR, dir.c_str(), sizeof FILE_HOMEDIR);
    // A false result does not stop the rest: player and level are built all the same and still
    // need freeing.
    const bool made = mkdir((dir / "morvane").c_str(), 0700) == 0;
    init_worldtables();
    player_init();
    my_strcpy(player.name, name, sizeof player.name);
    c_level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    initlevel(c_level, TER_FLOOR, 40, 20);
    return made;
}

inline void free_saved_player()
{
    freeall_player();
    freelevel(c_level);
    std::free(c_level);
    c_level = nullptr;
}
