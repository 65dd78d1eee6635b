// Save files from arbitrary bytes, judged as they are and as the pack inside a save: the
// judging never crashes, and a save judged whole has its player file and ends where its
// last entry does.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "storage/lzw.h"
#include "storage/pack.h"
#include "storage/savecheck.h"
#include "storage/tmpfile.h"

namespace {

bool ends_with_its_entries(const std::vector<uint8_t> &pack)
{
    bool player = false;
    std::size_t pos = 0;
    while (pos < pack.size()) {
        if (pack.size() - pos < PACK_HEADERSIZE)
            return false;
        pack_entry e;
        decode_packentry(pack.data() + pos, e);
        pos += PACK_HEADERSIZE;
        if (e.length == 0 || e.length > pack.size() - pos)
            return false;
        player = player || std::strcmp(e.name, PLAYER_FILE) == 0;
        pos += e.length;
    }
    return player;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> pack;
    if (save_whole(data, size) && (!lzw_decode(data, size, pack) || !ends_with_its_entries(pack)))
        std::abort();
    std::vector<uint8_t> stored;
    if (size > 0 && lzw_encode(data, size, stored) && save_whole(stored.data(), stored.size()) &&
        !ends_with_its_entries(std::vector<uint8_t>(data, data + size)))
        std::abort();
    return 0;
}
