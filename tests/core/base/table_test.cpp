#include "core/base/table.h"

#include <gtest/gtest.h>

namespace {

enum : std::size_t { FIRST, SECOND, THIRD, FOURTH };

// Rows in any order land at their keys.
constexpr keyed_row<int> dense_rows[] = {{THIRD, 30}, {FIRST, 10}, {SECOND, 20}};
constexpr auto dense = dense_table<dense_rows>();

// Keys no row names get the filler; the size runs to the largest key.
constexpr keyed_row<const char *> sparse_rows[] = {{FOURTH, "four"}, {SECOND, "two"}};
constexpr auto sparse = sparse_table<sparse_rows>("none");

} // namespace

TEST(KeyedTables, RowsLandAtTheirKeys)
{
    static_assert(dense.size() == 3 && sparse.size() == 4);
    EXPECT_EQ(dense[FIRST], 10);
    EXPECT_EQ(dense[SECOND], 20);
    EXPECT_EQ(dense[THIRD], 30);
    const char *const want[] = {"none", "two", "none", "four"};
    for (std::size_t k = 0; k < sparse.size(); k++)
        EXPECT_STREQ(sparse[k], want[k]) << k;
}
