// The item list screen: headings per category, a letter per line, pages, a category
// filter, marks, and moving marked items into and out of containers without leaving it.
#include "items/itemlist.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "storage/directories.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "ui/viewer.h"
#include "world/state/level.h"

// Shows an inventory as a paged screen and hands back the entries chosen. inv_listitems_multi
// fills a list_screen, then alternates draw_page and read_keys until a key sets done; read_keys
// returns after a change so that the page is drawn again. Marks live in the entry array and not in
// the inventory, so a new array from another category or a transfer leaves the old marks behind.
// At the end the marked entries are copied to a new array for the caller, while cancelling or
// marking nothing gives null.
const char *const file_inventoryhelp = "inventor.hlp";
const char text_defaultinv[] = "inventory of a ";

namespace {

constexpr int PAGE_MAX = 26;
constexpr int KEY_CTRL_I = 9;
constexpr int KEY_CTRL_O = 15;
constexpr int KEY_CTRL_T = 20;
constexpr int KEY_ESC = 27;

// The state that drawing and key reading share: draw_page sets shown, from which page_entry tells
// valid letters and read_keys tells whether more entries follow.
struct list_screen {
    _Sinventory *inv;
    _playerptrlistdef *list;
    int category;
    bool multi;
    int x, y;
    int key;            // '.' for all categories, else the category's symbol
    const char *header; // owned when it is not text_defaultinv
    long first;         // the first entry on the page
    int shown;          // entries on the page
    int lastforward;    // entries the page had when it was last left forwards
    uint32_t weight;
    // Set for ground the player has no line of sight to: entries read "something", headings are
    // left out and the container keys do nothing.
    bool unseen;
    bool done, cancelled;
};

// Walks to the entry with a null node; a null list counts as 0, which lets a page be asked for
// after the list was freed.
long entries(const _playerptrlistdef *list)
{
    long n = 0;
    while (list && list[n].node)
        n++;
    return n;
}

// Gives -2 for a key that is no category's symbol, keeping it apart from -1, which stands for all
// categories.
int category_of_key(int key)
{
    for (int c = 0; c < CAT_END; c++)
        if (gategories[c].symbol == key)
            return c;
    return -2;
}

// Runs before the entry array is built, so that the array takes the nodes as piling left them.
void pile_listed(list_screen &s)
{
    if (s.x >= 0 && s.y >= 0)
        inv_pileitems_coords(s.inv);
    else
        inv_pileitems(s.inv);
}

void draw_page(list_screen &s)
{
    const int L = SCREEN_LINES;
    selectionheader(s.header, s.key);
    const long count = entries(s.list);
    // Keeps first within the list even if the list became shorter; at first == count the page is
    // simply empty.
    if (s.first > count)
        s.first = count;
    s.shown = 0;
    int lastcat = -1;
    for (long i = s.first; i < count && s.shown < PAGE_MAX; i++) {
        invnode *node = s.list[i].node;
        const int cat = node->item.category;
        // lastcat starts at -1, which no stored category equals, so each page opens with a heading
        // even in the middle of a category.
        if (!s.unseen && cat != lastcat) {
            const _Tcategory *c = item_category(cat);
            my_setcolor(C_YELLOW);
            my_printw("%s ('%c')\n", c ? c->name : "Unknown", c ? c->symbol : '?');
            lastcat = cat;
        }
        // Row L - 3 belongs to the line that selectionprompt draws. With 25 lines entries stop at
        // row 21, and one that no longer fits starts the next page. The test follows the heading
        // because the heading uses up a row too.
        if (my_gety() >= L - 3)
            break;
        my_setcolor(C_LMAGENTA);
        my_addstr(s.list[i].selected ? " +" : "  ");
        my_setcolor(C_RED);
        my_printw(" %c", 'a' + s.shown);
        my_setcolor(C_WHITE);
        my_addstr(") ");
        if (node->slot >= 0) {
            my_setcolor(C_CYAN);
            my_printw("[%s] ", equip_slotname(node->slot));
        }
        my_setcolor(C_WHITE);
        const int row = my_gety();
        if (s.unseen)
            my_addstr("something\n");
        else
            item_printinfo(&node->item, node->item.weight, node->count, nullptr);
        // Each entry has to end at the start of a new row; otherwise the next one would be printed
        // onto it and the row test above would not advance.
        if (my_gety() == row || my_getx() != 1)
            my_gotoxy(1, row + 1);
        s.shown++;
    }
    if (s.shown == 0) {
        my_setcolor(C_WHITE);
        my_gotoxy(1, 4);
        my_addstr("..Nothing...\n");
    }
    // The prompt draws the lower line, so the "[...more]" mark that sits on that line has to be
    // written after it.
    selectionprompt(s.weight);
    my_setcolor(C_LGREEN);
    if (s.first > 0)
        my_puts(1, 2, "[...more]");
    if (s.first + s.shown < count)
        my_puts(1, L - 3, "[...more]");
    my_setcolor(C_WHITE);
    my_refresh();
}

// Needed after a transfer, because s.list may still point at nodes that went to another inventory.
// The current key is used again, so the category filter survives, while the page goes back to the
// start.
void rebuild(list_screen &s)
{
    pile_listed(s);
    _playerptrlistdef *fresh = inv_list_changecategory(s.inv, s.list, s.key, s.x, s.y);
    if (!fresh) {
        // The old list may point at moved nodes: it must not be shown again.
        inv_freemultilist(&s.list);
        // Ends the screen as cancelled, so inv_listitems_multi returns null and builds nothing
        // from the freed list.
        s.done = s.cancelled = true;
        return;
    }
    s.list = fresh;
    s.weight = iar_cw(s.list);
    s.first = 0;
    s.lastforward = 0;
}

// Uses the two bottom rows and swallows the key that dismisses it, so that key does not also act
// on the list.
void wait_note(const char *text)
{
    const int L = SCREEN_LINES;
    clearline(L - 1);
    my_setcolor(C_LRED);
    my_puts(1, L - 1, text);
    clearline(L);
    my_setcolor(C_LWHITE_BLINK);
    my_puts(1, L, "[Press a key]");
    my_setcolor(C_WHITE);
    my_refresh();
    my_getch();
}

// Only shows the question; the caller reads the key itself.
void ask(const char *question)
{
    const int L = SCREEN_LINES;
    for (int r = L - 2; r <= L; r++)
        clearline(r);
    my_setcolor(C_LYELLOW);
    my_puts(1, L - 1, question);
    my_setcolor(C_WHITE);
    my_refresh();
}

// The entry of the page a letter picks, or -1.
long page_entry(const list_screen &s, int key)
{
    // Both cases of a letter pick the same entry. On a page that starts at entry 26 and shows 20,
    // 'c' and 'C' give 28, while 'u' is one past the last letter and gives -1.
    const int k = std::tolower(key);
    if (k < 'a' || k >= 'a' + s.shown)
        return -1;
    return s.first + (k - 'a');
}

// Its question or note covers the list's prompt, so the page is drawn again afterwards.
void put_into_container(list_screen &s)
{
    const int L = SCREEN_LINES;
    for (int r = L - 2; r <= L; r++)
        clearline(r);
    // The marks are copied before the container is picked, and the copy has to be freed on each
    // way out below.
    _playerptrlistdef *marked = inv_buildmultilist(s.list);
    if (!marked) {
        wait_note("No items selected for transfer.");
        return;
    }
    ask("Move selected items, select a container [press item letter]?");
    const long pick = page_entry(s, my_getch());
    if (pick < 0) {
        inv_freemultilist(&marked);
        return;
    }
    invnode *box = s.list[pick].node;
    if (!box->item.contents) {
        inv_freemultilist(&marked);
        wait_note("That item can't contain anything.");
        s.first = 0;
        return;
    }
    // A marked entry that cannot move gets a note and is skipped; the others still go in. The test
    // against box keeps a container out of its own contents.
    for (long k = 0; marked[k].node; k++) {
        invnode *node = marked[k].node;
        if (node == box) {
            wait_note("Can't store container inside itself. [KEY]");
        } else if (node->slot >= 0) {
            wait_note("Can't move equipped items. [KEY]");
        } else {
            inv_transfer2inv(c_level, s.inv, nullptr, box->item.contents, node, -1, 0, 0);
        }
    }
    inv_freemultilist(&marked);
    rebuild(s);
}

// Its question or note covers the list's prompt, so the page is drawn again afterwards.
void take_from_container(list_screen &s)
{
    ask("Open which container [press item letter]?");
    const long pick = page_entry(s, my_getch());
    if (pick < 0)
        return;
    invnode *box = s.list[pick].node;
    _Sinventory *contents = box->item.contents;
    if (!contents) {
        wait_note("It doesn't contain anything.");
        return;
    }
    char title[64];
    std::snprintf(title, sizeof title, "%s%.40s", text_defaultinv, box->item.name);
    // Runs a second list screen inside this one, with its own list_screen and the same category,
    // so containers can be opened within containers.
    _playerptrlistdef *chosen = inv_listitems_multi(contents, title, s.category, true, -1, -1);
    // Remembered now, because chosen is given up before the answer is needed. When nothing was
    // chosen the outer list is kept together with its marks.
    const bool any = chosen != nullptr;
    for (long k = 0; chosen && chosen[k].node; k++)
        inv_transfer2inv(c_level, contents, nullptr, s.inv, chosen[k].node, -1, box->x, box->y);
    inv_freemultilist(&chosen);
    if (any)
        rebuild(s);
    s.first = 0;
}

// Keeps the size of the page being left, since headings and long entries make pages differ.
// Leaving entry 0 with 20 shown moves to 20, and paging back then subtracts the same 20.
void step_forward(list_screen &s, long by)
{
    s.lastforward = s.shown;
    s.first += by;
}

void step_back(list_screen &s, long by)
{
    s.first = s.first > by ? s.first - by : 0;
}

// Reads keys until one changes what is shown or ends the list.
void read_keys(list_screen &s)
{
    for (;;) {
        const int key = my_getch();
        const long count = entries(s.list);
        // Category symbols work only when the list was opened for all categories, and they are
        // tested ahead of the other keys. If the new list cannot be built, the old one stays and
        // the key is tried against the meanings below.
        if (s.category < 0 && (key == '.' || category_of_key(key) >= 0)) {
            if (_playerptrlistdef *fresh = inv_list_changecategory(s.inv, s.list, key, s.x, s.y)) {
                s.list = fresh;
                s.key = key;
                s.weight = iar_cw(s.list);
                s.first = 0;
                s.lastforward = 0;
                return;
            }
        }
        if (key == KEY_CTRL_I && chdir_tohelpdir()) {
            viewfile(file_inventoryhelp);
            return;
        }
        if (is_enter_key(key)) {
            s.done = true;
            return;
        }
        // Cancelling drops the marks too: the caller gets null even if entries were marked.
        if (key == ' ' || key == KEY_ESC) {
            s.done = s.cancelled = true;
            return;
        }
        if (key >= 'a' && key <= 'z') {
            const long e = page_entry(s, key);
            if (e >= 0) {
                // Set rather than toggled, so a small letter on an already marked entry still
                // chooses it. Entries marked earlier are returned along with it.
                s.list[e].selected = 1;
                s.done = true;
                return;
            }
            continue;
        }
        if (key >= 'A' && key <= 'Z') {
            const long e = page_entry(s, key);
            if (e >= 0) {
                // A capital toggles the mark and stays in the list when several may be chosen; for
                // a single choice it ends the list.
                s.list[e].selected = !s.list[e].selected;
                if (!s.multi)
                    s.done = true;
                return;
            }
            continue;
        }
        if (key == KEY_CTRL_T && !s.unseen) {
            put_into_container(s);
            return;
        }
        if (key == KEY_CTRL_O && !s.unseen) {
            take_from_container(s);
            return;
        }
        const bool more = s.first + s.shown < count;
        if ((key == '3' || key == MKEY_NPAGE) && more) {
            step_forward(s, s.shown);
            return;
        }
        if ((key == '2' || key == MKEY_DOWN) && more) {
            step_forward(s, 1);
            return;
        }
        if (key == '9' || key == MKEY_PPAGE) {
            step_back(s, s.lastforward);
            return;
        }
        if (key == '8' || key == MKEY_UP) {
            step_back(s, 1);
            return;
        }
    }
}

} // namespace

// Sums weight times count in 64 bits and stops at 0xFFFFFFFF instead of wrapping. Four items of
// 250 and one of 1200 give 2200, which selectionprompt shows as 2.20kg.
uint32_t iar_cw(const _playerptrlistdef *list)
{
    uint64_t total = 0;
    for (long k = 0; list && list[k].node; k++)
        total += static_cast<uint64_t>(item_calcweight(&list[k].node->item)) * list[k].node->count;
    return total > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(total);
}

// The copy borrows the nodes, which still belong to their inventory; the caller frees just the
// array. Null means that nothing was marked or that memory ran out.
_playerptrlistdef *inv_buildmultilist(const _playerptrlistdef *list)
{
    long marked = 0;
    for (long k = 0; list && list[k].node; k++)
        marked += list[k].selected != 0;
    if (marked == 0)
        return nullptr;
    // One entry more than the marks, and zeroed, so the last one has the null node that ends the
    // list.
    _playerptrlistdef *out = new (std::nothrow) _playerptrlistdef[marked + 1]();
    if (!out)
        return nullptr;
    long n = 0;
    for (long k = 0; list[k].node; k++)
        if (list[k].selected)
            out[n++] = {list[k].node, 0};
    return out;
}

// Frees the old list only once the new one exists. On null the caller still owns the list it
// passed in; on success it must use the result in its place.
_playerptrlistdef *inv_list_changecategory(_Sinventory *inv, _playerptrlistdef *list, int key, int x, int y)
{
    int selection;
    if (key == '.')
        selection = -1;
    else if ((selection = category_of_key(key)) < 0)
        return nullptr;
    _playerptrlistdef *fresh = inv_builditemarray(inv, selection, x, y);
    if (fresh && list)
        inv_freemultilist(&list);
    return fresh;
}

void selectionheader(const char *title, int key)
{
    const int W = SCREEN_COLS;
    // Erased, not cleared: the page's own refresh repaints only what changed.
    my_setcolor(C_WHITE);
    my_gotoxy(1, 1);
    my_clr2bot();
    my_setcolor(C_LWHITE);
    my_cputs(1, title ? title : "");
    my_setcolor(C_GRAY);
    drawline(2, '=');
    my_setcolor(C_WHITE);
    if (key == '.') {
        my_puts(W - 15, 2, "[ all items ]");
    } else {
        const int c = category_of_key(key);
        const char *name = c >= 0 ? gategories[c].name : "";
        char text[64];
        std::snprintf(text, sizeof text, "[ %s ]", name);
        // The brackets and blanks add four characters to the name, so a longer name starts further
        // left: with 80 columns a five-letter name starts at column 71 and ends at 79.
        my_puts(W - static_cast<int>(std::strlen(name)) - 4, 2, text);
    }
    // draw_page prints its rows from wherever the cursor is left here.
    my_gotoxy(1, 3);
}

void selectionprompt(uint32_t weight)
{
    const int L = SCREEN_LINES;
    my_setcolor(C_GRAY);
    drawline(L - 3, '=');
    if (weight != 0) {
        char text[48];
        std::snprintf(text, sizeof text, "[ Total of %4.2fkg ]", weight / 1000.0);
        my_setcolor(C_YELLOW);
        my_puts(55, L - 3, text);
    }
    char symbols[CAT_END + 1];
    for (int c = 0; c < CAT_END; c++)
        symbols[c] = gategories[c].symbol;
    symbols[CAT_END] = 0;
    char text[96];
    std::snprintf(text, sizeof text, "Select item group with [ %s or . for all ]", symbols);
    clearline(L - 2);
    my_setcolor(C_WHITE);
    my_cputs(L - 2, text);
    clearline(L - 1);
    clearline(L);
    my_setcolor(C_GREEN);
    my_cputs(L, "To get help with this screen, press CTRL+I.");
    my_setcolor(C_WHITE);
}

_playerptrlistdef *inv_listitems_multi(_Sinventory *inv, const char *title, int category, bool multi, int x, int y)
{
    if (!inv) {
        msg.newmsg("Error: Tried to access NULL inventory!", C_LRED_BLINK);
        return nullptr;
    }
    // A category beyond the table becomes -1, because it is used as an index into gategories just
    // below.
    if (category >= CAT_END)
        category = -1;
    list_screen s{};
    s.inv = inv;
    s.category = category;
    s.multi = multi;
    s.x = x;
    s.y = y;
    s.key = category < 0 ? '.' : gategories[category].symbol;
    pile_listed(s);
    s.list = inv_builditemarray(inv, category, x, y);
    if (!s.list)
        return nullptr;
    s.weight = iar_cw(s.list);

    const char *suffix = nullptr;
    // The source is recognised by the address of its list, so contents of a container get no
    // suffix and are not hidden.
    if (inv == &player.inv) {
        suffix = " (Backpack)";
    } else if (c_level && inv == &c_level->items) {
        suffix = " (Ground)";
        s.unseen = !player_has_los(c_level, x, y);
    }
    const std::size_t size = my_strlen(title) + my_strlen(suffix) + 1;
    char *header = new (std::nothrow) char[size];
    if (header) {
        my_strcpy(header, title ? title : "", size);
        my_strcat(header, suffix ? suffix : "", size);
        s.header = header;
    } else {
        // Without memory the title falls back to the constant text. The delete at the end goes
        // through the local header, which is then null, so the constant is not freed.
        s.header = text_defaultinv;
    }

    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    while (!s.done) {
        draw_page(s);
        read_keys(s);
    }
    // The result has to be built before s.list is freed, because the marks are read from it.
    _playerptrlistdef *result = s.cancelled ? nullptr : inv_buildmultilist(s.list);
    inv_freemultilist(&s.list);
    delete[] header;
    return result;
}

// Returns a node that still belongs to inv, or null if the list was cancelled. If more were
// marked, the first in list order counts.
invnode *inv_listitems(_Sinventory *inv, const char *title, int category, int x, int y)
{
    _playerptrlistdef *result = inv_listitems_multi(inv, title, category, false, x, y);
    invnode *node = result ? result[0].node : nullptr;
    inv_freemultilist(&result);
    return node;
}

// Asks only when both places hold something of the category. With 0 in the pack and 3 on the
// square the ground is returned at once; with 0 in both the result is null.
_Sinventory *inv_selectsource(_Sinventory *pack, _Sinventory *ground, int x, int y, int category)
{
    if (!pack)
        return ground;
    if (!ground)
        return pack;
    const long inpack = inv_countitems(pack, category, -1, -1, true);
    const long onground = inv_countitems(ground, category, x, y, true);
    if (inpack == 0)
        return onground ? ground : nullptr;
    if (onground == 0)
        return pack;
    return confirm_yn("Do you want to browse the ground (y) or your inventory (n)", true, true) ? ground : pack;
}

// Marks have no effect here, but items moved into or out of containers while the list was open
// stay moved.
void player_showinv()
{
    _playerptrlistdef *result = inv_listitems_multi(&player.inv, "Items in your backpack", -1, true, -1, -1);
    inv_freemultilist(&result);
}
