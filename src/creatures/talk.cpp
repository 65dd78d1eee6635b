// Conversations: a screen of typed words and answers; quests are offered here.
#include "creatures/talk.h"

#include <cctype>
#include <cstring>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/quest.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/state/level.h"

// Holds a typed conversation with one creature. monster_talk turns some creatures away, then reads
// a line at a time and passes it to wordtalk, which looks it up in the table below and calls the
// answer function beside it. Answers print straight to the screen; what has to last goes into the
// creature's status (ST_NAMEKNOWN) or into player.quests. The lookup stops at the null word, so
// that row must stay last, and a new word needs just a row and a talk_function.
const _Ttalkword words_general[] = {
    {"name", talk_name},   {"rumour", talk_rumour}, {"greet", talk_greet}, {"hello", talk_greet},
    {"hi", talk_greet},    {"yo", talk_greet},      {"quest", talk_quest}, {"job", talk_quest},
    {nullptr, nullptr},
};

namespace {

const char resp_unknown[] = "Sorry, I know nothing about that.";
const char resp_noname[] = "I won't tell you my name.";
const char *const resp_greetknow[] = {"We meet again, %s.", "Oh, the world is so small, %s.",
                                      "Nice to see you again, %s!", "Where've you been, %s?"};
const char *const resp_nothumanly[] = {"%s grunts.", "%s squawks.", "%s yodls.", "%s yarns."};

// Room for a line of 399 characters and its end.
constexpr int TALK_LINE = 399;

void say(int colour, const char *text)
{
    my_setcolor(colour);
    ww_print(text);
}

// The text lives in the shared nametemp, so the next call overwrites it: use the result before
// asking for another name.
const char *name_of(const _levmonster *m, bool capital)
{
    monster_sprintf(nametemp, sizeof nametemp, m, capital, true);
    return nametemp;
}

} // namespace

void talk_unknown(_levmonster *)
{
    say(C_WHITE, resp_unknown);
}

// Telling the name sets ST_NAMEKNOWN, which moves talk_greet to its greetings for an acquaintance;
// a creature with an empty name refuses and leaves the bit alone.
void talk_name(_levmonster *m)
{
    if (!m)
        return;
    if (!m->info.pname[0]) {
        say(C_WHITE, resp_noname);
        return;
    }
    my_setcolor(C_WHITE);
    zprintf("My name is %.20s.", m->info.pname);
    m->info.status |= ST_NAMEKNOWN;
}

void talk_greet(_levmonster *m)
{
    if (!m)
        return;
    my_setcolor(C_WHITE);
    if (m->info.status & ST_NAMEKNOWN) {
        // The draw must stay in step with the four greetings, each of which takes the player's
        // name as its one %s.
        zprintf(resp_greetknow[RANDU(4)], player.name);
        return;
    }
    zprintf("Nice to meet you %s, my name is %.20s.", player.name, m->info.pname);
    m->info.status |= ST_NAMEKNOWN;
}

void talk_rumour(_levmonster *)
{
    say(C_WHITE, "Nothing new...");
}

void talk_quest(_levmonster *m)
{
    if (!m)
        return;
    // An unfinished quest from this creature blocks a new offer; a negative number means there is
    // none.
    const int given = quest_unfinished(player.quests, m);
    if (given >= 0) {
        say(C_WHITE, "You know, I already gave you a quest. Please try to finish it first.\n");
        my_setcolor(C_CYAN);
        zprintf("%s has given you a quest \"%s\", which is still unfinished.", name_of(m, true), quest_showname(given));
        return;
    }
    const int q = quest_nextavail(player.quests, m);
    if (!quest_valid(q)) {
        say(C_WHITE, "Sorry, I don't have any quests for you. Maybe you should keep asking!");
        return;
    }
    quest_showdesc(q);
    say(C_LWHITE, "\n\nDo you accept this quest (Y/n)?");
    my_setcolor(C_WHITE);
    // confirm_yn gets no text of its own, so the question printed above has to be on screen before
    // it waits.
    my_refresh();
    if (!confirm_yn(nullptr, true, false)) {
        say(C_WHITE, "\nOk, as you wish.\n");
        return;
    }
    say(C_WHITE, "\n");
    quest_add(&player.quests, m, q);
}

void wordtalk(_levmonster *m, const char *word)
{
    if (!word) {
        say(C_WHITE, "Error: Illegal talk word (=NULL).");
        return;
    }
    // The whole line is compared, so "hello" finds talk_greet while "hello there" ends in
    // talk_unknown.
    bool matched = false;
    for (const _Ttalkword *w = words_general; w->word; w++) {
        if (my_stricmp(w->word, word) != 0)
            continue;
        if (!w->answer) {
            say(C_WHITE, "Talk function for that word is NULL!");
            return;
        }
        // The scan goes on after a match, so a word listed in two rows would get both answers.
        w->answer(m);
        matched = true;
    }
    if (!matched)
        talk_unknown(m);
}

void monster_talk(_levmonster *m)
{
    if (!m)
        return;
    if (m->info.flags & RACE_ANIMAL) {
        msg.vnewmsg(C_WHITE, resp_nothumanly[RANDU(4)], name_of(m, true));
        return;
    }
    if ((m->info.status & ST_HOSTILE) && !m->target) {
        msg.newmsg("No response.", C_WHITE);
        return;
    }
    my_clrscr();
    my_enablescroll();
    my_setcolor(C_WHITE);
    zprintf("%s, you are now talking with %s.\n", player.name, name_of(m, true));
    char line[TALK_LINE + 1];
    bool was_empty = false;
    while (!GAME_NOT_ALIVE) {
        my_setcolor(C_LRED);
        my_addstr("> ");
        my_setcolor(C_LWHITE);
        line[0] = 0;
        // A failed read counts as an empty line, so two in a row end the talk instead of looping.
        if (my_gets(line, TALK_LINE) < 0)
            line[0] = 0;
        line[TALK_LINE] = 0;
        my_addstr("\n");
        if (my_stricmp(line, "bye") == 0)
            break;
        if (!line[0]) {
            if (was_empty)
                break;
            was_empty = true;
            say(C_LCYAN, "To end talking, type \"bye\" or press another enter.\n");
            continue;
        }
        was_empty = false;
        my_setcolor(C_WHITE);
        wordtalk(m, line);
        my_addstr("\n");
        if (!screen_isopen())
            break;
    }
    my_disablescroll();
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
}
