// The look screen of a special character: its own description waits for a key, then the
// race's description and the rest are written over it from row 4.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/state/races.h"
#include "support/test_map.h"
#include "ui/curses_fixture.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/state/level.h"

namespace {

using testmap::TestMap;

class SpecialCharacterLook : public CursesTest {
protected:
    std::string screen()
    {
        std::string all;
        for (int r = 1; r <= 25; r++)
            all += row(r) + "\n";
        return all;
    }
};

// Nothing of the first page may stay under the second: every row the own description
// filled, and its "(more)", is written over by what follows.
TEST_F(SpecialCharacterLook, TheOwnDescriptionLeavesNothingBehind)
{
    for (int special : {SPECIAL_VORNICK, SPECIAL_KESTRAND, SPECIAL_OSKARIN, SPECIAL_MERILDA}) {
        // The rows of the own description as the screen wraps them.
        my_clrscr();
        my_wordwraptext(desclist[special], 4, static_cast<uint8_t>(SCREEN_LINES - 1), 1,
                        static_cast<uint8_t>(SCREEN_COLS - 1));
        std::vector<std::string> own;
        for (int r = 4; r <= 25; r++)
            if (!row(r).empty())
                own.push_back(row(r));
        ASSERT_FALSE(own.empty()) << special;

        TestMap map({"#####", "#@..#", "#####"});
        _levmonster &m = map.creature(2, 1);
        m.info = npc_list[special];
        m.special = static_cast<uint32_t>(special);
        map.at(2, 1).flags |= SQ_INVIEW;
        keys({' ', ' '});
        monster_showdesc(&m);
        const std::string text = screen();
        for (const std::string &line : own)
            EXPECT_EQ(text.find(line.substr(0, 20)), std::string::npos) << special << ": " << line << "\n" << text;
        EXPECT_EQ(text.find("(more)"), text.rfind("(more)")) << special << "\n" << text;
        EXPECT_NE(text.find("is in exellent condition\n(more)\n"), std::string::npos) << special << "\n" << text;
    }
}

} // namespace
