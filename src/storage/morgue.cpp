/*
 * Puts a text dump into its own file in the morgue directory. morgue_write first has the directory
 * made or found, then takes the name from morgue_filename and writes through a newfile, which is
 * either committed or given up. The first step that fails leaves its reason in `why` and ends the
 * work; `path` is filled only after the commit.
 */
#include "storage/morgue.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/base/record_codec.h"
#include "storage/directories.h"
#include "storage/safefile.h"

namespace {

constexpr int NAME_MAX_CHARS = 20;

bool safe_char(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string reason(int err)
{
    // strerror(0) would report success, so a failure that left no error number gets words of its
    // own.
    return err ? std::strerror(err) : "write error";
}

// The morgue directory below the start directory, made when missing.
bool morgue_dir(std::string &dir, std::string &why)
{
    if (!FILE_STARTDIR[0]) {
        why = "no start directory";
        return false;
    }
    dir = std::string(FILE_STARTDIR) + "/" + MORGUE_DIR;
    if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        why = reason(errno);
        return false;
    }
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) {
        why = reason(errno);
        return false;
    }
    // mkdir also answers EEXIST for a plain file of that name, so the type is checked here.
    if (!S_ISDIR(st.st_mode)) {
        why = reason(ENOTDIR);
        return false;
    }
    return true;
}

} // namespace

std::string morgue_filename(const char *name, std::time_t when)
{
    std::string file;
    // Works byte by byte: "Zoë K" in UTF-8 becomes "Zo___K", two for the ë and one for the space.
    // A null name ends the loop at once.
    for (int k = 0; name && k < NAME_MAX_CHARS && name[k]; k++) {
        const unsigned char c = static_cast<unsigned char>(name[k]);
        file += safe_char(c) ? static_cast<char>(c) : '_';
    }
    if (file.empty())
        file = "nameless";
    std::tm local{};
    // Stands as it is when the time cannot be converted.
    char stamp[32] = "00000000-000000";
    if (localtime_r(&when, &local))
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return file + "-" + stamp + ".txt";
}

bool morgue_write(const char *name, std::time_t when, const std::string &text, std::string &path,
                  std::string &why)
{
    path.clear();
    why.clear();
    std::string dir;
    if (!morgue_dir(dir, why))
        return false;
    const std::string file = morgue_filename(name, when);
    // A copy of what the game knows, never the only copy of anything: not worth a flush to
    // the disk, but never seen half written.
    newfile out;
    if (!newfile_begin(out, (dir + "/" + file).c_str(), SYNC_NONE)) {
        why = reason(errno);
        return false;
    }
    if (!rec_writeall(out.fd, text.data(), text.size())) {
        why = reason(errno);
        newfile_abandon(out);
        return false;
    }
    if (!newfile_commit(out)) {
        why = reason(errno);
        return false;
    }
    path = std::string(MORGUE_DIR) + "/" + file;
    return true;
}
