// The stored image of the player record, field by field.
#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "player/state/player.h"

void playerinfo_put(rec_writer &w, const playerinfo &p)
{
    rec_putbytes(w, p.name, sizeof p.name);
    rec_putbytes(w, p.title, sizeof p.title);
    rec_puts16(w, p.x);
    rec_puts16(w, p.y);
    rec_put8(w, p.scrx);
    rec_put8(w, p.scry);
    rec_puts16(w, p.viewx);
    rec_puts16(w, p.viewy);
    rec_puts16(w, p.wildx);
    rec_puts16(w, p.wildy);
    rec_puts16(w, p.rangedbonus);
    rec_puts16(w, p.dungeon);
    rec_puts16(w, p.dlevel);
    rec_puts16(w, p.timer);
    rec_puts16(w, p.alignment);
    rec_put8(w, p.race);
    rec_put8(w, p.pclass);
    rec_put8(w, p.arrival);
    rec_put8(w, p.pcolor);
    rec_put32(w, p.moves);
    rec_put32(w, p.exp);
    rec_put32(w, static_cast<uint32_t>(p.light));
    rec_put32(w, p.debt);
    rec_put16(w, p.dungeons);
    rec_put16(w, p.levels);
    rec_put16(w, p.kills);
    rec_puts16(w, p.hp);
    rec_puts16(w, p.sp);
    rec_puts16(w, p.maxhp);
    rec_puts16(w, p.maxsp);
    rec_put8(w, p.level);
    rec_putzeros(w, 1);
    rec_put32(w, p.regen);
    rec_put32(w, static_cast<uint32_t>(p.nutrition));
    rec_put8(w, p.sight);
    rec_putzeros(w, 3);
    rec_put32(w, p.carrybase);
    rec_putbytes(w, p.reserved1, sizeof p.reserved1);
    rec_put8(w, p.gender);
    rec_put8(w, p.tactic);
    rec_put8(w, static_cast<uint8_t>(p.wallmsg));
    rec_putzeros(w, 1);
    rec_put32(w, p.reserved2);
    rec_put8(w, p.wildhunt);
    rec_put8(w, p.alive);
    rec_put8(w, p.running);
    rec_put8(w, p.newsight);
    rec_put8(w, p.newsight2);
    rec_put8(w, p.searchmode);
    rec_puts16(w, p.room);
    rec_putzeros(w, 4); // dlevdef
    for (const _statpack &s : p.stats)
        statpack_put(w, s);
    for (const _hpslot &h : p.hpslots)
        hpslot_put(w, h);
    for (const _Tequipslot &e : p.equip)
        equipslot_put(w, e);
    inventory_put(w, p.inv);
    rec_putzeros(w, 12); // skills, conditions, quests
    for (const _quickskill &q : p.quickskills) {
        rec_puts16(w, q.group);
        rec_puts16(w, q.number);
        rec_put8(w, q.set);
        rec_putzeros(w, 1);
    }
    rec_putzeros(w, 4); // path
}

void playerinfo_get(rec_reader &r, playerinfo &p)
{
    mem_clear(&p, sizeof p);
    rec_gettext(r, p.name, sizeof p.name);
    rec_gettext(r, p.title, sizeof p.title);
    p.x = rec_gets16(r);
    p.y = rec_gets16(r);
    p.scrx = rec_get8(r);
    p.scry = rec_get8(r);
    p.viewx = rec_gets16(r);
    p.viewy = rec_gets16(r);
    p.wildx = rec_gets16(r);
    p.wildy = rec_gets16(r);
    p.rangedbonus = rec_gets16(r);
    p.dungeon = rec_gets16(r);
    p.dlevel = rec_gets16(r);
    p.timer = rec_gets16(r);
    p.alignment = rec_gets16(r);
    p.race = rec_get8(r);
    p.pclass = rec_get8(r);
    p.arrival = rec_get8(r);
    p.pcolor = rec_get8(r);
    p.moves = rec_get32(r);
    p.exp = rec_get32(r);
    p.light = static_cast<int32_t>(rec_get32(r));
    p.debt = rec_get32(r);
    p.dungeons = rec_get16(r);
    p.levels = rec_get16(r);
    p.kills = rec_get16(r);
    p.hp = rec_gets16(r);
    p.sp = rec_gets16(r);
    p.maxhp = rec_gets16(r);
    p.maxsp = rec_gets16(r);
    p.level = rec_get8(r);
    rec_skip(r, 1);
    p.regen = rec_get32(r);
    p.nutrition = static_cast<int32_t>(rec_get32(r));
    p.sight = rec_get8(r);
    rec_skip(r, 3);
    p.carrybase = rec_get32(r);
    rec_getbytes(r, p.reserved1, sizeof p.reserved1);
    p.gender = rec_get8(r);
    p.tactic = rec_get8(r);
    p.wallmsg = static_cast<int8_t>(rec_get8(r));
    rec_skip(r, 1);
    p.reserved2 = rec_get32(r);
    p.wildhunt = rec_get8(r);
    p.alive = rec_get8(r);
    p.running = rec_get8(r);
    p.newsight = rec_get8(r);
    p.newsight2 = rec_get8(r);
    p.searchmode = rec_get8(r);
    p.room = rec_gets16(r);
    rec_skip(r, 4);
    for (_statpack &s : p.stats)
        statpack_get(r, s);
    for (_hpslot &h : p.hpslots)
        hpslot_get(r, h);
    for (_Tequipslot &e : p.equip)
        equipslot_get(r, e);
    inventory_get(r, p.inv);
    rec_skip(r, 12);
    for (_quickskill &q : p.quickskills) {
        q.group = rec_gets16(r);
        q.number = rec_gets16(r);
        q.set = rec_get8(r);
        rec_skip(r, 1);
    }
    rec_skip(r, 4);
}

bool playerinfo_encode(const playerinfo &p, uint8_t *buf, std::size_t size)
{
    if (!buf)
        return false;
    rec_writer w = rec_writer_on(buf, size);
    playerinfo_put(w, p);
    return rec_complete(w);
}

bool playerinfo_decode(const uint8_t *buf, std::size_t size, playerinfo &p)
{
    if (!buf)
        return false;
    rec_reader r = rec_reader_on(buf, size);
    // Read into a copy: a short buffer must not leave half a record behind.
    playerinfo image;
    playerinfo_get(r, image);
    if (!rec_complete(r))
        return false;
    p = image;
    return true;
}
