// Configuration files from arbitrary bytes: the scanner never crashes, never
// writes past its buffers, and leaves every variable within its range.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "storage/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    config_init();
    std::FILE *f = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!f)
        return 0;
    config_scan(f);
    std::fclose(f);
    // The file can only set values through the table, which clamps them.
    const _Sconfigvars &v = CONFIGVARS;
    if (v.REPEATCOUNT < 0 || v.REPEATCOUNT > 1000 || v.HEALTHALARM < 0 || v.HEALTHALARM > 100)
        std::abort();
    if (v.TICKSMIN != 2800 && (v.TICKSMIN < 100 || v.TICKSMIN > 2000))
        std::abort();
    bool terminated = false;
    for (char c : v.PICKUPTYPES)
        terminated = terminated || c == 0;
    if (!terminated)
        std::abort();
    return 0;
}
