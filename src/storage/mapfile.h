#pragma once
// Map files: one level record with its rows and nothing else, as the map editor writes them
// and the wilderness map is shipped.
#include <cstdint>

struct level_type;

enum map_result {
    MAP_LOADED,
    MAP_NOTAMAP,    // the first record is of another type
    MAP_WRONGSIZE,  // the file is not exactly one level record of the size it names
    MAP_UNREADABLE, // a short read, or squares or sizes the game cannot use
};

// On anything but MAP_LOADED the level is left as it was. `type` receives the first
// record's type.
map_result read_mapfile(level_type *level, int fd, uint16_t &type);
enum map_write { MAPW_SAVED, MAPW_CANTCREATE, MAPW_FAILED };
// Writes to a new file next to `name` and puts it in place only when all of it is on disk,
// so a failed save leaves an older map whole.
map_write write_mapfile(const level_type *level, const char *name);
