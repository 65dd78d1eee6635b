#pragma once
// Process-wide state owned by the game core.
#include <cstdint>


extern char MORVANE_VERSTRING[60];
extern uint32_t GD;
extern bool global_initmode;
extern bool GAME_NOT_ALIVE;
extern bool GAME_CHEATER;
// How far the end of the game has come, for a hang-up on its way: the save question is
// answered (or was not to be asked), the score is in the table.
extern bool GAME_SAVE_SETTLED;
extern bool GAME_SCORE_RECORDED;
extern char player_killer[201];

extern int16_t num_weapons, num_miscitems, num_artifacts, num_lairs, num_rooms, num_armors,
    num_scrolls, num_dungeons, num_specials, num_valuables, num_shopkeepers, num_classes,
    num_npcraces, num_materials;

extern char tempstr[400];
extern char nametemp[200];
extern char nametemp2[200];

// What the status display must redraw after the turn.
extern uint32_t GAME_NOTIFYFLAGS;
enum : uint32_t {
    NOTIFY_EXP = 0x00000001,
    NOTIFY_STATS = 0x00000004,
    NOTIFY_WEIGHT = 0x00000008,
    NOTIFY_HP = 0x00000010,
    NOTIFY_ALIGN = 0x00000020,
    NOTIFY_LOCATION = 0x00000040,
    NOTIFY_MAP = 0x00000080,
    NOTIFY_CONDITIONS = 0x00000100,
    NOTIFY_ALLSTATUS = 0x0FFFFFFF,
    NOTIFY_REDRAW = 0x80000000,
};

// Map editor state.
extern uint8_t editerrain;
extern bool editmode;
extern bool drawmode;

// Scratch buffers of the item description code (and the configuration reader).
extern char i_piletxt[40];
extern char i_manytxt[20];
extern char i_stattxt[100];
extern char i_identxt[100];
extern char i_pricetxt[100];
extern char i_hugetmp[1027];

// The random start date and the years character creation adds.
extern int16_t cyear, cmonth, cday, chour, cmin, cyearadd;

// Tables built from formulas at start-up.
extern int16_t SKILL_ADV[101];
extern int16_t DEX_SPEED[101];
extern int32_t CON_HITP[101];

void init_game();
void init_tables();
void init_skilladvance();
