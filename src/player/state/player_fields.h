/*
 * Describes the player record's stored bytes as one sequence of field calls, which the codec runs
 * for both encoding and decoding. The order and widths of the calls are the format, so moving one
 * changes where the fields after it are read.
 */
#pragma once
// The stored layout of the player record.
#include "core/base/record_fields.h"
#include "creatures/state/creature_fields.h"
#include "items/state/item_fields.h"
#include "player/state/player.h"

// 6 bytes.
template <class Io> void fields(Io &io, io_rec<Io, _quickskill> &q)
{
    io.s16(q.group, q.number);
    io.u8(q.set);
    // Two 16-bit numbers and one byte make 5; this filler byte brings the record to 6.
    io.skip(1);
}

// 636 bytes.
template <class Io> void fields(Io &io, io_rec<Io, playerinfo> &p)
{
    io.text(p.name, p.title);
    io.s16(p.x, p.y);
    io.u8(p.scrx, p.scry);
    io.s16(p.viewx, p.viewy, p.wildx, p.wildy, p.rangedbonus, p.dungeon, p.dlevel, p.timer, p.alignment);
    io.u8(p.race, p.pclass, p.arrival, p.pcolor);
    io.u32(p.moves, p.exp);
    io.s32(p.light);
    io.u32(p.debt);
    io.u16(p.dungeons, p.levels, p.kills);
    io.s16(p.hp, p.sp, p.maxhp, p.maxsp);
    io.u8(p.level);
    io.skip(1);
    io.u32(p.regen);
    io.s32(p.nutrition);
    io.u8(p.sight);
    io.skip(3);
    io.u32(p.carrybase);
    io.u8(p.reserved1, p.gender, p.tactic);
    io.s8(p.wallmsg);
    io.skip(1);
    io.u32(p.reserved2);
    io.u8(p.wildhunt, p.alive, p.running, p.newsight, p.newsight2, p.searchmode);
    io.s16(p.room);
    io.zeros(p.dlevdef);
    io.record(p.stats, p.hpslots, p.equip, p.inv);
    io.zeros(p.skills, p.conditions, p.quests);
    io.record(p.quickskills);
    io.zeros(p.path);
}
