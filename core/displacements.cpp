// SPDX-License-Identifier: GPL-3.0-or-later
#include "displacements.h"

#include "deflection.h"
#include "enclosure.h"
#include "statics_parts.h"

#include <Eigen/SparseCore>

#include <algorithm>
#include <map>

// Compatibility: each member's deformation, its flexibility times its forces (the derivative
// of its complementary energy by its unknowns), is what its joints' displacements make of it,
// Aᵀ u = -(F t + g) with what the sketch imposes (misfits; a support's joint moves along its
// reactions only as its settlement says). Where the structure is stable, A has full row rank and u
// is the only solution: the equations' unknowns are the rows of A, u a displacement for a force row
// and, for a moment row in kN × grid steps, the rotation times the grid's step.
namespace frames {

using namespace solving;

const char *unitName(DisplacementUnit unit)
{
    switch (unit) {
    case DisplacementUnit::PerEA:
        return "EA";
    case DisplacementUnit::PerEI:
        return "EI";
    case DisplacementUnit::Metre:
        break;
    }
    return "metre";
}

namespace {

// A rational in the route's arithmetic.
template <class T> T of(const Q &q)
{
    if constexpr (std::is_same_v<T, double>)
        return q.get_d();
    else
        return T(q);
}

// What the routes share: the members' geometry, the loads along them, their stiffness.
struct Setting {
    bool frame = false;
    std::vector<Geometry> geometry;
    Q grid;
    Loading loading;
    Stiffnesses stiffness;
    std::vector<Q> curvature; // each frame member's misfits' curvatures, added
};

// A frame member's unknowns as the equilibrium rows take them, from its forces: its action on
// joint a, the moment over the grid's step.
template <class T>
std::array<T, 3> actionOf(const Setting &s, const MemberForces &f,
                          const std::function<T(const Amount &)> &value)
{
    return {T(-value(f.xa)), T(-value(f.ya)), T(-value(*f.ma) / of<T>(s.grid))};
}

// √n / (k n) = 1 / (k √n), the inverse of a length of k √n grid steps.
Surd inverseLength(Roots &roots, const Geometry &d)
{
    const auto [k, n] = roots.of(d.squared);
    return Surd::root(Q(1, k * n), n);
}

// -(F t + g) of every unknown: the members' deformations, zero for the reactions.
template <class T>
std::vector<T> deformations(const Sketch &sketch, const Setting &s, const EquilibriumMatrix &eq,
                            const Statics &statics, const std::function<T(const Amount &)> &value,
                            const std::vector<T> &lengths)
{
    std::vector<T> out(eq.matrix.columns.size(), T(0));
    for (const MemberForces &f : statics.forces) {
        const std::size_t i = f.member;
        if (!s.frame) {
            // A bar's F q is grid × squared length × N / EA: its force's own root.
            if (const Q *EA = s.stiffness.members[i].EA)
                out[i] = value(f.axial) * of<T>(-s.grid * s.geometry[i].squared / *EA);
            continue;
        }
        const std::array<T, 3> t = actionOf<T>(s, f, value);
        const std::array<T, 2> W{of<T>(s.loading.total[i][0]), of<T>(s.loading.total[i][1])};
        const Block<T> block =
            blockOf<T>(true, s.geometry[i], lengths[i], s.stiffness.members[i], of<T>(s.grid), W);
        for (std::size_t a = 0; a < 3; ++a) {
            T sum = block.g[a];
            for (std::size_t b = 0; b < 3; ++b) {
                if (block.F[a][b] != T(0))
                    sum += block.F[a][b] * t[b];
            }
            out[3 * i + a] = -sum;
        }
    }
    // Of T always: every length is given.
    const std::optional<Loads<T>> imposed =
        imposedOf<T>(sketch, s.geometry, lengths, of<T>(s.grid));
    for (const auto &[c, e] : *imposed)
        out[c] -= e;
    return out;
}

// Each root's multiples in the deformations, by unknown (an unknown may come twice, the
// multiples added): A is of integers, so each part is solved apart. Kept sparse, as a truss's
// bars mostly have one root each.
using Parts = std::map<std::int64_t, std::vector<std::pair<std::size_t, Q>>>;

void addTo(Parts &parts, std::size_t c, std::int64_t root, Q q)
{
    if (q != 0)
        parts[root].emplace_back(c, std::move(q));
}

Parts partsOf(const std::vector<Surd> &e)
{
    Parts parts;
    for (std::size_t c = 0; c < e.size(); ++c) {
        for (const auto &[root, q] : e[c].terms())
            addTo(parts, c, root, q);
    }
    return parts;
}

// A truss's deformations from its forces' own terms: a bar's F q is grid × squared length ×
// N / EA.
Parts trussParts(const Sketch &sketch, const Setting &s, const Statics &statics,
                 const std::vector<Surd> &lengths)
{
    Parts parts;
    const std::optional<Loads<Surd>> imposed =
        imposedOf<Surd>(sketch, s.geometry, lengths, Surd(s.grid));
    for (const auto &[c, e] : *imposed) {
        for (const auto &[root, q] : e.terms())
            addTo(parts, c, root, -q);
    }
    Q factor;
    for (const MemberForces &f : statics.forces) {
        const Q *EA = s.stiffness.members[f.member].EA;
        if (!EA || f.axial.zero())
            continue;
        factor = -s.grid * s.geometry[f.member].squared / *EA;
        if (const Surd *sum = f.axial.sum()) {
            for (const auto &[root, q] : sum->terms())
                addTo(parts, f.member, root, q * factor);
        } else {
            addTo(parts, f.member, f.axial.root(), f.axial.rational() * factor);
        }
    }
    return parts;
}

// Aᵀ u = e exactly, one elimination for every root's part.
std::optional<std::vector<Surd>> exactly(const EquilibriumMatrix &eq, const Parts &parts, Stop stop)
{
    // The equations in the order of the joints they reach, as the rows are along the
    // structure: the elimination then keeps to a band, as it does for the forces.
    const EntryLists &columns = eq.matrix.columns;
    std::vector<std::size_t> order(columns.size());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reach(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        order[c] = c;
        reach[c] = {std::uint32_t(-1), 0};
        for (const auto &[row, value] : columns[c])
            reach[c] = {std::min(reach[c].first, row), std::max(reach[c].second, row)};
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return reach[x] < reach[y]; });
    std::vector<std::size_t> at(columns.size()); // each unknown's equation in that order
    for (std::size_t k = 0; k < order.size(); ++k)
        at[order[k]] = k;
    IntegerSystem system;
    system.unknowns = eq.matrix.rows;
    system.rows.reserve(columns.size(), columns.entries());
    for (std::size_t c : order)
        system.rows.push_back(columns[c]);
    std::vector<std::vector<mpz_class>> rhs;
    std::vector<mpz_class> scales;
    for (const auto &[root, part] : parts) {
        mpz_class &scale = scales.emplace_back(1);
        for (const auto &[c, q] : part) {
            if (q.get_den() != 1)
                mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), q.get_den_mpz_t());
        }
        std::vector<mpz_class> &b = rhs.emplace_back(columns.size());
        for (const auto &[c, q] : part)
            b[at[c]] += q.get_num() * (scale / q.get_den());
    }
    std::vector<std::vector<Surd::Term>> terms(eq.matrix.rows);
    if (!parts.empty()) {
        const std::vector<RationalSolution> solutions = solveRational(std::move(system), rhs, stop);
        std::size_t k = 0;
        for (const auto &[root, part] : parts) {
            const RationalSolution &solution = solutions[k];
            if (!solution.consistent || solution.rank != eq.matrix.rows)
                return std::nullopt;
            std::vector<Q> x = solution.fractions();
            for (std::size_t r = 0; r < x.size(); ++r) {
                if (x[r] != 0)
                    terms[r].emplace_back(root, std::move(x[r] /= scales[k]));
            }
            ++k;
        }
    }
    // The roots came in increasing order.
    std::vector<Surd> u(eq.matrix.rows);
    for (std::size_t r = 0; r < u.size(); ++r)
        u[r] = Surd::ofTerms(std::move(terms[r]));
    return u;
}

// A in doubles: small integers, exact.
Eigen::SparseMatrix<double> matrixOf(const EquilibriumMatrix &eq)
{
    std::vector<Eigen::Triplet<double>> entries;
    entries.reserve(eq.matrix.columns.entries());
    for (std::size_t c = 0; c < eq.matrix.columns.size(); ++c) {
        for (const auto &[row, v] : eq.matrix.columns[c])
            entries.emplace_back(Eigen::Index(row), Eigen::Index(c), double(v));
    }
    Eigen::SparseMatrix<double> A(Eigen::Index(eq.matrix.rows),
                                  Eigen::Index(eq.matrix.columns.size()));
    A.setFromTriplets(entries.begin(), entries.end());
    return A;
}

// The same in floating point, by the normal equations A Aᵀ u = A e, positive definite where A
// has full row rank.
std::vector<double> approximately(const EquilibriumMatrix &eq, const std::vector<double> &e,
                                  Stop stop)
{
    const Eigen::SparseMatrix<double> A = matrixOf(eq);
    const Eigen::SparseMatrix<double> normal = A * A.transpose();
    const Eigen::VectorXd rhs =
        A * Eigen::Map<const Eigen::VectorXd>(e.data(), Eigen::Index(e.size()));
    std::vector<Eigen::Triplet<double>> triplets;
    triplets.reserve(std::size_t(normal.nonZeros()));
    for (Eigen::Index k = 0; k < normal.outerSize(); ++k) {
        for (Eigen::SparseMatrix<double>::InnerIterator it(normal, k); it; ++it)
            triplets.emplace_back(it.row(), it.col(), it.value());
    }
    return solving::approximately(eq.matrix.rows, triplets,
                                  std::vector<double>(rhs.begin(), rhs.end()), true, false, stop);
}

// The same over intervals, each unknown's error proven: nothing where the proof fails.
std::optional<std::vector<Interval>> enclosed(const EquilibriumMatrix &eq,
                                              const std::vector<Interval> &e, Stop stop)
{
    const Eigen::SparseMatrix<double> A = matrixOf(eq);
    // Of small integers: exact in doubles.
    const Eigen::SparseMatrix<double> normal = A * A.transpose();
    std::vector<IntervalEntry> kept;
    kept.reserve(std::size_t(normal.nonZeros()));
    for (Eigen::Index k = 0; k < normal.outerSize(); ++k) {
        for (Eigen::SparseMatrix<double>::InnerIterator it(normal, k); it; ++it)
            kept.push_back({std::size_t(it.row()), std::size_t(it.col()), Interval(it.value())});
    }
    std::vector<Interval> rhs(eq.matrix.rows, Interval(0));
    for (std::size_t c = 0; c < eq.matrix.columns.size(); ++c) {
        for (const auto &[row, v] : eq.matrix.columns[c])
            rhs[row] += Interval((long double)v) * e[c];
    }
    return enclosedPositiveSolution(eq.matrix.rows, kept, rhs, stop);
}

// w(τ) across member i: its ends' displacements across it, joined by the bending of
// EI w'' = M over it, M(τ) = α + β τ + γ τ² in kN·m.
template <class T>
std::array<T, 5> curveOf(const Setting &s, std::size_t i, const Sketch &sketch,
                         const EquilibriumMatrix &eq, const std::vector<T> &u,
                         const std::array<T, 3> &t, const T &overLength)
{
    const Geometry &d = s.geometry[i];
    const T dx = T(double(d.dx)), dy = T(double(d.dy)), grid = of<T>(s.grid);
    const auto across = [&](std::size_t joint) {
        const std::size_t row = eq.jointRow[joint];
        return T((dx * u[row + 1] - dy * u[row]) * overLength);
    };
    const T wa = across(sketch.members[i].a), wb = across(sketch.members[i].b);
    const std::array<Q, 2> &W = s.loading.total[i];
    const T alpha = grid * t[2], beta = grid * (dy * t[0] - dx * t[1]),
            gamma = grid * (dx * of<T>(W[1]) - dy * of<T>(W[0])) / T(2);
    T K(0); // L² / EI
    if (const Q *EI = s.stiffness.members[i].EI)
        K = of<T>(Q(s.grid * s.grid * d.squared / *EI));
    // A misfit's uniform curvature bends it as a uniform moment would.
    const T bent = of<T>(Q(s.grid * s.grid * d.squared * s.curvature[i]));
    return {wa, T(wb - wa - K * (alpha / T(2) + beta / T(6) + gamma / T(12)) - bent / T(2)),
            T(K * alpha / T(2) + bent / T(2)), T(K * beta / T(6)), T(K * gamma / T(12))};
}

} // namespace

std::optional<Displacements> displacementsOf(const Sketch &sketch, const EquilibriumMatrix &eq,
                                             const Analysis &analysis, const Statics &statics,
                                             Stop stop)
{
    if (analysis.mechanisms != 0 ||
        (statics.solution != Solution::Exact && statics.solution != Solution::Approximate))
        return std::nullopt;
    std::vector<Geometry> geometry = geometryOf(sketch);
    const Q grid = gridOf(sketch);
    Loading loading = loadingOf(sketch, eq, geometry, grid);
    std::vector<Q> curvature(sketch.members.size());
    for (const Misfit &misfit : sketch.misfits) {
        if (misfit.curvature)
            curvature[misfit.member] += valueOf(*misfit.curvature);
    }
    const Setting s{sketch.kind == StructureKind::Frame,
                    std::move(geometry),
                    grid,
                    std::move(loading),
                    stiffnessOf(sketch),
                    std::move(curvature)};
    Displacements out;
    // A settlement or misfit is in metres whatever the stiffness: the form over EA or EI
    // would add unlike things.
    const bool imposed = hasImposed(sketch);
    out.unit = !sketch.stiffness.empty() || imposed ? DisplacementUnit::Metre
               : s.frame                            ? DisplacementUnit::PerEI
                                                    : DisplacementUnit::PerEA;
    out.assumedStiffness = imposed && sketch.stiffness.empty();
    Roots roots;
    const auto joints = [&]<class T>(const std::vector<T> &u, const auto &amountOf) {
        for (std::size_t j = 0; j < sketch.joints.size(); ++j) {
            const std::size_t row = eq.jointRow[j];
            JointDisplacement jd{j, amountOf(u[row]), amountOf(u[row + 1]), std::nullopt};
            if (s.frame)
                jd.rotation = amountOf(T(u[row + 2] / of<T>(s.grid)));
            out.joints.push_back(std::move(jd));
        }
    };
    if (statics.exact) {
        const std::function<Surd(const Amount &)> value = surdOf;
        const std::function<Surd(std::size_t)> overLength = [&](std::size_t i) {
            return inverseLength(roots, s.geometry[i]);
        };
        const std::vector<Surd> lengths = lengthsOf(s.geometry, roots);
        const auto length = [&](std::size_t i) { return lengths[i]; };
        std::optional<std::vector<Surd>> u;
        bool refused = false; // past the exact solve's budgets: in floating point below
        try {
            u = exactly(eq,
                        s.frame
                            ? partsOf(deformations<Surd>(sketch, s, eq, statics, value, lengths))
                            : trussParts(sketch, s, statics, lengths),
                        stop);
        } catch (const TooLarge &) {
            refused = true;
        } catch (const FractionsTooLong &) {
            refused = true;
        }
        if (!refused && !u)
            return std::nullopt;
        if (u) {
            joints(*u, [](const Surd &v) { return Amount::exactly(v); });
            for (std::size_t i = 0; s.frame && i < sketch.members.size(); ++i) {
                const Surd over = overLength(i);
                const std::array<Surd, 3> t = actionOf<Surd>(s, statics.forces[i], value);
                const std::array<Surd, 5> curve = curveOf<Surd>(s, i, sketch, eq, *u, t, over);
                out.deflections.push_back(largestOf(curve, length(i) * Surd(s.grid)));
                out.curves.push_back({});
                for (std::size_t k = 0; k < 5; ++k)
                    out.curves.back()[k] = nearestDouble(curve[k]);
            }
            return out;
        }
    }
    out.exact = false;
    // Each value within a proven bound where the forces are: the normal equations are
    // positive definite, their right-hand side holds every deformation the forces' bounds
    // allow. Their conditioning is the square of the structure's: past a few thousand rows the
    // bound leaves a digit or two, and the proof costs half the forces' time; there, and
    // wherever it leaves fewer than three certain digits of the largest displacement, the
    // values are as computed, said to be unproven. A frame's largest deflections are not
    // bounded yet: its values stay unproven.
    constexpr std::size_t mostProven = 5'000;
    if (statics.proven && !s.frame && eq.matrix.rows <= mostProven) {
        std::vector<Interval> lengths;
        lengths.reserve(sketch.members.size());
        for (const Geometry &d : s.geometry)
            lengths.push_back(rootOf<Interval>(d.squared));
        const std::function<Interval(const Amount &)> value = [](const Amount &a) {
            return enclosureOf(a);
        };
        if (const auto u = enclosed(
                eq, deformations<Interval>(sketch, s, eq, statics, value, lengths), stop)) {
            long double largest = 0, widest = 0;
            for (const Interval &v : *u) {
                largest = std::max(largest, std::fabs(v.mid()));
                widest = std::max(widest, v.radius());
            }
            if (widest <= largest / 1000) {
                joints(*u, [](const Interval &v) { return solving::amount(v); });
                return out;
            }
        }
    }
    out.proven = false;
    const std::function<double(const Amount &)> value = [](const Amount &a) { return a.value(); };
    std::vector<double> lengths;
    lengths.reserve(sketch.members.size());
    for (const Geometry &d : s.geometry)
        lengths.push_back(std::sqrt(double(d.squared)));
    const auto length = [&](std::size_t i) { return lengths[i]; };
    const auto overLength = [&](std::size_t i) { return 1 / lengths[i]; };
    const std::vector<double> u =
        approximately(eq, deformations<double>(sketch, s, eq, statics, value, lengths), stop);
    joints(u, [](double v) { return Amount::approximately(v); });
    for (std::size_t i = 0; s.frame && i < sketch.members.size(); ++i) {
        const std::array<double, 3> t = actionOf<double>(s, statics.forces[i], value);
        out.curves.push_back(curveOf<double>(s, i, sketch, eq, u, t, overLength(i)));
        out.deflections.push_back(largestOf(out.curves.back(), length(i) * s.grid.get_d()));
    }
    return out;
}

} // namespace frames
