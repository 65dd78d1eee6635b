/*
 * Turns the record files of the temporary directory into one compressed save file and back. Saving
 * lists and packs the files, then compresses the pack under the player's name; loading
 * decompresses the pack, checks each entry and creates its file. Both ways go through an
 * intermediate pack that is deleted afterwards. The file names are relative, so the directory
 * changes in save_concatsavefile and save_separatesavefile decide where each file is read or
 * created and must keep their order.
 */
#include "storage/pack.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/configvars.h"
#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "player/state/player.h"
#include "storage/directories.h"
#include "storage/lzw.h"
#include "storage/safefile.h"
#include "ui/screen.h"

namespace {

bool is_alnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void show_progress()
{
    my_printw(".");
    my_refresh();
}

// A directory that cannot be opened gives an empty list, which pack_files treats as a failure.
// readdir promises no order, so the sort is what makes the order of entries repeatable.
std::vector<std::string> record_files(const char *dir)
{
    std::vector<std::string> names;
    if (DIR *d = ::opendir(dir)) {
        while (struct dirent *e = ::readdir(d))
            if (::fnmatch("*.dat", e->d_name, 0) == 0)
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One file of `from` into the pack; false stops the packing with an error.
bool pack_one(const std::string &from, const std::string &name, int pack, const char *packname)
{
    const std::string path = from + "/" + name;
    const long size = filesize(path.c_str());
    // An empty file is left out and the packing goes on. Packed with length 0, it would make
    // unpack_files refuse the pack at that entry.
    if (size <= 0) {
        my_printw("File %s is 0 bytes long or corrupted.\n", name.c_str());
        return true;
    }
    // A longer name would come back cut short, a larger file not at all.
    if (name.size() >= PACK_NAMESIZE || static_cast<unsigned long>(size) > UINT32_MAX) {
        my_printw("File %s cannot be packed.\n", name.c_str());
        return false;
    }
    pack_entry e;
    // Cleared first, so that the bytes behind the name's NUL do not carry whatever was on the
    // stack into the pack.
    mem_clear(&e, sizeof e);
    my_strcpy(e.name, name.c_str(), sizeof e.name);
    e.length = static_cast<uint32_t>(size);
    uint8_t header[PACK_HEADERSIZE];
    encode_packentry(e, header);
    if (!rec_writeall(pack, header, sizeof header)) {
        my_printw("Unable to write %d bytes to %s\n", static_cast<int>(PACK_HEADERSIZE), packname);
        return false;
    }
    file_in in;
    in.fd = open_regularfile(path.c_str());
    if (in.fd < 0) {
        my_printw("%s: Unable to process\n", name.c_str());
        return false;
    }
    // The header already written promises e.length bytes. A short copy therefore has to stop the
    // packing: a reader would look for the next header in the wrong place.
    const bool copied = file_copy(in, pack, e.length);
    ::close(in.fd);
    if (!copied) {
        my_printw("Error: Mismatch in read and written lengths!\n");
        return false;
    }
    if (CONFIGVARS.DEBUGMODE)
        my_printw("Processed file %s -> %s\n", path.c_str(), packname);
    else
        show_progress();
    return true;
}

} // namespace

void encode_packentry(const pack_entry &e, uint8_t *out)
{
    rec_encode(e, out, PACK_HEADERSIZE);
}

void decode_packentry(const uint8_t *in, pack_entry &e)
{
    rec_reader r = rec_reader_on(in, PACK_HEADERSIZE);
    rec_read(r, e);
}

bool pack_nameok(const char (&name)[PACK_NAMESIZE])
{
    // The search is bounded because the name comes straight from the pack and may fill all 24
    // bytes without a NUL.
    const char *end = std::find(name, name + PACK_NAMESIZE, '\0');
    if (end == name + PACK_NAMESIZE || end == name)
        return false;
    const std::string s(name, end);
    // Two dots in a row are refused anywhere in the name, not just as the whole of it.
    return s != "." && s.find('/') == std::string::npos && s.find("..") == std::string::npos;
}

void make_savedirname(const char *name, char *out, std::size_t max)
{
    std::size_t k = 0;
    // With max 8, "Jo Ann-Marie" gives "Jo_Ann_M". A null name gives an empty string.
    for (; name && name[k] && k < max; k++)
        out[k] = is_alnum(name[k]) ? name[k] : '_';
    out[k] = 0;
}

void make_savefilename(const char *name, char (&out)[SAVEFILE_NAMESIZE])
{
    // Eight characters, ".sav" and the NUL fill the 13 bytes exactly, as in "Jo_Ann_M.sav".
    make_savedirname(name, out, 8);
    my_strcat(out, ".sav", sizeof out);
}

bool pack_files(const char *from, const char *pack)
{
    const std::vector<std::string> names = record_files(from);
    ::unlink(pack);
    // O_EXCL fails on a name that exists, so a pack left over from before has to be unlinked
    // first.
    const int fd = ::open(pack, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        my_printw("Unable to write %d bytes to %s\n", static_cast<int>(PACK_HEADERSIZE), pack);
        return false;
    }
    bool ok = true;
    for (const std::string &name : names) {
        ok = pack_one(from, name, fd, pack);
        if (!ok)
            break;
    }
    // close stands first so that it runs after a failed entry too; its own failure also counts, as
    // a write error may show only there.
    ok = ::close(fd) == 0 && ok;
    if (!ok || names.empty()) {
        deletefile(pack);
        return false;
    }
    return true;
}

bool unpack_files(int fd, const char *savename)
{
    if (fd < 0)
        return false;
    struct stat st;
    // The pack starts at the current position of `fd`, not necessarily at the start of the file. A
    // descriptor that cannot seek is refused.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (::fstat(fd, &st) != 0 || at < 0 || at > st.st_size)
        return false;
    // Bytes not yet accounted for, the limit for each entry's length. A pack with one file of 100
    // bytes starts at 128, stands at 100 after the header and at 0 after the data.
    uint64_t remaining = static_cast<uint64_t>(st.st_size - at);
    file_in in;
    in.fd = fd;
    for (;;) {
        uint8_t header[PACK_HEADERSIZE];
        const std::size_t got = file_in_read(in, header, sizeof header);
        // The only good end: no bytes at all where a header would start, and no read error.
        // Between 1 and 27 bytes mean a header cut short.
        if (got == 0 && !in.failed)
            return true;
        if (got != sizeof header) {
            my_printw("Unable to read %d bytes from %s\n", static_cast<int>(PACK_HEADERSIZE),
                      savename);
            return false;
        }
        remaining -= got;
        pack_entry e;
        decode_packentry(header, e);
        // Nothing is written for an entry that would land outside the temporary
        // directory or claims more bytes than the pack has left.
        if (!pack_nameok(e.name) || e.length == 0 || e.length > remaining) {
            my_printw("Your savefile %s is corrupted!\n", savename);
            return false;
        }
        newfile out;
        if (!newfile_begin(out, e.name, SYNC_NONE)) {
            my_printw("Unable to open requested tempfile %s.\n", e.name);
            return false;
        }
        // The entry's file gets its name only by the commit. Files of earlier entries are already
        // committed and stay when a later one fails.
        if (!file_copy(in, out.fd, e.length) || !newfile_commit(out)) {
            newfile_abandon(out);
            my_printw("Error: Mismatch in read and written lengths!\n");
            return false;
        }
        remaining -= e.length;
        show_progress();
    }
}

bool save_concatsavefile()
{
    if (!chdir_totempdir()) {
        my_printw("Couldn't access the temporary directory!");
        return false;
    }
    if (!changedir(SAVE_DIR)) {
        if (!makedir(SAVE_DIR)) {
            my_printw("Couldn't create the save directory \"%s\".\n", SAVE_DIR);
            return false;
        }
        // The progress dots run on along the line; this notice stands on a line of its own.
        if (my_getx() > 1)
            my_printw("\n");
        my_printw("Save directory created.\n");
        if (!changedir(SAVE_DIR)) {
            my_printw("Couldn't access the save directory!\n");
            return false;
        }
    }
    // The current directory is now the save directory, so ".." is the temporary directory with the
    // records, and the pack itself is created beside the save file.
    if (!pack_files("..", PACK_FILE))
        return false;
    show_progress();
    char savename[SAVEFILE_NAMESIZE];
    make_savefilename(player.name, savename);
    // The save file is what has to last, hence SYNC_DISK here. The pack is only a step on the way
    // and is deleted whether or not the compression worked.
    const bool compressed = compress(PACK_FILE, savename, SYNC_DISK);
    deletefile(PACK_FILE);
    if (!compressed) {
        my_printw("Compression failed.\n");
        return false;
    }
    show_progress();
    // Leaves the process in the temporary directory, where the record files are.
    chdir_totempdir();
    return true;
}

bool save_separatesavefile()
{
    // Only the work files go: the lock stays, as the game is still running.
    clean_tempdir();
    if (!chdir_totempdir()) {
        my_printw("Couldn't access the temp directory.\n");
        return false;
    }
    if (!changedir(SAVE_DIR)) {
        my_printw("Can't access the save directory.\n");
        return false;
    }
    char savename[SAVEFILE_NAMESIZE];
    make_savefilename(player.name, savename);
    // The pack goes one level up, into the temporary directory, where PACK_FILE is opened below.
    // It is deleted again at the end, so it is not worth a sync.
    const std::string pack = std::string("../") + PACK_FILE;
    if (!decompress(savename, pack.c_str(), SYNC_NONE)) {
        my_printw("Unable to decompress the save file %s.\n", savename);
        return false;
    }
    // unpack_files creates its files in the current directory, so the way back has to come before
    // it.
    if (!chdir_totempdir()) {
        my_printw("Couldn't access the temp directory.\n");
        return false;
    }
    const int fd = open_regularfile(PACK_FILE);
    const bool ok = fd >= 0 && unpack_files(fd, savename);
    if (fd >= 0)
        ::close(fd);
    // Deleted after a failed unpacking as well, so no pack stays among the record files.
    deletefile(PACK_FILE);
    return ok;
}
