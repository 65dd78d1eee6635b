// The quest log in the player file: one record per entry, read back in the stored order.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/memory.h"
#include "creatures/state/quest_log.h"
#include "storage/records.h"
#include "storage/recstream.h"

TEST(QuestRecords, TheLogComesBackInItsOrderWithItsFlags)
{
    _questlist *log = nullptr;
    // The three entries differ where a mix-up would show: quest is 0, 1, 0, the giver ids run from
    // 100 to 102, the second alone has failed and the third has another giver's name.
    for (uint16_t k = 0; k < 3; k++) {
        _questlist *q = quest_createnode(&log);
        ASSERT_NE(q, nullptr);
        q->quest = k % 2;
        q->giverid = static_cast<uint16_t>(100 + k);
        q->flags = QUEST_TAKEN | (k == 1 ? QUEST_FAILED : 0);
        my_strcpy(q->givername, k == 2 ? "Vornick" : "Oskarin", sizeof q->givername);
    }
    rec_stream out;
    ASSERT_TRUE(save_questlist(log, out));
    // Each record has 4 bytes of header before its QUEST_RECORD_SIZE bytes; the header begins with
    // the kind, low byte first.
    ASSERT_EQ(out.bytes.size(), 3 * (4 + QUEST_RECORD_SIZE));
    EXPECT_EQ(out.bytes[0], REC_QUEST & 0xFF);
    EXPECT_EQ(out.bytes[1], REC_QUEST >> 8);

    _questlist *back = nullptr;
    rec_source in = rec_source_on(out.bytes.data(), out.bytes.size());
    while (rec_next(in) == REC_QUEST)
        ASSERT_TRUE(load_quest(&back, in));
    const _questlist *a = log, *b = back;
    for (; a && b; a = a->next, b = b->next) {
        EXPECT_EQ(a->quest, b->quest);
        EXPECT_EQ(a->giverid, b->giverid);
        EXPECT_EQ(a->flags, b->flags);
        EXPECT_STREQ(a->givername, b->givername);
    }
    // Both lists must end together; the loop alone would pass one that is too short.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);

    // A record cut short is refused and adds nothing.
    rec_source cut = rec_source_on(out.bytes.data() + 4, QUEST_RECORD_SIZE - 1);
    EXPECT_FALSE(load_quest(&back, cut));
    quest_removeall(&log);
    quest_removeall(&back);
}
