/*
 * Saves the running game and takes it up again by way of work files in the temporary directory.
 * save writes the current level and the player file there and then has them joined into the save
 * file; load has the save file split up again, reads the player and then the level the player
 * stands on. Both first look at whose game the save file holds, because two characters can share a
 * file name. The current directory moves between the temporary directory and its save directory on
 * the way, and the file names are relative to it.
 */
#include "storage/savegame.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "core/base/record_header.h"
#include "player/state/player.h"
#include "storage/directories.h"
#include "storage/lzw.h"
#include "storage/pack.h"
#include "storage/recording.h"
#include "storage/tmpfile.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/state/level.h"

namespace {

// Replaces what `bytes` held. An empty file gives true with no bytes, so callers have to check for
// that themselves.
bool read_file(const char *name, std::vector<uint8_t> &bytes)
{
    const int fd = open_regularfile(name);
    if (fd < 0)
        return false;
    bytes.clear();
    uint8_t buf[64 * 1024];
    std::size_t got;
    // A block that is not full is the last one, which spares another read.
    while ((got = rec_readall(fd, buf, sizeof buf)) > 0) {
        bytes.insert(bytes.end(), buf, buf + got);
        if (got < sizeof buf)
            break;
    }
    ::close(fd);
    return true;
}

// Into the save directory of the temporary directory.
bool enter_savedir()
{
    return chdir_totempdir() && changedir(SAVE_DIR);
}

// True when the save file of the player's name may be written: there is none, it holds
// this character, or the player agreed to replace the other one.
bool may_replace(const char *savename, bool unattended)
{
    // As large as player.name, so the strcmp below compares names cut to the same size. A file
    // that yields no character name may be replaced without a question. The tests run in order:
    // the later ones need the save directory as the current one.
    char other[sizeof player.name];
    if (!enter_savedir() || !testfile(savename) || !savefile_character(savename, other, sizeof other) ||
        std::strcmp(other, player.name) == 0)
        return true;
    if (unattended) {
        my_printw("The save file %s holds the game of %s; it was left alone.\n", savename, other);
        return false;
    }
    char question[120];
    std::snprintf(question, sizeof question, "\nThe save file %s holds the game of %s. Replace it", savename, other);
    return confirm_yn(question, false, true);
}

// Another game's save under this name, or this character's from before: not made by this game.
void outside_savefile(const char *savename)
{
    outside_file((std::string("morvane/") + SAVE_DIR + "/" + savename).c_str(), OUTSIDE_CONTENT);
}

} // namespace

// Walks the entries of the unpacked save until the player file turns up, stepping over the others
// by their length. `name` is written just before the result is true, so on false the caller's
// buffer is as it was and must not be read.
bool savefile_character(const char *savename, char *name, std::size_t size)
{
    std::vector<uint8_t> stored, pack;
    if (!name || size == 0 || !read_file(savename, stored) || stored.empty() ||
        !lzw_decode(stored.data(), stored.size(), pack))
        return false;
    std::size_t at = 0;
    // `at` never exceeds the pack's size, as each length is checked before it is added; otherwise
    // this unsigned subtraction would wrap.
    while (pack.size() - at >= PACK_HEADERSIZE) {
        pack_entry e;
        decode_packentry(pack.data() + at, e);
        at += PACK_HEADERSIZE;
        if (e.length > pack.size() - at)
            return false;
        if (pack_nameok(e.name) && std::strcmp(e.name, PLAYER_FILE) == 0) {
            // The player record comes first, its name at its start.
            rec_source in = rec_source_on(pack.data() + at, e.length);
            // rec_next has to run first, as it moves past the header to the payload that rec_take
            // hands out. The name is taken only from a record that decodes as a whole.
            const uint8_t *image = rec_next(in) == REC_PLAYER ? rec_take(in, PLAYERINFO_RECORD_SIZE) : nullptr;
            playerinfo p;
            if (!image || !playerinfo_decode(image, PLAYERINFO_RECORD_SIZE, p))
                return false;
            my_strcpy(name, p.name, size);
            return true;
        }
        at += e.length;
    }
    return false;
}

bool save(bool unattended)
{
    my_printw("Saving: ");
    char savename[SAVEFILE_NAMESIZE];
    make_savefilename(player.name, savename);
    outside_savefile(savename);
    if (!may_replace(savename, unattended)) {
        my_printw("Not saved.\n");
        return false;
    }
    // may_replace can leave the save directory as the current one, while the level and player
    // files belong in the temporary directory.
    if (!chdir_totempdir()) {
        my_printw("Can't change to temp directory!");
        return false;
    }
    // Failures are counted instead of returned at once, so the player is told about both files.
    // With any failure the save file is not put together.
    int errors = 0;
    if (!save_tmpfile(c_level, levelfile_dungeon(player.dungeon), player.dlevel)) {
        my_printw("Unable to save the current level!\n");
        errors++;
    }
    switch (save_player(PLAYER_FILE)) {
    case FILEW_SAVED:
        break;
    case FILEW_CANTCREATE:
        my_printw("Unable to open savefile for writing!\n");
        errors++;
        break;
    case FILEW_FAILED:
        my_printw("Unable to save player and global game data!\n");
        errors++;
        break;
    }
    if (errors) {
        my_printw("There were %d errors.\n", errors);
        return false;
    }
    if (!save_concatsavefile()) {
        my_printw("Unable to create the save file.\n");
        return false;
    }
    my_printw(" Ok!\n");
    my_refresh();
    return true;
}

// With `ask` nothing is restored or deleted; the answer is only whether to go on. A real restore
// reports each failure and returns false at the first one.
bool load(bool ask)
{
    char savename[SAVEFILE_NAMESIZE];
    make_savefilename(player.name, savename);
    outside_savefile(savename);
    if (!enter_savedir() || !testfile(savename)) {
        chdir_totempdir();
        if (!ask)
            my_printw("No save file for you, %s.\n", player.name);
        return false;
    }
    char owner[sizeof player.name];
    // The name must be read before the directory changes back, since savename is relative. `owner`
    // is filled only when savefile_character succeeds, so it is used further down only when
    // `other` is true.
    const bool other = savefile_character(savename, owner, sizeof owner) && std::strcmp(owner, player.name) != 0;
    chdir_totempdir();
    // Another character's game under the same file name is not this player's to continue.
    if (other) {
        if (!ask)
            my_printw("The save file %s holds the game of %s, not yours.\n", savename, owner);
        return false;
    }
    if (ask) {
        my_printw("Hey, you've an unfinished game! Continue it (Y/n)?");
        my_refresh();
        if (confirm_yn(nullptr, true, false))
            return true;
        my_printw("\nStarting a new game.\n");
        return false;
    }
    my_clrscr();
    my_setcolor(C_LYELLOW);
    my_printw("\nRestoring: ");
    if (!save_separatesavefile()) {
        my_printw("Unable to pre-process the savefile.\n");
        return false;
    }
    // The old player and level are released before their places are filled. From here on a failure
    // leaves no earlier game to return to.
    freeall_player();
    freelevel(c_level);
    if (!load_tmpfile(c_level, PLAYER_FILE, false)) {
        my_printw("Unable to restore game and player data.\n");
        return false;
    }
    char levelname[LEVELFILE_NAMESIZE];
    // The level's name comes from player.dungeon and player.dlevel, so the player file has to be
    // loaded before this.
    levelfile_name(levelname, levelfile_dungeon(player.dungeon), player.dlevel);
    if (!load_tmpfile(c_level, levelname, true) || !c_level->loc[0]) {
        my_printw("Unable to restore the current level.\n");
        return false;
    }
    // This deletion comes after both loads, so a restore that failed above does not reach it.
    // savename was made before the player data was replaced and still names the file that was
    // read.
    if (changedir(SAVE_DIR)) {
        deletefile(savename);
        chdir_totempdir();
    }
    my_printw(" Ok!\n\n");
    my_refresh();
    return true;
}
