/*
 * Holds the table that ties key sequences to handlers, and turns typed keys into calls. read_cmd
 * passes each key through alias_key, adds its code to cmdline and lets check_cmdtable say whether
 * to run a row, wait for more or give up. init_cmdtable sorts the rows in place, so a row number
 * holds only until the next sort. The searches, the count and the help page stop at the first null
 * handler, so each real row needs a handler and the end row must stay last.
 */
#include "core/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/session.h"
#include "core/editor.h"
#include "player/actions.h"
#include "player/experience.h"
#include "storage/config.h"
#include "storage/directories.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/viewer.h"

namespace {

// For lower-case letters only: 'a' gives 1, 'p' gives 16, 'r' gives 18.
constexpr uint16_t ctrl(char c)
{
    return static_cast<uint16_t>(c - 'a' + 1);
}

// Narrowed to the width of Tcmd::keys. table_code lets typed codes through only below 0xFFFF, so a
// function key has to lie under that to be matched.
uint16_t fkey(int n)
{
    return static_cast<uint16_t>(MKEY_F(n));
}

// Rows in the order of the help page when it is not sorted; the end row has a null handler.
const Tcmd command_rows[] = {
    {.text = "Quit without saving", .keys = {'Q'}, .func = cmd_quit},
    {.text = "Equip items/View equipment", .keys = {'q'}, .func = fwd_player_equip},
    {.text = "Display inventory", .keys = {'i'}, .func = fwd_player_showinv},
    {.text = "Display previous message", .keys = {ctrl('p')}, .func = cmd_lastmessage},
    {.text = "Display version", .keys = {ctrl('v')}, .func = cmd_showversion},
    {.text = "Display needed experience", .keys = {'E'}, .func = player_checkexpneeded},
    {.text = "Display message buffer", .keys = {':', 'm'}, .func = cmd_msgbuffer},
    {.text = "Display world time", .keys = {':', 't'}, .func = cmd_showtime},
    {.text = "Display used game time", .keys = {':', 'T'}, .func = cmd_showtimepassed},
    {.text = "Display hitpoint status", .keys = {'H'}, .func = cmd_showhp},
    {.text = "Display a list of quests", .keys = {':', 'q'}, .func = cmd_showquests},
    {.text = "Display character information", .keys = {'@'}, .func = fwd_player_showstatus},
    {.text = "Display your damage resistance", .keys = {'A'}, .func = cmd_showac},
    {.text = "Change your tactics", .keys = {'T'}, .func = fwd_player_changetactics},
    {.text = "Change game options", .keys = {'\\'}, .func = cmd_options},
    {.text = "Change game options", .keys = {ctrl('o')}, .func = cmd_options},

    {.text = "Move north", .keys = {'8'}, .func = cmd_movenorth},
    {.text = "Move northeast", .keys = {'9'}, .func = cmd_movenortheast},
    {.text = "Move east", .keys = {'6'}, .func = cmd_moveeast},
    {.text = "Move southeast", .keys = {'3'}, .func = cmd_movesoutheast},
    {.text = "Move south", .keys = {'2'}, .func = cmd_movesouth},
    {.text = "Move southwest", .keys = {'1'}, .func = cmd_movesouthwest},
    {.text = "Move west", .keys = {'4'}, .func = cmd_movewest},
    {.text = "Move northwest", .keys = {'7'}, .func = cmd_movenorthwest},

    {.text = "Walk north", .keys = {'w', '8'}, .func = cmd_walknorth},
    {.text = "Walk northeast", .keys = {'w', '9'}, .func = cmd_walknortheast},
    {.text = "Walk east", .keys = {'w', '6'}, .func = cmd_walkeast},
    {.text = "Walk southeast", .keys = {'w', '3'}, .func = cmd_walksoutheast},
    {.text = "Walk south", .keys = {'w', '2'}, .func = cmd_walksouth},
    {.text = "Walk southwest", .keys = {'w', '1'}, .func = cmd_walksouthwest},
    {.text = "Walk west", .keys = {'w', '4'}, .func = cmd_walkwest},
    {.text = "Walk northwest", .keys = {'w', '7'}, .func = cmd_walknorthwest},

    {.text = "Apply quickskill number 0", .keys = {':', '0'}, .func = cmd_qskill_0},
    {.text = "Apply quickskill number 1", .keys = {':', '1'}, .func = cmd_qskill_1},
    {.text = "Apply quickskill number 2", .keys = {':', '2'}, .func = cmd_qskill_2},
    {.text = "Apply quickskill number 3", .keys = {':', '3'}, .func = cmd_qskill_3},
    {.text = "Apply quickskill number 4", .keys = {':', '4'}, .func = cmd_qskill_4},
    {.text = "Apply quickskill number 5", .keys = {':', '5'}, .func = cmd_qskill_5},
    {.text = "Apply quickskill number 6", .keys = {':', '6'}, .func = cmd_qskill_6},
    {.text = "Apply quickskill number 7", .keys = {':', '7'}, .func = cmd_qskill_7},
    {.text = "Apply quickskill number 8", .keys = {':', '8'}, .func = cmd_qskill_8},
    {.text = "Apply quickskill number 9", .keys = {':', '9'}, .func = cmd_qskill_9},
    // The shifted digits of a keyboard with "=" on shift-0.
    {.text = "Apply quickskill number 0", .keys = {'='}, .func = cmd_qskill_0},
    {.text = "Apply quickskill number 1", .keys = {'!'}, .func = cmd_qskill_1},
    {.text = "Apply quickskill number 2", .keys = {'"'}, .func = cmd_qskill_2},
    {.text = "Apply quickskill number 3", .keys = {'#'}, .func = cmd_qskill_3},
    {.text = "Apply quickskill number 4", .keys = {'$'}, .func = cmd_qskill_4},
    {.text = "Apply quickskill number 5", .keys = {'%'}, .func = cmd_qskill_5},
    {.text = "Apply quickskill number 6", .keys = {'&'}, .func = cmd_qskill_6},
    {.text = "Apply quickskill number 7", .keys = {'/'}, .func = cmd_qskill_7},
    {.text = "Apply quickskill number 8", .keys = {'('}, .func = cmd_qskill_8},
    {.text = "Apply quickskill number 9", .keys = {')'}, .func = cmd_qskill_9},

    {.text = "Save game", .keys = {':', 'S'}, .func = cmd_save},
    {.text = "Load game", .keys = {':', 'L'}, .func = cmd_load},
    {.text = "Push", .keys = {'p'}, .func = cmd_push},
    {.text = "Search", .keys = {'s'}, .func = cmd_search},
    {.text = "Toggle search mode", .keys = {':', 's'}, .func = cmd_searchmode},
    {.text = "Examine/Look", .keys = {'l'}, .func = player_lookdir},
    {.text = "Talk with someone", .keys = {'C'}, .func = fwd_player_chat},
    {.text = "Read", .keys = {'r'}, .func = fwd_player_readscroll},
    {.text = "Redraw screen", .keys = {ctrl('r')}, .func = cmd_redraw},
    {.text = "Open door", .keys = {'o'}, .func = fwd_player_opendoor},
    {.text = "Close door", .keys = {'c'}, .func = fwd_player_closedoor},
    {.text = "Rest (pass one turn)", .keys = {'.'}, .func = cmd_rest},
    {.text = "Rest (pass one turn)", .keys = {'5'}, .func = cmd_rest},
    {.text = "Apply skills", .keys = {'S'}, .func = cmd_useskill},
    {.text = "Cast a spell", .keys = {'Z'}, .func = cmd_cast},
    {.text = "Enter downstairs", .keys = {'>'}, .func = cmd_downstair},
    {.text = "Enter upstairs", .keys = {'<'}, .func = cmd_upstair},
    {.text = "Get item", .keys = {','}, .func = fwd_player_getitem},
    {.text = "Drop item", .keys = {'d'}, .func = fwd_player_dropitem},
    {.text = "Eat food", .keys = {'e'}, .func = fwd_player_eat},
    {.text = "Throw/Shoot", .keys = {'t'}, .func = fwd_player_rangedattack},
    {.text = "Pay your bill", .keys = {'P'}, .func = fwd_player_paybill},
    {.text = "Check your bill", .keys = {':', 'b'}, .func = cmd_checkbill},
    {.text = "Display help menu", .keys = {'?'}, .func = cmd_help},
    {.text = "Display keybindings", .keys = {':', '?', 'k'}, .func = cmd_showkeys},
    {.text = "Display manual", .keys = {':', '?', 'm'}, .func = cmd_showmanual},
    {.text = "Display game options", .keys = {':', '?', 'v'}, .func = config_listvars},
    {.text = "Cheat: Light on", .keys = {ctrl('l')}, .func = cheat_light},
    {.text = "Cheat: Identify item", .keys = {ctrl('i')}, .func = cheat_identify},

    {.text = "Editor: ON/OFF", .keys = {fkey(10)}, .func = editor_onoff},
    {.text = "Editor: Next terrain", .keys = {fkey(1)}, .func = editor_nextterr},
    {.text = "Editor: Prev terrain", .keys = {fkey(2)}, .func = editor_prevterr},
    {.text = "Editor: Dramode", .keys = {fkey(3)}, .func = editor_drawmode},
    {.text = "Editor: Set terrain", .keys = {' '}, .func = editor_set},
    {.text = "Editor: Set map visible", .keys = {fkey(7)}, .func = editor_visible},
    {.text = "Editor: Hide map", .keys = {fkey(8)}, .func = editor_visibleoff},
    {.text = "Editor: Clear map with current terrain", .keys = {fkey(9)}, .func = editor_clear},
    {.text = "Editor: Save map", .keys = {fkey(5)}, .func = editor_save},
    {.text = "Editor: Load map", .keys = {fkey(6)}, .func = editor_load},

    {.text = "Display level map", .keys = {'M'}, .func = cmd_levelmap},
    {.text = "Dump character to file", .keys = {':', 'D'}, .func = cmd_dump},
    // Long walks and rests of the game's own.
    {.text = "Rest until healed or for a number of turns", .keys = {'R'}, .func = cmd_restlong},
    {.text = "Travel to a location", .keys = {'_'}, .func = cmd_travel},
    {.text = "Explore the level", .keys = {'X'}, .func = cmd_explore},

    {.text = nullptr, .keys = {0}, .func = nullptr},
};
// Adding or removing a row means changing CMD_ROWS as well; the one extra is the end row.
static_assert(std::size(command_rows) == CMD_ROWS + 1);

// What has been typed of the command being read.
char txt_cmdline[128];
// Table codes, not raw keys. Entries past the current key are left over from earlier commands, so
// readers must go by their own n.
uint16_t cmdline[CMD_MAXKEYS];
// Rows before the end row, as counted by the last init_cmdtable.
int cmd_count;
SESSION_PART(txt_cmdline, [] { session_renew(txt_cmdline); });
SESSION_PART(cmdline, [] { session_renew(cmdline); });
SESSION_PART(cmd_count, [] { cmd_count = 0; });

} // namespace

// The rows, in the order the options last sorted them.
std::array<Tcmd, CMD_ROWS + 1> cmdtable = std::to_array(command_rows);
// A reset copies the rows afresh, which also undoes the sorting until init_cmdtable runs again.
SESSION_PART(cmdtable, [] { cmdtable = std::to_array(command_rows); });

namespace {

// A key code the table can hold; anything wider matches no row.
uint16_t table_code(int key)
{
    // A plain cast would turn 0x10051 into 0x51, the 'Q' that quits. Zero stays zero and matches
    // nothing, since check_cmdtable takes a zero in a row as the end of its sequence.
    return (key > 0 && key < 0xFFFF) ? static_cast<uint16_t>(key) : (key == 0 ? 0 : 0xFFFF);
}

// The cursor keys and the numeric keypad (with its number lock off) stand for the direction
// digits, where the table has no row of their own.
struct key_alias {
    // A pointer, so the code is read when a key is looked up and not when this table is built.
    const int *key;
    // The character, not the number: it is compared with the rows as if it had been typed.
    uint16_t digit;
    // Printed by cmd_showkeys in the list of keys that work as digits.
    const char *name;
};
// Two keys may share a digit, as HOME and KP-7 do. KP-5 gives '5', which is no direction but the
// row that rests for a turn.
const key_alias key_aliases[] = {
    {&MKEY_UP, '8', "UP"},     {&MKEY_DOWN, '2', "DOWN"},  {&MKEY_LEFT, '4', "LEFT"},
    {&MKEY_RIGHT, '6', "RIGHT"}, {&MKEY_HOME, '7', "HOME"}, {&MKEY_PPAGE, '9', "PGUP"},
    {&MKEY_END, '1', "END"},   {&MKEY_NPAGE, '3', "PGDN"}, {&MKEY_A1, '7', "KP-7"},
    {&MKEY_A3, '9', "KP-9"},   {&MKEY_B2, '5', "KP-5"},    {&MKEY_C1, '1', "KP-1"},
    {&MKEY_C3, '3', "KP-3"},
};

// Whether some row takes this key in place n after the keys typed before it.
bool key_has_row(int key, int n)
{
    // Built in a copy, so asking about a key leaves cmdline as it was typed. n must be below
    // CMD_MAXKEYS: keys[n] is written before check_cmdtable looks at the range.
    uint16_t keys[CMD_MAXKEYS];
    for (int j = 0; j < n; j++)
        keys[j] = cmdline[j];
    keys[n] = table_code(key);
    // A result of -2 counts as taken too: the key then begins or continues a longer sequence.
    return check_cmdtable(keys, n) != -1;
}

// Gives the digit for a cursor or keypad key, and the key itself in all other cases. The test is
// made for the place in the sequence: after 'w', cursor up has no row at n = 1, so it becomes '8'
// and completes "w8", Walk north. Giving such a key a row of its own there switches its alias off.
int alias_key(int key, int n)
{
    for (const key_alias &a : key_aliases)
        if (*a.key == key && !key_has_row(key, n))
            return a.digit;
    return key;
}

} // namespace

// Looks up keys[0] to keys[n], where n is the index of the last key and not a count. Returns the
// row when its whole sequence was typed, -2 when the row goes on, and -1 when none fits or the
// arguments are out of range. With ':' and '?' typed, n is 1 and the row ":?k" still has 'k' at
// k[2], so the answer is -2; adding 'k' makes n 2, finds k[3] zero and returns the row.
int check_cmdtable(const uint16_t *keys, int n)
{
    if (!keys || n < 0 || n >= CMD_MAXKEYS)
        return -1;
    for (int row = 0; cmdtable[row].func; row++) {
        const uint16_t *k = cmdtable[row].keys;
        int j = 0;
        // The zero test keeps j from running past the end of a row shorter than what was typed.
        while (j <= n && k[j] != 0 && k[j] == keys[j])
            j++;
        // A key differed, or the row ended before the typed keys did.
        if (j <= n)
            continue;
        // The first row that fits decides. So no row's keys may be the beginning of another's:
        // which of the two won would then depend on the sorting. k[n + 1] stays inside the row, as
        // n is at most 4 and a row has 6 entries.
        return k[n + 1] == 0 ? row : -2;
    }
    return -1;
}

// Reads one command: keys are collected until a row is complete, no row fits or CMD_MAXKEYS keys
// have come. At most one handler runs per call, and a bare Enter normally runs none, so the caller
// must not take a return as a turn played.
void read_cmd()
{
    txt_cmdline[0] = 0;
    int n = 0;
    for (;;) {
        // Only the first key of a command drops what was typed ahead; the keys of a sequence
        // that is still being matched may arrive together with it.
        int key = alias_key(n == 0 ? my_getch() : my_getch_next(), n);
        msg.update();
        // Enter is pressed out of habit after a message: unless a row takes it, it is no command.
        if (n == 0 && is_enter_key(key) && !key_has_row(key, 0))
            return;
        // The key has been through alias_key by now, so the echo names the digit a cursor key
        // stands for.
        my_strcat(txt_cmdline, my_keyname(key), sizeof txt_cmdline);
        cmdline[n] = table_code(key);

        int r = check_cmdtable(cmdline, n);
        // Done for each outcome, so the echo of a half-typed sequence is gone before a handler
        // runs.
        clearline(MSG_ROW1);
        my_gotoxy(1, MSG_ROW1);
        my_setcolor(C_RED);
        if (r == -1) {
            my_printw("\"%s\" Unknown Cmd.", txt_cmdline);
            return;
        }
        if (r == -2) {
            my_printw("Cmd \"%s\"", txt_cmdline);
            // Stops before a sixth key would be stored past the end of cmdline.
            if (++n >= CMD_MAXKEYS)
                return;
            continue;
        }
        // The handler may sort the table, as cmd_showkeys does, so r must not be used after this
        // call.
        cmdtable[r].func();
        return;
    }
}

// Orders rows by description for qsort, with a null text counting as empty. Rows of equal text,
// such as the two "Change game options", may come out in either order.
int compare_cmd(const void *a, const void *b)
{
    const Tcmd *x = static_cast<const Tcmd *>(a);
    const Tcmd *y = static_cast<const Tcmd *>(b);
    return std::strcmp(x->text ? x->text : "", y->text ? y->text : "");
}

// Orders rows by their first four keys: j stops at 3 at the latest, and the keys at j decide.
// ":?k" and ":?m" differ at j = 2, and 'k' - 'm' is -2, so the first comes earlier. A sequence
// that ends sooner sorts first, because its zero is less than any key code.
int compare_cmd_key(const void *a, const void *b)
{
    const Tcmd *x = static_cast<const Tcmd *>(a);
    const Tcmd *y = static_cast<const Tcmd *>(b);
    int j = 0;
    while (j < 3 && x->keys[j] == y->keys[j])
        j++;
    // Widened to int before subtracting; two 16-bit codes cannot overflow it.
    return static_cast<int>(x->keys[j]) - static_cast<int>(y->keys[j]);
}

// Counts the rows and sorts them by key or by description, as CMDSORT says. It has to run again
// after that option changes for the new order to show.
void init_cmdtable()
{
    cmd_count = 0;
    while (cmdtable[cmd_count].func)
        cmd_count++;
    // Only the counted rows are sorted. The end row stays out of the range; moved forward, its
    // null handler would hide the rows behind it.
    std::qsort(cmdtable.data(), static_cast<std::size_t>(cmd_count), sizeof(Tcmd),
               CONFIGVARS.CMDSORT ? compare_cmd_key : compare_cmd);
}

// Writes the key bindings to a text file in the temporary directory and opens it in the viewer.
// The table is sorted first, so the page follows the current CMDSORT.
void cmd_showkeys()
{
    init_cmdtable();
    FILE *f = nullptr;
    // The file is written and viewed by its bare name, so both depend on this change of directory.
    // When it fails, f stays null and nothing is written elsewhere.
    if (chdir_totempdir())
        f = std::fopen("keytable.txt", "w");
    if (!f) {
        msg.newmsg("Error: Unable to view key bindings.", C_LRED);
        return;
    }
    std::fputs("\x01Legend of Morvane keyboard commands\n\n", f);
    // The literals are split where a hex digit follows an escape: "\x07and" would be read as the
    // escape \x07a and then "nd".
    std::fputs("\n\x07"
               "Commands like '\x01"
               "C-a\x07' means that you need to press keys \x02"
               "CTRL \x07"
               "and \x02"
               "a\x07 together. Some commands may require multiple keypresses, ie. command "
               "\"\x01:?k\x07\" means that you'll have to press first \x02:\x07, then \x02? \x07"
               "and finally \x02k \x07to execute the command.\n\n",
               f);
    std::fputs("Commands starting with '\x01w\x07' will repeat several times, the repeat count can be "
               "defined in options with variable \x03REPEATCOUNT\x07.\n\n",
               f);
    for (int row = 0; cmdtable[row].func; row++) {
        // Emptied for each row, since my_strcat appends.
        tempstr[0] = 0;
        for (int j = 0; j < 4 && cmdtable[row].keys[j]; j++)
            my_strcat(tempstr, my_keyname(cmdtable[row].keys[j]), sizeof tempstr);
        std::fprintf(f, "\x02%-9s \x07%s\n", tempstr, cmdtable[row].text);
    }
    bool heading = false;
    for (const key_alias &a : key_aliases) {
        // With n = 0 nothing is read from cmdline, which still holds the keys that opened this
        // page. An alias whose key has a row is left out, because the row wins.
        if (key_has_row(*a.key, 0))
            continue;
        if (!heading)
            std::fputs("\nThe cursor keys and the keys of the numeric keypad work as the digits:\n", f);
        // Set after the first alias is listed, so the heading is written once, or not at all when
        // each key has its own row.
        heading = true;
        std::fprintf(f, "\x02%-9s \x07same as %c\n", a.name, a.digit);
    }
    std::fputs("\nCommands are case sensitive.\n\n", f);
    // A full disk shows only here: the page is not shown half written.
    bool failed = std::fflush(f) != 0 || std::ferror(f);
    // Kept before fclose can change errno.
    int why = failed ? errno : 0;
    // Closed even after a failed flush, so the stream is released either way. Its own error is
    // reported only if nothing failed before.
    if (std::fclose(f) != 0 && !failed) {
        failed = true;
        why = errno;
    }
    if (failed) {
        msg.vnewmsg(C_LRED, "Error: Unable to write keytable.txt (%s).", why ? std::strerror(why) : "write error");
        return;
    }
    // The viewer clears the screen even when it cannot show the file.
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    viewfile("keytable.txt");
}
