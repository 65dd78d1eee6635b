/*
 * Reads and writes a level as a map file of its own: a header, the level record and its rows, with
 * nothing after them. Reading checks the kind and the exact file length before load_leveldata may
 * touch the level. Writing fills a temporary file and renames it over the target, so a failed save
 * leaves an earlier map in place.
 */
#include "storage/mapfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/base/record_header.h"
#include "storage/levelfile.h"
#include "world/state/level.h"

map_result read_mapfile(level_type *level, int fd, uint16_t &type)
{
    type = REC_READERROR;
    struct stat st;
    if (!level || fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return MAP_UNREADABLE;
    type = read_header(fd);
    if (type != REC_LEVEL)
        return MAP_NOTAMAP;
    // The size the record names decides what the whole file must hold.
    uint8_t sizes[LEVELSIZES_SIZE];
    // pread leaves the file position just after the header, where load_leveldata must start.
    if (::pread(fd, sizes, sizeof sizes, RECORD_HEADER_SIZE) != sizeof sizes)
        return MAP_WRONGSIZE;
    int sizex, sizey;
    decode_levelsizes(sizes, sizex, sizey);
    if (sizex < 1 || sizex > LEVEL_MAXX || sizey < 1 || sizey > LEVEL_MAXY)
        return MAP_UNREADABLE;
    // For 10 by 5 squares that is the header plus 1616 + 400 bytes.
    const off_t expect = static_cast<off_t>(RECORD_HEADER_SIZE + LEVELRECORD_SIZE +
                                            static_cast<std::size_t>(sizex) * sizey * SQUARE_SIZE);
    if (st.st_size != expect)
        return MAP_WRONGSIZE;
    return load_leveldata(level, fd) ? MAP_LOADED : MAP_UNREADABLE;
}

map_write write_mapfile(const level_type *level, const char *name)
{
    if (!level || !name || !name[0])
        return MAPW_FAILED;
    const std::string target = name;
    const std::size_t slash = target.rfind('/');
    // The temporary file shares the target's directory because rename cannot cross file systems:
    // "maps/a" gives "maps/.mapXXXXXX".
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    std::string temp = (slash == std::string::npos ? std::string() : dir) + ".mapXXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return MAPW_CANTCREATE;
    bool ok = save_leveldata(level, fd) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed save.
    ok = ::close(fd) == 0 && ok;
    // A map is for reading by anyone who may read the directory.
    ok = ok && ::chmod(temp.c_str(), 0644) == 0 && ::rename(temp.c_str(), name) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return MAPW_FAILED;
    }
    // Syncing the directory makes the rename itself last; the map is already in place, so a
    // failure here is not reported.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return MAPW_SAVED;
}
