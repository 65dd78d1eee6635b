#include "core/base/session.h"

#include <vector>

namespace {

struct part {
    const char *name;
    session_reset_fn renew;
    session_reset_fn release;
};

// Parts register while the program starts, in whatever order its files are initialised:
// the list is built on its first use.
std::vector<part> &parts()
{
    static std::vector<part> list;
    return list;
}

} // namespace

bool session_part(const char *name, session_reset_fn renew, session_reset_fn release)
{
    parts().push_back({name, renew, release});
    return true;
}

void session_reset_parts()
{
    for (const part &p : parts())
        if (p.release)
            p.release();
    for (const part &p : parts())
        p.renew();
}

int session_part_count()
{
    return static_cast<int>(parts().size());
}

const char *session_part_name(int k)
{
    return k >= 0 && k < session_part_count() ? parts()[static_cast<std::size_t>(k)].name : nullptr;
}
