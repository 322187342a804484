// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Exact linear algebra on sparse integer matrices given as columns.
namespace frames {

// Lists of (index, value) entries kept one after another in one array: a matrix of many short
// columns takes two allocations, not one a column. List i is entries [start[i], start[i + 1]).
class EntryLists {
public:
    using Entry = std::pair<std::uint32_t, std::int64_t>;

    EntryLists() = default;
    EntryLists(std::initializer_list<std::initializer_list<Entry>> lists);
    // Lists of the given lengths, their entries to be written in place.
    static EntryLists ofLengths(const std::vector<std::size_t> &lengths);

    std::size_t size() const { return start_.size() - 1; }
    bool empty() const { return size() == 0; }
    std::size_t entries() const { return entries_.size(); } // of all the lists
    std::span<const Entry> operator[](std::size_t i) const
    {
        return {entries_.data() + start_[i], start_[i + 1] - start_[i]};
    }
    std::span<Entry> operator[](std::size_t i)
    {
        return {entries_.data() + start_[i], start_[i + 1] - start_[i]};
    }

    void reserve(std::size_t lists, std::size_t entries);
    // Appends an empty list, and then an entry to the last list.
    void open() { start_.push_back(start_.back()); }
    void add(std::uint32_t index, std::int64_t value)
    {
        entries_.emplace_back(index, value);
        ++start_.back();
    }
    void push_back(std::span<const Entry> list);

private:
    std::vector<std::size_t> start_{0};
    std::vector<Entry> entries_;
};

struct SparseColumns {
    using Entry = EntryLists::Entry; // row, value (no zeros)
    std::size_t rows = 0;
    EntryLists columns;
};

// Thrown where an exact answer would take more memory or time than it may, with the reason.
class TooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Work that may be called off: where the flag is given and becomes true, the work throws
// Stopped at its next step.
using Stop = const std::atomic<bool> *;
class Stopped : public std::exception {
public:
    const char *what() const noexcept override { return "stopped"; }
};

// Throws Stopped where the flag is set.
void stopIfAsked(Stop stop);

// value modulo p (below 2^63), in [0, p): without a division where |value| < p, as the
// coordinate differences and units of a sketch's matrix are.
inline std::uint64_t residue(std::int64_t value, std::uint64_t p)
{
    const auto modulus = std::int64_t(p);
    if (value >= 0 && value < modulus)
        return std::uint64_t(value);
    if (value < 0 && value > -modulus)
        return std::uint64_t(value + modulus);
    const std::int64_t r = value % modulus;
    return r < 0 ? std::uint64_t(r + modulus) : std::uint64_t(r);
}

// What the rank may take: bytes for each of its two eliminations (run side by side), and the
// steps (entries written) of a sparse one, about fifteen seconds of work.
inline constexpr std::size_t eliminationBudget = std::size_t(384) << 20;
inline constexpr std::size_t eliminationSteps = std::size_t(1) << 31;

// What an elimination did, to solve with it: each step took factor × one column from
// another, and each pivot column, as it was when chosen, eliminated its row. The pivot
// columns' entries lie one after another in one array, each pivot's from `from` to `to`.
struct FactorsModulo {
    std::uint64_t p = 0;
    struct Step {
        std::uint32_t target, pivot;
        std::uint64_t factor;
    };
    struct Pivot {
        std::uint32_t row, column;
        std::size_t from, to;
    };
    std::vector<Step> steps;
    std::vector<Pivot> pivots;
    std::vector<std::pair<std::uint32_t, std::uint64_t>> entries;
};

// The rank over the integers modulo the prime p (below 2^63). Columns are taken in their order,
// each reduced against those before it by its lowest row: when rows are numbered so that every
// column spans at most b consecutive rows, a reduced column spans at most b rows too, so work
// grows with columns × b² and memory with the columns still waiting. A rank modulo p never
// exceeds the rank over the rationals, and equals it unless p divides every maximal minor.
// Throws TooLarge once the reduced columns would take more than budget bytes. Where record is
// given, it keeps the steps and pivots as sparseRankModulo does.
std::size_t rankModulo(const SparseColumns &matrix, std::uint64_t p,
                       std::size_t budget = std::size_t(-1), Stop stop = nullptr,
                       FactorsModulo *record = nullptr);

// The same rank by sparse elimination, each step on the row that makes the least fill
// (Markowitz's rule): for matrices whose columns span many rows, where a band does not fit.
// Throws TooLarge once its entries would take more than budget bytes, or its work more than
// eliminationSteps. Where record is given, it keeps the steps and pivots (record->p set by the
// caller), and they count in the budget.
std::size_t sparseRankModulo(const SparseColumns &matrix, std::uint64_t p, std::size_t budget,
                             Stop stop = nullptr, FactorsModulo *record = nullptr);

// With the matrix's columns as equations over its rows as unknowns, and rhs one value a column
// (modulo factors.p): values of the unknowns that satisfy every equation, zero for each unknown
// no pivot eliminated; nothing where the equations contradict each other.
std::optional<std::vector<std::uint64_t>>
solveModulo(const FactorsModulo &factors, std::vector<std::uint64_t> rhs, std::size_t rows);

// A random prime in [2^61, 2^62), from the system's random source.
std::uint64_t randomPrime();

// The rank modulo p by whichever elimination suits the matrix: rankModulo where every column
// spans a band of rows, sparseRankModulo otherwise, each within the budgets above; where record
// is given (record->p set by the caller), with its steps and pivots.
std::size_t rankAt(const SparseColumns &matrix, std::uint64_t p, Stop stop = nullptr,
                   FactorsModulo *record = nullptr);

// The rank over the rationals, the larger of its ranks modulo two random primes: it is wrong
// only if both primes divide one nonzero minor M of order rank r. By Hadamard's bound, with
// columns shorter than 2^22, log2 |M| < 22 r, so at most 22 r / 61 primes of the range divide
// M, out of about 5.4e16 there: a probability below (22 r / 61 / 5.4e16)^2, 5e-23 at r = 10^6.
// Banded matrices are reduced by rankModulo, others by sparseRankModulo, each within the
// budgets above (else TooLarge).
std::size_t rank(const SparseColumns &matrix, Stop stop = nullptr);

// A basis of the integer vectors x with sum of x[i] × column i = 0, each exact and with no
// common factor. Meant for a few thousand columns: it works in big integers, and throws
// TooLarge once what it keeps (digits included) would pass budget bytes.
std::vector<std::vector<mpz_class>>
nullSpace(const SparseColumns &matrix, std::size_t budget = std::size_t(-1), Stop stop = nullptr);

// The same matrix with rows and columns exchanged.
SparseColumns transposed(const SparseColumns &matrix);

} // namespace frames
