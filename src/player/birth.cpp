// The creation dialogue of a new character.
#include "player/birth.h"

#include <cctype>
#include <cstdio>
#include <span>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/session.h"
#include "core/base/table.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "player/hitpoints.h"
#include "player/state/classes.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "random/names_random.h"
#include "storage/directories.h"
#include "storage/savegame.h"
#include "time/gametime.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/generate.h"
#include "world/state/level.h"

const char welcometext[] =
    "\x07Welcome to the land of \x02Salmorria\x07, stranger. You're just a few steps away from the adventure, gold "
    "and fortune. You're ready to go after the Legend of Morvane...\nBut before anything, please select a name for "
    "yourself or press enter and just let the fate decide...\n\n";
// The literal is broken after \x07 because a hex escape swallows every hex digit that follows it.
// "\x07Before" in one piece would read 7, B, e, f, e as part of the escape. The same split is
// needed wherever the text after an escape begins with 0-9, a-f or A-F.
const char txt_prebirth[] =
    "\x07" "Before you can go adventuring, you must first create a character. In this version you have two choices "
    "for creating your brave adventurer.\n\n\t\x01" "a\x07) Create your own character\n\t\x01" "b\x07) Create a "
    "random character\n\n";
const char txt_statedit[] =
    "\x07Now edit your attributes, these attributes tell a lot about you. How strong you are, how intelligent you "
    "are, and so on. An average value is \x01" "50 \x07which means that you gain no bonuses but don't get any "
    "negative effects either.\n\n";
const char txt_statedit_auto[] = "\x07In automatic mode, you can not decrease your already calculated attributes, "
                                 "but you have some points left to distribute as you wish.\n\n";
const char txt_statedit2[] =
    "\x07Use \x02UP/DOWN \x07or \x02" "A/Z \x07keys to select attribute for editing.\n\x02LEFT/RIGHT \x07" "and "
    "\x02-/+ \x07keys will modify the value of the highlighted attribute.\nWhen all points used, press \x02" "ENTER "
    "\x07to continue, or press \x02Q \x07to force quit (and possibly) leave unused points to the pool.\n\n";
const char txt_teach1[] =
    "\x07It's time to create your background. You have a choice of selecting teachers you want to study with. Each "
    "teacher have a set of skills it can teach you. Each phase of learning takes 3 years of your life time.\n\n";
const char txt_teach2[] = "\x07You can choose a path for your magic studies.\n\n";
const char txt_titlesel[] =
    "\x07Now you can think a title for you. Think of something which describes yourself. An example, if your name "
    "is \"\x02Melthor\x07\", then you could be \"\x02Melthor \x03the great.\x07\" or \"\x02Melthor \x03the "
    "magician\x07\". You can leave this blank and use default \"\x03the adventurer\x07\" instead.\n\n";

// rating() picks a word by value / 10, so each word covers ten points: 50 to 59 is "Average", and
// the last entry is reached at 100.
const char *const txt_statrating[11] = {"Very bad", "Bad",  "Low",       "Poor",       "Fair",    "Average",
                                        "Nice",     "Good", "Very good", "Superhuman", "Immortal"};

namespace {

// Rows are keyed by their STAT_ constant, and dense_table turns them into txt_stats, which is
// indexed by that constant. The texts that tell the player an attribute can't be edited have to
// agree with editable(), which holds the actual rule.
constexpr keyed_row<stat_words> stat_rows[] = {
    {STAT_STR,
     {.name = "Strength", .short_name = "STR",
      .desc =
          "\x07High strength makes you, well eh..., stronger. It affects your carrying capasity and several other things "
          "like how hard you hit your foes. "}},
    {STAT_TGH,
     {.name = "Toughness", .short_name = "TGH",
      .desc =
          "\x07Toughness affects in many ways. High toughness makes you more tolerant to attacks, affecting your defence "
          "rating. Low toughness makes the opposite. There're some other situations too where high toughness does aid your "
          "journeys."}},
    {STAT_CON,
     {.name = "Constitution", .short_name = "CON",
      .desc =
          "\x07" "Constitution tells how your body is built. The natural strength of your body. It affects your healing "
          "rate, how fast your wounds recover."}},
    {STAT_CHA,
     {.name = "Charisma", .short_name = "CHA",
      .desc =
          "\x07" "Charisma is your \"outlook\", how well you get by with others, how good looking you are, and so on.\n\n"
          "\x01You can't edit this stat because it really doesn't affect anything yet.\n"}},
    {STAT_DEX,
     {.name = "Dexterity", .short_name = "DEX",
      .desc =
          "\x07" "Dexterity affects your speed and other speed related issues. High dexterity allows you to act faster in "
          "all situations. "}},
    {STAT_WIS,
     {.name = "Wisdom", .short_name = "WIS",
      .desc =
          "\x07Wisdom tells something about your general knowledge.\n\n\x01You can't edit this stat because it really "
          "doesn't affect anything yet.\n"}},
    {STAT_INT,
     {.name = "Intelligence", .short_name = "INT",
      .desc =
          "\x07Intelligence affects your learning ability. The higher your intelligence is, the better you can learn new "
          "skills, spells and so on.\n\n \x01You can't edit this stat because it really doesn't affect anything yet.\n"}},
    {STAT_LUC,
     {.name = "Luck", .short_name = "LUC", .desc = "\x07"}},
    {STAT_SPD,
     {.name = "Speed", .short_name = "SPD",
      .desc =
          "\x07Speed is a derived attribute, it's calculated mainly by using your dexterity. High speed allows you to move "
          "faster."}},
};

// What each teacher teaches in a phase of three years, of its marks: all, a half or a quarter.
enum : int { ALL = 1, HALF = 2, QUARTER = 4 };
// One skill a teacher raises during a phase. The share divides the phase's marks as integers, so
// 299 marks at QUARTER give 74.
struct lesson_of {
    int group;
    int skill;
    int share; // the marks are divided by it
};
// Everything birth_study needs to run a phase with one teacher, so a new teacher takes a row and a
// lesson array but no new code. The span does not own its lessons: the array must have static
// storage, as those below do.
struct teacher_row {
    const char *name;
    bool magic;   // first a school of magic the pupil chooses, for half the marks
    char leaning; // where the pupil's alignment moves: 'l', 'c' or 'n'
    std::span<const lesson_of> lessons;
};

// With marks of 150 to 299 in a phase, this gives 150 to 299 for staffs and 37 to 74 for the magic
// skill, on top of the half that goes to the chosen school.
constexpr lesson_of albinia[] = {{SKILLGROUP_WEAPON, SKW_STAFFS, ALL}, {SKILLGROUP_MAGIC, SKM_CONFUZE, QUARTER}};
constexpr lesson_of alredor[] = {{SKILLGROUP_WEAPON, SKW_DAGGERS, ALL}, {SKILLGROUP_MAGIC, SKM_CURSE, QUARTER}};
constexpr lesson_of thorndarr[] = {
    {SKILLGROUP_GENERIC, SKG_HEALING, HALF},
    {SKILLGROUP_WEAPON, SKW_DAGGERS, QUARTER},
    {SKILLGROUP_GENERIC, SKG_FINDWEAKNESS, QUARTER},
};
constexpr lesson_of mandalin[] = {{SKILLGROUP_WEAPON, SKW_SWORDS, ALL}, {SKILLGROUP_WEAPON, SKW_SHIELD, HALF}};
constexpr lesson_of ferdinand[] = {{SKILLGROUP_WEAPON, SKW_SWORDS, ALL}};
// The shares of one teacher need not add up to a whole: these come to one and three quarters of
// the phase's marks.
constexpr lesson_of eriol[] = {
    {SKILLGROUP_WEAPON, SKW_BOWS, HALF},
    {SKILLGROUP_WEAPON, SKW_DAGGERS, HALF},
    {SKILLGROUP_GENERIC, SKG_FOODGATHERING, HALF},
    {SKILLGROUP_GENERIC, SKG_FINDWEAKNESS, QUARTER},
};

constexpr keyed_row<teacher_row> teacher_rows[] = {
    {TEACHER_ALBINIA, {.name = "Albinia, the Sorceror of Dalmn", .magic = true, .leaning = 'n', .lessons = albinia}},
    {TEACHER_ALREDOR, {.name = "Al'redor, the Black Wizard", .magic = true, .leaning = 'c', .lessons = alredor}},
    {TEACHER_THORNDARR,
     {.name = "Thorndarr, the Elf Healer", .magic = true, .leaning = 'l', .lessons = thorndarr}},
    {TEACHER_MANDALIN, {.name = "Mandalin, the Fighter", .magic = false, .leaning = 'n', .lessons = mandalin}},
    {TEACHER_FERDINAND,
     {.name = "Ferdinand, the High Paladin", .magic = false, .leaning = 'l', .lessons = ferdinand}},
    {TEACHER_ERIOL, {.name = "Eriol, the Ranger.", .magic = false, .leaning = 'n', .lessons = eriol}},
};
// Indexed by the TEACHER_ constants. list_teachers is built from this same table, so the number
// select_textlist returns can be used here directly.
constexpr auto teachers = dense_table<teacher_rows>();

// A school is both the name offered in the list and the skill it raises. The skill number must
// belong to SKILLGROUP_GENERIC, because birth_study passes that group for whichever school is
// chosen.
struct study_row {
    const char *name;
    int skill; // of the generic group
};
constexpr keyed_row<study_row> study_rows[] = {
    {STUDY_ALTERATION, {.name = "School of Alteration", .skill = SKG_ALTERATION}},
    {STUDY_DESTRUCTION, {.name = "School of Destruction", .skill = SKG_DESTRUCTION}},
    {STUDY_MYSTICISM, {.name = "School of Mysticism", .skill = SKG_MYSTICISM}},
    {STUDY_OBSERVATION, {.name = "School of Observation", .skill = SKG_OBSERVATION}},
};
constexpr auto studies = dense_table<study_rows>();

// The names of a table's rows for a list to choose from, ended by a null.
template <auto &table> consteval std::array<const char *, table.size() + 1> list_of()
{
    // The braces set each entry to null. The loop fills all but the extra last one, and that
    // remaining null is where select_textlist stops counting.
    std::array<const char *, table.size() + 1> names{};
    for (std::size_t k = 0; k < table.size(); k++)
        names[k] = table[k].name;
    return names;
}

// These are printf formats that birth_randomeffect fills after the age: one number for the
// inheritance, and for the plague two numbers and then a string. Changing a placeholder here means
// changing the matching snprintf arguments there.
constexpr keyed_row<const char *> event_rows[] = {
    {EVENT_INHERITANCE, "your distant uncle died and as his only relative\nyou received his fortune of %d gold!"},
    {EVENT_PLAGUE,
     "a black plague stroke the town you were studying\nat, evetually you got sick and were sick for %d months and "
     "lost %d %s."},
};

} // namespace

constexpr std::array<stat_words, STAT_END> txt_stats = dense_table<stat_rows>();
constexpr std::array<const char *, TEACHER_END + 1> list_teachers = list_of<teachers>();
constexpr std::array<const char *, STUDY_END + 1> list_magicschools = list_of<studies>();
// Each phrase must hold exactly one %d, since the age is the first argument whichever phrase is
// drawn. The number of phrases is repeated as RANDU(4) in birth_randomeffect.
const char *const txt_ageprefix[4] = {"At the age of %d", "When you were %d years old",
                                      "During your studies at the age of %d", "You were %d years old when"};
constexpr std::array<const char *, EVENT_END> txt_events = dense_table<event_rows>();
// Marks the events that have already happened, so that none strikes the same character twice.
// birth_study clears it before the first phase.
bool used_effects[EVENT_END];
SESSION_PART(used_effects, [] { session_renew(used_effects); });

namespace {

constexpr int NAME_MAX = 20;
constexpr int TITLE_MAX = 30;
// Counts the attributes that are listed, rolled and open to sickness, not those the player may
// change: editable() lets through just four of these seven. Loops run from 0 up to this number, so
// the seven must be the first STAT_ constants.
constexpr int EDITABLE_STATS = 7; // Strength .. Intelligence
// A line from draw_statline starts in column 1 and takes 37 characters with a two-digit value, so
// this column leaves the list untouched.
constexpr int STATS_RIGHT = 45;

// Rows of the attribute screen; they follow the texts above them.
struct stat_layout {
    int list_top;    // Strength's line
    int description; // first row below the "[ Description ]" line
};
// Values that hold until birth_ask_stats measures the wrapped texts and overwrites both fields.
constexpr stat_layout LAYOUT_AT_START{6, 19};
stat_layout layout = LAYOUT_AT_START;
SESSION_PART(layout, [] { layout = LAYOUT_AT_START; });

// A line read at the cursor, at most `max` characters, only what can be printed.
void read_line(char *buf, int max)
{
    // The line is read into a local buffer and cleaned there before it is copied out. The caller's
    // buffer must have room for max + 1 characters.
    char line[256];
    // Keeps max at 255 or less, so that the terminator written to line[max] stays inside the
    // array.
    if (max > static_cast<int>(sizeof line) - 1)
        max = static_cast<int>(sizeof line) - 1;
    // If the read stores nothing, the result is an empty line, which player_born answers with a
    // random name or the default title.
    line[0] = '\0';
    my_gets(line, max);
    line[max] = '\0';
    birth_cleanname(line);
    my_strcpy(buf, line, static_cast<std::size_t>(max) + 1);
}

// Divides by ten and clamps the index to 0..10. For example 47 gives 4, "Fair", while a negative
// value gives the first word and anything from 100 up gives the last.
const char *rating(int value)
{
    int k = value / 10;
    return txt_statrating[k < 0 ? 0 : (k > 10 ? 10 : k)];
}

// A saved game of this name is offered; true when it was taken up.
bool offer_savedgame()
{
    my_setcolor(C_WHITE);
    // A false result here ends the offer quietly and creation goes on. Failure of the second call,
    // load(false), is reported and followed by repairs.
    if (!load(true))
        return false;
    if (load(false)) {
        // The dungeon number is checked against both ends of dungeonlist before it is used as an
        // index. Outside that range, or where a name is null, the greeting prints an empty string
        // instead.
        const _dungeondef *d = player.dungeon >= 0 && player.dungeon < static_cast<int16_t>(ENTRANCE_END)
                                   ? &dungeonlist[static_cast<std::size_t>(player.dungeon)]
                                   : nullptr;
        my_printw("%s, Welcome back.\nYou left while you were in %s (%s).\n", player.name,
                  d && d->name ? d->name : "", player.dlevdef && player.dlevdef->name ? player.dlevdef->name : "");
        my_getch();
        return true;
    }
    my_setcolor(C_WHITE);
    my_printw("ERROR: Failed to restore the save file!\n");
    my_refresh();
    // A restore that failed half way took the new character's record and the town with it.
    char name[sizeof player.name];
    // The name has to be copied out before the record is freed and initialised again, because the
    // rest of the creation still uses player.name.
    my_strcpy(name, player.name, sizeof name);
    freeall_player();
    player_init();
    my_strcpy(player.name, name, sizeof player.name);
    // The level is built again only if its first location pointer is null, so a town that is still
    // there is kept.
    if (!c_level->loc[0])
        createlevel(c_level);
    return false;
}

// The one rule for what the player may change. It decides the colour of a line and whether the
// plus and minus keys act on it. Any other attribute can still be highlighted to read its
// description.
bool editable(int stat)
{
    return stat == STAT_STR || stat == STAT_TGH || stat == STAT_CON || stat == STAT_DEX;
}

// Draws one attribute on the row list_top + stat, so layout.list_top must be set first.
// Highlighting takes precedence over the colours for editable and locked attributes.
void draw_statline(int stat, bool highlighted)
{
    my_gotoxy(1, layout.list_top + stat);
    my_setcolor(C_WHITE);
    my_printw("%-20s: ", txt_stats[stat].name);
    const int value = get_stat(&player.stats[stat]);
    my_setcolor(highlighted ? C_LYELLOW : (editable(stat) ? C_LWHITE : C_GRAY));
    my_printw("%2d (%10s)", value, rating(value));
}

// Called again after each change of a point, because the carrying capacity is worked out from the
// current attributes.
void draw_points(int points)
{
    my_setcolor(C_LGREEN);
    my_gotoxy(STATS_RIGHT, layout.list_top);
    my_printw("Left: %3d", points);
    my_setcolor(C_WHITE);
    my_gotoxy(STATS_RIGHT, layout.list_top + 2);
    my_printw("Carrying capasity = %4.2f", calc_carryweight(player.stats, player.carrybase) / 1000.0);
    // The weight has no fixed width. Without this, going from 100.00 to 99.00 would leave the last
    // digit of the longer number on the screen.
    my_clr2eol();
}

// Clears from the description row to the bottom before writing, so a short text leaves nothing of
// a longer one behind. Nothing that should stay may therefore be placed below layout.description.
void draw_description(int stat)
{
    const int top = layout.description;
    my_gotoxy(1, top);
    my_clr2bot();
    my_setcolor(C_WHITE);
    my_wordwraptext(txt_stats[stat].desc, static_cast<uint8_t>(top), static_cast<uint8_t>(SCREEN_LINES), 1,
                    static_cast<uint8_t>(SCREEN_COLS));
}

// Prints a lesson's result at the cursor.
void show_skill(int group, int number)
{
    // The skill is looked up afresh, so the level shown is the one after the raise. If the pupil
    // doesn't have the skill, nothing is printed.
    const _skillnode *s = skill_find(player.skills, group, number);
    if (!s)
        return;
    my_setcolor(C_LCYAN);
    my_printw("  %s skill %s: %d%% (%s)\n", skill_groupname(group), skill_def(group, number)->name, s->level,
              skill_levelname(s->level));
}

// Raises the skill first and prints second. Both birth_study and birth_initpack go through here,
// so skills granted with the pack are shown to the player as well.
void lesson(int group, int number, int marks)
{
    skill_modify_raise(&player.skills, group, number, marks, 1);
    show_skill(group, number);
}

} // namespace

// Filters the text in place, keeping character codes 32 to 126. The write position never gets
// ahead of the read position, so no second buffer is needed: "A", tab, "b" becomes "Ab". The
// result may be empty.
void birth_cleanname(char *text)
{
    if (!text)
        return;
    std::size_t out = 0;
    for (std::size_t k = 0; text[k]; k++) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (c >= 32 && c < 127)
            text[out++] = static_cast<char>(c);
    }
    text[out] = '\0';
}

// Prints a null-terminated list numbered from 1 and returns the chosen index counted from 0. The
// result is -1 for a null list, or for quitting where that is allowed. A choice is a single digit
// key, so no more than nine entries can be reached.
int select_textlist(const char *prompt, const char *const *list, bool allowquit)
{
    if (!list)
        return -1;
    int count = 0;
    for (; list[count]; count++) {
        my_setcolor(C_MAGENTA);
        my_printw("%d", count + 1);
        my_setcolor(C_LYELLOW);
        my_printw("] %s\n", list[count]);
    }
    // Remembers where the prompt stands, so that after a key that is no choice it is written over
    // itself and not further down.
    const int x = my_getx(), y = my_gety();
    for (;;) {
        my_gotoxy(x, y);
        my_setcolor(C_CYAN);
        my_printw("%s? ", prompt ? prompt : "");
        my_refresh();
        const int key = my_getch();
        // With three entries, '3' gives 2 and is accepted, while '4' gives 3, fails the comparison
        // with count and is ignored.
        if (key >= '1' && key <= '9' && key - '1' < count)
            return key - '1';
        if (allowquit && (key == 'q' || key == 'Q'))
            return -1;
        // Without a terminal no key will ever come.
        if (!screen_isopen())
            return allowquit ? -1 : 0;
    }
}

// Starts the seven listed attributes at 1 and then scatters 280 to 349 single points over them at
// random. A total of 315 would give 45 points each on average, so about 46. Speed is not set here;
// player_born derives it at the end.
void birth_random_stats(_statpack *stats)
{
    if (!stats)
        return;
    for (int k = 0; k < EDITABLE_STATS; k++)
        set_stat_initial(&stats[k], 1, 99, 1);
    const int points = 280 + RANDU(70);
    for (int p = 0; p < points; p++)
        change_stat_initial(&stats[RANDU(EDITABLE_STATS)], 1, true);
    // Two ten-sided dice give 2 to 20 with 11 the most likely, where a single draw would make
    // every value equally likely.
    const int luck = throwdice(1, 10, 0) + throwdice(1, 10, 0);
    set_stat_initial(&stats[STAT_LUC], static_cast<int16_t>(luck), 20, 0);
}

// Rolls the attributes, then lets the player spend ten points. In automatic mode points can only
// be added; otherwise an attribute can also be lowered to gain points for another. Both fields of
// layout are measured here, and each must be set before the drawing function that reads it is
// called.
void birth_ask_stats(bool automatic)
{
    int points = 10;
    int current = 0;
    my_clrscr();
    my_gotoxy(1, 1);
    my_wordwraptext(automatic ? txt_statedit_auto : txt_statedit, 1, static_cast<uint8_t>(SCREEN_LINES), 1,
                    static_cast<uint8_t>(SCREEN_COLS));
    // The list begins where the wrapped introduction ended, so its row follows the length of the
    // text and the width of the screen.
    layout.list_top = my_gety();
    birth_random_stats(player.stats);
    for (int k = 0; k < EDITABLE_STATS; k++)
        draw_statline(k, false);
    // Leaves one free row between list and instructions for the message about undistributed
    // points. With the list at row 6, attributes take rows 6 to 12, the message 13, and the
    // instructions start at 14.
    const int instructions = layout.list_top + EDITABLE_STATS + 1;
    my_gotoxy(1, instructions);
    my_wordwraptext(txt_statedit2, static_cast<uint8_t>(instructions), static_cast<uint8_t>(SCREEN_LINES), 1,
                    static_cast<uint8_t>(SCREEN_COLS));
    const int separator = my_gety();
    layout.description = separator + 1;
    my_setcolor(C_WHITE);
    drawline(separator, '=');
    my_cputs(separator, "[ Description ]");
    draw_points(points);
    draw_statline(current, true);
    draw_description(current);

    for (;;) {
        my_refresh();
        const int key = my_getch();
        // The highlight is taken off before the key is handled, while current still names the old
        // line. The end of the loop highlights whichever line is current by then.
        draw_statline(current, false);
        bool changed = false;
        if (key == MKEY_DOWN || key == 'z' || key == 'Z' || key == '2') {
            if (current < EDITABLE_STATS - 1)
                current++;
            draw_description(current);
        } else if (key == MKEY_UP || key == 'a' || key == 'A' || key == '8') {
            if (current > 0)
                current--;
            draw_description(current);
        } else if (key == MKEY_RIGHT || key == '+' || key == '6') {
            // An attribute at 98 can still go to 99, which is the most that can be reached here.
            if (points > 0 && editable(current) && get_stat(&player.stats[current]) <= 98) {
                change_stat_initial(&player.stats[current], 1, true);
                points--;
                changed = true;
            }
        } else if (key == MKEY_LEFT || key == '-' || key == '4') {
            // Lowering stops at 30. An attribute rolled at 25 can be raised, but the point can't
            // be taken back while its value is 30 or less.
            if (!automatic && editable(current) && get_stat(&player.stats[current]) > 30) {
                change_stat_initial(&player.stats[current], -1, true);
                points++;
                changed = true;
            }
        } else if (key == ' ' || is_enter_key(key)) {
            // Enter leaves the screen only when every point is spent. Q leaves at any time, and
            // since points is a local variable, what is left over is lost.
            if (points == 0)
                break;
            my_setcolor(C_LRED);
            my_gotoxy(1, layout.list_top + EDITABLE_STATS);
            my_printw("You have undistributed points!");
        } else if (key == 'q' || key == 'Q' || !screen_isopen()) {
            break;
        }
        if (changed) {
            draw_points(points);
            // A refusal of Enter said points were left; the count below it says it now.
            clearline(layout.list_top + EDITABLE_STATS);
        }
        draw_statline(current, true);
    }
    // Gives a starting alignment of 0 to 11999, whichever way the loop was left. birth_study
    // shifts this value phase by phase, so it has to be set before the studies begin.
    player.alignment = static_cast<int16_t>(RANDU(12000));
}

// Called once for each phase of study. At most one event happens per call, and an event that has
// happened is not repeated during the same studies.
void birth_randomeffect(int age)
{
    // Lets one call in five through.
    if (throwdice(1, 100, 0) > 20)
        return;
    const int phrase = RANDU(4);
    int event = RANDU(EVENT_END);
    // Draws again while the event is already used, but gives up after 100 tries. Without that
    // limit the loop would never end once every event had happened.
    for (int tries = 0; used_effects[event] && tries < 100; tries++)
        event = RANDU(EVENT_END);
    if (used_effects[event])
        return;
    used_effects[event] = true;
    char format[300];
    // The text is built in two steps. Here phrase and event go in as %s arguments, so their own
    // placeholders survive: "At the age of %d" joined to the inheritance still holds two %d. The
    // snprintf below then fills in the age followed by the event's values.
    std::snprintf(format, sizeof format, "\n%s %s\n", txt_ageprefix[phrase], txt_events[event]);
    char text[400];
    if (event == EVENT_INHERITANCE) {
        const int gold = 50 + RANDU(200);
        inv_additem(&player.inv, CAT_VALUABLE, COIN_GOLD, gold, -1);
        std::snprintf(text, sizeof text, format, age, gold);
    } else {
        // Sickness takes 5 to 14 points from one of the seven listed attributes, including those
        // the player can't edit.
        const int n = 5 + RANDU(10);
        const int stat = RANDU(EDITABLE_STATS);
        const int before = player.stats[stat].initial;
        change_stat_initial(&player.stats[stat], static_cast<int8_t>(-n), true);
        // What was really taken: an attribute near its least value loses less.
        const int lost = before - player.stats[stat].initial;
        std::snprintf(text, sizeof text, format, age, 1 + RANDU(5), lost, txt_stats[stat].short_name);
    }
    my_setcolor(C_LYELLOW);
    my_addstr(text);
}

// Runs three-year phases until the age is 20 or more, and returns that age. Starting at 6 gives
// five phases and ends at 21; starting at 8 gives four and ends at 20. Quitting the list of
// teachers returns the age reached so far, which may be the starting age.
int birth_study(bool automatic)
{
    int age = 6 + RANDU(4);
    my_clrscr();
    for (bool &used : used_effects)
        used = false;
    // In automatic mode every phase follows the last one on the same screen.
    my_enablescroll();
    while (age < 20) {
        int teacher;
        if (!automatic) {
            my_clrscr();
            my_wordwraptext(txt_teach1, 1, static_cast<uint8_t>(SCREEN_LINES), 1, static_cast<uint8_t>(SCREEN_COLS));
            my_setcolor(C_WHITE);
            my_printw("At the age of %d you decided to ... \n\n", age);
            teacher = select_textlist("Choose a teacher (Q to end studies)", list_teachers.data(), true);
            if (teacher < 0) {
                my_setcolor(C_WHITE);
                my_printw("You decide to end your studies.\n");
                // This early return must switch scrolling off itself, as it bypasses the call at
                // the end of the function.
                my_disablescroll();
                return age;
            }
            my_printw("\n");
        } else {
            teacher = RANDU(TEACHER_END);
        }
        // The years are added before the lessons and the random event, so an event reports the age
        // at the end of the phase.
        age += 3;
        // Draws 150 to 299 marks once per phase. The school of magic and each lesson take their
        // share of this same number.
        const int m = 150 + RANDU(150);
        const teacher_row &t = teachers[teacher];
        if (t.magic) {
            int school;
            if (!automatic) {
                my_printw("\n");
                my_wordwraptext(txt_teach2, static_cast<uint8_t>(my_gety()), static_cast<uint8_t>(SCREEN_LINES), 1,
                                static_cast<uint8_t>(SCREEN_COLS));
                // Quitting is not allowed here, so the answer is never -1 and can index studies
                // without a check. The choice of a teacher above does allow it, and tests for a
                // negative result.
                school = select_textlist("Select a direction for your studies", list_magicschools.data(), false);
                my_printw("\n");
            } else {
                school = RANDU(STUDY_END);
            }
            lesson(SKILLGROUP_GENERIC, studies[school].skill, m / HALF);
        }
        const int shift = 100 + RANDU(2000);
        // Moves the alignment by 100 to 2099 in the teacher's direction, so several phases with
        // like-minded teachers add up.
        change_alignment(&player.alignment, t.leaning, shift);
        for (const lesson_of &l : t.lessons)
            lesson(l.group, l.skill, m / l.share);
        birth_randomeffect(age);
        my_setcolor(C_WHITE);
        my_printw("\nYou studied 3 years with %s.\n", t.name);
        // The next phase, or the title screen after the last one, clears the screen. The pause
        // gives the player time to read the results.
        if (!automatic) {
            my_printw("\n");
            showmore(false, false);
        }
    }
    // The automatic phases scroll by on one screen without stopping, so a single pause is enough
    // before player_born clears it.
    if (automatic) {
        my_printw("\n");
        showmore(false, false);
    }
    my_disablescroll();
    return age;
}

// Hands out the starting equipment. It must run after birth_study, because birth_giveskillweapon
// works from the skills learned there. The gold comes on top of any inheritance already in the
// pack.
void birth_initpack()
{
    _Sinventory *pack = &player.inv;
    inv_additem(pack, CAT_VALUABLE, COIN_GOLD, 120, -1);
    inv_additem(pack, CAT_ONEHANDED, WEAPON_LONGBOW, 1, -1);
    inv_additem(pack, CAT_ONEHANDED, WEAPON_ARROW, 24, -1);
    inv_additem(pack, GROUP_MISC, MISC_LANTERN, 1, -1);
    birth_giveskillweapon(pack, player.skills);
    lesson(SKILLGROUP_MAGIC, SKM_TELEPORT, 1200);
    lesson(SKILLGROUP_GENERIC, SKG_DISARMTRAP, 200);
    inv_additem(pack, CAT_ONEHANDED, WEAPON_STAFF, 1, MATERIAL_ELVEN);
}

// Leads through the whole creation and returns the character's age, or -1 when a saved game was
// taken up instead. In that case it returns at once, so none of the later steps overwrite the
// restored character.
int player_born()
{
    my_clrscr();
    my_setcolor(C_LGREEN);
    my_gotoxy(1, 1);
    my_addstr(MORVANE_VERSTRING);
    my_gotoxy(1, 3);
    my_wordwraptext(welcometext, 3, static_cast<uint8_t>(SCREEN_LINES), 1, static_cast<uint8_t>(SCREEN_COLS));

    my_setcolor(C_WHITE);
    my_printw("What is your name? ");
    my_setcolor(C_CYAN);
    char name[NAME_MAX + 1];
    read_line(name, NAME_MAX);
    if (!name[0]) {
        random_name(name, NAME_MAX);
        // Capitalised already here so that the message below shows the name as it will be kept.
        // The same step further down serves typed names. The cast matters because toupper is
        // undefined for negative values other than EOF.
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        my_setcolor(C_LYELLOW);
        my_printw("\nSo be it, your name is \"%s\" today.\n", name);
    }
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    // The name must be in the player's record before offer_savedgame, which saves it from there
    // and puts it back when a restore fails.
    my_strcpy(player.name, name, sizeof player.name);
    my_printw("\n");

    if (offer_savedgame())
        return -1;

    my_setcolor(C_WHITE);
    char question[80];
    std::snprintf(question, sizeof question, "%s, are you (m)ale or (f)emale", player.name);
    // The answer is the position of the key in "mMfF": 0 and 1 are male, 2 and 3 female. The
    // question about automatic creation below reads "aAbB" in the same way.
    player.gender = get_response(question, "mMfF") >= 2 ? GENDER_FEMALE : GENDER_MALE;

    my_clrscr();
    my_wordwraptext(txt_prebirth, 1, static_cast<uint8_t>(SCREEN_LINES), 1, static_cast<uint8_t>(SCREEN_COLS));
    my_setcolor(C_WHITE);
    const bool automatic = get_response("What will it be?", "aAbB") >= 2;

    // Has to come before birth_study: rolling the attributes starts them afresh and would wipe out
    // what sickness took during the studies.
    birth_ask_stats(automatic);

    my_clrscr();
    my_setcolor(C_WHITE);
    my_printw("You borned at ");
    worldtime.print_worldtime();
    my_printw("\n");
    my_refresh();

    const int age = birth_study(automatic);

    my_clrscr();
    my_wordwraptext(txt_titlesel, 1, static_cast<uint8_t>(SCREEN_LINES), 1, static_cast<uint8_t>(SCREEN_COLS));
    my_setcolor(C_WHITE);
    my_printw("What is your title? ");
    my_setcolor(C_CYAN);
    char title[TITLE_MAX + 1];
    read_line(title, TITLE_MAX);
    my_strcpy(player.title, title[0] ? title : "the adventurer", sizeof player.title);

    birth_initpack();

    calculate_hp(player.hpslots, npc_races[RACE_HUMAN].basehp, 0);
    // The character starts with full hit points, so both fields receive the same total, worked out
    // from the slots filled on the line above.
    player.hp = player.maxhp = calculate_totalhp(player.hpslots);
    int dex = get_stat(&player.stats[STAT_DEX]);
    // Keeps the index into DEX_SPEED within 0 to 100, so that table needs 101 entries.
    dex = dex < 0 ? 0 : (dex > 100 ? 100 : dex);
    // Speed is the human base value plus a part looked up by dexterity. It is worked out this late
    // so that points spent on dexterity, or lost to sickness, are counted.
    player.stats[STAT_SPD].initial = static_cast<int16_t>(npc_races[RACE_HUMAN].basestat[BASE_SPD] + DEX_SPEED[dex]);
    GAME_NOTIFYFLAGS |= NOTIFY_ALLSTATUS;
    return age;
}
