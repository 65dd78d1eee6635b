#include "storage/directories.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/colour.h"
#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "core/base/session.h"
#include "storage/savecheck.h"
#include "ui/screen.h"
#include "ui/text.h"

char FILE_STARTDIR[257];
char FILE_HOMEDIR[257];
SESSION_PART(FILE_STARTDIR, [] { session_renew(FILE_STARTDIR); });
SESSION_PART(FILE_HOMEDIR, [] { session_renew(FILE_HOMEDIR); });

static const char *const LOCKFILE = "running.mrv";
static const char *const TEMPDIR = "morvane";

// The lock this process created, held open so that its file keeps its identity: a lock
// put there by another copy (after ours was removed by hand) is not ours to remove.
static int lock_fd = -1;

bool changedir(const char *path)
{
    return path && path[0] && ::chdir(path) == 0;
}

bool makedir(const char *name)
{
    return name && name[0] && ::mkdir(name, 0777) == 0;
}

bool deletefile(const char *name)
{
    return name && name[0] && ::unlink(name) == 0;
}

namespace {

int remove_entry(const char *path, const struct stat *, int, struct FTW *)
{
    return ::remove(path) == 0 || errno == ENOENT ? 0 : -1;
}

} // namespace

bool remove_tree(const char *path)
{
    // Deepest first, so each directory is empty when its turn comes.
    return path && path[0] && ::nftw(path, remove_entry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

bool createfile(const char *name)
{
    if (!name || !name[0])
        return false;
    int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

// Opening without blocking and asking what it is: a pipe or a directory is no file.
int open_regularfile(const char *name)
{
    if (!name || !name[0])
        return -1;
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool read_regularfile_pieces(const char *name, const std::function<bool(const uint8_t *, std::size_t)> &take)
{
    const int fd = open_regularfile(name);
    if (fd < 0)
        return false;
    uint8_t buf[64 * 1024];
    bool ok = true;
    for (;;) {
        const std::size_t got = rec_readall(fd, buf, sizeof buf);
        if (!take(buf, got)) {
            ok = false;
            break;
        }
        if (got < sizeof buf)
            break;
    }
    ::close(fd);
    return ok;
}

bool read_regularfile(const char *name, std::vector<uint8_t> &bytes, std::size_t maxsize)
{
    bytes.clear();
    return read_regularfile_pieces(name, [&](const uint8_t *piece, std::size_t n) {
        if (bytes.size() + n > maxsize)
            return false;
        bytes.insert(bytes.end(), piece, piece + n);
        return true;
    });
}

bool testfile(const char *name)
{
    int fd = open_regularfile(name);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

long filesize(const char *name)
{
    int fd = open_regularfile(name);
    if (fd < 0)
        return -1;
    struct stat st;
    long size = ::fstat(fd, &st) == 0 ? static_cast<long>(st.st_size) : -1;
    ::close(fd);
    return size;
}

bool chdir_todatadir()
{
    return changedir(FILE_STARTDIR);
}

bool chdir_tohelpdir()
{
    return chdir_todatadir() && changedir("help");
}

bool chdir_totempdir()
{
    return chdir_todatadir() && changedir(TEMPDIR);
}

bool clean_tempdir()
{
    if (!chdir_totempdir()) {
        my_printw("Can't access temporary directory!\n");
        return false;
    }
    // Names first, deletions after: the listing is not disturbed while it is read.
    std::vector<std::string> doomed;
    if (DIR *d = ::opendir(".")) {
        while (struct dirent *e = ::readdir(d)) {
            if (::fnmatch("*.tmp", e->d_name, 0) == 0 || ::fnmatch("*.dat", e->d_name, 0) == 0)
                doomed.emplace_back(e->d_name);
        }
        ::closedir(d);
    }
    for (const std::string &name : doomed) {
        if (!deletefile(name.c_str()))
            my_printw("Error while deleting \"%s\".\n", name.c_str());
    }
    changedir(FILE_HOMEDIR);
    return true;
}

bool lock_is_ours()
{
    if (lock_fd < 0 || !FILE_HOMEDIR[0])
        return false;
    std::string path = std::string(FILE_HOMEDIR) + "/" + LOCKFILE;
    struct stat mine, there;
    return ::fstat(lock_fd, &mine) == 0 && ::lstat(path.c_str(), &there) == 0 &&
           mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

static void forget_lock()
{
    if (lock_fd >= 0)
        ::close(lock_fd);
    lock_fd = -1;
}

bool clean_tmpfiles()
{
    if (!lock_is_ours() || !changedir(FILE_HOMEDIR))
        return false;
    deletefile(LOCKFILE);
    forget_lock();
    return clean_tempdir();
}

namespace {

// A start that cannot go on: said on the screen, and again once the screen has closed.
void refuse_start(const char *text)
{
    my_cputs_init(C_LRED, false, text);
    screen_stop_reason(text);
}

} // namespace

bool init_directories()
{
    char cwd[sizeof FILE_STARTDIR];
    if (!::getcwd(cwd, sizeof cwd)) {
        refuse_start("Can't get the working directory!");
        return false;
    }
    my_strcpy(FILE_STARTDIR, cwd, sizeof FILE_STARTDIR);
    my_strcpy(FILE_HOMEDIR, FILE_STARTDIR, sizeof FILE_HOMEDIR);

    if (!testfile("outworld.map")) {
        refuse_start("You've no access to Morvane datafiles!");
        return false;
    }
    if (!changedir(FILE_HOMEDIR)) {
        refuse_start("Can't enter your home directory!");
        return false;
    }
    bool tempok = changedir(TEMPDIR) ? changedir(FILE_HOMEDIR) : makedir(TEMPDIR);
    if (!tempok) {
        refuse_start("Can't create temporary directory!");
        return false;
    }

    // Creating the lock only if it is not there makes the check and the claim one step,
    // so two copies started together cannot both pass.
    int fd = ::open(LOCKFILE, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) {
            my_clrscr();
            my_printw("In the Morvane directory there's a file \"%s\",\n", LOCKFILE);
            my_printw("which indicates that you're already playing the game.\n\nIf you're not "
                      "playing it then the game might have\ncrashed while you were playing it. In "
                      "that case you\nshould delete the file \"%s\" by yourself.\n\n",
                      LOCKFILE);
            char reason[400];
            std::snprintf(reason, sizeof reason,
                          "In the Morvane directory there's a file \"%s\", which indicates that you're "
                          "already playing the game.\nIf you're not playing it then the game might have "
                          "crashed while you were playing it. In that case you should delete the file "
                          "\"%s\" by yourself.",
                          LOCKFILE, LOCKFILE);
            screen_stop_reason(reason);
            // The other refusals wait for their key on their own line.
            showmore(false, false);
        } else {
            refuse_start("Can't create the lock file!");
        }
        return false;
    }
    forget_lock();
    lock_fd = fd;
    clean_tempdir();
    // Only now, with the lock held, is no other copy saving into the save directory.
    settle_savedir();
    return true;
}
