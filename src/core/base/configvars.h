#pragma once
// The player's options as plain data, readable from every layer; the table that names them
// and the file that keeps them belong to storage/config.
#include <cstdint>

struct _Sconfigvars {
    uint8_t GETALLMONEY;
    uint8_t DROPPILES;
    uint8_t ITEMDISTURB;
    uint8_t MONSTERDISTURB;
    uint8_t DOORDISTURB;
    uint8_t STAIRDISTURB;
    uint8_t REPEATUPDATE;
    uint8_t ANYKEYMORE;
    uint8_t FOODWARN;
    uint8_t COMPACTMSG;
    uint8_t COLORMSG;
    uint8_t COLORTXT;
    uint8_t INVERSESIGHT;
    uint8_t SHOWLIGHT;
    uint8_t AUTOPICKUP;
    uint8_t AUTODOOR;
    uint8_t AUTOPUSH;
    uint8_t TARGETLINE;
    uint8_t EXTRALIGHT;
    uint8_t CMDSORT;
    uint8_t CHEAT;
    uint8_t DEBUGMODE;
    int16_t REPEATCOUNT;
    int16_t HEALTHALARM;
    int16_t TICKSMIN;
    char PICKUPTYPES[20];
};

extern _Sconfigvars CONFIGVARS;
