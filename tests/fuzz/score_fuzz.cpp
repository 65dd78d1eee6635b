// Score files from arbitrary bytes: reading never crashes, every slot of the file is either a
// valid record or counted as ignored, valid records store back to records that read the same,
// and the table built from them is in order.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "storage/score.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    score_file file;
    if (!score_parse(data, size, file)) {
        if (!file.valid.empty() || file.ignored != 0)
            std::abort();
        return 0;
    }
    const size_t body = size - 4;
    const size_t slots = body / SCORE_RECORD_SIZE + (body % SCORE_RECORD_SIZE ? 1 : 0);
    if (file.valid.size() + static_cast<size_t>(file.ignored) != slots)
        std::abort();
    // What was read stores back to a record that reads the same.
    for (const Tscore &rec : file.valid) {
        uint8_t image[SCORE_RECORD_SIZE];
        encode_score(rec, image);
        Tscore again;
        decode_score(image, again);
        if (std::memcmp(&again, &rec, sizeof rec) != 0)
            std::abort();
        if (std::strlen(rec.name) >= sizeof rec.name || std::strlen(rec.killer) >= sizeof rec.killer)
            std::abort();
    }
    // The player's name from the data too, so that the player's list gets filled.
    const char *name = file.valid.empty() ? "" : file.valid.back().name;
    const uint32_t when = file.valid.empty() ? 0 : file.valid.front().when;
    const int best = size % 7, mine = size % 5;
    score_board board;
    score_rank(file.valid, best, mine, when, name, board);
    if (board.games != static_cast<int>(file.valid.size()) || board.best.size() > static_cast<size_t>(best) ||
        board.mine.size() > static_cast<size_t>(mine) || board.mygames < static_cast<int>(board.mine.size()))
        std::abort();
    for (size_t k = 1; k < board.best.size(); k++)
        if (score_compare(&board.best[k - 1], &board.best[k]) > 0 || board.best[k].rank <= board.best[k - 1].rank)
            std::abort();
    for (const Tscore &rec : file.valid)
        if (score_compare(&rec, &board.worst) > 0)
            std::abort();
    return 0;
}
