// How an item is named to the player: quantity, condition, alignment, material, name and details.
// Every name is printed with a bound, so a record whose name lacks its end cannot be read past.
#include <cstdio>
#include <cstring>

#include "core/base/colour.h"
#include "core/base/words.h"
#include "items/state/inventory.h"
#include "items/state/scrolls.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace {

// Gives an unpaid item's price in coins and an empty text for the rest. Coins with a zero number
// are skipped: 2 gold, 0 silver and 5 copper print as "(2g,5c)". The price is that of one piece,
// not of the pile.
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
        // snprintf returns the length it wanted to write, so len can pass size once the buffer is
        // full. The tests of len against size must come before size - len, which would otherwise
        // wrap to a huge bound.
        len += static_cast<std::size_t>(std::snprintf(out + len, size - len, "%s%ld%c", first ? "" : ",",
                                                      static_cast<long>(n[k]), unit[k]));
        first = false;
    }
    if (len < size)
        std::snprintf(out + len, size - len, ")");
}

// A condition beyond the table reads its last word instead of memory after it.
const char *word(const char *const (&table)[NUM_CONDITIONS], uint8_t cond)
{
    return table[cond < NUM_CONDITIONS ? cond : NUM_CONDITIONS - 1];
}

} // namespace

// Fills out with the name, the details and a colour, where -1 means no colour of its own. A null
// item leaves both texts empty, and a count below 1 is treated as 1. A prefix means the text goes
// into a sentence, so the weight is left out.
void item_describe(_Sitemdata *item, uint32_t weight, long count, const char *prefix, item_text &out)
{
    out.main[0] = out.detail[0] = 0;
    out.colour = -1;
    if (!item)
        return;
    // The caller's weight covers the bare item, so only the contents are added. With weight and
    // item->weight both 500 and contents of 1200, item_calcweight gives 1700 and the sum becomes
    // 500 + 1700 - 500 = 1700.
    if (item->contents)
        weight += item_calcweight(item) - item->weight;
    const double kg = static_cast<double>(weight) * static_cast<double>(count < 1 ? 1 : count) / 1000.0;

    char price[64];
    price_text(*item, price, sizeof price);

    // Describing can change the item: once its scroll kind is known, this scroll is marked known
    // too, and the tests below rely on that.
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
        // Dice 2 and 6 with a bonus of 1 print as "[2d6,+1] ". The trailing blank separates this
        // part from the next one.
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

    // With a prefix the details follow the name inside a sentence: one blank before, none after.
    if (prefix) {
        std::size_t len = std::strlen(out.detail);
        while (len > 0 && out.detail[len - 1] == ' ')
            out.detail[--len] = 0;
        if (len > 0 && len + 1 < sizeof out.detail) {
            // The text moves one place within its own buffer, so the areas overlap and memmove is
            // required. The extra byte in len + 1 carries the closing zero along.
            std::memmove(out.detail + 1, out.detail, len + 1);
            out.detail[0] = ' ';
        }
    }

    char noun[48];
    if (count < 2)
        std::snprintf(noun, sizeof noun, "%.40s", item->name);
    else
        plural_of(item->name, 40, noun, sizeof noun);
    const _Tmaterial *mat = item_material(item->material);
    // The words after the quantity; the quantity's article agrees with the first of them.
    char body[sizeof out.main - 40]; // room left for the quantity
    const std::size_t bs = sizeof body;

    switch (item->category) {
    case CAT_FOOD:
        if (known)
            std::snprintf(body, bs, "%s%s (%s)", status, noun, word(food_condition, item->condition));
        else
            std::snprintf(body, bs, "%s%s", status, noun);
        break;
    case CAT_SCROLL:
        if (known) {
            std::snprintf(body, bs, "%s%s of %.40s (\"%.40s\")", status, noun, item->realname, item->label);
        } else {
            int n = std::snprintf(body, bs, "%s%s%s labeled \"%.40s\"", mat ? mat->name : "", mat ? " " : "", noun,
                                  item->label);
            const _Tscroll *kind = scroll_kind(item->type);
            // Here n is the length wanted, not the length written. The player's own name or the
            // tried mark is added only if the first part fitted whole.
            if (kind && n > 0 && static_cast<std::size_t>(n) < bs) {
                if (kind->flags & SCROLL_NAMED)
                    std::snprintf(body + n, bs - n, " (\"%.40s\")", kind->called);
                else if (kind->flags & SCROLL_TRIED)
                    std::snprintf(body + n, bs - n, " {tried}");
            }
        }
        break;
    case CAT_VALUABLE:
    case CAT_SPECIAL:
        std::snprintf(body, bs, "%s%s", status, noun);
        break;
    default:
        if (mat)
            std::snprintf(body, bs, "%s %s%s %s", word(condition, item->condition), status, mat->name, noun);
        else
            std::snprintf(body, bs, "%s %s%s", word(condition, item->condition), status, noun);
        break;
    }

    // A pair takes its own wording: one gives "a pair of ...", three give "a pile of 3 pairs of
    // ...".
    const bool pair = name_is_pair(item->name, 40);
    if (count < 2)
        std::snprintf(out.main, sizeof out.main, "%s %s", pair ? "a pair of" : article_of(body), body);
    else
        std::snprintf(out.main, sizeof out.main, "a pile of %ld %s%s", count, pair ? "pairs of " : "", body);
}

// With a prefix the item becomes one message. Without one it is a list row: the name at the
// cursor, the details flush right, and the cursor left at the start of the next row.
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
    // Kept because printing may wrap the cursor, and the steps below must notice that.
    const int row = my_gety();
    // One line per item: a main text too long for what is left of the line is cut.
    const int avail = SCREEN_COLS - my_getx() + 1;
    const int dlen = static_cast<int>(std::strlen(t.detail));
    const int mlen = static_cast<int>(std::strlen(t.main));
    // Name, one blank and details must fit. From column 1 of 80 with 12 characters of details, the
    // name is cut to 80 - 12 - 1 = 67.
    if (mlen + dlen + 1 > avail)
        t.main[avail - dlen - 1 > 0 ? avail - dlen - 1 : 0] = 0;
    if (t.colour >= 0)
        my_setcolor(t.colour);
    my_addstr(t.main);
    if (t.colour >= 0)
        my_setcolor(C_WHITE);
    const int len = static_cast<int>(std::strlen(t.detail));
    // Columns count from 1: with 80 columns and 12 characters the details start at 69 and end at
    // 80.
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
    // If the output already wrapped, the cursor is on a later row and a further step would leave a
    // gap.
    if (my_gety() == row && row < SCREEN_LINES)
        my_gotoxy(1, row + 1);
}
