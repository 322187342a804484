// SPDX-License-Identifier: GPL-3.0-or-later
#include "rational_solve.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <utility>

namespace frames {
namespace {

using u64 = std::uint64_t;
using i128 = __int128;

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

// A solution either way it is found: as fractions, or as 64-bit numerators over one
// denominator; neither where the lifting passed its bound without one that checks out.
struct Fractions {
    std::vector<mpq_class> x;
    std::vector<std::int64_t> numerators;
    std::int64_t denominator = 0;
    bool found(std::size_t unknowns) const
    {
        return denominator != 0 || !x.empty() || unknowns == 0;
    }
};

// The elimination of a system modulo p, its unknowns renumbered by the first equation that
// holds each: where the equations come in an order along the structure, so do the unknowns,
// and the banded elimination fits; otherwise the sparse one.
struct Factored {
    FactorsModulo factors;
    std::vector<std::uint32_t> position; // each unknown's number in the elimination
    std::size_t rank = 0;
};

Factored factored(const IntegerSystem &system, u64 p, Stop stop)
{
    constexpr std::uint32_t unseen = std::uint32_t(-1);
    Factored out;
    out.position.assign(system.unknowns, unseen);
    std::uint32_t next = 0;
    for (std::size_t r = 0; r < system.rows.size(); ++r) {
        for (const auto &entry : system.rows[r]) {
            if (out.position[entry.first] == unseen)
                out.position[entry.first] = next++;
        }
    }
    for (std::uint32_t &at : out.position) {
        if (at == unseen)
            at = next++;
    }
    // The equations are the columns, the unknowns their rows, as the elimination takes them.
    SparseColumns equations;
    equations.rows = system.unknowns;
    equations.columns.reserve(system.rows.size(), system.rows.entries());
    std::size_t band = 0;
    for (std::size_t i = 0; i < system.rows.size(); ++i) {
        std::uint32_t low = unseen, high = 0;
        equations.columns.open();
        for (const auto &[unknown, coefficient] : system.rows[i]) {
            const u64 value = residue(coefficient, p);
            if (value == 0)
                continue;
            const std::uint32_t at = out.position[unknown];
            equations.columns.add(at, std::int64_t(value));
            low = std::min(low, at);
            high = std::max(high, at);
        }
        if (low != unseen)
            band = std::max<std::size_t>(band, high - low);
    }
    out.factors.p = p;
    constexpr std::size_t widestBand = 1'024;
    out.rank = band <= widestBand
                   ? rankModulo(equations, p, eliminationBudget, stop, &out.factors)
                   : sparseRankModulo(equations, p, eliminationBudget, stop, &out.factors);
    return out;
}

// The unknowns' values modulo p where the equations hold modulo p.
std::optional<std::vector<u64>> solvedModulo(const Factored &f, std::vector<u64> rhs)
{
    const std::optional<std::vector<u64>> y =
        solveModulo(f.factors, std::move(rhs), f.position.size());
    if (!y)
        return std::nullopt;
    std::vector<u64> out(f.position.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = (*y)[f.position[i]];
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
    // The right-hand side's size in bits, not its value: loads of long denominators make it
    // pass a double's range.
    double bits = 0;
    std::size_t rhs = 0;
    for (std::size_t i = 0; i < system.rows.size(); ++i) {
        double squares = 0;
        for (const auto &entry : system.rows[i]) {
            const double v = double(entry.second);
            squares += v * v;
        }
        rhs = std::max(rhs, mpz_sizeinbase(system.rhs[i].get_mpz_t(), 2));
        if (squares > 0)
            bits += std::log2(squares) / 2;
    }
    return bits + double(rhs) + 1 + std::log2(double(system.unknowns) + 1);
}

// The fractions that the p-adic digits x (modulo m) stand for, with one denominator, where
// they check out exactly.
std::optional<Fractions> rationalFrom(const IntegerSystem &system, const std::vector<mpz_class> &x,
                                      const mpz_class &m)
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
        for (const auto &[unknown, coefficient] : system.rows[r]) {
            if (coefficient >= 0)
                mpz_addmul_ui(sum.get_mpz_t(), numerator[unknown].get_mpz_t(),
                              (unsigned long)coefficient);
            else
                mpz_submul_ui(sum.get_mpz_t(), numerator[unknown].get_mpz_t(),
                              (unsigned long)-(coefficient + 1) + 1);
        }
        if (sum != denominator * system.rhs[r])
            return std::nullopt;
    }
    Fractions out;
    out.x.resize(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        out.x[i] = mpq_class(numerator[i], denominator);
        out.x[i].canonicalize();
    }
    return out;
}

// Whether every row's coefficients add up, in size, to less than 2^62 and every right-hand
// side is below 2^62: then a residual and each row's product with a digit vector fit 128 bits,
// and the first digits' fractions can be found and checked in 64-bit words.
bool small(const IntegerSystem &system)
{
    constexpr u64 most = u64(1) << 62;
    for (std::size_t r = 0; r < system.rows.size(); ++r) {
        if (mpz_sizeinbase(system.rhs[r].get_mpz_t(), 2) >= 62)
            return false;
        u64 sum = 0;
        for (const auto &entry : system.rows[r]) {
            const u64 size = entry.second < 0 ? u64(-(entry.second + 1)) + 1 : u64(entry.second);
            if (size >= most - sum)
                return false;
            sum += size;
        }
    }
    return true;
}

// n / d ≡ a modulo p with |n| and d at most bound, in 64-bit words.
std::optional<std::pair<std::int64_t, std::int64_t>> reconstructed64(u64 a, u64 p, u64 bound)
{
    std::int64_t r0 = std::int64_t(p), r1 = std::int64_t(a), t0 = 0, t1 = 1;
    while (u64(r1) > bound) {
        const std::int64_t q = r0 / r1;
        r0 = std::exchange(r1, r0 - q * r1);
        t0 = std::exchange(t1, t0 - q * t1);
    }
    if (t1 == 0 || u64(t1 < 0 ? -t1 : t1) > bound)
        return std::nullopt;
    std::int64_t n = t1 < 0 ? -r1 : r1, d = t1 < 0 ? -t1 : t1;
    if (std::gcd(n, d) != 1)
        return std::nullopt;
    return std::pair(n, d);
}

// The solution that the first digits y (modulo p alone) stand for, in 64-bit words, where it
// checks out: numerators over one denominator.
std::optional<Fractions> rationalFrom64(const IntegerSystem &system, const std::vector<u64> &y,
                                        u64 p)
{
    const u64 half = p / 2;
    const auto bound = u64(std::sqrt(double(half))) - 1;
    u64 denominator = 1;
    std::vector<std::int64_t> numerator(y.size());
    std::vector<u64> at(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
        const u64 v = u64((unsigned __int128)denominator * y[i] % p);
        const std::int64_t symmetric = v > half ? -std::int64_t(p - v) : std::int64_t(v);
        if (u64(symmetric < 0 ? -symmetric : symmetric) <= bound) {
            numerator[i] = symmetric;
        } else {
            const auto fraction = reconstructed64(v, p, bound);
            if (!fraction)
                return std::nullopt;
            numerator[i] = fraction->first;
            denominator *= u64(fraction->second);
            if (denominator > bound)
                return std::nullopt;
        }
        at[i] = denominator;
    }
    for (std::size_t i = 0; i < y.size(); ++i)
        numerator[i] *= std::int64_t(denominator / at[i]);
    for (std::size_t r = 0; r < system.rows.size(); ++r) {
        i128 sum = 0;
        for (const auto &[unknown, coefficient] : system.rows[r])
            sum += i128(coefficient) * numerator[unknown];
        if (sum != i128(denominator) * system.rhs[r].get_si())
            return std::nullopt;
    }
    Fractions out;
    out.numerators = std::move(numerator);
    out.denominator = std::int64_t(denominator);
    return out;
}

// Residuals kept in 128-bit words where the system is small, else as big integers; the same
// step either way: r = (r - M y) / p, exactly.
class Residual {
public:
    Residual(const IntegerSystem &system, bool small) : system_(system), small_(small)
    {
        if (small_) {
            fast_.resize(system.rhs.size());
            for (std::size_t r = 0; r < fast_.size(); ++r)
                fast_[r] = system.rhs[r].get_si();
        } else {
            big_ = system.rhs;
        }
    }

    std::vector<u64> residues(u64 p) const
    {
        if (!small_)
            return frames::residues(big_, p);
        std::vector<u64> out(fast_.size());
        for (std::size_t r = 0; r < fast_.size(); ++r) {
            const i128 v = fast_[r] % i128(p);
            out[r] = u64(v < 0 ? v + i128(p) : v);
        }
        return out;
    }

    void step(const std::vector<u64> &y, u64 p)
    {
        mpz_class term;
        for (std::size_t r = 0; r < system_.rows.size(); ++r) {
            if (small_) {
                i128 sum = fast_[r];
                for (const auto &[unknown, coefficient] : system_.rows[r])
                    sum -= i128(coefficient) * i128(y[unknown]);
                fast_[r] = sum / i128(p);
                continue;
            }
            const mpz_ptr value = big_[r].get_mpz_t();
            for (const auto &[unknown, coefficient] : system_.rows[r]) {
                if (y[unknown] == 0)
                    continue;
                term = long(coefficient);
                term *= (unsigned long)y[unknown];
                mpz_sub(value, value, term.get_mpz_t());
            }
            mpz_divexact_ui(value, value, (unsigned long)p);
        }
    }

private:
    const IntegerSystem &system_;
    bool small_;
    std::vector<i128> fast_;
    std::vector<mpz_class> big_;
};

// Lifts with one prime: nothing where the equations are inconsistent modulo it, an empty
// solution where the lifting passed its bound without a fraction that checks out. The rank of
// the equations modulo the prime goes to rank.
std::optional<Fractions> lifted(const IntegerSystem &system, const Factored &f, Stop stop)
{
    const u64 p = f.factors.p;
    const bool fits = small(system);
    Residual residual(system, fits);
    std::vector<std::vector<u64>> digits;
    // The steps that Hadamard's bound allows, found once the first digits do not suffice.
    int next = 1, most = 2;
    for (int step = 1; step <= most; ++step) {
        stopIfAsked(stop);
        std::optional<std::vector<u64>> y = solvedModulo(f, residual.residues(p));
        if (!y)
            return step == 1 ? std::nullopt : std::make_optional(Fractions());
        // The digits, and the big integers made of them, grow with every step, and the work
        // of each step with them.
        if (2 * (digits.size() + 1) * system.unknowns * sizeof(u64) > digitsBudget)
            throw FractionsTooLong();
        if (step == 1) {
            if (fits) {
                if (auto solution = rationalFrom64(system, *y, p))
                    return solution;
            }
            // Past the budget's steps the digits could not be kept anyway.
            const double steps = (2 * hadamardBits(system) + 64) / std::log2(double(p)) + 2;
            most = int(std::min(steps, double(digitsBudget / sizeof(u64))));
        }
        residual.step(*y, p);
        digits.push_back(std::move(*y));
        if (step == next || step == most) {
            // x = the digits' sum by powers of p, from the highest down.
            std::vector<mpz_class> x(system.unknowns, 0);
            for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
                for (std::size_t i = 0; i < x.size(); ++i) {
                    x[i] *= (unsigned long)p;
                    x[i] += (unsigned long)(*digit)[i];
                }
            }
            mpz_class modulus;
            mpz_ui_pow_ui(modulus.get_mpz_t(), (unsigned long)p, (unsigned long)step);
            if (auto solution = rationalFrom(system, x, modulus))
                return solution;
            next *= 2;
        }
    }
    return std::make_optional(Fractions());
}

} // namespace

std::vector<mpq_class> RationalSolution::fractions() &&
{
    return denominator == 0 ? std::move(x) : std::as_const(*this).fractions();
}

std::vector<mpq_class> RationalSolution::fractions() const &
{
    if (denominator == 0)
        return x;
    std::vector<mpq_class> out(numerators.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        mpq_ptr q = out[i].get_mpq_t();
        mpz_set_si(mpq_numref(q), long(numerators[i]));
        mpz_set_si(mpq_denref(q), long(denominator));
        mpq_canonicalize(q);
    }
    return out;
}

bool consistent(const IntegerSystem &system, Stop stop)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const u64 p = randomPrime();
        const Factored f = factored(system, p, stop);
        if (solvedModulo(f, residues(system.rhs, p)))
            return true;
    }
    return false;
}

RationalSolution solveRational(const IntegerSystem &system, Stop stop)
{
    // A second prime confirms a contradiction, or takes over from an unlucky first one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Factored f = factored(system, randomPrime(), stop);
        std::optional<Fractions> x = lifted(system, f, stop);
        if (x && x->found(system.unknowns))
            return {true, std::move(x->x), std::move(x->numerators), x->denominator, f.rank};
        if (!x && attempt == 1)
            return {false, {}, {}, 0, 0};
    }
    throw TooLarge("too large to solve exactly: its fractions outgrow their bound");
}

std::vector<RationalSolution>
solveRational(IntegerSystem system, const std::vector<std::vector<mpz_class>> &rhs, Stop stop)
{
    // As above, each right-hand side lifted over the one elimination.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Factored f = factored(system, randomPrime(), stop);
        std::vector<RationalSolution> out;
        for (const std::vector<mpz_class> &b : rhs) {
            system.rhs = b;
            std::optional<Fractions> x = lifted(system, f, stop);
            if (x && x->found(system.unknowns))
                out.push_back(
                    {true, std::move(x->x), std::move(x->numerators), x->denominator, f.rank});
            else if (!x && attempt == 1)
                out.push_back({false, {}, {}, 0, 0});
            else
                break;
        }
        if (out.size() == rhs.size())
            return out;
    }
    throw TooLarge("too large to solve exactly: its fractions outgrow their bound");
}

} // namespace frames
