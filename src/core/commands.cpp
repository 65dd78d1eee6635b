#include "core/commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/colour.h"
#include "core/editor.h"
#include "core/globals.h"
#include "core/memory.h"
#include "player/experience.h"
#include "storage/config.h"
#include "storage/directories.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/viewer.h"

namespace {

constexpr uint16_t ctrl(char c)
{
    return static_cast<uint16_t>(c - 'a' + 1);
}

uint16_t fkey(int n)
{
    return static_cast<uint16_t>(MKEY_F(n));
}

} // namespace

Tcmd cmdtable[CMD_ROWS + 1] = {
    {"Quit without saving", {'Q'}, cmd_quit},
    {"Equip items/View equipment", {'q'}, fwd_player_equip},
    {"Display inventory", {'i'}, fwd_player_showinv},
    {"Display previous message", {ctrl('p')}, cmd_lastmessage},
    {"Display version", {ctrl('v')}, cmd_showversion},
    {"Display needed experience", {'E'}, player_checkexpneeded},
    {"Display message buffer", {':', 'm'}, cmd_msgbuffer},
    {"Display world time", {':', 't'}, cmd_showtime},
    {"Display used game time", {':', 'T'}, cmd_showtimepassed},
    {"Display hitpoint status", {'H'}, cmd_showhp},
    {"Display a list of quests", {':', 'q'}, cmd_showquests},
    {"Display character information", {'@'}, fwd_player_showstatus},
    {"Display your damage resistance", {'A'}, cmd_showac},
    {"Change your tactics", {'T'}, fwd_player_changetactics},
    {"Change game options", {'\\'}, cmd_options},
    {"Change game options", {ctrl('o')}, cmd_options},

    {"Move north", {'8'}, cmd_movenorth},
    {"Move northeast", {'9'}, cmd_movenortheast},
    {"Move east", {'6'}, cmd_moveeast},
    {"Move southeast", {'3'}, cmd_movesoutheast},
    {"Move south", {'2'}, cmd_movesouth},
    {"Move southwest", {'1'}, cmd_movesouthwest},
    {"Move west", {'4'}, cmd_movewest},
    {"Move northwest", {'7'}, cmd_movenorthwest},

    {"Walk north", {'w', '8'}, cmd_walknorth},
    {"Walk northeast", {'w', '9'}, cmd_walknortheast},
    {"Walk east", {'w', '6'}, cmd_walkeast},
    {"Walk southeast", {'w', '3'}, cmd_walksoutheast},
    {"Walk south", {'w', '2'}, cmd_walksouth},
    {"Walk southwest", {'w', '1'}, cmd_walksouthwest},
    {"Walk west", {'w', '4'}, cmd_walkwest},
    {"Walk northwest", {'w', '7'}, cmd_walknorthwest},

    {"Apply quickskill number 0", {':', '0'}, cmd_qskill_0},
    {"Apply quickskill number 1", {':', '1'}, cmd_qskill_1},
    {"Apply quickskill number 2", {':', '2'}, cmd_qskill_2},
    {"Apply quickskill number 3", {':', '3'}, cmd_qskill_3},
    {"Apply quickskill number 4", {':', '4'}, cmd_qskill_4},
    {"Apply quickskill number 5", {':', '5'}, cmd_qskill_5},
    {"Apply quickskill number 6", {':', '6'}, cmd_qskill_6},
    {"Apply quickskill number 7", {':', '7'}, cmd_qskill_7},
    {"Apply quickskill number 8", {':', '8'}, cmd_qskill_8},
    {"Apply quickskill number 9", {':', '9'}, cmd_qskill_9},
    // The shifted digits of a keyboard with "=" on shift-0.
    {"Apply quickskill number 0", {'='}, cmd_qskill_0},
    {"Apply quickskill number 1", {'!'}, cmd_qskill_1},
    {"Apply quickskill number 2", {'"'}, cmd_qskill_2},
    {"Apply quickskill number 3", {'#'}, cmd_qskill_3},
    {"Apply quickskill number 4", {'$'}, cmd_qskill_4},
    {"Apply quickskill number 5", {'%'}, cmd_qskill_5},
    {"Apply quickskill number 6", {'&'}, cmd_qskill_6},
    {"Apply quickskill number 7", {'/'}, cmd_qskill_7},
    {"Apply quickskill number 8", {'('}, cmd_qskill_8},
    {"Apply quickskill number 9", {')'}, cmd_qskill_9},

    {"Save game", {':', 'S'}, cmd_save},
    {"Load game", {':', 'L'}, cmd_load},
    {"Push", {'p'}, cmd_push},
    {"Search", {'s'}, cmd_search},
    {"Toggle search mode", {':', 's'}, cmd_searchmode},
    {"Examine/Look", {'l'}, fwd_player_lookdir},
    {"Talk with someone", {'C'}, fwd_player_chat},
    {"Read", {'r'}, fwd_player_readscroll},
    {"Redraw screen", {ctrl('r')}, cmd_redraw},
    {"Open door", {'o'}, fwd_player_opendoor},
    {"Close door", {'c'}, fwd_player_closedoor},
    {"Rest (pass one turn)", {'.'}, cmd_rest},
    {"Rest (pass one turn)", {'5'}, cmd_rest},
    {"Apply skills", {'S'}, cmd_useskill},
    {"Cast a spell", {'Z'}, cmd_cast},
    {"Enter downstairs", {'>'}, cmd_downstair},
    {"Enter upstairs", {'<'}, cmd_upstair},
    {"Get item", {','}, fwd_player_getitem},
    {"Drop item", {'d'}, fwd_player_dropitem},
    {"Eat food", {'e'}, fwd_player_eat},
    {"Throw/Shoot", {'t'}, fwd_player_rangedattack},
    {"Pay your bill", {'P'}, fwd_player_paybill},
    {"Check your bill", {':', 'b'}, cmd_checkbill},
    {"Display help menu", {'?'}, cmd_help},
    {"Display keybindings", {':', '?', 'k'}, cmd_showkeys},
    {"Display manual", {':', '?', 'm'}, cmd_showmanual},
    {"Display game options", {':', '?', 'v'}, config_listvars},
    {"Cheat: Light on", {ctrl('l')}, cheat_light},
    {"Cheat: Identify item", {ctrl('i')}, cheat_identify},

    {"Editor: ON/OFF", {fkey(10)}, editor_onoff},
    {"Editor: Next terrain", {fkey(1)}, editor_nextterr},
    {"Editor: Prev terrain", {fkey(2)}, editor_prevterr},
    {"Editor: Dramode", {fkey(3)}, editor_drawmode},
    {"Editor: Set terrain", {' '}, editor_set},
    {"Editor: Set map visible", {fkey(7)}, editor_visible},
    {"Editor: Hide map", {fkey(8)}, editor_visibleoff},
    {"Editor: Clear map with current terrain", {fkey(9)}, editor_clear},
    {"Editor: Save map", {fkey(5)}, editor_save},
    {"Editor: Load map", {fkey(6)}, editor_load},

    {nullptr, {0}, nullptr},
};

namespace {

// What has been typed of the command being read.
char txt_cmdline[128];
uint16_t cmdline[CMD_MAXKEYS];
int cmd_count;

// A key code the table can hold; anything wider matches no row.
uint16_t table_code(int key)
{
    return (key > 0 && key < 0xFFFF) ? static_cast<uint16_t>(key) : (key == 0 ? 0 : 0xFFFF);
}

} // namespace

int check_cmdtable(const uint16_t *keys, int n)
{
    if (!keys || n < 0 || n >= CMD_MAXKEYS)
        return -1;
    for (int row = 0; cmdtable[row].func; row++) {
        const uint16_t *k = cmdtable[row].keys;
        int j = 0;
        while (j <= n && k[j] != 0 && k[j] == keys[j])
            j++;
        if (j <= n)
            continue;
        return k[n + 1] == 0 ? row : -2;
    }
    return -1;
}

void read_cmd()
{
    txt_cmdline[0] = 0;
    int n = 0;
    for (;;) {
        int key = my_getch();
        msg.update();
        my_strcat(txt_cmdline, my_keyname(key), sizeof txt_cmdline);
        cmdline[n] = table_code(key);

        int r = check_cmdtable(cmdline, n);
        clearline(MSG_ROW1);
        my_gotoxy(1, MSG_ROW1);
        my_setcolor(C_RED);
        if (r == -1) {
            my_printw("\"%s\" Unknown Cmd.", txt_cmdline);
            return;
        }
        if (r == -2) {
            my_printw("Cmd \"%s\"", txt_cmdline);
            if (++n >= CMD_MAXKEYS)
                return;
            continue;
        }
        cmdtable[r].func();
        return;
    }
}

int compare_cmd(const void *a, const void *b)
{
    const Tcmd *x = static_cast<const Tcmd *>(a);
    const Tcmd *y = static_cast<const Tcmd *>(b);
    return std::strcmp(x->text ? x->text : "", y->text ? y->text : "");
}

int compare_cmd_key(const void *a, const void *b)
{
    const Tcmd *x = static_cast<const Tcmd *>(a);
    const Tcmd *y = static_cast<const Tcmd *>(b);
    int j = 0;
    while (j < 3 && x->keys[j] == y->keys[j])
        j++;
    return static_cast<int>(x->keys[j]) - static_cast<int>(y->keys[j]);
}

void init_cmdtable()
{
    cmd_count = 0;
    while (cmdtable[cmd_count].func)
        cmd_count++;
    std::qsort(cmdtable, static_cast<std::size_t>(cmd_count), sizeof(Tcmd),
               CONFIGVARS.CMDSORT ? compare_cmd_key : compare_cmd);
}

void cmd_showkeys()
{
    init_cmdtable();
    FILE *f = nullptr;
    if (chdir_totempdir())
        f = std::fopen("keytable.txt", "w");
    if (!f) {
        msg.newmsg("Error: Unable to view key bindings.", C_LRED);
        return;
    }
    std::fputs("\x01Legend of Morvane keyboard commands\n\n", f);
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
        tempstr[0] = 0;
        for (int j = 0; j < 4 && cmdtable[row].keys[j]; j++)
            my_strcat(tempstr, my_keyname(cmdtable[row].keys[j]), sizeof tempstr);
        std::fprintf(f, "\x02%-9s \x07%s\n", tempstr, cmdtable[row].text);
    }
    std::fputs("\nCommands are case sensitive.\n\n", f);
    std::fclose(f);
    // The viewer clears the screen even when it cannot show the file.
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    viewfile("keytable.txt");
}
