// SPDX-License-Identifier: GPL-3.0-or-later
#include "enclosure.h"

#include <Eigen/Dense>
#include <Eigen/OrderingMethods>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

#include <algorithm>
#include <cmath>
#include <limits>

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

    // The solution, kept in long double and improved while the corrections still tell.
    std::vector<long double> x(n, 0);
    Eigen::VectorXd v(size);
    for (int round = 0; round < 4; ++round) {
        const std::vector<Interval> r = residual(a, rhs, x);
        for (std::size_t i = 0; i < n; ++i)
            v[Eigen::Index(i)] = double(r[i].mid());
        const Eigen::VectorXd correction = lu.solve(v);
        long double largest = 0, change = 0;
        for (std::size_t i = 0; i < n; ++i) {
            x[i] += correction[Eigen::Index(i)];
            largest = std::max(largest, std::fabs(x[i]));
            change = std::max(change, (long double)std::fabs(correction[Eigen::Index(i)]));
        }
        if (!std::isfinite(double(largest)))
            return std::nullopt;
        if (change <= 1e-19L * largest)
            break;
    }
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

} // namespace frames
