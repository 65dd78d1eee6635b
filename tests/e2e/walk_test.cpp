// A walk through the generated town: the map in daylight, steps, a door opened by walking
// into it, walk mode, and the calendar running with the moves.
#include "e2e/play_helpers.h"

#include <queue>
#include <regex>

using e2e::GameSession;

namespace {

// The map window on an 80 x 25 screen: rows 2..21, columns 20..79 (1-based). Row 2 is left
// out: the second message row can cover it.
constexpr int MAP_TOP = 3, MAP_BOTTOM = 21, MAP_LEFT = 20, MAP_RIGHT = 79;

struct Screen {
    std::vector<std::string> rows; // rows[0] is screen row 1

    explicit Screen(GameSession &game)
    {
        std::istringstream in(game.screen());
        std::string line;
        while (std::getline(in, line))
            rows.push_back(line);
        rows.resize(25);
    }
    char at(int col, int row) const
    {
        const std::string &r = rows[row - 1];
        return col - 1 < static_cast<int>(r.size()) ? r[col - 1] : ' ';
    }
    bool find(char c, int &col, int &row) const
    {
        for (row = MAP_TOP; row <= MAP_BOTTOM; row++)
            for (col = MAP_LEFT; col <= MAP_RIGHT; col++)
                if (at(col, row) == c)
                    return true;
        return false;
    }
};

bool walkable(char c)
{
    return std::string(".T\",|-/%<>").find(c) != std::string::npos;
}

int keypad_dir(int dx, int dy)
{
    static const int dirs[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    return dirs[dy + 1][dx + 1];
}

// The first step of a shortest walk from the player to a door seen on the screen, and whether
// that step is into the door itself; 0 when no door can be reached.
int step_towards_door(const Screen &s, bool &into_door, int &doorcol, int &doorrow)
{
    int pc, pr;
    if (!s.find('@', pc, pr))
        return 0;
    const int w = MAP_RIGHT + 2, h = MAP_BOTTOM + 2;
    std::vector<int> first(w * h, -1);
    std::queue<std::pair<int, int>> q;
    first[pr * w + pc] = 5;
    q.push({pc, pr});
    while (!q.empty()) {
        auto [c, r] = q.front();
        q.pop();
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) {
                int nc = c + dx, nr = r + dy;
                if ((!dx && !dy) || nc < MAP_LEFT || nc > MAP_RIGHT || nr < MAP_TOP || nr > MAP_BOTTOM)
                    continue;
                if (first[nr * w + nc] != -1)
                    continue;
                char ch = s.at(nc, nr);
                int dir = first[r * w + c] == 5 ? keypad_dir(dx, dy) : first[r * w + c];
                if (ch == '+') {
                    into_door = first[r * w + c] == 5;
                    doorcol = nc;
                    doorrow = nr;
                    return dir;
                }
                if (!walkable(ch))
                    continue;
                first[nr * w + nc] = dir;
                q.push({nc, nr});
            }
        }
    }
    return 0;
}

int moves_shown(GameSession &game)
{
    std::smatch m;
    std::string r = game.row(4);
    return std::regex_search(r, m, std::regex("Moves: ([0-9]+)")) ? std::stoi(m[1]) : -1;
}

// Sends one command and waits until the move counter has gone past `before` and, for a
// walk, until the walk has ended and the game waits for the next key.
testing::AssertionResult command_and_wait(GameSession &game, const std::string &keys, int before)
{
    game.type(keys);
    if (auto moved = e2e::wait_moves_past(game, before); !moved)
        return moved;
    return game.skip_more();
}

int minutes_of_day(GameSession &game)
{
    game.type(":t");
    if (!e2e::wait_message(game, "Time is "))
        return -1;
    std::smatch m;
    std::string top = e2e::message_rows(game);
    if (!std::regex_search(top, m, std::regex("Time is ([0-9]{2}):([0-9]{2})")))
        return -1;
    return std::stoi(m[1]) * 60 + std::stoi(m[2]);
}

} // namespace

TEST(Walk, ThroughTheTown)
{
    GameSession game;
    game.seed = "3"; // a town whose street leads to a door within the first walks
    // Eight minutes a step, so that an hour of the day passes within a few dozen moves; the
    // townspeople in view must not keep walk mode from starting.
    game.write_file("morvane/morvane.cfg", "TICKSMIN 100\nMONSTERDISTURB False\n");
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();

    // The first screen: the town around the player, in daylight.
    Screen first(game);
    int pc, pr;
    ASSERT_TRUE(first.find('@', pc, pr)) << game.screen();
    EXPECT_NE(game.row(22).find("Santhel Lvl:1 Town"), std::string::npos) << game.screen();
    EXPECT_EQ(moves_shown(game), 0);
    int seen = 0;
    for (int r = MAP_TOP; r <= MAP_BOTTOM; r++)
        for (int c = MAP_LEFT; c <= MAP_RIGHT; c++)
            seen += walkable(first.at(c, r));
    EXPECT_GT(seen, 40) << game.screen(); // daylight: the whole sight range is drawn

    const int start_time = minutes_of_day(game);
    ASSERT_GE(start_time, 0) << game.screen();

    // Walk to the nearest door and open it by walking into it.
    bool opened = false;
    for (int attempt = 0; attempt < 200 && !opened; attempt++) {
        Screen s(game);
        bool into = false;
        int dc = 0, dr = 0;
        int dir = step_towards_door(s, into, dc, dr);
        int before = moves_shown(game);
        if (dir == 0) {
            // No door in sight: walk on along the street to look for one.
            ASSERT_TRUE(command_and_wait(game, "w" + std::to_string(attempt % 2 ? 4 : 2), before))
                << game.screen();
            continue;
        }
        if (!into) {
            ASSERT_TRUE(command_and_wait(game, std::to_string(dir), before)) << game.screen();
            continue;
        }
        game.type(std::to_string(dir));
        ASSERT_TRUE(e2e::wait_message(game, "There's a door, open it (Y/n)?")) << game.screen();
        game.type("y");
        // A stuck door asks once more.
        ASSERT_TRUE(game.wait_until("the door open", [&] {
            opened = Screen(game).at(dc, dr) == '/';
            if (!opened && e2e::message_rows(game).find("do you want to force it") != std::string::npos)
                game.type("y");
            return opened;
        }));
    }
    ASSERT_TRUE(opened) << game.screen();
    const int after_door = moves_shown(game);
    EXPECT_GT(after_door, 0);

    // Walk mode: one command, several steps.
    Screen s(game);
    ASSERT_TRUE(s.find('@', pc, pr));
    int walkdir = 0;
    for (int d : {4, 6, 2, 8}) {
        int dx = d == 4 ? -1 : d == 6 ? 1 : 0, dy = d == 8 ? -1 : d == 2 ? 1 : 0;
        if (walkable(s.at(pc + dx, pr + dy)) && walkable(s.at(pc + 2 * dx, pr + 2 * dy)) &&
            s.at(pc + dx, pr + dy) != '/') {
            walkdir = d;
            break;
        }
    }
    ASSERT_NE(walkdir, 0) << game.screen();
    ASSERT_TRUE(command_and_wait(game, "w" + std::to_string(walkdir), after_door)) << game.screen();
    EXPECT_GT(moves_shown(game), after_door + 1) << game.screen();

    // The calendar runs with the moves.
    const int later = minutes_of_day(game);
    ASSERT_GE(later, 0) << game.screen();
    EXPECT_NE(later, start_time);

    // Resting outdoors until the next hour with a text of its own is announced.
    size_t from = game.output_log().size();
    bool announced = false;
    for (int k = 0; k < 120 && !announced; k++) {
        ASSERT_TRUE(command_and_wait(game, ".", moves_shown(game))) << game.screen();
        std::string log = game.output_log().substr(from);
        for (const char *text : {"It's midday.", "It's evening.", "It's midnight.", "It's morning.",
                                 "The sun goes down.", "The sun rises."})
            announced = announced || log.find(text) != std::string::npos;
    }
    EXPECT_TRUE(announced) << game.screen();

    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
}
