// Packs from arbitrary bytes: unpacking never crashes, creates nothing but plain files with
// acceptable names in its own directory, and each holds exactly its entry's bytes.
#include <dirent.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "storage/pack.h"

namespace {

std::string workdir;

// The entries a correct reader creates: every whole entry up to the first bad one.
std::map<std::string, std::string> expected_files(const uint8_t *data, size_t size)
{
    std::map<std::string, std::string> files;
    size_t pos = 0;
    while (size - pos >= PACK_HEADERSIZE) {
        pack_entry e;
        decode_packentry(data + pos, e);
        pos += PACK_HEADERSIZE;
        if (!pack_nameok(e.name) || e.length == 0 || e.length > size - pos)
            break;
        files[e.name] = std::string(reinterpret_cast<const char *>(data + pos), e.length);
        pos += e.length;
    }
    return files;
}

std::string contents(const std::string &name)
{
    std::string s;
    FILE *f = std::fopen(name.c_str(), "rb");
    if (!f)
        std::abort();
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    std::fclose(f);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Outer directory with the working one inside: anything written next to it escaped.
    char templ[] = "/tmp/pack-fuzz-XXXXXX";
    if (!mkdtemp(templ))
        std::abort();
    workdir = std::string(templ) + "/tmp";
    if (mkdir(workdir.c_str(), 0700) != 0 || chdir(workdir.c_str()) != 0)
        std::abort();
    // Each run removes what it unpacked; the two directories go at the end.
    static char outer[sizeof templ];
    std::memcpy(outer, templ, sizeof templ);
    std::atexit([] {
        const std::string inner = std::string(outer) + "/tmp";
        if (chdir("/") == 0) {
            rmdir(inner.c_str());
            rmdir(outer);
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int fd = memfd_create("pack", 0);
    if (fd < 0 || (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)))
        std::abort();
    lseek(fd, 0, SEEK_SET);
    unpack_files(fd, "fuzz.sav");
    close(fd);

    const std::map<std::string, std::string> expected = expected_files(data, size);
    std::map<std::string, std::string> found;
    DIR *d = opendir(".");
    while (struct dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            std::abort();
        found[name] = contents(name);
        unlink(name.c_str());
    }
    closedir(d);
    if (found != expected)
        std::abort();
    // Nothing beside the working directory.
    DIR *outer = opendir("..");
    int entries = 0;
    while (readdir(outer))
        entries++;
    closedir(outer);
    if (entries != 3)
        std::abort();
    return 0;
}
