// Reading a scroll found on the floor of the first dungeon level: its writing takes effect and
// the scroll is used up. The seed is chosen for a scroll in the first room; whatever draws
// random numbers before that level is made changes the room, and the test then says that the
// seed needs a new choice.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/dungeon_room.h"
#include "e2e/itemlist_screen.h"
#include "e2e/options.h"
#include "e2e/play_helpers.h"
#include "e2e/travel_session.h"

using e2e::GameSession;

namespace {

TEST(ReadScroll, AScrollFromTheFloorIsReadAndUsedUp)
{
    GameSession game;
    game.seed = "7"; // the first room holds a scroll of amnesia
    ASSERT_TRUE(e2e::into_the_first_room(game)) << game.screen();
    const auto scrolls = e2e::items_in_sight(game, "?");
    ASSERT_FALSE(scrolls.empty()) << "no scroll in sight: the seed needs a new choice\n" << game.screen();
    ASSERT_EQ(e2e::take_at(game, scrolls[0].first, scrolls[0].second), e2e::Taken::yes) << game.screen();

    game.type("r");
    ASSERT_TRUE(game.wait_for("Read which scroll")) << game.screen();
    const char letter = e2e::letter_under(game, "Scrolls ('?')");
    ASSERT_NE(letter, 0) << game.screen();
    game.type(std::string(1, letter));
    // Amnesia names itself as it is read, then wipes the map from the player's mind.
    ASSERT_TRUE(game.wait_for("The scroll disappears in a huge puff of smoke.")) << game.screen();
    ASSERT_TRUE(game.wait_for("This is a scroll of amnesia.")) << game.screen();
    ASSERT_TRUE(game.wait_for("(more)")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("There's a hole in your mind!")) << game.screen();
    ASSERT_TRUE(game.skip_more()) << game.screen();

    // Used up: nothing is left to read.
    game.type("r");
    ASSERT_TRUE(game.wait_for("Read which scroll")) << game.screen();
    ASSERT_TRUE(game.wait_for("..Nothing...")) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(e2e::wait_message(game, "Nothing read.")) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_NO_SANITIZER_REPORT(game);
}

} // namespace
