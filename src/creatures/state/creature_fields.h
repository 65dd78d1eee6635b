#pragma once
// The stored layouts of the creature records; the player record shares their parts.
#include "core/base/record_fields.h"
#include "creatures/state/creature.h"
#include "items/state/item_fields.h"

// 10 bytes.
template <class Io> void fields(Io &io, io_rec<Io, _statpack> &s)
{
    io.s16(s.initial, s.temp, s.perm, s.min, s.max);
}

// 24 bytes.
template <class Io> void fields(Io &io, io_rec<Io, _hpslot> &slot)
{
    io.s16(slot.cur, slot.initial, slot.max, slot.ac, slot.pv, slot.resist);
}

// 100 bytes.
template <class Io> void fields(Io &io, io_rec<Io, _Smonster> &info)
{
    io.text(info.name, info.pname);
    io.u16(info.desc);
    io.u32(info.weight);
    io.u8(info.level);
    io.zeros(info.reserved1);
    io.s16(info.align);
    io.u8(info.special, info.race, info.cls, info.gender);
    io.s16(info.temper);
    io.zeros(info.reserved2);
    io.u32(info.flags);
    io.u8(info.basestat);
    io.zeros(info.reserved3);
    io.u32(info.status);
}

// 592 bytes.
template <class Io> void fields(Io &io, io_rec<Io, _levmonster> &m)
{
    io.u32(m.id, m.special, m.regen, m.unpaid, m.exp, m.turns);
    io.s16(m.x, m.y, m.energy, m.basehp, m.hp, m.mp, m.maxhp, m.maxmp, m.itemx, m.itemy, m.rangedbonus,
           m.shopx1, m.shopx2, m.shopy1, m.shopy2, m.shop);
    io.zeros(m.reserved1);
    io.u8(m.light);
    io.s16(m.room);
    io.u8(m.wanderdir, m.keeperstate, m.tactic);
    io.zeros(m.reserved2);
    io.record(m.info, m.hpslot, m.stat, m.equip);
    io.zeros(m.reserved3, m.skills, m.conds);
    io.record(m.inv);
    io.zeros(m.target, m.next, m.path);
}
