/*
 * A level editor inside the running game, working on c_level at the player's square. editor_onoff
 * switches it while the CHEAT option is set, and the other key handlers do nothing unless editmode
 * is on. editor_save and editor_load ask for a name and leave the file work to edit_savemap and
 * edit_loadmap, which take whatever level they are given and do not look at editmode.
 */
#include "core/editor.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "player/state/player.h"
#include "storage/directories.h"
#include "storage/mapfile.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/display.h"
#include "world/state/level.h"

namespace {

// The editor's start square, or the level's last one on a smaller map.
void place_player(level_type *level)
{
    // The clamp uses the level's present size, so this must run after the level has been rebuilt
    // or loaded.
    player.x = static_cast<int16_t>(level_clampx(level, 10));
    player.y = static_cast<int16_t>(level_clampy(level, 10));
    player.viewx = 0;
    player.viewy = 0;
    // With the view at 0,0 a square's place on the screen is one more than its coordinate: x 10
    // gives scrx 11.
    player.scrx = static_cast<uint8_t>(player.x + 1);
    player.scry = static_cast<uint8_t>(player.y + 1);
}

void set_known(level_type *level, bool known)
{
    for (int y = 0; y < level_rows(level); y++) {
        levelsquare *row = level->loc[y];
        // A row may be null; the loops in edit_savemap skip such rows too.
        if (!row)
            continue;
        for (int x = 0; x < level_cols(level); x++) {
            if (known)
                row[x].flags |= SQ_KNOWN;
            else
                row[x].flags &= static_cast<uint16_t>(~SQ_KNOWN);
        }
    }
}

// The name typed at the prompt into nametemp; empty when nothing came.
void ask_name(const char *prompt)
{
    msg.add(prompt, C_GREEN);
    nametemp[0] = 0;
    // A failed prompt becomes an empty name, which edit_savemap and edit_loadmap refuse with a
    // message.
    if (my_gets(nametemp, 199) < 0)
        nametemp[0] = 0;
    nametemp[199] = 0;
    // The question has been answered: what follows starts a line of its own.
    msg.update();
}

} // namespace

void editor_onoff()
{
    if (!CONFIGVARS.CHEAT)
        return;
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    editmode = !editmode;
    if (!editmode) {
        msg.newmsg("Level editor OFF!", C_LRED_BLINK);
        return;
    }
    static const struct {
        const char *text;
        int colour;
    } help[] = {
        {"LEVEL EDITOR on.", C_LRED_BLINK},
        {"(F1) Next terrain", C_LGREEN},
        {"(F2) Last terrain", C_LGREEN},
        {"(F3) Drawmode on/off", C_LGREEN},
        {"(F5) Save OUTWORLD", C_LRED},
        {"(F6) Load OUTWORLD", C_LRED},
        {"(F7) Make whole map visible", C_LGREEN},
        {"(F8) Make whole map hidden", C_LGREEN},
        {"(F9) Clear level with terrain", C_LGREEN},
        {"(SPC) Place terrain", C_LGREEN},
    };
    for (const auto &line : help)
        msg.add(line.text, line.colour);
    // Each switching on starts again from the first terrain.
    editerrain = 0;
}

void editor_nextterr()
{
    if (!editmode)
        return;
    GAME_NOTIFYFLAGS |= NOTIFY_MAP;
    // Stops at the last entry instead of wrapping round, and goes no further from an entry whose
    // symbol is 0.
    if (editerrain < TERRAIN_COUNT - 1 && terrains[editerrain].symbol != 0)
        editerrain++;
}

void editor_prevterr()
{
    if (!editmode)
        return;
    GAME_NOTIFYFLAGS |= NOTIFY_MAP;
    if (editerrain > 0)
        editerrain--;
}

void editor_drawmode()
{
    if (!editmode)
        return;
    msg.newmsg("Toggle drawmode", C_GREEN);
    // drawmode still has its old value here, so a set flag is announced as "OFF!" and then
    // cleared.
    msg.newmsg(drawmode ? "OFF!" : "ON!", C_GREEN);
    drawmode = !drawmode;
}

void editor_set()
{
    // Null where the level has no such square; nothing is painted then.
    levelsquare *sq = level_square(c_level, player.x, player.y);
    if (!editmode || !sq)
        return;
    set_terrain(c_level, player.x, player.y, editerrain);
    // A staircase is known by its number: a painted one leads where the level's own would.
    const _dungeonleveldef *d = player.dlevdef;
    if (sq->type == TER_STAIRSDOWN)
        sq->state = STAIR_DOWN;
    else if (sq->type == TER_STAIRSUP)
        sq->state = d && !d->up && d->wx && d->wy ? STAIR_OUT : STAIR_UP;
}

// The map window shows what is known: it is drawn again as a whole.
void editor_visible()
{
    if (!editmode || !c_level)
        return;
    set_known(c_level, true);
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
}

void editor_visibleoff()
{
    if (!editmode || !c_level)
        return;
    set_known(c_level, false);
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
}

void editor_clear()
{
    if (!editmode || !c_level)
        return;
    // Rebuilds the level at full size, whatever size it had before.
    initlevel(c_level, editerrain, LEVEL_MAXX, LEVEL_MAXY);
    place_player(c_level);
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
}

void editor_save()
{
    if (!editmode)
        return;
    ask_name("Save to which file:");
    msg.newmsg("Saving level...", C_LYELLOW);
    if (edit_savemap(c_level, nametemp))
        msg.newmsg("OK!", C_GREEN);
    else
        msg.newmsg("fail!", C_RED);
}

void editor_load()
{
    if (!editmode)
        return;
    ask_name("Load from which file:");
    msg.newmsg("Loading level...", C_LYELLOW);
    // The player is moved only after a successful load, because the old position may lie outside
    // the new map.
    if (edit_loadmap(c_level, nametemp)) {
        place_player(c_level);
        do_redraw(c_level);
        msg.vnewmsg(C_GREEN, "File \"%s\" OK!, level size is X%d * Y%d.", nametemp, c_level->sizex,
                 c_level->sizey);
    } else {
        msg.newmsg("fail!", C_RED);
    }
}

// Writes the level under this name and returns true only for MAPW_SAVED. The squares are changed
// for the writing and put back afterwards, so the level must not be used by anything else in
// between.
bool edit_savemap(level_type *level, const char *name)
{
    if (!level || !name)
        return false;
    if (!name[0]) {
        msg.vnewmsg(C_RED, "Illegal filename! \"%s\".", name);
        return false;
    }
    // The map carries no remembered, lit or seen squares; the level being played keeps them.
    std::vector<uint16_t> played;
    for (int y = 0; y < level_rows(level); y++) {
        if (!level->loc[y])
            continue;
        for (int x = 0; x < level_cols(level); x++) {
            played.push_back(level->loc[y][x].flags);
            // Setting a square to the type it already has is what drops the played flags; they
            // were stored just before.
            set_terrain(level, x, y, level->loc[y][x].type);
        }
    }
    // Names are taken from the start directory, where the game's own map lies.
    chdir_todatadir();
    const map_write written = write_mapfile(level, name);
    // Restored before the result is looked at, so a failed write puts the flags back too. k fits
    // only while this loop visits the same squares in the same order as the storing one.
    std::size_t k = 0;
    for (int y = 0; y < level_rows(level); y++) {
        if (!level->loc[y])
            continue;
        for (int x = 0; x < level_cols(level); x++)
            level->loc[y][x].flags = played[k++];
    }
    switch (written) {
    case MAPW_SAVED:
        return true;
    case MAPW_CANTCREATE:
        msg.vnewmsg(C_RED, "Can't open file \"%s\"!", name);
        return false;
    case MAPW_FAILED:
        // No message here; editor_save still reports "fail!".
        break;
    }
    return false;
}

// Reads the named map into the level and returns true only for MAP_LOADED. Placing the player and
// redrawing are left to the caller.
bool edit_loadmap(level_type *level, const char *name)
{
    if (!level || !name)
        return false;
    if (!name[0]) {
        msg.vnewmsg(C_RED, "Illegal filename! \"%s\".\n", name);
        return false;
    }
    chdir_todatadir();
    const int fd = open_regularfile(name);
    if (fd < 0) {
        msg.vnewmsg(C_RED, "Can't open file \"%s\"!\n", name);
        return false;
    }
    uint16_t type = 0;
    // The descriptor is closed straight after this, so each case below can simply return. type is
    // kept for the message about a file that is no map.
    const map_result result = read_mapfile(level, fd, type);
    ::close(fd);
    switch (result) {
    case MAP_LOADED:
        return true;
    case MAP_NOTAMAP:
        msg.vadd(C_LRED, "File %s is not a mapfile (%02x).", name, type);
        showmore(false, false);
        return false;
    case MAP_WRONGSIZE:
        msg.vadd(C_LRED, "File %s has the wrong size for a mapfile.", name);
        showmore(false, false);
        return false;
    case MAP_UNREADABLE:
        break;
    }
    return false;
}
