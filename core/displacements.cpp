// SPDX-License-Identifier: GPL-3.0-or-later
#include "displacements.h"

#include "deflection.h"
#include "statics_parts.h"

#include <Eigen/SparseCore>

#include <map>

// Compatibility: each member's deformation, its flexibility times its forces (the derivative
// of its complementary energy by its unknowns), is what its joints' displacements make of it,
// Aᵀ u = -(F t + g), and a support's reaction does no work (the joint moves along none of its
// directions). Where the structure is stable, A has full row rank and u is the only solution:
// the equations' unknowns are the rows of A, u a displacement for a force row and, for a
// moment row in kN × grid steps, the rotation times the grid's step.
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

Surd surdOf(const Amount &a)
{
    return a.sum() ? *a.sum() : Surd::root(a.rational(), a.root());
}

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
};

// Each member's unknowns as the equilibrium rows take them, from its forces: a truss bar's
// force over its length in grid steps; a frame member's action on joint a, its moment over
// the grid's step.
template <class T>
std::array<T, 3> unknownsOf(const Setting &s, const MemberForces &f,
                            const std::function<T(const Amount &)> &value, const T &overLength)
{
    if (!s.frame)
        return {T(value(f.axial) * overLength), T(0), T(0)};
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
std::vector<T> deformations(const Setting &s, const EquilibriumMatrix &eq, const Statics &statics,
                            const std::function<T(const Amount &)> &value,
                            const std::function<T(std::size_t)> &length,
                            const std::function<T(std::size_t)> &overLength)
{
    const std::size_t width = s.frame ? 3 : 1;
    std::vector<T> out(eq.matrix.columns.size(), T(0));
    for (const MemberForces &f : statics.forces) {
        const std::size_t i = f.member;
        const std::array<T, 3> t = unknownsOf<T>(s, f, value, overLength(i));
        std::array<T, 2> W{T(0), T(0)};
        if (s.frame)
            W = {of<T>(s.loading.total[i][0]), of<T>(s.loading.total[i][1])};
        const Block<T> block =
            blockOf<T>(s.frame, s.geometry[i], length(i), s.stiffness.members[i], of<T>(s.grid), W);
        for (std::size_t a = 0; a < width; ++a) {
            T sum = block.g[a];
            for (std::size_t b = 0; b < width; ++b) {
                if (block.F[a][b] != T(0))
                    sum += block.F[a][b] * t[b];
            }
            out[width * i + a] = -sum;
        }
    }
    return out;
}

// Aᵀ u = e exactly, e's parts of each root apart: A is of integers.
std::optional<std::vector<Surd>> exactly(const EquilibriumMatrix &eq, const std::vector<Surd> &e,
                                         Stop stop)
{
    std::map<std::int64_t, std::vector<Q>> parts;
    for (std::size_t c = 0; c < e.size(); ++c) {
        for (const auto &[root, q] : e[c].terms()) {
            std::vector<Q> &part = parts[root];
            part.resize(e.size());
            part[c] = q;
        }
    }
    std::vector<Surd> u(eq.matrix.rows);
    IntegerSystem system;
    system.unknowns = eq.matrix.rows;
    system.rows = eq.matrix.columns;
    for (const auto &[root, part] : parts) {
        mpz_class scale = 1;
        for (const Q &q : part)
            mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), q.get_den_mpz_t());
        system.rhs.resize(part.size());
        for (std::size_t c = 0; c < part.size(); ++c)
            system.rhs[c] = part[c].get_num() * (scale / part[c].get_den());
        const RationalSolution solution = solveRational(system, stop);
        if (!solution.consistent || solution.rank != system.unknowns)
            return std::nullopt;
        const std::vector<Q> x = solution.fractions();
        for (std::size_t r = 0; r < x.size(); ++r) {
            if (x[r] != 0)
                u[r] += Surd::root(x[r] / scale, root);
        }
    }
    return u;
}

// The same in floating point, by the normal equations A Aᵀ u = A e, positive definite where A
// has full row rank.
std::vector<double> approximately(const EquilibriumMatrix &eq, const std::vector<double> &e,
                                  Stop stop)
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
    return {wa, T(wb - wa - K * (alpha / T(2) + beta / T(6) + gamma / T(12))), T(K * alpha / T(2)),
            T(K * beta / T(6)), T(K * gamma / T(12))};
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
    const Setting s{sketch.kind == StructureKind::Frame, std::move(geometry), grid,
                    std::move(loading), stiffnessOf(sketch)};
    Displacements out;
    out.unit = !sketch.stiffness.empty() ? DisplacementUnit::Metre
               : s.frame                 ? DisplacementUnit::PerEI
                                         : DisplacementUnit::PerEA;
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
        const std::function<Surd(std::size_t)> length = [&](std::size_t i) {
            const auto [k, n] = roots.of(s.geometry[i].squared);
            return Surd::root(Q(k), n);
        };
        std::optional<std::vector<Surd>> u;
        bool refused = false; // past the exact solve's budgets: in floating point below
        try {
            u = exactly(eq, deformations<Surd>(s, eq, statics, value, length, overLength), stop);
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
                const std::array<Surd, 3> t = unknownsOf<Surd>(s, statics.forces[i], value, over);
                out.deflections.push_back(largestOf(curveOf<Surd>(s, i, sketch, eq, *u, t, over),
                                                    length(i) * Surd(s.grid)));
            }
            return out;
        }
    }
    out.exact = false;
    out.proven = false;
    const std::function<double(const Amount &)> value = [](const Amount &a) { return a.value(); };
    const std::function<double(std::size_t)> length = [&](std::size_t i) {
        return std::sqrt(double(s.geometry[i].squared));
    };
    const std::function<double(std::size_t)> overLength = [&](std::size_t i) {
        return 1 / length(i);
    };
    const std::vector<double> u =
        approximately(eq, deformations<double>(s, eq, statics, value, length, overLength), stop);
    joints(u, [](double v) { return Amount::approximately(v); });
    for (std::size_t i = 0; s.frame && i < sketch.members.size(); ++i) {
        const std::array<double, 3> t =
            unknownsOf<double>(s, statics.forces[i], value, overLength(i));
        out.deflections.push_back(largestOf(curveOf<double>(s, i, sketch, eq, u, t, overLength(i)),
                                            length(i) * s.grid.get_d()));
    }
    return out;
}

} // namespace frames
