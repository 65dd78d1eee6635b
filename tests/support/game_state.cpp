#include "support/game_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/base/errors.h"
#include "core/base/globals.h"
#include "core/base/hooks.h"
#include "core/base/memory.h"
#include "core/startup.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "storage/config.h"
#include "storage/directories.h"
#include "time/gametime.h"
#include "time/weather.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/doors.h"
#include "world/generate.h"
#include "world/state/level.h"
#include "world/vision.h"

void reset_game_state()
{
    c_level = nullptr;
    // The player's lists belong to the test that hung them there: only the record is cleared.
    freeall_player();
    config_init();

    worldtime = Gametime();
    passedtime = Gametime();
    weather = Weather();

    // The history cannot be emptied from outside: the message line is built anew.
    msg.~Message();
    ::new (&msg) Message();

    init_game();
    GAME_NOTIFYFLAGS = 0;
    GAME_NOT_ALIVE = false;
    GAME_CHEATER = false;
    GAME_SAVE_SETTLED = false;
    GAME_SCORE_RECORDED = false;
    global_initmode = false;
    SIGINT_PENDING = 0;
    editmode = false;
    drawmode = false;
    editerrain = 0;
    cyear = cmonth = cday = chour = cmin = cyearadd = 0;

    mem_clear(player_killer, sizeof player_killer);
    mem_clear(tempstr, sizeof tempstr);
    mem_clear(nametemp, sizeof nametemp);
    mem_clear(nametemp2, sizeof nametemp2);
    mem_clear(i_piletxt, sizeof i_piletxt);
    mem_clear(i_manytxt, sizeof i_manytxt);
    mem_clear(i_stattxt, sizeof i_stattxt);
    mem_clear(i_identxt, sizeof i_identxt);
    mem_clear(i_pricetxt, sizeof i_pricetxt);
    mem_clear(i_hugetmp, sizeof i_hugetmp);
    mem_clear(mbuffer, sizeof mbuffer);
    mem_clear(zbuffer, sizeof zbuffer);
    FILE_STARTDIR[0] = 0;
    FILE_HOMEDIR[0] = 0;

    det_ar_natten = false;
    los_clearmask = 0;
    los_psight = 0;
    los_torchsight = 0;

    // Both sources: the maze generator draws from rand().
    RC4RandomSetSeed(1);
    std::srand(1);

    door_resetnoises();

    // A test that swapped a hook for its own must not hand it on to the next.
    install_game_hooks();

    if (!screen_isopen()) {
        SCREEN_LINES = 25;
        SCREEN_COLS = 80;
        MAPWIN_SIZEX = 60;
        MAPWIN_SIZEY = 20;
        MINSIZEX = 61;
        MINSIZEY = 21;
        game_hooks.redraw = nullptr;
    }
}

namespace {

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { reset_game_state(); }
};

// Installed while the test program starts, before any test runs.
[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return true;
}();

} // namespace
