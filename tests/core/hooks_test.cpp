// Code of a lower layer reaches the game only through hooks. Without them (a tool, a
// benchmark, a test that wants the layer alone) each does the plain thing and never fails.
#include <gtest/gtest.h>

#include <string>

#include "core/base/colour.h"
#include "core/base/errors.h"
#include "core/base/hooks.h"
#include "core/startup.h"
#include "player/state/player.h"
#include "time/weather.h"
#include "ui/curses_fixture.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/state/level.h"

namespace {

class NoGameHooks : public CursesTest {
protected:
    void SetUp() override
    {
        CursesTest::SetUp();
        game_hooks = {};
    }

    void TearDown() override
    {
        install_game_hooks();
        CursesTest::TearDown();
    }
};

TEST_F(NoGameHooks, InterruptIsOnlyTakenOffTheKeyboard)
{
    msg.newmsg("before", 7);
    msg.update();
    SIGINT_PENDING = 1;
    // The waiting key must still come through after the pending interrupt has been cleared.
    keys({'z'});
    EXPECT_EQ(my_getch(), 'z');
    EXPECT_EQ(SIGINT_PENDING, 0);
    EXPECT_STREQ(msg.newest()->text, "before") << "no question was asked";
}

TEST_F(NoGameHooks, NothingIsSeenAndTheHistoryNeedsTheWorkDirectory)
{
    static levelsquare rows[1][3];
    level_type level{};
    level.sizex = 3;
    level.sizey = 1;
    level.loc[0] = rows[0];
    rows[0][1].flags = SQ_INVIEW;
    Message m;
    m.add_dist(&level, 1, 0, "You see it.", 3, "You hear it.", 9);
    EXPECT_STREQ(m.newest()->text, "You hear it.");

    m.showall(false);
    EXPECT_STREQ(m.newest()->text, "Error: unable to view last messages.");
}

} // namespace
