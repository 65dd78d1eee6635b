#pragma once
// The path of containers a walk has entered: a contents list already on the path, or one
// deeper than any real pack, is not entered again, so no walk loops or runs away.
struct _Sinventory;

constexpr int INV_MAXDEPTH = 32;

struct inv_path {
    const _Sinventory *stack[INV_MAXDEPTH] = {};
    int depth = 0;
    bool enter(const _Sinventory *inv);
    void leave() { depth--; }
    // True when `target` is `inv` or lies somewhere inside the containers of `inv`.
    static bool reaches(const _Sinventory *inv, const _Sinventory *target);
};
