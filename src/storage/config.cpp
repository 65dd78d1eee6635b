#include "storage/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/session.h"
#include "storage/directories.h"
#include "storage/recording.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "ui/viewer.h"

const char *const CFG_FILENAME = "morvane.cfg";
// Written first and renamed over the real file, so a failed write never leaves half a file.
static const char *const CFG_NEWNAME = "morvane.cfg.new";
// Where a file that was not read cleanly goes when the game writes its own in its place.
const char *const CFG_BACKUPNAME = "morvane.cfg.bak";

// The file on disk holds what the last load could not take in: it is kept, not overwritten.
static bool read_unclean;
SESSION_PART(read_unclean, [] { read_unclean = false; });

// By variable type, CFG_END first.
const char *const CFG_VARTYPES[CFG_SINT + 1] = {"unknown", "Boolean", "String", "Integer", "Integer, signed"};
// config_sprintdata writes these words to the file and config_change compares with its own literal
// "True", so a new word here would make saved true values load as false.
const char *const CFG_BOOLCHOICE[2] = {"False", "True"};

// A truth value, a number (CFG_INT compares as unsigned, CFG_SINT as signed) or a text of at
// most `max` characters; each with its default.
#define CFGBOOL(field, dflt, helptext)                                                             \
    {.name = #field, .help = helptext, .var = &CONFIGVARS.field, .type = CFG_BOOL, .min = 0,      \
     .max = 1, .def = (dflt) ? 1 : 0, .deftext = nullptr}
// The member's name doubles as the option's name, so renaming a member of CONFIGVARS leaves
// existing files with a name that config_getaddr no longer finds, and their next load counts as
// unclean.
#define CFGNUMBER(field, kind, dflt, lo, hi, helptext)                                             \
    {.name = #field, .help = helptext, .var = &CONFIGVARS.field, .type = kind, .min = lo,          \
     .max = hi, .def = dflt, .deftext = nullptr}
// No & here: the array itself turns into a pointer to its first character. The limit follows from
// the array's size less the terminating zero, so 20 bytes give a max of 19.
#define CFGTEXT(field, dflt, helptext)                                                             \
    {.name = #field, .help = helptext, .var = CONFIGVARS.field, .type = CFG_STRING, .min = 0,     \
     .max = sizeof(CONFIGVARS.field) - 1, .def = 0, .deftext = dflt}

// In the order of the list and of the file.
constexpr _Tcfginfo cfginfo[] = {
    CFGBOOL(GETALLMONEY, true,
            "If true, you'll get all coins at once. If false, you'll be prompted for a coin count "
            "to get."),
    CFGBOOL(DROPPILES, false,
            "If true, you'll drop item piles at once without any questions. If false, you'll be "
            "prompted for a count of items to get."),
    CFGBOOL(ITEMDISTURB, true,
            "If true, stops walk mode (repeat) when you stand over any item. If false you'll "
            "ignore items."),
    CFGBOOL(MONSTERDISTURB, true,
            "If true, stops walk mode if a monster becomes visible, also disallows repeat walking "
            "if monsters are visible."),
    CFGBOOL(DOORDISTURB, true, "If true, stops walk mode if you walk next to a door."),
    CFGBOOL(STAIRDISTURB, true, "If true, stops walk mode when you stand over a staircase."),
    CFGBOOL(REPEATUPDATE, true, "Show player in repeat mode"),
    CFGBOOL(ANYKEYMORE, false,
            "If true, allows you to continue on (more)-prompts by pressing *any* key instead of "
            "just SPACE, ENTER or ESC."),
    CFGBOOL(FOODWARN, true, "If true, warns you when you're about to faint."),
    CFGBOOL(COMPACTMSG, true, "If true, compacts repeated messages in the message buffer. "),
    CFGBOOL(COLORMSG, true,
            "If true, the game will use colors in game messages as specified in the message. If "
            "false, all messages will show up in a plain white color. "),
    CFGBOOL(COLORTXT, true,
            "If true, the game will use colors in the text viewer as specified in the textfile. If "
            "false, all text will show up in a plain white color. "),
    CFGBOOL(INVERSESIGHT, false,
            "(No effect at the moment) Show Line-of-Sight areas in inverse color"),
    CFGBOOL(SHOWLIGHT, true,
            "(Not very usable at the moment) Display the torch lit area with bright yellow"),
    CFGBOOL(AUTOPICKUP, false,
            "If true, you will automagically pick up any item you walk into. But if a location "
            "contains multiple items, you will still have to pick then by yourself."),
    CFGBOOL(AUTODOOR, true,
            "If true, you can walk to doors and you get a question whether you want to open the "
            "door doors or not. If false, doors are treated as walls and you'll have to open them "
            "manually with open-command."),
    CFGBOOL(AUTOPUSH, true,
            "If trye, you'll automagically push unpassable items (ie. boulders). If false, you'll "
            "have to issue a push command by yourself."),
    CFGBOOL(TARGETLINE, true,
            "If true, the game will display a line when you're selecting a target for spells or "
            "missiles."),
    CFGBOOL(EXTRALIGHT, false,
            "If true, the game will show and calculate areas lit up by monsters. This will slow "
            "down the vision code quite dramatically."),
    CFGBOOL(CMDSORT, false,
            "If true, the list of available keyboard commands will be sorted out by the list of "
            "key presses required to execute the command. If false, the list will be sorted out by "
            "using the command name/description."),
    CFGBOOL(CHEAT, false,
            "If true, you will not die nor will you get your name written to the highscore table. "
            "Dead prohibited."),
    CFGBOOL(DEBUGMODE, false, "If true, the game will show up all special debug messages"),
    CFGNUMBER(REPEATCOUNT, CFG_SINT, 50, 0, 1000,
              "Specifies the default count for repeatable commands. "),
    CFGNUMBER(HEALTHALARM, CFG_SINT, 50, 0, 100,
              "If greater than 0, enables the hitpoint alarm. You'll get an alarm when your hp in "
              "any of your bodyparts falls below the configured percentage of the maximum "
              "hitpoints in that bodypart."),
    // The default lies above the range on purpose: it holds until a value is set, which
    // clamps it.
    CFGNUMBER(TICKSMIN, CFG_INT, 2800, 100, 2000, "Ticks/minute, how fast time passes"),
    CFGTEXT(PICKUPTYPES, "$%?", "A list of things you'll automagically pick up."),
    {.name = nullptr, .help = nullptr, .var = nullptr, .type = CFG_END, .min = 0, .max = 0,
     .def = 0, .deftext = nullptr},
};

#undef CFGBOOL
#undef CFGNUMBER
#undef CFGTEXT

static_assert(std::size(cfginfo) == CFG_COUNT + 1);
// Each loop over the table stops at the first CFG_END: one placed early would hide the rows behind
// it, and without one the loop would run past the array.
static_assert(cfginfo[CFG_COUNT].type == CFG_END && cfginfo[CFG_COUNT - 1].type != CFG_END);
// Typing a text reads up to `max` characters plus the terminating zero into the variable.
static_assert(sizeof(CONFIGVARS.PICKUPTYPES) == 20, "PICKUPTYPES keeps 19 characters");

// Runs before config_load: called after it, it would put the defaults back over the loaded values
// and drop the mark that keeps an unclean file from being overwritten.
void config_init()
{
    read_unclean = false;
    for (const _Tcfginfo *row = cfginfo; row->type != CFG_END; row++) {
        // The row's type alone decides how many bytes are written through the void pointer, so a
        // truth value has to be a uint8_t and a number an int16_t in CONFIGVARS.
        switch (row->type) {
        case CFG_BOOL: *static_cast<uint8_t *>(row->var) = static_cast<uint8_t>(row->def); break;
        case CFG_INT:
        case CFG_SINT: *static_cast<int16_t *>(row->var) = row->def; break;
        case CFG_STRING:
            my_strcpy(static_cast<char *>(row->var), row->deftext, row->max + 1);
            break;
        default: break;
        }
    }
}

const _Tcfginfo *config_getaddr(const char *name)
{
    if (!name)
        return nullptr;
    for (const _Tcfginfo *row = cfginfo; row->type != CFG_END; row++) {
        if (my_stricmp(row->name, name) == 0)
            return row;
    }
    return nullptr;
}

// Bare output is the form stored in the file and shown in the list; the other form is a sentence
// for the player. An unknown type or a null row leaves an empty string, and snprintf cuts what
// does not fit in size.
void config_sprintdata(const _Tcfginfo *row, char *buffer, bool bare, int size)
{
    if (!buffer || size <= 0)
        return;
    buffer[0] = 0;
    if (!row)
        return;
    switch (row->type) {
    case CFG_BOOL: {
        const char *v = CFG_BOOLCHOICE[*static_cast<const uint8_t *>(row->var) ? 1 : 0];
        if (bare)
            std::snprintf(buffer, size, "%s", v);
        else
            std::snprintf(buffer, size, "Variable %s = %s", row->name, v);
        break;
    }
    case CFG_INT:
    case CFG_SINT: {
        int v = *static_cast<const int16_t *>(row->var);
        if (bare)
            std::snprintf(buffer, size, "%d", v);
        else
            std::snprintf(buffer, size, "Variable %s set to %d", row->name, v);
        break;
    }
    case CFG_STRING: {
        const char *v = static_cast<const char *>(row->var);
        // Looks at no more than max + 1 bytes, 20 for PICKUPTYPES, so a text without its zero is
        // not read past its array.
        int n = static_cast<int>(strnlen(v, row->max + 1));
        // config_scan drops the quotes again, so "$%?" in the file comes back as $%?. Without them
        // an empty text would leave nothing after the name, which config_scan reports as an error.
        if (bare)
            std::snprintf(buffer, size, "\"%.*s\"", n, v);
        else
            std::snprintf(buffer, size, "Variable %s set to \"%.*s\"", row->name, n, v);
        break;
    }
    default:
        break;
    }
}

// The runtime's decimal conversion, kept to its low 16 bits; out-of-range input saturates
// instead of being undefined.
static int16_t low16(const char *text)
{
    long v = std::strtol(text, nullptr, 10);
    // For example 70000 becomes 4464 (70000 - 65536) and 40000 becomes -25536; the caller clamps
    // the result afterwards.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(v) & 0xFFFFu));
}

// Sets one variable from given text or from the player's answer and then reports the new value. An
// abandoned prompt returns before that report, with the old value in place.
void config_change(const _Tcfginfo *row, const char *text)
{
    if (!row || !row->var)
        return;
    bool asked = !text;
    switch (row->type) {
    case CFG_BOOL: {
        uint8_t *v = static_cast<uint8_t *>(row->var);
        // Text that does not match True, such as yes or 1, stores false.
        if (text)
            *v = my_stricmp(text, "True") == 0 ? 1 : 0;
        else
            *v = (*v == 1) ? 0 : 1;
        break;
    }
    case CFG_INT:
    case CFG_SINT: {
        int16_t *v = static_cast<int16_t *>(row->var);
        if (asked) {
            msg.vadd(C_WHITE, "Give a value for var %s (%d..%d)?", row->name, row->min, row->max);
            // Escape or a lost line (hang-up, closed input) is no answer: nothing changes.
            const bool answered = my_gets(tempstr, sizeof tempstr - 1) >= 0;
            msg.update();
            if (!answered)
                return;
            // Only a number is a value; an empty line or a word would otherwise store 0.
            char *end = nullptr;
            std::strtol(tempstr, &end, 10);
            if (end == tempstr) {
                msg.vnewmsg(C_GREEN, "No number given, variable %s stays %d", row->name, *v);
                return;
            }
            text = tempstr;
        }
        int16_t value = low16(text);
        // The same text can clamp to opposite ends: -1 is 65535 as unsigned, so TICKSMIN gets its
        // maximum 2000, while REPEATCOUNT compares -1 as signed and gets its minimum 0.
        if (row->type == CFG_INT) {
            uint16_t u = static_cast<uint16_t>(value);
            if (u > static_cast<uint16_t>(row->max))
                u = static_cast<uint16_t>(row->max);
            else if (u < static_cast<uint16_t>(row->min))
                u = static_cast<uint16_t>(row->min);
            *v = static_cast<int16_t>(u);
        } else {
            if (value > row->max)
                value = row->max;
            else if (value < row->min)
                value = row->min;
            *v = value;
        }
        break;
    }
    case CFG_STRING: {
        // The variable holds `max` characters and its terminating zero.
        char *v = static_cast<char *>(row->var);
        if (text) {
            my_strcpy(v, text, row->max);
        } else {
            // my_gets reads straight into the live variable, so the old text is kept to undo an
            // abandoned prompt. The copy is sized for PICKUPTYPES, the one text in the table; a
            // longer text variable needs a larger buffer here.
            char old[sizeof CONFIGVARS.PICKUPTYPES];
            my_strcpy(old, v, sizeof old);
            msg.vadd(C_WHITE, "Give a string for %s?", row->name);
            const bool answered = my_gets(v, row->max) >= 0;
            msg.update();
            if (!answered) {
                my_strcpy(v, old, row->max + 1);
                return;
            }
            v[row->max] = 0;
        }
        break;
    }
    default:
        return;
    }
    config_sprintdata(row, tempstr, false, sizeof tempstr);
    if (asked)
        msg.newmsg(tempstr, C_GREEN);
    else
        my_cputs_init(C_LGREEN, true, tempstr);
}

namespace {

// The bad lines of one load: all are counted, the first few kept to be shown together in
// the rows above the title that even the animated one leaves free.
constexpr int CFG_SHOWNERRORS = 4;
constexpr int CFG_ERRORROW = 2;
struct scan_errors {
    int count = 0;
    char text[CFG_SHOWNERRORS][sizeof tempstr];
};

// The message of a bad line, its name made to fit one screen line: a character that cannot
// be shown becomes "?", and a name too long for the line ends in "...".
void note_error(scan_errors &errors, const char *format, const char *name)
{
    if (errors.count++ >= CFG_SHOWNERRORS)
        return;
    // The format's own characters, less its "%s" and the line feed.
    const int room = SCREEN_NEEDCOLS - 2 - (static_cast<int>(std::strlen(format)) - 3);
    char shown[SCREEN_NEEDCOLS + 1];
    int n = 0;
    for (; name[n] && n < room; n++) {
        const unsigned char c = static_cast<unsigned char>(name[n]);
        shown[n] = c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    }
    if (name[n] && n >= 3)
        std::memcpy(shown + n - 3, "...", 3);
    shown[n] = 0;
    std::snprintf(errors.text[errors.count - 1], sizeof errors.text[0], format, shown);
}

// One bad line is shown as it always was; more are listed above the title, with one key
// for all of them.
void show_errors(scan_errors &errors)
{
    if (errors.count == 0)
        return;
    if (errors.count == 1) {
        my_cputs_init(C_LRED, false, errors.text[0]);
        // The key has been pressed: its prompt must not stand beside the next one.
        clearline(SCREEN_LINES);
        my_refresh();
        return;
    }
    const int shown = errors.count < CFG_SHOWNERRORS ? errors.count : CFG_SHOWNERRORS;
    my_setcolor(C_LRED);
    for (int k = 0; k < shown; k++) {
        // Each text ends in its line feed, which the list does without.
        errors.text[k][std::strcspn(errors.text[k], "\n")] = 0;
        clearline(CFG_ERRORROW + k);
        my_cputs(CFG_ERRORROW + k, errors.text[k]);
    }
    char summary[120];
    if (shown == errors.count)
        std::snprintf(summary, sizeof summary, "%d lines of %s could not be read, shown above.", errors.count,
                      CFG_FILENAME);
    else
        std::snprintf(summary, sizeof summary, "%d lines of %s could not be read, the first %d shown above.",
                      errors.count, CFG_FILENAME, shown);
    my_cputs_init(C_LRED, false, summary);
    for (int k = 0; k < shown; k++)
        clearline(CFG_ERRORROW + k);
    clearline(SCREEN_LINES);
    my_refresh();
}

} // namespace

bool config_scan(std::FILE *f)
{
    if (!f)
        return false;
    scan_errors errors;
    const int namemax = 1023;                          // i_hugetmp holds 1027 bytes
    const int valuemax = static_cast<int>(sizeof nametemp2) - 1;
    static_assert(sizeof i_hugetmp > 1023, "the name buffer holds 1023 characters");

    int c = std::getc(f);
    while (c != EOF) {
        while (c != EOF && std::isspace(c))
            c = std::getc(f);
        if (c == EOF)
            break;

        bool havename = false, havevalue = false;
        if (c == '#') {
            while (c != EOF && c != '\n')
                c = std::getc(f);
        } else if (std::isalnum(c)) {
            // Longer names and values are read to their end and cut.
            int n = 0;
            while (c != EOF && !std::isspace(c)) {
                if (n < namemax)
                    i_hugetmp[n++] = static_cast<char>(c);
                c = std::getc(f);
            }
            i_hugetmp[n] = 0;
            havename = true;
            if (c != '\n' && c != EOF) {
                bool newline = false;
                while (c != EOF && std::isspace(c)) {
                    if (c == '\n')
                        newline = true;
                    c = std::getc(f);
                }
                if (!newline && c != EOF) {
                    int m = 0;
                    while (c != EOF && !std::isspace(c)) {
                        if (c != '"' && m < valuemax)
                            nametemp2[m++] = static_cast<char>(c);
                        c = std::getc(f);
                    }
                    nametemp2[m] = 0;
                    havevalue = true;
                }
            }
        }

        if (havename) {
            const _Tcfginfo *row = config_getaddr(i_hugetmp);
            if (!row)
                note_error(errors, "Error! Unknown configuration variable: \"%s\".\n", i_hugetmp);
            else if (!havevalue)
                note_error(errors, "Error! Config string \"%s\" configured inproperly.\n", i_hugetmp);
            else
                config_change(row, nametemp2);
        }

        // When the value search ran past a newline, this skips the line after it.
        while (c != EOF && c != '\n')
            c = std::getc(f);
        if (c == '\n')
            c = std::getc(f);
    }
    show_errors(errors);
    return errors.count == 0 && !std::ferror(f);
}

bool config_load()
{
    outside_file((std::string("morvane/") + CFG_FILENAME).c_str(), OUTSIDE_CONTENT);
    if (!chdir_totempdir())
        return false;
    int fd = open_regularfile(CFG_FILENAME);
    std::FILE *f = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (fd >= 0 && !f)
        ::close(fd);
    if (!f) {
        // A file that is there but cannot be read is no empty configuration.
        struct stat st;
        read_unclean = ::stat(CFG_FILENAME, &st) == 0 && S_ISREG(st.st_mode);
        chdir_todatadir();
        return false;
    }
    read_unclean = !config_scan(f);
    std::fclose(f);
    chdir_todatadir();
    return true;
}

bool config_write(std::FILE *f)
{
    if (!f)
        return false;
    std::fputs("#$(CONFIG) Legend of Morvane options and configuration file\n"
               "#Version V0.34.15-Linux(Mon Apr 19 03:24:42 1999)\n"
               "#\n"
               "#This file gets rebuild everytime the configuration is saved\n"
               "#From inside the game.\n"
               "#\n"
               "#Lines beginning with '#' are comments and are not processed.\n"
               "#\n",
               f);
    char value[100];
    for (const _Tcfginfo *row = cfginfo; row->type != CFG_END; row++) {
        // A help text goes out on one # line; a newline inside it would make config_scan take the
        // rest for a variable.
        std::fprintf(f, "\n# %s (%s)\n", row->help, CFG_VARTYPES[row->type]);
        config_sprintdata(row, value, true, sizeof value);
        std::fprintf(f, "%-15s %s\n", row->name, value);
    }
    std::fputs("\n#$(END_CONFIG)\n\n", f);
    return std::fflush(f) == 0 && !std::ferror(f);
}

bool config_save()
{
    if (!chdir_totempdir())
        return false;
    // config_write prints the live variables, so clearing this one turns cheating off in the
    // running game too, and it stays off even when the save fails.
    CONFIGVARS.CHEAT = 0;
    bool ok = false;
    // A fresh file: whatever lay under the new name before (a link, say) is not followed.
    ::unlink(CFG_NEWNAME);
    int fd = ::open(CFG_NEWNAME, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    std::FILE *f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (fd >= 0 && !f)
        ::close(fd);
    if (f) {
        ok = config_write(f);
        // The call stands left of && so that it runs even after a failed write, as fclose below
        // must to release the file. Syncing before the rename keeps the real name from pointing at
        // data that never reached the disk.
        ok = (::fsync(fileno(f)) == 0) && ok;
        ok = (std::fclose(f) == 0) && ok;
        // ENOENT is accepted because there is then no old file to keep, for instance after a save
        // that moved it to the backup name but failed at the second rename.
        if (ok && read_unclean)
            ok = std::rename(CFG_FILENAME, CFG_BACKUPNAME) == 0 || errno == ENOENT;
        if (ok)
            ok = std::rename(CFG_NEWNAME, CFG_FILENAME) == 0;
        if (ok)
            read_unclean = false;
    }
    if (!ok)
        ::unlink(CFG_NEWNAME);
    chdir_todatadir();
    return ok;
}

void config_listvars()
{
    const char *name = "textfile.tmp";
    std::FILE *f = chdir_totempdir() ? std::fopen(name, "wb") : nullptr;
    if (!f) {
        msg.newmsg("Error: unable list variables.", C_LRED);
        chdir_todatadir();
        return;
    }
    // The string is split after \x01 because a hex escape takes in each hex digit that follows:
    // \x01C would be the single byte 0x1C.
    std::fputs("\x01" "Configuration variables\n\n", f);
    char value[100];
    for (const _Tcfginfo *row = cfginfo; row->type != CFG_END; row++) {
        config_sprintdata(row, value, true, sizeof value);
        std::fprintf(f, "\x03%-15s \x02%-10s\n\x07%s\n\n", row->name, value, row->help);
    }
    std::fputs("\n\x07To change/set variables, use the \"Change options command\" (\x01" "CTRL+O "
               "\x07" "by default) and type the name of the variable instead of a '\x02?\x07' when "
               "prompted for a variable name.\n\n",
               f);
    bool written = std::fflush(f) == 0 && !std::ferror(f);
    written = (std::fclose(f) == 0) && written;
    if (!written) {
        msg.newmsg("Error: unable list variables.", C_LRED);
        chdir_todatadir();
        return;
    }
    // The name is relative, so the viewer has to run before the temporary directory is left.
    viewfile(name);
    chdir_todatadir();
}

void game_config()
{
    msg.add("Which variable to modify (? to list)?", C_WHITE);
    nametemp[0] = 0;
    if (my_gets(nametemp, sizeof nametemp - 1) < 0)
        nametemp[0] = 0;
    nametemp[sizeof nametemp - 1] = 0;
    // The question has been answered: it must not stay on the line as if still waiting.
    msg.update();
    if (!nametemp[0])
        return;
    if (my_stricmp(nametemp, "list") == 0 || my_stricmp(nametemp, "?") == 0) {
        config_listvars();
        return;
    }
    const _Tcfginfo *row = config_getaddr(nametemp);
    // The null text makes config_change toggle a truth value at once and prompt for a number or a
    // text.
    if (row)
        config_change(row, nullptr);
    else
        msg.vnewmsg(C_YELLOW, "Variable \"%s\" not found!", nametemp);
}
