// The wilderness in the real game: out of the town over its edge, the short sight of the
// open country, its fast clock, on foot along the roads to the Abyss, down into it, out
// again onto its entrance, and back to the town by the town's own entrance.
#include <regex>

#include "e2e/play_helpers.h"
#include "e2e/travel_session.h"

using e2e::GameSession;

namespace {

// The world's clock as minutes of the day, -1 when the time did not come.
int clock_minutes(GameSession &game)
{
    const std::size_t from = game.output_log().size();
    game.type(":t");
    if (!e2e::wait_output(game, "Time is ", from))
        return -1;
    std::smatch m;
    const std::string said = game.output_log().substr(from);
    if (!std::regex_search(said, m, std::regex("Time is ([0-9]{2}):([0-9]{2})")))
        return -1;
    return std::stoi(m[1]) * 60 + std::stoi(m[2]);
}

int minutes_between(int from, int to)
{
    return (to - from + 24 * 60) % (24 * 60);
}

// The status line below the map: dungeon, level number and level name at its right end.
testing::AssertionResult location_shows(GameSession &game, const std::string &where)
{
    return game.wait_until("\"" + where + "\" on the status line",
                           [&] { return game.row(22).find(where) != std::string::npos; });
}

// The map window's rows 3..21 (row 2 is shared with the messages) as (column, row, char)
// of every square drawn, the player's "@" left out.
struct drawn {
    int col, row;
    char c;
};
std::vector<drawn> drawn_squares(GameSession &game)
{
    std::vector<drawn> out;
    std::istringstream in(game.screen());
    std::string line;
    for (int row = 1; std::getline(in, line); row++) {
        if (row < 3 || row > 21)
            continue;
        for (int col = 20; col <= 79 && col < static_cast<int>(line.size()); col++)
            if (line[static_cast<std::size_t>(col)] != ' ')
                out.push_back({col + 1, row, line[static_cast<std::size_t>(col)]});
    }
    return out;
}

// Rests `turns` turns on the spot, each a step's time spent standing on the same square.
bool rest(GameSession &game, int turns)
{
    for (int k = 0; k < turns; k++) {
        const int before = e2e::moves_on_screen(game);
        game.type(".");
        if (!e2e::wait_moves_past(game, before))
            return false;
    }
    return true;
}

bool walk_to(GameSession &game, int fx, int fy, int tx, int ty)
{
    const std::vector<int> walk = e2e::wilderness_walk(game.file("outworld.map"), fx, fy, tx, ty);
    if (walk.empty())
        return false;
    for (int dir : walk)
        if (!e2e::step(game, dir))
            return false;
    return true;
}

} // namespace

TEST(Wilderness, OutOfTheTownIntoTheAbyssAndBack)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
    // The same rest on squares that cost the same: outside the clock runs ten times as fast.
    constexpr int RESTS = 15;
    const int in_town = clock_minutes(game);
    ASSERT_GE(in_town, 0) << game.screen();
    ASSERT_TRUE(rest(game, RESTS)) << game.screen();
    const int town_minutes = minutes_between(in_town, clock_minutes(game));

    // North until the town's edge asks.
    bool asked = false;
    for (int k = 0; k < 60 && !asked; k++) {
        game.type("8");
        ASSERT_TRUE(game.wait_reading());
        asked = game.row(1).find("Do you want to leave Town (y/N)?") != std::string::npos;
    }
    ASSERT_TRUE(asked) << game.screen();
    std::size_t from = game.output_log().size();
    game.type("y");
    ASSERT_TRUE(e2e::wait_output(game, "Entering outside...", from)) << game.screen();
    ASSERT_TRUE(game.skip_more());
    ASSERT_TRUE(location_shows(game, "Salmorrian mountains Lvl:0")) << game.screen();
    EXPECT_TRUE(game.exists("morvane/D04L01.dat")) << "the town is kept";

    // Sight 4 by day: what is drawn lies closer than four squares, and there is some of it.
    ASSERT_TRUE(e2e::settle(game));
    int pc = 0, pr = 0;
    ASSERT_TRUE(e2e::find_player(game, pc, pr)) << game.screen();
    const std::vector<drawn> squares = drawn_squares(game);
    EXPECT_GE(squares.size(), 12u) << "daylight around the player\n" << game.screen();
    for (const drawn &d : squares) {
        const int dx = d.col - pc, dy = d.row - pr;
        EXPECT_LT(dx * dx + dy * dy, 16) << "'" << d.c << "' at " << d.col << "," << d.row << "\n"
                                         << game.screen();
    }

    const int outside = clock_minutes(game);
    ASSERT_GE(outside, 0) << game.screen();
    ASSERT_TRUE(rest(game, RESTS)) << game.screen();
    const int wild_minutes = minutes_between(outside, clock_minutes(game));
    EXPECT_GE(town_minutes, 3) << "a rest in the town takes a part of a minute";
    EXPECT_GE(wild_minutes, 8 * town_minutes) << town_minutes << " minutes in the town, " << wild_minutes
                                               << " outside";

    // On foot along the roads to the Abyss.
    ASSERT_TRUE(walk_to(game, 8, 33, 19, 54)) << game.screen();
    from = game.output_log().size();
    game.type(">");
    ASSERT_TRUE(e2e::wait_output(game, "Entering Abyss!", from)) << game.screen();
    ASSERT_TRUE(game.skip_more());
    ASSERT_TRUE(location_shows(game, "Abyss Lvl:1 Entrance")) << game.screen();

    // The first level's way up leads out, onto the square the Abyss was entered from.
    from = game.output_log().size();
    game.type("<");
    ASSERT_TRUE(e2e::wait_output(game, "Entering outside...", from)) << game.screen();
    ASSERT_TRUE(game.skip_more());
    ASSERT_TRUE(location_shows(game, "Salmorrian mountains Lvl:0")) << game.screen();
    EXPECT_TRUE(game.exists("morvane/D03L01.dat"));
    EXPECT_TRUE(game.exists("morvane/D00L00.dat"));
    ASSERT_TRUE(e2e::settle(game));
    EXPECT_NE(game.row(2).find("Large opening"), std::string::npos) << game.screen();

    // Back along the road and into the town by its entrance.
    ASSERT_TRUE(walk_to(game, 19, 54, 8, 33)) << game.screen();
    from = game.output_log().size();
    game.type(">");
    ASSERT_TRUE(e2e::wait_output(game, "Entering Santhel!", from)) << game.screen();
    ASSERT_TRUE(game.skip_more());
    ASSERT_TRUE(location_shows(game, "Santhel Lvl:1 Town")) << game.screen();

    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
}
