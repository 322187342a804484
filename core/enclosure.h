// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elimination.h"
#include "interval.h"

#include <cstddef>
#include <optional>
#include <vector>

// A square linear system whose coefficients and right-hand side are known only within
// intervals (their exact values involve square roots, or rationals no double holds), solved
// with a proven bound on each unknown's error.
namespace frames {

struct IntervalEntry {
    std::size_t row = 0, column = 0;
    Interval value;
};

// The size of system whose approximate inverse, kept whole, the proof may take.
inline constexpr std::size_t enclosedMost = 1'500;

// Intervals holding the solution of a x = b for every a and b within the given ones (entries of
// one place added up): a solution in floating point, improved against residuals in interval
// arithmetic, and an approximate inverse R with I - R a proven smaller than 1 in norm, so that
// |x - x̃| <= |R| |b - a x̃| + |I - R a| |x - x̃| bounds each error. Nothing where the matrix is
// singular in floating point, too ill-conditioned for the proof, or larger than enclosedMost.
// Throws Stopped when stop is set.
std::optional<std::vector<Interval>> enclosedSolution(std::size_t n,
                                                      const std::vector<IntervalEntry> &entries,
                                                      const std::vector<Interval> &rhs,
                                                      Stop stop = nullptr);

// The same for a symmetric positive definite system (a stiffness matrix), too large for a whole
// inverse: the matrix scaled to a unit
// diagonal, its smallest eigenvalue proven at least λ > 0 by a Cholesky factorisation of it
// less a shift, whose rounding errors are bounded, so that |x - x̃| <= |b - a x̃| / λ in the
// Euclidean norm bounds each error. The entries of both triangles are given. The factors are
// banded where the band is narrow, else sparse. Nothing where the proof fails. Throws Stopped
// when stop is set.
std::optional<std::vector<Interval>>
enclosedPositiveSolution(std::size_t n, const std::vector<IntervalEntry> &entries,
                         const std::vector<Interval> &rhs, Stop stop = nullptr);

} // namespace frames
