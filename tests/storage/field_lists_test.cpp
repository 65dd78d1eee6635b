// Every stored record's field list against the record in memory: the members it names, laid
// out in its order by the compiler's rules, must give the record's own layout, and the image
// must be exactly the record's size. A byte vector checks only the members its sample sets:
// two members swapped, or one named twice in place of another of its width, write other bytes
// and still pass it when the sample leaves them zero. Here they show whatever a sample holds.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "core/base/record_fields.h"
#include "core/base/record_header.h"
#include "creatures/state/conditions.h"
#include "creatures/state/creature_fields.h"
#include "creatures/state/path.h"
#include "creatures/state/quest_log.h"
#include "items/state/item_fields.h"
#include "player/state/player_fields.h"
#include "player/state/skills.h"
#include "storage/knowledge_fields.h"
#include "storage/level_fields.h"
#include "storage/levelfile.h"
#include "storage/pack.h"
#include "storage/recording_format.h"
#include "storage/score.h"

namespace {

// Walks a field list and lays out the members it names as the compiler would.
struct layout_walk : field_ops<layout_walk> {
    template <class T> using rec = const T;
    explicit layout_walk(const void *record) : base(static_cast<const unsigned char *>(record)) {}
    const unsigned char *base;
    std::size_t end = 0;     // where the members walked so far end
    std::size_t padding = 0; // bytes the layout leaves between them
    std::size_t stored = 0;  // bytes of the image
    std::vector<std::size_t> misplaced;

    template <field_kind K, class V> void field(const V &v)
    {
        place(offset(&v), alignof(std::remove_all_extents_t<V>));
        end += sizeof v;
        stored += K == field_kind::zeros ? zeros_width<V>() : K == field_kind::unstored ? 0 : sizeof v;
    }
    void skip(std::size_t n) { stored += n; }

    // A record starts at its alignment and ends where its size says.
    template <class R> void nested(const R &r)
    {
        if constexpr (std::is_array_v<R>) {
            for (const auto &e : r)
                nested(e);
        } else {
            const std::size_t at = offset(&r);
            place(at, alignof(R));
            fields(*this, r);
            place(at + sizeof(R), alignof(R));
        }
    }

private:
    std::size_t offset(const void *p) const
    {
        return static_cast<std::size_t>(static_cast<const unsigned char *>(p) - base);
    }
    // The next member where the ones before put it: after the last, at its alignment.
    void place(std::size_t at, std::size_t align)
    {
        if (at != (end + align - 1) / align * align)
            misplaced.push_back(at);
        padding += at > end ? at - end : 0;
        end = at;
    }
};

template <class T, std::size_t size> void check_fields()
{
    const T record{};
    layout_walk walk(&record);
    walk.nested(record);
    EXPECT_EQ(walk.stored, size);
    EXPECT_EQ(walk.misplaced, std::vector<std::size_t>{}) << "offsets of members the list does not lead to";
    if constexpr (std::has_unique_object_representations_v<T>) {
        EXPECT_EQ(walk.padding, 0u) << "the record has no padding: a member fills the gap";
    }
}

} // namespace

TEST(FieldLists, EveryMemberNamedOnceInOrder)
{
    const struct {
        const char *record;
        void (*check)();
    } cases[] = {
        {"record_header", check_fields<record_header, RECORD_HEADER_SIZE>},
        {"_coord", check_fields<_coord, COORD_RECORD_SIZE>},
        {"_condlist", check_fields<_condlist, CONDITION_RECORD_SIZE>},
        {"_questlist", check_fields<_questlist, QUEST_RECORD_SIZE>},
        {"_skillnode", check_fields<_skillnode, SKILLNODE_RECORD_SIZE>},
        {"_statpack", check_fields<_statpack, 10>},
        {"_hpslot", check_fields<_hpslot, HPSLOT_RECORD_SIZE>},
        {"_Smonster", check_fields<_Smonster, SMONSTER_RECORD_SIZE>},
        {"_levmonster", check_fields<_levmonster, LEVMONSTER_RECORD_SIZE>},
        {"_Sitemdata", check_fields<_Sitemdata, ITEMRECORD_SIZE>},
        {"invnode", check_fields<invnode, INVNODE_SIZE>},
        {"_Tequipslot", check_fields<_Tequipslot, 8>},
        {"_Sinventory", check_fields<_Sinventory, 16>},
        {"_quickskill", check_fields<_quickskill, 6>},
        {"playerinfo", check_fields<playerinfo, PLAYERINFO_RECORD_SIZE>},
        {"levelsquare", check_fields<levelsquare, SQUARE_SIZE>},
        {"_roomdef", check_fields<_roomdef, ROOMRECORD_SIZE>},
        {"level_type", check_fields<level_type, LEVELRECORD_SIZE>},
        {"Tscore", check_fields<Tscore, SCORE_RECORD_SIZE>},
        {"pack_entry", check_fields<pack_entry, PACK_HEADERSIZE>},
        {"scrollkind_record", check_fields<scrollkind_record, SCROLLKIND_RECORD_SIZE>},
        {"dungeonvisit_record", check_fields<dungeonvisit_record, DUNGEONVISIT_RECORD_SIZE>},
        {"levelvisit_record", check_fields<levelvisit_record, LEVELVISIT_RECORD_SIZE>},
        {"recording_header", check_fields<recording_header, RECORDING_HEADER_SIZE>},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        c.check();
    }
}
