// Level files as record streams: the bytes of every record kind, the order of a level file,
// round trips of what a level holds, and the loader's refusals of broken streams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "creatures/state/conditions.h"
#include "creatures/state/monster.h"
#include "creatures/state/path.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "items/state/scrolls.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "storage/knowledge_fields.h"
#include "storage/levelfile.h"
#include "storage/records.h"
#include "storage/tmpfile.h"
#include "support/game_state.h"
#include "time/gametime.h"
#include "time/weather.h"
#include "ui/curses_fixture.h"
#include "world/generate.h"
#include "world/state/level.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The type goes low byte first, so 0x8005 becomes 05 80, and the bytes 1, 0 follow in each header
// built here. The result is RECORD_HEADER_SIZE bytes without payload, which is all that block
// marks such as REC_INVSTART need.
Bytes header(uint16_t type)
{
    return {static_cast<uint8_t>(type & 0xFF), static_cast<uint8_t>(type >> 8), 1, 0};
}

// Joins the parts in the order given. A braced list of numbers converts to Bytes as well, so
// hand-written payloads can stand beside the results of header() and node_image().
Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The image comes from encode_invnode itself, so tests that use it check where nodes stand in a
// stream, not the layout inside a node. The check is an EXPECT because gtest's ASSERT macros need
// a function returning void.
Bytes node_image(const invnode &node)
{
    Bytes b(INVNODE_SIZE);
    EXPECT_TRUE(encode_invnode(node, b.data(), b.size()));
    return b;
}

// Value-initialising first leaves the remaining fields zero, the contents pointer included; an
// item that is to hold others needs container_init afterwards.
_Sitemdata plain_item(const char *name, uint8_t category, uint32_t weight)
{
    _Sitemdata it{};
    my_strcpy(it.name, name, sizeof it.name);
    my_strcpy(it.realname, name, sizeof it.realname);
    it.category = category;
    it.weight = weight;
    it.life = -1;
    return it;
}

// New nodes go to the front of the list: adding "rope" and then "sack" lists sack, rope, which is
// why expected orders below run backwards. The inventory owns the node; the caller borrows the
// pointer to set slot or position. The inventory's total weight is not updated here, so tests that
// compare it call inv_calcweight.
invnode *add(_Sinventory *inv, const char *name, uint8_t category, uint32_t weight = 10, uint32_t count = 1)
{
    invnode *node = inv_inititem(inv);
    node->item = plain_item(name, category, weight);
    node->count = count;
    return node;
}

// A level of its own, freed with everything on it.
struct OwnLevel {
    // The level starts as zeroed memory before initlevel fills it in. This struct is its one
    // owner, so keep it a local and do not copy it: two destructors would free the same pointer.
    level_type *level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    OwnLevel(int w = 12, int h = 8) { initlevel(level, TER_FLOOR, w, h); }
    ~OwnLevel()
    {
        // What hangs on the level goes first, because freelevel still reads the struct that the
        // next line releases.
        freelevel(level);
        std::free(level);
    }
};

// Lists the names from first to last on one depth only. The contents of a container take a second
// call on item.contents.
std::vector<std::string> names(const _Sinventory &inv)
{
    std::vector<std::string> out;
    for (const invnode *n = inv.first; n; n = n->next)
        out.push_back(n->item.name);
    return out;
}

// The last argument selects a level file, in which the records of a player file such as REC_PLAYER
// are refused as unknown. Tests of the player file call read_recordstream directly with false.
bool read_level(level_type *level, const Bytes &bytes)
{
    return read_recordstream(level, bytes.data(), bytes.size(), true);
}

TEST(RecordStream, ShortRecordsAndTheEndOfTheStream)
{
    // One whole header (type 0x8003, then 1, 0), a single payload byte 0xAA, and the first two
    // bytes of another header.
    const Bytes b = {0x03, 0x80, 0x01, 0x00, 0xAA, 0x01, 0x80};
    rec_source in = rec_source_on(b.data(), b.size());
    EXPECT_EQ(rec_next(in), REC_LEVEL);
    // A take that asks for too much must not move the position: the take of one byte right after
    // it still gets 0xAA.
    EXPECT_EQ(rec_take(in, 4), nullptr) << "three bytes are left";
    ASSERT_NE(rec_take(in, 1), nullptr);
    EXPECT_EQ(rec_next(in), REC_READERROR) << "a header cut after two bytes";
    // The broken header is reported once and then the stream is at its end, so a loop that runs
    // until REC_END stops.
    EXPECT_EQ(rec_next(in), REC_END);
}

TEST(RecordStream, SmallRecordsByTheirBytes)
{
    _skillnode *skills = nullptr;
    // The list call allocates the node, so skill_removeall can free it later; the assignment below
    // then overwrites all its fields. The values differ from each other so that two swapped fields
    // would show in the bytes.
    skill_addnew(&skills, SKILLGROUP_GENERIC, SKG_SEARCHING, 1);
    *skills = {2, 9, 12, 34, 5, 100, 0x0102, 3, 8, 0, nullptr};
    _condlist *conds = nullptr;
    cond_add(&conds, COND_POISONED, 0);
    // Four different bytes make the order visible: 0x01020304 is stored as 4, 3, 2, 1. The
    // negative value1 checks the sign in two bytes, -2 becoming FE FF.
    conds->duration = 0x01020304;
    conds->value1 = -2;
    conds->value2 = 7;
    _pathnode *path = nullptr;
    path_insertend(&path, {5, -1, 0});
    GD = 0xA1B2C3D4;

    rec_stream out;
    ASSERT_TRUE(save_skills(skills, out));
    ASSERT_TRUE(save_conditions(conds, out));
    ASSERT_TRUE(save_pathlist(path, out));
    ASSERT_TRUE(save_globals(out));
    // These bytes are written by hand instead of through the encoders, so they pin the format:
    // payloads of 18, 12, 6 and 4 bytes, low byte first. The list pointers are not stored.
    // Changing a number here means that files already saved no longer read the same.
    const Bytes expect = cat({header(REC_SKILL),
                              {2, 0, 9, 0, 12, 0, 34, 0, 5, 0, 100, 0, 2, 1, 3, 8, 0, 0},
                              header(REC_CONDITION),
                              {15, 0, 0, 0, 4, 3, 2, 1, 0xFE, 0xFF, 7, 0},
                              header(REC_PATHNODE),
                              {5, 0, 0xFF, 0xFF, 0, 0},
                              header(REC_GLOBALS),
                              {0xD4, 0xC3, 0xB2, 0xA1}});
    EXPECT_EQ(out.bytes, expect);

    // And back, each into a fresh list.
    GD = 0;
    _skillnode *skills2 = nullptr;
    _condlist *conds2 = nullptr;
    _pathnode *path2 = nullptr;
    // load_pathnode hangs the new node on *tail and moves tail on to that node's next field.
    // Successive squares are thus appended in reading order without walking the list.
    _pathnode **tail = &path2;
    rec_source in = rec_source_on(expect.data(), expect.size());
    // rec_next consumes the header and the loader consumes the payload, so the two calls must
    // alternate. A loader called without its rec_next would take header bytes for data.
    ASSERT_EQ(rec_next(in), REC_SKILL);
    ASSERT_TRUE(load_skill(&skills2, in));
    ASSERT_EQ(rec_next(in), REC_CONDITION);
    ASSERT_TRUE(load_condition(&conds2, in));
    ASSERT_EQ(rec_next(in), REC_PATHNODE);
    ASSERT_TRUE(load_pathnode(tail, in));
    ASSERT_EQ(rec_next(in), REC_GLOBALS);
    ASSERT_TRUE(load_globals(in));
    EXPECT_EQ(rec_next(in), REC_END);
    ASSERT_NE(skills2, nullptr);
    EXPECT_EQ(skills2->level, 34);
    EXPECT_EQ(skills2->marks, 0x0102);
    EXPECT_EQ(skills2->sides, 8);
    ASSERT_NE(conds2, nullptr);
    EXPECT_EQ(conds2->type, COND_POISONED);
    EXPECT_EQ(conds2->duration, 0x01020304);
    EXPECT_EQ(conds2->value1, -2);
    ASSERT_NE(path2, nullptr);
    EXPECT_EQ(path2->pos.y, -1);
    // The tail now points at the new node's next field, ready for the following square.
    EXPECT_EQ(tail, &path2->next);
    // GD was set to 0 before reading, so this value can only have come from the record.
    EXPECT_EQ(GD, 0xA1B2C3D4u);
    skill_removeall(&skills);
    skill_removeall(&skills2);
    cond_removeall(&conds);
    cond_removeall(&conds2);
    path_clear(&path);
    path_clear(&path2);
}

TEST(RecordStream, AContainerIsFollowedByItsContentsAsANestedBlock)
{
    reset_game_state();
    _Sinventory pack{};
    inv_init(&pack, nullptr);
    invnode *rope = add(&pack, "rope", CAT_TOOL, 500);
    invnode *sack = add(&pack, "sack", CAT_CONTAINER, 200);
    // This creates the inner inventory; until then item.contents is null and add() has nothing to
    // put the ring in.
    ASSERT_TRUE(container_init(&sack->item));
    invnode *ring = add(sack->item.contents, "ring", CAT_RING, 10);
    invnode *gem = add(sack->item.contents, "gem", CAT_VALUABLE, 5);

    rec_stream out;
    ASSERT_TRUE(save_inventory(&pack, out));
    // Both lists run newest first: sack before rope, gem before ring. The inner block stands
    // directly after its container's node, and that position alone ties the contents to the sack.
    // The rope follows the inner REC_INVEND and so belongs to the pack again.
    const Bytes expect = cat({header(REC_INVSTART), header(REC_INVNODE), node_image(*sack),
                              header(REC_INVSTART), header(REC_INVNODE), node_image(*gem), header(REC_INVNODE),
                              node_image(*ring), header(REC_INVEND), header(REC_INVNODE), node_image(*rope),
                              header(REC_INVEND)});
    EXPECT_EQ(out.bytes, expect);

    _Sinventory back{};
    inv_init(&back, nullptr);
    rec_source in = rec_source_on(expect.data(), expect.size());
    // The caller takes the opening mark and load_inventory reads on to the matching REC_INVEND.
    // The inner end mark closes only the sack's block.
    ASSERT_EQ(rec_next(in), REC_INVSTART);
    ASSERT_TRUE(load_inventory(&back, in));
    // Had the inner end mark closed the outer block, the rope and the last mark would still be
    // unread here.
    EXPECT_EQ(in.pos, expect.size());
    // Lists come back in their order, the contents of a container too.
    ASSERT_EQ(names(back), (std::vector<std::string>{"sack", "rope"}));
    const invnode *sack2 = back.first;
    ASSERT_NE(sack2->item.contents, nullptr);
    EXPECT_EQ(names(*sack2->item.contents), (std::vector<std::string>{"gem", "ring"}));
    // The loader has to leave the weight filled in: back.weight is read as it stands, while the
    // weight of pack is worked out by this call.
    EXPECT_EQ(back.weight, inv_calcweight(&pack));

    rec_stream none;
    // With no first node there is nothing to write, and saving still counts as a success. This is
    // why the keeper in the full level below has no REC_INVSTART after its record.
    _Sinventory empty{};
    ASSERT_TRUE(save_inventory(&empty, none));
    EXPECT_TRUE(none.bytes.empty()) << "an empty inventory writes no block at all";
    inv_removeall(&pack, nullptr);
    inv_removeall(&back, nullptr);
}

TEST(RecordStream, EquippedNodesFindTheirSlotsAgain)
{
    _Sinventory inv{};
    _Tequipslot slots[EQUIP_SLOTS] = {};
    inv_init(&inv, slots);
    invnode *helm = add(&inv, "helm", CAT_ARMOR);
    invnode *odd = add(&inv, "odd", CAT_ARMOR);
    invnode *loose = add(&inv, "loose", CAT_ARMOR);
    helm->slot = EQ_HEAD;
    // 17 names no equipment slot. A slot number read from a file would index the array, so
    // set_equipmentptrs must turn such a number into -1, the mark of an unequipped node, before
    // using it.
    odd->slot = 17;
    loose->slot = -1;
    set_equipmentptrs(&inv, slots);
    EXPECT_EQ(slots[EQ_HEAD].item, helm);
    EXPECT_EQ(odd->slot, -1);
    EXPECT_EQ(loose->slot, -1);
    // Without a slot array there is nothing to point from, so even the valid EQ_HEAD is reset to
    // -1.
    set_equipmentptrs(&inv, nullptr);
    EXPECT_EQ(helm->slot, -1) << "floor items are never equipped";
    inv_removeall(&inv, nullptr);
}

TEST(LevelFile, AnEmptyLevelIsOneLevelRecord)
{
    OwnLevel l(10, 4);
    rec_stream out;
    ASSERT_TRUE(write_levelstream(l.level, out));
    // One header, the fixed part and 10 * 4 = 40 squares. An empty floor adds no block and a
    // missing creature no record, so the size matches exactly.
    ASSERT_EQ(out.bytes.size(), RECORD_HEADER_SIZE + LEVELRECORD_SIZE + 10 * 4 * SQUARE_SIZE);
    EXPECT_EQ(Bytes(out.bytes.begin(), out.bytes.begin() + 4), header(REC_LEVEL));
    char name[LEVELFILE_NAMESIZE];
    // Both numbers are padded to two digits: 3 and 12 give D03L12.dat.
    levelfile_name(name, 3, 12);
    EXPECT_STREQ(name, "D03L12.dat");
}

// A level with everything a level file holds.
struct FullLevel : OwnLevel {
    // Borrowed pointers: the nodes belong to the level and go with it in the base destructor.
    _levmonster *keeper, *wolf;
    FullLevel() : OwnLevel(12, 8)
    {
        reset_game_state();
        set_terrain(level, 4, 4, TER_OPENDOOR);
        level->loc[4][4].state = 1;
        level->roomcount = 1;
        my_strcpy(level->room[0].name, "the shop", sizeof level->room[0].name);
        // A generated item joins two made by hand. They are added after it and stand before it in
        // the list, so the floor block holds three nodes.
        level_createitem(level, 2, 2, GROUP_MISC, MISC_SMALLTORCH, 1, 0);
        for (const char *n : {"apple", "bone"}) {
            invnode *node = add(&level->items, n, CAT_FOOD, 100, 3);
            node->x = 3;
            node->y = 5;
        }
        // add() leaves the total alone, and the round trip compares it with what the loader worked
        // out.
        inv_calcweight(&level->items);
        // The wolf is made first and the keeper second. monster_initnode puts new creatures at the
        // head, so the file holds the keeper before the wolf.
        wolf = monster_initnode(level);
        my_strcpy(wolf->info.name, "wolf", sizeof wolf->info.name);
        wolf->x = 7;
        wolf->y = 6;
        // A value below zero shows that hit points are stored with their sign.
        wolf->hpslot[2].cur = -3; // wounded
        skill_addnew(&wolf->skills, SKILLGROUP_GENERIC, SKG_HIDING, 20);
        cond_add(&wolf->conds, COND_BLEEDING, 40);
        // Unlike items and creatures, path squares are added at the end, so the file holds (8, 6)
        // before (9, 6), the order in which they are walked.
        path_insertend(&wolf->path, {8, 6, 0});
        path_insertend(&wolf->path, {9, 6, 0});
        invnode *bag = add(&wolf->inv, "bag", CAT_CONTAINER, 100);
        container_init(&bag->item);
        add(bag->item.contents, "coin", CAT_VALUABLE, 5, 2);
        invnode *fang = add(&wolf->inv, "fang", CAT_ONEHANDED, 50);
        // Only the node's slot is set, not wolf->equip. The loader has to rebuild the equip
        // pointer from this number.
        fang->slot = EQ_RIGHTHAND;
        keeper = monster_initnode(level);
        my_strcpy(keeper->info.name, "keeper", sizeof keeper->info.name);
        keeper->x = 1;
        keeper->y = 1;
        // The shop is an index into the level's rooms, and the loader uses it to set
        // room[0].keeper again.
        keeper->shop = 0;
        // A pointer means nothing in a file. This one is found again by the square of the target,
        // so the wolf at (7, 6) must be the only creature there.
        keeper->target = wolf;
        level->room[0].keeper = keeper;
    }
};

TEST(LevelFile, ALevelComesBackAsItWasLeftWithItsCreaturesReversed)
{
    FullLevel full;
    rec_stream out;
    ASSERT_TRUE(write_levelstream(full.level, out));
    // The order of a level file: level, floor items, then each creature with its lists.
    rec_source scan = rec_source_on(out.bytes.data(), out.bytes.size());
    std::vector<uint16_t> order;
    // rec_next steps over a header only, so the loop has to skip each payload by its size. A wrong
    // size would make the next header start in the middle of data and spoil the order compared
    // below.
    for (uint16_t t; (t = rec_next(scan)) != REC_END;) {
        order.push_back(t);
        // The level record is the one whose length depends on the level, here the 12 by 8 squares
        // of FullLevel. The block marks fall through to 0 and have no payload.
        const std::size_t size = t == REC_LEVEL     ? LEVELRECORD_SIZE + 12 * 8 * SQUARE_SIZE
                                 : t == REC_INVNODE ? INVNODE_SIZE
                                 : t == REC_MONSTER ? LEVMONSTER_RECORD_SIZE
                                 : t == REC_SKILL   ? SKILLNODE_RECORD_SIZE
                                 : t == REC_CONDITION ? CONDITION_RECORD_SIZE
                                 : t == REC_PATHNODE  ? COORD_RECORD_SIZE
                                                      : 0;
        ASSERT_NE(rec_take(scan, size), nullptr);
    }
    // The wolf's records read: fang, bag, an inner block with the coin, the end of the pack, then
    // skill, condition and two path squares. Lists have no owner number; they belong to the last
    // REC_MONSTER before them.
    const std::vector<uint16_t> expect = {
        REC_LEVEL,  REC_INVSTART, REC_INVNODE, REC_INVNODE, REC_INVNODE, REC_INVEND, // floor
        REC_MONSTER,                                                                 // keeper
        REC_MONSTER, REC_INVSTART, REC_INVNODE, REC_INVNODE, REC_INVSTART, REC_INVNODE, REC_INVEND,
        REC_INVEND,  REC_SKILL,    REC_CONDITION, REC_PATHNODE, REC_PATHNODE};
    EXPECT_EQ(order, expect);

    OwnLevel back;
    ASSERT_TRUE(read_level(back.level, out.bytes));
    level_type *l = back.level;
    EXPECT_EQ(l->sizex, 12);
    EXPECT_EQ(l->loc[4][4].type, TER_OPENDOOR);
    EXPECT_EQ(l->loc[4][4].state, 1);
    EXPECT_EQ(names(l->items), names(full.level->items));
    EXPECT_EQ(l->items.weight, full.level->items.weight);
    ASSERT_NE(l->monsters, nullptr);
    // Each creature read goes to the head of the list, so keeper, wolf in the file becomes wolf,
    // keeper here. Saving once more would turn them round again.
    _levmonster *wolf = l->monsters;
    _levmonster *keeper = wolf->next;
    ASSERT_NE(keeper, nullptr);
    EXPECT_STREQ(wolf->info.name, "wolf");
    EXPECT_EQ(keeper->next, nullptr);
    EXPECT_EQ(wolf->hpslot[2].cur, -3);
    EXPECT_EQ(skill_check(wolf->skills, SKILLGROUP_GENERIC, SKG_HIDING), 20);
    EXPECT_EQ(cond_check(wolf->conds, COND_BLEEDING), 40);
    ASSERT_NE(wolf->path, nullptr);
    EXPECT_EQ(wolf->path->pos.x, 8) << "a path keeps its order";
    ASSERT_NE(wolf->path->next, nullptr);
    EXPECT_EQ(wolf->path->next->pos.x, 9);
    ASSERT_EQ(names(wolf->inv), (std::vector<std::string>{"fang", "bag"}));
    // The pointer leads to the loaded fang, rebuilt from the slot number stored in its node.
    EXPECT_EQ(wolf->equip[EQ_RIGHTHAND].item, wolf->inv.first);
    ASSERT_NE(wolf->inv.first->next->item.contents, nullptr);
    EXPECT_EQ(names(*wolf->inv.first->next->item.contents), std::vector<std::string>{"coin"});
    EXPECT_EQ(keeper->target, wolf) << "the target is found again by its square";
    EXPECT_EQ(keeper->itemx, 0);
    EXPECT_EQ(l->room[0].keeper, keeper);
}

TEST(LevelFile, ALoneCreatureGetsNoLinksRepaired)
{
    OwnLevel l;
    _levmonster *m = monster_initnode(l.level);
    m->x = 2;
    m->y = 2;
    // The same shop number as the keeper's in FullLevel, but here the creature is the only one on
    // a level whose room count was left as initlevel set it. No keeper is expected to be linked.
    m->shop = 0;
    rec_stream out;
    ASSERT_TRUE(write_levelstream(l.level, out));
    OwnLevel back;
    ASSERT_TRUE(read_level(back.level, out.bytes));
    EXPECT_EQ(back.level->room[0].keeper, nullptr);
}

TEST(LevelFile, EveryCutOrBrokenByteIsSurvived)
{
    FullLevel full;
    rec_stream out;
    ASSERT_TRUE(write_levelstream(full.level, out));
    const Bytes &good = out.bytes;
    // Every cut must fail (the sanitizers watch every read); a cut at a record boundary
    // inside a block or list fails too, except where the stream may end.
    for (std::size_t n = 0; n < good.size(); n += 3) {
        OwnLevel back;
        read_level(back.level, Bytes(good.begin(), good.begin() + n));
    }
    uint32_t seed = 7;
    for (int k = 0; k < 300; k++) {
        Bytes bad = good;
        for (int flips = 0; flips < 4; flips++) {
            // A fixed seed gives the same damage in each run, so a failure can be repeated.
            // Unsigned arithmetic wraps at 32 bits, which the sequence relies on.
            seed = seed * 1103515245 + 12345;
            // The shift binds before the |, and the | 1 keeps the mask from being zero, so each
            // flip changes its byte. The first step from seed 7 gives 3429651764, whose top byte
            // 0xCC becomes the mask 0xCD.
            bad[(seed >> 8) % bad.size()] ^= static_cast<uint8_t>(seed >> 24 | 1);
        }
        OwnLevel back;
        read_level(back.level, bad);
    }
}

// Adds nothing to the curses fixture but a suite name of its own. The tests below use keys() to
// queue input and row() to read the screen.
class LoaderTextTest : public CursesTest {};

TEST_F(LoaderTextTest, BrokenStreamsAreRefusedWithTheirMessage)
{
    OwnLevel src(6, 4);
    rec_stream lvl;
    ASSERT_TRUE(save_leveldata(src.level, lvl));
    Bytes tall = lvl.bytes;
    // Past the 4 header bytes and the 2 bytes of the width lies the low byte of the height. The
    // squares that follow are still those of a level 4 high.
    tall[4 + 2] = 61; // sizey
    _levmonster outside{};
    // Columns of this level run from 0 to 5, so 6 is the first one outside; y is valid, which
    // leaves x as the only cause of refusal.
    outside.x = 6;
    outside.y = 1;
    my_strcpy(outside.info.name, "ghost", sizeof outside.info.name);
    Bytes ghost(LEVMONSTER_RECORD_SIZE);
    ASSERT_TRUE(levmonster_encode(outside, ghost.data(), ghost.size()));

    // The appended cases follow a good level record, so only the last part can be at fault: a bare
    // two-byte header, a block without its end, records that belong to the player file. The skill
    // record in the last case follows no creature that could own it.
    const struct {
        Bytes stream;
        const char *text;
    } cases[] = {
        {cat({lvl.bytes, header(0x8005)}), "Unknown header type 8005"},
        {cat({lvl.bytes, {0x04, 0x80}}), "ERROR while reading temporary file"},
        {tall, "Level data was corrupted!"},
        {cat({lvl.bytes, header(REC_MONSTER), ghost}), "Loaded monster is beyond level limits!"},
        {cat({lvl.bytes, header(REC_INVSTART)}), "Unexpected end of file while loading inventories."},
        {cat({lvl.bytes, header(REC_PLAYER)}), "Unknown header type 8006"},
        {cat({lvl.bytes, header(REC_SCROLLKIND)}), "Unknown header type 8011"},
        {cat({lvl.bytes, header(REC_SKILL), Bytes(SKILLNODE_RECORD_SIZE)}), "There were 1 errors!"},
    };
    for (const auto &c : cases) {
        // A cleared screen keeps the message of one case from satisfying the search of the next.
        my_clrscr();
        my_gotoxy(1, 1);
        // The closing message waits for a key, so one must be queued before reading starts.
        keys({' '});
        OwnLevel back;
        EXPECT_FALSE(read_level(back.level, c.stream)) << c.text;
        std::string screen;
        for (int y = 1; y <= 25; y++)
            screen += row(y) + "\n";
        EXPECT_NE(screen.find(c.text), std::string::npos) << c.text << "\n" << screen;
        // The count of one shows that the loader reports the first error and does not add others
        // after it.
        EXPECT_NE(screen.find("There were 1 errors! Press any key."), std::string::npos) << screen;
    }
}

// The player file names scroll kinds, dungeons and levels by number: one the game does not
// have, or a record cut short, fails the reading with its text.
TEST_F(LoaderTextTest, KnowledgeOfWhatTheGameDoesNotHaveIsRefused)
{
    reset_game_state();
    init_worldtables();
    player_init();
    rec_stream player;
    // The local stream hides the global player, hence the ::. rec_add appends the header and
    // returns the place for the payload, which the encoder then fills within the stream.
    ASSERT_TRUE(playerinfo_encode(::player, rec_add(player, REC_PLAYER, PLAYERINFO_RECORD_SIZE), PLAYERINFO_RECORD_SIZE));
    // Only the kind number is set, low byte first; label, name and flags stay zero, so the number
    // alone decides whether the record is accepted.
    auto kind = [](uint16_t k) {
        Bytes b(SCROLLKIND_RECORD_SIZE);
        b[0] = static_cast<uint8_t>(k);
        b[1] = static_cast<uint8_t>(k >> 8);
        return cat({header(REC_SCROLLKIND), b});
    };
    // The kind is valid and the header whole, but the payload is one byte short. Length is checked
    // as well as number.
    Bytes cut = kind(SCR_BLANK);
    cut.pop_back();
    // SCR_END is one past the last kind, so it tests the upper edge. Dungeon 9 does not exist,
    // while level 5 is asked of a dungeon that does but has four levels. The record with a single
    // payload byte is cut in the middle of its number.
    const struct {
        Bytes record;
        const char *text;
    } cases[] = {
        {kind(SCR_MYOWN), "Scroll kind loading failed!"},
        {kind(SCR_END), "Scroll kind loading failed!"},
        {kind(0xFFFF), "Scroll kind loading failed!"},
        {cut, "Scroll kind loading failed!"},
        {cat({header(REC_DUNGEONVISIT), {9, 0}}), "Visited dungeon loading failed!"},
        {cat({header(REC_DUNGEONVISIT), {1}}), "Visited dungeon loading failed!"},
        {cat({header(REC_LEVELVISIT), {DUNGEON_PRIMITIVE, 0, 5, 0}}), "Visited level loading failed!"},
        {cat({header(REC_LEVELVISIT), {9, 0, 1, 0}}), "Visited level loading failed!"},
    };
    for (const auto &c : cases) {
        my_clrscr();
        my_gotoxy(1, 1);
        keys({' '});
        OwnLevel back;
        // The good player record comes first, so the refusal must be due to the record after it.
        const Bytes stream = cat({player.bytes, c.record});
        EXPECT_FALSE(read_recordstream(back.level, stream.data(), stream.size(), false)) << c.text;
        std::string screen;
        for (int y = 1; y <= 25; y++)
            screen += row(y) + "\n";
        EXPECT_NE(screen.find(c.text), std::string::npos) << c.text << "\n" << screen;
        EXPECT_NE(screen.find("There were 1 errors! Press any key."), std::string::npos) << screen;
    }
    freeall_player();
}

// A walking path read back names its squares only for debugging: in play a level change
// would fill the screen with them.
TEST_F(LoaderTextTest, PathSquaresAreNamedInDebugModeOnly)
{
    // x is 5, y is 7 and the third number is 0, two bytes each; only the first two appear in the
    // text.
    const Bytes node = {5, 0, 7, 0, 0, 0};
    for (int debug : {0, 1}) {
        SCOPED_TRACE(debug);
        CONFIGVARS.DEBUGMODE = static_cast<uint8_t>(debug);
        my_clrscr();
        my_gotoxy(1, 1);
        _pathnode *path = nullptr;
        _pathnode **tail = &path;
        rec_source in = rec_source_on(node.data(), node.size());
        ASSERT_TRUE(load_pathnode(tail, in));
        EXPECT_EQ(row(1), debug ? "Path c5,7" : "");
        path_clear(&path);
    }
    // The setting is global and would otherwise stay on for later tests.
    CONFIGVARS.DEBUGMODE = 0;
}

TEST_F(LoaderTextTest, ATypeWithoutAReaderIsUnknownInEitherFile)
{
    OwnLevel src(6, 4);
    rec_stream lvl;
    ASSERT_TRUE(save_leveldata(src.level, lvl));
    // Below the record types, inside a block only, in a gap between them and beyond them.
    const struct {
        // REC_INVEND and REC_INVNODE are real types, but load_inventory consumes them inside a
        // block; standing alone they have no reader. The text shows the type in lower-case hex
        // with at least two digits, so 2 reads "02".
        uint16_t type;
        const char *text;
    } cases[] = {
        {0x0002, "Unknown header type 02"},
        {REC_INVEND, "Unknown header type 8001"},
        {REC_INVNODE, "Unknown header type 8002"},
        {0x800B, "Unknown header type 800b"},
        {0x8014, "Unknown header type 8014"},
        {0xFFFF, "Unknown header type ffff"},
    };
    for (const auto &c : cases) {
        // Both kinds of file must refuse these types, unlike REC_PLAYER, which is unknown in a
        // level file only.
        for (bool levelonly : {true, false}) {
            my_clrscr();
            my_gotoxy(1, 1);
            keys({' '});
            OwnLevel back;
            const Bytes stream = cat({lvl.bytes, header(c.type)});
            EXPECT_FALSE(read_recordstream(back.level, stream.data(), stream.size(), levelonly)) << c.text;
            std::string screen;
            for (int y = 1; y <= 25; y++)
                screen += row(y) + "\n";
            EXPECT_NE(screen.find(c.text), std::string::npos) << c.text << "\n" << screen;
        }
    }
}

TEST(LevelFile, TwoConditionsOfOneKindTakeTheLatterRecord)
{
    OwnLevel src(6, 4);
    _levmonster *m = monster_initnode(src.level);
    m->x = 2;
    m->y = 2;
    rec_stream s;
    ASSERT_TRUE(write_levelstream(src.level, s));
    // Poisoned for the longest and then the shortest time the counter holds.
    const Bytes first = {15, 0, 0, 0, 0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0};
    // Read low byte first, the durations are 0x80000000, which is -2147483648, and 0xFFFF8000,
    // which is -32768. Type 15 is COND_POISONED in both.
    const Bytes second = {15, 0, 0, 0, 0x00, 0x80, 0xFF, 0xFF, 0, 0, 0, 0};
    // The saved stream ends with the creature's record, so the conditions appended to it become
    // that creature's.
    const Bytes stream = cat({s.bytes, header(REC_CONDITION), first, header(REC_CONDITION), second});
    OwnLevel back;
    ASSERT_TRUE(read_level(back.level, stream));
    ASSERT_NE(back.level->monsters, nullptr);
    ASSERT_NE(back.level->monsters->conds, nullptr);
    // The second record replaces the duration instead of adding to it, and no second node is made
    // for the same kind.
    EXPECT_EQ(back.level->monsters->conds->duration, -32768);
    EXPECT_EQ(back.level->monsters->conds->next, nullptr);
}

TEST(LevelFile, NestingBeyondAnyRealPackIsRefused)
{
    OwnLevel src(6, 4);
    rec_stream s;
    ASSERT_TRUE(save_leveldata(src.level, s));
    invnode sack{};
    // Zero would be a slot number; -1 marks the node as not equipped.
    sack.slot = -1;
    sack.item = plain_item("sack", CAT_CONTAINER, 1);
    Bytes stream = s.bytes;
    // Each round opens a block and puts one sack in it, and the next block opens directly after
    // that sack, so the depth grows by one each time. No block is closed.
    for (int k = 0; k < 100000; k++) {
        const Bytes part = cat({header(REC_INVSTART), header(REC_INVNODE), node_image(sack)});
        stream.insert(stream.end(), part.begin(), part.end());
    }
    OwnLevel back;
    // The missing end marks would fail the reading anyway. The point is that it returns at all:
    // the loader must stop at a limited depth instead of going 100000 calls deep.
    EXPECT_FALSE(read_level(back.level, stream)) << "and the stack survived it";
}

} // namespace

namespace {

// The payload of a record of the player file.
std::size_t payload_size(uint16_t type)
{
    // Types not listed count as 0, which is right for the block marks. A new player record with a
    // payload must be added here, or the scans below lose their place after it.
    const std::pair<uint16_t, std::size_t> sizes[] = {
        {REC_PLAYER, PLAYERINFO_RECORD_SIZE},     {REC_SKILL, SKILLNODE_RECORD_SIZE},
        {REC_CONDITION, CONDITION_RECORD_SIZE},   {REC_INVNODE, INVNODE_SIZE},
        {REC_GLOBALS, 4},                         {REC_WEATHER, 32},
        {REC_WORLDTIME, 16},                      {REC_PASSEDTIME, 16},
        {REC_SCROLLKIND, SCROLLKIND_RECORD_SIZE}, {REC_DUNGEONVISIT, DUNGEONVISIT_RECORD_SIZE},
        {REC_LEVELVISIT, LEVELVISIT_RECORD_SIZE}};
    for (const auto &[t, size] : sizes)
        if (t == type)
            return size;
    return 0;
}

TEST(PlayerFile, ThePlayerAndTheGameComeBackInTheirOrder)
{
    reset_game_state();
    init_worldtables();
    player_init();
    my_strcpy(player.name, "Wanderer", sizeof player.name);
    player.dungeon = ENTRANCE_TESTHOLE_BOTTOM;
    player.dlevel = 2; // walked up from the bottom entrance
    player.x = 17;
    player.moves = 4321;
    player.hpslots[3].cur = -4;
    skill_addnew(&player.skills, SKILLGROUP_WEAPON, SKW_SWORDS, 25);
    // A duration of 0 checks that a condition is kept even with no time on its counter.
    cond_add(&player.conditions, COND_HUNGRY, 0);
    invnode *sword = add(&player.inv, "sword", CAT_ONEHANDED, 1500);
    sword->slot = EQ_RIGHTHAND;
    // Here both sides are set by hand, the node's slot and the player's equip entry with its used
    // mark, because the test later expects both back.
    player.equip[EQ_RIGHTHAND] = {sword, 1, 0, 0};
    invnode *sack = add(&player.inv, "sack", CAT_CONTAINER, 200);
    container_init(&sack->item);
    add(sack->item.contents, "gem", CAT_VALUABLE, 3, 4);
    inv_calcweight(&player.inv);
    GD = 777;
    worldtime.set(1234, 3, 4, 5, 6);
    passedtime.set(0, 0, 2, 1, 0);
    weather.current.temperature = -7;

    rec_stream out;
    ASSERT_TRUE(write_playerstream(out));
    rec_source scan = rec_source_on(out.bytes.data(), out.bytes.size());
    std::vector<uint16_t> order;
    for (uint16_t t; (t = rec_next(scan)) != REC_END;) {
        order.push_back(t);
        ASSERT_NE(rec_take(scan, payload_size(t)), nullptr) << t;
    }
    // The sack was added last and so comes first, followed at once by the block with the gem; the
    // sword closes the pack. The game's own records follow the player's lists.
    std::vector<uint16_t> expect = {REC_PLAYER,   REC_SKILL,   REC_CONDITION, REC_INVSTART, REC_INVNODE,
                                    REC_INVSTART, REC_INVNODE, REC_INVEND,    REC_INVNODE,  REC_INVEND,
                                    REC_GLOBALS,  REC_WEATHER, REC_WORLDTIME, REC_PASSEDTIME};
    // Every scroll kind; nothing visited yet.
    expect.insert(expect.end(), SCR_END - SCR_BLANK, REC_SCROLLKIND);
    EXPECT_EQ(order, expect);

    // Taken before the player is freed, as the pack is gone after the next line.
    const uint32_t weight = player.inv.weight;
    freeall_player();
    // Everything checked below is cleared first, so a match can only come from the stream.
    GD = 0;
    worldtime.reset();
    passedtime.reset();
    weather.current.temperature = 0;
    // The reader needs a level to work on even for a player file; this one is thrown away.
    OwnLevel scratch;
    ASSERT_TRUE(read_recordstream(scratch.level, out.bytes.data(), out.bytes.size(), false));
    EXPECT_STREQ(player.name, "Wanderer");
    // Level 2 is the second entry of the chain, index 1, although the player came in by the bottom
    // entrance.
    EXPECT_EQ(player.dlevdef, &Testhole[1]) << "found from the top of the chain";
    EXPECT_EQ(player.moves, 4321u);
    EXPECT_EQ(player.hpslots[3].cur, -4);
    EXPECT_EQ(skill_check(player.skills, SKILLGROUP_WEAPON, SKW_SWORDS), 25);
    // A duration of 0 says little by itself, so the next line also checks that the list is not
    // empty.
    EXPECT_EQ(cond_check(player.conditions, COND_HUNGRY), 0);
    EXPECT_NE(player.conditions, nullptr);
    ASSERT_EQ(names(player.inv), (std::vector<std::string>{"sack", "sword"}));
    EXPECT_EQ(player.equip[EQ_RIGHTHAND].item, player.inv.first->next);
    EXPECT_EQ(player.equip[EQ_RIGHTHAND].used, 1);
    EXPECT_EQ(names(*player.inv.first->item.contents), std::vector<std::string>{"gem"});
    EXPECT_EQ(player.inv.weight, weight);
    EXPECT_EQ(GD, 777u);
    EXPECT_EQ(worldtime.year, 1234);
    EXPECT_EQ(passedtime.day, 2);
    EXPECT_EQ(weather.current.temperature, -7);
    freeall_player();
}

// A player who named one scroll kind, knows another, was asked about a third and has been
// in the primitive dungeon (by either entrance) on two of its levels.
void learn_and_visit()
{
    _Tscroll &blank = list_scroll[SCR_BLANK];
    my_strcpy(blank.label, "safenaar", sizeof blank.label);
    my_strcpy(blank.called, "blank", sizeof blank.called);
    blank.flags |= SCROLL_NAMED | SCROLL_TRIED;
    my_strcpy(list_scroll[SCR_HEALING].label, "ohm tarax", sizeof list_scroll[SCR_HEALING].label);
    list_scroll[SCR_HEALING].flags |= SCROLL_KNOWN;
    list_scroll[SCR_CURSING].flags |= SCROLL_TRIED;
    // Two entrances lead into the same dungeon, so both marks are set here, yet the file is
    // expected to hold one dungeon record for them.
    dungeonlist[ENTRANCE_TESTHOLE].flags |= DLEV_VISITED;
    dungeonlist[ENTRANCE_TESTHOLE_BOTTOM].flags |= DLEV_VISITED;
    Testhole[0].flags |= DLEV_VISITED;
    Testhole[1].flags |= DLEV_VISITED;
}

struct kind_state {
    std::string label, called;
    uint32_t flags;
    // The defaulted comparison goes member by member and lets EXPECT_EQ compare whole vectors of
    // kinds.
    bool operator==(const kind_state &) const = default;
};

// The texts are copied into strings, so a snapshot keeps its values when list_scroll changes
// later. Entries stand at their kind number, which lets a test index the result by SCR_BLANK.
std::vector<kind_state> kinds()
{
    std::vector<kind_state> out;
    for (const _Tscroll &k : list_scroll)
        out.push_back({k.label, k.called, k.flags});
    return out;
}

// The visited marks of every entrance and every level, in table order.
std::vector<bool> visits()
{
    std::vector<bool> out;
    for (const _dungeondef &d : dungeonlist)
        out.push_back(d.flags & DLEV_VISITED);
    // Each chain ends with an entry whose name is null. A chain missing from this list would go
    // unchecked by the tests that compare visits.
    for (const auto *chain : {Testhole, Abyss, Bottoms, town_santhel, Outworld})
        for (const _dungeonleveldef *l = chain; l->name; l++)
            out.push_back(l->flags & DLEV_VISITED);
    return out;
}

TEST(PlayerFile, WhatThePlayerLearntOfTheWorldComesBack)
{
    reset_game_state();
    init_worldtables();
    player_init();
    learn_and_visit();
    const std::vector<kind_state> learnt = kinds();
    const std::vector<bool> visited = visits();
    rec_stream out;
    ASSERT_TRUE(write_playerstream(out));

    // One record per kind in kind order, then the dungeon by its number and its two levels.
    rec_source scan = rec_source_on(out.bytes.data(), out.bytes.size());
    std::vector<Bytes> knowledge;
    // The scan stops at the first scroll record, whose header has then already been consumed.
    for (uint16_t t; (t = rec_next(scan)) != REC_END && t != REC_SCROLLKIND;) {
        ASSERT_NE(rec_take(scan, payload_size(t)), nullptr) << t;
    }
    // Stepping back over that header gives the offset where the knowledge records begin.
    const std::size_t first = scan.pos - RECORD_HEADER_SIZE;
    Bytes blank = header(REC_SCROLLKIND);
    blank.insert(blank.end(), {SCR_BLANK, 0});
    for (const char *text : {"safenaar", "blank"}) {
        // Both texts fill fixed fields of 41 bytes padded with zeros: "safenaar" takes 8 and
        // leaves 33. With the kind before them and the flags after, the payload is 2 + 41 + 41 + 4
        // = 88 bytes.
        Bytes field(41);
        std::memcpy(field.data(), text, std::strlen(text));
        blank.insert(blank.end(), field.begin(), field.end());
    }
    blank.insert(blank.end(), {SCROLL_NAMED | SCROLL_TRIED, 0, 0, 0});
    const Bytes stored(out.bytes.begin() + static_cast<long>(first), out.bytes.end());
    // Kinds are stored whether the player knows them or not, while only visited dungeons and
    // levels get a record. Hence the full count of kinds but one dungeon and two levels.
    ASSERT_EQ(stored.size(), (SCR_END - SCR_BLANK) * (RECORD_HEADER_SIZE + SCROLLKIND_RECORD_SIZE) +
                                 RECORD_HEADER_SIZE + DUNGEONVISIT_RECORD_SIZE +
                                 2 * (RECORD_HEADER_SIZE + LEVELVISIT_RECORD_SIZE));
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + static_cast<long>(blank.size())), blank);
    const std::size_t visits_at = (SCR_END - SCR_BLANK) * (RECORD_HEADER_SIZE + SCROLLKIND_RECORD_SIZE);
    // Levels are stored by their number counted from 1, so Testhole[0] and Testhole[1] appear as 1
    // and 2, each with its dungeon's number before it.
    EXPECT_EQ(Bytes(stored.begin() + static_cast<long>(visits_at), stored.end()),
              cat({header(REC_DUNGEONVISIT), {DUNGEON_PRIMITIVE, 0}, header(REC_LEVELVISIT),
                   {DUNGEON_PRIMITIVE, 0, 1, 0}, header(REC_LEVELVISIT), {DUNGEON_PRIMITIVE, 0, 2, 0}}));

    // What the running game learnt is gone once the stored player is read: his own comes back.
    scroll_resetkinds();
    dungeon_forgetvisits();
    // Marks the stored player lacks are put in on purpose. If reading only added to the tables,
    // these would survive and the comparisons below would fail.
    list_scroll[SCR_IDENTIFY].flags |= SCROLL_KNOWN;
    my_strcpy(list_scroll[SCR_RUMOUR].called, "gossip", sizeof list_scroll[SCR_RUMOUR].called);
    list_scroll[SCR_RUMOUR].flags |= SCROLL_NAMED;
    dungeonlist[ENTRANCE_ABYSS].flags |= DLEV_VISITED;
    Abyss[0].flags |= DLEV_VISITED;
    freeall_player();
    OwnLevel scratch;
    ASSERT_TRUE(read_recordstream(scratch.level, out.bytes.data(), out.bytes.size(), false));
    EXPECT_EQ(kinds(), learnt);
    EXPECT_EQ(visits(), visited);
    freeall_player();
}

// A save of a game that stored none of it: the stored player knows no kind and has visited
// nothing; the labels of the running game stay, as its scrolls carry them.
TEST(PlayerFile, AnOlderPlayerFileWithoutWhatWasLearntStillReads)
{
    reset_game_state();
    init_worldtables();
    player_init();
    rec_stream out;
    ASSERT_TRUE(write_playerstream(out));
    rec_source scan = rec_source_on(out.bytes.data(), out.bytes.size());
    std::size_t end = 0;
    for (uint16_t t; (t = rec_next(scan)) != REC_END;) {
        if (t == REC_SCROLLKIND) {
            // The header is already consumed, so the cut goes back to its start and leaves a
            // stream that ends cleanly after the last record before the knowledge.
            end = scan.pos - RECORD_HEADER_SIZE;
            break;
        }
        ASSERT_NE(rec_take(scan, payload_size(t)), nullptr) << t;
    }
    // Without this check a stream with no scroll record would leave end at 0, and the test would
    // read an empty file.
    ASSERT_GT(end, 0u);
    const Bytes older(out.bytes.begin(), out.bytes.begin() + static_cast<long>(end));

    learn_and_visit();
    scroll_resetkinds();
    // This snapshot and the one of the visits show the forgotten state. The tables are then filled
    // once more, so that the reading has something to clear.
    const std::vector<kind_state> fresh = kinds();
    dungeon_forgetvisits();
    const std::vector<bool> none = visits();
    learn_and_visit();
    freeall_player();
    OwnLevel scratch;
    ASSERT_TRUE(read_recordstream(scratch.level, older.data(), older.size(), false));
    // Names and flags must match the forgotten state. The two labels are put in by hand, as
    // learn_and_visit set them again after the snapshot and reading must leave them alone.
    std::vector<kind_state> forgotten = fresh;
    forgotten[SCR_BLANK].label = "safenaar";
    forgotten[SCR_HEALING].label = "ohm tarax";
    EXPECT_EQ(kinds(), forgotten);
    EXPECT_EQ(visits(), none);
    freeall_player();
}

TEST(PlayerFile, APlayerOfNoKnownDungeonIsRefused)
{
    reset_game_state();
    init_worldtables();
    player_init();
    player.dungeon = 1;
    player.dlevel = 9; // the primitive dungeon has four levels
    rec_stream out;
    // Writing succeeds, since the place is not checked there. It is the reader that looks the
    // level up and refuses a player it cannot put anywhere.
    ASSERT_TRUE(write_playerstream(out));
    OwnLevel scratch;
    EXPECT_FALSE(read_recordstream(scratch.level, out.bytes.data(), out.bytes.size(), false));
    freeall_player();
}

} // namespace
