// The list screen over a container found in the first dungeon level: marked items go into it
// and come out again. The seed is chosen for what the first room holds; whatever draws random
// numbers before that level is made changes the room, and the test then says that the seed
// needs a new choice.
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

using e2e::entry_letter;
using e2e::entry_row;
using e2e::entry_text;
using e2e::GameSession;
using e2e::into_the_first_room;
using e2e::items_in_sight;
using e2e::take_at;
using e2e::Taken;
using e2e::upper;

namespace {

std::string total_weight(GameSession &game)
{
    const std::string r = game.row(22);
    const size_t at = r.find("[ Total of ");
    return at == std::string::npos ? "" : r.substr(at, r.find(']', at) - at);
}

TEST(ItemListDungeon, PutIntoAContainerAndTakeOut)
{
    GameSession game;
    game.seed = "78"; // the first room holds a container
    ASSERT_TRUE(into_the_first_room(game)) << game.screen();
    const auto boxes = items_in_sight(game, "0");
    ASSERT_FALSE(boxes.empty()) << "no container in sight: the seed needs a new choice\n" << game.screen();
    ASSERT_EQ(take_at(game, boxes[0].first, boxes[0].second), Taken::yes) << game.screen();

    game.type("i");
    ASSERT_TRUE(game.wait_for("Items in your backpack (Backpack)")) << game.screen();
    const char box = e2e::letter_under(game, "Containers ('0')");
    const char lantern = entry_letter(game, "lantern"), bow = entry_letter(game, "long bow");
    ASSERT_TRUE(box && lantern && bow) << game.screen();
    const std::string box_text = entry_text(entry_row(game, box));
    const std::string bow_text = entry_text(entry_row(game, bow));
    const std::string weight = total_weight(game);
    ASSERT_NE(weight, "") << game.screen();

    // Nothing marked, then a target that holds nothing: both refused.
    game.keys("C-t");
    ASSERT_TRUE(game.wait_for("No items selected for transfer.")) << game.screen();
    EXPECT_NE(game.row(25).find("[Press a key]"), std::string::npos) << game.screen();
    game.keys("Space");
    game.type(upper(bow));
    ASSERT_TRUE(e2e::wait_marks(game, std::string(1, bow))) << game.screen();
    game.keys("C-t");
    ASSERT_TRUE(game.wait_for("Move selected items, select a container [press item letter]?")) << game.screen();
    game.type(std::string(1, lantern));
    ASSERT_TRUE(game.wait_for("That item can't contain anything.")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_gone("That item can't")) << game.screen();

    // The bow and the container itself marked: the bow goes in, the container stays.
    game.type(upper(box));
    game.keys("C-t");
    ASSERT_TRUE(game.wait_for("Move selected items, select a container [press item letter]?")) << game.screen();
    game.type(std::string(1, box));
    ASSERT_TRUE(game.wait_for("Can't store container inside itself. [KEY]")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_gone("Can't store")) << game.screen();
    ASSERT_TRUE(game.wait_for("Items in your backpack (Backpack)")) << game.screen();
    EXPECT_EQ(entry_letter(game, "long bow"), 0) << game.screen();
    EXPECT_TRUE(e2e::wait_marks(game, "")) << game.screen();
    EXPECT_EQ(total_weight(game), weight) << "the pack still carries what the container holds\n" << game.screen();

    // Out again: the container's own list, the bow chosen by its letter.
    const char box_now = entry_letter(game, box_text);
    ASSERT_NE(box_now, 0) << game.screen();
    game.keys("C-o");
    ASSERT_TRUE(game.wait_for("Open which container [press item letter]?")) << game.screen();
    game.type(std::string(1, box_now));
    ASSERT_TRUE(game.wait_for("inventory of a ")) << game.screen();
    EXPECT_EQ(game.screen().find("(Backpack)"), std::string::npos) << game.screen();
    EXPECT_NE(game.screen().find("gold coins"), std::string::npos) << "a container is found with coins in it\n"
                                                                   << game.screen();
    const char inside = entry_letter(game, "long bow");
    ASSERT_NE(inside, 0) << game.screen();
    game.type(std::string(1, inside));
    ASSERT_TRUE(game.wait_for("Items in your backpack (Backpack)")) << game.screen();
    const char back = entry_letter(game, "long bow");
    ASSERT_NE(back, 0) << game.screen();
    EXPECT_EQ(entry_text(entry_row(game, back)), bow_text) << game.screen();
    EXPECT_EQ(total_weight(game), weight) << game.screen();

    // The container's list again: the coins are still there, the bow is not.
    game.keys("C-o");
    ASSERT_TRUE(game.wait_for("Open which container [press item letter]?")) << game.screen();
    game.type(std::string(1, entry_letter(game, box_text)));
    ASSERT_TRUE(game.wait_for("inventory of a ")) << game.screen();
    EXPECT_EQ(entry_letter(game, "long bow"), 0) << game.screen();
    EXPECT_NE(entry_letter(game, "gold coins"), 0) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_for("Items in your backpack (Backpack)")) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_gone("Items in your backpack")) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
}

} // namespace
