/*
 * Decides whether saves are complete and tidies the save directory after an interrupted one.
 * settle_savedir groups the work files by the save they belong to and hands each group to
 * settle_one, which judges them with save_whole and keeps at most one whole copy. File names are
 * relative here, so everything between entering the save directory and returning to the home
 * directory depends on the current directory staying put.
 */
#include "storage/savecheck.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/base/colour.h"
#include "core/base/record_codec.h"
#include "core/base/record_header.h"
#include "player/state/player.h"
#include "storage/directories.h"
#include "storage/lzw.h"
#include "storage/pack.h"
#include "storage/recstream.h"
#include "storage/safefile.h"
#include "storage/tmpfile.h"
#include "ui/text.h"

namespace {

// No save comes near this; a larger file is not judged at all.
constexpr std::size_t SAVE_MAXSIZE = 64u << 20;

// The work file of a save is the save's name, six characters and ".tmp" (see newfile_begin).
constexpr const char *WORKFILE_PATTERN = "*.sav.??????.tmp";
// A dot, six characters and ".tmp" make 1 + 6 + 4 = 11, so "Ann.sav.a1B2c3.tmp" (18 characters) is
// cut to its first 7, "Ann.sav".
constexpr std::size_t WORKFILE_TAIL = 11;

// The record must be of type REC_PLAYER, have all its bytes present and decode; what follows it in
// the file is not looked at.
bool player_file_readable(const uint8_t *data, std::size_t size)
{
    rec_source in = rec_source_on(data, size);
    const uint8_t *image = rec_next(in) == REC_PLAYER ? rec_take(in, PLAYERINFO_RECORD_SIZE) : nullptr;
    playerinfo p;
    return image && playerinfo_decode(image, PLAYERINFO_RECORD_SIZE, p);
}

// UNKNOWN covers what could not be read as a regular file within the size limit. settle_one leaves
// such a work file where it is, since nothing shows that it is incomplete.
enum class judged { WHOLE, CUT, UNKNOWN };

judged judge(const char *name, struct stat &st)
{
    std::vector<uint8_t> bytes;
    if (::stat(name, &st) != 0 || !S_ISREG(st.st_mode) || !read_regularfile(name, bytes, SAVE_MAXSIZE))
        return judged::UNKNOWN;
    return save_whole(bytes.data(), bytes.size()) ? judged::WHOLE : judged::CUT;
}

// Nanoseconds count only within the same second: 101 s and 0 ns is newer than 100 s and 900 ns.
// Equal times are not newer, whichever way round they are given.
bool newer(const struct stat &a, const struct stat &b)
{
    return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                                : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

void tell(const char *format, const char *name)
{
    char text[200];
    std::snprintf(text, sizeof text, format, name);
    my_cputs_init(C_LGREEN, true, text);
}

// The message names the save, not the work file, and appears only when the file was really
// deleted.
void remove_workfile(const std::string &name, const char *why, const std::string &save)
{
    if (deletefile(name.c_str()))
        tell(why, save.c_str());
}

// The work files of one save: the newest whole one is kept, as the save when that is not
// whole and newer already; every other one goes.
void settle_one(const std::string &save, const std::vector<std::string> &work)
{
    std::string best;
    struct stat best_st {};
    for (const std::string &name : work) {
        struct stat st;
        const judged j = judge(name.c_str(), st);
        if (j == judged::CUT) {
            remove_workfile(name, "Removed an incomplete save of %s left by an interrupted save.", save);
        } else if (j == judged::WHOLE) {
            // `best` is the newest whole file so far. With whole files of times 10, 30 and 20, the
            // second replaces and removes the first, and the third is removed on sight.
            if (best.empty() || newer(st, best_st)) {
                if (!best.empty())
                    remove_workfile(best, "Removed an older copy of %s left by an interrupted save.", save);
                best = name;
                best_st = st;
            } else {
                remove_workfile(name, "Removed an older copy of %s left by an interrupted save.", save);
            }
        }
    }
    if (best.empty())
        return;
    struct stat st;
    // On equal times the save in place stays. A missing save is judged UNKNOWN, so the work file
    // takes its name.
    if (judge(save.c_str(), st) == judged::WHOLE && !newer(best_st, st)) {
        remove_workfile(best, "Removed an older copy of %s left by an interrupted save.", save);
        return;
    }
    if (::rename(best.c_str(), save.c_str()) == 0) {
        sync_directory(".");
        tell("Save file %s recovered from an interrupted save.", save.c_str());
    }
}

} // namespace

// Both layers are checked: the outer compression first, then each entry of the pack it yields. A
// second player file, or a pack without any level, also makes the save not whole.
bool save_whole(const uint8_t *stored, std::size_t size)
{
    std::vector<uint8_t> pack;
    if (!stored || size == 0 || !lzw_decode(stored, size, pack))
        return false;
    bool player = false;
    int levels = 0;
    std::vector<uint8_t> level;
    std::size_t at = 0;
    while (at < pack.size()) {
        if (pack.size() - at < PACK_HEADERSIZE)
            return false;
        pack_entry e;
        decode_packentry(pack.data() + at, e);
        at += PACK_HEADERSIZE;
        // The length is compared with the bytes left rather than added to `at`, so a huge length
        // cannot wrap round, and `at` never passes the end of the pack.
        if (!pack_nameok(e.name) || e.length == 0 || e.length > pack.size() - at)
            return false;
        const uint8_t *data = pack.data() + at;
        if (std::strcmp(e.name, PLAYER_FILE) == 0) {
            if (player || !player_file_readable(data, e.length))
                return false;
            player = true;
        } else {
            // The level is decompressed just to see whether that succeeds; its bytes are not used.
            level.clear();
            if (!lzw_decode(data, e.length, level))
                return false;
            levels++;
        }
        at += e.length;
    }
    return player && levels > 0;
}

void settle_savedir()
{
    if (!chdir_totempdir() || !changedir(SAVE_DIR)) {
        changedir(FILE_HOMEDIR);
        return;
    }
    // Names first, changes after: the listing is not disturbed while it is read.
    std::map<std::string, std::vector<std::string>> work;
    bool pack = false;
    if (DIR *d = ::opendir(".")) {
        while (struct dirent *e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == PACK_FILE)
                pack = true;
            else if (::fnmatch(WORKFILE_PATTERN, e->d_name, 0) == 0)
                work[name.substr(0, name.size() - WORKFILE_TAIL)].push_back(name);
        }
        ::closedir(d);
    }
    // A pack is only ever half of a save in the making: the save itself is the compressed file.
    if (pack)
        deletefile(PACK_FILE);
    for (const auto &[save, names] : work)
        settle_one(save, names);
    changedir(FILE_HOMEDIR);
}
