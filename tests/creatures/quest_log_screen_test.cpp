// The quest log as the player reads it: who gave each quest, as he was seen then, and the
// lines of unfinished and solved quests.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/base/memory.h"
#include "creatures/quest.h"
#include "creatures/state/races.h"
#include "storage/directories.h"
#include "support/test_map.h"
#include "ui/curses_fixture.h"
#include "world/state/level.h"

namespace {

using testmap::TestMap;

// Each test runs with a fresh temporary directory that holds a "morvane" folder, and the whole
// tree is removed afterwards.
class QuestLogScreen : public CursesTest {
protected:
    std::filesystem::path dir;
    void SetUp() override
    {
        CursesTest::SetUp();
        // mkdtemp() writes over the six X's in place, so it needs a writable string and they must
        // stay at the end.
        std::string templ = (std::filesystem::temp_directory_path() / "morvane-quests-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = std::filesystem::canonical(templ);
        ASSERT_EQ(mkdir((dir / "morvane").c_str(), 0700), 0);
    }
    void TearDown() override
    {
        std::error_code ec;
        // The working directory may lie inside the tree, so it is moved out before the removal.
        // The error_code forms do not throw, so the base TearDown() still runs.
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(dir, ec);
        CursesTest::TearDown();
    }
    std::string screen()
    {
        std::string all;
        for (int r = 1; r <= 25; r++)
            all += row(r) + "\n";
        return all;
    }
};

TEST_F(QuestLogScreen, TheGiverAsHeWasSeenAndTheLinesOfTheLog)
{
    // Being out of view wins over a known name and gives "something". In view, name_known picks
    // between the name and a description, while completed changes the wording of both lines.
    const struct {
        const char *what;
        bool in_view;
        bool name_known;
        bool completed;
        const char *giver;  // as the log keeps it
        const char *number; // the quest's line
        const char *given;  // the line below it
    } cases[] = {
        {"known and seen", true, true, false, "Vornick", " 1. Ruthlessly terminate Vornick.",
         "    Given at Very primitive dungeon level 3 by Vornick"},
        {"seen, name not told", true, false, false, "the male dull looking chairman",
         " 1. Ruthlessly terminate Vornick.", "    Given at Very primitive dungeon level 3 by the male dull looking chairman"},
        {"in the dark", false, true, false, "something", " 1. Ruthlessly terminate Vornick.",
         "    Given at Very primitive dungeon level 3 by something"},
        {"solved, the done-text and its full stop", true, true, true, "Vornick",
         " 1. You have ruthlessly killed Vornick..", "    It was given by Vornick at Very primitive dungeon level 3."},
        {"solved, given in the dark", false, false, true, "something", " 1. You have ruthlessly killed Vornick..",
         "    It was given by something at Very primitive dungeon level 3."},
    };
    for (const auto &c : cases) {
        TestMap map({"#####", "#@..#", "#####"});
        my_strcpy(FILE_STARTDIR, dir.c_str(), sizeof FILE_STARTDIR);
        // These two values make up the place that the expected lines name.
        player.dungeon = ENTRANCE_TESTHOLE;
        player.dlevel = 3;
        _levmonster &vornick = map.creature(2, 1);
        vornick.info = npc_list[SPECIAL_VORNICK];
        vornick.special = SPECIAL_VORNICK;
        // Both flags must be set before quest_add(), which stores the giver's name as he is seen
        // at that moment; the log later prints that copy.
        if (c.name_known)
            vornick.info.status |= ST_NAMEKNOWN;
        if (c.in_view)
            map.at(2, 1).flags |= SQ_INVIEW;
        ASSERT_EQ(quest_add(&player.quests, &vornick, QUEST_KILLVORNICK), 0) << c.what;
        EXPECT_STREQ(player.quests->givername, c.giver) << c.what;
        if (c.completed)
            quest_complete(&player.quests, QUEST_KILLVORNICK);

        my_clrscr();
        // The Escape is queued beforehand because quest_showall() does not return to the test
        // until it has been dismissed.
        keys({27});
        quest_showall(&player.quests);
        const std::string text = screen();
        // The newlines around the two texts make them fill whole rows, one directly below the
        // other.
        EXPECT_NE(text.find(std::string("\n") + c.number + "\n" + c.given + "\n"), std::string::npos)
            << c.what << "\n" << text;
        // Emptying the log lets the next case start again at number 1.
        quest_removeall(&player.quests);
    }
}

} // namespace
