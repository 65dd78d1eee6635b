#pragma once
// The stored layouts of the item records and of the item parts of creature records.
#include "core/base/record_fields.h"
#include "items/state/inventory.h"
#include "items/state/item.h"

// 220 bytes.
template <class Io> void fields(Io &io, io_rec<Io, _Sitemdata> &item)
{
    io.text(item.name, item.realname, item.label);
    io.u8(item.condition, item.category);
    io.skip(3);
    io.u32(item.type, item.price, item.flags);
    io.u8(item.reserved1);
    io.u32(item.weight);
    io.u16(item.spare);
    io.u8(item.dice, item.mdice);
    io.s8(item.dbonus, item.mbonus);
    io.s32(item.life);
    io.s16(item.effect, item.ac, item.pv, item.material, item.effect2, item.effect3, item.color);
    io.u8(item.reserved2);
    io.s16(item.resist);
    io.s8(item.statbonus);
    io.u8(item.reserved3);
    io.zeros(item.contents);
}

// 236 bytes: the node, then its item.
template <class Io> void fields(Io &io, io_rec<Io, invnode> &node)
{
    io.s16(node.x, node.y);
    io.u32(node.count);
    io.zeros(node.next);
    io.s16(node.slot);
    io.skip(2);
    io.record(node.item);
}

// 8 bytes.
template <class Io> void fields(Io &io, io_rec<Io, _Tequipslot> &e)
{
    io.zeros(e.item);
    io.u8(e.used, e.reserved, e.disabled);
    io.skip(1);
}

// 16 bytes: the head of an item list, whose nodes are records of their own.
template <class Io> void fields(Io &io, io_rec<Io, _Sinventory> &inv)
{
    io.zeros(inv.first);
    io.u32(inv.weight, inv.money, inv.reserved);
}
