/*
 * Checks the configuration variables from their table and defaults through formatting and changes
 * from text to scanning, saving and loading the file. All of it works on one global record,
 * CONFIGVARS, reached by field or through the var pointers in cfginfo. Text gets into the record
 * through config_change, through scan, which hands a string to config_scan as a stream, or through
 * config_load, which reads morvane/morvane.cfg below the test's directory. Tests that don't call
 * config_init themselves count on starting with the defaults, and a save needs the morvane
 * directory to exist first.
 */
#include "storage_fixture.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "storage/config.h"
#include "ui/message.h"

namespace {

// Scans a text as if it were the configuration file.
void scan(const std::string &content)
{
    // A memory stream of size zero is refused by some C libraries, so an empty text is scanned
    // from an empty temporary file instead. The const_cast is harmless because mode "rb" only
    // reads.
    std::FILE *f = fmemopen(const_cast<char *>(content.data()), content.size(), "rb");
    if (content.empty())
        f = std::tmpfile();
    // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
    ASSERT_NE(f, nullptr);
    config_scan(f);
    std::fclose(f);
}

using ConfigTest = StartDirTest;

TEST_F(ConfigTest, TableHoldsTheVariablesInOrder)
{
    // The order matters, since other tests here use positions directly: 0 to 21 are the truth
    // values and 24 is TICKSMIN. Were CFG_COUNT to grow without a new name here, the extra entry
    // would be null and the name comparison would fail.
    const char *names[CFG_COUNT] = {
        "GETALLMONEY", "DROPPILES",  "ITEMDISTURB", "MONSTERDISTURB", "DOORDISTURB",
        "STAIRDISTURB", "REPEATUPDATE", "ANYKEYMORE", "FOODWARN",      "COMPACTMSG",
        "COLORMSG",    "COLORTXT",   "INVERSESIGHT", "SHOWLIGHT",     "AUTOPICKUP",
        "AUTODOOR",    "AUTOPUSH",   "TARGETLINE",  "EXTRALIGHT",     "CMDSORT",
        "CHEAT",       "DEBUGMODE",  "REPEATCOUNT", "HEALTHALARM",    "TICKSMIN",
        "PICKUPTYPES",
    };
    for (int k = 0; k < CFG_COUNT; k++) {
        EXPECT_STREQ(cfginfo[k].name, names[k]);
        EXPECT_NE(cfginfo[k].help, nullptr);
        EXPECT_NE(cfginfo[k].var, nullptr);
        // By position: 0 to 21 truth values, 22 and 23 (REPEATCOUNT, HEALTHALARM) signed integers,
        // 24 (TICKSMIN) an integer, 25 (PICKUPTYPES) a text.
        EXPECT_EQ(cfginfo[k].type, k < 22 ? CFG_BOOL : k < 24 ? CFG_SINT : k == 24 ? CFG_INT : CFG_STRING)
            << names[k];
    }
    // One row beyond the variables closes the table, so it holds CFG_COUNT + 1 rows. Its name is
    // null, so a search must stop before comparing it.
    EXPECT_EQ(cfginfo[CFG_COUNT].type, CFG_END);
    EXPECT_EQ(cfginfo[CFG_COUNT].name, nullptr);

    const _Tcfginfo *r = config_getaddr("REPEATCOUNT");
    EXPECT_EQ(r->min, 0);
    EXPECT_EQ(r->max, 1000);
    r = config_getaddr("HEALTHALARM");
    EXPECT_EQ(r->max, 100);
    r = config_getaddr("TICKSMIN");
    EXPECT_EQ(r->min, 100);
    EXPECT_EQ(r->max, 2000);
    EXPECT_EQ(r->var, &CONFIGVARS.TICKSMIN);
    // For a text, max limits the length instead of the value: with 19, at most 18 characters are
    // kept, as the cutting tests below show.
    EXPECT_EQ(config_getaddr("PICKUPTYPES")->max, 19);
    // Help texts are compared to the letter, spelling and trailing blank included, because they
    // are also written into the saved file as comment lines.
    EXPECT_STREQ(config_getaddr("AUTOPUSH")->help,
                 "If trye, you'll automagically push unpassable items (ie. boulders). If false, "
                 "you'll have to issue a push command by yourself.");
    EXPECT_STREQ(config_getaddr("COMPACTMSG")->help,
                 "If true, compacts repeated messages in the message buffer. ");

    // These labels appear in brackets behind the help text in the saved file, and the two choices
    // are the words written for a truth value.
    EXPECT_STREQ(CFG_VARTYPES[0], "unknown");
    EXPECT_STREQ(CFG_VARTYPES[4], "Integer, signed");
    EXPECT_STREQ(CFG_BOOLCHOICE[0], "False");
    EXPECT_STREQ(CFG_BOOLCHOICE[1], "True");
}

TEST_F(ConfigTest, Defaults)
{
    std::string bools;
    // Reads each truth value as one byte through the table's pointer and collects them as digits
    // in table order, so a mismatch shows which variable is wrong: the second digit, 0, is
    // DROPPILES.
    for (int k = 0; k < 22; k++)
        bools += *static_cast<const uint8_t *>(cfginfo[k].var) ? '1' : '0';
    EXPECT_EQ(bools, "1011111011110101110000");
    EXPECT_EQ(CONFIGVARS.REPEATCOUNT, 50);
    EXPECT_EQ(CONFIGVARS.HEALTHALARM, 50);
    EXPECT_EQ(CONFIGVARS.TICKSMIN, 2800);
    EXPECT_STREQ(CONFIGVARS.PICKUPTYPES, "$%?");
}

TEST_F(ConfigTest, EveryVariableGetsItsDefaultWhateverItHeld)
{
    // A variable without a default of its own would keep what the record held before.
    std::memset(&CONFIGVARS, 0x00, sizeof CONFIGVARS);
    config_init();
    const _Sconfigvars from_zero = CONFIGVARS;
    // A variable that config_init skipped would be all zero bits in the first copy and all one
    // bits in this one, so the comparison would catch it. The text is compared as a string because
    // bytes behind its terminator may still hold the fill.
    std::memset(&CONFIGVARS, 0xFF, sizeof CONFIGVARS);
    config_init();
    // Everything up to the text is numbers and truth values; the text counts to its end.
    EXPECT_EQ(std::memcmp(&from_zero, &CONFIGVARS, offsetof(_Sconfigvars, PICKUPTYPES)), 0);
    EXPECT_STREQ(from_zero.PICKUPTYPES, CONFIGVARS.PICKUPTYPES);
}

TEST_F(ConfigTest, NamesAreFoundIgnoringCase)
{
    // The result is compared by address: the lookup must return the table's own row. A longer name
    // that merely begins with a known one is no match, and an empty or null name finds nothing.
    EXPECT_EQ(config_getaddr("ticksmin"), &cfginfo[24]);
    EXPECT_EQ(config_getaddr("GetAllMoney"), &cfginfo[0]);
    EXPECT_EQ(config_getaddr("TICKSMINX"), nullptr);
    EXPECT_EQ(config_getaddr(""), nullptr);
    EXPECT_EQ(config_getaddr(nullptr), nullptr);
}

TEST_F(ConfigTest, ValuesAreFormattedBareAndDescribed)
{
    char buf[100];
    // Bare gives the value alone, otherwise a whole phrase: truth values are joined with "=",
    // numbers and texts with "set to". Texts keep their quotes in both forms.
    struct Case {
        const char *name;
        bool bare;
        const char *text;
    } cases[] = {
        {"GETALLMONEY", true, "True"},
        {"DROPPILES", false, "Variable DROPPILES = False"},
        {"REPEATCOUNT", true, "50"},
        {"TICKSMIN", false, "Variable TICKSMIN set to 2800"},
        {"PICKUPTYPES", true, "\"$%?\""},
        {"PICKUPTYPES", false, "Variable PICKUPTYPES set to \"$%?\""},
    };
    for (const Case &c : cases) {
        config_sprintdata(config_getaddr(c.name), buf, c.bare, sizeof buf);
        EXPECT_STREQ(buf, c.text);
    }
    // Stored directly, past the clamping in config_change: the formatter must print what the field
    // holds, sign included.
    CONFIGVARS.HEALTHALARM = -7;
    config_sprintdata(config_getaddr("HEALTHALARM"), buf, true, sizeof buf);
    EXPECT_STREQ(buf, "-7");
    // A small buffer is cut, not overrun.
    char small[8];
    // Eight bytes leave room for seven characters and the terminator.
    config_sprintdata(config_getaddr("PICKUPTYPES"), small, false, sizeof small);
    EXPECT_STREQ(small, "Variabl");
}

TEST_F(ConfigTest, ChangingFromTextClampsAndCuts)
{
    // The wanted values fit a number cut to 16 bits before it is clamped. TICKSMIN takes those
    // bits as unsigned: -3 becomes 65533 and is clamped to 2000, 65636 becomes 100. REPEATCOUNT
    // takes them as signed: 65535 becomes -1 and is clamped to 0, 66536 becomes 1000. Text without
    // leading digits counts as 0, so "abc" ends at the minimum of 100.
    struct Case {
        const char *name, *text;
        int want;
    } cases[] = {
        {"TICKSMIN", "500", 500},     {"TICKSMIN", "5000", 2000},   {"TICKSMIN", "-3", 2000},
        {"TICKSMIN", "50", 100},      {"TICKSMIN", "abc", 100},     {"TICKSMIN", "65636", 100},
        {"TICKSMIN", "99999999999999999999999", 2000},
        {"REPEATCOUNT", "-3", 0},     {"REPEATCOUNT", "1001", 1000}, {"REPEATCOUNT", "65535", 0},
        {"REPEATCOUNT", "66536", 1000}, {"REPEATCOUNT", "12abc", 12},
        {"HEALTHALARM", "101", 100},  {"HEALTHALARM", "0", 0},
    };
    for (const Case &c : cases) {
        // Back to the defaults before each text, so a value left by the previous case can't pass
        // for this one's result.
        config_init();
        const _Tcfginfo *row = config_getaddr(c.name);
        config_change(row, c.text);
        EXPECT_EQ(*static_cast<int16_t *>(row->var), c.want) << c.name << " " << c.text;
    }

    const _Tcfginfo *colormsg = config_getaddr("COLORMSG");
    for (auto [text, want] : std::vector<std::pair<const char *, int>>{
             {"yes", 0}, {"1", 0}, {"tRuE", 1}, {"True", 1}, {"Truee", 0}, {"False", 0}}) {
        // Starts from the opposite value, so the check passes only if config_change really wrote
        // the field.
        CONFIGVARS.COLORMSG = 1 - want;
        config_change(colormsg, text);
        EXPECT_EQ(CONFIGVARS.COLORMSG, want) << text;
    }
    // Without a text a truth value toggles.
    CONFIGVARS.COLORMSG = 7;
    config_change(colormsg, nullptr);
    EXPECT_EQ(CONFIGVARS.COLORMSG, 1);
    config_change(colormsg, nullptr);
    EXPECT_EQ(CONFIGVARS.COLORMSG, 0);

    // Without a screen the line input fails: an asked-for value stays as it was.
    for (const char *name : {"TICKSMIN", "REPEATCOUNT", "PICKUPTYPES"}) {
        config_init();
        // Both differ from their defaults of 2800 and 50, so a reset to the default would be
        // noticed as well as a stray input.
        CONFIGVARS.TICKSMIN = 1500;
        CONFIGVARS.REPEATCOUNT = 9;
        config_change(config_getaddr(name), nullptr);
        EXPECT_EQ(CONFIGVARS.TICKSMIN, 1500) << name;
        EXPECT_EQ(CONFIGVARS.REPEATCOUNT, 9) << name;
        EXPECT_STREQ(CONFIGVARS.PICKUPTYPES, "$%?") << name;
    }

    const _Tcfginfo *pick = config_getaddr("PICKUPTYPES");
    config_change(pick, "!=/");
    EXPECT_STREQ(CONFIGVARS.PICKUPTYPES, "!=/");
    config_change(pick, std::string(1000, 'x').c_str());
    EXPECT_EQ(std::string(CONFIGVARS.PICKUPTYPES), std::string(18, 'x'));

    // Setting from the file shows the description as a start-up line; tempstr holds it.
    config_change(config_getaddr("TICKSMIN"), "700");
    EXPECT_STREQ(tempstr, "Variable TICKSMIN set to 700");
}

// One file text with the check to run once it has been scanned; what names the case in a failure.
struct ScanCase {
    const char *what;
    std::string content;
    std::function<void()> check;
};

TEST_F(ConfigTest, ScannerReadsTheFileAsDescribed)
{
    // Each case starts from the defaults, so TICKSMIN still at 2800, or REPEATCOUNT or HEALTHALARM
    // still at 50, means that the line naming it was not taken.
    const ScanCase cases[] = {
        {"plain values", "GETALLMONEY False\nTICKSMIN 500\nPICKUPTYPES !?\n",
         [] {
             EXPECT_EQ(CONFIGVARS.GETALLMONEY, 0);
             EXPECT_EQ(CONFIGVARS.TICKSMIN, 500);
             EXPECT_STREQ(CONFIGVARS.PICKUPTYPES, "!?");
         }},
        {"comments", "# TICKSMIN 500\n#REPEATCOUNT 3\nHEALTHALARM 7 # TICKSMIN 900\n",
         [] {
             // A "#" at the start hides the whole line, with or without a blank after it. One
             // behind a value falls in the ignored rest of the line, so the 900 is not read
             // either.
             EXPECT_EQ(CONFIGVARS.TICKSMIN, 2800);
             EXPECT_EQ(CONFIGVARS.REPEATCOUNT, 50);
             EXPECT_EQ(CONFIGVARS.HEALTHALARM, 7);
         }},
        {"clamping", "TICKSMIN -3\nREPEATCOUNT -3\nHEALTHALARM 5000\n",
         [] {
             // The same -3 ends at opposite limits: read as unsigned it is far above TICKSMIN's
             // maximum, read as signed it is below REPEATCOUNT's minimum.
             EXPECT_EQ(CONFIGVARS.TICKSMIN, 2000);
             EXPECT_EQ(CONFIGVARS.REPEATCOUNT, 0);
             EXPECT_EQ(CONFIGVARS.HEALTHALARM, 100);
         }},
        {"only True is true", "COLORMSG yes\nCOLORTXT TRUE\nDROPPILES true\n",
         [] {
             EXPECT_EQ(CONFIGVARS.COLORMSG, 0);
             EXPECT_EQ(CONFIGVARS.COLORTXT, 1);
             EXPECT_EQ(CONFIGVARS.DROPPILES, 1);
         }},
        {"quotes are dropped", "PICKUPTYPES \"$%?\"\nREPEATCOUNT \"7\"\n",
         [] {
             EXPECT_STREQ(CONFIGVARS.PICKUPTYPES, "$%?");
             EXPECT_EQ(CONFIGVARS.REPEATCOUNT, 7);
         }},
        {"case of names", "ticksmin 300\nHealthAlarm 9\n",
         [] {
             EXPECT_EQ(CONFIGVARS.TICKSMIN, 300);
             EXPECT_EQ(CONFIGVARS.HEALTHALARM, 9);
         }},
        {"a name alone keeps the next line", "TICKSMIN\nREPEATCOUNT 9\n",
         [] {
             // The name ends directly at the newline, so no value is searched for and the next
             // line is read as usual.
             EXPECT_EQ(CONFIGVARS.TICKSMIN, 2800);
             EXPECT_EQ(CONFIGVARS.REPEATCOUNT, 9);
         }},
        {"a value search past a newline loses the next line",
         "TICKSMIN   \nREPEATCOUNT 9\nHEALTHALARM 8\n",
         [] {
             // Blanks after the name start the search for a value. It runs over the newline and
             // uses up the REPEATCOUNT line, so neither variable is set; reading is in step again
             // at HEALTHALARM.
             EXPECT_EQ(CONFIGVARS.TICKSMIN, 2800);
             EXPECT_EQ(CONFIGVARS.REPEATCOUNT, 50);
             EXPECT_EQ(CONFIGVARS.HEALTHALARM, 8);
         }},
        {"the rest of a line is ignored", "REPEATCOUNT 9 HEALTHALARM 8\nTICKSMIN 400 x\n",
         [] {
             EXPECT_EQ(CONFIGVARS.REPEATCOUNT, 9);
             EXPECT_EQ(CONFIGVARS.HEALTHALARM, 50);
             EXPECT_EQ(CONFIGVARS.TICKSMIN, 400);
         }},
        {"other first characters", "!TICKSMIN 500\n-REPEATCOUNT 9\n  \tHEALTHALARM 8\n",
         [] {
             // A line that begins with "!" or "-" is dropped whole, while leading blanks and tabs
             // are skipped before the name.
             EXPECT_EQ(CONFIGVARS.TICKSMIN, 2800);
             EXPECT_EQ(CONFIGVARS.REPEATCOUNT, 50);
             EXPECT_EQ(CONFIGVARS.HEALTHALARM, 8);
         }},
        {"unknown names", "NOSUCHTHING 4\nTICKSMIN 600\n",
         [] { EXPECT_EQ(CONFIGVARS.TICKSMIN, 600); }},
        {"no final newline", "REPEATCOUNT 11\nTICKSMIN 450",
         [] {
             // The end of the file closes a value just as a newline does.
             EXPECT_EQ(CONFIGVARS.REPEATCOUNT, 11);
             EXPECT_EQ(CONFIGVARS.TICKSMIN, 450);
         }},
        {"a name at the very end", "REPEATCOUNT 11\nTICKSMIN",
         [] { EXPECT_EQ(CONFIGVARS.TICKSMIN, 2800); }},
        {"cheat is accepted when read", "CHEAT True\n", [] { EXPECT_EQ(CONFIGVARS.CHEAT, 1); }},
        {"blank lines and carriage returns", "\r\n\n  \t\nREPEATCOUNT 12\r\nTICKSMIN 480\r\n",
         [] {
             // The carriage return ends up in neither the name nor the value, so files with either
             // kind of line ending read alike.
             EXPECT_EQ(CONFIGVARS.REPEATCOUNT, 12);
             EXPECT_EQ(CONFIGVARS.TICKSMIN, 480);
         }},
        {"empty file", "", [] { EXPECT_EQ(CONFIGVARS.TICKSMIN, 2800); }},
        {"digits start a name", "9LIVES 3\nTICKSMIN 333\n",
         [] { EXPECT_EQ(CONFIGVARS.TICKSMIN, 333); }},
    };
    for (const ScanCase &c : cases) {
        SCOPED_TRACE(c.what);
        config_init();
        scan(c.content);
        c.check();
    }
}

TEST_F(ConfigTest, ScannerCutsLongNamesAndValues)
{
    scan("TICKSMIN 300\n" + std::string(2000, 'A') + " 1\n");
    // i_hugetmp still holds the last name scanned, here cut to 1023 characters plus the
    // terminator.
    EXPECT_EQ(std::strlen(i_hugetmp), 1023u);
    EXPECT_EQ(CONFIGVARS.TICKSMIN, 300);

    // A known name whose tail is cut away is another name: still unknown.
    scan(std::string("TICKSMIN") + std::string(1500, 'Z') + " 700\n");
    EXPECT_EQ(CONFIGVARS.TICKSMIN, 300);

    scan("REPEATCOUNT 5\nPICKUPTYPES " + std::string(1000, 'q') + "\n");
    // The value is cut twice: to 199 characters in the scanner's buffer nametemp2, then to 18 when
    // it is stored in the variable.
    EXPECT_EQ(std::strlen(nametemp2), 199u);
    EXPECT_EQ(std::string(CONFIGVARS.PICKUPTYPES), std::string(18, 'q'));
    EXPECT_EQ(CONFIGVARS.REPEATCOUNT, 5);

    // Even after the cut to 199 digits the number is far too large for an integer type, and it
    // must end at the maximum instead of wrapping to a small value.
    scan("TICKSMIN " + std::string(1000, '9') + "\n");
    EXPECT_EQ(CONFIGVARS.TICKSMIN, 2000);

    // One endless line.
    scan("HEALTHALARM 3 " + std::string(3 * 1024 * 1024, 'w'));
    // The value comes before the 3 MiB of filler, so it is kept while the rest of the line is
    // skipped without being stored whole.
    EXPECT_EQ(CONFIGVARS.HEALTHALARM, 3);
}

TEST_F(ConfigTest, ScannerSurvivesBinaryNoise)
{
    // A fixed seed makes the noise the same on every run. That matters for its end too: noise
    // ending in a name and blanks would take the TICKSMIN line as its value.
    std::mt19937 gen(4242);
    std::string noise(5 * 1024 * 1024, '\0');
    for (char &ch : noise)
        ch = static_cast<char>(gen() & 0xFF);
    // The leading newline closes whatever line the noise left open, so the setting behind it
    // starts a line of its own.
    noise += "\nTICKSMIN 321\n";
    scan(noise);
    EXPECT_EQ(CONFIGVARS.TICKSMIN, 321);
    // What the noise leaves in the buffers is of no interest, only that each text still ends
    // within its buffer.
    EXPECT_LT(std::strlen(i_hugetmp), 1024u);
    EXPECT_LT(std::strlen(nametemp2), 200u);
    EXPECT_LT(std::strlen(CONFIGVARS.PICKUPTYPES), 20u);
}

// Builds what the saved file holds for one variable: an empty line, the help text with the type as
// a comment, then the line with the value.
std::string expected_block(const char *help, const char *type, const char *line)
{
    return std::string("\n# ") + help + " (" + type + ")\n" + line + "\n";
}

TEST_F(ConfigTest, SaveWritesTheDocumentedLayout)
{
    std::filesystem::create_directories(dir / "morvane");
    // Switched on so that the save can be seen to clear it, both in the file ("CHEAT False") and
    // in the record itself.
    CONFIGVARS.CHEAT = 1;
    CONFIGVARS.TICKSMIN = 1500;
    ASSERT_TRUE(config_save());
    EXPECT_EQ(CONFIGVARS.CHEAT, 0);
    // The working directory must be the same as before the save, and the file written under the
    // .new name must be gone.
    EXPECT_EQ(cwd(), dir.string());
    EXPECT_FALSE(exists("morvane/morvane.cfg.new"));

    std::string text = read("morvane/morvane.cfg");
    const std::string header =
        "#$(CONFIG) Legend of Morvane options and configuration file\n"
        "#Version V0.34.15-Linux(Mon Apr 19 03:24:42 1999)\n"
        "#\n"
        "#This file gets rebuild everytime the configuration is saved\n"
        "#From inside the game.\n"
        "#\n"
        "#Lines beginning with '#' are comments and are not processed.\n"
        "#\n";
    std::string want = header;
    // Names are padded to 16 columns: GETALLMONEY has 11 letters and gets 5 blanks, TICKSMIN has 8
    // and gets 8.
    want += expected_block(cfginfo[0].help, "Boolean", "GETALLMONEY     True");
    EXPECT_EQ(text.substr(0, want.size()), want);
    // These blocks may stand anywhere in the file; only the first one's place is checked, together
    // with the header above.
    for (const std::string &block :
         {expected_block(config_getaddr("CHEAT")->help, "Boolean", "CHEAT           False"),
          expected_block(config_getaddr("MONSTERDISTURB")->help, "Boolean", "MONSTERDISTURB  True"),
          expected_block("Ticks/minute, how fast time passes", "Integer", "TICKSMIN        1500"),
          expected_block(config_getaddr("REPEATCOUNT")->help, "Integer, signed",
                         "REPEATCOUNT     50"),
          expected_block("A list of things you'll automagically pick up.", "String",
                         "PICKUPTYPES     \"$%?\"")})
        EXPECT_NE(text.find(block), std::string::npos) << block;
    const std::string tail = "\n#$(END_CONFIG)\n\n";
    // Without this check the subtraction below would wrap round on a text shorter than the tail,
    // and substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // Twenty-six variables, each with its comment line.
    size_t comments = 0;
    // Only the help lines have a blank after "#". The header and end lines do not, so they are not
    // counted.
    for (size_t p = 0; (p = text.find("\n# ", p)) != std::string::npos; p++)
        comments++;
    EXPECT_EQ(comments, 26u);
}

TEST_F(ConfigTest, SavedFileLoadsBackExceptCheat)
{
    std::filesystem::create_directories(dir / "morvane");
    // The values chosen here differ from the defaults, so after the config_init below they can
    // only come back from the file.
    CONFIGVARS.GETALLMONEY = 0;
    CONFIGVARS.CMDSORT = 1;
    CONFIGVARS.REPEATCOUNT = 7;
    CONFIGVARS.TICKSMIN = 1234;
    my_strcpy(CONFIGVARS.PICKUPTYPES, "!$", sizeof CONFIGVARS.PICKUPTYPES);
    ASSERT_TRUE(config_save());
    config_init();
    // Switched on in the record although the file says False: loading must turn it off.
    CONFIGVARS.CHEAT = 1;
    ASSERT_TRUE(config_load());
    EXPECT_EQ(cwd(), dir.string());
    EXPECT_EQ(CONFIGVARS.GETALLMONEY, 0);
    EXPECT_EQ(CONFIGVARS.CMDSORT, 1);
    EXPECT_EQ(CONFIGVARS.REPEATCOUNT, 7);
    EXPECT_EQ(CONFIGVARS.TICKSMIN, 1234);
    EXPECT_STREQ(CONFIGVARS.PICKUPTYPES, "!$");
    EXPECT_EQ(CONFIGVARS.CHEAT, 0);
}

// Each step removes one cause of failure and leaves the next. None of the failed loads may change
// the working directory or a variable.
TEST_F(ConfigTest, LoadFailsWithoutAFile)
{
    EXPECT_FALSE(config_load()); // no temporary directory
    std::filesystem::create_directories(dir / "morvane");
    EXPECT_FALSE(config_load()); // no file
    std::filesystem::create_directories(dir / "morvane/morvane.cfg");
    EXPECT_FALSE(config_load()); // a directory in its place
    EXPECT_EQ(cwd(), dir.string());
    EXPECT_EQ(CONFIGVARS.TICKSMIN, 2800);
}

TEST_F(ConfigTest, AFailedSaveLeavesTheOldFile)
{
    EXPECT_FALSE(config_save()); // no temporary directory

    // A file can't be renamed over a directory, so the save fails at its last step. It must then
    // remove the new file it has already written.
    std::filesystem::create_directories(dir / "morvane/morvane.cfg");
    EXPECT_FALSE(config_save());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "morvane/morvane.cfg"));
    EXPECT_FALSE(exists("morvane/morvane.cfg.new"));
    std::filesystem::remove(dir / "morvane/morvane.cfg");

    // A stale new file from a crash, even a link, is replaced and never written through.
    write("outside.txt", "keep");
    // Were the link opened for writing, the settings would land in outside.txt. It has to be
    // removed and a regular file made in its place.
    std::filesystem::create_symlink(dir / "outside.txt", dir / "morvane/morvane.cfg.new");
    ASSERT_TRUE(config_save());
    EXPECT_EQ(read("outside.txt"), "keep");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "morvane/morvane.cfg"));

    // Root may write whatever the permissions say, so this part would not fail for it.
    if (geteuid() != 0) {
        write("morvane/morvane.cfg", "TICKSMIN 300\n");
        // Without write permission on the directory no new file can be created in it, while the
        // old one can still be read.
        std::filesystem::permissions(dir / "morvane", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
        EXPECT_FALSE(config_save());
        std::filesystem::permissions(dir / "morvane", std::filesystem::perms::owner_all);
        EXPECT_EQ(read("morvane/morvane.cfg"), "TICKSMIN 300\n");
    }
}

TEST_F(ConfigTest, AFileNotReadCleanlyIsKeptAsABackup)
{
    // kept says whether the save after loading must put the old file aside as morvane.cfg.bak. A
    // single unknown name or missing value is enough for that, since saving would otherwise lose
    // the line.
    struct Case {
        const char *what;
        std::string content;
        bool unreadable;
        bool kept;
    } cases[] = {
        {"clean", "TICKSMIN 300\nCOLORMSG False\n", false, false},
        {"unknown variable", "TICKSMIN 300\nTICKSPERMIN 5\n", false, true},
        {"name without value", "TICKSMIN\nCOLORMSG False\n", false, true},
        {"unreadable", "TICKSMIN 300\n", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unreadable && geteuid() == 0)
            continue; // root reads it all the same
        config_init();
        // A backup from the case before would make the check for this one pass or fail for the
        // wrong reason.
        std::filesystem::remove(dir / "morvane/morvane.cfg.bak");
        write("morvane/morvane.cfg", c.content);
        if (c.unreadable)
            std::filesystem::permissions(dir / "morvane/morvane.cfg", std::filesystem::perms::none);
        // The result is left unchecked because it differs between the cases; what counts is what
        // the following save does with the old file.
        config_load();
        CONFIGVARS.REPEATCOUNT = 9; // changed in play
        ASSERT_TRUE(config_save());
        EXPECT_NE(read("morvane/morvane.cfg").find("REPEATCOUNT     9\n"), std::string::npos);
        ASSERT_EQ(exists("morvane/morvane.cfg.bak"), c.kept);
        // The backup may still have no permissions at all, as the file did, and could not be read
        // for the comparison.
        if (c.unreadable)
            std::filesystem::permissions(dir / "morvane/morvane.cfg.bak", std::filesystem::perms::owner_read);
        if (c.kept) {
            EXPECT_EQ(read("morvane/morvane.cfg.bak"), c.content);
        }
        // The next save has read nothing badly: the backup stays the player's own file.
        ASSERT_TRUE(config_save());
        if (c.kept) {
            EXPECT_EQ(read("morvane/morvane.cfg.bak"), c.content);
        }
    }
}

TEST_F(ConfigTest, SaveToAFullDiskKeepsTheOldFile)
{
    // /dev/full fails every write: the file written first never replaces the old one.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    std::FILE *f = std::fopen("/dev/full", "wb");
    ASSERT_NE(f, nullptr);
    // Output is buffered, so the error may not show until it is flushed. config_write has to
    // report it itself, before the file is closed here.
    EXPECT_FALSE(config_write(f));
    std::fclose(f);
}

TEST_F(ConfigTest, ListingWritesTheVariablePage)
{
    std::filesystem::create_directories(dir / "morvane");
    // Writes the page to morvane/textfile.tmp, which is why that directory is created first.
    config_listvars(); // the viewer has no screen here; the page stays behind
    std::string page = read("morvane/textfile.tmp");
    // Searching backwards from position 0 tests whether the page begins with this text. The
    // literals are split after some control bytes because a following hex digit, like the C of
    // Configuration, would be read as part of the escape.
    EXPECT_EQ(page.rfind("\x01" "Configuration variables\n\n", 0), 0u);
    EXPECT_NE(page.find("\x03" "TICKSMIN        \x02" "2800      \n\x07"
                        "Ticks/minute, how fast time passes\n\n"),
              std::string::npos);
    // The value is padded to 10 columns, quotes included: five characters here and five blanks, as
    // 2800 gets six.
    EXPECT_NE(page.find("\x03PICKUPTYPES     \x02\"$%?\"     \n"), std::string::npos);
    const std::string tail =
        "\n\x07To change/set variables, use the \"Change options command\" (\x01" "CTRL+O \x07"
        "by default) and type the name of the variable instead of a '\x02?\x07' when prompted "
        "for a variable name.\n\n";
    ASSERT_GE(page.size(), tail.size());
    EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
    EXPECT_EQ(cwd(), dir.string());
}

} // namespace
