#pragma once
// The command table: every player command is one row of key sequence,
// description and handler. Reading keys and the key-binding page live here too.
#include <array>
#include <cstdint>

constexpr int CMD_MAXKEYS = 5;
constexpr int CMD_ROWS = 96;

struct Tcmd {
    const char *text;
    uint16_t keys[CMD_MAXKEYS + 1]; // zero-terminated
    void (*func)();
};

// CMD_ROWS rows and the end row with a null handler; sorted in place by init_cmdtable.
extern std::array<Tcmd, CMD_ROWS + 1> cmdtable;

void read_cmd();
int check_cmdtable(const uint16_t *keys, int n);
void init_cmdtable();
int compare_cmd(const void *a, const void *b);
int compare_cmd_key(const void *a, const void *b);
void cmd_showkeys();

// Handlers of the table that belong to the command module.
void cmd_quit();
void cmd_movenorth();
void cmd_movenortheast();
void cmd_moveeast();
void cmd_movesoutheast();
void cmd_movesouth();
void cmd_movesouthwest();
void cmd_movewest();
void cmd_movenorthwest();
void cmd_walknorth();
void cmd_walknortheast();
void cmd_walkeast();
void cmd_walksoutheast();
void cmd_walksouth();
void cmd_walksouthwest();
void cmd_walkwest();
void cmd_walknorthwest();
void cmd_rest();
void cmd_restlong();
void cmd_travel();
void cmd_explore();
void cmd_lastmessage();
void cmd_showversion();
void cmd_msgbuffer();
void cmd_showtime();
void cmd_showtimepassed();
void cmd_showquests();
void cmd_showhp();
void cmd_showac();
void cmd_options();
void cmd_qskill_0();
void cmd_qskill_1();
void cmd_qskill_2();
void cmd_qskill_3();
void cmd_qskill_4();
void cmd_qskill_5();
void cmd_qskill_6();
void cmd_qskill_7();
void cmd_qskill_8();
void cmd_qskill_9();
void cmd_push();
void cmd_redraw();
void cmd_search();
void cmd_searchmode();
void cmd_useskill();
void cmd_cast();
void cmd_downstair();
void cmd_upstair();
void cmd_checkbill();
void cmd_help();
void cmd_showmanual();
void cmd_save();
void cmd_load();
void cheat_light();
void cheat_identify();
void cmd_levelmap();
void cmd_dump();

// Rows whose own handler belongs to a module the game does not have yet.
// Each tells the player so; the row takes the real handler once it exists.
void fwd_player_equip();
void fwd_player_showinv();
void fwd_player_showstatus();
void fwd_player_changetactics();
void fwd_player_chat();
void fwd_player_readscroll();
void fwd_player_opendoor();
void fwd_player_closedoor();
void fwd_player_getitem();
void fwd_player_dropitem();
void fwd_player_eat();
void fwd_player_rangedattack();
void fwd_player_paybill();
