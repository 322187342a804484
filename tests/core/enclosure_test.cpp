// SPDX-License-Identifier: GPL-3.0-or-later
#include "enclosure.h"

#include <gtest/gtest.h>

namespace frames {
namespace {

// The Hilbert matrix of order n, 1 / (i + j + 1), and b = H 1, both exact rationals held as
// intervals: the solution is 1 in every place, whatever the conditioning (about 10^(1.5 n)).
struct Hilbert {
    std::vector<IntervalEntry> entries;
    std::vector<Interval> rhs;
};

Hilbert hilbert(std::size_t n)
{
    Hilbert out;
    for (std::size_t i = 0; i < n; ++i) {
        mpq_class sum = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const mpq_class h(1, i + j + 1);
            sum += h;
            out.entries.push_back({i, j, Interval(h)});
        }
        out.rhs.push_back(Interval(sum));
    }
    return out;
}

TEST(EnclosureTest, HoldsTheExactSolutionOfIllConditionedSystems)
{
    // The order, and the width the bounds keep within: some 10⁻¹⁸ times the condition, from the
    // coefficients' own rounding in long double.
    const std::pair<std::size_t, long double> cases[] = {
        {1, 1e-17L}, {2, 1e-16L}, {5, 1e-12L}, {8, 1e-7L}, {10, 1e-4L}};
    for (const auto &[n, width] : cases) {
        const Hilbert h = hilbert(n);
        const auto x = enclosedSolution(n, h.entries, h.rhs);
        ASSERT_TRUE(x) << n;
        ASSERT_EQ(x->size(), n);
        for (const Interval &xi : *x) {
            EXPECT_LE(xi.lo(), 1) << n;
            EXPECT_GE(xi.hi(), 1) << n;
            EXPECT_LT(xi.hi() - xi.lo(), width) << n;
        }
    }
}

// Near the edge of what can be proven, whatever is given holds the solution.
TEST(EnclosureTest, WhatIsGivenNearTheEdgeHoldsTheSolution)
{
    for (std::size_t n = 11; n <= 15; ++n) {
        const Hilbert h = hilbert(n);
        if (const auto x = enclosedSolution(n, h.entries, h.rhs)) {
            for (const Interval &xi : *x) {
                EXPECT_LE(xi.lo(), 1) << n;
                EXPECT_GE(xi.hi(), 1) << n;
            }
        }
    }
}

TEST(EnclosureTest, GivesNothingItCannotProve)
{
    // Conditioned past what double's approximate inverse can be proven for.
    const Hilbert h = hilbert(16);
    EXPECT_FALSE(enclosedSolution(16, h.entries, h.rhs));
    // Singular: two equal rows.
    const std::vector<IntervalEntry> singular = {{0, 0, 1}, {0, 1, 2}, {1, 0, 1}, {1, 1, 2}};
    EXPECT_FALSE(enclosedSolution(2, singular, {Interval(1), Interval(1)}));
    // Coefficients known only within wide intervals, one of which holds a singular matrix.
    const std::vector<IntervalEntry> wide = {
        {0, 0, Interval::between(0.5L, 1.5L)}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
    EXPECT_FALSE(enclosedSolution(2, wide, {Interval(1), Interval(2)}));
    // Too large to keep the inverse whole.
    std::vector<IntervalEntry> diagonal;
    for (std::size_t i = 0; i <= enclosedMost; ++i)
        diagonal.push_back({i, i, 2});
    EXPECT_FALSE(enclosedSolution(enclosedMost + 1, diagonal,
                                  std::vector<Interval>(enclosedMost + 1, Interval(1))));
}

// Entries of one place add up, and an interval's width carries into the solution's: x = b / a
// for a in [2, 2 + 2⁻²⁰] (given as two entries) holds 1 / (2 + 2⁻²⁰) and 1 / 2.
TEST(EnclosureTest, CarriesTheCoefficientsWidth)
{
    const long double tiny = 1.0L / (1 << 20);
    const std::vector<IntervalEntry> a = {{0, 0, 1}, {0, 0, Interval::between(1, 1 + tiny)}};
    const auto x = enclosedSolution(1, a, {Interval(1)});
    ASSERT_TRUE(x);
    EXPECT_LE((*x)[0].lo(), 1 / (2 + tiny));
    EXPECT_GE((*x)[0].hi(), 0.5L);
    EXPECT_LT((*x)[0].hi() - (*x)[0].lo(), 2 * tiny);
}

// A chain of springs of stiffness 1/3, 1/5, … between its n freedoms and held at both ends
// (a stiffness matrix of one band), b = K 1: each bound holds 1, within a norm's bound.
TEST(EnclosureTest, APositiveDefiniteBandHoldsTheExactSolution)
{
    for (const std::size_t n : {1, 2, 50, 3'000}) {
        std::vector<IntervalEntry> entries;
        std::vector<mpq_class> sums(n, 0);
        const auto spring = [&](std::size_t i) { return mpq_class(1, 2 * (i % 9) + 3); };
        for (std::size_t i = 0; i <= n; ++i) {
            // Spring i joins freedoms i - 1 and i (the ends held).
            const mpq_class k = spring(i);
            for (const std::size_t a : {i - 1, i}) {
                for (const std::size_t b : {i - 1, i}) {
                    if (a >= n || b >= n)
                        continue;
                    const mpq_class v = a == b ? k : mpq_class(-k);
                    entries.push_back({a, b, Interval(v)});
                    sums[a] += v;
                }
            }
        }
        std::vector<Interval> rhs;
        for (const mpq_class &sum : sums)
            rhs.push_back(Interval(sum));
        const auto x = enclosedPositiveSolution(n, entries, rhs);
        ASSERT_TRUE(x) << n;
        for (const Interval &xi : *x) {
            EXPECT_LE(xi.lo(), 1) << n;
            EXPECT_GE(xi.hi(), 1) << n;
            EXPECT_LT(xi.hi() - xi.lo(), 1e-9L) << n;
        }
    }
}

TEST(EnclosureTest, NotPositiveDefiniteIsNotProven)
{
    // Eigenvalues 3 and -1.
    const std::vector<IntervalEntry> indefinite = {{0, 0, 1}, {0, 1, 2}, {1, 0, 2}, {1, 1, 1}};
    EXPECT_FALSE(enclosedPositiveSolution(2, indefinite, {Interval(1), Interval(1)}));
    // Singular: a chain held at no end.
    const std::vector<IntervalEntry> free = {{0, 0, 1}, {0, 1, -1}, {1, 0, -1}, {1, 1, 1}};
    EXPECT_FALSE(enclosedPositiveSolution(2, free, {Interval(0), Interval(0)}));
}

} // namespace
} // namespace frames
