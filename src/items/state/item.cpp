// Item record basics: the stored image, kinds, materials and the map look.
#include <cmath>
#include <initializer_list>

#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "items/state/item.h"

namespace {

void put_name(rec_writer &w, const char (&name)[41])
{
    rec_putbytes(w, name, sizeof name);
}

void get_name(rec_reader &r, char (&name)[41])
{
    rec_getbytes(r, name, sizeof name);
    name[sizeof name - 1] = 0;
}

} // namespace

bool encode_itemdata(const _Sitemdata &item, uint8_t *out, std::size_t size)
{
    if (!out || size < ITEMRECORD_SIZE)
        return false;
    rec_writer w = rec_writer_on(out, ITEMRECORD_SIZE);
    put_name(w, item.name);
    put_name(w, item.realname);
    put_name(w, item.label);
    rec_put8(w, item.condition);
    rec_put8(w, item.category);
    rec_putzeros(w, 3);
    rec_put32(w, item.type);
    rec_put32(w, item.price);
    rec_put32(w, item.flags);
    rec_putbytes(w, item.reserved1, sizeof item.reserved1);
    rec_put32(w, item.weight);
    rec_put16(w, item.spare);
    rec_put8(w, item.dice[0]);
    rec_put8(w, item.dice[1]);
    rec_put8(w, item.mdice[0]);
    rec_put8(w, item.mdice[1]);
    rec_put8(w, static_cast<uint8_t>(item.dbonus));
    rec_put8(w, static_cast<uint8_t>(item.mbonus));
    rec_put32(w, static_cast<uint32_t>(item.life));
    for (int16_t v : {item.effect, item.ac, item.pv, item.material, item.effect2, item.effect3, item.color})
        rec_put16(w, static_cast<uint16_t>(v));
    rec_putbytes(w, item.reserved2, sizeof item.reserved2);
    for (int16_t v : item.resist)
        rec_put16(w, static_cast<uint16_t>(v));
    for (int8_t v : item.statbonus)
        rec_put8(w, static_cast<uint8_t>(v));
    rec_putbytes(w, item.reserved3, sizeof item.reserved3);
    rec_putzeros(w, 4); // contents
    return rec_complete(w);
}

bool decode_itemdata(const uint8_t *in, std::size_t size, _Sitemdata &item)
{
    if (!in || size < ITEMRECORD_SIZE)
        return false;
    rec_reader r = rec_reader_on(in, ITEMRECORD_SIZE);
    mem_clear(&item, sizeof item);
    get_name(r, item.name);
    get_name(r, item.realname);
    get_name(r, item.label);
    item.condition = rec_get8(r);
    item.category = rec_get8(r);
    rec_skip(r, 3);
    item.type = rec_get32(r);
    item.price = rec_get32(r);
    item.flags = rec_get32(r);
    rec_getbytes(r, item.reserved1, sizeof item.reserved1);
    item.weight = rec_get32(r);
    item.spare = rec_get16(r);
    item.dice[0] = rec_get8(r);
    item.dice[1] = rec_get8(r);
    item.mdice[0] = rec_get8(r);
    item.mdice[1] = rec_get8(r);
    item.dbonus = static_cast<int8_t>(rec_get8(r));
    item.mbonus = static_cast<int8_t>(rec_get8(r));
    item.life = static_cast<int32_t>(rec_get32(r));
    for (int16_t *v : {&item.effect, &item.ac, &item.pv, &item.material, &item.effect2, &item.effect3, &item.color})
        *v = static_cast<int16_t>(rec_get16(r));
    rec_getbytes(r, item.reserved2, sizeof item.reserved2);
    for (int16_t &v : item.resist)
        v = static_cast<int16_t>(rec_get16(r));
    for (int8_t &v : item.statbonus)
        v = static_cast<int8_t>(rec_get8(r));
    rec_getbytes(r, item.reserved3, sizeof item.reserved3);
    rec_skip(r, 4);
    item.contents = nullptr;
    return rec_complete(r);
}

// Field by field over exactly what the image stores (names with the bytes after their end),
// without building two images: piling compares often.
bool item_sameimage(const _Sitemdata &a, const _Sitemdata &b)
{
    auto same = [](const auto &x, const auto &y) { return mem_comp(&x, &y, sizeof x) == 0; };
    return a.type == b.type && a.category == b.category && a.condition == b.condition && a.price == b.price &&
           a.flags == b.flags && a.weight == b.weight && a.spare == b.spare && a.life == b.life &&
           a.dbonus == b.dbonus && a.mbonus == b.mbonus && a.effect == b.effect && a.ac == b.ac && a.pv == b.pv &&
           a.material == b.material && a.effect2 == b.effect2 && a.effect3 == b.effect3 && a.color == b.color &&
           same(a.dice, b.dice) && same(a.mdice, b.mdice) && same(a.name, b.name) && same(a.realname, b.realname) &&
           same(a.label, b.label) && same(a.reserved1, b.reserved1) && same(a.reserved2, b.reserved2) &&
           same(a.resist, b.resist) && same(a.statbonus, b.statbonus) && same(a.reserved3, b.reserved3);
}

bool item_isweapon(const _Sitemdata *item)
{
    if (!item)
        return false;
    const int c = item->category;
    return c == CAT_ONEHANDED || c == CAT_TWOHANDED || c == CAT_MISSILEWEAPON || c == CAT_AMMO;
}

bool item_isarmor(const _Sitemdata *item)
{
    return item && (item->category == CAT_SHIELD || item->category == CAT_ARMOR);
}

const _Tcategory *item_category(int category)
{
    return category >= 0 && category < CAT_END ? &gategories[category] : nullptr;
}

const _Tmaterial *item_material(int material)
{
    return material >= 0 && material < MATERIAL_END ? &materials[material] : nullptr;
}

uint32_t scale_truncate(uint32_t value, double factor)
{
    const double v = static_cast<double>(value) * factor;
    if (v <= 0)
        return 0;
    if (v >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint32_t>(v + 1e-6);
}

uint32_t coin_value(uint32_t kind)
{
    return kind < COIN_END ? valuables[kind].value : 0;
}

int16_t count_templates(const _Sitemdata *table, int rows)
{
    int16_t n = 0;
    while (table && n < rows && table[n].name[0])
        n++;
    return n;
}

uint16_t item_cell(const _Sitemdata &item)
{
    if (item.category == CAT_SPECIAL) {
        if (item.type < OUTFACE_ROWS)
            return static_cast<uint16_t>(static_cast<uint8_t>(item_outfaces[item.type].symbol) |
                                         item_outfaces[item.type].color << 8);
        return static_cast<uint16_t>('_' | 7 << 8);
    }
    const _Tcategory *cat = item_category(item.category);
    const uint8_t symbol = static_cast<uint8_t>(cat ? cat->symbol : '?');
    int colour = 7;
    const _Tmaterial *mat = item_material(item.material);
    if (item.material == MATERIAL_CLOTH || !mat)
        colour = item.color & 15;
    else
        colour = mat->color;
    if (!mat && item.color == 0)
        colour = 7; // nothing to give it a colour: plain, never invisible black
    return static_cast<uint16_t>(symbol | colour << 8);
}
