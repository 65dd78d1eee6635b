#pragma once
// The player's options: one table describes every variable.
#include <cstdint>
#include <cstdio>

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

// Variable kinds, by their number in the table.
enum : uint8_t {
    CFG_END = 0,
    CFG_BOOL = 1,
    CFG_STRING = 2,
    CFG_INT = 3,
    CFG_SINT = 4,
};

struct _Tcfginfo {
    const char *name;
    const char *help;
    void *var;
    uint8_t type;
    int16_t min;
    int16_t max; // for a text: the size it is cut to when set
};

constexpr int CFG_COUNT = 26;
extern const _Tcfginfo cfginfo[CFG_COUNT + 1];
extern const char *const CFG_VARTYPES[5];
extern const char *const CFG_BOOLCHOICE[2];

// The configuration file's name inside the temporary directory, and the name an old file
// goes to when it could not be read cleanly and the game writes a new one.
extern const char *const CFG_FILENAME;
extern const char *const CFG_BACKUPNAME;

// Also forgets whether the last load was clean.
void config_init();
// Both enter the temporary directory and return to the start directory. A file the last
// load could not read cleanly is kept under CFG_BACKUPNAME by the save that replaces it.
bool config_load();
bool config_save();
const _Tcfginfo *config_getaddr(const char *name);
// A null text asks the player (toggles a truth value without asking).
void config_change(const _Tcfginfo *row, const char *text);
// Buffers of 100 bytes hold every value this table can have.
void config_sprintdata(const _Tcfginfo *row, char *buffer, bool bare, int size = 100);
void config_listvars();
void game_config();

// The scanner of config_load over an open file; exposed for tests and fuzzing.
// False when it reported an error or the file could not be read to its end.
bool config_scan(std::FILE *f);
// The text config_save writes, for an in-memory check of the layout.
bool config_write(std::FILE *f);
