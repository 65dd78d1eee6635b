/*
 * Checks the message line from three sides: the history list without a screen, the drawing on rows
 * 1 and 2 of a test terminal, and the page that lists old messages. Text enters through newmsg,
 * which only queues it, or through add, which also shows it. waiting() marks the first node not
 * yet shown, notice draws from there, update empties the rows, and redraw puts back what the
 * player had in view. Keys for a (more) or a pager are queued before the call that reads them,
 * since test and prompt run on one thread. Tests whose hook or interrupt question reaches the
 * message line from outside use the global msg, the others a local Message.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/colour.h"
#include "core/base/errors.h"
#include "core/base/hooks.h"
#include "storage/config.h"
#include "storage/directories.h"
#include "ui/curses_fixture.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/state/level.h"

namespace {

std::vector<std::string> history(const Message &m)
{
    // Copies the texts, oldest first, so a whole history can be compared with a list in one go.
    std::vector<std::string> out;
    for (const _msgnode *n = m.oldest(); n; n = n->next)
        out.push_back(n->text);
    return out;
}

using UiMessageQueue = ::testing::Test;

TEST_F(UiMessageQueue, CompactionMergesRepeatsAndShowsThemAgain)
{
    // A repeat adds no node: it raises times on the newest one and makes that node waiting again,
    // even though notice had already passed it.
    Message m;
    for (int i = 0; i < 3; i++) {
        m.newmsg("The door is locked.", 7);
        EXPECT_EQ(m.waiting(), m.newest()) << "arrival " << i;
        m.notice();
        EXPECT_EQ(m.waiting(), nullptr);
    }
    EXPECT_EQ(m.size(), 1);
    EXPECT_EQ(m.newest()->times, 3);

    // With compaction off the same three calls give three nodes with a count of 1 each. Nothing is
    // shown in between, so waiting stays at the first of them.
    CONFIGVARS.COMPACTMSG = 0;
    Message plain;
    for (int i = 0; i < 3; i++)
        plain.newmsg("The door is locked.", 7);
    EXPECT_EQ(plain.size(), 3);
    EXPECT_EQ(plain.newest()->times, 1);
    EXPECT_EQ(plain.waiting(), plain.oldest());
}

TEST_F(UiMessageQueue, HistoryKeepsTheSixtyNewest)
{
    // The 61st message pushes out "message 1", which was also the first one waiting, so the
    // waiting pointer has to move along with the removal.
    Message m;
    for (int i = 1; i <= 61; i++)
        m.vnewmsg(7, "message %d", i);
    EXPECT_EQ(m.size(), 60);
    EXPECT_STREQ(m.oldest()->text, "message 2");
    EXPECT_STREQ(m.newest()->text, "message 61");
    // The pending oldest went away: showing starts at its successor.
    EXPECT_EQ(m.waiting(), m.oldest());
    // Walks the links as well, so that size() and the real length of the list cannot drift apart
    // unnoticed.
    int n = 0;
    for (const _msgnode *p = m.oldest(); p; p = p->next)
        n++;
    EXPECT_EQ(n, 60);
}

TEST_F(UiMessageQueue, NodesCopyTextColourAndDelay)
{
    Message m;
    char scratch[32] = "first";
    m.setdelay(250);
    m.newmsg(scratch, 14);
    // Changing the caller's buffer after the call shows that the node holds its own copy of the
    // text.
    scratch[0] = 'F';
    EXPECT_STREQ(m.newest()->text, "first");
    EXPECT_EQ(m.newest()->colour, 14);
    EXPECT_EQ(m.newest()->delay, 250);
    EXPECT_EQ(m.newest()->times, 1);

    // Null and empty texts are not dropped: each is replaced by an error text in colour 25,
    // whatever colour was passed.
    m.newmsg(nullptr, 7);
    EXPECT_STREQ(m.newest()->text, "Null pointer passed to Message::newmsg()");
    EXPECT_EQ(m.newest()->colour, 25);
    m.newmsg("", 7);
    EXPECT_STREQ(m.newest()->text, "Zero length message passed to Message::newmsg()");
    EXPECT_EQ(m.newest()->colour, 25);
}

TEST_F(UiMessageQueue, DistanceMessagesDependOnTheSquareInView)
{
    static levelsquare rows[3][4];
    level_type level{};
    level.sizex = 4;
    level.sizey = 3;
    for (int y = 0; y < 3; y++)
        level.loc[y] = rows[y];
    // The squares are indexed row first, so this marks x 2, y 1 as the one square in view.
    rows[1][2].flags = SQ_INVIEW;

    // A square in view gives the seen text in colour 3, any other the heard text in colour 9. A
    // null seen text queues nothing and does not fall back to the heard one. No level, or a place
    // outside it, counts as out of view: with a size of 4 by 3, x 4 and y 3 are the first values
    // past the edge.
    struct Case {
        level_type *level;
        int x, y;
        const char *seen;
        const char *expect; // null: nothing queued
    } cases[] = {
        {&level, 2, 1, "You see it.", "You see it."},
        {&level, 1, 1, "You see it.", "You hear it."},
        {&level, 2, 1, nullptr, nullptr},
        {nullptr, 2, 1, "You see it.", "You hear it."},
        {&level, -1, 1, "You see it.", "You hear it."},
        {&level, 4, 1, "You see it.", "You hear it."},
        {&level, 2, 3, "You see it.", "You hear it."},
        {&level, 200, 200, "You see it.", "You hear it."},
    };
    for (const Case &c : cases) {
        Message m;
        m.add_dist(c.level, c.x, c.y, c.seen, 3, "You hear it.", 9);
        if (!c.expect) {
            EXPECT_EQ(m.size(), 0);
            continue;
        }
        ASSERT_EQ(m.size(), 1) << c.x << "," << c.y;
        EXPECT_STREQ(m.newest()->text, c.expect);
        EXPECT_EQ(m.newest()->colour, std::string(c.expect) == "You see it." ? 3 : 9);
    }

    Message m;
    // vnewdist takes its arguments the other way round from add_dist: both colours come first, and
    // the unseen colour and text stand before the seen ones. The third call is out of view with a
    // null unseen text, so two messages remain.
    m.vnewdist(&level, 2, 1, 9, 3, "Something clicks.", "The %s opens.", "gate");
    m.vnewdist(&level, 0, 0, 9, 3, "Something clicks.", "The %s opens.", "gate");
    m.vnewdist(&level, 0, 0, 9, 3, nullptr, "The %s opens.", "gate");
    EXPECT_EQ(history(m), (std::vector<std::string>{"The gate opens.", "Something clicks."}));
    EXPECT_EQ(m.oldest()->colour, 3);
    EXPECT_EQ(m.newest()->colour, 9);
}

using UiMessage = CursesTest;

TEST_F(UiMessage, NoticeFillsTwoRowsThenAsksForMore)
{
    Message m;
    // 15 words of five letters and a blank: 13 fit on row 1 (78 columns).
    std::string longtext;
    for (int i = 0; i < 15; i++)
        longtext += "word" + std::string(1, static_cast<char>('a' + i)) + " ";
    m.add(longtext.c_str(), 7);
    // 13 words of 6 columns make 78, and row() cuts the last blank.
    EXPECT_EQ(row(1).size(), 77u);
    EXPECT_EQ(row(2), "wordn wordo");
    EXPECT_FALSE(m.area_empty());

    // Row 2 takes words up to column 74; the next one asks (more) and starts again on row 1.
    keys({' '});
    // Row 2 already holds 12 columns, so this text starts in column 13 and "kappa" ends in column
    // 68. "lambda" would take columns 70 to 75, one past the limit, and so it is the word that
    // starts again on row 1.
    m.add("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu", 7);
    EXPECT_EQ(row(1), "lambda mu");
    EXPECT_EQ(row(2), "");
}

TEST_F(UiMessage, AnInterruptDuringAMoreIsAskedAloneAndTheMessageGoesOn)
{
    // The (more) reads a key; the interrupt question then shows a message of its own
    // while this one is half shown.
    std::string text;
    for (int i = 0; i < 15; i++)
        text += "word" + std::string(1, static_cast<char>('a' + i)) + " ";
    text += "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu";
    // "Queued before. " takes 15 columns, which leaves room for ten words on row 1, up to "wordj".
    // Row 2 then runs from "wordk" to "eta" in column 69, and "theta" would end in column 75, so
    // the (more) comes before it.
    msg.newmsg("Queued before.", 7);
    SIGINT_PENDING = 1;
    // The question takes the 'n' and the (more) takes the blank. In the other order the blank
    // would reach the question first.
    keys({'n', ' '});
    msg.add(text.c_str(), 7);
    EXPECT_EQ(row(1), "theta iota kappa lambda mu");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(msg.waiting(), nullptr);
    EXPECT_STREQ(msg.newest()->text, "Do you want to quit (y/N)?");
    // What was pending is shown once, all by the outer call.
    msg.newmsg("After.", 7);
    msg.notice();
    EXPECT_EQ(row(1), "theta iota kappa lambda mu After.");
}

// The redraw hook takes and returns nothing, so it leaves the two rows it drew here for the test
// to compare.
std::string redrawn_rows;
void redraw_message_line()
{
    // Starting from a blank screen means that what is read back below was drawn by redraw and is
    // not left over from before.
    my_clrscr();
    msg.redraw();
    redrawn_rows.clear();
    // Reads the cells directly, since row() is a protected member of the fixture. Rows and columns
    // count from 0 here.
    for (int y = 0; y < 2; y++) {
        std::string r;
        for (int x = 0; x < COLS; x++)
            r += static_cast<char>(mvwinch(stdscr, y, x) & A_CHARTEXT);
        r.erase(r.find_last_not_of(' ') + 1);
        redrawn_rows += r + "\n";
    }
}

TEST_F(UiMessage, ARedrawWhileAMoreWaitsShowsItsRowsAlsoAfterAnInterruptQuestion)
{
    std::string text;
    for (int i = 0; i < 15; i++)
        text += "word" + std::string(1, static_cast<char>('a' + i)) + " ";
    text += "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu";
    game_hooks.redraw = redraw_message_line;
    std::string plain;
    for (bool interrupt : {false, true}) {
        SCOPED_TRACE(interrupt ? "after a question" : "plain");
        // Empties the line the previous pass left, so both passes lay the text out from column 1
        // and their rows can be compared.
        msg.update();
        msg.newmsg("Queued before.", C_WHITE);
        SIGINT_PENDING = interrupt ? 1 : 0;
        // The resize to another size makes the key reader redraw the screen while the (more)
        // waits; resizeterm queues its resize key in front of the others.
        keys({' '});
        // The terminal starts with 25 rows, so going to 26 and then back to 25 is a real change of
        // size in each pass.
        resizeterm(interrupt ? 25 : 26, 80);
        // A key pushed later is read earlier, so the order becomes 'n' for the question, then the
        // resize key, then the blank for the (more).
        if (interrupt)
            keys({'n'});
        redrawn_rows.clear();
        msg.add(text.c_str(), C_WHITE);
        if (!interrupt) {
            plain = redrawn_rows;
            EXPECT_EQ(plain.rfind("Queued before. worda", 0), 0u) << plain;
            EXPECT_NE(plain.find("(more)\n"), std::string::npos) << plain;
        } else {
            // Equal rows mean the redraw restores the half-shown message with its (more), and
            // nothing of the question that came in between.
            EXPECT_EQ(redrawn_rows, plain);
        }
        EXPECT_EQ(row(1), "theta iota kappa lambda mu");
    }
    game_hooks.redraw = nullptr;
}

TEST_F(UiMessage, NoticeNeverLeavesTheMessageRows)
{
    Message m;
    my_puts(1, 3, "map row");
    keys({' ', ' ', ' ', ' '});
    // The text has a line feed, a control byte and a word of 300 letters, longer than both rows
    // together (160 columns). None of them may push the output onto row 3, where the map begins.
    m.add(("two\nlines\x01 " + std::string(300, 'x')).c_str(), 7);
    EXPECT_EQ(row(3), "map row");
    EXPECT_LE(my_gety(), 2);
}

TEST_F(UiMessage, ColourFollowsTheOption)
{
    Message m;
    m.add("Red", 9);
    EXPECT_EQ(colour_at(1, 1), 9);
    // Empties the line so that the next text starts in column 1 again, the cell whose colour is
    // read.
    m.update();
    CONFIGVARS.COLORMSG = 0;
    m.add("Plain", 9);
    EXPECT_EQ(colour_at(1, 1), 7);
}

TEST_F(UiMessage, UpdateClearsOnlyAFilledArea)
{
    Message m;
    // Written past the Message, so the area still counts as empty and update has nothing of its
    // own to clear.
    my_puts(1, 1, "keep");
    m.update();
    EXPECT_EQ(row(1), "keep");
    m.add("Hello", 7);
    EXPECT_EQ(row(1), "Hello");
    m.update();
    EXPECT_TRUE(m.area_empty());
    EXPECT_EQ(row(1), "");
}

TEST_F(UiMessage, QueuedMessagesAppearTogether)
{
    Message m;
    m.newmsg("One.", 7);
    m.newmsg("Two.", 7);
    EXPECT_EQ(row(1), "");
    m.notice();
    EXPECT_EQ(row(1), "One. Two.");
    m.update();
    m.newmsg("One.", 7);
    m.notice();
    EXPECT_EQ(row(1), "One.") << "a repeat is shown again";
}

TEST_F(UiMessage, ShowlastRedrawsTheNewestPlainly)
{
    Message m;
    m.showlast();
    EXPECT_EQ(row(1), "");
    m.newmsg("50% done", 3);
    // Both texts contain percent signs: newmsg and showlast must pass them on as they are and not
    // use them as a format.
    m.newmsg("It is %d", 12);
    m.notice();
    m.update();
    m.showlast();
    EXPECT_EQ(row(1), "It is %d");
    EXPECT_EQ(colour_at(1, 1), 12);
    m.update();
    EXPECT_EQ(row(1), "");
}

TEST_F(UiMessage, RedrawShowsTheLineAsThePlayerHadIt)
{
    Message m;
    m.newmsg("Waiting.", 7);
    m.redraw();
    EXPECT_EQ(row(1), ""); // nothing was shown yet: the notice will show it once
    m.notice();
    m.newmsg("Later.", 7);
    my_clrscr();
    // Only "Waiting." has been shown. "Later." is still queued, so redraw leaves it out and the
    // notice below adds it behind.
    m.redraw();
    EXPECT_EQ(row(1), "Waiting.");
    m.notice();
    EXPECT_EQ(row(1), "Waiting. Later.") << "the waiting one once, in place";

    // A line the player dismissed stays empty.
    m.update();
    my_clrscr();
    m.redraw();
    EXPECT_EQ(row(1), "");
    EXPECT_TRUE(m.area_empty());

    // After a (more) only the words shown since are on the line.
    std::string longtext;
    for (int i = 0; i < 15; i++)
        longtext += "word" + std::string(1, static_cast<char>('a' + i)) + " ";
    m.add(longtext.c_str(), 7);
    keys({' '});
    m.add("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu", 7);
    m.add("Next.", 3);
    my_clrscr();
    m.redraw();
    EXPECT_EQ(row(1), "lambda mu Next.");
    EXPECT_EQ(row(2), "");
    // "lambda mu " fills 10 columns, so "Next." begins in column 11 and must come back in its own
    // colour.
    EXPECT_EQ(colour_at(11, 1), 3);

    // A text shown whole by showlast comes back the same way, with what followed it.
    m.update();
    m.showlast();
    m.add("After.", 7);
    // Kept from before the clear, so the redraw is measured against what was really on the line.
    const std::string shown = row(1);
    my_clrscr();
    m.redraw();
    EXPECT_EQ(row(1), shown);
    EXPECT_EQ(shown, "Next. After.");
    m.add("Last.", 7);
    EXPECT_EQ(row(1), "Next. After. Last.") << "notice goes on where the redraw ended";
}

// Counts the calls of the hook that repaints what lies under the message rows.
int row2_draws;
void draw_under_row2()
{
    row2_draws++;
    // The hook leaves another colour and another cursor position behind, which lets the test see
    // that the caller's are put back after it.
    my_setcolor(4);
    my_puts(21, 2, "map");
}

TEST_F(UiMessage, ClearingTheSecondRowGivesItBackToTheMap)
{
    Message m;
    row2_draws = 0;
    game_hooks.under_messages = draw_under_row2;
    std::string longtext;
    for (int i = 0; i < 15; i++)
        longtext += "word" + std::string(1, static_cast<char>('a' + i)) + " ";
    m.add(longtext.c_str(), 7);
    EXPECT_TRUE(m.row2_used());
    // While a message occupies row 2 the hook must not run, or the map would be painted over the
    // text.
    EXPECT_EQ(row2_draws, 0);
    my_setcolor(9);
    m.update();
    EXPECT_FALSE(m.row2_used());
    EXPECT_EQ(row(2), "                    map");
    EXPECT_EQ(row2_draws, 1);
    // The caller's cursor and colour are as the clear left them.
    EXPECT_EQ(my_getx(), 1);
    EXPECT_EQ(my_gety(), 2);
    // Drawn at the current place in the current colour, so colour 9 in column 1 of row 2 shows
    // that both survived the hook.
    my_addch('x');
    EXPECT_EQ(colour_at(1, 2), 9);

    // A (more) that starts again on row 1 gives row 2 back as well.
    m.add(longtext.c_str(), 7);
    keys({' '});
    m.add("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu", 7);
    EXPECT_EQ(row(1), "lambda mu");
    EXPECT_EQ(row(2), "                    map");
    EXPECT_FALSE(m.row2_used());

    // A message whose blank falls on the last column of row 1 has the next one start on a
    // cleared row 2.
    m.update();
    // 73 letters, a blank and 5 more characters fill 79 columns, which puts the closing blank in
    // column 80. Row 2 is then taken at once: the "map" still standing there is wiped before any
    // word is written to it.
    m.add((std::string(73, 'a') + " bbbb.").c_str(), 7);
    EXPECT_EQ(row(1).size(), 79u);
    EXPECT_EQ(row(2), "");
    EXPECT_TRUE(m.row2_used());
    m.add("Next.", 7);
    EXPECT_EQ(row(2), "Next.");
    game_hooks.under_messages = nullptr;
}

TEST_F(UiMessage, AddwaitWaitsForAKey)
{
    Message m;
    keys({'x', ' '});
    m.addwait("Stop.", 7);
    // Unlike add, which leaves its text standing, addwait has emptied the area by the time it
    // returns.
    EXPECT_TRUE(m.area_empty());
}

// Gives each test a temporary directory of its own, named by the process id, and points
// FILE_STARTDIR at it, so the page file can be read back and removed afterwards.
class UiMessageHistory : public CursesTest {
protected:
    void SetUp() override
    {
        CursesTest::SetUp();
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        // Remembered before any test changes directory; TearDown goes back there.
        home = here;
        dir = std::filesystem::temp_directory_path() / ("morvane-ui-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "morvane");
        std::snprintf(FILE_STARTDIR, sizeof FILE_STARTDIR, "%s", dir.c_str());
    }
    void TearDown() override
    {
        // Leaves the temporary directory before deleting it, as it may be the current one by now.
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
        CursesTest::TearDown();
    }
    std::string page()
    {
        // Opened as binary because the colour bytes in the page are part of what is compared.
        std::ifstream f(dir / "morvane" / "textfile.tmp", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
    std::string home;
};

TEST_F(UiMessageHistory, PageListsEveryMessageWithItsCount)
{
    Message m;
    m.newmsg("Hello.", 7);
    m.newmsg("Ouch!", 9);
    m.newmsg("Ouch!", 9);
    m.newmsg("Ouch!", 9);
    keys({'q'});
    m.showall(chdir_totempdir());
    // Each control byte is a colour number for the text after it: 1 for the title, 2 for the
    // numbers, 7 for the messages. "Ouch!" was queued in colour 9 but is listed in 7 like the
    // rest, and its three arrivals make one entry with a count.
    EXPECT_EQ(page(), "\x01Previous messages\n\n\x02 1: \x07Hello.\n\x02 2: \x07Ouch! (x3)\n");
    EXPECT_EQ(row(1), "Previous messages");
    EXPECT_EQ(row(3), " 1: Hello.");
    EXPECT_EQ(colour_at(1, 1), 1);
    // Colour bytes take up no column: in " 1: Hello." the digit stands in column 2 and the "H" in
    // column 5.
    EXPECT_EQ(colour_at(2, 3), 2);
    EXPECT_EQ(colour_at(5, 3), 7);
}

TEST_F(UiMessageHistory, EmptyHistorySaysSo)
{
    Message m;
    keys({'q'});
    m.showall(chdir_totempdir());
    // The notice about the empty buffer goes into the history itself, and the page then lists it
    // as its first entry.
    EXPECT_EQ(history(m), std::vector<std::string>{"Message buffer is empty."});
    EXPECT_EQ(row(3), " 1: Message buffer is empty.");
}

TEST_F(UiMessageHistory, WithoutColoursTheBytesAreNotShown)
{
    // With the option off the colour bytes are skipped: the text keeps its columns and everything
    // appears in colour 7.
    CONFIGVARS.COLORTXT = 0;
    Message m;
    m.newmsg("Hello.", 7);
    keys({'q'});
    m.showall(chdir_totempdir());
    EXPECT_EQ(row(1), "Previous messages");
    EXPECT_EQ(colour_at(1, 1), 7);
    EXPECT_EQ(row(3), " 1: Hello.");
    EXPECT_EQ(colour_at(2, 3), 7);
}

TEST_F(UiMessageHistory, UnwritableTempDirectoryIsReported)
{
    // Without this directory the page file cannot be created. The pager never opens then, so no
    // key is queued, and the failure is reported as a message in colour 9.
    std::filesystem::remove_all(dir / "morvane");
    Message m;
    m.newmsg("Hello.", 7);
    m.showall(chdir_totempdir());
    EXPECT_STREQ(m.newest()->text, "Error: unable to view last messages.");
    EXPECT_EQ(m.newest()->colour, 9);
}

} // namespace
