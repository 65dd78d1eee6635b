// A new character from the name prompt to the town, both ways: by hand and at random.
#include <regex>

#include "e2e/storage_session.h"

using e2e::GameSession;

namespace {

// The value shown on an attribute line of the attribute screen ("Strength  : 39 ( Poor)").
int attribute_on_screen(GameSession &game, const std::string &name)
{
    // The match holds iterators into the searched string, so the screen is kept in a local that
    // outlives it. A missing line gives -1, which no shown value can equal, as the pattern takes
    // digits alone.
    std::smatch m;
    const std::string s = game.screen();
    return std::regex_search(s, m, std::regex(name + " +: +([0-9]+) \\(")) ? std::stoi(m[1]) : -1;
}

// The value of the status column ("Str: 39").
int attribute_in_status(GameSession &game, const std::string &shortname)
{
    std::smatch m;
    const std::string s = game.screen();
    return std::regex_search(s, m, std::regex(shortname + ": +([0-9]+)")) ? std::stoi(m[1]) : -1;
}

// What a childhood sickness took, by short name, from the text the game wrote.
std::map<std::string, int> sickness(GameSession &game)
{
    // The log is searched because the message may have left the screen. Losses of one attribute
    // add up: "lost 2 STR." and "lost 1 STR." give 3. An attribute that lost nothing has no entry,
    // so callers ask count() before at().
    std::map<std::string, int> lost;
    const std::string log = game.output_log();
    const std::regex re("lost ([0-9]+) ([A-Z]{3})\\.");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator(); ++it)
        lost[(*it)[2]] += std::stoi((*it)[1]);
    return lost;
}

// The three tables share one order, so an index means the same attribute in each. It is also the
// order on the attribute screen, where three steps down from Strength reach Charisma, index 3.
const char *const long_names[7] = {"Strength", "Toughness", "Constitution", "Charisma",
                                   "Dexterity", "Wisdom", "Intelligence"};
const char *const short_names[7] = {"Str", "Tgh", "Con", "Cha", "Dex", "Wis", "Int"};
const char *const codes[7] = {"STR", "TGH", "CON", "CHA", "DEX", "WIS", "INT"};

// Looks once and does not wait. A check that something is absent therefore needs a pause first, or
// it would pass before the game had time to draw.
bool on_screen(GameSession &game, const std::string &text) { return game.screen().find(text) != std::string::npos; }

// The start of the description the attribute screen shows for the attribute under the cursor.
const char *const described[4] = {"High strength makes you", "Toughness affects in many ways",
                                  "Constitution tells how your body", "Charisma is your"};

// The points left to spend, as the attribute screen shows them.
std::string points_left(int n)
{
    const std::string number = std::to_string(n);
    return "Left: " + std::string(3 - number.size(), ' ') + number;
}

} // namespace

TEST(Creation, RandomCharacterThroughEveryScreen)
{
    GameSession game;
    game.seed = "4";
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    game.keys("Space");

    ASSERT_TRUE(game.wait_for("What is your name?")) << game.screen();
    EXPECT_NE(game.row(1).find("Legend of Morvane V0.34.15-Linux"), std::string::npos) << game.screen();
    EXPECT_TRUE(on_screen(game, "Welcome to the land of Salmorria, stranger."));
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("today.")) << game.screen();
    std::smatch m;
    std::string s = game.screen();
    ASSERT_TRUE(std::regex_search(s, m, std::regex("So be it, your name is \"([A-Z][a-z]+)\" today.")))
        << s;
    const std::string name = m[1];
    EXPECT_GE(name.size(), 2u);
    EXPECT_LE(name.size(), 20u);

    ASSERT_TRUE(game.wait_for(name + ", are you (m)ale or (f)emale [mMfF] ?")) << game.screen();
    // No key has an answer to see at these questions: a wrong one is looked for once the game
    // has read it and waits for the next.
    game.type("x");
    ASSERT_TRUE(game.wait_reading());
    EXPECT_FALSE(on_screen(game, "What will it be?")) << game.screen();
    game.type("f");

    ASSERT_TRUE(game.wait_for("What will it be? [aAbB] ?")) << game.screen();
    EXPECT_TRUE(on_screen(game, "a) Create your own character"));
    EXPECT_TRUE(on_screen(game, "b) Create a random character"));
    game.type("c");
    ASSERT_TRUE(game.wait_reading());
    EXPECT_FALSE(on_screen(game, "[ Description ]"));
    game.type("b");

    ASSERT_TRUE(game.wait_for("[ Description ]")) << game.screen();
    EXPECT_TRUE(on_screen(game, "In automatic mode, you can not decrease"));
    EXPECT_TRUE(on_screen(game, "Left:  10"));
    const int str = attribute_on_screen(game, "Strength");
    ASSERT_GT(str, 0) << game.screen();
    // Lowering is refused at random; raising uses a point. The next attribute's description
    // shows that the key was taken.
    game.keys("Left");
    game.keys("Down");
    ASSERT_TRUE(game.wait_for(described[1]));
    EXPECT_EQ(attribute_on_screen(game, "Strength"), str);
    EXPECT_TRUE(on_screen(game, points_left(10)));
    game.keys("Up");
    ASSERT_TRUE(game.wait_for(described[0]));
    game.type("+");
    ASSERT_TRUE(game.wait_for(points_left(9))) << game.screen();
    EXPECT_EQ(attribute_on_screen(game, "Strength"), str < 99 ? str + 1 : 99);
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("You have undistributed points!")) << game.screen();
    int rolled[7];
    for (int k = 0; k < 7; k++)
        rolled[k] = attribute_on_screen(game, long_names[k]);
    game.type("q");

    // The studies run by themselves and wait once at their end.
    ASSERT_TRUE(game.wait_for("(more)")) << game.screen();
    EXPECT_TRUE(on_screen(game, "You studied 3 years with")) << game.screen();
    EXPECT_TRUE(game.logged("You borned at "));
    game.keys("Space");

    ASSERT_TRUE(game.wait_for("What is your title?")) << game.screen();
    EXPECT_TRUE(on_screen(game, "Now you can think a title for you."));
    game.type("of the forty-two hills and seven rivers");
    game.keys("Enter");

    ASSERT_TRUE(game.wait_for("Moves:")) << game.screen();
    // The title takes at most 30 characters.
    ASSERT_TRUE(game.wait_for(name + " of the forty-two hills and sev (lvl 1)")) << game.screen();
    const auto lost = sickness(game);
    for (int k = 0; k < 7; k++) {
        const int want = rolled[k] - (lost.count(codes[k]) ? lost.at(codes[k]) : 0);
        EXPECT_EQ(attribute_in_status(game, short_names[k]), want) << short_names[k] << "\n" << game.screen();
    }
    // A human's body: 12 for the body, 6 for the head, 9 for each hand and the legs.
    EXPECT_TRUE(on_screen(game, "Hp:  45/45")) << game.screen();

    game.keys("C-r");
    ASSERT_TRUE(game.skip_more());
    ASSERT_TRUE(game.clear_message_rows());
    game.type("E");
    ASSERT_TRUE(e2e::wait_message(game, "Level 2 needs 384 exp points, you need 384 points!")) << game.screen();

    game.type("S");
    ASSERT_TRUE(game.wait_for("Select a skill to apply.")) << game.screen();
    EXPECT_TRUE(on_screen(game, "Teleport")) << game.screen();
    EXPECT_TRUE(on_screen(game, "Disarm trap")) << game.screen();
    game.keys("Escape");
    ASSERT_TRUE(e2e::wait_message(game, "No skill selected.")) << game.screen();
    // Trying a skill took a turn, and the turn has its own messages.
    ASSERT_TRUE(game.skip_more());
    ASSERT_TRUE(game.clear_message_rows());
    QUIT_WITHOUT_SAVING(game);
}

TEST(Creation, CharacterByHand)
{
    GameSession game;
    game.seed = "9";
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    game.keys("Space");

    ASSERT_TRUE(game.wait_for("What is your name?")) << game.screen();
    game.type("melthor");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Melthor, are you (m)ale or (f)emale")) << game.screen();
    EXPECT_FALSE(on_screen(game, "So be it"));
    game.type("m");
    ASSERT_TRUE(game.wait_for("What will it be?")) << game.screen();
    game.type("a");

    ASSERT_TRUE(game.wait_for("[ Description ]")) << game.screen();
    EXPECT_TRUE(on_screen(game, "Now edit your attributes"));
    EXPECT_TRUE(on_screen(game, "High strength makes you"));
    int rolled[7];
    for (int k = 0; k < 7; k++)
        rolled[k] = attribute_on_screen(game, long_names[k]);
    // Charisma cannot be raised and uses no point: seen once the cursor has gone on.
    for (int k = 1; k <= 3; k++) {
        game.keys("Down");
        ASSERT_TRUE(game.wait_for(described[k]));
    }
    game.type("+");
    game.keys("Up");
    ASSERT_TRUE(game.wait_for(described[2]));
    EXPECT_TRUE(on_screen(game, points_left(10)));
    EXPECT_EQ(attribute_on_screen(game, "Charisma"), rolled[3]);
    for (int k = 1; k >= 0; k--) {
        game.keys("Up");
        ASSERT_TRUE(game.wait_for(described[k]));
    }
    // Up at the top stays on Strength: the points go there.
    game.keys("Up");
    for (int k = 9; k >= 1; k--) {
        game.type("6");
        ASSERT_TRUE(game.wait_for(points_left(k)));
    }
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("You have undistributed points!")) << game.screen();
    game.type("+");
    ASSERT_TRUE(game.wait_for(points_left(0))) << game.screen();
    const int str = attribute_on_screen(game, "Strength");
    EXPECT_EQ(str, rolled[0] + 10 > 99 ? 99 : rolled[0] + 10);
    game.keys("Enter");

    ASSERT_TRUE(game.wait_for("Choose a teacher (Q to end studies)?")) << game.screen();
    EXPECT_TRUE(on_screen(game, "It's time to create your background."));
    EXPECT_TRUE(std::regex_search(game.screen(), std::regex("At the age of [6-9] you decided to")));
    EXPECT_TRUE(on_screen(game, "1] Albinia, the Sorceror of Dalmn"));
    EXPECT_TRUE(on_screen(game, "6] Eriol, the Ranger."));
    game.type("7");
    ASSERT_TRUE(game.wait_reading());
    EXPECT_FALSE(on_screen(game, "Select a direction")) << game.screen();
    game.type("1");
    ASSERT_TRUE(game.wait_for("Select a direction for your studies?")) << game.screen();
    EXPECT_TRUE(on_screen(game, "You can choose a path for your magic studies."));
    game.type("9");
    ASSERT_TRUE(game.wait_reading());
    EXPECT_FALSE(on_screen(game, "You studied")) << game.screen();
    game.type("2");
    ASSERT_TRUE(game.wait_for("You studied 3 years with Albinia, the Sorceror of Dalmn.")) << game.screen();
    EXPECT_TRUE(on_screen(game, "generic skill destruction:")) << game.screen();
    EXPECT_TRUE(on_screen(game, "weapon skill staffs:"));
    EXPECT_TRUE(on_screen(game, "magic skill confuze:"));
    ASSERT_TRUE(game.wait_for("(more)"));
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("Choose a teacher (Q to end studies)?")) << game.screen();
    game.type("q");

    ASSERT_TRUE(game.wait_for("What is your title?")) << game.screen();
    // Ending the studies early goes straight on, without the last wait.
    EXPECT_FALSE(on_screen(game, "(more)"));
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Melthor the adventurer (lvl 1)")) << game.screen();
    const auto lost = sickness(game);
    EXPECT_EQ(attribute_in_status(game, "Str"), str - (lost.count("STR") ? lost.at("STR") : 0)) << game.screen();
    EXPECT_TRUE(on_screen(game, "Hp:  45/45")) << game.screen();

    game.keys("C-r");
    ASSERT_TRUE(game.skip_more());
    ASSERT_TRUE(game.clear_message_rows());
    game.type("S");
    ASSERT_TRUE(game.wait_for("Select a skill to apply.")) << game.screen();
    for (const char *skill : {"Teleport", "Disarm trap", "Destruction", "Staffs", "Confuze"})
        EXPECT_TRUE(on_screen(game, skill)) << skill << "\n" << game.screen();
    EXPECT_FALSE(on_screen(game, "Swords"));
    game.type("q");
    ASSERT_TRUE(e2e::wait_message(game, "No skill selected.")) << game.screen();
    // Trying a skill took a turn, and the turn has its own messages.
    ASSERT_TRUE(game.skip_more());
    ASSERT_TRUE(game.clear_message_rows());
    QUIT_WITHOUT_SAVING(game);
}

// Mixes letters, control keys and a long burst of text. The name must keep its first ten letters,
// stay within twenty characters and hold nothing unprintable.
TEST(Creation, NameTakesTwentyCharactersWhateverIsTyped)
{
    GameSession game;
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("What is your name?")) << game.screen();
    game.type("abcdefghij");
    game.keys("C-a F5 Tab Up");
    // This offers 55 more characters when ten places are free.
    game.keys("-l " + e2e::shell_quote("klmnopqrstuvwxyz0123456789 and much more pasted at once"));
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for(", are you (m)ale or (f)emale")) << game.screen();
    std::smatch m;
    const std::string s = game.screen();
    // Takes the whole line before the question, so a stray character from the control keys would
    // be caught in the name and fail the loop below.
    ASSERT_TRUE(std::regex_search(s, m, std::regex("\n([^\n]*), are you \\(m\\)ale"))) << s;
    const std::string name = m[1];
    EXPECT_LE(name.size(), 20u) << name;
    EXPECT_EQ(name.substr(0, 10), "Abcdefghij") << name;
    // Where char is signed, bytes above 127 are negative and fail the first comparison; where it
    // is not, they fail the second.
    for (char c : name)
        EXPECT_TRUE(c >= 32 && c < 127) << name;
    game.type("m");
    ASSERT_TRUE(game.wait_for("What will it be?")) << game.screen();
}

TEST(Creation, ASavedGameOfTheNameIsOffered)
{
    GameSession game;
    // Names are cut to eight characters, and what is no letter or digit becomes "_".
    game.write_file("morvane/save/Mel_thor.sav", "not really a saved game");
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("What is your name?")) << game.screen();
    // "mel/thorn" becomes "Mel/thorn", the slash turns into "_" and the ninth character is cut,
    // which gives Mel_thor, the planted file. The content is junk, so the offer rests on the
    // file's name.
    game.type("mel/thorn");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Hey, you've an unfinished game! Continue it (Y/n)?")) << game.screen();
    // Enter alone takes the capital Y, the default. After the failure the full name is still used,
    // slash included, and the file must not be removed.
    game.keys("Enter");
    // The file is no save: the game says so and goes on with a new character.
    ASSERT_TRUE(game.wait_for("ERROR: Failed to restore the save file!")) << game.screen();
    ASSERT_TRUE(game.wait_for("Mel/thorn, are you (m)ale or (f)emale")) << game.screen();
    EXPECT_TRUE(game.exists("morvane/save/Mel_thor.sav"));
}

// A saved game is present but under another name, so its mere existence must not bring up the
// question.
TEST(Creation, ANewNameIsNotAskedAboutSavedGames)
{
    GameSession game;
    game.write_file("morvane/save/Other.sav", "x");
    game.start();
    ASSERT_TRUE(game.wait_for("[continue]")) << game.screen();
    game.keys("Space");
    ASSERT_TRUE(game.wait_for("What is your name?")) << game.screen();
    game.type("Melthor");
    game.keys("Enter");
    ASSERT_TRUE(game.wait_for("Melthor, are you (m)ale or (f)emale")) << game.screen();
    // The log is searched rather than the screen, so a question that came and went would be
    // noticed too.
    EXPECT_EQ(game.output_log().find("unfinished game"), std::string::npos);
}
