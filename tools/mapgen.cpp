// Writes the wilderness map file: mapgen <output file>. The same bytes on every run.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/base/memory.h"
#include "storage/levelfile.h"
#include "world/generate.h"
#include "world/state/level.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <outworld.map>\n", argv[0]);
        return 2;
    }
    static level_type level;
    mem_clear(&level, sizeof level);
    if (!generate_outworld(&level, OUTWORLD_SIZEX, OUTWORLD_SIZEY, OUTWORLD_SEED)) {
        std::fprintf(stderr, "mapgen: cannot build the map\n");
        return 1;
    }
    // Written beside the target and renamed over it, so a failed run leaves no half map.
    const std::string tmp = std::string(argv[1]) + ".tmp";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(tmp.c_str());
        return 1;
    }
    const bool ok = save_leveldata(&level, fd);
    if (close(fd) != 0 || !ok || std::rename(tmp.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "mapgen: cannot write %s\n", argv[1]);
        unlink(tmp.c_str());
        return 1;
    }
    freelevel(&level);
    return 0;
}
