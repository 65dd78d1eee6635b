#pragma once
// The game keeps its mutable state in parts: globals of the modules that own them, each
// registered with what makes it afresh. session_reset_parts makes every part afresh at once,
// so the whole state of a game can be made new in one call (every unit test starts so). A
// writable global that is no part belongs to the process (the open screen, the lock), and
// the test of the parts names each of those.
//
// A reset has two steps: first every part that owns memory lets it go (which may touch other
// parts: freeing the pack marks the weight for redrawing), then every part is built anew,
// which touches nothing else. So the order of the parts does not matter.
#include <new>
#include <type_traits>

using session_reset_fn = void (*)();

// Registers the part `name` (the name of its global); called while the program starts.
// `release` (may be null) frees what the part owns; `renew` builds it anew.
bool session_part(const char *name, session_reset_fn renew, session_reset_fn release);
void session_reset_parts();
// The registered parts by number, 0 up to the count: their names.
int session_part_count();
const char *session_part_name(int k);

// The reset of a part that is made afresh by building it again.
template <class T> void session_renew(T &part)
{
    static_assert(!std::is_array_v<T> || std::is_trivially_destructible_v<T>);
    if constexpr (!std::is_trivially_destructible_v<T>)
        part.~T();
    ::new (static_cast<void *>(&part)) T();
}

// Registers the global `name` as a part: SESSION_PART(name, renew) or
// SESSION_PART(name, renew, release), each a function or a captureless lambda.
#define SESSION_PART(name, ...) \
    [[maybe_unused]] static const bool name##_is_a_session_part = session_part_of(#name, __VA_ARGS__)

inline bool session_part_of(const char *name, session_reset_fn renew, session_reset_fn release = nullptr)
{
    return session_part(name, renew, release);
}
