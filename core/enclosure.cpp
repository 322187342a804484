// SPDX-License-Identifier: GPL-3.0-or-later
#include "enclosure.h"

#include "band_cholesky.h"

#include <Eigen/Dense>
#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace frames {

namespace {

constexpr double unit = std::numeric_limits<double>::epsilon() / 2;
constexpr double inf = std::numeric_limits<double>::infinity();

// The bound of k roundings' relative error, γₖ = k u / (1 - k u).
double gamma(std::size_t k)
{
    return double(k) * unit / (1 - double(k) * unit);
}

// A nonnegative double no smaller than v.
double above(long double v)
{
    const double d = double(v);
    return (long double)d >= v ? d : std::nextafter(d, inf);
}

// The matrix's columns with the entries of one place added up, each as a double near its middle
// and a radius reaching both ends.
struct Columns {
    std::vector<std::size_t> start; // n + 1
    std::vector<std::size_t> row;
    std::vector<Interval> value;
    std::vector<double> middle, radius;
};

Columns columnsOf(std::size_t n, const std::vector<IntervalEntry> &entries)
{
    std::vector<const IntervalEntry *> order;
    order.reserve(entries.size());
    for (const IntervalEntry &e : entries) {
        if (!(e.value == Interval(0)))
            order.push_back(&e);
    }
    std::sort(order.begin(), order.end(), [](const IntervalEntry *a, const IntervalEntry *b) {
        return a->column != b->column ? a->column < b->column : a->row < b->row;
    });
    Columns out;
    out.start.assign(n + 1, 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const IntervalEntry &e = *order[i];
        if (i > 0 && order[i - 1]->column == e.column && order[i - 1]->row == e.row) {
            out.value.back() += e.value;
            continue;
        }
        out.row.push_back(e.row);
        out.value.push_back(e.value);
        ++out.start[e.column + 1];
    }
    for (std::size_t c = 0; c < n; ++c)
        out.start[c + 1] += out.start[c];
    for (const Interval &v : out.value) {
        const double m = double(v.mid());
        out.middle.push_back(m);
        out.radius.push_back(above(std::max(v.hi() - m, m - v.lo())));
    }
    return out;
}

// b - a x over the intervals of a and b, x exact as given.
std::vector<Interval> residual(const Columns &a, const std::vector<Interval> &b,
                               const std::vector<long double> &x)
{
    std::vector<Interval> r = b;
    for (std::size_t c = 0; c + 1 < a.start.size(); ++c) {
        if (x[c] == 0)
            continue;
        for (std::size_t k = a.start[c]; k < a.start[c + 1]; ++k)
            r[a.row[k]] -= a.value[k] * Interval(x[c]);
    }
    return r;
}

// The solution of a x = b from a solver of its middle in double, kept in long double and
// improved against the residuals in interval arithmetic while the corrections still tell:
// nothing where it does not stay finite.
template <class Solve>
std::optional<std::vector<long double>> refined(const Columns &a, const std::vector<Interval> &b,
                                                Solve solve)
{
    const std::size_t n = b.size();
    std::vector<long double> x(n, 0);
    std::vector<double> v(n);
    for (int round = 0; round < 4; ++round) {
        const std::vector<Interval> r = residual(a, b, x);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = double(r[i].mid());
        solve(v.data());
        long double largest = 0, change = 0;
        for (std::size_t i = 0; i < n; ++i) {
            x[i] += v[i];
            largest = std::max(largest, std::fabs(x[i]));
            change = std::max(change, (long double)std::fabs(v[i]));
        }
        if (!std::isfinite(double(largest)))
            return std::nullopt;
        if (change <= 1e-19L * largest)
            break;
    }
    return x;
}

// Cholesky's factors of a's middle less a shift on its diagonal (its lower triangle read):
// within the band where one is narrow enough to factor quickly, else sparse in the order of
// least fill; nothing where a pivot is not positive. With the most terms any of the factors'
// entries sums, which bounds their rounding.
class PositiveFactors {
public:
    static std::unique_ptr<PositiveFactors> of(const Columns &a, std::size_t band, double shift)
    {
        const std::size_t n = a.start.size() - 1;
        const auto eachLower = [&](auto take) {
            for (std::size_t c = 0; c < n; ++c) {
                for (std::size_t k = a.start[c]; k < a.start[c + 1]; ++k) {
                    if (a.row[k] >= c)
                        take(a.row[k], c, a.middle[k] - (a.row[k] == c ? shift : 0.0));
                }
            }
        };
        auto out = std::make_unique<PositiveFactors>();
        constexpr double most = 5e7; // multiply-adds of a band's factorisation
        if (double(n) * double(band) * double(band) / 2 <= most) {
            out->band_.emplace(n, band);
            eachLower([&](std::size_t r, std::size_t c, double v) { out->band_->add(r, c, v); });
            out->terms_ = band + 1;
            return out->band_->factor() ? std::move(out) : nullptr;
        }
        std::vector<Eigen::Triplet<double>> lower;
        eachLower([&](std::size_t r, std::size_t c, double v) {
            lower.emplace_back(Eigen::Index(r), Eigen::Index(c), v);
        });
        const auto size = Eigen::Index(n);
        Eigen::SparseMatrix<double> m(size, size);
        m.setFromTriplets(lower.begin(), lower.end());
        lower = {};
        out->sparse_ = std::make_unique<Sparse>(m);
        if (out->sparse_->info() != Eigen::Success)
            return nullptr;
        const auto &L = out->sparse_->matrixL().nestedExpression();
        std::vector<std::size_t> count(n, 0);
        for (Eigen::Index c = 0; c < L.outerSize(); ++c) {
            for (Eigen::SparseMatrix<double>::InnerIterator it(L, c); it; ++it)
                ++count[std::size_t(it.row())];
        }
        out->terms_ = *std::max_element(count.begin(), count.end());
        return out;
    }

    void solve(double *v) const
    {
        if (band_) {
            band_->solve(v);
            return;
        }
        Eigen::Map<Eigen::VectorXd> x(v, sparse_->rows());
        x = sparse_->solve(Eigen::VectorXd(x));
    }
    std::size_t terms() const { return terms_; }

private:
    using Sparse =
        Eigen::SimplicialLLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::AMDOrdering<int>>;
    std::optional<BandCholesky> band_;
    std::unique_ptr<Sparse> sparse_;
    std::size_t terms_ = 0;
};

} // namespace

std::optional<std::vector<Interval>> enclosedSolution(std::size_t n,
                                                      const std::vector<IntervalEntry> &entries,
                                                      const std::vector<Interval> &rhs, Stop stop)
{
    if (n == 0)
        return std::vector<Interval>();
    if (n > enclosedMost)
        return std::nullopt;
    const Columns a = columnsOf(n, entries);
    std::vector<Eigen::Triplet<double>> triplets;
    triplets.reserve(a.row.size());
    for (std::size_t c = 0; c < n; ++c) {
        for (std::size_t k = a.start[c]; k < a.start[c + 1]; ++k)
            triplets.emplace_back(Eigen::Index(a.row[k]), Eigen::Index(c), a.middle[k]);
    }
    const auto size = Eigen::Index(n);
    Eigen::SparseMatrix<double> m(size, size);
    m.setFromTriplets(triplets.begin(), triplets.end());
    m.makeCompressed();
    Eigen::SparseLU<Eigen::SparseMatrix<double>, Eigen::COLAMDOrdering<int>> lu;
    lu.compute(m);
    if (lu.info() != Eigen::Success)
        return std::nullopt;
    stopIfAsked(stop);

    const std::optional<std::vector<long double>> solved = refined(a, rhs, [&](double *v) {
        Eigen::Map<Eigen::VectorXd> x(v, size);
        x = lu.solve(Eigen::VectorXd(x));
    });
    if (!solved)
        return std::nullopt;
    const std::vector<long double> &x = *solved;
    stopIfAsked(stop);

    // R, and for each row of C = I - R a a bound of the sum of its magnitudes: R a computed in
    // double is within γₖ |R| |a| of the exact product, k the column's entries, and a's
    // intervals add |R| times their radii.
    const Eigen::MatrixXd R = lu.solve(Eigen::MatrixXd::Identity(size, size));
    if (!R.allFinite())
        return std::nullopt;
    stopIfAsked(stop);
    std::vector<double> rows(n, 0), product(n), spread(n);
    for (std::size_t c = 0; c < n; ++c) {
        std::fill(product.begin(), product.end(), 0.0);
        std::fill(spread.begin(), spread.end(), 0.0);
        const std::size_t count = a.start[c + 1] - a.start[c];
        const double g = gamma(count + 4);
        for (std::size_t k = a.start[c]; k < a.start[c + 1]; ++k) {
            const double *column = R.col(Eigen::Index(a.row[k])).data();
            const double middle = a.middle[k], far = g * std::fabs(middle) + a.radius[k];
            for (std::size_t i = 0; i < n; ++i) {
                product[i] += column[i] * middle;
                spread[i] += std::fabs(column[i]) * far;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            const double identity = i == c ? 1.0 : 0.0;
            rows[i] += (std::fabs(identity - product[i]) + spread[i]) * (1 + 2 * g);
        }
    }
    const double widen = 1 + 2 * gamma(n + 4);
    double rho = 0;
    for (double &sum : rows) {
        sum *= widen;
        rho = std::max(rho, sum);
    }
    if (!(rho < 1))
        return std::nullopt;
    stopIfAsked(stop);

    // |x - x̃| <= z + c E, z = |R| |r| and E = max z / (1 - ρ) bounding the largest error.
    const std::vector<Interval> r = residual(a, rhs, x);
    std::vector<double> z(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
        const double size_k = above(r[k].magnitude());
        if (size_k == 0)
            continue;
        const double *column = R.col(Eigen::Index(k)).data();
        for (std::size_t i = 0; i < n; ++i)
            z[i] += std::fabs(column[i]) * size_k;
    }
    double largest = 0;
    for (double &zi : z) {
        zi *= widen;
        largest = std::max(largest, zi);
    }
    const double E = largest / (1 - rho) * (1 + 4 * unit);
    std::vector<Interval> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const long double e = (z[i] + rows[i] * E) * (1 + 4 * unit);
        if (!std::isfinite(double(e)))
            return std::nullopt;
        out[i] = Interval(x[i]) + Interval::between(-e, e);
    }
    return out;
}

std::optional<std::vector<Interval>>
enclosedPositiveSolution(std::size_t n, const std::vector<IntervalEntry> &entries,
                         const std::vector<Interval> &rhs, Stop stop)
{
    if (n == 0)
        return std::vector<Interval>();
    // Scaled by powers of two, exactly, towards a unit diagonal: the proof's rounding errors go
    // with the trace, and the eigenvalue it proves is the scaled matrix's.
    std::vector<long double> diagonal(n, 0);
    std::size_t band = 0;
    for (const IntervalEntry &e : entries) {
        if (e.row == e.column)
            diagonal[e.row] += e.value.mid();
        band = std::max(band, e.row > e.column ? e.row - e.column : e.column - e.row);
    }
    std::vector<int> scale(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!(diagonal[i] > 0))
            return std::nullopt;
        scale[i] = -std::ilogb(std::sqrt(double(diagonal[i])));
    }
    std::vector<IntervalEntry> scaled = entries;
    for (IntervalEntry &e : scaled) {
        const int by = scale[e.row] + scale[e.column];
        e.value = Interval::between(std::ldexp(e.value.lo(), by), std::ldexp(e.value.hi(), by));
    }
    std::vector<Interval> b = rhs;
    for (std::size_t i = 0; i < n; ++i)
        b[i] = Interval::between(std::ldexp(b[i].lo(), scale[i]), std::ldexp(b[i].hi(), scale[i]));
    const Columns a = columnsOf(n, scaled);
    std::unique_ptr<PositiveFactors> cholesky = PositiveFactors::of(a, band, 0);
    if (!cholesky)
        return std::nullopt;
    stopIfAsked(stop);

    const std::optional<std::vector<long double>> solved =
        refined(a, b, [&](double *v) { cholesky->solve(v); });
    if (!solved)
        return std::nullopt;
    const std::vector<long double> &x = *solved;
    stopIfAsked(stop);

    // The smallest eigenvalue from above, by inverse iteration's Rayleigh quotient.
    std::vector<double> w(n), kw(n);
    for (std::size_t i = 0; i < n; ++i)
        w[i] = 1 + double(i % 7) / 8;
    double estimate = inf;
    for (int round = 0; round < 12; ++round) {
        cholesky->solve(w.data());
        double size = 0;
        for (const double wi : w)
            size = std::max(size, std::fabs(wi));
        if (!(size > 0) || !std::isfinite(size))
            return std::nullopt;
        for (double &wi : w)
            wi /= size;
        std::fill(kw.begin(), kw.end(), 0.0);
        for (std::size_t c = 0; c < n; ++c) {
            for (std::size_t k = a.start[c]; k < a.start[c + 1]; ++k)
                kw[a.row[k]] += a.middle[k] * w[c];
        }
        double top = 0, bottom = 0;
        for (std::size_t i = 0; i < n; ++i) {
            top += w[i] * kw[i];
            bottom += w[i] * w[i];
        }
        estimate = std::min(estimate, top / bottom);
    }
    stopIfAsked(stop);

    // The middle matrix less σ factored in floating point is L Lᵀ = B + ΔB with |ΔB| <= γ |L||Lᵀ|,
    // whose norm is at most γ trace(L Lᵀ): B is then no less than -‖ΔB‖, the matrix no less
    // than σ - ‖ΔB‖ - the shift's own rounding, and the intervals' radii take their row sums.
    double spread = 0, trace = 0, largestDiagonal = 0;
    {
        // The lower triangle's, mirrored: the factorisation reads that triangle alone, and the
        // true matrix is symmetric.
        std::vector<double> rows(n, 0);
        for (std::size_t c = 0; c < n; ++c) {
            for (std::size_t k = a.start[c]; k < a.start[c + 1]; ++k) {
                if (a.row[k] >= c)
                    rows[a.row[k]] += a.radius[k];
                if (a.row[k] > c)
                    rows[c] += a.radius[k];
            }
        }
        for (const double r : rows)
            spread = std::max(spread, r);
        spread *= 1 + 2 * gamma(n + 2);
        for (std::size_t c = 0; c < n; ++c) {
            for (std::size_t k = a.start[c]; k < a.start[c + 1]; ++k) {
                if (a.row[k] == c) {
                    trace += std::fabs(a.middle[k]);
                    largestDiagonal = std::max(largestDiagonal, std::fabs(a.middle[k]));
                }
            }
        }
        trace *= 1 + 2 * gamma(n + 2);
    }
    // The factors of the unshifted matrix are done with: one set at a time.
    cholesky.reset();
    double lower = 0;
    for (double sigma = estimate / 2; sigma > estimate * 1e-6; sigma /= 8) {
        const std::unique_ptr<PositiveFactors> shifted = PositiveFactors::of(a, band, sigma);
        if (!shifted)
            continue;
        const double g = gamma(shifted->terms() + 1);
        const double error = 2 * g / (1 - g) * (trace + double(n) * sigma) +
                             2 * unit * (largestDiagonal + sigma) + spread;
        lower = (sigma - error) * (1 - 4 * unit);
        break;
    }
    if (!(lower > 0))
        return std::nullopt;
    stopIfAsked(stop);

    const std::vector<Interval> r = residual(a, b, x);
    double squares = 0;
    for (const Interval &ri : r) {
        const double m = above(ri.magnitude());
        squares += m * m;
    }
    const double E =
        std::sqrt(squares * (1 + 2 * gamma(n + 2))) * (1 + 2 * unit) / lower * (1 + 2 * unit);
    if (!std::isfinite(E))
        return std::nullopt;
    std::vector<Interval> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const long double e = std::ldexp((long double)E, scale[i]);
        out[i] = Interval(std::ldexp(x[i], scale[i])) + Interval::between(-e, e);
    }
    return out;
}

} // namespace frames
