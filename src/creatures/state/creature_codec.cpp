// Stored images of the creature records, written and read field by field.
#include <initializer_list>

#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "creatures/state/creature.h"

void statpack_put(rec_writer &w, const _statpack &s)
{
    rec_puts16(w, s.initial);
    rec_puts16(w, s.temp);
    rec_puts16(w, s.perm);
    rec_puts16(w, s.min);
    rec_puts16(w, s.max);
}

void statpack_get(rec_reader &r, _statpack &s)
{
    s.initial = rec_gets16(r);
    s.temp = rec_gets16(r);
    s.perm = rec_gets16(r);
    s.min = rec_gets16(r);
    s.max = rec_gets16(r);
}

void equipslot_put(rec_writer &w, const _Tequipslot &e)
{
    rec_putzeros(w, 4); // item pointer
    rec_put8(w, e.used);
    rec_put8(w, e.reserved);
    rec_put8(w, e.disabled);
    rec_putzeros(w, 1);
}

void equipslot_get(rec_reader &r, _Tequipslot &e)
{
    rec_skip(r, 4);
    e.item = nullptr;
    e.used = rec_get8(r);
    e.reserved = rec_get8(r);
    e.disabled = rec_get8(r);
    rec_skip(r, 1);
}

void inventory_put(rec_writer &w, const _Sinventory &inv)
{
    rec_putzeros(w, 4); // first node
    rec_put32(w, inv.weight);
    rec_put32(w, inv.money);
    rec_put32(w, inv.reserved);
}

void inventory_get(rec_reader &r, _Sinventory &inv)
{
    rec_skip(r, 4);
    inv.first = nullptr;
    inv.weight = rec_get32(r);
    inv.money = rec_get32(r);
    inv.reserved = rec_get32(r);
}

void hpslot_put(rec_writer &w, const _hpslot &slot)
{
    rec_puts16(w, slot.cur);
    rec_puts16(w, slot.initial);
    rec_puts16(w, slot.max);
    rec_puts16(w, slot.ac);
    rec_puts16(w, slot.pv);
    for (int16_t v : slot.resist)
        rec_puts16(w, v);
}

void hpslot_get(rec_reader &r, _hpslot &slot)
{
    slot.cur = rec_gets16(r);
    slot.initial = rec_gets16(r);
    slot.max = rec_gets16(r);
    slot.ac = rec_gets16(r);
    slot.pv = rec_gets16(r);
    for (int16_t &v : slot.resist)
        v = rec_gets16(r);
}

void smonster_put(rec_writer &w, const _Smonster &info)
{
    rec_putbytes(w, info.name, sizeof info.name);
    rec_putbytes(w, info.pname, sizeof info.pname);
    rec_put16(w, info.desc);
    rec_put32(w, info.weight);
    rec_put8(w, info.level);
    rec_putzeros(w, 1);
    rec_puts16(w, info.align);
    rec_put8(w, info.special);
    rec_put8(w, info.race);
    rec_put8(w, info.cls);
    rec_put8(w, info.gender);
    rec_puts16(w, info.temper);
    rec_putzeros(w, 2);
    rec_put32(w, info.flags);
    rec_putbytes(w, info.basestat, sizeof info.basestat);
    rec_putzeros(w, 3);
    rec_put32(w, info.status);
}

void smonster_get(rec_reader &r, _Smonster &info)
{
    mem_clear(&info, sizeof info);
    rec_gettext(r, info.name, sizeof info.name);
    rec_gettext(r, info.pname, sizeof info.pname);
    info.desc = rec_get16(r);
    info.weight = rec_get32(r);
    info.level = rec_get8(r);
    rec_skip(r, 1);
    info.align = rec_gets16(r);
    info.special = rec_get8(r);
    info.race = rec_get8(r);
    info.cls = rec_get8(r);
    info.gender = rec_get8(r);
    info.temper = rec_gets16(r);
    rec_skip(r, 2);
    info.flags = rec_get32(r);
    rec_getbytes(r, info.basestat, sizeof info.basestat);
    rec_skip(r, 3);
    info.status = rec_get32(r);
}

void levmonster_put(rec_writer &w, const _levmonster &m)
{
    rec_put32(w, m.id);
    rec_put32(w, m.special);
    rec_put32(w, m.regen);
    rec_put32(w, m.unpaid);
    rec_put32(w, m.exp);
    rec_put32(w, m.turns);
    for (int16_t v : {m.x, m.y, m.energy, m.basehp, m.hp, m.mp, m.maxhp, m.maxmp, m.itemx, m.itemy,
                      m.rangedbonus, m.shopx1, m.shopx2, m.shopy1, m.shopy2, m.shop})
        rec_puts16(w, v);
    rec_putzeros(w, 3);
    rec_put8(w, m.light);
    rec_puts16(w, m.room);
    rec_put8(w, m.wanderdir);
    rec_put8(w, m.keeperstate);
    rec_put8(w, m.tactic);
    rec_putzeros(w, 3);
    smonster_put(w, m.info);
    for (const _hpslot &slot : m.hpslot)
        hpslot_put(w, slot);
    for (const _statpack &s : m.stat)
        statpack_put(w, s);
    for (const _Tequipslot &e : m.equip)
        equipslot_put(w, e);
    rec_putzeros(w, 8);
    rec_putzeros(w, 8); // skills, conditions
    inventory_put(w, m.inv);
    rec_putzeros(w, 12); // target, next, path
}

void levmonster_get(rec_reader &r, _levmonster &m)
{
    mem_clear(&m, sizeof m);
    m.id = rec_get32(r);
    m.special = rec_get32(r);
    m.regen = rec_get32(r);
    m.unpaid = rec_get32(r);
    m.exp = rec_get32(r);
    m.turns = rec_get32(r);
    for (int16_t *v : {&m.x, &m.y, &m.energy, &m.basehp, &m.hp, &m.mp, &m.maxhp, &m.maxmp, &m.itemx,
                       &m.itemy, &m.rangedbonus, &m.shopx1, &m.shopx2, &m.shopy1, &m.shopy2, &m.shop})
        *v = rec_gets16(r);
    rec_skip(r, 3);
    m.light = rec_get8(r);
    m.room = rec_gets16(r);
    m.wanderdir = rec_get8(r);
    m.keeperstate = rec_get8(r);
    m.tactic = rec_get8(r);
    rec_skip(r, 3);
    smonster_get(r, m.info);
    for (_hpslot &slot : m.hpslot)
        hpslot_get(r, slot);
    for (_statpack &s : m.stat)
        statpack_get(r, s);
    for (_Tequipslot &e : m.equip)
        equipslot_get(r, e);
    rec_skip(r, 8);
    rec_skip(r, 8);
    inventory_get(r, m.inv);
    rec_skip(r, 12);
}

bool levmonster_encode(const _levmonster &m, uint8_t *buf, std::size_t size)
{
    if (!buf || size != LEVMONSTER_RECORD_SIZE)
        return false;
    rec_writer w = rec_writer_on(buf, size);
    levmonster_put(w, m);
    return rec_complete(w);
}

bool levmonster_encode_saved(const _levmonster &m, uint8_t *buf, std::size_t size)
{
    _levmonster stored = m;
    stored.itemx = m.target ? m.target->x : int16_t{0};
    stored.itemy = m.target ? m.target->y : int16_t{0};
    return levmonster_encode(stored, buf, size);
}

bool levmonster_decode(const uint8_t *buf, std::size_t size, _levmonster &m)
{
    if (!buf || size != LEVMONSTER_RECORD_SIZE) {
        mem_clear(&m, sizeof m);
        return false;
    }
    rec_reader r = rec_reader_on(buf, size);
    levmonster_get(r, m);
    return rec_complete(r);
}

bool smonster_encode(const _Smonster &info, uint8_t *buf, std::size_t size)
{
    if (!buf || size != SMONSTER_RECORD_SIZE)
        return false;
    rec_writer w = rec_writer_on(buf, size);
    smonster_put(w, info);
    return rec_complete(w);
}

bool smonster_decode(const uint8_t *buf, std::size_t size, _Smonster &info)
{
    if (!buf || size != SMONSTER_RECORD_SIZE) {
        mem_clear(&info, sizeof info);
        return false;
    }
    rec_reader r = rec_reader_on(buf, size);
    smonster_get(r, info);
    return rec_complete(r);
}
