// Level records from arbitrary bytes: loading never crashes or leaks, and whatever
// loads saves back to the same record and rows.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/memory.h"
#include "storage/levelfile.h"
#include "world/state/level.h"

namespace {

int memfile(const uint8_t *data, size_t size)
{
    const int fd = memfd_create("level", 0);
    if (fd < 0)
        std::abort();
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::vector<uint8_t> contents(int fd)
{
    std::vector<uint8_t> out;
    lseek(fd, 0, SEEK_SET);
    uint8_t buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        out.insert(out.end(), buf, buf + n);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static level_type level;
    const int fd = memfile(data, size);
    // A stream of records, as a map file or the start of a level file holds them.
    for (int records = 0; records < 4; records++) {
        if (read_header(fd) != REC_LEVEL)
            break;
        const off_t start = lseek(fd, 0, SEEK_CUR);
        if (!load_leveldata(&level, fd))
            break;
        const off_t end = lseek(fd, 0, SEEK_CUR);
        if (level.sizex < 1 || level.sizex > LEVEL_MAXX || level.sizey < 1 ||
            level.sizey > LEVEL_MAXY || level.roomcount > LEVEL_MAXROOMS)
            std::abort();
        const int out = memfd_create("saved", 0);
        if (!save_leveldata(&level, out))
            std::abort();
        const std::vector<uint8_t> saved = contents(out);
        close(out);
        // Header, then the bytes read, except what the loader mends (pointers, name ends).
        if (saved.size() != static_cast<size_t>(end - start) + RECORD_HEADER_SIZE)
            std::abort();
        const uint8_t *rows = data + start + LEVELRECORD_SIZE;
        if (std::vector<uint8_t>(saved.begin() + RECORD_HEADER_SIZE + LEVELRECORD_SIZE,
                                 saved.end()) !=
            std::vector<uint8_t>(rows, data + end))
            std::abort();
        // The rest of the game reads squares through these; they must stay inside.
        for (int y = 0; y < level.sizey; y++)
            for (int x = 0; x < level.sizex; x++)
                if (level.loc[y][x].type >= TERRAIN_COUNT)
                    std::abort();
        sur_countpass(&level, level.sizex - 1, level.sizey - 1);
        sur_countall(&level, 0, 0);
    }
    freelevel(&level);
    close(fd);
    return 0;
}
