// Compressed data from arbitrary bytes: the decoder never crashes or steps outside its
// buffers, and whatever it accepts codes back to data that decodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "storage/lzw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> out;
    if (!lzw_decode(data, size, out))
        return 0;
    // An accepted stream holds at least one byte and its end code.
    if (out.empty() || size < 3)
        std::abort();
    std::vector<uint8_t> again, back;
    if (!lzw_encode(out.data(), out.size(), again) || !lzw_decode(again.data(), again.size(), back))
        std::abort();
    if (back != out)
        std::abort();
    return 0;
}
