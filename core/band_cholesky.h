// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

// Cholesky factors L Lᵀ of a symmetric positive definite matrix whose entries all lie within a
// band of the diagonal, as the stiffness of a structure whose joints are numbered along it:
// n (b + 1) numbers and n b² / 2 multiply-adds, each a run along one column that the processor
// takes several at a time, without a general sparse factorisation's bookkeeping.
namespace frames {

class BandCholesky {
public:
    // An n × n matrix of zeros, entries at most band from the diagonal.
    BandCholesky(std::size_t n, std::size_t band);

    // Adds to the entry (row, column) of the lower triangle, row ≥ column, within the band.
    void add(std::size_t row, std::size_t column, double value)
    {
        at_[column * (band_ + 1) + (row - column)] += value;
    }
    // Factors in place: false where a pivot is not positive (the matrix is not positive definite
    // in floating point), and the factors are then of no use.
    bool factor();
    // x with L Lᵀ x = b, once factored.
    void solve(double *b) const;

private:
    std::size_t n_, band_;
    std::vector<double> at_; // column j: its entries from the diagonal down, band + 1 of them
};

} // namespace frames
