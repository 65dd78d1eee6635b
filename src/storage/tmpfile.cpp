#include "storage/tmpfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/record_codec.h"
#include "core/base/table.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "items/state/inventory.h"
#include "items/state/scrolls.h"
#include "player/state/player.h"
#include "storage/directories.h"
#include "storage/levelfile.h"
#include "storage/lzw.h"
#include "storage/records.h"
#include "time/gametime.h"
#include "time/weather.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/state/level.h"

namespace {

// No stored file of the game comes near this; a larger one is not read into memory.
constexpr std::size_t TMPFILE_MAXSIZE = 64u << 20;

// Replaces `name` whole: a crash leaves the old file or the new one.
file_write write_whole(const char *name, const std::vector<uint8_t> &bytes)
{
    // Ends in ".tmp": the cleaning at the next start removes what a crash left.
    const std::string temp = std::string(name) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return FILEW_CANTCREATE;
    bool ok = rec_writeall(fd, bytes.data(), bytes.size());
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), name) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok ? FILEW_SAVED : FILEW_FAILED;
}

// Whom the next inventory, condition or skill record belongs to. These records do not name their
// owner; it is the last level, creature or player record before them.
enum record_owner { OWNER_LEVEL, OWNER_PLAYER, OWNER_CREATURE };

struct reader_state {
    level_type *level;
    record_owner owner = OWNER_LEVEL;
    _levmonster *creature = nullptr; // the last creature read
    _pathnode **pathtail = nullptr;  // where its next path node goes
    int creatures = 0;
    int errors = 0;
};

// Counts an error and shows its text, if it has one: false, to end the reading.
bool fail(reader_state &st, const char *text)
{
    st.errors++;
    if (text)
        my_printw("%s", text);
    return false;
}

// The level description of the player's dungeon and level number: the chain is searched
// from its top, since an entrance may lead into the middle of it.
bool set_dungeonptr(playerinfo &p)
{
    p.dlevdef = nullptr;
    if (p.dungeon < 0 || p.dungeon >= num_dungeons || p.dungeon >= static_cast<int16_t>(ENTRANCE_END)) {
        my_printw("Illegal dungeon number %d\n", p.dungeon);
        return false;
    }
    _dungeonleveldef *top = dungeon_chaintop(dungeonlist[static_cast<std::size_t>(p.dungeon)].entry);
    for (_dungeonleveldef *d = top; d && d->name; d++)
        if (d->level == p.dlevel) {
            p.dlevdef = d;
            return true;
        }
    my_printw("Illegal dungeon number %d\n", p.dungeon);
    return false;
}

bool load_player(rec_source &in)
{
    const uint8_t *image = rec_take(in, PLAYERINFO_RECORD_SIZE);
    // Decodes straight into the global player, so after a failure the player may no longer be what
    // it was; dispatch() has freed its lists before calling this.
    if (!image || !playerinfo_decode(image, PLAYERINFO_RECORD_SIZE, player))
        return false;
    // The decoder left every list and pointer empty: their records follow.
    player.dlevdef = nullptr;
    inv_init(&player.inv, nullptr); // the slots keep their stored state; their items come back below
    return set_dungeonptr(player);
}

// One reader per record type, called after the record's header; false stops the reading.

bool read_level(reader_state &st, rec_source &in)
{
    if (!load_leveldata(st.level, in))
        return fail(st, "FATAL! Level structure loading failed!\n");
    // The creatures read so far went with the old level.
    st.owner = OWNER_LEVEL;
    st.creature = nullptr;
    st.pathtail = nullptr;
    st.creatures = 0;
    return true;
}

bool read_monster(reader_state &st, rec_source &in)
{
    _levmonster *m = load_monster(st.level, in);
    if (!m)
        return fail(st, "Monster loading failed!\n");
    st.owner = OWNER_CREATURE;
    st.creature = m;
    st.pathtail = &m->path;
    st.creatures++;
    return true;
}

bool read_player(reader_state &st, rec_source &in)
{
    freeall_player();
    // What the running game learnt goes with its player; the records after this one bring
    // back what the stored player had learnt (a save of an older game has none of them).
    scroll_forgetkinds();
    dungeon_forgetvisits();
    if (!load_player(in))
        return fail(st, "Player loading failed!\n");
    st.owner = OWNER_PLAYER;
    return true;
}

// A block of items: the player's, the last creature's or the level's floor.
bool read_inventory(reader_state &st, rec_source &in)
{
    if (st.owner == OWNER_PLAYER) {
        if (!load_inventory(&player.inv, in))
            return fail(st, "Failed to load player inventory!\n");
        set_equipmentptrs(&player.inv, player.equip);
    } else if (st.creature) {
        if (!load_inventory(&st.creature->inv, in))
            return fail(st, "Failed to load monster inventory!\n");
        set_equipmentptrs(&st.creature->inv, st.creature->equip);
    } else {
        if (!load_inventory(&st.level->items, in))
            return fail(st, "Failed to load level inventory!\n");
        set_equipmentptrs(&st.level->items, nullptr);
    }
    return true;
}

bool read_condition(reader_state &st, rec_source &in)
{
    if (st.owner == OWNER_PLAYER) {
        if (!load_condition(&player.conditions, in))
            return fail(st, "FATAL! Player condition structure loading failed!\n");
    } else if (st.creature) {
        if (!load_condition(&st.creature->conds, in))
            return fail(st, "FATAL! Monster condition structure loading failed!\n");
    } else {
        return fail(st, nullptr);
    }
    return true;
}

bool read_quest(reader_state &st, rec_source &in)
{
    return load_quest(&player.quests, in) || fail(st, "FATAL! Player quest loading failed!\n");
}

bool read_skill(reader_state &st, rec_source &in)
{
    _skillnode **list = st.owner == OWNER_PLAYER ? &player.skills
                        : st.creature             ? &st.creature->skills
                                                  : nullptr;
    if (!list)
        return fail(st, nullptr);
    return load_skill(list, in) || fail(st, "FATAL! Player skill loading failed!\n");
}

bool read_globals(reader_state &st, rec_source &in)
{
    return load_globals(in) || fail(st, "Global game info loading failed!\n");
}

bool read_pathnode(reader_state &st, rec_source &in)
{
    if (!st.creature)
        return fail(st, nullptr);
    return load_pathnode(st.pathtail, in) || fail(st, "FATAL! Monster path load failed!\n");
}

bool read_worldtime(reader_state &st, rec_source &in)
{
    return load_gametime(worldtime, in) || fail(st, "Can't load game time information (worldtime).\n");
}

bool read_passedtime(reader_state &st, rec_source &in)
{
    return load_gametime(passedtime, in) || fail(st, "Can't load game time information (passedtime).\n");
}

bool read_weather(reader_state &st, rec_source &in)
{
    return load_weather(weather, in) || fail(st, "Can't load weather information.\n");
}

bool read_scrollkind(reader_state &st, rec_source &in)
{
    return load_scrollkind(in) || fail(st, "Scroll kind loading failed!\n");
}

bool read_dungeonvisit(reader_state &st, rec_source &in)
{
    return load_dungeonvisit(in) || fail(st, "Visited dungeon loading failed!\n");
}

bool read_levelvisit(reader_state &st, rec_source &in)
{
    return load_levelvisit(in) || fail(st, "Visited level loading failed!\n");
}

struct record_kind {
    bool (*read)(reader_state &, rec_source &); // null: a type the reader does not know
    bool playerfile;                            // found only in the player file
};

// The record types of a stream start at REC_INVSTART; the table is keyed by the distance.
constexpr std::size_t record_key(uint16_t type)
{
    return static_cast<std::size_t>(type - REC_INVSTART);
}

constexpr keyed_row<record_kind> record_rows[] = {
    {record_key(REC_INVSTART), {.read = read_inventory, .playerfile = false}},
    {record_key(REC_LEVEL), {.read = read_level, .playerfile = false}},
    {record_key(REC_MONSTER), {.read = read_monster, .playerfile = false}},
    {record_key(REC_PLAYER), {.read = read_player, .playerfile = true}},
    {record_key(REC_CONDITION), {.read = read_condition, .playerfile = false}},
    {record_key(REC_QUEST), {.read = read_quest, .playerfile = true}},
    {record_key(REC_SKILL), {.read = read_skill, .playerfile = false}},
    {record_key(REC_GLOBALS), {.read = read_globals, .playerfile = true}},
    {record_key(REC_PATHNODE), {.read = read_pathnode, .playerfile = false}},
    {record_key(REC_WORLDTIME), {.read = read_worldtime, .playerfile = true}},
    {record_key(REC_PASSEDTIME), {.read = read_passedtime, .playerfile = true}},
    {record_key(REC_WEATHER), {.read = read_weather, .playerfile = true}},
    {record_key(REC_SCROLLKIND), {.read = read_scrollkind, .playerfile = true}},
    {record_key(REC_DUNGEONVISIT), {.read = read_dungeonvisit, .playerfile = true}},
    {record_key(REC_LEVELVISIT), {.read = read_levelvisit, .playerfile = true}},
};
constexpr auto record_kinds = sparse_table<record_rows>({.read = nullptr, .playerfile = false});

// One record after its header; false stops the reading. A level file (`levelonly`) knows
// none of the player file's records.
bool dispatch(reader_state &st, uint16_t type, rec_source &in, bool levelonly)
{
    const std::size_t key = record_key(type);
    const bool known = type >= REC_INVSTART && key < record_kinds.size() && record_kinds[key].read &&
                       !(levelonly && record_kinds[key].playerfile);
    if (!known) {
        st.errors++;
        my_printw("Unknown header type %02x", type);
        return false;
    }
    return record_kinds[key].read(st, in);
}

// Shopkeepers back into their shops and targets from their stored squares.
void repair_links(reader_state &st)
{
    level_type *level = st.level;
    for (_roomdef &room : level->room)
        room.keeper = nullptr;
    if (st.creatures <= 1)
        return;
    for (_levmonster *m = level->monsters; m; m = m->next) {
        // The cast turns a negative shop number into a large one, -1 into 65535, so a single
        // comparison keeps both negative and too large numbers from being used as an index.
        if (static_cast<uint16_t>(m->shop) < LEVEL_MAXROOMS)
            level->room[m->shop].keeper = m;
        // The file stores the square of the target instead of a pointer. A creature with 12 and 7
        // here gets as its target the first creature in the list that stands on x 12, y 7; without
        // one there, an error is counted. Coordinates of 0 mean no target.
        if (m->itemx > 0 && m->itemy > 0) {
            m->target = nullptr;
            for (_levmonster *t = level->monsters; t; t = t->next)
                if (t->x == m->itemx && t->y == m->itemy) {
                    m->target = t;
                    break;
                }
            if (!m->target) {
                my_printw("Target for %s does not exist!", m->info.name);
                st.errors++;
            }
            // The stored square has done its work once the pointer is set, and is cleared whether
            // or not a target was found.
            m->itemx = 0;
            m->itemy = 0;
        }
    }
}

} // namespace

void levelfile_name(char (&out)[LEVELFILE_NAMESIZE], int dungeon, int levelno)
{
    // Dungeon 3, level 12 becomes "D03L12.dat".
    std::snprintf(out, sizeof out, "D%02dL%02d.dat", dungeon, levelno);
}

int16_t levelfile_dungeon(int16_t entry)
{
    // Entrances that lead into the same dungeon give the same number here, and so share their
    // level files. A number outside the table is handed back unchanged.
    return entry >= 0 && entry < static_cast<int16_t>(ENTRANCE_END) ? dungeonlist[static_cast<std::size_t>(entry)].dungeon
                                                                   : entry;
}

bool write_levelstream(const level_type *level, rec_stream &out)
{
    if (!level)
        return false;
    if (!save_leveldata(level, out))
        msg.newmsg("couldn't save level!", C_LRED);
    // The items of the level must come before the creatures: an inventory record after a creature
    // would be read back as that creature's.
    if (!save_inventory(&level->items, out))
        msg.newmsg("Couldn't save level items!", C_LRED);
    if (!save_monsters(level, out))
        msg.newmsg("Couldn't save monsters!", C_LRED);
    return true;
}

bool write_playerstream(rec_stream &out)
{
    if (!playerinfo_encode(player, rec_add(out, REC_PLAYER, PLAYERINFO_RECORD_SIZE), PLAYERINFO_RECORD_SIZE))
        return false;
    if (!save_skills(player.skills, out) || !save_conditions(player.conditions, out) ||
        !save_questlist(player.quests, out))
        return false;
    return save_inventory(&player.inv, out) && save_globals(out) && save_weather(weather, out) &&
           save_gametime(worldtime, REC_WORLDTIME, out) && save_gametime(passedtime, REC_PASSEDTIME, out) &&
           save_scrollkinds(out) && save_visits(out);
}

bool levelfile_compress(const std::vector<uint8_t> &in, std::vector<uint8_t> &out)
{
    out.clear();
    return lzw_encode(in.data(), in.size(), out);
}

bool levelfile_expand(const std::vector<uint8_t> &in, std::vector<uint8_t> &out)
{
    out.clear();
    if (lzw_decode(in.data(), in.size(), out))
        return true;
    // Printed here, so a caller need not explain the damage again.
    my_printw("The compressed file is damaged!\n");
    return false;
}

bool save_tmpfile(const level_type *level, int dungeon, int levelno)
{
    rec_stream stream;
    write_levelstream(level, stream);
    std::vector<uint8_t> packed;
    char name[LEVELFILE_NAMESIZE];
    levelfile_name(name, dungeon, levelno);
    return levelfile_compress(stream.bytes, packed) && write_whole(name, packed) == FILEW_SAVED;
}

file_write save_player(const char *name)
{
    rec_stream stream;
    if (!write_playerstream(stream))
        return FILEW_FAILED;
    if (const file_write written = write_whole(name, stream.bytes); written != FILEW_SAVED)
        return written;
    my_printw(".");
    my_refresh();
    return FILEW_SAVED;
}

bool read_recordstream(level_type *level, const uint8_t *buf, std::size_t size, bool levelonly)
{
    if (!level)
        return false;
    reader_state st;
    st.level = level;
    rec_source in = rec_source_on(buf, size);
    for (;;) {
        const uint16_t type = rec_next(in);
        if (type == REC_END)
            break;
        const int row = my_gety();
        const int col = my_getx();
        bool ok;
        if (type == REC_READERROR) {
            my_setcolor(C_LRED);
            my_printw("ERROR while reading temporary file");
            st.errors++;
            ok = false;
        } else {
            ok = dispatch(st, type, in, levelonly);
        }
        // Room for further output, but only when this record wrote some.
        if ((my_gety() != row || my_getx() != col) && my_gety() + 1 > SCREEN_LINES - 2) {
            showmore(false, false);
            my_clrscr();
        }
        if (!ok)
            break;
    }
    repair_links(st);
    if (st.errors > 0) {
        my_setcolor(C_LRED_BLINK);
        my_printw("There were %d errors! Press any key.", st.errors);
        my_getch();
        return false;
    }
    my_printw(".");
    my_refresh();
    return true;
}

bool load_tmpfile(level_type *level, const char *name, bool compressed)
{
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    if (!level || !name || !testfile(name))
        return false;
    std::vector<uint8_t> stored, bytes;
    if (!read_regularfile(name, stored, TMPFILE_MAXSIZE))
        return false;
    if (compressed) {
        if (!levelfile_expand(stored, bytes))
            return false;
    } else {
        bytes.swap(stored);
    }
    return read_recordstream(level, bytes.data(), bytes.size(), compressed);
}

level_type *load_tmplevel(int dungeon, int levelno)
{
    // Allocated as the game allocates its current level, which this one replaces.
    auto *level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    if (!level)
        return nullptr;
    if (!chdir_totempdir()) {
        msg.newmsg("Can't change to temp directory!", C_LRED_BLINK);
        std::free(level);
        return nullptr;
    }
    char name[LEVELFILE_NAMESIZE];
    levelfile_name(name, dungeon, levelno);
    bool ok = load_tmpfile(level, name, true);
    // A file without its level record would leave a level of no squares to play on.
    if (ok && !level->loc[0]) {
        my_printw("Level data was corrupted!\n");
        ok = false;
    }
    // Loading took place in the temporary directory; this goes back up to its parent whether or
    // not it succeeded.
    changedir("..");
    if (!ok) {
        // A reading that broke off may have attached creatures and items already, so the contents
        // are freed before the struct that leads to them.
        freelevel(level);
        std::free(level);
        return nullptr;
    }
    return level;
}
