// SPDX-License-Identifier: GPL-3.0-or-later
#include "elimination.h"

#include <algorithm>
#include <functional>
#include <future>
#include <numeric>
#include <random>
#include <set>
#include <thread>
#include <utility>

namespace frames {
namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

u64 mulmod(u64 a, u64 b, u64 p)
{
    return u64(u128(a) * b % p);
}

// The inverse of a modulo p by the extended Euclidean algorithm: 64-bit divisions only, where a
// power a^(p-2) takes some 120 128-bit ones.
u64 inverse(u64 a, u64 p)
{
    std::int64_t t = 0, next = 1, r = std::int64_t(p), rest = std::int64_t(a);
    while (rest != 0) {
        const std::int64_t q = r / rest;
        t = std::exchange(next, t - q * next);
        r = std::exchange(rest, r - q * rest);
    }
    return u64(t < 0 ? t + std::int64_t(p) : t);
}

// Multiplication by a fixed factor modulo p with Shoup's precomputed quotient: two products
// and no division for each element.
struct FixedFactor {
    u64 factor, quotient, p;
    FixedFactor(u64 f, u64 modulus)
        : factor(f), quotient(u64((u128(f) << 64) / modulus)), p(modulus)
    {
    }
    u64 times(u64 x) const
    {
        const u64 q = u64((u128(quotient) * x) >> 64);
        const u64 r = factor * x - q * p;
        return r >= p ? r - p : r;
    }
};

// a + b modulo p, both in [0, p).
u64 addmod(u64 a, u64 b, u64 p)
{
    const u64 sum = a + b;
    return sum >= p ? sum - p : sum;
}

// A column being reduced: its values from its lowest nonzero row on. As its lead moves down,
// the values passed stay until they are half of it, so that a long column carried far is not
// moved at every row.
struct Active {
    std::size_t lead = 0;
    std::vector<u64> values; // values[start + i] is row lead + i
    std::size_t start = 0;
    std::uint32_t column = 0;

    std::size_t size() const { return values.size() - start; }
    std::span<u64> live() { return {values.data() + start, size()}; }
    void passed(std::size_t rows)
    {
        start += rows;
        if (start > values.size() / 2) {
            values.erase(values.begin(), values.begin() + std::ptrdiff_t(start));
            start = 0;
        }
    }
};

} // namespace

void stopIfAsked(Stop stop)
{
    if (stop && stop->load(std::memory_order_relaxed))
        throw Stopped();
}

std::size_t rankModulo(const SparseColumns &matrix, u64 p, std::size_t budget, Stop stop,
                       FactorsModulo *record)
{
    // Each column waits at its lowest nonzero row: the originals as they are, by index, and
    // the reduced ones as dense runs, so that only columns under way take their band's room.
    // A list for each row, by column, in the order the columns came: no row holds room of its
    // own, and the runs of columns done are taken again for new ones.
    constexpr std::uint32_t none = std::uint32_t(-1);
    const std::size_t columns = matrix.columns.size();
    std::vector<std::uint32_t> originalFrom(matrix.rows + 1, 0), originals(columns);
    std::vector<std::uint32_t> lowest(columns, none);
    for (std::size_t c = 0; c < columns; ++c) {
        std::size_t low = matrix.rows;
        for (const auto &[row, value] : matrix.columns[c]) {
            if (residue(value, p) != 0)
                low = std::min<std::size_t>(low, row);
        }
        if (low < matrix.rows) {
            lowest[c] = std::uint32_t(low);
            ++originalFrom[low + 1];
        }
    }
    std::partial_sum(originalFrom.begin(), originalFrom.end(), originalFrom.begin());
    {
        std::vector<std::uint32_t> filled(originalFrom.begin(), originalFrom.end() - 1);
        for (std::size_t c = 0; c < columns; ++c) {
            if (lowest[c] != none)
                originals[filled[lowest[c]]++] = std::uint32_t(c);
        }
    }
    std::vector<Active> active(columns);
    std::vector<std::uint32_t> head(matrix.rows, none), tail(matrix.rows, none),
        next(columns, none);
    const auto park = [&](std::uint32_t c, std::size_t row) {
        next[c] = none;
        if (head[row] == none)
            head[row] = c;
        else
            next[tail[row]] = c;
        tail[row] = c;
    };
    constexpr std::size_t mostSpare = 64;
    std::vector<std::vector<u64>> spare;
    const auto retire = [&](std::vector<u64> &values) {
        if (spare.size() < mostSpare) {
            values.clear();
            spare.push_back(std::move(values));
        } else {
            std::vector<u64>().swap(values);
        }
    };
    const auto expand = [&](std::size_t low, std::uint32_t c) {
        const std::span<const SparseColumns::Entry> column = matrix.columns[c];
        std::size_t high = low;
        for (const auto &[row, value] : column) {
            if (residue(value, p) != 0)
                high = std::max<std::size_t>(high, row);
        }
        Active &out = active[c];
        out.lead = low;
        out.start = 0;
        out.column = c;
        if (!spare.empty()) {
            out.values = std::move(spare.back());
            spare.pop_back();
        }
        out.values.assign(high - low + 1, 0);
        for (const auto &[row, value] : column) {
            if (row >= low && row <= high)
                out.values[row - low] = addmod(out.values[row - low], residue(value, p), p);
        }
    };
    std::size_t rank = 0, live = 0; // values of the reduced columns
    const auto grown = [&](std::ptrdiff_t by) {
        live = std::size_t(std::ptrdiff_t(live) + by);
        if (live * sizeof(u64) > budget)
            throw TooLarge("too large to analyse within " + std::to_string(budget >> 20) + " MiB");
    };
    std::vector<std::uint32_t> here;
    for (std::size_t row = 0; row < matrix.rows; ++row) {
        if (row % 1024 == 0)
            stopIfAsked(stop);
        here.clear();
        for (std::uint32_t c = head[row]; c != none; c = next[c])
            here.push_back(c);
        for (std::uint32_t k = originalFrom[row]; k < originalFrom[row + 1]; ++k) {
            expand(row, originals[k]);
            here.push_back(originals[k]);
            grown(std::ptrdiff_t(active[originals[k]].size()));
        }
        if (here.empty())
            continue;
        ++rank;
        // The shortest column is the pivot: it adds the least to the others.
        const auto shortest = std::min_element(here.begin(), here.end(), [&](auto a, auto b) {
            return active[a].size() < active[b].size();
        });
        std::swap(*shortest, here.front());
        Active &lead = active[here.front()];
        const std::span<const u64> pivot = lead.live();
        const FixedFactor byInverse(inverse(pivot[0], p), p);
        for (auto at = here.begin() + 1; at != here.end(); ++at) {
            Active &other = active[*at];
            if (other.size() < pivot.size()) {
                grown(std::ptrdiff_t(pivot.size() - other.size()));
                other.values.resize(other.start + pivot.size(), 0);
            }
            const std::span<u64> values = other.live();
            const FixedFactor factor(byInverse.times(values[0]), p);
            if (record)
                record->steps.push_back({other.column, lead.column, factor.factor});
            for (std::size_t i = 0; i < pivot.size(); ++i) {
                const u64 subtract = factor.times(pivot[i]);
                values[i] = values[i] >= subtract ? values[i] - subtract : values[i] + p - subtract;
            }
            const auto first = std::find_if(values.begin(), values.end(), [](u64 v) { return v; });
            const std::size_t skip = std::size_t(first - values.begin());
            grown(-std::ptrdiff_t(skip));
            if (first == values.end()) { // reduced to nothing: a dependent column
                retire(other.values);
                continue;
            }
            other.passed(skip);
            other.lead = row + skip;
            park(*at, other.lead);
        }
        if (record) { // kept for the solution, still counted
            const std::size_t from = record->entries.size();
            for (std::size_t i = 0; i < pivot.size(); ++i) {
                if (pivot[i] != 0)
                    record->entries.emplace_back(std::uint32_t(row + i), pivot[i]);
            }
            record->pivots.push_back(
                {std::uint32_t(row), lead.column, from, record->entries.size()});
        } else {
            grown(-std::ptrdiff_t(pivot.size()));
        }
        retire(lead.values);
    }
    return rank;
}

std::size_t sparseRankModulo(const SparseColumns &matrix, u64 p, std::size_t budget, Stop stop,
                             FactorsModulo *record)
{
    // Each column is a sparse vector over the rows; a row is eliminated at a time, the one held
    // by the fewest columns, by the shortest of them: the least fill (Markowitz's rule), so
    // singleton rows and leaf joints go first at no cost.
    using Vector = std::vector<std::pair<std::uint32_t, u64>>;
    std::vector<Vector> vectors(matrix.columns.size());
    std::vector<std::vector<std::uint32_t>> holders(matrix.rows); // may name stale columns
    std::vector<std::uint32_t> count(matrix.rows, 0);             // columns that hold each row
    // Bytes held by the vectors and the lists of holders, as allocated.
    std::size_t held = 0;
    const auto listed = [&](std::uint32_t row, std::uint32_t column) {
        held -= holders[row].capacity() * sizeof(std::uint32_t);
        holders[row].push_back(column);
        held += holders[row].capacity() * sizeof(std::uint32_t);
    };
    for (std::size_t c = 0; c < matrix.columns.size(); ++c) {
        Vector &v = vectors[c];
        for (const auto &[row, value] : matrix.columns[c])
            v.emplace_back(row, residue(value, p));
        std::sort(v.begin(), v.end());
        // A row given twice adds up.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (kept > 0 && v[kept - 1].first == v[i].first)
                v[kept - 1].second = addmod(v[kept - 1].second, v[i].second, p);
            else
                v[kept++] = v[i];
        }
        v.resize(kept);
        std::erase_if(v, [](const auto &entry) { return entry.second == 0; });
        for (const auto &[row, value] : v) {
            listed(row, std::uint32_t(c));
            ++count[row];
        }
        held += v.capacity() * sizeof(Vector::value_type);
    }
    // The rows still to eliminate, by how many columns hold them.
    using Candidate = std::pair<std::uint32_t, std::uint32_t>; // count, row
    std::set<Candidate> queue;
    for (std::uint32_t row = 0; row < matrix.rows; ++row) {
        if (count[row] > 0)
            queue.emplace(count[row], row);
    }
    const auto valueAt = [](const Vector &v, std::uint32_t row) -> const u64 * {
        const auto at = std::lower_bound(v.begin(), v.end(), std::pair(row, u64(0)),
                                         [](auto &a, auto &b) { return a.first < b.first; });
        return at != v.end() && at->first == row ? &at->second : nullptr;
    };
    // A row whose count is about to change leaves the queue, and comes back after the step.
    std::vector<std::uint32_t> touched;
    std::vector<bool> isTouched(matrix.rows, false);
    const auto touch = [&](std::uint32_t row) {
        if (!isTouched[row]) {
            isTouched[row] = true;
            touched.push_back(row);
            queue.erase({count[row], row});
        }
    };
    std::vector<bool> done(matrix.columns.size(), false);
    std::size_t rank = 0, steps = 0;
    Vector merged;
    while (!queue.empty()) {
        stopIfAsked(stop);
        const std::uint32_t row = queue.begin()->second;
        queue.erase(queue.begin());
        // The holders that still hold the row, the shortest first as the pivot.
        std::vector<std::uint32_t> &list = holders[row];
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [&](std::uint32_t c) { return done[c] || !valueAt(vectors[c], row); }),
            list.end());
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        const auto pivotAt = std::min_element(list.begin(), list.end(), [&](auto a, auto b) {
            return vectors[a].size() < vectors[b].size();
        });
        const std::uint32_t pivotColumn = *pivotAt;
        const Vector &pivot = vectors[pivotColumn];
        const FixedFactor byInverse(inverse(*valueAt(pivot, row), p), p);
        for (std::uint32_t other : list) {
            if (other == pivotColumn)
                continue;
            Vector &w = vectors[other];
            const FixedFactor factor(byInverse.times(*valueAt(w, row)), p);
            if (record)
                record->steps.push_back({other, pivotColumn, factor.factor});
            // w - factor × pivot, entry by entry.
            merged.clear();
            auto i = w.begin();
            for (const auto &[r, value] : pivot) {
                for (; i != w.end() && i->first < r; ++i)
                    merged.push_back(*i);
                const u64 subtract = factor.times(value);
                if (i != w.end() && i->first == r) {
                    const u64 v =
                        i->second >= subtract ? i->second - subtract : i->second + p - subtract;
                    ++i;
                    if (v != 0) {
                        merged.emplace_back(r, v);
                    } else if (r != row) {
                        touch(r);
                        --count[r];
                    }
                } else {
                    touch(r);
                    merged.emplace_back(r, p - subtract);
                    listed(r, other);
                    ++count[r];
                }
            }
            merged.insert(merged.end(), i, w.end());
            steps += merged.size();
            held += (merged.capacity() - w.capacity()) * sizeof(Vector::value_type);
            w.swap(merged); // the old entries' room is the next one's scratch
            if (w.empty())
                done[other] = true; // dependent on those before it
        }
        if (held + merged.capacity() * sizeof(Vector::value_type) > budget)
            throw TooLarge("too large to analyse within " + std::to_string(budget >> 20) + " MiB");
        if (steps > eliminationSteps)
            throw TooLarge("too large to analyse: its elimination takes more than " +
                           std::to_string(eliminationSteps) + " steps");
        // The pivot column and its row are used up.
        ++rank;
        done[pivotColumn] = true;
        for (const auto &[r, value] : pivot) {
            if (r != row) {
                touch(r);
                --count[r];
            }
        }
        held -= list.capacity() * sizeof(std::uint32_t);
        if (record) { // kept for the solution, still counted
            const std::size_t from = record->entries.size();
            record->entries.insert(record->entries.end(), pivot.begin(), pivot.end());
            record->pivots.push_back({row, pivotColumn, from, record->entries.size()});
        } else {
            held -= pivot.capacity() * sizeof(Vector::value_type);
        }
        Vector().swap(vectors[pivotColumn]);
        std::vector<std::uint32_t>().swap(list);
        count[row] = 0;
        for (std::uint32_t r : touched) {
            isTouched[r] = false;
            if (count[r] > 0)
                queue.emplace(count[r], r);
        }
        touched.clear();
    }
    return rank;
}

std::optional<std::vector<u64>> solveModulo(const FactorsModulo &factors, std::vector<u64> rhs,
                                            std::size_t rows)
{
    const u64 p = factors.p;
    for (const FactorsModulo::Step &step : factors.steps) {
        const u64 subtract = mulmod(step.factor, rhs[step.pivot], p);
        u64 &value = rhs[step.target];
        value = value >= subtract ? value - subtract : value + p - subtract;
    }
    std::vector<bool> pivoted(rhs.size(), false);
    for (const FactorsModulo::Pivot &pivot : factors.pivots)
        pivoted[pivot.column] = true;
    for (std::size_t c = 0; c < rhs.size(); ++c) {
        if (!pivoted[c] && rhs[c] != 0)
            return std::nullopt;
    }
    // Each pivot's column holds its row and rows eliminated after it: back from the last.
    std::vector<u64> x(rows, 0);
    for (auto pivot = factors.pivots.rbegin(); pivot != factors.pivots.rend(); ++pivot) {
        u64 sum = rhs[pivot->column], diagonal = 0;
        for (std::size_t at = pivot->from; at < pivot->to; ++at) {
            const auto [row, value] = factors.entries[at];
            if (row == pivot->row) {
                diagonal = value;
                continue;
            }
            const u64 subtract = mulmod(value, x[row], p);
            sum = sum >= subtract ? sum - subtract : sum + p - subtract;
        }
        x[pivot->row] = mulmod(sum, inverse(diagonal, p), p);
    }
    return x;
}

u64 randomPrime()
{
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<u64> pick(u64(1) << 61, (u64(1) << 62) - 1);
    mpz_class prime;
    for (;;) {
        // GMP's next prime after a random start (a Baillie-PSW test, exact below 2^64).
        const mpz_class start(static_cast<unsigned long>(pick(generator)));
        mpz_nextprime(prime.get_mpz_t(), start.get_mpz_t());
        if (prime < mpz_class(static_cast<unsigned long>(u64(1) << 62)))
            return u64(prime.get_ui());
    }
}

std::size_t rankAt(const SparseColumns &matrix, u64 p, Stop stop, FactorsModulo *record)
{
    // A band (rows numbered along the structure) is reduced fastest in dense runs; where some
    // column spans more rows than that, the sparse elimination keeps fill low.
    constexpr std::size_t widestBand = 1'024;
    std::size_t band = 0;
    for (std::size_t c = 0; c < matrix.columns.size(); ++c) {
        const std::span<const SparseColumns::Entry> column = matrix.columns[c];
        const auto [low, high] = std::minmax_element(
            column.begin(), column.end(), [](auto &a, auto &b) { return a.first < b.first; });
        if (low != column.end())
            band = std::max<std::size_t>(band, high->first - low->first);
    }
    return band <= widestBand ? rankModulo(matrix, p, eliminationBudget, stop, record)
                              : sparseRankModulo(matrix, p, eliminationBudget, stop, record);
}

std::size_t rank(const SparseColumns &matrix, Stop stop)
{
    const auto rankBy = [&](u64 p) { return rankAt(matrix, p, stop); };
    const u64 first = randomPrime(), second = randomPrime();
    // Large matrices take the two primes side by side.
    if (matrix.columns.size() > 1'000 && std::thread::hardware_concurrency() > 1) {
        auto other = std::async(std::launch::async, rankBy, second);
        const std::size_t one = rankBy(first);
        return std::max(one, other.get());
    }
    return std::max(rankBy(first), rankBy(second));
}

namespace {

using Sparse = std::vector<std::pair<std::uint32_t, mpz_class>>; // by increasing index

// out = a × x - b × y, entry by entry (x and y are not out).
void combineInto(Sparse &out, const mpz_class &a, const Sparse &x, const mpz_class &b,
                 const Sparse &y)
{
    // The numbers out held keep their room for the new ones: a reduction makes and drops as
    // many as it keeps.
    std::size_t n = 0;
    const auto put = [&](std::uint32_t index) -> mpz_class & {
        if (n == out.size())
            out.emplace_back();
        out[n].first = index;
        return out[n++].second;
    };
    auto i = x.begin(), k = y.begin();
    while (i != x.end() || k != y.end()) {
        if (k == y.end() || (i != x.end() && i->first < k->first)) {
            mpz_mul(put(i->first).get_mpz_t(), a.get_mpz_t(), i->second.get_mpz_t());
            ++i;
        } else if (i == x.end() || k->first < i->first) {
            mpz_class &value = put(k->first);
            mpz_mul(value.get_mpz_t(), b.get_mpz_t(), k->second.get_mpz_t());
            mpz_neg(value.get_mpz_t(), value.get_mpz_t());
            ++k;
        } else {
            mpz_class &value = put(i->first);
            mpz_mul(value.get_mpz_t(), a.get_mpz_t(), i->second.get_mpz_t());
            mpz_submul(value.get_mpz_t(), b.get_mpz_t(), k->second.get_mpz_t());
            if (value == 0)
                --n;
            ++i, ++k;
        }
    }
    out.resize(n);
}

void divideByContent(Sparse &vector, Sparse &companion)
{
    // Most contents are 1, and known to be as soon as the gcd reaches it.
    mpz_class g = 0;
    for (const Sparse *part : {&vector, &companion}) {
        for (const auto &entry : *part) {
            if (g == 1)
                return;
            mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), entry.second.get_mpz_t());
        }
    }
    if (g > 1) {
        for (auto &entry : vector)
            mpz_divexact(entry.second.get_mpz_t(), entry.second.get_mpz_t(), g.get_mpz_t());
        for (auto &entry : companion)
            mpz_divexact(entry.second.get_mpz_t(), entry.second.get_mpz_t(), g.get_mpz_t());
    }
}

} // namespace

std::vector<std::vector<mpz_class>> nullSpace(const SparseColumns &matrix, std::size_t budget,
                                              Stop stop)
{
    // Each column is reduced by the kept ones with the same lowest row, fraction-free, while
    // `made` records which original columns it is made of. A column reduced to nothing makes
    // a null vector from its record; the others are kept by their lowest row.
    struct Kept {
        Sparse values, made;
    };
    std::vector<Kept> byLead(matrix.rows);
    std::vector<bool> has(matrix.rows, false);
    std::vector<std::vector<mpz_class>> basis;
    std::size_t held = 0; // bytes of the kept columns and the basis, digits included
    const auto digits = [](const Sparse &v) {
        std::size_t bytes = 0;
        for (const auto &entry : v)
            bytes += sizeof entry + mpz_size(entry.second.get_mpz_t()) * sizeof(mp_limb_t);
        return bytes;
    };
    for (std::size_t c = 0; c < matrix.columns.size(); ++c) {
        stopIfAsked(stop);
        Sparse values;
        for (const auto &[row, value] : matrix.columns[c]) {
            if (value != 0)
                values.emplace_back(row, mpz_class(long(value)));
        }
        std::sort(values.begin(), values.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        Sparse made{{std::uint32_t(c), mpz_class(1)}}, scratch;
        while (!values.empty() && has[values.front().first]) {
            const Kept &pivot = byLead[values.front().first];
            const mpz_class a = pivot.values.front().second, b = values.front().second;
            const mpz_class g = gcd(a, b);
            combineInto(scratch, a / g, values, b / g, pivot.values);
            std::swap(values, scratch);
            combineInto(scratch, a / g, made, b / g, pivot.made);
            std::swap(made, scratch);
            divideByContent(values, made);
        }
        held += values.empty() ? matrix.columns.size() * sizeof(mpz_class) + digits(made)
                               : digits(values) + digits(made);
        if (held > budget)
            throw TooLarge("too large for exact bases within " + std::to_string(budget >> 20) +
                           " MiB");
        if (values.empty()) {
            std::vector<mpz_class> vector(matrix.columns.size(), 0);
            for (auto &[index, value] : made)
                vector[index] = value;
            basis.push_back(std::move(vector));
        } else {
            const std::uint32_t lead = values.front().first;
            has[lead] = true;
            byLead[lead] = {std::move(values), std::move(made)};
        }
    }
    return basis;
}

EntryLists::EntryLists(std::initializer_list<std::initializer_list<Entry>> lists)
{
    for (const std::initializer_list<Entry> &list : lists)
        push_back(list);
}

EntryLists EntryLists::ofLengths(const std::vector<std::size_t> &lengths)
{
    EntryLists out;
    out.start_.resize(lengths.size() + 1);
    for (std::size_t i = 0; i < lengths.size(); ++i)
        out.start_[i + 1] = out.start_[i] + lengths[i];
    out.entries_.resize(out.start_.back());
    return out;
}

void EntryLists::reserve(std::size_t lists, std::size_t entries)
{
    start_.reserve(lists + 1);
    entries_.reserve(entries);
}

void EntryLists::push_back(std::span<const Entry> list)
{
    entries_.insert(entries_.end(), list.begin(), list.end());
    start_.push_back(entries_.size());
}

SparseColumns transposed(const SparseColumns &matrix)
{
    SparseColumns out;
    out.rows = matrix.columns.size();
    std::vector<std::size_t> lengths(matrix.rows, 0);
    for (std::size_t c = 0; c < matrix.columns.size(); ++c) {
        for (const auto &entry : matrix.columns[c])
            ++lengths[entry.first];
    }
    out.columns = EntryLists::ofLengths(lengths);
    std::vector<std::size_t> filled(matrix.rows, 0);
    for (std::size_t c = 0; c < matrix.columns.size(); ++c) {
        for (const auto &[row, value] : matrix.columns[c])
            out.columns[row][filled[row]++] = {std::uint32_t(c), value};
    }
    return out;
}

} // namespace frames
