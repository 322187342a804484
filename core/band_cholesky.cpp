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

bool BandCholesky::factor()
{
    const std::size_t width = band_ + 1;
    for (std::size_t k = 0; k < n_; ++k) {
        double *column = &at_[k * width];
        if (!(column[0] > 0))
            return false;
        const double pivot = std::sqrt(column[0]);
        column[0] = pivot;
        const std::size_t below = std::min(band_, n_ - 1 - k);
        Eigen::Map<Eigen::VectorXd> l(column + 1, Eigen::Index(below));
        l /= pivot;
        // The columns to the right, as far as column k reaches: A(k+i, k+j) -= L(k+i, k) L(k+j, k).
        for (std::size_t j = 1; j <= below; ++j) {
            const auto rest = Eigen::Index(below - j + 1);
            Eigen::Map<Eigen::VectorXd>(&at_[(k + j) * width], rest) -= column[j] * l.tail(rest);
        }
    }
    return true;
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
