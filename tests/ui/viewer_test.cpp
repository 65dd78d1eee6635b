/*
 * Checks the text viewer at two levels: the functions that wrap text and step between lines work
 * on plain strings, while viewfile runs on the fixture's screen with real files. Those files go
 * into a temporary directory that lives as long as one test. Because viewfile keeps reading keys
 * until one of them quits, the keys are queued first, and the tests then examine the page it
 * leaves on the screen. The resize tests also depend on the order in which resize keys and
 * ordinary keys are queued.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "core/base/hooks.h"
#include "storage/config.h"
#include "ui/curses_fixture.h"
#include "ui/screen.h"
#include "ui/viewer.h"

namespace {

// Every line ends in a newline, so n is also the total the status line shows.
std::string numbered_lines(int n)
{
    std::string s;
    for (int i = 1; i <= n; i++)
        s += "line " + std::to_string(i) + "\n";
    return s;
}

TEST(UiViewerText, WrapPassBreaksAtTheLastBlankBeforeTheEdge)
{
    std::string text;
    for (int i = 0; i < 30; i++)
        text += "abcdefg "; // 8 columns a word
    text += "\nshort line\n";
    std::string original = text;
    // The text is wrapped in place: a blank turns into a newline and the length stays the same, so
    // no larger buffer is needed.
    processtext(text.data());
    size_t start = 0;
    std::vector<std::string> lines;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    ASSERT_GE(lines.size(), 4u);
    for (const std::string &l : lines)
        EXPECT_LT(l.size(), 80u) << l;
    // Nine words: the tenth would end on column 80, so the blank before it became the break.
    EXPECT_EQ(lines[0].size(), 71u);
    EXPECT_EQ(lines.back(), "short line");
    // Only blanks were changed.
    ASSERT_EQ(text.size(), original.size());
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != original[i]) {
            EXPECT_TRUE(original[i] == ' ' && text[i] == '\n') << i;
        }
    }
}

TEST(UiViewerText, LineNavigation)
{
    // Line starts are at offsets 0, 3 (the empty line), 4 and 7, and the end is 9. Three newlines
    // make the count 3, although the text has four lines.
    std::string s = "ab\n\ncd\nef";
    char *t = s.data();
    char *end = t + s.size();
    long count = -1;
    EXPECT_EQ(findbottom(t, count), end);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(nextline(t, end), t + 3);
    EXPECT_EQ(nextline(t + 3, end), t + 4);
    EXPECT_EQ(nextline(t + 7, end), t + 7) << "no newline after the last line";
    EXPECT_EQ(backline(t, t + 7), t + 4);
    EXPECT_EQ(backline(t, t + 4), t + 3);
    EXPECT_EQ(backline(t, t + 3), t);
    EXPECT_EQ(backline(t, t), t);
    // From the end, the step back goes to the start of the unfinished last line, not to the line
    // before it.
    EXPECT_EQ(backline(t, end), t + 7);
}

class UiViewer : public CursesTest {
protected:
    void SetUp() override
    {
        CursesTest::SetUp();
        // The process id in the name keeps test processes that run side by side out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() / ("morvane-view-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        CursesTest::TearDown();
    }
    std::string file(const std::string &name, const std::string &content)
    {
        std::string path = (dir / name).string();
        // The stream is a temporary, so the file is written out and closed before the path is
        // returned. Writing a std::string keeps zero bytes too.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Views the text with the keys given (a final q is added) and returns the screen.
    void view(const std::string &content, std::initializer_list<int> list)
    {
        std::string path = file("view.txt", content);
        std::vector<int> all(list);
        all.push_back('q');
        // ungetch puts a key in front of those already queued, so they are pushed last to first:
        // for {'b', 't'} the pushes are q, t, b and the viewer reads b, t, q.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            ungetch(*it);
        EXPECT_TRUE(viewfile(path.c_str()));
    }
    std::filesystem::path dir;
};

TEST_F(UiViewer, MissingEmptyAndOddFilesAreRefused)
{
    struct Case {
        std::string name;
        std::string message;
    } cases[] = {
        {(dir / "nothere.txt").string(),
         "Error: viewfile() can't open text file \"" + (dir / "nothere.txt").string() + "\" for viewing."},
        {file("empty.txt", ""), "Error: viewfile() trying to load a text file \"" + (dir / "empty.txt").string() + "\" of size 0."},
        {dir.string(), "Error: viewfile() can't open text file \"" + dir.string() + "\" for viewing."},
    };
    for (const Case &c : cases) {
        keys({' '});
        EXPECT_FALSE(viewfile(c.name.c_str()));
        // Only the first 80 columns fit on row 1, and row() drops trailing blanks, so the expected
        // text is cut and trimmed likewise.
        std::string shown = c.message.substr(0, 80);
        shown.erase(shown.find_last_not_of(' ') + 1);
        EXPECT_EQ(row(1), shown);
        EXPECT_EQ(colour_at(1, 1), 9);
        bool more = false;
        // The length of the temporary path decides how many rows the message takes, so the prompt
        // is looked for on several.
        for (int y = 2; y <= 5; y++)
            more = more || row(y) == "(more)";
        EXPECT_TRUE(more) << "the message waits for a key";
    }
    keys({' '});
    EXPECT_FALSE(viewfile(nullptr));
}

TEST_F(UiViewer, FirstPageAndStatusLine)
{
    view(numbered_lines(100), {});
    EXPECT_EQ(row(1), "line 1");
    EXPECT_EQ(row(23), "line 23");
    EXPECT_EQ(row(24), "======-[HOME/t Top]-[END/b End]-[PGDN/+ NextPg]-[PGUP/- PrevPg]-[q Quit]-=======");
    EXPECT_EQ(colour_at(1, 24), 3);
    EXPECT_EQ(colour_at(7, 24), 11);
    // The first number counts the lines above the page, and the percentage counts those down to
    // its last row: (0 + 23) of 100 is 23%.
    EXPECT_EQ(row(25), "Line    0/ 100 ( 23%)");
    EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_REDRAW);
}

TEST_F(UiViewer, Navigation)
{
    // A page step is 22 lines, one less than the 23 shown, so the last line of one page heads the
    // next: three steps reach 66. The bottom is 100 - 23 = 77, where further steps down stop, and
    // a page back from there gives 55.
    struct Case {
        std::initializer_list<int> keys;
        const char *first;
        const char *status;
    } cases[] = {
        {{'2'}, "line 2", "Line    1/ 100 ( 24%)"},
        {{MKEY_DOWN, MKEY_DOWN, '8'}, "line 2", "Line    1/ 100 ( 24%)"},
        {{MKEY_UP, '8'}, "line 1", "Line    0/ 100 ( 23%)"},
        {{' '}, "line 23", "Line   22/ 100 ( 45%)"},
        {{'+', '3', MKEY_NPAGE}, "line 67", "Line   66/ 100 ( 89%)"},
        {{MKEY_NPAGE, '-'}, "line 1", "Line    0/ 100 ( 23%)"},
        {{MKEY_NPAGE, MKEY_NPAGE, '9', MKEY_PPAGE}, "line 1", "Line    0/ 100 ( 23%)"},
        {{'b'}, "line 78", "Line   77/ 100 (100%)"},
        {{MKEY_END}, "line 78", "Line   77/ 100 (100%)"},
        {{'b', MKEY_NPAGE, '2', 'b'}, "line 78", "Line   77/ 100 (100%)"},
        {{'b', 't'}, "line 1", "Line    0/ 100 ( 23%)"},
        {{'b', MKEY_HOME, 'x', 'Z'}, "line 1", "Line    0/ 100 ( 23%)"},
        {{'b', MKEY_PPAGE}, "line 56", "Line   55/ 100 ( 78%)"},
    };
    for (const Case &c : cases) {
        view(numbered_lines(100), c.keys);
        EXPECT_EQ(row(1), c.first) << c.status;
        EXPECT_EQ(row(25), c.status);
    }
    view(numbered_lines(100), {'b'});
    EXPECT_EQ(row(23), "line 100");
}

TEST_F(UiViewer, LeavesOnEveryQuitKey)
{
    for (int key : {int{'\n'}, int{'\r'}, 27, MKEY_ENTER}) {
        // The key is queued without the q that view() adds, which would end the viewer even if the
        // key under test did not.
        std::string path = file("a.txt", "text\n");
        keys({key});
        EXPECT_TRUE(viewfile(path.c_str()));
    }
}

TEST_F(UiViewer, ColourBytesAndOddBytes)
{
    view("\x03yellow \x15lightred\x07\n\x01\x02\x80\xff\x08plain\r\n", {});
    EXPECT_EQ(row(1), "yellow lightred");
    EXPECT_EQ(colour_at(1, 1), 3);
    EXPECT_EQ(colour_at(8, 1), 9);
    EXPECT_EQ(row(2), "plain");
    EXPECT_EQ(colour_at(1, 2), 2);

    // With colours off the colour bytes are still hidden, but all the text is drawn in colour 7.
    CONFIGVARS.COLORTXT = 0;
    view("\x03yellow \x15lightred\n", {});
    EXPECT_EQ(row(1), "yellow lightred");
    EXPECT_EQ(colour_at(1, 1), 7);
    EXPECT_EQ(colour_at(8, 1), 7);
}

TEST_F(UiViewer, LineStepsKeepTheColoursOnScreen)
{
    // Ten red rows, then white ones: a step down moves the red rows up instead of
    // redrawing them in the colour the page ended with.
    std::string text = "\x01" + numbered_lines(10) + "\x07" + numbered_lines(40);
    view(text, {'2'});
    EXPECT_EQ(row(1), "line 2");
    EXPECT_EQ(colour_at(1, 1), 1);
    EXPECT_EQ(row(23), "line 14");
    EXPECT_EQ(colour_at(1, 23), 7);
    // The bar must stay in place while the rows above it move.
    EXPECT_EQ(row(24).substr(0, 6), "======");
    EXPECT_EQ(row(25), "Line    1/  50 ( 48%)");

    view(text, {'2', '2', '8'});
    EXPECT_EQ(row(1), "line 2");
    EXPECT_EQ(row(22), "line 13");
    EXPECT_EQ(row(23), "line 14");
    EXPECT_EQ(colour_at(1, 2), 1);
    EXPECT_EQ(row(25), "Line    1/  50 ( 48%)");
}

TEST_F(UiViewer, LongWordsBinaryAndNoFinalNewlineStayOnThePage)
{
    // A word wider than the screen, zero bytes, tabs at the edge and no final newline.
    std::string text = std::string(200, 'w') + "\n";
    text += std::string(76, 'x') + "\t\tafter\n";
    // The explicit length keeps the zero byte and what follows it; without it the string would end
    // at "nul".
    text += std::string("nul\0byte", 8) + "\n";
    for (int i = 0; i < 40; i++)
        text += "row " + std::to_string(i) + "\n";
    text += "last";
    view(text, {});
    // The 200 letters are cut into rows of 78, 78 and 44. These cuts are not newlines, so the
    // status total below stays at 43.
    EXPECT_EQ(row(1), std::string(78, 'w'));
    EXPECT_EQ(row(2), std::string(78, 'w'));
    EXPECT_EQ(row(3), std::string(44, 'w'));
    EXPECT_EQ(row(4), std::string(76, 'x'));
    EXPECT_EQ(row(5), "        after"); // the first tab ends the row, the second indents
    EXPECT_EQ(row(6), "nulbyte");
    EXPECT_EQ(row(7), "row 0");
    EXPECT_EQ(row(23), "row 16");
    EXPECT_EQ(row(25), "Line    0/  43 ( 53%)");

    view(text, {'b'});
    EXPECT_EQ(row(23), "last");
    EXPECT_EQ(row(22), "row 39");
    view(text, {'2', '2'});
    EXPECT_EQ(row(1), std::string(44, 'w')) << "one row of the long word at a time";
    view(text, {MKEY_NPAGE, MKEY_PPAGE});
    EXPECT_EQ(row(1), std::string(78, 'w'));

    // With no newline the total is 0, and the status must show 100% for it.
    view("no newline at all", {'b', MKEY_DOWN});
    EXPECT_EQ(row(1), "no newline at all");
    EXPECT_EQ(row(25), "Line    0/   0 (100%)");
}

// Counts calls of the game's redraw hook, not the viewer's own drawing.
int viewer_redraws;
void outer_redraw()
{
    viewer_redraws++;
}

TEST_F(UiViewer, ResizeRedrawsThePageNotTheGame)
{
    viewer_redraws = 0;
    game_hooks.redraw = outer_redraw;
    std::string path = file("r.txt", numbered_lines(100));
    keys({'2', 'q'});
    resizeterm(40, 100);
    keys({'2'});
    EXPECT_TRUE(viewfile(path.c_str()));
    EXPECT_EQ(viewer_redraws, 0);
    EXPECT_EQ(game_hooks.redraw, outer_redraw);
    EXPECT_EQ(row(1), "line 3");
    EXPECT_EQ(row(38), "line 40");
    // At 40 rows the page holds 38 lines, and 2 + 38 gives the 40%.
    EXPECT_EQ(row(40), "Line    2/ 100 ( 40%)");

    // Closed, the page gives the next resize back to the game.
    keys({'z'});
    resizeterm(25, 80);
    EXPECT_EQ(my_getch(), 'z');
    EXPECT_EQ(viewer_redraws, 1);
}

// A narrower window wraps the text again: without it the breaks made for the wider window
// stay and every wrapped row is cut once more.
TEST_F(UiViewer, ResizeWrapsTheTextForTheNewWidth)
{
    std::string text;
    for (int i = 10; i < 70; i++)
        text += "word" + std::to_string(i) + " "; // seven columns a word
    text += "\nlast line\n";
    // Opened at 100 columns, then read on at 80.
    resizeterm(25, 100);
    flushinp();
    // Read in reverse: my_getch takes the resize key itself, which sets SCREEN_COLS to 100, and
    // returns the x.
    ungetch('x');
    ungetch(MKEY_RESIZE);
    ASSERT_EQ(my_getch(), 'x');
    ASSERT_EQ(SCREEN_COLS, 100);
    resizeterm(25, 80);
    // Dropping the resize key keeps the game at 100 columns when the viewer opens and first wraps
    // the text. The one passed to view() then brings the change to 80 while the page is open.
    flushinp();
    view(text, {MKEY_RESIZE});
    EXPECT_EQ(row(1).rfind("word10 ", 0), 0u) << row(1);
    // Eleven words of seven columns fit in 80, so row 2 starts with word 10 + 11 = 21. The 60
    // words fill six rows, which puts the last line on row 7.
    EXPECT_EQ(row(2).rfind("word21 ", 0), 0u) << row(2);
    EXPECT_GE(row(2).size(), 70u) << row(2);
    EXPECT_EQ(row(7), "last line");
}

} // namespace
