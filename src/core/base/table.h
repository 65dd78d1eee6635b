#pragma once
// Tables indexed by a key: each row is written as {KEY, {fields...}} and the table is built
// from those rows when the program is compiled. A key out of range, a key given twice or (in
// a dense table) a key missing stops the build at the rows; the size comes from the rows.
#include <array>
#include <cstddef>
#include <type_traits>

template <class Row> struct keyed_row {
    std::size_t key;
    Row row;
};

namespace table_detail {

// Never defined as constexpr: reaching one of these while building a table stops the build
// with its name in the message.
void key_given_twice();
void key_missing();

template <const auto &rows> using row_type = std::remove_cvref_t<decltype(rows[0].row)>;

template <const auto &rows> consteval std::size_t key_span()
{
    std::size_t n = 0;
    for (const auto &r : rows)
        n = r.key + 1 > n ? r.key + 1 : n;
    return n;
}

template <const auto &rows, std::size_t N> consteval std::array<bool, N> keys_given()
{
    std::array<bool, N> given{};
    for (const auto &r : rows) {
        if (given[r.key])
            key_given_twice();
        given[r.key] = true;
    }
    return given;
}

} // namespace table_detail

// Every key from 0 to the largest one has exactly one row.
template <const auto &rows, std::size_t N = table_detail::key_span<rows>()>
consteval std::array<table_detail::row_type<rows>, N> dense_table()
{
    const auto given = table_detail::keys_given<rows, N>();
    std::array<table_detail::row_type<rows>, N> t{};
    for (std::size_t k = 0; k < N; k++)
        if (!given[k])
            table_detail::key_missing();
    for (const auto &r : rows)
        t[r.key] = r.row;
    return t;
}

// Keys without a row of their own get `filler`.
template <const auto &rows, std::size_t N = table_detail::key_span<rows>()>
consteval std::array<table_detail::row_type<rows>, N>
sparse_table(const table_detail::row_type<rows> &filler)
{
    table_detail::keys_given<rows, N>();
    std::array<table_detail::row_type<rows>, N> t{};
    for (auto &row : t)
        row = filler;
    for (const auto &r : rows)
        t[r.key] = r.row;
    return t;
}
