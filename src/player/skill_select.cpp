// The skill selection screen with its quick-skill slots, and applying a chosen skill.
#include "player/skill_select.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "creatures/spell_cast.h"
#include "creatures/state/spells.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/display.h"
#include "world/state/level.h"
#include "world/traps.h"

// A literal is broken off after an escape when the next character is a hex digit: in one piece,
// \x02 and A/Z would be read as the single escape \x2A followed by /Z. The same goes for the E of
// ESC and the C key in the next text.
const char txt_listinstru[] = "\x07To browse, use \x02UP/DOWN \x07or \x02" "A/Z \x07keys. Press \x02?\x07 to get skill "
                              "description. Pressing \x02" "ENTER \x07or \x02SPACE \x07 selects the highlighted skill.\n";
const char txt_listinstru2[] = "\x07Tag/untag quick skills with keys\x01 0\x07 -\x01 9\x07. Pressing \x01" "C\x07 clears "
                               "all quick skills. \x02" "ESC \x07or \x02Q \x07" "exits without selection.\n";
const char txt_skillauto[] = "\x07This is an \x03" "automatic \x07skill. It is used automatically in correct "
                             "situations if you have learned it. This skill can't be selected.\n";

namespace {

constexpr int LIST_TOP = 2;      // first row inside the border
constexpr int LIST_ROWS = 14;    // rows 2..15
constexpr int LIST_CURRENT = 7;  // the current skill stands on the 8th of them
constexpr int LIST_CENTRE = 13;
constexpr int INFO_LEFT = 27;
constexpr int TEXT_LEFT = 28;

bool is_automatic(const Tskill &s)
{
    return (skill_def(s.group, s.number)->flags & SKILL_AUTOMATIC) != 0;
}

// An unset slot holds nothing, even when the group and number left in it happen to match.
bool slot_holds(int slot, const Tskill &s)
{
    const _quickskill &q = player.quickskills[slot];
    return q.set && q.group == s.group && q.number == s.number;
}

// Builds the line from its slot tags and the name, cuts it to the 24 columns inside the border and
// centres it. A tag takes four characters, so even ten tags and a 24-character name fit the
// 80-byte buffer.
void draw_line(int row, const Tskill &s, bool current)
{
    char text[80] = "";
    for (int slot = 0; slot < 10; slot++)
        if (slot_holds(slot, s)) {
            const std::size_t used = std::strlen(text);
            std::snprintf(text + used, sizeof text - used, "(%d) ", slot);
        }
    char name[40];
    const char *full = skill_def(s.group, s.number)->name;
    // A name over 24 characters keeps its first 21 and gets three dots, again 24 in all; a slot
    // tag in front can still push its end past the cut below.
    if (std::strlen(full) > 24)
        std::snprintf(name, sizeof name, "%.21s...", full);
    else
        std::snprintf(name, sizeof name, "%s", full);
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    const std::size_t used = std::strlen(text);
    std::snprintf(text + used, sizeof text - used, "%s", name);
    // Never wider than the inside of the border.
    text[24] = '\0';
    // Ten characters start at 13 - 5 = 8. A full 24 would start at 13 - 12 = 1, on the border, so
    // the start is moved to 2 and the line ends at 25.
    int col = LIST_CENTRE - static_cast<int>(std::strlen(text)) / 2;
    if (col < 2)
        col = 2;
    if (current)
        my_setcolor(is_automatic(s) ? C_LCYAN : C_LWHITE);
    else
        my_setcolor(is_automatic(s) ? C_CYAN : C_WHITE);
    my_puts(col, row, text);
}

void clear_right(int from_row, int to_row, int from_col)
{
    for (int row = from_row; row <= to_row; row++)
        drawline_limit(row, from_col, SCREEN_COLS, ' ');
}

// Writes to the same rows 1 to 11 that show_righttext clears and fills, so the two take turns
// there.
void draw_prompt(const char *prompt)
{
    if (!prompt)
        return;
    my_setcolor(C_WHITE);
    my_wordwraptext(prompt, 1, 11, TEXT_LEFT, static_cast<uint8_t>(SCREEN_COLS));
}

// Scrolls the skills past a fixed row instead of moving a highlight: with current 0 the first
// seven rows get indices -7 to -1 and stay blank, and the first skill lands on row 9.
void draw_list(const Tskill *a, int count, int current)
{
    for (int k = 0; k < LIST_ROWS; k++) {
        const int row = LIST_TOP + k;
        drawline_limit(row, 2, 25, ' ');
        const int index = current - LIST_CURRENT + k;
        if (index >= 0 && index < count)
            draw_line(row, a[index], index == current);
    }
}

void draw_info(const Tskill &s)
{
    const _Tskilldef *def = skill_def(s.group, s.number);
    clear_right(12, 14, INFO_LEFT);
    my_setcolor(C_WHITE);
    char line[160];
    int n = std::snprintf(line, sizeof line, "%s skill ", skill_groupname(s.group));
    const struct {
        uint32_t bit;
        const char *text;
    } schools[] = {{SKILL_ALTERATION, "of alteration"},
                   {SKILL_DESTRUCTION, "of destruction"},
                   {SKILL_MYSTICISM, "of mysticism"},
                   {SKILL_OBSERVATION, "of observation"}};
    // snprintf returns the length it wanted, not what it wrote, so n can run past the buffer; the
    // test keeps line + n and the remaining size valid.
    for (const auto &school : schools)
        if ((def->flags & school.bit) && n >= 0 && n < static_cast<int>(sizeof line))
            n += std::snprintf(line + n, sizeof line - n, "%s", school.text);
    my_puts(INFO_LEFT, 12, line);
    if (def->flags & SKILL_AUTOMATIC) {
        my_setcolor(C_YELLOW);
        my_addstr("*Automatic*");
    }
    my_setcolor(C_WHITE);
    std::snprintf(line, sizeof line, "Knowledge: %d%% of %d%% (%s)", s.level, s.maxlevel, skill_levelname(s.level));
    my_puts(INFO_LEFT, 13, line);
    std::snprintf(line, sizeof line, "Needs %d marks to advance!", skill_needmarks(s.group, s.level) - s.marks);
    my_puts(INFO_LEFT, 14, line);
}

void show_righttext(const char *text)
{
    clear_right(1, 11, TEXT_LEFT);
    my_setcolor(C_WHITE);
    my_wordwraptext(text, 1, 11, TEXT_LEFT, static_cast<uint8_t>(SCREEN_COLS));
}

// Keeps a skill in at most one slot. With it in slot 3, pressing 5 moves it to slot 5, and
// pressing 5 again clears it; another skill already in the slot is replaced.
void tag_quickskill(int slot, const Tskill &s)
{
    for (int k = 0; k < 10; k++)
        if (k != slot && slot_holds(k, s))
            player.quickskills[k] = {};
    if (slot_holds(slot, s))
        player.quickskills[slot] = {};
    else
        player.quickskills[slot] = {s.group, s.number, 1};
}

} // namespace

// Runs the list until a skill is chosen or the player leaves, redrawing the list and the skill's
// details before each key. Quick-skill slots change at once, so new tags stay even when he leaves
// without choosing.
int skill_listselect2(_skillnode *list, int &group, const char *prompt)
{
    // A bad group returns before the screen is touched and leaves group as it was, which is why
    // player_useskill checks it again afterwards.
    if (group >= SKILLGROUP_END || group < 0)
        return -1;
    Tskill *a = nullptr;
    const int count = build_skillarray(list, group, &a);
    if (count == 0) {
        msg.vnewmsg(C_WHITE, "You don't know any %s skills.", skill_groupname(group));
        return -1;
    }
    my_clrscr();
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    hidecursor();
    my_setcolor(C_WHITE);
    makeborder(1, 1, 26, 16);
    draw_prompt(prompt);
    my_wordwraptext(txt_listinstru, 17, static_cast<uint8_t>(SCREEN_LINES), 1, static_cast<uint8_t>(SCREEN_COLS));
    my_wordwraptext(txt_listinstru2, static_cast<uint8_t>(my_gety()), static_cast<uint8_t>(SCREEN_LINES), 1,
                    static_cast<uint8_t>(SCREEN_COLS));

    int current = 0;
    int chosen = -1;
    bool righttext = false;
    bool done = false;
    while (!done) {
        draw_list(a, count, current);
        draw_info(a[current]);
        my_refresh();
        const int key = my_getch();
        // A description or notice lasts until the next key, which brings the prompt back and is
        // then handled like any other key.
        if (righttext) {
            clear_right(1, 11, TEXT_LEFT);
            draw_prompt(prompt);
            righttext = false;
        }
        if (key == 'z' || key == 'Z' || key == MKEY_DOWN) {
            if (current < count - 1)
                current++;
        } else if (key == 'a' || key == 'A' || key == MKEY_UP) {
            if (current > 0)
                current--;
        } else if (key >= '0' && key <= '9') {
            // The same test guards the choice by space or ENTER below, so an automatic skill
            // reaches neither a slot nor the caller from here.
            if (is_automatic(a[current])) {
                show_righttext(txt_skillauto);
                righttext = true;
            } else {
                tag_quickskill(key - '0', a[current]);
            }
        } else if (key == 'c' || key == 'C') {
            for (_quickskill &q : player.quickskills)
                q = {};
        } else if (key == ' ' || is_enter_key(key)) {
            if (is_automatic(a[current])) {
                show_righttext(txt_skillauto);
                righttext = true;
            } else {
                chosen = current;
                done = true;
            }
        } else if (key == 27 || key == 'q' || key == 'Q') {
            done = true;
        } else if (key == '?') {
            const char *desc = skill_def(a[current].group, a[current].number)->desc;
            show_righttext(desc ? desc : "No description for the skill.");
            righttext = true;
        }
        // Without a screen no key will ever end the list.
        if (!screen_isopen())
            done = true;
    }
    showcursor();
    int result = -1;
    if (chosen < 0) {
        group = 0;
        msg.newmsg("No skill selected.", C_WHITE);
    } else {
        // Both values are copied out before the array is deleted. The group is taken from the
        // entry, since the caller may have asked for SKILLGROUP_ALL.
        group = a[chosen].group;
        result = a[chosen].number;
    }
    delete[] a;
    return result;
}

namespace {

// Ties a school bit of a spell to the generic skill that its casting is thrown against and raises.
struct school_skill {
    uint32_t bit;
    int skill;
    const char *name;
};
// In the order they are tested.
const school_skill spell_schools[] = {
    {SCHOOL_ALTERATION, SKG_ALTERATION, "alteration"},
    {SCHOOL_MYSTICISM, SKG_MYSTICISM, "mysticism"},
    {SCHOOL_DESTRUCTION, SKG_DESTRUCTION, "destruction"},
    {SCHOOL_OBSERVATION, SKG_OBSERVATION, "observation"},
};

// A cast has to pass two steps: a throw against the school's skill, then spell_zap with the check
// of the spell's own skill. Both skills are raised only when both steps work.
bool cast_spell(level_type *level, int spell)
{
    if (spell < 0 || spell >= SPELL_END)
        return false;
    const school_skill *school = nullptr;
    // The first match wins: a spell with both the alteration and the destruction bit is cast by
    // alteration.
    for (const school_skill &s : spell_schools)
        if (list_spells[spell].school & s.bit) {
            school = &s;
            break;
        }
    if (!school) {
        msg.vnewmsg(C_LRED_BLINK, "Error: Spell %s has no area of effect!", list_spells[spell].name);
        return false;
    }
    msg.vnewmsg(C_GREEN, "You concentrate for %s spell %s...", school->name, list_spells[spell].name);
    // With a check of 30 and a luck of 15 the chance is 30 + 2 * 5 = 40, and a throw of 40 or less
    // succeeds. A check of 0 counts as 5, and a luck of 10 or less takes nothing off.
    int chance = skill_check(player.skills, SKILLGROUP_GENERIC, school->skill);
    if (chance == 0)
        chance = 5;
    const int luck = get_stat(&player.stats[STAT_LUC]);
    if (luck > 10)
        chance += 2 * (luck - 10);
    if (throwdice(1, 100, 0) <= chance) {
        msg.newmsg("Success!", C_WHITE);
        if (!spell_zap(level, spell, skill_check(player.skills, SKILLGROUP_MAGIC, spell), false)) {
            msg.newmsg("Spell failed.", C_WHITE);
            return false;
        }
        skill_modify_raise(&player.skills, SKILLGROUP_MAGIC, spell, 1, 0);
        skill_modify_raise(&player.skills, SKILLGROUP_GENERIC, school->skill, 1, 0);
        return true;
    }
    msg.newmsg("Failure!", C_WHITE);
    if (player.sp > 0)
        player.sp--;
    GAME_NOTIFYFLAGS |= NOTIFY_HP;
    return false;
}

} // namespace

bool player_useskill(level_type *level, int group, int skill)
{
    // The time is taken before anything is picked, so leaving the list or naming a skill whose
    // check gives 0 costs it too.
    player.timer = static_cast<int16_t>(player.timer - calc_time(get_stat(&player.stats[STAT_SPD]), 800, TACTIC_NORMAL));
    if (group >= SKILLGROUP_END)
        group = SKILLGROUP_ALL;
    if (group == SKILLGROUP_ALL || skill < 0) {
        skill = skill_listselect2(player.skills, group, "Select a skill to apply.");
        // The list covered the map: a spell's target is chosen on it.
        if (skill >= 0)
            do_redraw(level ? level : c_level);
    }
    if (group >= SKILLGROUP_END || group < 0) {
        msg.newmsg("Trying to use skill from illegal group.", C_LRED_BLINK);
        return false;
    }
    if (skill < 0 || skill_check(player.skills, group, skill) == 0)
        return false;
    switch (group) {
    case SKILLGROUP_MAGIC: return cast_spell(level ? level : c_level, skill);
    case SKILLGROUP_GENERIC:
        if (skill == SKG_SEARCHING)
            search_surroundings(level, nullptr, false);
        else if (skill == SKG_DISARMTRAP)
            skill_disarmtrap(level, nullptr);
        return true;
    default: msg.newmsg("Function not yet implemented.", C_RED); return true;
    }
}

// Goes through player_useskill, so a quick skill meets the same checks and costs the same time as
// one picked from the list. The slot number is tested first because it indexes the array.
void player_quickskill(level_type *level, int n)
{
    if (n < 0 || n > 9) {
        msg.newmsg("error! Trying to access quickskill array over boundaries!", C_LRED_BLINK);
        return;
    }
    const _quickskill &q = player.quickskills[n];
    if (!q.set) {
        msg.vnewmsg(C_WHITE, "Quickskill number %d not selected yet.", n);
        return;
    }
    player_useskill(level, q.group, q.number);
}
