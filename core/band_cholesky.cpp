// SPDX-License-Identifier: GPL-3.0-or-later
#include "band_cholesky.h"

#include <Eigen/Core>

#include <algorithm>
#include <cmath>

namespace frames {

BandCholesky::BandCholesky(std::size_t n, std::size_t band)
    : n_(n), band_(band), at_(n * (band + 1), 0.0)
{
}

namespace {

// Four numbers at a time, wherever they lie: two instructions each on any x86-64 processor, one
// where it has the wider registers. Each is a product rounded, then a difference rounded,
// either way, so the factors are the same to the last bit.
using Four = double __attribute__((vector_size(32), aligned(8), may_alias));

// The factorisation of a band in place, column after column.
[[gnu::always_inline]] inline bool factored(double *at, std::size_t n, std::size_t band)
{
    const std::size_t width = band + 1;
    for (std::size_t k = 0; k < n; ++k) {
        double *column = at + k * width;
        if (!(column[0] > 0))
            return false;
        const double pivot = std::sqrt(column[0]);
        column[0] = pivot;
        const std::size_t below = std::min(band, n - 1 - k);
        std::size_t i = 1;
        for (; i + 4 <= below + 1; i += 4)
            *reinterpret_cast<Four *>(column + i) /= pivot;
        for (; i <= below; ++i)
            column[i] /= pivot;
        // The columns to the right, as far as column k reaches: A(k+i, k+j) -= L(k+i, k) L(k+j, k).
        for (std::size_t j = 1; j <= below; ++j) {
            double *y = at + (k + j) * width;
            const double *x = column + j, a = column[j];
            const std::size_t length = below - j + 1;
            std::size_t i = 0;
            for (; i + 4 <= length; i += 4)
                *reinterpret_cast<Four *>(y + i) -= a * *reinterpret_cast<const Four *>(x + i);
            for (; i < length; ++i)
                y[i] -= a * x[i];
        }
    }
    return true;
}

bool factoredNarrow(double *at, std::size_t n, std::size_t band)
{
    return factored(at, n, band);
}

#if defined(__x86_64__)
[[gnu::target("avx")]] bool factoredWide(double *at, std::size_t n, std::size_t band)
{
    return factored(at, n, band);
}
#endif

} // namespace

bool BandCholesky::factor()
{
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx");
    if (wide)
        return factoredWide(at_.data(), n_, band_);
#endif
    return factoredNarrow(at_.data(), n_, band_);
}

void BandCholesky::solve(double *b) const
{
    const std::size_t width = band_ + 1;
    for (std::size_t k = 0; k < n_; ++k) { // L y = b
        const double *column = &at_[k * width];
        b[k] /= column[0];
        const auto below = Eigen::Index(std::min(band_, n_ - 1 - k));
        Eigen::Map<Eigen::VectorXd>(b + k + 1, below) -=
            b[k] * Eigen::Map<const Eigen::VectorXd>(column + 1, below);
    }
    for (std::size_t k = n_; k-- > 0;) { // Lᵀ x = y
        const double *column = &at_[k * width];
        const auto below = Eigen::Index(std::min(band_, n_ - 1 - k));
        b[k] = (b[k] - Eigen::Map<const Eigen::VectorXd>(column + 1, below)
                           .dot(Eigen::Map<const Eigen::VectorXd>(b + k + 1, below))) /
               column[0];
    }
}

} // namespace frames
