/*
 * Checks the table that ties key sequences to commands, and some of the handlers that answer on
 * the message line. The table tests look rows up by typed keys and sort the shared table in place;
 * the handler tests put the player on a small level, call a handler and read the newest message.
 * The table, the options and the player are globals that the tests change without restoring, so a
 * new test must set whatever it relies on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/commands.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "storage/config.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/state/level.h"

namespace {

// The row without a handler ends the table; its text and keys are not looked at.
int row_count()
{
    int n = 0;
    while (cmdtable[n].func)
        n++;
    return n;
}

// Counts the keys before the closing 0. The count may run to CMD_MAXKEYS + 1, so a row that lacks
// its closing 0 comes out too long and fails the limit check instead of passing as full.
int key_count(const Tcmd &row)
{
    int n = 0;
    while (n <= CMD_MAXKEYS && row.keys[n])
        n++;
    return n;
}

// The row with this description and these keys; -1 when there is none.
int find_row(const char *text, std::vector<uint16_t> keys)
{
    // The closing 0 is compared too, so a row matches only if its keys end where the given ones
    // do: ':' alone does not find the row for ':', '0'.
    keys.push_back(0);
    for (int r = 0; cmdtable[r].func; r++) {
        if (std::strcmp(cmdtable[r].text, text) == 0 &&
            std::memcmp(cmdtable[r].keys, keys.data(), keys.size() * sizeof(uint16_t)) == 0)
            return r;
    }
    return -1;
}

// The cast to the table's key type lets a computed function key stand in the braced lists below,
// where C++ refuses to narrow a wider run-time value.
uint16_t F(int n)
{
    return static_cast<uint16_t>(MKEY_F(n));
}

TEST(CommandTable, HasAllRowsWithOneToFiveKeys)
{
    EXPECT_EQ(row_count(), CMD_ROWS);
    // The 91 rows of the game's commands, then its own: level map, dump, rest, travel, explore.
    EXPECT_EQ(CMD_ROWS, 91 + 5);
    for (int r = 0; r < row_count(); r++) {
        SCOPED_TRACE(cmdtable[r].text ? cmdtable[r].text : "(null)");
        ASSERT_NE(cmdtable[r].text, nullptr);
        int n = key_count(cmdtable[r]);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, CMD_MAXKEYS);
    }
}

// If ':' were a command beside ':', 'S', a lookup after the first key could not tell a finished
// command from the start of a longer one.
TEST(CommandTable, NoSequenceIsAPrefixOfAnother)
{
    int rows = row_count();
    for (int a = 0; a < rows; a++) {
        for (int b = 0; b < rows; b++) {
            if (a == b)
                continue;
            int na = key_count(cmdtable[a]);
            // The length test keeps a longer sequence from counting as the prefix of a shorter
            // one. Two rows with the same keys are prefixes of each other, so duplicates fail here
            // as well.
            bool prefix = na <= key_count(cmdtable[b]) &&
                          std::memcmp(cmdtable[a].keys, cmdtable[b].keys, na * sizeof(uint16_t)) == 0;
            EXPECT_FALSE(prefix) << "\"" << cmdtable[a].text << "\" starts \"" << cmdtable[b].text << "\"";
        }
    }
}

// A lookup gives the row's index when the keys typed complete a sequence, -2 when they only begin
// one, and -1 when nothing starts that way. So ':', '?' gives -2, a following 'k' finds a row, and
// a following 'x' gives -1.
TEST(CommandTable, CheckFindsRowsPrefixesAndUnknownKeys)
{
    struct Case {
        std::vector<uint16_t> typed;
        const char *text; // the row expected, or null
        int result;       // used when text is null
    };
    const Case cases[] = {
        {{'Q'}, "Quit without saving", 0},
        {{'q'}, "Equip items/View equipment", 0},
        {{16}, "Display previous message", 0},
        {{'\\'}, "Change game options", 0},
        {{15}, "Change game options", 0},
        {{'5'}, "Rest (pass one turn)", 0},
        {{'"'}, "Apply quickskill number 2", 0},
        {{' '}, "Editor: Set terrain", 0},
        {{F(10)}, "Editor: ON/OFF", 0},
        {{F(6)}, "Editor: Load map", 0},
        {{'M'}, "Display level map", 0},
        {{':', 'D'}, "Dump character to file", 0},
        {{':'}, nullptr, -2},
        {{':', '?'}, nullptr, -2},
        {{':', '?', 'k'}, "Display keybindings", 0},
        {{':', '?', 'v'}, "Display game options", 0},
        {{':', 'S'}, "Save game", 0},
        {{'w'}, nullptr, -2},
        {{'w', '7'}, "Walk northwest", 0},
        {{'w', '5'}, nullptr, -1},
        {{':', 'x'}, nullptr, -1},
        {{':', '?', 'x'}, nullptr, -1},
        {{':', 0}, nullptr, -1},
        {{0}, nullptr, -1},
        {{28}, nullptr, -1},
        {{31}, nullptr, -1},
        {{200}, nullptr, -1},
        {{0xFFFF}, nullptr, -1},
        {{F(4)}, nullptr, -1},
        {{'x'}, nullptr, -1},
        {{'R'}, "Rest until healed or for a number of turns", 0},
        {{'_'}, "Travel to a location", 0},
        {{'X'}, "Explore the level", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "first key " << c.typed[0] << ", " << c.typed.size() << " keys");
        // The second argument is the index of the last key typed, not their number: 2 for ':',
        // '?', 'k'.
        int r = check_cmdtable(c.typed.data(), static_cast<int>(c.typed.size()) - 1);
        if (!c.text) {
            EXPECT_EQ(r, c.result);
            continue;
        }
        ASSERT_GE(r, 0);
        // The index of a row changes with the sort order, so the row is recognised by its text and
        // the number of its keys.
        EXPECT_STREQ(cmdtable[r].text, c.text);
        EXPECT_EQ(key_count(cmdtable[r]), static_cast<int>(c.typed.size()));
    }
}

// Valid indexes run from 0 to CMD_MAXKEYS - 1. CMD_MAXKEYS itself is refused although this array
// has room for it, because that place belongs to the closing 0.
TEST(CommandTable, CheckRefusesAnIndexOutsideTheSequence)
{
    uint16_t keys[CMD_MAXKEYS + 1] = {':', '?', 'k'};
    EXPECT_EQ(check_cmdtable(keys, -1), -1);
    EXPECT_EQ(check_cmdtable(keys, CMD_MAXKEYS), -1);
    EXPECT_EQ(check_cmdtable(nullptr, 0), -1);
}

TEST(CommandTable, SortsByDescription)
{
    // The option has to be set before init_cmdtable runs, since it picks the order: 0 sorts by
    // description, 1 by keys.
    CONFIGVARS.CMDSORT = 0;
    init_cmdtable();
    ASSERT_EQ(row_count(), CMD_ROWS);
    for (int r = 1; r < CMD_ROWS; r++)
        EXPECT_LE(std::strcmp(cmdtable[r - 1].text, cmdtable[r].text), 0) << r;
    // Byte order: upper case before lower case, and the table's first word decides.
    EXPECT_STREQ(cmdtable[0].text, "Apply quickskill number 0");
    EXPECT_STREQ(cmdtable[CMD_ROWS - 1].text, "Walk west");
    // Both texts share "Cheat: ", so the 'I' of "Identify" against the 'L' of "Light" decides.
    EXPECT_LT(find_row("Cheat: Identify item", {9}), find_row("Cheat: Light on", {12}));
}

TEST(CommandTable, SortsByKeys)
{
    CONFIGVARS.CMDSORT = 1;
    init_cmdtable();
    ASSERT_EQ(row_count(), CMD_ROWS);
    for (int r = 1; r < CMD_ROWS; r++)
        EXPECT_LE(compare_cmd_key(&cmdtable[r - 1], &cmdtable[r]), 0) << r;
    int last_digit = find_row("Move northeast", {'9'});
    int first_colon = find_row("Apply quickskill number 0", {':', '0'});
    ASSERT_GE(last_digit, 0);
    ASSERT_GE(first_colon, 0);
    // In ASCII ':' is 58, right after '9' at 57, so the colon sequences follow the digits.
    EXPECT_LT(last_digit, first_colon);
    // Among the colon rows the second key decides, and '0' is the lowest in use, so the row just
    // before has to begin with some other key.
    EXPECT_EQ(cmdtable[first_colon].keys[0], ':');
    EXPECT_NE(cmdtable[first_colon - 1].keys[0], ':');
    EXPECT_LT(find_row("Quit without saving", {'Q'}), find_row("Equip items/View equipment", {'q'}));
    EXPECT_LT(find_row("Display keybindings", {':', '?', 'k'}), find_row("Display manual", {':', '?', 'm'}));
    // Function keys come after every character.
    EXPECT_EQ(cmdtable[CMD_ROWS - 1].keys[0], F(10));
    // Control keys come first.
    EXPECT_EQ(cmdtable[0].keys[0], 9);
}

// Sequences that differ only in the fifth key rank equal, as 1 2 3 4 5 and 1 2 3 4 6 do. A short
// sequence comes before its own extension because its closing 0 is the lower value. Keys compare
// unsigned: as a signed 16-bit value 0xFFFF would be -1 and lose to 1.
TEST(CommandTable, KeyComparisonLooksAtFourKeysAsUnsigned)
{
    struct Case {
        Tcmd a, b;
        int sign;
    };
    const Case cases[] = {
        {{"", {'a'}, nullptr}, {"", {'b'}, nullptr}, -1},
        {{"", {':', 'b'}, nullptr}, {"", {':', 'a'}, nullptr}, 1},
        {{"", {':'}, nullptr}, {"", {':', 'a'}, nullptr}, -1},
        {{"", {1, 2, 3, 4, 5}, nullptr}, {"", {1, 2, 3, 4, 6}, nullptr}, 0},
        {{"", {0xFFFF}, nullptr}, {"", {1}, nullptr}, 1},
        {{"", {F(1)}, nullptr}, {"", {'z'}, nullptr}, 1},
    };
    for (const Case &c : cases) {
        int r = compare_cmd_key(&c.a, &c.b);
        // Only the sign is compared, so a case need not state how far apart its keys are.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a.keys[0] << " vs " << c.b.keys[0];
    }
    // Here the size counts as well: the result is the plain difference, 65535 - 1 = 65534, which a
    // signed 16-bit result could not hold.
    EXPECT_EQ(compare_cmd_key(&cases[4].a, &cases[4].b), 0xFFFF - 1);
}

// 'Z' is 90 and 'a' is 97 in ASCII, so "Zap" comes before "apply". The keys play no part: two rows
// with the same text compare equal whatever their keys.
TEST(CommandTable, DescriptionComparisonIsCaseSensitive)
{
    Tcmd upper{"Zap", {'a'}, nullptr}, lower{"apply", {'a'}, nullptr}, same{"Zap", {'b'}, nullptr};
    EXPECT_LT(compare_cmd(&upper, &lower), 0);
    EXPECT_GT(compare_cmd(&lower, &upper), 0);
    EXPECT_EQ(compare_cmd(&upper, &same), 0);
}

// The handlers that answer on the message line, on a small level of floor.
class CommandHandlers : public testing::Test {
protected:
    level_type level{};

    void SetUp() override
    {
        ASSERT_TRUE(initlevel(&level, TER_FLOOR, 10, 5));
        // set_terrain takes x before y, while loc is indexed by row first, so the stairs up at (4,
        // 2) are loc[2][4].
        set_terrain(&level, 2, 2, TER_STAIRSDOWN);
        level.loc[2][2].state = STAIR_DOWN2;
        set_terrain(&level, 4, 2, TER_STAIRSUP);
        level.loc[2][4].state = STAIR_UP;
        // The handlers take no arguments and find the level through this global. It points into
        // the fixture, so it is good only while the test runs.
        c_level = &level;
        player.dungeon = 5;
        player.x = 1;
        player.y = 1;
    }

    void TearDown() override { freelevel(&level); }

    // An empty log gives an empty text here and -1 for the colour below, so a missing message
    // fails the comparison instead of following a null pointer.
    static std::string newest() { return msg.newest() ? msg.newest()->text : ""; }
    static int newest_colour() { return msg.newest() ? msg.newest()->colour : -1; }
};

TEST_F(CommandHandlers, Staircases)
{
    struct Case {
        void (*handler)();
        int x, y, dungeon;
        const char *text;
        int arrival;
    };
    // Without a temporary directory a level cannot be left: the staircase was taken, though.
    const char *const travel = "Unable to access temporary directory!";
    // The squares (50, 50) and (-1, 2) lie outside the 10 by 5 level and get the same answer as
    // bare floor. Stairs of the wrong direction count as floor too: going down on the stairs up at
    // (4, 2) starts digging.
    const Case cases[] = {
        {cmd_downstair, 2, 2, 5, travel, STAIR_DOWN2},
        {cmd_downstair, 4, 2, 5, "You start foolishly digging your way down...", 0},
        {cmd_downstair, 1, 1, 5, "You start foolishly digging your way down...", 0},
        // On the wilderness map every square may hold an entrance.
        {cmd_downstair, 1, 1, 0, travel, 0},
        {cmd_downstair, 50, 50, 5, "You start foolishly digging your way down...", 0},
        {cmd_upstair, 4, 2, 5, travel, STAIR_UP},
        {cmd_upstair, 2, 2, 5, "You jump very hard...", 0},
        {cmd_upstair, 4, 2, 0, travel, STAIR_UP},
        {cmd_upstair, -1, 2, 5, "You jump very hard...", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " in dungeon " << c.dungeon);
        player.x = static_cast<int16_t>(c.x);
        player.y = static_cast<int16_t>(c.y);
        player.dungeon = static_cast<int16_t>(c.dungeon);
        // Cleared before every call, since a value left by the previous case would be taken for
        // this handler's.
        player.arrival = 0;
        c.handler();
        EXPECT_EQ(newest(), c.text);
        EXPECT_EQ(player.arrival, c.arrival);
    }
}

TEST_F(CommandHandlers, HitPointsAndResistancePerBodyPart)
{
    // Six slots are filled but five are reported, so the last one, with 15/25 and resistance 6,
    // must not appear. Slot k holds 10 + k points of 20 + k and resistance k + 1; the body, slot
    // 3, therefore shows 13/23 and 4.
    for (int k = 0; k < 6; k++)
        player.hpslots[k] = {static_cast<int16_t>(10 + k), 0, static_cast<int16_t>(20 + k),
                             static_cast<int16_t>(k + 1), 0, {}};
    cmd_showhp();
    EXPECT_EQ(newest(), "Hp: head 10/20, left hand 11/21, right hand 12/22, body 13/23, legs 14/24.");
    EXPECT_EQ(newest_colour(), 14);
    cmd_showac();
    EXPECT_EQ(newest(), "Damage resistance: Head 1, Left hand 2, Right hand 3, Body 4, Legs 5.");
    EXPECT_EQ(newest_colour(), 14);
}

// Leaving search mode needs no skill, entering it does. The skill is added only after the refusal
// has been seen, because it stays with the player from then on.
TEST_F(CommandHandlers, SearchModeNeedsTheSkill)
{
    player.searchmode = 1;
    cmd_searchmode();
    EXPECT_EQ(player.searchmode, 0);
    EXPECT_EQ(newest(), "You won't be so attentive anymore.");
    cmd_searchmode();
    EXPECT_EQ(player.searchmode, 0);
    EXPECT_EQ(newest(), "Sorry, you don't have the skill.");
    skill_addnew(&player.skills, SKILLGROUP_GENERIC, SKG_SEARCHING, 1);
    cmd_searchmode();
    EXPECT_EQ(player.searchmode, 1);
    EXPECT_EQ(newest(), "You're now more observant.");
}

TEST_F(CommandHandlers, BillVersionAndCheatLight)
{
    cmd_checkbill();
    EXPECT_EQ(newest(), "You don't have any debts!");
    cmd_showversion();
    EXPECT_EQ(newest(), MORVANE_VERSTRING);
    EXPECT_EQ(newest_colour(), 15);

    CONFIGVARS.CHEAT = 0;
    cheat_light();
    EXPECT_EQ(player.light, 0);
    CONFIGVARS.CHEAT = 1;
    cheat_light();
    EXPECT_EQ(player.light, 15);
    // A light that is already on goes out, whatever its strength: 3 becomes 0 and is not raised to
    // 15.
    player.light = 3;
    cheat_light();
    EXPECT_EQ(player.light, 0);
}

} // namespace
