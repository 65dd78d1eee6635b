// How an item is named to the player: quantity, condition, alignment, material, name and details.
// Every name is printed with a bound, so a record whose name lacks its end cannot be read past.
#include <cstdio>
#include <cstring>

#include "core/base/colour.h"
#include "items/state/inventory.h"
#include "items/state/scrolls.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace {

void price_text(const _Sitemdata &item, char *out, std::size_t size)
{
    out[0] = 0;
    if (!(item.flags & ITEM_UNPAID))
        return;
    uint32_t n[3];
    copper_tocoins(item.price, n[0], n[1], n[2]);
    const char unit[3] = {'g', 's', 'c'};
    std::size_t len = static_cast<std::size_t>(std::snprintf(out, size, "("));
    bool first = true;
    for (int k = 0; k < 3; k++) {
        if (n[k] == 0 || len >= size)
            continue;
        len += static_cast<std::size_t>(std::snprintf(out + len, size - len, "%s%ld%c", first ? "" : ",",
                                                      static_cast<long>(n[k]), unit[k]));
        first = false;
    }
    if (len < size)
        std::snprintf(out + len, size - len, ")");
}

const char *word(const char *const (&table)[NUM_CONDITIONS], uint8_t cond)
{
    return table[cond < NUM_CONDITIONS ? cond : NUM_CONDITIONS - 1];
}

} // namespace

void item_describe(_Sitemdata *item, uint32_t weight, long count, const char *prefix, item_text &out)
{
    out.main[0] = out.detail[0] = 0;
    out.colour = -1;
    if (!item)
        return;
    if (item->contents)
        weight += item_calcweight(item) - item->weight;
    const double kg = static_cast<double>(weight) * static_cast<double>(count < 1 ? 1 : count) / 1000.0;

    char price[64];
    price_text(*item, price, sizeof price);

    if (item->category == CAT_SCROLL)
        if (const _Tscroll *kind = scroll_kind(item->type); kind && (kind->flags & SCROLL_KNOWN))
            item->flags |= ITEM_KNOWN;

    const bool known = item->flags & ITEM_KNOWN;
    const char *status = "";
    if (known) {
        if (item->flags & ITEM_CURSED) {
            status = "cursed ";
            out.colour = C_LRED;
        } else if (item->flags & ITEM_BLESSED) {
            status = "blessed ";
            out.colour = C_LGREEN;
        }
        std::size_t len = 0;
        auto add = [&](const char *fmt, int a, int b, int c) {
            if (len < sizeof out.detail)
                len += static_cast<std::size_t>(std::snprintf(out.detail + len, sizeof out.detail - len, fmt, a, b, c));
        };
        if (item->dice[0] || item->dice[1] || item->dbonus > 0)
            add("[%dd%d,%+2d] ", item->dice[0], item->dice[1], item->dbonus);
        if (item->mdice[0] || item->mdice[1] || item->mbonus > 0)
            add("{%dd%d,%+2d} ", item->mdice[0], item->mdice[1], item->mbonus);
        if (item->ac > 0)
            add("(AC%+2d)", item->ac, 0, 0);
        if (len < sizeof out.detail) {
            if (prefix)
                std::snprintf(out.detail + len, sizeof out.detail - len, "%s", price);
            else
                std::snprintf(out.detail + len, sizeof out.detail - len, "%s %4.2fkg", price, kg);
        }
    } else if (prefix) {
        std::snprintf(out.detail, sizeof out.detail, "%s", price);
    } else {
        std::snprintf(out.detail, sizeof out.detail, "%s %4.2fkg", price, kg);
    }

    char pile[40];
    if (count < 2)
        std::snprintf(pile, sizeof pile, "a ");
    else
        std::snprintf(pile, sizeof pile, "a pile of %ld ", count);
    const char *plural = count < 2 ? "" : "s";
    const _Tmaterial *mat = item_material(item->material);
    char *m = out.main;
    const std::size_t ms = sizeof out.main;

    switch (item->category) {
    case CAT_FOOD:
        if (known)
            std::snprintf(m, ms, "%s%s%.40s%s (%s)", pile, status, item->name, plural,
                          word(food_condition, item->condition));
        else
            std::snprintf(m, ms, "%s%s%.40s%s", pile, status, item->name, plural);
        break;
    case CAT_SCROLL:
        if (known) {
            std::snprintf(m, ms, "%s%s%.40s%s of %.40s (\"%.40s\")", pile, status, item->name, plural,
                          item->realname, item->label);
        } else {
            int n = std::snprintf(m, ms, "%s%s %.40s%s labeled \"%.40s\"", pile, mat ? mat->name : "", item->name,
                                  plural, item->label);
            const _Tscroll *kind = scroll_kind(item->type);
            if (kind && n > 0 && static_cast<std::size_t>(n) < ms) {
                if (kind->flags & SCROLL_NAMED)
                    std::snprintf(m + n, ms - n, " (\"%.40s\")", kind->called);
                else if (kind->flags & SCROLL_TRIED)
                    std::snprintf(m + n, ms - n, " {tried}");
            }
        }
        break;
    case CAT_VALUABLE:
        std::snprintf(m, ms, "%s%s%.40s%s", pile, status, item->name, plural);
        break;
    case CAT_SPECIAL:
        std::snprintf(m, ms, "%s %s%.40s%s", pile, status, item->name, plural);
        break;
    default:
        if (mat)
            std::snprintf(m, ms, "%s%s %s%s %.40s%s", pile, word(condition, item->condition), status, mat->name,
                          item->name, plural);
        else
            std::snprintf(m, ms, "%s%s %s%.40s%s", pile, word(condition, item->condition), status, item->name,
                          plural);
        break;
    }
}

void item_printinfo(_Sitemdata *item, uint32_t weight, long count, const char *prefix)
{
    if (!item)
        return;
    item_text t;
    item_describe(item, weight, count, prefix, t);
    if (prefix) {
        msg.vnewmsg(C_WHITE, "%s %s%s!", prefix, t.main, t.detail);
        return;
    }
    const int row = my_gety();
    // One line per item: a main text too long for what is left of the line is cut.
    const int avail = SCREEN_COLS - my_getx() + 1;
    const int dlen = static_cast<int>(std::strlen(t.detail));
    const int mlen = static_cast<int>(std::strlen(t.main));
    if (mlen + dlen + 1 > avail)
        t.main[avail - dlen - 1 > 0 ? avail - dlen - 1 : 0] = 0;
    if (t.colour >= 0)
        my_setcolor(t.colour);
    my_addstr(t.main);
    if (t.colour >= 0)
        my_setcolor(C_WHITE);
    const int len = static_cast<int>(std::strlen(t.detail));
    int col = SCREEN_COLS - len + 1;
    if (col <= my_getx() || my_gety() != row)
        col = my_gety() == row ? my_getx() : 1;
    my_gotoxy(col, my_gety());
    // Never the last cell of the screen: curses would scroll the page.
    const int room = SCREEN_COLS - col + 1 - (my_gety() == SCREEN_LINES ? 1 : 0);
    if (room > 0) {
        char cut[sizeof t.detail];
        std::snprintf(cut, sizeof cut, "%.*s", room, t.detail);
        my_addstr(cut);
    }
    if (my_gety() == row && row < SCREEN_LINES)
        my_gotoxy(1, row + 1);
}
