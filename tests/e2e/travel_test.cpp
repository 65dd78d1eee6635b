// Level changes in the real game: into a dungeon from the wilderness, out again and back,
// and the level is the one that was left.
#include "e2e/options.h"
#include "e2e/travel_session.h"

#include <algorithm>

using e2e::GameSession;

// Compares the map window before leaving with the one after coming back. The level is made known
// just once, before the first look, so the final match also needs the known squares to come back
// from the file.
TEST(Travel, IntoADungeonOutAndBackFindsTheSameLevel)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::enter_first_dungeon(game)) << game.screen();
    // The level is dark: the map editor makes all of it known, so that it can be compared.
    ASSERT_TRUE(e2e::make_level_known(game)) << game.screen();
    const std::string first = e2e::map_window(game);
    EXPECT_NE(game.row(22).find("Lvl:1"), std::string::npos) << game.screen();
    // Two blank windows would be equal as well, so the comparison at the end proves something only
    // if walls or floor are in view here.
    ASSERT_NE(first.find_first_of("#."), std::string::npos) << "something of the level is seen\n" << game.screen();

    // Up the way out: the wilderness, on the dungeon's entrance.
    game.type("<");
    ASSERT_TRUE(game.wait_for("Salmorrian mountains")) << game.screen();
    ASSERT_TRUE(game.skip_more());
    EXPECT_TRUE(game.exists("morvane/D01L01.dat"));
    EXPECT_TRUE(game.exists("morvane/D04L01.dat")) << "the town was kept too";

    // The log already holds this greeting from the first way in; searching from its present end
    // waits for the second one.
    const std::size_t from = game.output_log().size();
    game.type(">");
    ASSERT_TRUE(e2e::wait_output(game, "Entering Very primitive dungeon!", from)) << game.screen();
    ASSERT_TRUE(e2e::settle(game));
    EXPECT_EQ(e2e::map_window(game), first) << "the stored level, not a new one";
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
}

namespace {

// What a restored game must show as it was: the status column, the status line, the map
// around the player, the calendar and the pack.
struct Snapshot {
    // Kept as separate parts so that a failed comparison tells which one changed. The time stays
    // empty when the game gives no answer to the question.
    std::string status, line, map, time, pack;
    // Types keys into the game, so it must be built while the game waits for a command, and it
    // leaves the game waiting again. A constructor cannot return a failure, and the fatal ASSERT
    // macros do not work in one, so trouble is recorded with ADD_FAILURE and the caller runs on.
    explicit Snapshot(GameSession &game)
    {
        // The screen and the map are read before the time question and the pack list change what
        // is shown.
        std::istringstream in(game.screen());
        std::string row;
        for (int r = 1; std::getline(in, row); r++) {
            // These 19 columns end where map_window begins to cut, so no cell is held in both
            // parts.
            if (r >= 3 && r <= 20)
                status += row.substr(0, 19) + "\n";
            if (r == 22)
                line = row;
        }
        map = e2e::map_window(game);
        game.type(":t");
        if (e2e::wait_message(game, "Time is "))
            time = e2e::message_rows(game).substr(e2e::message_rows(game).find("Time is "), 60);
        // The pack's items without their letters, in a fixed order: lists come back from a
        // file in reverse order.
        game.type("i");
        if (auto listed = game.wait_for("Items in your backpack"); !listed)
            ADD_FAILURE() << listed.message();
        std::istringstream list(game.screen());
        std::vector<std::string> items;
        // An item row has its letter before the bracket at index 4, and its text from index 6: "
        // a) lantern 2 kg" is kept as "lantern 2 kg". The length test comes first, so that row[4]
        // exists.
        while (std::getline(list, row))
            if (row.size() > 6 && row[4] == ')' && row.find("kg") != std::string::npos)
                items.push_back(row.substr(6));
        std::sort(items.begin(), items.end());
        for (const std::string &item : items)
            pack += item + "\n";
        game.keys("Escape");
        if (auto closed = game.wait_gone("Items in your backpack"); !closed)
            ADD_FAILURE() << closed.message();
        if (auto settled = e2e::settle(game); !settled)
            ADD_FAILURE() << settled.message();
    }
};

} // namespace

// Saves in the dungeon, ends the process, starts another in the same session and compares the two
// snapshots. Going out and in again first means that the level in play has already come from a
// file once before it is saved.
TEST(Travel, ASavedGameIsRestoredAsItWasLeft)
{
    GameSession game;
    game.name = "Wanderer";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::enter_first_dungeon(game)) << game.screen();
    game.type("<");
    ASSERT_TRUE(game.wait_for("Salmorrian mountains")) << game.screen();
    ASSERT_TRUE(game.skip_more());
    std::size_t from = game.output_log().size();
    game.type(">");
    ASSERT_TRUE(e2e::wait_output(game, "Entering Very primitive dungeon!", from)) << game.screen();
    ASSERT_TRUE(e2e::settle(game));
    const Snapshot before(game);
    // Two empty times would compare equal at the end, so a missing answer has to stop the test
    // here.
    ASSERT_FALSE(before.time.empty()) << game.screen();

    game.type(":S");
    ASSERT_TRUE(game.wait_for(" Ok!")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(e2e::wait_message(game, "Game saved.")) << game.screen();
    ASSERT_TRUE(game.exists("morvane/save/Wanderer.sav"));
    // Saving leaves the game running; it is ended separately, and the save must outlast that for
    // the second start to find it.
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);

    game.start({});
    ASSERT_TRUE(game.wait_for("[continue]"));
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("What is your name?")) << game.screen();
    // The name has to be the one given to the first game, since the save file is named after it;
    // the offer to continue follows from it.
    game.type("Wanderer");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Hey, you've an unfinished game! Continue it (Y/n)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Welcome back.")) << game.screen();
    EXPECT_NE(game.screen().find("You left while you were in Very primitive dungeon (Top)."), std::string::npos)
        << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    // The snapshot types commands at once, so the game must have finished drawing and be waiting
    // first.
    ASSERT_TRUE(e2e::settle(game));
    const Snapshot after(game);
    EXPECT_EQ(after.status, before.status);
    EXPECT_EQ(after.line, before.line);
    EXPECT_EQ(after.map, before.map);
    EXPECT_EQ(after.time, before.time);
    EXPECT_EQ(after.pack, before.pack);
    // Two empty packs would be equal too; finding the lantern shows that the item filter did pick
    // up rows.
    EXPECT_NE(before.pack.find("lantern"), std::string::npos) << before.pack;
    EXPECT_FALSE(game.exists("morvane/save/Wanderer.sav")) << "a restored game's save is used up";
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
}

// Answers the questions of the closing dialogue one by one: yes to quitting, yes to saving, no to
// the list of belongings. Each key waits for its own question, because a key sent early could
// answer the wrong one.
TEST(Travel, TheSaveOfferAtTheEndSavesTheGame)
{
    GameSession game;
    game.name = "Leaver";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    game.type("Q");
    ASSERT_TRUE(game.wait_for("Really quit (y/N)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Do you want to save")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for(" Ok!")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Do you want to see your stuff")) << game.screen();
    game.type("n");
    ASSERT_TRUE(game.wait_for("Sorry, ")) << game.screen();
    game.keys("Space");
    // The process must have ended before its exit status and the files it leaves behind are looked
    // at.
    ASSERT_TRUE(game.wait_exit()) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_TRUE(game.exists("morvane/save/Leaver.sav"));
    EXPECT_FALSE(game.exists("morvane/player.dat")) << "the work files went with the end";
}

// A game saved in the wilderness comes back there: the welcome names the place (the
// wilderness has no level name), and the map around the player is as it was left.
TEST(Travel, AGameSavedInTheWildernessIsRestoredThere)
{
    GameSession game;
    game.name = "Rambler";
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    ASSERT_TRUE(e2e::enter_first_dungeon(game)) << game.screen();
    // Leaving by the stairs puts the player on the dungeon's entrance in the wilderness, and it is
    // there that the game is saved.
    game.type("<");
    ASSERT_TRUE(game.wait_for("Salmorrian mountains")) << game.screen();
    ASSERT_TRUE(game.skip_more());
    ASSERT_TRUE(e2e::settle(game));
    const Snapshot before(game);

    game.type(":S");
    ASSERT_TRUE(game.wait_for(" Ok!")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(e2e::wait_message(game, "Game saved.")) << game.screen();
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();

    game.start({});
    ASSERT_TRUE(game.wait_for("[continue]"));
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("What is your name?")) << game.screen();
    game.type("Rambler");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Continue it (Y/n)?")) << game.screen();
    game.type("y");
    ASSERT_TRUE(game.wait_for("Welcome back.")) << game.screen();
    // The brackets hold the level's name, "(Top)" in the dungeon and nothing here. The line break
    // in the searched text makes sure that nothing follows them on the row.
    EXPECT_NE(game.screen().find("You left while you were in Salmorrian mountains ().\n"), std::string::npos)
        << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    ASSERT_TRUE(e2e::settle(game));
    const Snapshot after(game);
    // The status column and the pack are compared in the test of the dungeon save; here the place
    // and the time count.
    EXPECT_EQ(after.line, before.line);
    EXPECT_EQ(after.map, before.map);
    EXPECT_EQ(after.time, before.time);
    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
}
