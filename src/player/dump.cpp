// The character dump. One part after another, each under its heading, in the words the game
// uses on its own screens: the character, how the game ended, time, attributes, body,
// conditions, skills, equipment, pack, money, quests, places, kills, the last messages and
// the map window. Nothing here draws a random number or changes the game (beyond what
// naming an item does on any screen), so a dump taken during play leaves the game as it was.
#include "player/dump.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/globals.h"
#include "creatures/state/conditions.h"
#include "creatures/state/quest_log.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "items/state/inventory_walk.h"
#include "player/birth.h"
#include "player/experience.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "player/state/stats.h"
#include "storage/morgue.h"
#include "storage/recording.h"
#include "storage/score.h"
#include "time/gametime.h"
#include "ui/message.h"
#include "world/level_map.h"
#include "world/map_text.h"
#include "world/state/level.h"
#include "world/status.h"

namespace {

// Builds the dump as one string and hands it to the morgue to be written. dump_write reads the
// clock once; dump_text then lets every part append to the same dump_out, so the order of its
// calls is the order on the page. The parts read the player and the world directly and keep
// nothing between them. Control bytes are taken out once at the end, over the whole text, so no
// part has to clean what it adds.
constexpr int DUMP_MESSAGES = 30;

struct dump_out {
    std::string text;

    // Formats one line and ends it; what goes beyond 2047 characters is cut. Names and messages
    // must come in through %s and not as the format, or a percent sign in them would be read as a
    // conversion. The attribute counts from 2 because the object itself is argument 1.
    void line(const char *format, ...) __attribute__((format(printf, 2, 3)))
    {
        char buf[2048];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buf, sizeof buf, format, args);
        va_end(args);
        text += buf;
        text += '\n';
    }
    // A blank line, the title, and a rule of dashes exactly as long as the title.
    void heading(const char *title)
    {
        text += '\n';
        text += title;
        text += '\n';
        text.append(std::strlen(title), '-');
        text += '\n';
    }
};

// DUMP_ASKED shares the last return with any value that is not in the list.
const char *occasion_text(dump_occasion occasion)
{
    switch (occasion) {
    case DUMP_QUIT: return "when the game was quit";
    case DUMP_QUIT_SAVED: return "when the game was saved and quit";
    case DUMP_DEATH: return "at the character's death";
    case DUMP_ASKED: break;
    }
    return "during play";
}

// The codes are two characters wide, so the trailing blank counts: "C " is chaotic while "C-" is
// utterly so. A code that matches none of them is taken as beyond lawful.
const char *alignment_words(int alignment)
{
    const char *code = alignment_code(alignment);
    if (std::strcmp(code, "C-") == 0)
        return "utterly chaotic";
    if (std::strcmp(code, "C ") == 0)
        return "chaotic";
    if (std::strcmp(code, "N=") == 0)
        return "exactly neutral";
    if (std::strcmp(code, "N ") == 0)
        return "neutral";
    if (std::strcmp(code, "L ") == 0)
        return "lawful";
    if (std::strcmp(code, "L+") == 0)
        return "utterly lawful";
    return "beyond lawful";
}

// The race is tested before it serves as an index, so an odd number gives a text and not a read
// past the table.
const char *race_name()
{
    return player.race < RACE_END ? npc_races[player.race].name : "unknown race";
}

void coins_text(uint32_t copper, char *buf, std::size_t size)
{
    uint32_t gold, silver, rest;
    copper_tocoins(copper, gold, silver, rest);
    std::snprintf(buf, size, "%lu gold, %lu silver and %lu copper", static_cast<unsigned long>(gold),
                  static_cast<unsigned long>(silver), static_cast<unsigned long>(rest));
}

void character(dump_out &d)
{
    d.heading("Character");
    d.line("Name:        %.20s", player.name);
    d.line("Title:       %.30s", player.title);
    d.line("Race:        %s", race_name());
    d.line("Gender:      %s", gender_of(player.gender).name);
    d.line("Level:       %d", player.level);
    // At level 100 there is no next level, so entry 100 itself is used and the table is not read
    // beyond it.
    const int next = player.level < 100 ? player.level + 1 : 100;
    // Both sides are made signed before the subtraction, so that a surplus comes out negative and
    // is shown as 0. A need of 500 with 450 gained shows 50; with 520 gained it shows 0.
    const long need = static_cast<long>(expneeded[next]) - static_cast<long>(player.exp);
    d.line("Experience:  %lu (level %d needs %ld more)", static_cast<unsigned long>(player.exp), next,
           need > 0 ? need : 0L);
    d.line("Alignment:   %s (%d)", alignment_words(player.alignment), player.alignment);
    // A tactic outside the table is shown as the normal one.
    d.line("Tactic:      %s", tactics[player.tactic < TACTIC_END ? int{player.tactic} : int{TACTIC_NORMAL}].name);
}

void the_end(dump_out &d, dump_occasion occasion, std::time_t when)
{
    d.heading("The end");
    const std::string place = level_place();
    if (occasion == DUMP_DEATH) {
        char killer[sizeof player_killer];
        // The precision stops the reading one short of the array's size, even if the text had no
        // closing zero.
        std::snprintf(killer, sizeof killer, "%.*s", static_cast<int>(sizeof killer - 1), player_killer);
        std::size_t len = std::strlen(killer);
        // Final dots and blanks are dropped from the copy, so "Slain by a rat. " becomes "Slain by
        // a rat". If nothing is left the cause is given as unknown.
        while (len > 0 && (killer[len - 1] == '.' || killer[len - 1] == ' '))
            killer[--len] = 0;
        d.line("Cause of death: %s", killer[0] ? killer : "unknown");
        d.line("Died in %s, on square (%d, %d).", place.c_str(), player.x, player.y);
    } else if (occasion == DUMP_ASKED) {
        d.line("Still adventuring in %s, on square (%d, %d).", place.c_str(), player.x, player.y);
    } else {
        d.line("Quit in %s, on square (%d, %d).", place.c_str(), player.x, player.y);
        d.line(occasion == DUMP_QUIT_SAVED ? "The game was saved and can be taken up again."
                                           : "The game was not saved.");
    }
    // Cheat mode is asked first and overrides the rest. A dump asked for during play otherwise
    // says nothing of a score.
    if (GAME_CHEATER) {
        d.line("Cheat mode was on: no score.");
    } else if (occasion == DUMP_DEATH) {
        // The score is worked out in a fresh, zeroed record, with the same moment that stands at
        // the head of the dump.
        Tscore rec{};
        score_fromplayer(rec, static_cast<uint32_t>(when));
        d.line("Score: %ld", static_cast<long>(rec.score));
    } else if (occasion != DUMP_ASKED) {
        d.line("Quitting gives no score.");
    }
}

void time_part(dump_out &d)
{
    d.heading("Time");
    char buf[200];
    // Both times use the one buffer, so the first must be put out before the second is formatted.
    worldtime.format_worldtime(buf, sizeof buf);
    d.line("%s", buf);
    passedtime.format_passed(buf, sizeof buf);
    d.line("%s", buf);
    d.line("Moves: %lu", static_cast<unsigned long>(player.moves));
}

// Writes the value and then the temporary and permanent changes that are not zero: 18 with temp 2
// and perm -1 gives "18 (+2) (-1)".
void stat_text(const _statpack &s, char *buf, std::size_t size)
{
    int n = std::snprintf(buf, size, "%2d", get_stat(&s));
    // snprintf returns the length it wanted, which may exceed the buffer. The test on n keeps buf
    // + n inside it and size - n from wrapping round.
    if (s.temp != 0 && n >= 0 && static_cast<std::size_t>(n) < size)
        n += std::snprintf(buf + n, size - n, " (%+d)", s.temp);
    if (s.perm != 0 && n >= 0 && static_cast<std::size_t>(n) < size)
        std::snprintf(buf + n, size - n, " (%+d)", s.perm);
}

void attributes(dump_out &d)
{
    d.heading("Attributes");
    // Two attributes share a line; if their number is odd, the last one stands alone.
    for (int s = 0; s < STAT_END; s += 2) {
        char a[40], b[40];
        stat_text(player.stats[s], a, sizeof a);
        if (s + 1 < STAT_END) {
            stat_text(player.stats[s + 1], b, sizeof b);
            d.line("%-13s %-16s %-13s %s", txt_stats[s].name, a, txt_stats[s + 1].name, b);
        } else {
            d.line("%-13s %s", txt_stats[s].name, a);
        }
    }
    char hp[40], sp[40];
    std::snprintf(hp, sizeof hp, "%d/%d", player.hp, player.maxhp);
    std::snprintf(sp, sizeof sp, "%d/%d", player.sp, player.maxsp);
    d.line("%-13s %-16s %-13s %s", "Hit points", hp, "Spell points", sp);
    const uint32_t cap = calc_carryweight(player.stats, player.carrybase);
    // Weights are kept in grams: 12500 is shown as 12.50kg.
    d.line("%-13s %.2fkg of %.2fkg", "Carrying", player.inv.weight / 1000.0, cap / 1000.0);
}

void body(dump_out &d)
{
    d.heading("Body");
    for (int part = 0; part < BP_LIVING; part++) {
        const _hpslot &h = player.hpslots[part];
        // Whether a part can be used is stored with its equipment slot, not with its hit points.
        const bool usable = !player.equip[body_parts[part].eqslot].disabled;
        d.line("%-12s Hp %3d/%-3d  Ac %3d   F%03d P%03d C%03d E%03d W%03d A%03d  %s", body_parts[part].name, h.cur,
               h.max, h.ac, h.resist[RESIST_FIRE], h.resist[RESIST_POISON], h.resist[RESIST_COLD],
               h.resist[RESIST_ELECTRIC], h.resist[RESIST_WATER], h.resist[RESIST_ACID],
               usable ? "Condition OK!" : "Not usable!");
    }
    d.line("Resistances: F fire, P poison, C cold, E electricity, W water, A acid.");
}

void conditions(dump_out &d)
{
    d.heading("Conditions");
    std::string names;
    int guard = 0;
    // The guard ends the walk after 1000 nodes, so a list that runs in a circle cannot hang the
    // dump.
    for (const _condlist *c = player.conditions; c && guard < 1000; c = c->next, guard++) {
        // The type is an index into cond_list, so a number beyond the table is passed over.
        if (c->type >= COND_END)
            continue;
        if (!names.empty())
            names += ", ";
        names += cond_list[c->type].name;
    }
    // The joined string is a temporary, but it lives until the call to line has ended, which is
    // long enough for its c_str.
    d.line("%s", names.empty() ? "None." : (names + ".").c_str());
}

void skills(dump_out &d)
{
    d.heading("Skills");
    // Indexed by the skill group's number, so the order must follow those constants; the null
    // stands for number 0, which the loop does not visit.
    static const char *const groups[] = {nullptr, "Weapon skills", "Generic skills", "Magic skills"};
    for (int group = SKILLGROUP_WEAPON; group < SKILLGROUP_END; group++) {
        d.line("%s", groups[group]);
        Tskill *array = nullptr;
        // build_skillarray hands over an array that is deleted here after each group; it may stay
        // null when the group is empty.
        const int count = build_skillarray(player.skills, group, &array);
        if (count == 0)
            d.line("  None.");
        for (int k = 0; k < count; k++) {
            const Tskill &s = array[k];
            const _Tskilldef *def = skill_def(s.group, s.number);
            char name[40];
            // The first letter is made a capital in a copy, because the definition's own name is
            // shared.
            std::snprintf(name, sizeof name, "%s", def && def->name ? def->name : "?");
            if (name[0] >= 'a' && name[0] <= 'z')
                name[0] = static_cast<char>(name[0] - 'a' + 'A');
            d.line("  %-24s %3d%% of %d%% (%s)%s", name, s.level, s.maxlevel, skill_levelname(s.level),
                   def && (def->flags & SKILL_AUTOMATIC) ? ", automatic" : "");
        }
        delete[] array;
    }
}

void item_line(dump_out &d, invnode *node, int indent)
{
    item_text t;
    item_describe(&node->item, node->item.weight, static_cast<long>(node->count), nullptr, t);
    std::string detail = t.detail;
    // If the detail is all blanks or empty, the search returns npos and erase clears the string,
    // so no stray blank is added to the line.
    detail.erase(0, detail.find_first_not_of(' '));
    char slot[40] = "";
    if (node->slot >= 0)
        std::snprintf(slot, sizeof slot, "[%s] ", equip_slotname(node->slot));
    // The width taken from indent pads an empty string, which makes the indentation.
    d.line("%*s%s%s%s%s", indent, "", slot, t.main, detail.empty() ? "" : " ", detail.c_str());
}

// What a container holds, one level deeper each time; a container met again on the way is
// not entered twice.
void contents(dump_out &d, const _Sinventory *inv, int indent, inv_path &path)
{
    // A refused enter must not be followed by leave, so the function returns at once; an accepted
    // one is always paired with the leave at the end.
    if (!inv || !path.enter(inv))
        return;
    for (invnode *node = inv->first; node; node = node->next) {
        item_line(d, node, indent);
        contents(d, node->item.contents, indent + 4, path);
    }
    path.leave();
}

void equipment(dump_out &d)
{
    d.heading("Equipment");
    for (int s = 0; s < EQUIP_SLOTS; s++) {
        const _Tequipslot &es = player.equip[s];
        const char letter = static_cast<char>('A' + s);
        // The order of the tests matters: a broken slot is reported as such even if it is also
        // reserved or holds an item, and the letters follow the slot numbers from A.
        if (es.disabled) {
            d.line(" !%c) %-10s  broken or unusable!", letter, equip_slotname(s));
        } else if (es.reserved) {
            d.line("  %c) %-10s  reserved by another item!", letter, equip_slotname(s));
        } else if (es.item) {
            item_text t;
            item_describe(&es.item->item, es.item->item.weight, 1, nullptr, t);
            d.line("  %c) %-10s : %s", letter, equip_slotname(s), t.main);
        } else {
            d.line("  %c) %-10s : no item", letter, equip_slotname(s));
        }
    }
}

void pack(dump_out &d)
{
    d.heading("Pack");
    bool any = false;
    inv_path path;
    // The pack goes on the path first, so a container that leads back to it does not list it
    // again.
    path.enter(&player.inv);
    // By category, as the item list shows them.
    for (int cat = 0; cat < CAT_END; cat++) {
        bool heading = false;
        for (invnode *node = player.inv.first; node; node = node->next) {
            if (node->item.category != cat)
                continue;
            // The category's heading waits for its first item, so categories without items leave
            // no trace.
            if (!heading) {
                const _Tcategory *c = item_category(cat);
                d.line("%s ('%c')", c ? c->name : "Unknown", c ? c->symbol : '?');
                heading = true;
            }
            item_line(d, node, 2);
            // Contents start at 6, four further in than the item that holds them, the same step
            // that contents takes for each deeper level.
            contents(d, node->item.contents, 6, path);
            any = true;
        }
    }
    // Items with a category past the known ones are missed by the loop above; they come last,
    // without a heading, so that nothing carried is lost from the list.
    for (invnode *node = player.inv.first; node; node = node->next)
        if (node->item.category >= CAT_END) {
            item_line(d, node, 2);
            any = true;
        }
    if (!any)
        d.line("Nothing.");
}

void money(dump_out &d)
{
    d.heading("Money");
    char coins[120];
    coins_text(player.inv.money, coins, sizeof coins);
    d.line("%s.", coins);
    if (player.debt == 0) {
        d.line("You don't have any debts!");
    } else {
        coins_text(player.debt, coins, sizeof coins);
        d.line("Your bill: %s.", coins);
    }
}

const char *dungeon_name(unsigned index)
{
    // Guards against an index beyond the list as well as an entry without a name.
    return index < ENTRANCE_END && dungeonlist[index].name ? dungeonlist[index].name : "an unknown place";
}

void quests(dump_out &d)
{
    d.heading("Quests");
    d.line("Under way:");
    int n = 0, guard = 0;
    for (const _questlist *q = player.quests; q && guard < 1000; q = q->next, guard++) {
        // Only completed quests leave this list. A failed one stays under way, with a note saying
        // why it cannot be finished.
        if (q->flags & QUEST_COMPLETED)
            continue;
        d.line("%4d. %s.%s", ++n, quest_valid(q->quest) ? quest_list[q->quest].name : "Illegal quest name!",
               (q->flags & QUEST_FAILED) ? " (It cannot be completed: the giver died.)" : "");
        d.line("      Given at %s level %d by %.40s", dungeon_name(q->dungeon), q->level, q->givername);
    }
    if (n == 0)
        d.line("  None.");
    d.line("Solved:");
    n = guard = 0;
    for (const _questlist *q = player.quests; q && guard < 1000; q = q->next, guard++) {
        // An unknown quest number is left out here, as its closing text could not be looked up;
        // the list above still shows it with a substitute name.
        if (!(q->flags & QUEST_COMPLETED) || !quest_valid(q->quest))
            continue;
        d.line("%4d. %s", ++n, quest_list[q->quest].donetext);
        d.line("      It was given by %.40s at %s level %d.", q->givername, dungeon_name(q->dungeon), q->level);
    }
    if (n == 0)
        d.line("  None.");
}

// A level counts as visited when it is marked so, when the character is there, and for the
// town every game starts in.
bool level_visited(const _dungeonleveldef *l)
{
    return (l->flags & DLEV_VISITED) || l == player.dlevdef || l == dungeonlist[ENTRANCE_SANTHEL].entry;
}

// The levels of dungeon number `dungeon` visited, ": Top, level 2", and whether any was.
bool dungeon_visited(int16_t dungeon, std::string &levels)
{
    // Several entrances can carry the same dungeon number. The visit mark of each of them counts,
    // but the levels are taken from the first chain that yields some, so that none is named twice.
    bool visited = false;
    for (std::size_t k = 0; k < ENTRANCE_END && dungeonlist[k].name; k++) {
        if (dungeonlist[k].dungeon != dungeon)
            continue;
        visited = visited || (dungeonlist[k].flags & DLEV_VISITED);
        if (!levels.empty())
            continue;
        // The chain is an array that ends at a null name. An empty name is still a level, and is
        // shown by its number.
        for (const _dungeonleveldef *l = dungeon_chaintop(dungeonlist[k].entry); l && l->name; l++) {
            if (!level_visited(l))
                continue;
            char name[60];
            if (l->name[0])
                std::snprintf(name, sizeof name, "%s", l->name);
            else
                std::snprintf(name, sizeof name, "level %d", l->level);
            levels += levels.empty() ? ": " : ", ";
            levels += name;
        }
    }
    return visited || !levels.empty();
}

void places(dump_out &d)
{
    d.heading("Places visited");
    d.line("Dungeons entered: %u, levels entered: %u.", player.dungeons, player.levels);
    // The game marks no visit of the wilderness, but every dungeon beyond the town's lies
    // through it; it is one level, its name says it all.
    bool beyond_town = false;
    for (std::size_t k = 0; k < ENTRANCE_END && dungeonlist[k].name; k++) {
        std::string levels;
        const int16_t n = dungeonlist[k].dungeon;
        // Only the answer is wanted here; the level names gathered are thrown away with each
        // round. Once it is true, no further dungeon is searched.
        beyond_town = beyond_town || (n != DUNGEON_WILDERNESS && n != DUNGEON_SANTHEL && dungeon_visited(n, levels));
    }
    for (std::size_t k = 0; k < ENTRANCE_END && dungeonlist[k].name; k++) {
        const _dungeondef &e = dungeonlist[k];
        bool first = true;
        // A dungeon is printed at its first entrance in the list; later entrances with the same
        // number are skipped.
        for (std::size_t j = 0; j < k; j++)
            first = first && dungeonlist[j].dungeon != e.dungeon;
        if (!first)
            continue;
        if (e.dungeon == DUNGEON_WILDERNESS) {
            if (beyond_town || player.dungeon == int{ENTRANCE_OUTWORLD})
                d.line("%s", e.name);
            continue;
        }
        std::string levels;
        if (dungeon_visited(e.dungeon, levels))
            d.line("%s%s", e.name, levels.c_str());
    }
}

void kills(dump_out &d)
{
    d.heading("Kills");
    d.line("Creatures killed: %u", player.kills);
}

void messages(dump_out &d)
{
    d.heading("Last messages");
    int count = 0;
    for (const _msgnode *n = msg.oldest(); n; n = n->next)
        count++;
    int number = 0;
    for (const _msgnode *n = msg.oldest(); n; n = n->next) {
        // The count falls by one for each message, and showing starts once it is down to
        // DUMP_MESSAGES. With 35 messages the first five are skipped and the last 30 are numbered
        // from 1.
        if (count-- > DUMP_MESSAGES)
            continue;
        if (n->times < 2)
            d.line("%2d: %s", ++number, n->text ? n->text : "");
        else
            d.line("%2d: %s (x%d)", ++number, n->text ? n->text : "", n->times);
    }
    if (number == 0)
        d.line("None.");
}

void map_part(dump_out &d, const level_type *level)
{
    d.heading("The map around you");
    std::vector<std::string> lines = map_window_lines(level);
    // The rows below the level or below all that is known say nothing.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    for (const std::string &line : lines)
        d.line("%s", line.c_str());
}

// The colour bytes of the game's texts and any other control byte stay out of the file.
void plain_text(std::string &text)
{
    // The kept bytes move down within the same string; out never passes the reading position, so
    // nothing unread is overwritten.
    std::size_t out = 0;
    for (const char c : text)
        if (c == '\n' || static_cast<unsigned char>(c) >= ' ')
            text[out++] = c;
    text.resize(out);
}

} // namespace

std::string dump_text(const level_type *level, dump_occasion occasion, std::time_t when)
{
    dump_out d;
    d.line("%s", MORVANE_VERSTRING);
    char stamp[40] = "";
    std::tm local{};
    // If the local time cannot be worked out, the stamp stays empty and the dump is written all
    // the same.
    if (localtime_r(&when, &local))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    d.line("Character dump of %.20s, written %s %s.", player.name, stamp, occasion_text(occasion));
    character(d);
    the_end(d, occasion, when);
    time_part(d);
    attributes(d);
    body(d);
    conditions(d);
    skills(d);
    equipment(d);
    pack(d);
    money(d);
    quests(d);
    places(d);
    kills(d);
    messages(d);
    map_part(d, level);
    plain_text(d.text);
    return d.text;
}

bool dump_write(const level_type *level, dump_occasion occasion, std::string &path, std::string &why)
{
    // The clock as a recording keeps it, so that a replay names the same file.
    const std::time_t now = outside_clock();
    // One moment serves the file's name, the stamp in the text and the score, so they cannot
    // disagree. The result is that of morgue_write, which is also given path and why.
    return morgue_write(player.name, now, dump_text(level, occasion, now), path, why);
}
