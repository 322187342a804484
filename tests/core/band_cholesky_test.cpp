// SPDX-License-Identifier: GPL-3.0-or-later
#include "band_cholesky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <tuple>
#include <vector>

using namespace frames;

namespace {

// A symmetric matrix, dense, to build the factors from and to check a solution against.
using Dense = std::vector<std::vector<double>>;

BandCholesky factorsOf(const Dense &a, std::size_t band)
{
    BandCholesky out(a.size(), band);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j <= i; ++j) {
            if (a[i][j] != 0)
                out.add(i, j, a[i][j]);
        }
    }
    return out;
}

// Random entries within the band, the diagonal made dominant: positive definite.
Dense randomBanded(std::mt19937 &random, std::size_t n, std::size_t band)
{
    std::uniform_real_distribution<double> entry(-1, 1);
    Dense a(n, std::vector<double>(n, 0));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i >= band ? i - band : 0; j < i; ++j)
            a[i][j] = a[j][i] = entry(random);
    }
    for (std::size_t i = 0; i < n; ++i) {
        double sum = 0;
        for (double v : a[i])
            sum += std::abs(v);
        a[i][i] = sum + 0.5;
    }
    return a;
}

// The second difference of a chain of n, a spring line's stiffness: positive definite but
// not diagonally dominant, its condition growing with n².
Dense springLine(std::size_t n)
{
    Dense a(n, std::vector<double>(n, 0));
    for (std::size_t i = 0; i < n; ++i) {
        a[i][i] = 2;
        if (i + 1 < n)
            a[i][i + 1] = a[i + 1][i] = -1;
    }
    return a;
}

double relativeResidual(const Dense &a, const std::vector<double> &x, const std::vector<double> &b)
{
    double worst = 0, size = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        double r = b[i];
        for (std::size_t j = 0; j < a.size(); ++j)
            r -= a[i][j] * x[j];
        worst = std::max(worst, std::abs(r));
        size = std::max(size, std::abs(b[i]));
    }
    return worst / size;
}

} // namespace

// Sizes and bands, the band kept as the matrix has it or wider (up to the whole matrix).
TEST(BandCholeskyTest, SolvesPositiveDefiniteBandMatrices)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> entry(-10, 10);
    const std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> cases = {
        // size, the matrix's band, the band the factors keep
        {1, 0, 0}, {2, 1, 1},  {7, 0, 0},   {7, 2, 2},     {7, 2, 6},
        {7, 6, 6}, {40, 3, 3}, {40, 3, 10}, {200, 12, 12}, {200, 1, 1},
    };
    for (const auto &[n, band, kept] : cases) {
        const Dense a = randomBanded(random, n, band);
        BandCholesky factors = factorsOf(a, kept);
        ASSERT_TRUE(factors.factor()) << n << " " << band;
        std::vector<double> b(n), x(n);
        for (double &v : b)
            v = entry(random);
        x = b;
        factors.solve(x.data());
        EXPECT_LT(relativeResidual(a, x, b), 1e-13) << n << " " << band << " " << kept;
    }
    const Dense line = springLine(300);
    BandCholesky factors = factorsOf(line, 1);
    ASSERT_TRUE(factors.factor());
    // Its exact solution for a unit load at every joint: x_i = (i + 1)(n - i) / 2.
    std::vector<double> x(300, 1.0);
    factors.solve(x.data());
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(x[i], double(i + 1) * double(300 - i) / 2, 1e-8 * x[i]) << i;
}

// A matrix with a zero or negative pivot is not positive definite: the factors say so.
TEST(BandCholeskyTest, RefusesWhatIsNotPositiveDefinite)
{
    const std::vector<Dense> cases = {
        {{0}},
        {{-1}},
        {{1, 2}, {2, 1}},                    // eigenvalues 3 and -1
        {{2, -1, 0}, {-1, 1, 0}, {0, 0, 0}}, // a joint held by nothing
        {{1, 1, 0}, {1, 1, 0}, {0, 0, 4}},   // singular: two equal rows
    };
    for (const Dense &a : cases) {
        BandCholesky factors = factorsOf(a, a.size() - 1);
        EXPECT_FALSE(factors.factor()) << a.size();
    }
}
