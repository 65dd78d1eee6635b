#pragma once
// The stored layouts of what the player learnt of the world, kept in the player file: each
// scroll kind with its label, the name he gave it and what he knows of it, and every dungeon
// and level he has visited. Kinds, dungeons and levels go by their numbers.
#include <cstddef>
#include <cstdint>

#include "core/base/record_fields.h"

// 88 bytes; a label and a name are at most 40 characters.
struct scrollkind_record {
    uint16_t kind;
    char label[41];
    char called[41];
    uint32_t flags;
};
constexpr std::size_t SCROLLKIND_RECORD_SIZE = 88;

template <class Io> void fields(Io &io, io_rec<Io, scrollkind_record> &k)
{
    io.u16(k.kind);
    io.text(k.label, k.called);
    io.u32(k.flags);
}

// A dungeon the player has entered from the wilderness, 2 bytes.
struct dungeonvisit_record {
    int16_t dungeon;
};
constexpr std::size_t DUNGEONVISIT_RECORD_SIZE = 2;

template <class Io> void fields(Io &io, io_rec<Io, dungeonvisit_record> &v)
{
    io.s16(v.dungeon);
}

// A level the player has been on: its dungeon's number and its level number, 4 bytes.
struct levelvisit_record {
    int16_t dungeon;
    int16_t level;
};
constexpr std::size_t LEVELVISIT_RECORD_SIZE = 4;

template <class Io> void fields(Io &io, io_rec<Io, levelvisit_record> &v)
{
    io.s16(v.dungeon, v.level);
}
