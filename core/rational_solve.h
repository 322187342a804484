// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elimination.h"

#include <gmpxx.h>

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

// Exact rational solutions of sparse systems of linear equations with integer coefficients.
namespace frames {

struct IntegerSystem {
    std::size_t unknowns = 0;
    EntryLists rows;            // one an equation: (unknown, coefficient)
    std::vector<mpz_class> rhs; // one an equation
};

// A solution of every equation, or none where they contradict each other. Where the system
// has many solutions, the one with zero for each unknown that no pivot of the elimination
// chose. Found modulo a random prime, lifted p-adically (Dixon) and reconstructed as
// fractions, then checked in exact arithmetic: a solution given is always exact; "none" is
// decided modulo two primes (wrong only if both divide one minor, as for the rank). Throws
// TooLarge past the elimination's budgets or where the fractions outgrow the bound that
// Hadamard's inequality gives them, FractionsTooLong where their p-adic digits would pass
// digitsBudget bytes, Stopped when stop is set.
inline constexpr std::size_t digitsBudget = std::size_t(16) << 20;
class FractionsTooLong : public std::exception {
public:
    const char *what() const noexcept override { return "fractions too long to find exactly"; }
};
struct RationalSolution {
    bool consistent = false;
    // The solution as fractions; or, where its numerators and their common denominator all fit
    // 64 bits, as those (denominator positive, not always in lowest terms), x left empty: a
    // large structure's fractions are mostly small, and big integers are dear to make.
    std::vector<mpq_class> x;
    std::vector<std::int64_t> numerators;
    std::int64_t denominator = 0;
    // The rank of the equations modulo the prime that found it: where it is the number of
    // unknowns, so is their rank over the rationals, and the solution is the only one.
    std::size_t rank = 0;

    // The solution as fractions, either way it was found.
    std::vector<mpq_class> fractions() const &;
    std::vector<mpq_class> fractions() &&;
};
RationalSolution solveRational(const IntegerSystem &system, Stop stop = nullptr);
// The same equations with each of several right-hand sides (the system's own is not used),
// from one elimination: a solution each, in their order.
std::vector<RationalSolution> solveRational(IntegerSystem system,
                                            const std::vector<std::vector<mpz_class>> &rhs,
                                            Stop stop = nullptr);

// Whether the equations have a solution, decided modulo two primes as above, without one.
bool consistent(const IntegerSystem &system, Stop stop = nullptr);

} // namespace frames
