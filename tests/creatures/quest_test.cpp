// Quests from the offer in conversation to the reward, the log's rules and its stored form;
// the conversation screen; the special characters' own doings.
#include <gtest/gtest.h>

#include "core/base/hooks.h"
#include "support/ever_shown.h"
#include "support/said.h"
#include "ui/curses_fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/behaviour.h"
#include "creatures/quest.h"
#include "creatures/state/conditions.h"
#include "creatures/state/races.h"
#include "creatures/talk.h"
#include "creatures/uniques.h"
#include "player/actions.h"
#include "player/experience.h"
#include "random/dice.h"
#include "support/test_map.h"
#include "ui/message.h"

namespace {

using testmap::TestMap;

// Counts the whole log from its oldest entry, so a test that expects 0 must ask before anything
// else has spoken.
int messages()
{
    int n = 0;
    for (const _msgnode *m = msg.oldest(); m; m = m->next)
        n++;
    return n;
}

// The only floor is row 1, with the player at x = 1 and free squares at x = 2 to 5; special()
// relies on this and places on row 1.
const std::vector<std::string> ROOM = {
    "#######",
    "#@....#",
    "#######",
};

// A special character as the game makes it: identity from its row, its own id.
_levmonster &special(TestMap &map, int x, int number, uint32_t id)
{
    // The name is left unknown unless the row in npc_list says otherwise; a test that needs it
    // known sets ST_NAMEKNOWN itself. The square is put in view, since a giver out of sight would
    // be logged as "something".
    _levmonster &m = map.creature(x, 1);
    m.info = npc_list[number];
    m.special = static_cast<uint32_t>(number);
    m.id = id;
    map.at(x, 1).flags |= SQ_INVIEW;
    return m;
}

} // namespace

TEST(QuestLog, AvailabilityOffersAndCodes)
{
    TestMap map(ROOM);
    _levmonster &vornick = special(map, 2, SPECIAL_VORNICK, 70001);
    vornick.info.status |= ST_NAMEKNOWN;
    _levmonster &oskarin = special(map, 3, SPECIAL_OSKARIN, 70002);
    _levmonster &plain = map.creature(4, 1);
    // The log functions work on whichever list they are given, so this test keeps its own and
    // leaves player.quests alone.
    _questlist *log = nullptr;
    EXPECT_EQ(quest_nextavail(log, &vornick), QUEST_KILLVORNICK);
    EXPECT_EQ(quest_nextavail(log, &oskarin), QUEST_RETURNOSKARIN);
    EXPECT_EQ(quest_nextavail(log, &plain), -1);
    // The codes seen in this test are 0 for a quest that can be taken, 2 for one already in the
    // log, 3 for one completed, and 10 when the giver is missing or the quest number is unknown.
    EXPECT_EQ(quest_isavailable(log, QUEST_KILLVORNICK), 0);
    EXPECT_EQ(quest_add(&log, nullptr, QUEST_KILLVORNICK), 10);
    EXPECT_EQ(quest_add(&log, &vornick, 7), 10);
    EXPECT_EQ(quest_add(&log, &vornick, QUEST_KILLVORNICK), 0);
    EXPECT_TRUE(said("You are now involved in a quest: Ruthlessly terminate Vornick!"));
    EXPECT_EQ(quest_add(&log, &vornick, QUEST_KILLVORNICK), 2);
    EXPECT_EQ(quest_isavailable(log, QUEST_KILLVORNICK), 2);
    EXPECT_EQ(quest_nextavail(log, &vornick), -1);
    EXPECT_EQ(quest_unfinished(log, &vornick), QUEST_KILLVORNICK);
    // An entry counts only for the character who gave it, so Oskarin has nothing unfinished here.
    EXPECT_EQ(quest_unfinished(log, &oskarin), -1);
    ASSERT_NE(log, nullptr);
    // The log keeps only the low 16 bits of the id: 70001 becomes 70001 - 65536 = 4465.
    EXPECT_EQ(log->giverid, 70001 & 0xFFFF);
    EXPECT_EQ(log->dungeon, player.dungeon);
    EXPECT_EQ(log->level, player.dlevel);
    EXPECT_EQ(log->flags, QUEST_TAKEN);
    EXPECT_STREQ(log->givername, "Vornick") << "the name only, no capital added";
    EXPECT_EQ(quest_add(&log, &oskarin, QUEST_RETURNOSKARIN), 0);
    EXPECT_EQ(log->quest, QUEST_RETURNOSKARIN) << "new entries go to the front";
    // Deleting removes the front entry and moves the head back to Vornick's quest, which the
    // checks below go on using.
    EXPECT_TRUE(quest_delete(&log, QUEST_RETURNOSKARIN));
    EXPECT_FALSE(quest_delete(&log, QUEST_RETURNOSKARIN));
    quest_complete(&log, QUEST_KILLVORNICK);
    EXPECT_EQ(quest_isavailable(log, QUEST_KILLVORNICK), 3);
    EXPECT_EQ(quest_unfinished(log, &vornick), -1);
    EXPECT_STREQ(quest_showname(QUEST_END), "Illegal quest name!");
    quest_removeall(&log);
    EXPECT_EQ(log, nullptr);
}

TEST(QuestLog, TheGiversDeathFailsWhatIsNotCompleted)
{
    TestMap map(ROOM);
    _levmonster &oskarin = special(map, 3, SPECIAL_OSKARIN, 5);
    ASSERT_EQ(quest_add(&player.quests, &oskarin, QUEST_RETURNOSKARIN), 0);
    // The quest of the other kind: killing its victim completes nothing.
    _levmonster &merilda = special(map, 4, SPECIAL_MERILDA, 6);
    // Merilda is killed while a quest to return someone is open, so the entry must stay as it was.
    quest_checkkill(&player.quests, &merilda);
    EXPECT_FALSE(player.quests->flags & QUEST_COMPLETED);
    // The owner's death marks the entry as failed but leaves it in the log, which is why it can
    // still be read below.
    EXPECT_TRUE(quest_ownerdied(&player.quests, &oskarin));
    EXPECT_TRUE(player.quests->flags & QUEST_FAILED);
    EXPECT_TRUE(said("Quest \"Return Oskarin to his own realm\" cannot be completed since the owner has just died.\n"));
    EXPECT_EQ(quest_unfinished(player.quests, &oskarin), QUEST_RETURNOSKARIN) << "a failed quest is still unfinished";
}

TEST(QuestLog, TheStoredFiftyBytes)
{
    _questlist q{};
    q.quest = 1;
    q.giverid = 0x1234;
    q.dungeon = 5;
    q.level = 0x0102;
    q.flags = QUEST_TAKEN | QUEST_COMPLETED;
    my_strcpy(q.givername, "Vornick", sizeof q.givername);
    uint8_t buf[QUEST_RECORD_SIZE];
    ASSERT_TRUE(questnode_encode(q, buf, sizeof buf));
    // Five numbers of two bytes, low byte first, are followed by the name: 0x1234 becomes 34 12,
    // and the two flags together make 3. The 18 bytes compared are these ten and the eight of
    // "Vornick" with its closing zero.
    const uint8_t head[] = {1, 0, 0x34, 0x12, 5, 0, 2, 1, 3, 0, 'V', 'o', 'r', 'n', 'i', 'c', 'k', 0};
    EXPECT_EQ(std::memcmp(buf, head, sizeof head), 0);
    EXPECT_FALSE(questnode_encode(q, buf, sizeof buf - 1));
    // Forty bytes from offset 10 fill the record to its end and leave no zero. Decoding must then
    // cut the name to 39 characters and close it.
    std::memset(buf + 10, 'x', 40); // a name without its end
    _questlist back{};
    ASSERT_TRUE(questnode_decode(buf, sizeof buf, back));
    EXPECT_EQ(back.giverid, 0x1234);
    EXPECT_EQ(std::strlen(back.givername), 39u);
    // One byte too many is refused just as one too few is when encoding; the size must match
    // exactly.
    EXPECT_FALSE(questnode_decode(buf, sizeof buf + 1, back));
}

TEST(Specials, RemarksOfVornickAndOskarinAndTheFatalMeal)
{
    TestMap map(ROOM);
    // With each square reported as seen, no remark can go missing because its speaker is out of
    // sight.
    game_hooks.sees_square = [](const level_type *, int, int) { return true; };
    _levmonster &vornick = special(map, 2, SPECIAL_VORNICK, 1);
    _levmonster &kestrand = special(map, 3, SPECIAL_KESTRAND, 2);
    initdice(9);
    // Kestrand has to go first: the check for silence counts the whole log, which Vornick's
    // remarks would fill.
    for (int k = 0; k < 1000; k++)
        act_specialmonster(&kestrand, map.level);
    EXPECT_EQ(messages(), 0);
    // Remarks come by chance, hence the many turns and a check that asks only for more than none.
    // Everything in the log must be one of his known lines.
    for (int k = 0; k < 1000; k++)
        act_specialmonster(&vornick, map.level);
    int remarks = 0;
    for (const _msgnode *m = msg.oldest(); m; m = m->next) {
        bool known = false;
        for (const char *r : msg_vornick)
            known |= std::strcmp(m->text, r) == 0;
        EXPECT_TRUE(known) << m->text;
        remarks++;
    }
    EXPECT_GT(remarks, 0);
    // The hooks are shared by all tests, so this one is put back before the test ends.
    game_hooks.sees_square = nullptr;

    // The harmless meal comes first, because the second one kills the player and would hide its
    // result.
    eat_specialmonster(map.level, 2);
    EXPECT_EQ(player.alive, 1);
    eat_specialmonster(map.level, 1);
    EXPECT_EQ(player.alive, 0);
    EXPECT_STREQ(player_killer, "eating a very unstable meal");
    EXPECT_NE(cond_check(player.conditions, COND_DEAD), 0);
    EXPECT_TRUE(said("... you crash."));
}

// Prepares the game tables before a talk and the experience table before a reward is paid. Sight
// is forced on for each test and switched off again in TearDown(), since the hook outlives the
// fixture.
class TalkTest : public CursesTest {
protected:
    void SetUp() override
    {
        CursesTest::SetUp();
        init_tables();
        init_exptable();
        game_hooks.sees_square = [](const level_type *, int, int) { return true; };
    }
    void TearDown() override
    {
        game_hooks.sees_square = nullptr;
        CursesTest::TearDown();
    }
    // Serves as extra text when a check fails; the checks themselves read output().
    std::string screen()
    {
        std::string all;
        for (int r = 1; r <= 25; r++)
            all += row(r) + "\n";
        return all;
    }
};

TEST_F(TalkTest, AQuestFromTheOfferToTheReward)
{
    TestMap map(ROOM);
    _levmonster &vornick = special(map, 2, SPECIAL_VORNICK, 42);
    vornick.info.status |= ST_NAMEKNOWN;
    vornick.stat[STAT_SPD] = {100, 0, 0, 0, 180};
    // "Quest" is offered and accepted (Enter takes the default yes); asked again; a line of two
    // words; two empty lines end the talk.
    type("Quest\n\nquest\nhello world\n\n\n");
    // The whole conversation must be typed in advance, as this call returns only when the talk is
    // over.
    monster_talk(&vornick);
    const std::string text = output();
    EXPECT_TRUE(ever_shown(text, "Tester, you are now talking with Vornick.")) << screen();
    EXPECT_TRUE(ever_shown(text, "kill me"));
    EXPECT_TRUE(ever_shown(text, "Do you accept this quest (Y/n)?"));
    EXPECT_TRUE(ever_shown(text, "already gave you a quest"));
    EXPECT_TRUE(ever_shown(text, "Sorry, I know nothing about that."));
    EXPECT_TRUE(ever_shown(text, "To end talking, type"));
    ASSERT_NE(player.quests, nullptr);
    EXPECT_EQ(player.quests->quest, 1);
    EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_REDRAW);

    // The player kills him: completed and paid at once, once; his death fails nothing.
    const uint32_t before = player.exp;
    keys({' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}); // the level raises wait
    quest_checkkill(&player.quests, &vornick);
    // Spaces that the level raises did not use are dropped, so that they cannot answer a later
    // question.
    flushinp();
    EXPECT_EQ(player.exp - before, 1000u);
    EXPECT_TRUE(said("You gain 1000 exp for completing a quest."));
    // A second payment must change nothing: the entry already carries QUEST_REWARDED, and the gain
    // stays at 1000.
    quest_reward(&player.quests, 1);
    EXPECT_EQ(player.exp - before, 1000u);
    EXPECT_EQ(player.quests->flags, QUEST_TAKEN | QUEST_COMPLETED | QUEST_REWARDED);
    // The total and each body part are set to 0 so that monster_checkstat() finds him dead. He is
    // also the giver of the quest, but it is completed, so no message about failing it may appear.
    vornick.hp = 0;
    for (auto &part : vornick.hpslot)
        part.cur = 0;
    EXPECT_TRUE(monster_checkstat(&vornick, map.level));
    for (const _msgnode *m = msg.oldest(); m; m = m->next)
        EXPECT_EQ(std::strstr(m->text, "cannot be completed"), nullptr);
}

TEST_F(TalkTest, NamesGreetingsRefusalsAndThoseWhoDoNotTalk)
{
    TestMap map(ROOM);
    _levmonster &kestrand = special(map, 2, SPECIAL_KESTRAND, 7);
    type("HELLO\nname\nhello\nquest\nbye\n");
    monster_talk(&kestrand);
    const std::string text = output();
    // Not known by name yet: named as a sentence would begin, even in the middle of one.
    EXPECT_TRUE(ever_shown(text, "Tester, you are now talking with The ")) << screen();
    EXPECT_TRUE(ever_shown(text, "Nice to meet you Tester, my name is Kestrand."));
    EXPECT_TRUE(ever_shown(text, "My name is Kestrand."));
    EXPECT_TRUE(ever_shown(text, "Sorry, I don't have any quests for you. Maybe you should keep asking!"));
    // The name was not known when the talk began; the flag shows that hearing it in conversation
    // is remembered.
    EXPECT_TRUE(kestrand.info.status & ST_NAMEKNOWN);
    EXPECT_EQ(player.quests, nullptr);

    // A very long line of odd bytes is only a word nobody knows.
    std::string junk(600, 'x');
    junk[7] = '\x01';
    junk[100] = '\xff';
    // The "bye" must still be read as a line of its own after the long one, or the talk would not
    // end.
    type(junk + "\nbye\n");
    monster_talk(&kestrand);
    EXPECT_NE(output().find("Sorry, I know nothing about that."), std::string::npos);

    // No keys are queued for this call, so a hostile character has to refuse before any line is
    // asked for.
    kestrand.info.status |= ST_HOSTILE;
    monster_talk(&kestrand);
    EXPECT_TRUE(said("No response."));
    _levmonster &cat = map.creature(4, 1, 7);
    cat.info.flags |= RACE_ANIMAL;
    map.at(4, 1).flags |= SQ_INVIEW;
    my_strcpy(cat.info.name, "cat", sizeof cat.info.name);
    monster_talk(&cat);
    const char *n = msg.newest()->text;
    // The sound is picked at random, so any of the four is accepted.
    EXPECT_TRUE(!std::strcmp(n, "The cat grunts.") || !std::strcmp(n, "The cat squawks.") ||
                !std::strcmp(n, "The cat yodls.") || !std::strcmp(n, "The cat yarns."))
        << n;
}

TEST_F(TalkTest, TheTalkCommandFindsWhoStandsThere)
{
    TestMap map(ROOM);
    special(map, 2, SPECIAL_KESTRAND, 7);
    // The digits are directions from the player at (1, 1): 5 is his own square, 2 the wall below,
    // and 6 the square to the right, where Kestrand stands.
    keys({'5'});
    player_chat();
    EXPECT_TRUE(said("You chat deeply with yourself!"));
    keys({'2'});
    player_chat();
    EXPECT_TRUE(said("You mumble by yourself..."));
    keys({'x'});
    player_chat();
    EXPECT_TRUE(said("Not a valid direction!"));
    keys({'6'});
    // The direction key is queued ahead of the typed line because player_chat() asks for it before
    // the talk begins.
    type("bye\n");
    player_chat();
    EXPECT_NE(output().find("you are now talking with"), std::string::npos);
}
