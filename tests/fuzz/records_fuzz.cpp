// Record streams from arbitrary bytes, as a level file and as the player file: reading
// never crashes, leaks or reads outside the buffer, and a level that loads is written
// again and loads again to the same stream.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "player/state/player.h"
#include "storage/tmpfile.h"
#include "world/generate.h"
#include "world/state/level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static level_type level;
    static const bool tables = (init_worldtables(), true); // the player file names a dungeon
    (void)tables;
    const bool levelonly = size > 0 && (data[0] & 1);
    if (read_recordstream(&level, data, size, levelonly) && level.loc[0]) {
        rec_stream first;
        write_levelstream(&level, first);
        freelevel(&level);
        if (!read_recordstream(&level, first.bytes.data(), first.bytes.size(), true))
            std::abort();
        rec_stream second;
        write_levelstream(&level, second);
        // The creatures come back reversed each time, so two readings give the first order again.
        freelevel(&level);
        if (!read_recordstream(&level, second.bytes.data(), second.bytes.size(), true))
            std::abort();
        rec_stream third;
        write_levelstream(&level, third);
        if (third.bytes != first.bytes)
            std::abort();
    }
    freelevel(&level);
    freeall_player();
    return 0;
}
