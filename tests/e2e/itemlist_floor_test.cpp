// Marked items leave the pack together and come back together from the ground.
#include <gtest/gtest.h>

#include "e2e/itemlist_screen.h"
#include "e2e/storage_session.h"

using e2e::entry_letter;
using e2e::entry_row;
using e2e::entry_text;
using e2e::GameSession;
using e2e::upper;

namespace {

// The descriptions read from the pack list run through the whole test: the drop messages, the
// ground list and the messages for taking the items back must all show them. Page letters can't
// serve for that, as each list hands out its own.
TEST(ItemListFloor, MarkedItemsAreDroppedAndTakenTogether)
{
    GameSession game;
    ASSERT_TRUE(game.start_game());
    game.type("d");
    ASSERT_TRUE(game.wait_for("Select items to drop! (Backpack)")) << game.screen();
    const char lantern = entry_letter(game, "lantern"), bow = entry_letter(game, "long bow");
    // entry_letter gives 0 for an item that isn't listed, and upper(0) would yield no letter key,
    // so both must be found before anything is typed.
    ASSERT_TRUE(lantern && bow) << game.screen();
    const std::string lantern_text = entry_text(entry_row(game, lantern));
    const std::string bow_text = entry_text(entry_row(game, bow));
    game.type(upper(bow) + upper(lantern));
    // wait_marks collects the marked letters from a to z, so the wanted string must be in page
    // order, whatever order the keys were typed in: the bow's letter has to come before the
    // lantern's.
    ASSERT_TRUE(e2e::wait_marks(game, std::string(1, bow) + lantern)) << game.screen();
    // Taken before Enter, so that the search starts where the output of the drop begins.
    size_t from = game.output_log().size();
    game.keys("Enter");
    ASSERT_TRUE(e2e::wait_output(game, "You drop " + bow_text + "!", from)) << game.screen();
    ASSERT_TRUE(e2e::wait_output(game, "You drop " + lantern_text + "!", from)) << game.screen();
    ASSERT_TRUE(game.skip_more());

    game.type("i");
    ASSERT_TRUE(game.wait_for("Items in your backpack (Backpack)")) << game.screen();
    EXPECT_EQ(entry_letter(game, "lantern"), 0) << game.screen();
    EXPECT_EQ(entry_letter(game, "long bow"), 0) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_gone("Items in your backpack")) << game.screen();

    // Two things on the square: the list of the ground, with its headings and its filter.
    game.type(",");
    ASSERT_TRUE(game.wait_for("Select items to get! (Ground)")) << game.screen();
    EXPECT_NE(game.screen().find("Missile weapons ('}')"), std::string::npos) << game.screen();
    EXPECT_NE(game.screen().find("Lights ('+')"), std::string::npos) << game.screen();
    // The key is the symbol in the heading. The narrowed list starts again at a, so the lantern is
    // there and b stays empty.
    game.type("+");
    ASSERT_TRUE(game.wait_for("[ Lights ]")) << game.screen();
    EXPECT_EQ(entry_text(entry_row(game, 'a')), lantern_text) << game.screen();
    EXPECT_EQ(entry_row(game, 'b'), "") << game.screen();
    game.type(".");
    ASSERT_TRUE(game.wait_for("[ all items ]")) << game.screen();
    ASSERT_NE(entry_row(game, 'b'), "") << game.screen();
    game.type("AB");
    ASSERT_TRUE(e2e::wait_marks(game, "ab")) << game.screen();
    from = game.output_log().size();
    game.keys("Enter");
    ASSERT_TRUE(e2e::wait_output(game, "You took " + bow_text + "!", from)) << game.screen();
    ASSERT_TRUE(e2e::wait_output(game, "You took " + lantern_text + "!", from)) << game.screen();
    ASSERT_TRUE(game.skip_more());

    // On the emptied square the same key brings a message instead of a list: nothing was left
    // behind.
    game.type(",");
    ASSERT_TRUE(e2e::wait_message(game, "You fill your pockets with dust...")) << game.screen();
    game.type("i");
    ASSERT_TRUE(game.wait_for("Items in your backpack (Backpack)")) << game.screen();
    EXPECT_NE(entry_letter(game, "lantern"), 0) << game.screen();
    EXPECT_NE(entry_letter(game, "long bow"), 0) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(game.wait_gone("Items in your backpack")) << game.screen();
    QUIT_WITHOUT_SAVING(game);
}

} // namespace
