/*
 * Builds one small game and checks the character dump made from it, part by part. SetUp fills the
 * global player, quests, visit marks and messages around a hand-drawn map; each test then calls
 * dump_text, cuts parts out with part(), and compares them whole or, split by lines_of(), line by
 * line. Where wording depends on details the fixture does not fix, only the start of a line or a
 * word in it is checked. Nearly every expected text follows from a number in SetUp, so a change
 * there has to be carried into the tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "creatures/state/conditions.h"
#include "creatures/state/quest_log.h"
#include "items/items_testutil.h"
#include "player/dump.h"
#include "player/state/skills.h"
#include "random/dice.h"
#include "storage/config.h"
#include "storage/score.h"
#include "support/test_map.h"
#include "ui/message.h"
#include "world/state/level.h"

namespace {

using testmap::TestMap;

// A fixed moment, so that two dumps of the same game can be compared as strings and the score is
// worked out for the same time as the dump.
constexpr std::time_t WHEN = 1000000000;

// The part of the dump under a heading, up to the next heading; "" when there is no such part.
std::string part(const std::string &dump, const std::string &heading)
{
    // The leading newline ties the heading to the start of a line, and the dashes tell it from the
    // same word in running text: "Time" is looked for as "\nTime\n----\n".
    const std::string head = "\n" + heading + "\n" + std::string(heading.size(), '-') + "\n";
    const std::size_t at = dump.find(head);
    if (at == std::string::npos)
        return "";
    const std::size_t from = at + head.size();
    // A heading is a line followed by a line of dashes as long as it.
    std::size_t end = from;
    // Tries each blank line as the possible end of the part. It is the end only if the line after
    // it is underlined by as many dashes as it has characters; a blank line inside the part is
    // passed over.
    for (;;) {
        end = dump.find("\n\n", end);
        // No blank line is left, so this is the last part and it runs to the end of the dump.
        if (end == std::string::npos)
            return dump.substr(from);
        const std::size_t eol = dump.find('\n', end + 2);
        const std::size_t len = eol == std::string::npos ? 0 : eol - end - 2;
        // Without len > 0, two blank lines in a row would count as a heading, because comparing
        // zero characters with an empty string succeeds. The npos test comes first so that eol + 1
        // is never worked out from a failed search.
        if (eol != std::string::npos && dump.compare(eol + 1, len, std::string(len, '-')) == 0 && len > 0)
            return dump.substr(from, end + 1 - from);
        // Steps past both newlines, or the next search would find the same blank line again and
        // never end.
        end += 2;
    }
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline drops the newlines and yields no extra entry after the last one, so the number of
    // entries is the number of lines the tests count. Blank lines in between are kept as "".
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A small game of every kind of thing a dump tells: a character of some standing on a level
// of the first dungeon, hurt, carrying, equipped, in debt, on quests, with messages behind him.
class DumpTest : public ::testing::Test {
protected:
    // As a member it is built before SetUp runs, and anew for each test. The '@' puts the player
    // on (2, 1), the square named in the texts about his end.
    TestMap map{{"#######",
                 "#.@...#",
                 "#.....#",
                 "#######"}};

    void SetUp() override
    {
        items_setup();
        my_strcpy(player.name, "Tester", sizeof player.name);
        player.race = RACE_HUMAN;
        player.gender = GENDER_FEMALE;
        player.level = 3;
        // Level 4 needs 982, which gives the "282 more" in the character part.
        player.exp = 700;
        player.alignment = 6000;
        player.kills = 7;
        player.moves = 321;
        player.dungeons = 1;
        player.levels = 2;
        // The first two numbers show up as "52 (+2)": the value with its change added, then the
        // change.
        player.stats[STAT_STR] = {50, 2, 0, 0, 99};
        // A base of 20 gives 10 for the head, 15 for each hand, 20 for the body and 15 for the
        // legs, 75 in all.
        calculate_hp(player.hpslots, 20, RACE_HUMAN);
        player.hpslots[BP_LHAND].cur = 0;
        player.hpslots[BP_HEAD].ac = 1;
        player.equip[EQ_LEFTHAND].disabled = LIMB_DISABLED;
        // Summed only after the left hand went to 0, so it comes to 75 - 15 = 60 and the dump
        // shows 60/75. The maximum below is the sum of the unhurt parts.
        player.hp = calculate_totalhp(player.hpslots);
        player.maxhp = 75;
        player.sp = player.maxsp = 20;
        cond_add(&player.conditions, COND_HUNGRY, 0);
        cond_add(&player.conditions, COND_BURDENED, 0);
        skill_addnew(&player.skills, SKILLGROUP_WEAPON, SKW_SWORDS, 30);
        skill_addnew(&player.skills, SKILLGROUP_GENERIC, SKG_SEARCHING, 12);

        // The link between item and slot is set by hand on both sides: the node names its slot,
        // which marks it in the pack, and the slot points at the node, which fills its line in the
        // equipment. The node stays in the inventory list.
        invnode *dagger = inv_additem(&player.inv, CAT_ONEHANDED, WEAPON_DAGGER, 1, MATERIAL_IRON);
        dagger->slot = EQ_RIGHTHAND;
        player.equip[EQ_RIGHTHAND].item = dagger;
        player.equip[EQ_RIGHTHAND].used = 1;
        invnode *bag = inv_additem(&player.inv, CAT_CONTAINER, MISC_BAG, 1, -1); // ten gold coins inside
        inv_additem(bag->item.contents, CAT_ONEHANDED, WEAPON_TANTO, 1, MATERIAL_IRON);
        // Comes after the last item is in, the one in the bag included, so the weight is worked
        // out from the full load.
        inv_calcweight(&player.inv);
        player.debt = 123;

        _questlist *failed = quest_createnode(&player.quests);
        failed->quest = QUEST_RETURNOSKARIN;
        failed->dungeon = ENTRANCE_SANTHEL;
        failed->level = 1;
        // Taken and failed but not completed: the dump still lists it under way, with the remark
        // that it cannot be completed.
        failed->flags = QUEST_TAKEN | QUEST_FAILED;
        my_strcpy(failed->givername, "Oskarin", sizeof failed->givername);
        _questlist *done = quest_createnode(&player.quests);
        done->quest = QUEST_KILLVORNICK;
        done->dungeon = ENTRANCE_SANTHEL;
        done->level = 1;
        // The completed flag moves this one to the solved quests, where the numbering starts again
        // at 1.
        done->flags = QUEST_TAKEN | QUEST_COMPLETED | QUEST_REWARDED;
        my_strcpy(done->givername, "Vornick", sizeof done->givername);

        dungeonlist[ENTRANCE_TESTHOLE].flags |= DLEV_VISITED;
        // Levels count from 0 here, so index 1 is shown as "level 2". The top level needs no mark,
        // as the character stands on it.
        Testhole[1].flags |= DLEV_VISITED;

        // The full stop belongs to the stored text; the dump is expected to leave it off after the
        // cause of death.
        my_strcpy(player_killer, "a nasty rolling boulder.", sizeof player_killer);
        // Has to be set before the messages are sent: the second "message 35" is then folded into
        // the first as "(x2)", which makes 36 entries out of 37 messages.
        CONFIGVARS.COMPACTMSG = 1;
        for (int k = 1; k <= 35; k++)
            msg.newmsg(("message " + std::to_string(k)).c_str(), C_WHITE);
        msg.newmsg("message 35", C_WHITE);
        // A hex escape swallows every hex digit after it. This works because 'r' and the space are
        // none; a word starting with a letter from a to f would have to be split off into its own
        // literal.
        msg.newmsg("a \x01red\x07 word", C_WHITE);

        // The player sees his row; the row below is remembered; the rest was never seen.
        map.creature(5, 1, RACE_ORC);
        for (int x = 0; x < 7; x++) {
            map.at(x, 1).flags |= SQ_KNOWN | SQ_INVIEW | SQ_LIT;
            map.at(x, 2).flags |= SQ_KNOWN;
        }
    }
};

TEST_F(DumpTest, HasEveryPartInItsOrder)
{
    const std::string dump = dump_text(map.level, DUMP_DEATH, WHEN);
    const char *const parts[] = {"Character", "The end",   "Time",  "Attributes", "Body",
                                 "Conditions", "Skills",   "Equipment", "Pack",  "Money",
                                 "Quests",     "Places visited", "Kills", "Last messages", "The map around you"};
    std::size_t last = 0;
    for (const char *p : parts) {
        const std::size_t at = dump.find(std::string("\n") + p + "\n" + std::string(std::strlen(p), '-') + "\n");
        // Stops the test at the first missing part, so its failure is not followed by misleading
        // ones about the order.
        ASSERT_NE(at, std::string::npos) << p;
        EXPECT_GT(at, last) << p;
        last = at;
    }
    // rfind with position 0 can match only at the very start, so this asks whether the dump begins
    // with the version line.
    EXPECT_EQ(dump.rfind(std::string(MORVANE_VERSTRING) + "\n", 0), 0u);
    EXPECT_NE(dump.find("\nCharacter dump of Tester, written "), std::string::npos);
    EXPECT_NE(dump.find(" at the character's death.\n"), std::string::npos);
    // Plain printable ASCII and newlines only. The message with colour bytes from SetUp makes this
    // a real check.
    for (const char c : dump)
        EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 127)) << static_cast<int>(c);
}

TEST_F(DumpTest, TellsTheCharacterAndHisEnd)
{
    const std::string dump = dump_text(map.level, DUMP_DEATH, WHEN);
    EXPECT_EQ(part(dump, "Character"), "Name:        Tester\n"
                                       "Title:       the adventurer\n"
                                       "Race:        human\n"
                                       "Gender:      female\n"
                                       "Level:       3\n"
                                       "Experience:  700 (level 4 needs 282 more)\n"
                                       "Alignment:   exactly neutral (6000)\n"
                                       "Tactic:      Normal\n");
    Tscore rec;
    // The expected score is computed from the same player and time instead of being written out,
    // so a change in scoring does not break this test.
    score_fromplayer(rec, static_cast<uint32_t>(WHEN));
    EXPECT_EQ(part(dump, "The end"), "Cause of death: a nasty rolling boulder\n"
                                     "Died in Very primitive dungeon Lvl:1 Top, on square (2, 1).\n"
                                     "Score: " + std::to_string(rec.score) + "\n");
    EXPECT_EQ(part(dump, "Time"), "Time is 12:00, 11th of Sundance in the year of 1250 (summer).\n"
                                  "You've been adventuring 0 minutes measured in Morvane time.\n"
                                  "Moves: 321\n");
    EXPECT_EQ(part(dump, "Kills"), "Creatures killed: 7\n");
}

TEST_F(DumpTest, TheEndOfEachOccasion)
{
    const struct {
        dump_occasion occasion;
        bool cheater;
        const char *written;
        const char *end;
    } cases[] = {
        {DUMP_ASKED, false, " during play.",
         "Still adventuring in Very primitive dungeon Lvl:1 Top, on square (2, 1).\n"},
        {DUMP_QUIT, false, " when the game was quit.",
         "Quit in Very primitive dungeon Lvl:1 Top, on square (2, 1).\nThe game was not saved.\n"
         "Quitting gives no score.\n"},
        {DUMP_QUIT_SAVED, false, " when the game was saved and quit.",
         "Quit in Very primitive dungeon Lvl:1 Top, on square (2, 1).\n"
         "The game was saved and can be taken up again.\nQuitting gives no score.\n"},
        {DUMP_DEATH, true, " at the character's death.",
         "Cause of death: a nasty rolling boulder\nDied in Very primitive dungeon Lvl:1 Top, on square (2, 1).\n"
         "Cheat mode was on: no score.\n"},
    };
    for (const auto &c : cases) {
        // Set for every row because it is a global: the death with cheating on must show the
        // no-score line in place of the score.
        GAME_CHEATER = c.cheater;
        const std::string dump = dump_text(map.level, c.occasion, WHEN);
        EXPECT_NE(dump.find(std::string(c.written) + "\n"), std::string::npos) << c.written;
        EXPECT_EQ(part(dump, "The end"), c.end);
    }
}

TEST_F(DumpTest, TellsTheBodyAndWhatItKnows)
{
    const std::string dump = dump_text(map.level, DUMP_DEATH, WHEN);
    const std::vector<std::string> attributes = lines_of(part(dump, "Attributes"));
    ASSERT_EQ(attributes.size(), 7u);
    EXPECT_EQ(attributes[0], "Strength      52 (+2)          Toughness     50");
    EXPECT_EQ(attributes[4], "Speed         100");
    EXPECT_EQ(attributes[5], "Hit points    60/75            Spell points  20/20");
    EXPECT_EQ(attributes[6].rfind("Carrying      ", 0), 0u);

    const std::vector<std::string> body = lines_of(part(dump, "Body"));
    // Five body parts and the line that explains the resistance letters. The sizes are asserted
    // before indexing, since a shorter list would be read past its end.
    ASSERT_EQ(body.size(), 6u);
    EXPECT_EQ(body[0], "head         Hp  10/10   Ac   1   F000 P000 C000 E000 W000 A000  Condition OK!");
    EXPECT_EQ(body[1], "left hand    Hp   0/15   Ac   0   F000 P000 C000 E000 W000 A000  Not usable!");
    EXPECT_EQ(body[3], "body         Hp  20/20   Ac   0   F000 P000 C000 E000 W000 A000  Condition OK!");
    EXPECT_EQ(body[5], "Resistances: F fire, P poison, C cold, E electricity, W water, A acid.");

    EXPECT_EQ(part(dump, "Conditions"), "Burdened, Hungry.\n");
    EXPECT_EQ(part(dump, "Skills"), "Weapon skills\n"
                                    "  Swords                    30% of 100% (promising), automatic\n"
                                    "Generic skills\n"
                                    "  Searching                 12% of 100% (beginner)\n"
                                    "Magic skills\n"
                                    "  None.\n");
}

TEST_F(DumpTest, TellsWhatIsWornAndCarried)
{
    const std::string dump = dump_text(map.level, DUMP_DEATH, WHEN);
    const std::vector<std::string> equipment = lines_of(part(dump, "Equipment"));
    // One line per slot in slot order, so the EQ_ constants serve directly as line numbers.
    ASSERT_EQ(equipment.size(), 17u);
    EXPECT_EQ(equipment[EQ_HEAD], "  A) head       : no item");
    EXPECT_EQ(equipment[EQ_LEFTHAND], " !E) left hand   broken or unusable!");
    EXPECT_EQ(equipment[EQ_RIGHTHAND].rfind("  F) right hand : a ", 0), 0u) << equipment[EQ_RIGHTHAND];
    EXPECT_NE(equipment[EQ_RIGHTHAND].find("iron dagger"), std::string::npos) << equipment[EQ_RIGHTHAND];

    // By category, the equipped dagger marked, the bag's contents below it, one step in.
    const std::vector<std::string> pack = lines_of(part(dump, "Pack"));
    // Two category headings, the dagger, the bag, and the tanto and gold inside the bag. The
    // contents are told from the rest by their deeper indent, six spaces against two.
    ASSERT_EQ(pack.size(), 6u) << part(dump, "Pack");
    EXPECT_EQ(pack[0], "One handed weapons ('(')");
    EXPECT_EQ(pack[1].rfind("  [right hand] a ", 0), 0u) << pack[1];
    EXPECT_EQ(pack[2].rfind("Containers (", 0), 0u) << pack[2];
    EXPECT_EQ(pack[3].rfind("  a ", 0), 0u) << pack[3];
    EXPECT_NE(pack[3].find("bag"), std::string::npos) << pack[3];
    EXPECT_EQ(pack[4].rfind("      a ", 0), 0u) << pack[4];
    EXPECT_NE(pack[4].find("iron tanto"), std::string::npos) << pack[4];
    EXPECT_EQ(pack[5].rfind("      a pile of 10 gold coins", 0), 0u) << pack[5];

    // The money is the ten coins lying in the bag, so containers are counted too. The debt of 123
    // comes out as 12 gold and 3 copper, ten copper to the gold.
    EXPECT_EQ(part(dump, "Money"), "10 gold, 0 silver and 0 copper.\nYour bill: 12 gold, 0 silver and 3 copper.\n");
}

TEST_F(DumpTest, TellsQuestsPlacesMessagesAndTheMap)
{
    const std::string dump = dump_text(map.level, DUMP_DEATH, WHEN);
    EXPECT_EQ(part(dump, "Quests"),
              "Under way:\n"
              "   1. Return Oskarin to his own realm. (It cannot be completed: the giver died.)\n"
              "      Given at Santhel level 1 by Oskarin\n"
              "Solved:\n"
              "   1. You have ruthlessly killed Vornick.\n"
              "      It was given by Vornick at Santhel level 1.\n");
    // The level the character stands on counts as visited, and so does the town of the start.
    // The first dungeon lies beyond the wilderness, which keeps no mark of its own.
    EXPECT_EQ(part(dump, "Places visited"), "Dungeons entered: 1, levels entered: 2.\n"
                                            "Salmorrian mountains\n"
                                            "Very primitive dungeon: Top, level 2\n"
                                            "Santhel: Town\n");

    // The last 30 of the 36 messages, repeats counted, colour bytes left out.
    const std::vector<std::string> said = lines_of(part(dump, "Last messages"));
    ASSERT_EQ(said.size(), 30u);
    EXPECT_EQ(said[0], " 1: message 7");
    EXPECT_EQ(said[28], "29: message 35 (x2)");
    EXPECT_EQ(said[29], "30: a red word");

    // The map window: the row in view with the orc on it, the row remembered, nothing more.
    EXPECT_EQ(part(dump, "The map around you"), "\n"
                                                "#.@..o#\n"
                                                "#.....#\n");
}

TEST_F(DumpTest, ThePlacesOfAGameThatNeverLeftTheTown)
{
    // Clears the marks SetUp made, which would otherwise list the dungeon here as well. The counts
    // in the first line stay at 1 and 2, as they come from the player's own fields.
    dungeon_forgetvisits();
    map.town();
    EXPECT_EQ(part(dump_text(map.level, DUMP_DEATH, WHEN), "Places visited"),
              "Dungeons entered: 1, levels entered: 2.\nSanthel: Town\n");
    // Outside, the wilderness counts as soon as the character stands in it.
    map.wilderness();
    EXPECT_EQ(part(dump_text(map.level, DUMP_DEATH, WHEN), "Places visited"),
              "Dungeons entered: 1, levels entered: 2.\nSalmorrian mountains\nSanthel: Town\n");
}

TEST_F(DumpTest, AskingForADumpLeavesTheGameAsItWas)
{
    // Notes the first draw after seed 5, then seeds again. If making the dump used up a single
    // random number, the draw after it would be the second of the series.
    RC4RandomSetSeed(5);
    const int first = RANDU(60000);
    RC4RandomSetSeed(5);
    const std::string dump = dump_text(map.level, DUMP_ASKED, WHEN);
    EXPECT_EQ(RANDU(60000), first);
    // A second dump equal to the first shows that writing one changes nothing that a dump tells.
    EXPECT_EQ(dump_text(map.level, DUMP_ASKED, WHEN), dump);
}

} // namespace
