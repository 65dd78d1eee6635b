// Item record basics: the stored image, kinds, materials and the map look.
#include <cmath>

#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "items/state/item.h"
#include "items/state/item_fields.h"

// Turns an item record into its 220-byte image and back, and answers small questions about an
// item: its kind, its category and material rows, its coin value and its map cell. Encoding,
// decoding and comparing all run through the one field list in item_fields.h, so the three agree
// on which fields count. The table lookups check their index first, and item_cell builds on them.
bool encode_itemdata(const _Sitemdata &item, uint8_t *out, std::size_t size)
{
    return out && size >= ITEMRECORD_SIZE && rec_encode(item, out, ITEMRECORD_SIZE);
}

bool decode_itemdata(const uint8_t *in, std::size_t size, _Sitemdata &item)
{
    if (!in || size < ITEMRECORD_SIZE)
        return false;
    // Comes before the reader, so whatever the field list does not fill is zero and not the
    // caller's old bytes. Too short an input leaves the item untouched, but a failure found later
    // has already overwritten it.
    mem_clear(&item, sizeof item);
    rec_reader r = rec_reader_on(in, ITEMRECORD_SIZE);
    rec_read(r, item);
    return rec_complete(r);
}

// By the field list, without building two images: piling compares often.
bool item_sameimage(const _Sitemdata &a, const _Sitemdata &b)
{
    return rec_same(a, b);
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

uint32_t truncate_u32(double v)
{
    // Negated so that NaN, which fails every comparison, also gives 0; casting NaN or an
    // out-of-range double to an integer is undefined.
    if (!(v > 0))
        return 0;
    if (v >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint32_t>(v);
}

uint32_t scale_truncate(uint32_t value, double factor)
{
    return truncate_u32(static_cast<double>(value) * factor);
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
    // Cloth shows its own dye, so two shirts can differ; other known materials override the item's
    // colour.
    if (item.material == MATERIAL_CLOTH || !mat)
        colour = item.color & 15;
    else
        colour = mat->color;
    if (!mat && item.color == 0)
        colour = 7; // nothing to give it a colour: plain, never invisible black
    return static_cast<uint16_t>(symbol | colour << 8);
}
