#include "storage/safefile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/base/record_codec.h"

namespace {

// The directory that holds `path`, for flushing the rename to the disk.
std::string dir_of(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

bool sync_directory(const char *dir)
{
    const int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot flush a directory; the rename has been done all the same.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

bool newfile_begin(newfile &f, const char *target, file_sync sync)
{
    f.fd = -1;
    if (!target || !target[0])
        return false;
    f.target = target;
    f.sync = sync;
    // A name no file has yet, so nothing else is ever overwritten or followed (a link
    // left there, another file of the same directory); it ends in ".tmp", so the cleaning
    // of the temporary directory removes what a crash left.
    std::string name = f.target + ".XXXXXX.tmp";
    f.fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (f.fd < 0)
        return false;
    f.newname = name;
    return true;
}

void newfile_abandon(newfile &f)
{
    if (f.fd >= 0) {
        ::close(f.fd);
        ::unlink(f.newname.c_str());
    }
    f.fd = -1;
}

bool newfile_commit(newfile &f)
{
    if (f.fd < 0)
        return false;
    if (f.sync == SYNC_DISK && ::fsync(f.fd) != 0) {
        newfile_abandon(f);
        return false;
    }
    const bool closed = ::close(f.fd) == 0;
    f.fd = -1;
    if (!closed || ::rename(f.newname.c_str(), f.target.c_str()) != 0) {
        ::unlink(f.newname.c_str());
        return false;
    }
    return f.sync != SYNC_DISK || sync_directory(dir_of(f.target).c_str());
}

bool file_in_fill(file_in &in)
{
    in.pos = in.end = 0;
    if (in.fd < 0 || in.buf.size() < FILE_BUFSIZE) {
        in.failed = true;
        return false;
    }
    for (;;) {
        const ssize_t n = ::read(in.fd, in.buf.data(), FILE_BUFSIZE);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            in.failed = true;
        if (n <= 0)
            return false;
        in.end = static_cast<std::size_t>(n);
        return true;
    }
}

std::size_t file_in_read(file_in &in, void *dst, std::size_t n)
{
    uint8_t *out = static_cast<uint8_t *>(dst);
    std::size_t done = 0;
    while (done < n) {
        if (in.pos == in.end && !file_in_fill(in))
            break;
        std::size_t take = in.end - in.pos;
        if (take > n - done)
            take = n - done;
        std::memcpy(out + done, in.buf.data() + in.pos, take);
        in.pos += take;
        done += take;
    }
    return done;
}

bool file_copy(file_in &in, int out, uint64_t n)
{
    while (n > 0) {
        if (in.pos == in.end && !file_in_fill(in))
            return false;
        std::size_t take = in.end - in.pos;
        if (take > n)
            take = static_cast<std::size_t>(n);
        if (!rec_writeall(out, in.buf.data() + in.pos, take))
            return false;
        in.pos += take;
        n -= take;
    }
    return true;
}
