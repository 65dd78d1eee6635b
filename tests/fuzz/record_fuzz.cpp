// Recordings from arbitrary bytes: reading never crashes, never holds more than the file, and
// what it read writes back to the same bytes up to where it stopped.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "storage/recording_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A valid header first half the time, so that the events get fuzzed too.
    std::vector<uint8_t> bytes;
    if (size > 0 && (data[0] & 1)) {
        recording_header h{};
        std::memcpy(h.magic, RECORDING_MAGIC, sizeof h.magic);
        h.format = RECORDING_FORMAT;
        h.cols = 80;
        h.lines = 25;
        std::strcpy(h.version, MORVANE_VERSTRING);
        bytes.resize(RECORDING_HEADER_SIZE);
        encode_recording_header(h, bytes.data());
        bytes.insert(bytes.end(), data + 1, data + size);
    } else {
        bytes.assign(data, data + size);
    }
    recording_contents got;
    std::string why;
    if (!read_recording(bytes.data(), bytes.size(), MORVANE_VERSTRING, got, why)) {
        if (why.empty() || !got.events.empty())
            std::abort();
        return 0;
    }
    std::vector<uint8_t> again(RECORDING_HEADER_SIZE);
    encode_recording_header(got.header, again.data());
    uint32_t hash = fnv1a(again.data(), again.size());
    std::size_t keys = 0;
    for (const recording_event &e : got.events) {
        encode_event(e, hash, again);
        keys += e.kind == RECORDED_KEY;
    }
    if (keys != got.keys || again.size() > bytes.size() || (got.fault.empty() && again.size() != bytes.size()))
        std::abort();
    if (std::memcmp(again.data() + RECORDING_HEADER_SIZE, bytes.data() + RECORDING_HEADER_SIZE,
                    again.size() - RECORDING_HEADER_SIZE) != 0)
        std::abort();
    return 0;
}
