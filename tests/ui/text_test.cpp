/*
 * Runs the prompts, questions, wrapped text and line drawing on the fixture's curses screen and
 * reads the result back as rows and colours. Keys are queued before the call that waits for them
 * and are taken in the listed order, which shows what ended a prompt and what it passed over.
 * Positions count from 1, and row() drops trailing blanks, so a cleared row equals an empty
 * string.
 */
#include <gtest/gtest.h>

#include <string>

#include "random/dice.h"
#include "storage/config.h"
#include "ui/curses_fixture.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace {

using UiText = CursesTest;

TEST_F(UiText, MoreEndsOnlyOnItsKeysAndLengthens)
{
    for (int key : {int{' '}, int{'\n'}, int{'\r'}, 27, MKEY_ENTER, MKEY_KPENTER}) {
        keys({key});
        my_gotoxy(1, 5);
        EXPECT_EQ(showmore(false, false), key);
    }
    // The loop left its prompt at column 1, which would spoil the comparison of the whole row.
    clearline(5);
    my_gotoxy(3, 5);
    keys({' '});
    showmore(false, false);
    EXPECT_EQ(row(5), "  (more)");

    keys({'x', 'x', ' '});
    my_gotoxy(3, 6);
    EXPECT_EQ(showmore(false, false), ' ');
    EXPECT_EQ(row(6), "  (more, with SPC/ENTER/ESC)");

    // With the second argument true a refused key leaves the wording short.
    clearline(7);
    keys({'x', ' '});
    my_gotoxy(3, 7);
    EXPECT_EQ(showmore(false, true), ' ');
    EXPECT_EQ(row(7), "  (more)");
}

// Each key that does not end the prompt draws it again in the next colour of the random source.
TEST_F(UiText, MoreFlickersInRandomColours)
{
    // Seeding twice with 5 lets the test draw ahead what showmore will draw: each refused x takes
    // one number, so after two the prompt stands in the second colour.
    RC4RandomSetSeed(5);
    const int first = 1 + RANDU(15);
    const int second = 1 + RANDU(15);
    RC4RandomSetSeed(5);
    my_gotoxy(1, 5);
    keys({'x', 'x', ' '});
    EXPECT_EQ(showmore(false, false), ' ');
    EXPECT_EQ(colour_at(1, 5), second) << "the first redraw was in " << first;
}

TEST_F(UiText, MoreTakesAnyKeyWhenAsked)
{
    CONFIGVARS.ANYKEYMORE = 1;
    keys({'x'});
    EXPECT_EQ(showmore(false, false), 'x');
}

TEST_F(UiText, MoreThroughTheMessageLine)
{
    keys({' '});
    // The global message line carries the prompt.
    EXPECT_EQ(showmore(true, false), ' ');
    EXPECT_STREQ(msg.newest()->text, "(more)");
    EXPECT_EQ(row(1), "(more)");
}

TEST_F(UiText, YesNoQuestion)
{
    // Enter, newline and space take the default here; Escape and x are passed over, so {27, 'x',
    // 'y'} is answered by the y.
    struct Case {
        bool defaultyes;
        std::initializer_list<int> keys;
        bool answer;
    } cases[] = {
        {false, {MKEY_ENTER}, false}, {false, {'\n'}, false},      {false, {27, 'x', 'y'}, true},
        {false, {'Y'}, true},         {true, {' '}, true},         {true, {MKEY_KPENTER}, true},
        {true, {27, 'N'}, false},     {true, {'n'}, false},
    };
    for (const Case &c : cases) {
        keys(c.keys);
        EXPECT_EQ(confirm_yn("Quit", c.defaultyes, true), c.answer) << c.defaultyes << " " << *c.keys.begin();
        EXPECT_TRUE(msg.area_empty());
    }
    keys({'y'});
    confirm_yn("Really", false, true);
    EXPECT_STREQ(msg.newest()->text, "Really (y/N)?");
    keys({'y'});
    confirm_yn("Really", true, true);
    EXPECT_STREQ(msg.newest()->text, "Really (Y/n)?");
    keys({'y'});
    // With the last argument false the question adds no message, so the newest is still the one
    // before.
    EXPECT_TRUE(confirm_yn("Not shown", false, false));
    EXPECT_STREQ(msg.newest()->text, "Really (Y/n)?");
}

TEST_F(UiText, OneKeyChoice)
{
    my_gotoxy(1, 10);
    keys({'f'});
    // The answer is the index among the choices, case included: f is 2 in mMfF, F is 3.
    EXPECT_EQ(get_response("Sex", "mMfF"), 2);
    EXPECT_EQ(row(10), "Sex [mMfF] ?");
    keys({'F'});
    EXPECT_EQ(get_response(nullptr, "mMfF"), 3);
    // Key 0 must not match the end of the choices.
    keys({0, 'x', MKEY_DOWN, 'M'});
    EXPECT_EQ(get_response(nullptr, "mMfF"), 1);

    my_gotoxy(1, 12);
    EXPECT_EQ(get_response("Pick", ""), -1);
    EXPECT_EQ(row(12), "Error, no choices in string!");
    EXPECT_EQ(get_response("Pick", nullptr), -1);
}

TEST_F(UiText, WrapColourBytesSelectColours)
{
    // Colour bytes take no column, and the byte is not always the colour number: 0x15 selects
    // colour 9, since byte 9 is a tab.
    my_wordwraptext("\x02Hello \x07world\x15!", 3, 10, 1, 80);
    EXPECT_EQ(row(3), "Hello world!");
    EXPECT_EQ(colour_at(1, 3), 2);
    EXPECT_EQ(colour_at(6, 3), 2); // the blank belongs to the word
    EXPECT_EQ(colour_at(7, 3), 7);
    EXPECT_EQ(colour_at(12, 3), 9);
}

TEST_F(UiText, WrapWithoutPagingReusesOneRow)
{
    my_puts(1, 6, "below");
    my_gotoxy(1, 5);
    // First and last row are both 5, so each line replaces the one before and no key is needed.
    my_wordwraptext("one\ntwo\nthree", 5, 5, 1, 40);
    EXPECT_EQ(row(5), "three");
    EXPECT_EQ(row(6), "below");
}

TEST_F(UiText, WrapBreaksLinesBeforeTheRightLimit)
{
    // A third word would end at column 14, past the limit of 12.
    my_wordwraptext("aaaa bbbb cccc dddd eeee", 2, 20, 1, 12);
    EXPECT_EQ(row(2), "aaaa bbbb");
    EXPECT_EQ(row(3), "cccc dddd");
    EXPECT_EQ(row(4), "eeee");
    // Tab moves the column by four without printing.
    my_wordwraptext("ab\tcd", 8, 20, 1, 40);
    EXPECT_EQ(row(8), "ab    cd");
}

TEST_F(UiText, WrapStaysInsideItsRectangle)
{
    for (int y = 1; y <= 25; y++) {
        my_gotoxy(1, y);
        for (int x = 1; x <= 79; x++)
            my_addch('.');
    }
    // At 19 columns a row the 70 W end on row 8 (19+19+19+13); 0x7f, 0xff and 0xe9 each show as a
    // question mark.
    std::string text = std::string(70, 'W') + " short \x01\x7f\xff\xe9 " + std::string(40, 'z') + "\n\n\tend";
    my_wordwraptext(text.c_str(), 5, 24, 10, 30);
    for (int y = 1; y <= 25; y++) {
        std::string r = row(y);
        std::string outside = r.substr(0, 9) + r.substr(30);
        EXPECT_EQ(outside, std::string(9, '.') + std::string(49, '.')) << "row " << y;
        if (y < 5 || y > 24) {
            EXPECT_EQ(r, std::string(79, '.')) << "row " << y;
        }
    }
    EXPECT_EQ(row(5).substr(9, 20), std::string(19, 'W') + " ");
    EXPECT_NE(row(9).find("??? "), std::string::npos);
}

TEST_F(UiText, WrapPagesAndKeepsItsColour)
{
    // Rows 1..3 are usable; the fourth line asks for (more) first.
    keys({' '});
    my_wordwraptext("\x03one\ntwo\nthree\nfour", 1, 5, 1, 40);
    EXPECT_EQ(row(1), "four");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(colour_at(1, 1), 3);
}

TEST_F(UiText, WwPrintWrapsAtTheScreenEdge)
{
    // Eight letters from column 75 would end at 82, so the whole word moves down.
    my_gotoxy(75, 3);
    ww_print("abcdefgh ij\nkl");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), "abcdefgh ij");
    EXPECT_EQ(row(5), "kl");
    my_gotoxy(1, 8);
    zprintf("%d apples", 3);
    EXPECT_EQ(row(8), "3 apples");
}

TEST_F(UiText, StartupLines)
{
    my_cputs_init(10, true, "Loading");
    EXPECT_EQ(text_at(37, 23, 7), "Loading");
    EXPECT_EQ(colour_at(37, 23), 10);
    keys({'k'});
    my_cputs_init(9, false, "Oops");
    EXPECT_EQ(text_at(38, 24, 4), "Oops");
    EXPECT_EQ(text_at(74, 25, 5), "[KEY]");
    EXPECT_EQ(colour_at(74, 25), 2);
}

TEST_F(UiText, DrawLines)
{
    drawline(4, '-');
    EXPECT_EQ(row(4), std::string(80, '-'));
    drawline_limit(5, 3, 6, '#');
    EXPECT_EQ(row(5), "  ####");
    // Both limits are drawn, so 3 to 6 gives four characters, but equal limits draw nothing.
    drawline_limit(6, 6, 6, '#');
    EXPECT_EQ(row(6), "");
}

} // namespace
