// SPDX-License-Identifier: GPL-3.0-or-later
#include "rational_solve.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace frames {
namespace {

using u64 = std::uint64_t;

// n / d ≡ a modulo m with |n| and d at most bound, if there is one (Wang's reconstruction by
// the extended Euclidean algorithm).
std::optional<std::pair<mpz_class, mpz_class>> reconstructed(const mpz_class &a, const mpz_class &m,
                                                             const mpz_class &bound)
{
    mpz_class r0 = m, r1 = a, t0 = 0, t1 = 1, q, swap;
    while (r1 > bound) {
        mpz_fdiv_q(q.get_mpz_t(), r0.get_mpz_t(), r1.get_mpz_t());
        swap = r0 - q * r1;
        r0 = r1;
        r1 = swap;
        swap = t0 - q * t1;
        t0 = t1;
        t1 = swap;
    }
    if (t1 == 0 || abs(t1) > bound)
        return std::nullopt;
    mpz_class n = r1, d = t1;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    if (gcd(n, d) != 1)
        return std::nullopt;
    return std::pair(n, d);
}

struct Factored {
    FactorsModulo factors;
};

Factored factored(const IntegerSystem &system, u64 p, Stop stop)
{
    // The equations are the columns, the unknowns their rows, as the elimination takes them.
    SparseColumns equations;
    equations.rows = system.unknowns;
    equations.columns.resize(system.rows.size());
    for (std::size_t i = 0; i < system.rows.size(); ++i) {
        for (const auto &[unknown, coefficient] : system.rows[i]) {
            const u64 value = mpz_fdiv_ui(coefficient.get_mpz_t(), p);
            if (value != 0)
                equations.columns[i].emplace_back(unknown, std::int64_t(value));
        }
    }
    Factored out;
    out.factors.p = p;
    sparseRankModulo(equations, p, eliminationBudget, stop, &out.factors);
    return out;
}

std::vector<u64> residues(const std::vector<mpz_class> &values, u64 p)
{
    std::vector<u64> out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = mpz_fdiv_ui(values[i].get_mpz_t(), p);
    return out;
}

// Bits that bound the numerators and the denominator of a solution by Cramer's rule and
// Hadamard's inequality: the product of the rows' lengths, the right-hand side counted as a
// column.
double hadamardBits(const IntegerSystem &system)
{
    double bits = 0, rhs = 0;
    for (std::size_t i = 0; i < system.rows.size(); ++i) {
        double squares = 0;
        for (const auto &entry : system.rows[i]) {
            const double v = entry.second.get_d();
            squares += v * v;
        }
        rhs = std::max(rhs, std::abs(system.rhs[i].get_d()));
        if (squares > 0)
            bits += std::log2(squares) / 2;
    }
    return bits + std::log2(rhs + 1) + std::log2(double(system.unknowns) + 1);
}

// The fractions that the p-adic digits x (modulo m) stand for, with one denominator, where
// they check out exactly.
std::optional<std::vector<mpq_class>>
rationalFrom(const IntegerSystem &system, const std::vector<mpz_class> &x, const mpz_class &m)
{
    mpz_class bound;
    mpz_class half = m / 2;
    mpz_sqrt(bound.get_mpz_t(), half.get_mpz_t());
    mpz_class denominator = 1, v;
    std::vector<mpz_class> numerator(x.size());
    std::vector<mpz_class> at(x.size()); // the common denominator when each was found
    for (std::size_t i = 0; i < x.size(); ++i) {
        v = denominator * x[i] % m;
        if (v > half)
            v -= m;
        if (abs(v) <= bound) {
            numerator[i] = v;
        } else {
            if (v < 0)
                v += m;
            const auto fraction = reconstructed(v, m, bound);
            if (!fraction)
                return std::nullopt;
            numerator[i] = fraction->first;
            denominator *= fraction->second;
            if (denominator > bound)
                return std::nullopt;
        }
        at[i] = denominator;
    }
    // Over the last denominator: numerator × (last / then).
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (at[i] != denominator)
            numerator[i] *= denominator / at[i];
    }
    mpz_class sum;
    for (std::size_t r = 0; r < system.rows.size(); ++r) {
        sum = 0;
        for (const auto &[unknown, coefficient] : system.rows[r])
            mpz_addmul(sum.get_mpz_t(), coefficient.get_mpz_t(), numerator[unknown].get_mpz_t());
        if (sum != denominator * system.rhs[r])
            return std::nullopt;
    }
    std::vector<mpq_class> out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        out[i] = mpq_class(numerator[i], denominator);
        out[i].canonicalize();
    }
    return out;
}

// Lifts with one prime: nothing where the equations are inconsistent modulo it, an empty
// solution where the lifting passed its bound without a fraction that checks out.
std::optional<std::vector<mpq_class>> lifted(const IntegerSystem &system, u64 p, Stop stop)
{
    const Factored f = factored(system, p, stop);
    const double bits = 2 * hadamardBits(system) + 64;
    const int most = int(bits / std::log2(double(p))) + 2;
    std::vector<mpz_class> residual = system.rhs, x(system.unknowns, 0);
    mpz_class modulus = 1, digit;
    int next = 1;
    for (int step = 1; step <= most; ++step) {
        stopIfAsked(stop);
        const std::optional<std::vector<u64>> y =
            solveModulo(f.factors, residues(residual, p), system.unknowns);
        if (!y)
            return step == 1 ? std::nullopt : std::make_optional(std::vector<mpq_class>());
        for (std::size_t i = 0; i < x.size(); ++i) {
            if ((*y)[i] != 0) {
                digit = (unsigned long)(*y)[i];
                mpz_addmul(x[i].get_mpz_t(), digit.get_mpz_t(), modulus.get_mpz_t());
            }
        }
        modulus *= (unsigned long)p;
        // residual = (residual - M y) / p, exactly.
        for (std::size_t r = 0; r < system.rows.size(); ++r) {
            const mpz_ptr value = residual[r].get_mpz_t();
            for (const auto &[unknown, coefficient] : system.rows[r]) {
                if ((*y)[unknown] != 0)
                    mpz_submul_ui(value, coefficient.get_mpz_t(), (unsigned long)(*y)[unknown]);
            }
            mpz_divexact_ui(value, value, (unsigned long)p);
        }
        if (step == next || step == most) {
            if (auto solution = rationalFrom(system, x, modulus))
                return solution;
            next *= 2;
        }
    }
    return std::make_optional(std::vector<mpq_class>());
}

} // namespace

bool consistent(const IntegerSystem &system, Stop stop)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const u64 p = randomPrime();
        const Factored f = factored(system, p, stop);
        if (solveModulo(f.factors, residues(system.rhs, p), system.unknowns))
            return true;
    }
    return false;
}

RationalSolution solveRational(const IntegerSystem &system, Stop stop)
{
    // A second prime confirms a contradiction, or takes over from an unlucky first one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<std::vector<mpq_class>> x = lifted(system, randomPrime(), stop);
        if (x && (!x->empty() || system.unknowns == 0))
            return {true, *x};
        if (!x && attempt == 1)
            return {false, {}};
    }
    throw TooLarge("too large to solve exactly: its fractions outgrow their bound");
}

} // namespace frames
