/*
 * Asks the game for its calendar, checks the form and ranges of the answers, and compares the
 * dates of two games. The answers are read from both message rows as one text, because a sentence
 * can run over onto the second. No exact date is expected, only a valid one that repeats.
 */
#include "e2e/storage_session.h"

#include <regex>

using e2e::GameSession;

TEST(Calendar, WorldTimeAndTimePassedCommands)
{
    GameSession game;
    ASSERT_TRUE(e2e::start_playing(game)) << game.screen();

    game.type(":t");
    ASSERT_TRUE(e2e::wait_message(game, "Time is ")) << game.screen();
    std::string top = e2e::message_rows(game);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        top, m,
        std::regex("Time is ([0-9]{2}):([0-9]{2}), ([0-9]{2})(st|nd|rd|th) of ([A-Za-z' ]+) in the "
                   "year of (1[0-9]{3}) \\((winter|spring|summer|autumn)\\)\\.")))
        << top;
    // The match refers into top, so its groups must be used before top is assigned again below.
    int hour = std::stoi(m[1]), day = std::stoi(m[3]), year = std::stoi(m[6]);
    // The start date: a day hour 6..18, some day of a 29-day month, years 1200..1299 plus age.
    EXPECT_GE(hour, 6);
    EXPECT_LE(hour, 18);
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 29);
    // Only days 1, 2 and 3 have their own endings here; day 21 is expected as "21th".
    EXPECT_EQ(std::string(m[4]), day == 1 ? "st" : day == 2 ? "nd" : day == 3 ? "rd" : "th");
    EXPECT_GE(year, 1200);

    game.type(":T");
    ASSERT_TRUE(e2e::wait_message(game, "You've been adventuring ")) << game.screen();
    top = e2e::message_rows(game);
    // Larger units are optional, so "2 hours, 5 minutes" and "5 minutes" both fit.
    EXPECT_TRUE(std::regex_search(
        top, std::regex("You've been adventuring ([0-9]+ (years|months|days|hours), )*[0-9]+ minutes "
                        "measured in Morvane time\\.")))
        << top;

    ASSERT_TRUE(e2e::quit_game(game)) << game.screen();
    EXPECT_EQ(game.exit_status(), 0);
    EXPECT_NO_SANITIZER_REPORT(game);
}

TEST(Calendar, SameSeedSameStartDate)
{
    std::string dates[2];
    for (std::string &date : dates) {
        GameSession game;
        ASSERT_TRUE(e2e::start_playing(game)) << game.screen();
        game.type(":t");
        ASSERT_TRUE(e2e::wait_message(game, "Time is ")) << game.screen();
        date = e2e::message_rows(game);
        ASSERT_TRUE(e2e::quit_game(game));
    }
    EXPECT_EQ(dates[0], dates[1]);
}
