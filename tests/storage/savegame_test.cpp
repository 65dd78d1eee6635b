// Saved games: the save file's name and contents, restoring, a second character of the
// same file name, and a save killed at any moment leaving the old or the new save whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/base/globals.h"
#include "creatures/state/monster.h"
#include "items/state/inventory.h"
#include "items/state/scrolls.h"
#include "player/travel.h"
#include "player/state/player.h"
#include "storage/directories.h"
#include "storage/lzw.h"
#include "storage/pack.h"
#include "storage/savegame.h"
#include "storage/storage_fixture.h"
#include "storage/tmpfile.h"
#include "support/file_op_kill.h"
#include "support/game_state.h"
#include "time/gametime.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

namespace fs = std::filesystem;

class SaveGameTest : public StartDirTest {
protected:
    void SetUp() override
    {
        StartDirTest::SetUp();
        reset_game_state();
        ASSERT_TRUE(make_saved_player(dir, "Bob the 2nd"));
    }
    void TearDown() override
    {
        free_saved_player();
        StartDirTest::TearDown();
    }
    fs::path savefile() { return dir / "morvane" / "save" / "Bob_the_.sav"; }
};

// The moves of the player a save file holds, or -1 when it is not a whole save.
long saved_moves(const fs::path &file)
{
    const std::string bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    std::vector<uint8_t> pack;
    if (bytes.empty() ||
        !lzw_decode(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), pack))
        return -1;
    long moves = -1;
    bool level = false;
    std::size_t at = 0;
    while (pack.size() - at >= PACK_HEADERSIZE) {
        pack_entry e;
        decode_packentry(pack.data() + at, e);
        at += PACK_HEADERSIZE;
        if (e.length > pack.size() - at)
            return -1;
        rec_source in = rec_source_on(pack.data() + at, e.length);
        if (std::strcmp(e.name, PLAYER_FILE) == 0) {
            playerinfo p;
            const uint8_t *image = rec_next(in) == REC_PLAYER ? rec_take(in, PLAYERINFO_RECORD_SIZE) : nullptr;
            if (!image || !playerinfo_decode(image, PLAYERINFO_RECORD_SIZE, p))
                return -1;
            moves = p.moves;
        } else {
            std::vector<uint8_t> stream;
            level_type scratch{};
            level = lzw_decode(pack.data() + at, e.length, stream) &&
                    read_recordstream(&scratch, stream.data(), stream.size(), true) && scratch.loc[0];
            freelevel(&scratch);
            if (!level)
                return -1;
        }
        at += e.length;
    }
    return at == pack.size() && level ? moves : -1;
}

TEST_F(SaveGameTest, SaveAndRestoreGiveTheSameGameOnce)
{
    player.moves = 99;
    player.x = 7;
    player.y = 5;
    player.hpslots[0].cur = -2;
    invnode *n = inv_inititem(&player.inv);
    my_strcpy(n->item.name, "lantern", sizeof n->item.name);
    n->count = 1;
    worldtime.set(1222, 4, 5, 6, 7);
    _levmonster *m = monster_initnode(c_level);
    m->x = 3;
    m->y = 3;
    m->hp = 1;
    ASSERT_TRUE(save());
    ASSERT_TRUE(fs::exists(savefile()));
    EXPECT_EQ(saved_moves(savefile()), 99);

    player.moves = 0;
    worldtime.reset();
    ASSERT_TRUE(load(false));
    EXPECT_EQ(player.moves, 99u);
    EXPECT_EQ(player.x, 7);
    EXPECT_EQ(player.hpslots[0].cur, -2);
    ASSERT_NE(player.inv.first, nullptr);
    EXPECT_STREQ(player.inv.first->item.name, "lantern");
    EXPECT_EQ(worldtime.year, 1222);
    ASSERT_NE(c_level->monsters, nullptr);
    EXPECT_EQ(c_level->monsters->hp, 1);
    EXPECT_FALSE(fs::exists(savefile())) << "one saved state is restored once";
    EXPECT_FALSE(load(false));
}

// A restore starts from a game made afresh, as the next start of the program does: what the
// player named, learnt and did, and the order of his pack, come back from the save alone.
TEST_F(SaveGameTest, ARestoredGameKnowsWhatThePlayerNamedAndVisitedWithThePackInItsOrder)
{
    _Tscroll &blank = list_scroll[SCR_BLANK];
    my_strcpy(blank.label, "safenaar", sizeof blank.label);
    my_strcpy(blank.called, "blank", sizeof blank.called);
    blank.flags |= SCROLL_NAMED | SCROLL_TRIED;
    list_scroll[SCR_HEALING].flags |= SCROLL_KNOWN;
    visit_dungeon(DUNGEON_PRIMITIVE);
    visit_dungeon(DUNGEON_SANTHEL);
    Testhole[0].flags |= DLEV_VISITED;
    town_santhel[0].flags |= DLEV_VISITED;
    player.levels = 2;
    ASSERT_EQ(player.dungeons, 2);
    // Boots and pauldron, the arrows and the one readied from them.
    for (const char *name : {"arrow", "arrows", "pauldron", "boots"}) {
        invnode *n = inv_inititem(&player.inv);
        my_strcpy(n->item.name, name, sizeof n->item.name);
        n->count = 1;
    }
    player.inv.first->next->next->next->slot = EQ_MISSILES;
    player.equip[EQ_MISSILES] = {player.inv.first->next->next->next, 1, 0, 0};
    const auto names = [] {
        std::vector<std::string> out;
        for (const invnode *n = player.inv.first; n; n = n->next)
            out.push_back(n->item.name);
        return out;
    };
    ASSERT_EQ(names(), (std::vector<std::string>{"boots", "pauldron", "arrows", "arrow"}));
    ASSERT_TRUE(save());

    freeall_player();
    freelevel(c_level);
    std::free(c_level);
    reset_game_state();
    my_strcpy(FILE_STARTDIR, dir.c_str(), sizeof FILE_STARTDIR);
    my_strcpy(FILE_HOMEDIR, dir.c_str(), sizeof FILE_HOMEDIR);
    init_worldtables();
    player_init();
    my_strcpy(player.name, "Bob the 2nd", sizeof player.name);
    c_level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    ASSERT_TRUE(load(false));

    EXPECT_STREQ(list_scroll[SCR_BLANK].label, "safenaar");
    EXPECT_STREQ(list_scroll[SCR_BLANK].called, "blank");
    EXPECT_EQ(list_scroll[SCR_BLANK].flags & SCROLL_LEARNT, SCROLL_NAMED | SCROLL_TRIED);
    EXPECT_EQ(list_scroll[SCR_HEALING].flags & SCROLL_LEARNT, SCROLL_KNOWN);
    EXPECT_EQ(names(), (std::vector<std::string>{"boots", "pauldron", "arrows", "arrow"}));
    EXPECT_EQ(player.equip[EQ_MISSILES].item, player.inv.first->next->next->next);
    // Entering again counts nothing: both entrances of the primitive dungeon were seen.
    EXPECT_EQ(player.dungeons, 2);
    EXPECT_EQ(player.levels, 2);
    visit_dungeon(DUNGEON_PRIMITIVE);
    visit_dungeon(DUNGEON_SANTHEL);
    EXPECT_EQ(player.dungeons, 2);
    EXPECT_TRUE(dungeonlist[ENTRANCE_TESTHOLE_BOTTOM].flags & DLEV_VISITED);
    EXPECT_TRUE(Testhole[0].flags & DLEV_VISITED);
    EXPECT_TRUE(town_santhel[0].flags & DLEV_VISITED);
    EXPECT_FALSE(Testhole[1].flags & DLEV_VISITED);
    EXPECT_FALSE(dungeonlist[ENTRANCE_ABYSS].flags & DLEV_VISITED);
}

TEST_F(SaveGameTest, AnotherCharacterOfTheSameFileNameIsNotReplacedUnasked)
{
    player.moves = 5;
    ASSERT_TRUE(save());
    char owner[21];
    ASSERT_EQ(chdir((dir / "morvane" / "save").c_str()), 0);
    ASSERT_TRUE(savefile_character("Bob_the_.sav", owner, sizeof owner));
    EXPECT_STREQ(owner, "Bob the 2nd");

    my_strcpy(player.name, "Bob the 3rd", sizeof player.name);
    player.moves = 6;
    EXPECT_FALSE(save(true)) << "after a hang-up nobody can be asked";
    EXPECT_EQ(saved_moves(savefile()), 5);
    EXPECT_FALSE(save(false)) << "without a screen the question is answered no";
    EXPECT_EQ(saved_moves(savefile()), 5);

    my_strcpy(player.name, "Bob the 2nd", sizeof player.name);
    player.moves = 7;
    ASSERT_TRUE(save(true)) << "the same character's save is replaced";
    EXPECT_EQ(saved_moves(savefile()), 7);
}

// The load command of a character whose name shares the save file's name with another one
// leaves both games as they are: the running one goes on, the saved one stays saved.
TEST_F(SaveGameTest, AnotherCharactersGameIsNotTakenUp)
{
    player.moves = 5;
    ASSERT_TRUE(save());
    my_strcpy(player.name, "Bob the 3rd", sizeof player.name);
    player.moves = 6;
    EXPECT_FALSE(load(true)) << "not offered at the start";
    EXPECT_FALSE(load(false)) << "nor taken up during play";
    EXPECT_STREQ(player.name, "Bob the 3rd");
    EXPECT_EQ(player.moves, 6u);
    ASSERT_NE(c_level->loc[0], nullptr);
    EXPECT_EQ(saved_moves(savefile()), 5);
}

// Many saves, each killed after a growing delay: whatever moment the kill hit, the save
// file is the old save or the new one, whole.
TEST_F(SaveGameTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewSave)
{
    // Ten visited levels, so that a save takes long enough to be hit in every step.
    for (int k = 1; k <= 10; k++) {
        ASSERT_TRUE(chdir_totempdir());
        ASSERT_TRUE(save_tmpfile(c_level, 3, k));
    }
    player.moves = 1;
    ASSERT_TRUE(save());
    long old = 1;
    int killed = 0, finished = 0;
    // Fine steps at first, then long enough for a whole save with its flushes.
    for (int round = 0; round < 80; round++) {
        const long next = round + 2;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            player.moves = static_cast<uint32_t>(next);
            _exit(save() ? 0 : 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(25 * round * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status))
            killed++;
        else
            finished++;
        const long now = saved_moves(savefile());
        ASSERT_TRUE(now == old || now == next) << "round " << round << ": " << now;
        old = now;
    }
    EXPECT_GT(killed, 0);
    EXPECT_GT(finished, 0) << "the delays should reach past a whole save";
}

std::set<std::string> entries(const fs::path &d)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(d, ec))
        names.insert(e.path().filename().string());
    return names;
}

// A save killed as it enters each of its file operations in turn, the game started again
// after each kill: one save is left for the name, whole, the old or the new (the new from
// the moment it was whole on), and no work file. Without an old save (a restore uses it
// up) a kill before the new one is whole leaves none.
TEST_F(SaveGameTest, ASaveKilledAtEachFileOperationLeavesOneWholeSaveAtTheNextStart)
{
    write("outworld.map", "map");
    // Levels that hardly compress, so that the save file takes several writes.
    freelevel(c_level);
    initlevel(c_level, TER_FLOOR, 160, 60);
    std::mt19937 noise(25);
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 160; x++)
            c_level->loc[y][x].state = static_cast<uint8_t>(noise());
    for (const bool old_save : {false, true}) {
        SCOPED_TRACE(old_save ? "an older save in place" : "no save in place");
        bool new_seen = false, fsync_seen = false;
        int work_writes = 0;
        for (int n = 1;; n++) {
            std::error_code ec;
            fs::remove_all(dir / "morvane" / "save", ec);
            ASSERT_TRUE(chdir_totempdir());
            for (int k = 1; k <= 2; k++)
                ASSERT_TRUE(save_tmpfile(c_level, 3, k));
            if (old_save) {
                player.moves = 1;
                ASSERT_TRUE(save());
            }
            player.moves = 2;
            const file_op_kill k = kill_at_file_op(n, [] { _exit(save() ? 0 : 1); });
            ASSERT_TRUE(k.traced) << "the test needs to trace its child process";
            const std::string where = k.killed ? "killed at call " + std::to_string(n) + ", the " + k.at
                                               : "not killed";
            ASSERT_TRUE(k.killed || (WIFEXITED(k.status) && WEXITSTATUS(k.status) == 0)) << where;

            ASSERT_EQ(chdir(dir.c_str()), 0);
            ASSERT_TRUE(init_directories()) << where;
            ASSERT_TRUE(clean_tmpfiles());
            const std::set<std::string> left = entries(dir / "morvane" / "save");
            long moves = 0;
            if (left.empty()) {
                EXPECT_FALSE(old_save) << where << ": the old save is lost";
                EXPECT_FALSE(new_seen) << where << ": the new save is lost";
            } else {
                ASSERT_EQ(left, std::set<std::string>{"Bob_the_.sav"}) << where;
                moves = saved_moves(savefile());
                EXPECT_TRUE(moves == 2 || (moves == 1 && old_save && !new_seen)) << where << ": " << moves;
                new_seen = new_seen || moves == 2;
            }
            if (k.at.rfind("write to " + savefile().string() + ".", 0) == 0)
                work_writes++;
            // A kill at the flush of the save's work file: all of it was written.
            if (k.at.rfind("fsync of " + savefile().string() + ".", 0) == 0) {
                fsync_seen = true;
                EXPECT_EQ(moves, 2) << where;
                player.moves = 0;
                ASSERT_TRUE(load(false)) << where;
                EXPECT_EQ(player.moves, 2u);
            }
            if (!k.killed) {
                EXPECT_EQ(moves, 2);
                EXPECT_GT(n, 10) << "a save makes more file operations than these";
                break;
            }
        }
        EXPECT_TRUE(fsync_seen) << "the save's work file is flushed before it is renamed";
        EXPECT_GE(work_writes, 2) << "a kill between the writes of the save leaves it cut short";
    }
}

// What an interrupted save may have left beside a save, and what the start keeps: the
// newest whole one of the save and its work files, as the save.
TEST_F(SaveGameTest, AtStartTheNewestWholeSaveOfANameIsTheOneKept)
{
    write("outworld.map", "map");
    auto whole = [&](uint32_t moves) {
        player.moves = moves;
        EXPECT_TRUE(save());
        const std::string bytes = read("morvane/save/Bob_the_.sav");
        fs::remove(savefile());
        return bytes;
    };
    const std::string three = whole(3), five = whole(5), seven = whole(7);
    const std::string cut = five.substr(0, five.size() / 2), junk = "not a save";
    struct file {
        const char *name;
        const std::string &content;
        int age; // seconds before now
    };
    struct settle_case {
        const char *what;
        std::vector<file> files;
        const std::string &kept; // as Bob_the_.sav; empty: none
    };
    const std::string none;
    const settle_case cases[] = {
        {"a whole work file alone", {{"Bob_the_.sav.aaaaaa.tmp", five, 1}}, five},
        {"a whole work file newer than the save",
         {{"Bob_the_.sav", three, 9}, {"Bob_the_.sav.aaaaaa.tmp", five, 1}}, five},
        {"a save newer than a whole work file",
         {{"Bob_the_.sav", five, 1}, {"Bob_the_.sav.aaaaaa.tmp", three, 9}}, five},
        {"the newest of several whole work files",
         {{"Bob_the_.sav.aaaaaa.tmp", three, 9}, {"Bob_the_.sav.bbbbbb.tmp", seven, 1},
          {"Bob_the_.sav.cccccc.tmp", five, 5}, {"Bob_the_.sav", three, 7}},
         seven},
        {"a cut work file beside the save", {{"Bob_the_.sav", three, 9}, {"Bob_the_.sav.aaaaaa.tmp", cut, 1}}, three},
        {"a cut work file alone", {{"Bob_the_.sav.aaaaaa.tmp", cut, 1}, {"packfile.tmp", cut, 1}}, none},
        {"a damaged save and an older whole work file",
         {{"Bob_the_.sav", junk, 1}, {"Bob_the_.sav.aaaaaa.tmp", five, 9}}, five},
        {"a damaged save alone is the player's to keep", {{"Bob_the_.sav", junk, 1}}, junk},
    };
    const auto now = fs::file_time_type::clock::now();
    for (const settle_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(dir / "morvane" / "save", ec);
        for (const file &f : c.files) {
            write(fs::path("morvane/save") / f.name, f.content);
            fs::last_write_time(dir / "morvane/save" / f.name, now - std::chrono::seconds(f.age));
        }
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ASSERT_TRUE(init_directories());
        ASSERT_TRUE(clean_tmpfiles());
        const std::set<std::string> left = entries(dir / "morvane" / "save");
        if (c.kept.empty()) {
            EXPECT_TRUE(left.empty());
        } else {
            EXPECT_EQ(left, std::set<std::string>{"Bob_the_.sav"});
            EXPECT_TRUE(read("morvane/save/Bob_the_.sav") == c.kept);
        }
    }
}

} // namespace
