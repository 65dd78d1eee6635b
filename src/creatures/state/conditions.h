#pragma once
// Conditions of the player and the creatures: markers and timed states in a short list.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/base/record_fields.h"

struct _levmonster;

enum : uint16_t {
    COND_BLOATED = 0,
    COND_SATIATED,
    COND_HUNGRY,
    COND_STARVING,
    COND_FAINTING,
    COND_FAINTED,
    COND_BURDENED,
    COND_STRAINED,
    COND_OVERLOADED,
    COND_CONFUSED,
    COND_BLESSED,
    COND_CURSED,
    COND_STUN,
    COND_LUCKY,
    COND_BLEEDING,
    COND_POISONED,
    COND_PARALYSED,
    COND_LEGS_BAD,
    COND_LARM_BAD,
    COND_RARM_BAD,
    COND_DEAD,
    COND_END,
};

// Groups of conditions that exclude each other.
enum : int8_t { CGROUP_NONE = -1, CGROUP_NUTRITION = 1, CGROUP_BURDEN = 2 };

struct _Tcondition {
    const char *name;
    int8_t group;
    uint8_t colour;
};
extern const std::array<_Tcondition, COND_END> cond_list;

struct _condlist {
    uint16_t type;
    uint16_t reserved;
    int32_t duration; // time slices left
    int16_t value1;
    int16_t value2;
    _condlist *next;
};
// The stored 12 bytes of a node; the link is not stored.
constexpr std::size_t CONDITION_RECORD_SIZE = 12;
template <class Io> void fields(Io &io, io_rec<Io, _condlist> &node)
{
    io.u16(node.type);
    io.zeros(node.reserved);
    io.s32(node.duration);
    io.s16(node.value1, node.value2);
    io.unstored(node.next);
}

void cond_init(_condlist **list);
// The node of that type, new at the front or extended; null when out of memory or the type
// is not in the table.
_condlist *cond_add(_condlist **list, int type, int32_t duration);
void cond_delete(_condlist **list, int type);
void cond_delete_group(_condlist **list, int group);
void cond_removeall(_condlist **list);
// Time left of the first node of that type, seen through its low 16 bits; 0 when absent.
int16_t cond_check(const _condlist *list, int type);
// The list on a screen row, names in their colours, as far as they fit.
void cond_statshow(const _condlist *list, int row);
// Counts down the timed conditions of a creature (null: the player).
void cond_handle(_levmonster *creature, int slices);
bool handle_confusion(_levmonster *creature, _condlist *node, int slices);

void cond_put(rec_writer &w, const _condlist &node);
void cond_get(rec_reader &r, _condlist &node);
