#pragma once
// Process-wide state owned by the game core. It is one part of the session
// (core/base/session.h), reached through the names the game has always used.
#include <cstdint>

extern const char MORVANE_VERSTRING[60];

// What the status display must redraw after the turn.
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

struct _Sbasestate {
    uint32_t GD;
    bool global_initmode;
    bool GAME_NOT_ALIVE;
    bool GAME_CHEATER;
    // How far the end of the game has come, for a hang-up on its way: the save question is
    // answered (or was not to be asked), the score is in the table.
    bool GAME_SAVE_SETTLED;
    bool GAME_SCORE_RECORDED;
    char player_killer[201];

    // Row counts of the tables, stored at start-up.
    int16_t num_weapons, num_miscitems, num_artifacts, num_lairs, num_rooms, num_armors, num_scrolls,
        num_dungeons, num_specials, num_valuables, num_shopkeepers, num_classes, num_npcraces,
        num_materials;

    char tempstr[400];
    char nametemp[200];
    char nametemp2[200];

    uint32_t GAME_NOTIFYFLAGS;

    // Map editor state.
    uint8_t editerrain;
    bool editmode;
    bool drawmode;

    // Scratch buffers of the item description code (and the configuration reader).
    char i_piletxt[40];
    char i_manytxt[20];
    char i_stattxt[100];
    char i_identxt[100];
    char i_pricetxt[100];
    char i_hugetmp[1027];

    // The random start date and the years character creation adds.
    int16_t cyear, cmonth, cday, chour, cmin, cyearadd;

    // Tables built from formulas at start-up.
    int16_t SKILL_ADV[101];
    int16_t DEX_SPEED[101];
    int32_t CON_HITP[101];
};

extern _Sbasestate base_state;

inline uint32_t &GD = base_state.GD;
inline bool &global_initmode = base_state.global_initmode;
inline bool &GAME_NOT_ALIVE = base_state.GAME_NOT_ALIVE;
inline bool &GAME_CHEATER = base_state.GAME_CHEATER;
inline bool &GAME_SAVE_SETTLED = base_state.GAME_SAVE_SETTLED;
inline bool &GAME_SCORE_RECORDED = base_state.GAME_SCORE_RECORDED;
inline char (&player_killer)[201] = base_state.player_killer;
inline int16_t &num_weapons = base_state.num_weapons;
inline int16_t &num_miscitems = base_state.num_miscitems;
inline int16_t &num_artifacts = base_state.num_artifacts;
inline int16_t &num_lairs = base_state.num_lairs;
inline int16_t &num_rooms = base_state.num_rooms;
inline int16_t &num_armors = base_state.num_armors;
inline int16_t &num_scrolls = base_state.num_scrolls;
inline int16_t &num_dungeons = base_state.num_dungeons;
inline int16_t &num_specials = base_state.num_specials;
inline int16_t &num_valuables = base_state.num_valuables;
inline int16_t &num_shopkeepers = base_state.num_shopkeepers;
inline int16_t &num_classes = base_state.num_classes;
inline int16_t &num_npcraces = base_state.num_npcraces;
inline int16_t &num_materials = base_state.num_materials;
inline char (&tempstr)[400] = base_state.tempstr;
inline char (&nametemp)[200] = base_state.nametemp;
inline char (&nametemp2)[200] = base_state.nametemp2;
inline uint32_t &GAME_NOTIFYFLAGS = base_state.GAME_NOTIFYFLAGS;
inline uint8_t &editerrain = base_state.editerrain;
inline bool &editmode = base_state.editmode;
inline bool &drawmode = base_state.drawmode;
inline char (&i_piletxt)[40] = base_state.i_piletxt;
inline char (&i_manytxt)[20] = base_state.i_manytxt;
inline char (&i_stattxt)[100] = base_state.i_stattxt;
inline char (&i_identxt)[100] = base_state.i_identxt;
inline char (&i_pricetxt)[100] = base_state.i_pricetxt;
inline char (&i_hugetmp)[1027] = base_state.i_hugetmp;
inline int16_t &cyear = base_state.cyear;
inline int16_t &cmonth = base_state.cmonth;
inline int16_t &cday = base_state.cday;
inline int16_t &chour = base_state.chour;
inline int16_t &cmin = base_state.cmin;
inline int16_t &cyearadd = base_state.cyearadd;
inline int16_t (&SKILL_ADV)[101] = base_state.SKILL_ADV;
inline int16_t (&DEX_SPEED)[101] = base_state.DEX_SPEED;
inline int32_t (&CON_HITP)[101] = base_state.CON_HITP;

void init_game();
void init_tables();
void init_skilladvance();
