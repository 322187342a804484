// SPDX-License-Identifier: GPL-3.0-or-later
#include "rational_solve.h"

#include <gtest/gtest.h>

namespace frames {
namespace {

using Row = std::vector<EntryLists::Entry>; // unknown, coefficient

IntegerSystem systemOf(std::size_t unknowns, const std::vector<Row> &rows, std::vector<long> rhs)
{
    IntegerSystem system;
    system.unknowns = unknowns;
    for (const Row &row : rows)
        system.rows.push_back(row);
    for (long b : rhs)
        system.rhs.emplace_back(b);
    return system;
}

TEST(RationalSolveTest, SolutionsAreExactFractionsAndContradictionsAreFound)
{
    // 2x + 3y = 1, x - y = 2: x = 7/5, y = -3/5.
    const RationalSolution two =
        solveRational(systemOf(2, {{{0, 2}, {1, 3}}, {{0, 1}, {1, -1}}}, {1, 2}));
    ASSERT_TRUE(two.consistent);
    EXPECT_EQ(two.fractions(), (std::vector<mpq_class>{mpq_class(7, 5), mpq_class(-3, 5)}));

    // x + y = 1 twice over: one of its solutions, which satisfies both.
    const RationalSolution many =
        solveRational(systemOf(2, {{{0, 1}, {1, 1}}, {{0, 2}, {1, 2}}}, {1, 2}));
    ASSERT_TRUE(many.consistent);
    EXPECT_EQ(many.fractions()[0] + many.fractions()[1], 1);

    // x + y = 1 and 2x + 2y = 3 cannot both hold.
    EXPECT_FALSE(
        solveRational(systemOf(2, {{{0, 1}, {1, 1}}, {{0, 2}, {1, 2}}}, {1, 3})).consistent);
    EXPECT_FALSE(consistent(systemOf(2, {{{0, 1}, {1, 1}}, {{0, 2}, {1, 2}}}, {1, 3})));
}

// x_i = 10^18 x_{i+1}, x_last = 1: the first is 10^(18 (n - 1)), digits past any use.
TEST(RationalSolveTest, FractionsPastTheirBudgetAreGivenUpNotGroundOut)
{
    constexpr std::uint32_t n = 4'000;
    std::vector<Row> rows;
    std::vector<long> rhs;
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        rows.push_back({{i, 1}, {i + 1, -1'000'000'000'000'000'000}});
        rhs.push_back(0);
    }
    rows.push_back({{n - 1, 1}});
    rhs.push_back(1);
    EXPECT_THROW(solveRational(systemOf(n, rows, rhs)), FractionsTooLong);

    // The same chain kept short is solved to the last digit.
    rows.resize(3);
    rows[2] = {{2, 1}};
    rhs.resize(3);
    rhs[2] = 1;
    const RationalSolution shortChain = solveRational(systemOf(3, rows, rhs));
    ASSERT_TRUE(shortChain.consistent);
    EXPECT_EQ(shortChain.fractions()[0],
              mpq_class(mpz_class("1000000000000000000000000000000000000")));
}

} // namespace
} // namespace frames
