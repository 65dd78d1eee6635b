#pragma once
// The player's options: one table describes every variable.
#include <cstdint>
#include <cstdio>

#include "core/base/configvars.h"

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
    int16_t def;         // the default of a truth value (0 or 1) or a number
    const char *deftext; // the default of a text
};

constexpr int CFG_COUNT = 26;
// CFG_COUNT rows and the end row of type CFG_END.
extern const _Tcfginfo cfginfo[];
extern const char *const CFG_VARTYPES[CFG_SINT + 1];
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

// The scanner of config_load over an open file; exposed for tests and fuzzing. The lines it
// could not take in are shown when it has read them all, with one key for all of them.
// False when it reported an error or the file could not be read to its end.
bool config_scan(std::FILE *f);
// The text config_save writes, for an in-memory check of the layout.
bool config_write(std::FILE *f);
