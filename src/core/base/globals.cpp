#include "core/base/globals.h"

#include <cmath>


char MORVANE_VERSTRING[60] = "Legend of Morvane V0.34.15-Linux (c) 2026 the Morvane team";
uint32_t GD;
bool global_initmode;
bool GAME_NOT_ALIVE;
bool GAME_CHEATER;
bool GAME_SAVE_SETTLED;
bool GAME_SCORE_RECORDED;
char player_killer[201];

int16_t num_weapons, num_miscitems, num_artifacts, num_lairs, num_rooms, num_armors, num_scrolls,
    num_dungeons, num_specials, num_valuables, num_shopkeepers, num_classes, num_npcraces,
    num_materials;

char tempstr[400];
char nametemp[200];
char nametemp2[200];

uint32_t GAME_NOTIFYFLAGS;

uint8_t editerrain;
bool editmode;
bool drawmode;

char i_piletxt[40];
char i_manytxt[20];
char i_stattxt[100];
char i_identxt[100];
char i_pricetxt[100];
char i_hugetmp[1027];

int16_t cyear, cmonth, cday, chour, cmin, cyearadd;

int16_t SKILL_ADV[101];
int16_t DEX_SPEED[101];
int32_t CON_HITP[101];

void init_game()
{
    GD = 0;
}

void init_skilladvance()
{
    for (int j = 0; j <= 100; j++)
        SKILL_ADV[j] = static_cast<int16_t>(std::exp(1.8 + 0.08 * j) + 10);
}

void init_tables()
{
    init_skilladvance();
    for (int j = 0; j <= 100; j++) {
        DEX_SPEED[j] = static_cast<int16_t>((j - 50) / 2);
        CON_HITP[j] = 26000 - 250 * j;
    }
}
