// SPDX-License-Identifier: GPL-3.0-or-later
#include "statics_parts.h"

#include "band_cholesky.h"
#include "enclosure.h"

#include <Eigen/Cholesky>
#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseLU>
#include <Eigen/SparseQR>

#include <algorithm>
#include <numeric>

namespace frames::solving {

// A positive definite matrix whose entries all lie near its diagonal, factored within its
// band where that takes at most some tens of millions of multiply-adds (a structure whose
// joints are numbered along it); nothing otherwise, or where a pivot is not positive.
std::optional<BandCholesky> banded(std::size_t n,
                                   const std::vector<Eigen::Triplet<double>> &triplets)
{
    std::size_t band = 0;
    for (const Eigen::Triplet<double> &t : triplets)
        band = std::max(band, std::size_t(std::abs(t.row() - t.col())));
    constexpr double most = 5e7;
    if (double(n) * double(band) * double(band) / 2 > most)
        return std::nullopt;
    BandCholesky out(n, band);
    for (const Eigen::Triplet<double> &t : triplets) {
        if (t.row() >= t.col())
            out.add(std::size_t(t.row()), std::size_t(t.col()), t.value());
    }
    if (!out.factor())
        return std::nullopt;
    return out;
}

// The saddle system in floating point, solved by sparse LU (or QR where a mechanism leaves the
// displacements open), or a positive definite one by Cholesky's factors, within its band or
// sparse; each solution improved against residuals in long double, twice or until a
// correction is too small to matter.
std::vector<double> approximately(std::size_t n,
                                  const std::vector<Eigen::Triplet<double>> &triplets,
                                  const std::vector<double> &rhs, bool positiveDefinite,
                                  bool presumed, Stop stop)
{
    const auto size = Eigen::Index(n);
    const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(rhs.data(), size);
    std::function<Eigen::VectorXd(const Eigen::VectorXd &)> solve;
    const std::optional<BandCholesky> band = positiveDefinite ? banded(n, triplets) : std::nullopt;
    Eigen::SparseMatrix<double> m(size, size);
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt;
    Eigen::SparseLU<Eigen::SparseMatrix<double>, Eigen::COLAMDOrdering<int>> lu;
    Eigen::SparseQR<Eigen::SparseMatrix<double>, Eigen::COLAMDOrdering<int>> qr;
    if (band) {
        solve = [&](const Eigen::VectorXd &v) -> Eigen::VectorXd {
            Eigen::VectorXd x = v;
            band->solve(x.data());
            return x;
        };
    } else {
        m.setFromTriplets(triplets.begin(), triplets.end());
        m.makeCompressed();
        if (positiveDefinite && (ldlt.compute(m), ldlt.info() == Eigen::Success)) {
            solve = [&](const Eigen::VectorXd &v) -> Eigen::VectorXd { return ldlt.solve(v); };
        } else if (lu.compute(m), lu.info() == Eigen::Success) {
            solve = [&](const Eigen::VectorXd &v) -> Eigen::VectorXd { return lu.solve(v); };
        } else {
            // Singular, so not stable as presumed; else the least-squares route, long and not
            // to be stopped once begun.
            if (presumed)
                throw NotAsPresumed{};
            stopIfAsked(stop);
            qr.compute(m);
            solve = [&](const Eigen::VectorXd &v) -> Eigen::VectorXd { return qr.solve(v); };
        }
    }
    Eigen::VectorXd x = solve(b);
    for (int round = 0; round < 2; ++round) {
        std::vector<long double> r(rhs.begin(), rhs.end());
        for (const Eigen::Triplet<double> &t : triplets)
            r[std::size_t(t.row())] -= (long double)t.value() * x[t.col()];
        Eigen::VectorXd residual(size);
        for (std::size_t i = 0; i < n; ++i)
            residual[Eigen::Index(i)] = double(r[i]);
        const Eigen::VectorXd correction = solve(residual);
        x += correction;
        // Once a correction is below the thirteenth significant digit, the next would not
        // change the twelve that are shown.
        if (correction.lpNorm<Eigen::Infinity>() <= 1e-13 * x.lpNorm<Eigen::Infinity>())
            break;
    }
    return {x.data(), x.data() + n};
}

// Whether every member deforms under each of its forces: it has every stiffness it can have
// (α, β and d · F are independent forms of a frame member's forces), so that its flexibility
// block is positive definite.
bool everyMemberDeforms(const Sketch &sketch, const std::vector<Flexible> &stiffness)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    return std::all_of(stiffness.begin(), stiffness.end(),
                       [&](const Flexible &m) { return m.EA && (!frame || m.EI); });
}

// Where the structure has mechanisms that the load leaves still, freedoms to hold so that the
// displacements are unique and the forces as they were: a freedom no unknown enters (of a
// joint of no member and no support) is a mechanism of its own; else the rows outside a maximal
// independent set of the equilibrium rows (the pivot rows of an elimination modulo a prime,
// as many as the exact rank), each mechanism moving one of them. The stray freedoms alone past
// the elimination's budget, where the prime lowered the rank, and where the analysis is not yet
// known (the forces found while it is, the structure presumed stable).
std::vector<bool> rowsToHold(const EquilibriumMatrix &eq, const Analysis &analysis, Stop stop)
{
    std::vector<bool> held(eq.matrix.rows, true);
    for (std::size_t c = 0; c < eq.matrix.columns.size(); ++c) {
        for (const auto &[row, value] : eq.matrix.columns[c])
            held[row] = false;
    }
    if (std::int64_t(std::count(held.begin(), held.end(), true)) >= analysis.mechanisms)
        return held;
    const std::vector<bool> stray = held;
    FactorsModulo record;
    record.p = randomPrime();
    try {
        if (std::int64_t(rankAt(eq.matrix, record.p, stop, &record)) != analysis.rank)
            return stray;
    } catch (const TooLarge &) {
        return stray;
    }
    held.assign(eq.matrix.rows, true);
    for (const FactorsModulo::Pivot &pivot : record.pivots)
        held[pivot.row] = false;
    return held;
}

// Where every member deforms under each of its forces (its flexibility block F positive
// definite), its forces come from the joints' displacements u: with K = A_m F⁻¹ A_mᵀ,
//   K u - A_s t_s = f - A_m F⁻¹ g,   A_sᵀ u = 0 (the supports hold),
// a system of the joints' size and sparser than the saddle one; then t_m = -F⁻¹ (g + A_mᵀ u),
// and each support's reaction from its joint's balance. Nothing where some member is rigid in
// some way.
std::optional<std::vector<double>>
byDisplacements(const Sketch &sketch, const EquilibriumMatrix &eq,
                const std::vector<Geometry> &geometry, const std::vector<double> &lengths,
                const std::vector<Flexible> &stiffness, double grid,
                const std::vector<std::array<double, 2>> &total, const std::vector<double> &f,
                const std::vector<bool> &still, bool presumed, Stop stop)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    const std::size_t width = frame ? 3 : 1, members = sketch.members.size(), rows = eq.matrix.rows,
                      supports = eq.matrix.columns.size() - width * members;
    // A block is positive definite exactly when the member has every stiffness it can have
    // (α, β and d · F are independent forms of its forces); the floating-point Cholesky would
    // take a rigid part's zero for a small positive pivot.
    if (!std::all_of(stiffness.begin(), stiffness.end(),
                     [&](const Flexible &m) { return m.EA && (!frame || m.EI); }))
        return std::nullopt;
    // Blocks of three (a truss's one padded with ones), fixed in size: a truss has many.
    std::vector<Eigen::Matrix3d> inverses(members);
    std::vector<Eigen::Vector3d> linear(members);
    for (std::size_t i = 0; i < members; ++i) {
        const Block<double> block =
            blockOf<double>(frame, geometry[i], lengths[i], stiffness[i], grid,
                            frame ? total[i] : std::array<double, 2>{});
        Eigen::Matrix3d F = Eigen::Matrix3d::Identity();
        linear[i].setZero();
        for (std::size_t a = 0; a < width; ++a) {
            for (std::size_t b = 0; b < width; ++b)
                F(Eigen::Index(a), Eigen::Index(b)) = block.F[a][b];
            linear[i][Eigen::Index(a)] = block.g[a];
        }
        // A truss's block is one number.
        inverses[i] = frame ? Eigen::Matrix3d(F.llt().solve(Eigen::Matrix3d::Identity()))
                            : Eigen::Matrix3d(Eigen::Vector3d(1 / F(0, 0), 1, 1).asDiagonal());
    }
    // What the loads and the members' own loads leave for the displacements: f - A_m F⁻¹ g.
    std::vector<double> load(f.begin(), f.end());
    for (std::size_t i = 0; i < members; ++i) {
        const Eigen::Vector3d h = inverses[i] * linear[i];
        for (std::size_t a = 0; a < width; ++a) {
            for (const auto &[r, v] : eq.matrix.columns[width * i + a])
                load[r] -= double(v) * h[Eigen::Index(a)];
        }
    }
    // Supports that hold whole freedoms (pins, fixed supports, rollers square to an axis) take
    // them out, and what is left of K is positive definite; others border K with their rows.
    bool square = true;
    for (std::size_t c = width * members; c < eq.matrix.columns.size(); ++c)
        square = square && eq.matrix.columns[c].size() == 1;
    constexpr std::size_t held = std::size_t(-1);
    std::vector<std::size_t> place(rows);
    std::iota(place.begin(), place.end(), 0);
    if (square) {
        for (std::size_t s = 0; s < supports; ++s)
            place[eq.matrix.columns[width * members + s].front().first] = held;
    }
    // The freedoms held still where mechanisms are: the load was found not to move them.
    for (std::size_t r = 0; r < rows; ++r) {
        if (still[r])
            place[r] = held;
    }
    std::size_t size = 0;
    for (std::size_t &at : place) {
        if (at != held)
            at = size++;
    }
    std::vector<Eigen::Triplet<double>> triplets;
    triplets.reserve(members * width * width * 16);
    std::vector<double> rhs(size + (square ? 0 : supports), 0);
    for (std::size_t r = 0; r < rows; ++r) {
        if (place[r] != held)
            rhs[place[r]] = load[r];
    }
    for (std::size_t i = 0; i < members; ++i) {
        for (std::size_t a = 0; a < width; ++a) {
            for (const auto &[r1, v1] : eq.matrix.columns[width * i + a]) {
                if (place[r1] == held)
                    continue;
                for (std::size_t b = 0; b < width; ++b) {
                    const double k = inverses[i](Eigen::Index(a), Eigen::Index(b));
                    for (const auto &[r2, v2] : eq.matrix.columns[width * i + b]) {
                        if (place[r2] != held)
                            triplets.emplace_back(Eigen::Index(place[r1]), Eigen::Index(place[r2]),
                                                  double(v1) * k * double(v2));
                    }
                }
            }
        }
    }
    if (!square) {
        for (std::size_t s = 0; s < supports; ++s) {
            for (const auto &[r, v] : eq.matrix.columns[width * members + s]) {
                // A support's freedom held: its reaction is left to the saddle system.
                if (place[r] == held)
                    return std::nullopt;
                triplets.emplace_back(Eigen::Index(place[r]), Eigen::Index(size + s), -double(v));
                triplets.emplace_back(Eigen::Index(size + s), Eigen::Index(place[r]), -double(v));
            }
        }
    }
    const std::vector<double> x = approximately(rhs.size(), triplets, rhs, square, presumed, stop);
    const auto displacement = [&](std::size_t r) { return place[r] == held ? 0.0 : x[place[r]]; };
    std::vector<double> t(eq.matrix.columns.size());
    std::vector<double> balance(f.begin(), f.end()); // f + A_m t_m, for the held freedoms
    for (std::size_t i = 0; i < members; ++i) {
        Eigen::Vector3d strain = linear[i];
        for (std::size_t a = 0; a < width; ++a) {
            for (const auto &[r, v] : eq.matrix.columns[width * i + a])
                strain[Eigen::Index(a)] += double(v) * displacement(r);
        }
        const Eigen::Vector3d forces = -(inverses[i] * strain);
        for (std::size_t a = 0; a < width; ++a) {
            t[width * i + a] = forces[Eigen::Index(a)];
            for (const auto &[r, v] : eq.matrix.columns[width * i + a])
                balance[r] += double(v) * forces[Eigen::Index(a)];
        }
    }
    for (std::size_t s = 0; s < supports; ++s) {
        const auto &column = eq.matrix.columns[width * members + s];
        t[width * members + s] =
            square ? -balance[column.front().first] / double(column.front().second) : x[size + s];
    }
    return t;
}

// The saddle system (bordered, its held freedoms' equations left out) over intervals that
// hold the lengths, loads and stiffnesses exactly, solved with each unknown's error proven:
// the first unknowns, the members' and supports'. Nothing where the system is too large for
// the proof or the proof fails.
std::optional<std::vector<Interval>> enclosedForces(
    const Sketch &sketch, const EquilibriumMatrix &eq, const std::vector<Geometry> &geometry,
    const std::vector<bool> &counted, const std::vector<Flexible> &stiffness, const Interval &grid,
    const std::vector<std::array<Interval, 2>> &total, const Loads<Q> &f,
    const std::vector<std::vector<mpz_class>> &idle, const std::vector<bool> &still, Stop stop)
{
    const std::size_t unknowns = eq.matrix.columns.size(),
                      size = unknowns + eq.matrix.rows + idle.size() -
                             std::size_t(std::count(still.begin(), still.end(), true));
    if (size > enclosedMost)
        return std::nullopt;
    std::vector<Interval> lengths(sketch.members.size());
    for (std::size_t i = 0; i < lengths.size(); ++i)
        lengths[i] = rootOf<Interval>(geometry[i].squared);
    Loads<Interval> loads;
    for (const auto &[r, value] : f)
        loads.emplace_back(r, Interval(value));
    std::vector<IntervalEntry> entries;
    const std::vector<Interval> kept =
        heldOut<Interval>(sketch, eq, geometry, lengths, counted, stiffness, grid, total, loads,
                          idle, still, [&](std::size_t r, std::size_t c, const Interval &v) {
                              entries.push_back({r, c, v});
                          });
    std::optional<std::vector<Interval>> x = enclosedSolution(size, entries, kept, stop);
    if (x)
        x->resize(unknowns);
    return x;
}

// A truss whose every bar deforms, on supports that hold whole freedoms, by its joints'
// displacements over intervals (K u = f, K = A k Aᵀ with k = EA / (grid L³) of each bar), with
// each displacement's error proven; then each bar's q = -k Aᵀ u and each support's reaction
// from its joint's balance, in interval arithmetic: the unknowns of the saddle system. Nothing
// where a support holds a freedom aslant, or the proof fails.
std::optional<std::vector<Interval>> enclosedTrussForces(const Sketch &sketch,
                                                         const EquilibriumMatrix &eq,
                                                         const std::vector<Geometry> &geometry,
                                                         const std::vector<Flexible> &stiffness,
                                                         const Interval &grid, const Loads<Q> &f,
                                                         const std::vector<bool> &still, Stop stop)
{
    const std::size_t members = sketch.members.size(), rows = eq.matrix.rows,
                      unknowns = eq.matrix.columns.size();
    constexpr std::size_t held = std::size_t(-1);
    std::vector<std::size_t> place(rows);
    for (std::size_t r = 0; r < rows; ++r)
        place[r] = still[r] ? held : r;
    for (std::size_t c = members; c < unknowns; ++c) {
        if (eq.matrix.columns[c].size() != 1)
            return std::nullopt;
        place[eq.matrix.columns[c].front().first] = held;
    }
    std::size_t size = 0;
    for (std::size_t &at : place) {
        if (at != held)
            at = size++;
    }
    std::vector<Interval> k(members);
    std::vector<IntervalEntry> entries;
    for (std::size_t i = 0; i < members; ++i) {
        const Geometry &d = geometry[i];
        k[i] = Interval(*stiffness[i].EA) /
               (grid * Interval((long double)d.squared) * rootOf<Interval>(d.squared));
        for (const auto &[r1, v1] : eq.matrix.columns[i]) {
            for (const auto &[r2, v2] : eq.matrix.columns[i]) {
                if (place[r1] != held && place[r2] != held)
                    entries.push_back(
                        {place[r1], place[r2], k[i] * Interval((long double)v1 * (long double)v2)});
            }
        }
    }
    std::vector<Interval> rhs(size, Interval(0)), balance(rows, Interval(0));
    for (const auto &[r, value] : f) {
        balance[r] = Interval(value);
        if (place[r] != held)
            rhs[place[r]] = balance[r];
    }
    const std::optional<std::vector<Interval>> u =
        enclosedPositiveSolution(size, entries, rhs, stop);
    if (!u)
        return std::nullopt;
    std::vector<Interval> t(unknowns);
    for (std::size_t i = 0; i < members; ++i) {
        Interval strain(0);
        for (const auto &[r, v] : eq.matrix.columns[i]) {
            if (place[r] != held)
                strain += Interval((long double)v) * (*u)[place[r]];
        }
        t[i] = -(k[i] * strain);
        for (const auto &[r, v] : eq.matrix.columns[i])
            balance[r] += Interval((long double)v) * t[i];
    }
    for (std::size_t c = members; c < unknowns; ++c) {
        const auto &[r, v] = eq.matrix.columns[c].front();
        t[c] = -balance[r] / Interval((long double)v);
    }
    return t;
}

} // namespace frames::solving
