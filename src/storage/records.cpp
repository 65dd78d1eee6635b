/*
 * Moves inventories, creatures and game-wide state into and out of a record stream. The list
 * savers add one record for each element and stop with false at the first failure, leaving what
 * they had already added. The list loaders run after the caller has taken the record's header:
 * they decode into a local copy, get a node from the list's own module and lay the copy over it,
 * keeping its link. Inventories nest, so their block is written and read recursively. Globals,
 * scroll kinds and visits go straight into the game's tables.
 */
#include "storage/records.h"

#include <cstdio>
#include <cstring>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "core/base/record_codec.h"
#include "core/base/record_fields.h"
#include "creatures/state/conditions.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/path.h"
#include "creatures/state/quest_log.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "items/state/inventory_walk.h"
#include "items/state/scrolls.h"
#include "player/state/skills.h"
#include "storage/knowledge_fields.h"
#include "time/gametime.h"
#include "time/weather.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "world/state/level.h"

namespace {

// The globals record: the game's flag word.
struct globals_record {
    uint32_t flags;
};
constexpr std::size_t GLOBALS_RECORD_SIZE = 4;

// One field list serves both writing and reading, so the two cannot drift apart.
template <class Io> void fields(Io &io, io_rec<Io, globals_record> &g)
{
    io.u32(g.flags);
}

// A bag with a coin in it, then a sword, is stored as INVSTART, bag, INVSTART, coin, INVEND,
// sword, INVEND. `path` holds the containers now open, which is how a loop is noticed.
bool put_block(const _Sinventory *inv, rec_stream &out, inv_path &path)
{
    if (!inv->first)
        return true;
    // A container inside itself (or absurdly deep) is stored as an empty one.
    if (!path.enter(inv))
        return true;
    rec_add(out, REC_INVSTART, 0);
    bool ok = true;
    for (const invnode *node = inv->first; node && ok; node = node->next) {
        ok = encode_invnode(*node, rec_add(out, REC_INVNODE, INVNODE_SIZE), INVNODE_SIZE);
        // The contents must come straight after their container: the reader gives a nested block
        // to the node just before it. An empty container adds nothing here.
        if (ok && node->item.category == CAT_CONTAINER && node->item.contents)
            ok = put_block(node->item.contents, out, path);
    }
    // Reached after a failure too, so that each enter of `path` is matched by its leave.
    rec_add(out, REC_INVEND, 0);
    path.leave();
    return ok;
}

} // namespace

// A null inventory is a failure, while an empty one succeeds without a record.
bool save_inventory(const _Sinventory *inv, rec_stream &out)
{
    if (!inv)
        return false;
    inv_path path;
    return put_block(inv, out, path);
}

// `depth` is 0 for the outermost block and grows by one for each nested one, so 32 levels are read
// and the next is refused. On false the nodes read so far stay in the inventory.
bool load_inventory(_Sinventory *inv, rec_source &in, int depth)
{
    if (depth >= RECORD_MAXNESTING) {
        my_printw("Containers nested too deep in the inventory!\n");
        return false;
    }
    _Sinventory *contents = nullptr; // the target of a nested block
    // The nodes come back in their stored order: each is made at the front, as every new
    // node is, and moved to the end.
    invnode **tail = inv ? &inv->first : nullptr;
    while (tail && *tail)
        tail = &(*tail)->next;
    for (;;) {
        switch (const uint16_t type = rec_next(in)) {
        case REC_INVNODE: {
            const uint8_t *image = rec_take(in, INVNODE_SIZE);
            if (!image)
                return false;
            invnode stored;
            if (!decode_invnode(image, INVNODE_SIZE, stored))
                return false;
            // Cleared for each node, so that a block behind something other than a container is
            // read and dropped and does not land in an earlier container.
            contents = nullptr;
            // The node was still taken and decoded, which keeps the stream in step while a block
            // is being dropped.
            if (!inv)
                break;
            invnode *node = inv_inititem(inv);
            if (!node) {
                my_printw("Inventory iteminit failed!\n");
                return false;
            }
            // Unhooks the new node from the front before it is linked at the tail. In an empty
            // inventory both are the same link: it becomes null here and then the node.
            inv->first = node->next;
            stored.next = nullptr;
            *node = stored;
            *tail = node;
            tail = &node->next;
            // Contents are never taken from the stored node; a container gets fresh ones just
            // below, and the nested block fills them.
            node->item.contents = nullptr;
            if (node->item.category == CAT_CONTAINER) {
                if (!container_init(&node->item))
                    return false;
                contents = node->item.contents;
            }
            if (CONFIGVARS.DEBUGMODE)
                my_printw("Loaded item %s.\n", node->item.name);
            break;
        }
        case REC_INVSTART:
            // With null `contents` the whole nested block is read and dropped, deeper blocks
            // included.
            if (!load_inventory(contents, in, depth + 1))
                return false;
            contents = nullptr;
            break;
        case REC_INVEND:
            // Nested blocks have returned by now, so inner inventories are weighed before the one
            // that holds them.
            if (inv)
                inv_calcweight(inv);
            return true;
        case REC_READERROR: my_printw("Error while loading the header!\n"); return false;
        case REC_END: my_printw("Unexpected end of file while loading inventories.\n"); return false;
        default: (void)type; break; // other records inside a block are passed over
        }
    }
}

// Slots that no node claims are left as they were, and when two nodes claim the same slot the
// later one gets it.
void set_equipmentptrs(_Sinventory *inv, _Tequipslot *slots)
{
    if (!inv)
        return;
    for (invnode *node = inv->first; node; node = node->next) {
        // The cast turns a negative slot into a large number (-1 becomes 65535), so one comparison
        // refuses both ends of the range.
        if (!slots || static_cast<uint16_t>(node->slot) >= EQUIP_SLOTS)
            node->slot = -1;
        else
            slots[node->slot].item = node;
    }
}

// An empty list writes nothing and succeeds. The same holds for the quests, conditions and paths
// below.
bool save_skills(const _skillnode *list, rec_stream &out)
{
    for (const _skillnode *s = list; s; s = s->next)
        if (!skillnode_encode(*s, rec_add(out, REC_SKILL, SKILLNODE_RECORD_SIZE), SKILLNODE_RECORD_SIZE))
            return false;
    return true;
}

bool load_skill(_skillnode **list, rec_source &in)
{
    const uint8_t *image = rec_take(in, SKILLNODE_RECORD_SIZE);
    _skillnode stored;
    if (!list || !image || !skillnode_decode(image, SKILLNODE_RECORD_SIZE, stored))
        return false;
    // The level given here is only a placeholder: the stored record replaces it a few lines down.
    _skillnode *node = skill_addnew(list, stored.group, stored.number, 1);
    if (!node)
        return false;
    // The assignment replaces the whole node, link included. Without this line the rest of the
    // list would be lost.
    stored.next = node->next;
    *node = stored;
    return true;
}

bool save_questlist(const _questlist *list, rec_stream &out)
{
    for (const _questlist *q = list; q; q = q->next)
        if (!questnode_encode(*q, rec_add(out, REC_QUEST, QUEST_RECORD_SIZE), QUEST_RECORD_SIZE))
            return false;
    return true;
}

bool load_quest(_questlist **list, rec_source &in)
{
    const uint8_t *image = rec_take(in, QUEST_RECORD_SIZE);
    _questlist stored;
    if (!list || !image || !questnode_decode(image, QUEST_RECORD_SIZE, stored))
        return false;
    // Appending, not inserting at the front, is what keeps the stored order.
    _questlist *node = quest_appendnode(list);
    if (!node)
        return false;
    stored.next = node->next;
    *node = stored;
    return true;
}

bool save_conditions(const _condlist *list, rec_stream &out)
{
    for (const _condlist *c = list; c; c = c->next) {
        rec_writer w = rec_writer_on(rec_add(out, REC_CONDITION, CONDITION_RECORD_SIZE), CONDITION_RECORD_SIZE);
        cond_put(w, *c);
        // One test after all the fields is enough to show whether the record was filled.
        if (!rec_complete(w))
            return false;
    }
    return true;
}

bool load_condition(_condlist **list, rec_source &in)
{
    const uint8_t *image = rec_take(in, CONDITION_RECORD_SIZE);
    if (!list || !image)
        return false;
    rec_reader r = rec_reader_on(image, CONDITION_RECORD_SIZE);
    _condlist stored;
    cond_get(r, stored);
    // The stored bytes replace the node's whole: a second record of the same kind must not
    // add its time to the first one's (which could run past the counter's range).
    _condlist *node = cond_add(list, stored.type, 0);
    if (!rec_complete(r) || !node)
        return false;
    // cond_add may hand back a node in the middle of the list, so its link has to survive the
    // copy.
    stored.next = node->next;
    *node = stored;
    return true;
}

// Only the coordinates are stored; the links are made anew on loading.
bool save_pathlist(const _pathnode *list, rec_stream &out)
{
    for (const _pathnode *p = list; p; p = p->next) {
        rec_writer w = rec_writer_on(rec_add(out, REC_PATHNODE, COORD_RECORD_SIZE), COORD_RECORD_SIZE);
        coord_put(w, p->pos);
        if (!rec_complete(w))
            return false;
    }
    return true;
}

bool load_pathnode(_pathnode **&tail, rec_source &in)
{
    const uint8_t *image = rec_take(in, COORD_RECORD_SIZE);
    if (!tail || !image)
        return false;
    rec_reader r = rec_reader_on(image, COORD_RECORD_SIZE);
    const _coord c = coord_get(r);
    _pathnode *node = path_insertend(tail, c);
    if (!node)
        return false;
    // Moved on only after success. The next record is then linked behind this one without walking
    // the path again.
    tail = &node->next;
    // A debugging aid: in play it would scroll the screen at every level change.
    if (CONFIGVARS.DEBUGMODE)
        my_printw("Path c%d,%d\n", c.x, c.y);
    return true;
}

// Each creature's record comes first, then its inventory, skills, conditions and path. Empty lists
// leave no trace, so whatever follows belongs to this creature until the next creature's record.
bool save_monsters(const level_type *level, rec_stream &out)
{
    if (!level)
        return false;
    for (const _levmonster *m = level->monsters; m; m = m->next) {
        if (!levmonster_encode_saved(*m, rec_add(out, REC_MONSTER, LEVMONSTER_RECORD_SIZE),
                                     LEVMONSTER_RECORD_SIZE))
            return false;
        if (!save_inventory(&m->inv, out)) {
            msg.newmsg("Failed to save monster inventory!", C_LRED_BLINK);
            return false;
        }
        if (!save_skills(m->skills, out)) {
            msg.newmsg("Failed to save monster skills!", C_LRED_BLINK);
            return false;
        }
        if (!save_conditions(m->conds, out)) {
            msg.newmsg("Failed to save monster conditions!", C_LRED_BLINK);
            return false;
        }
        if (!save_pathlist(m->path, out)) {
            msg.newmsg("Failed to save monsters walkpath!", C_LRED_BLINK);
            return false;
        }
    }
    return true;
}

// Reads the creature's own record only; its inventory and lists follow as separate records, which
// the caller has to load into the node returned.
_levmonster *load_monster(level_type *level, rec_source &in)
{
    const uint8_t *image = rec_take(in, LEVMONSTER_RECORD_SIZE);
    if (!level || !image)
        return nullptr;
    _levmonster stored;
    if (!levmonster_decode(image, LEVMONSTER_RECORD_SIZE, stored))
        return nullptr;
    const char *name = monster_takename(stored.info);
    // Row and column 0 are refused as well: on a level 80 wide, x may be 1 to 79.
    if (stored.x <= 0 || stored.x >= level->sizex || stored.y <= 0 || stored.y >= level->sizey) {
        my_printw("Loaded monster is beyond level limits!\n\t%s at X:%d Y:%d (skipping)", name, stored.x,
                  stored.y);
        return nullptr;
    }
    if (CONFIGVARS.DEBUGMODE)
        my_printw("Loaded monster %s at coords %d,%d. (max is %d,%d)\n", name, stored.x, stored.y,
                  level->sizex - 1, level->sizey - 1);
    // Made only after every check, so a refused record leaves no blank creature on the level.
    _levmonster *m = monster_initnode(level);
    if (!m)
        return nullptr;
    // The decoder left every pointer of the image null; the node keeps its place in the list.
    stored.next = m->next;
    *m = stored;
    return m;
}

bool save_globals(rec_stream &out)
{
    return rec_encode(globals_record{GD}, rec_add(out, REC_GLOBALS, GLOBALS_RECORD_SIZE), GLOBALS_RECORD_SIZE);
}

bool load_globals(rec_source &in)
{
    // Decoded aside, so that a failed read leaves the game's flags untouched.
    globals_record g{};
    if (!rec_decode(rec_take(in, GLOBALS_RECORD_SIZE), GLOBALS_RECORD_SIZE, g))
        return false;
    GD = g.flags;
    return true;
}

// The caller picks the record type, so several calendars can share one layout. Loading needs no
// type, because the header that names it has been taken already.
bool save_gametime(const Gametime &t, uint16_t type, rec_stream &out)
{
    return t.encode(rec_add(out, type, GAMETIME_STOREDSIZE));
}

bool load_gametime(Gametime &t, rec_source &in)
{
    const uint8_t *image = rec_take(in, GAMETIME_STOREDSIZE);
    return image && t.decode(image);
}

bool save_weather(const Weather &w, rec_stream &out)
{
    // Writer and reader must name the same size, two blocks, or the loader takes the wrong number
    // of bytes.
    return w.encode(rec_add(out, REC_WEATHER, 2 * WEATHER_BLOCKSIZE));
}

bool load_weather(Weather &w, rec_source &in)
{
    const uint8_t *image = rec_take(in, 2 * WEATHER_BLOCKSIZE);
    return image && w.decode(image);
}

// The copies below take their length from the destination. Were the sizes to differ, one direction
// would read past the end of its source.
static_assert(sizeof scrollkind_record::label == sizeof _Tscroll::label &&
              sizeof scrollkind_record::called == sizeof _Tscroll::called);

bool save_scrollkinds(rec_stream &out)
{
    // Stops at the first kind without a name, so named kinds must stand together from SCR_BLANK
    // on.
    for (uint16_t k = SCR_BLANK; k < SCR_END && list_scroll[k].name; k++) {
        scrollkind_record r{};
        r.kind = k;
        std::memcpy(r.label, list_scroll[k].label, sizeof r.label);
        std::memcpy(r.called, list_scroll[k].called, sizeof r.called);
        r.flags = list_scroll[k].flags;
        if (!rec_encode(r, rec_add(out, REC_SCROLLKIND, SCROLLKIND_RECORD_SIZE), SCROLLKIND_RECORD_SIZE))
            return false;
    }
    return true;
}

bool load_scrollkind(rec_source &in)
{
    scrollkind_record r{};
    if (!rec_decode(rec_take(in, SCROLLKIND_RECORD_SIZE), SCROLLKIND_RECORD_SIZE, r))
        return false;
    // Kinds below SCR_BLANK are never saved, so a record naming one is refused before the lookup.
    _Tscroll *kind = r.kind >= SCR_BLANK ? scroll_kind(r.kind) : nullptr;
    if (!kind || !kind->name)
        return false;
    std::memcpy(kind->label, r.label, sizeof kind->label);
    std::memcpy(kind->called, r.called, sizeof kind->called);
    // Only the learnt bits come from the record; all others keep the value in the game's own
    // table.
    kind->flags = (kind->flags & ~SCROLL_LEARNT) | (r.flags & SCROLL_LEARNT);
    return true;
}

namespace {

// Each dungeon number once, at its first entrance.
bool first_of_its_number(std::size_t entrance)
{
    for (std::size_t k = 0; k < entrance; k++)
        if (dungeonlist[k].dungeon == dungeonlist[entrance].dungeon)
            return false;
    return true;
}

// A dungeon counts as visited when any one of its entrances carries the flag.
bool visited(int16_t dungeon)
{
    for (std::size_t k = 0; k < ENTRANCE_END && dungeonlist[k].name; k++)
        if (dungeonlist[k].dungeon == dungeon && (dungeonlist[k].flags & DLEV_VISITED))
            return true;
    return false;
}

} // namespace

bool save_visits(rec_stream &out)
{
    for (std::size_t k = 0; k < ENTRANCE_END && dungeonlist[k].name; k++) {
        if (!first_of_its_number(k))
            continue;
        const int16_t number = dungeonlist[k].dungeon;
        if (visited(number) && !rec_encode(dungeonvisit_record{number},
                                           rec_add(out, REC_DUNGEONVISIT, DUNGEONVISIT_RECORD_SIZE),
                                           DUNGEONVISIT_RECORD_SIZE))
            return false;
        // The levels are looked at whether or not the dungeon itself was marked. A dungeon without
        // a chain is passed over.
        for (const _dungeonleveldef *d = dungeon_chain(number); d && d->name; d++)
            if ((d->flags & DLEV_VISITED) &&
                !rec_encode(levelvisit_record{number, d->level}, rec_add(out, REC_LEVELVISIT, LEVELVISIT_RECORD_SIZE),
                            LEVELVISIT_RECORD_SIZE))
                return false;
    }
    return true;
}

bool load_dungeonvisit(rec_source &in)
{
    dungeonvisit_record r{};
    if (!rec_decode(rec_take(in, DUNGEONVISIT_RECORD_SIZE), DUNGEONVISIT_RECORD_SIZE, r))
        return false;
    bool known = false;
    // Goes on after a match, so that every entrance to the dungeon is marked although the file
    // holds its number once.
    for (std::size_t k = 0; k < ENTRANCE_END && dungeonlist[k].name; k++)
        if (dungeonlist[k].dungeon == r.dungeon) {
            dungeonlist[k].flags |= DLEV_VISITED;
            known = true;
        }
    return known;
}

// Only sets the flag and never clears one, so levels visited before the load stay marked unless
// the caller resets the table first.
bool load_levelvisit(rec_source &in)
{
    levelvisit_record r{};
    if (!rec_decode(rec_take(in, LEVELVISIT_RECORD_SIZE), LEVELVISIT_RECORD_SIZE, r))
        return false;
    for (_dungeonleveldef *d = dungeon_chain(r.dungeon); d && d->name; d++)
        if (d->level == r.level) {
            d->flags |= DLEV_VISITED;
            return true;
        }
    return false;
}
