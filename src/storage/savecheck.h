#pragma once
// Whether a save file is whole, and the save directory put in order at start after a save
// was cut short (a kill, a power cut): its work files are taken up or removed.
#include <cstddef>
#include <cstdint>

// True when the stored bytes are a whole save: the compressed pack reaches its end code,
// its entries follow each other exactly to its end, it holds a readable player file and
// every level file in it reaches its own end code.
bool save_whole(const uint8_t *stored, std::size_t size);

// In the save directory: a work file of a save that is whole becomes that save, unless the
// save there is whole and newer; one that is not whole is removed, and so is the pack a save
// was building. Prints what it did as start-up progress lines. Returns to the home directory.
void settle_savedir();
