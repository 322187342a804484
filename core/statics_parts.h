// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amount.h"
#include "analysis.h"
#include "interval.h"
#include "rational_solve.h"
#include "statics.h"
#include "surd.h"

#include <Eigen/SparseCore>
#include <gmpxx.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// The parts of the statics shared by its routes: a member's geometry and flexibility, the
// loads as the equilibrium rows take them, the saddle system written in any arithmetic
// (rational, sums of roots, intervals, floating point), and the results from its unknowns.
namespace frames::solving {

using Q = mpq_class;

// What a member's geometry gives: its grid components and the square of its length.
struct Geometry {
    std::int64_t dx = 0, dy = 0, squared = 0;
};

// A member's stiffness, none where it is rigid: the sketch's own values, and one number 1 for
// every member that takes the default, so that a large sketch makes no rational a member.
struct Flexible {
    const Q *EA = nullptr, *EI = nullptr;
};
struct Stiffnesses {
    Stiffnesses() = default;
    // Moved, the values keep their places; a copy would point at the original's.
    Stiffnesses(Stiffnesses &&) = default;
    Stiffnesses(const Stiffnesses &) = delete;
    std::vector<Q> given; // in the order of the sketch's entries, EA then EI
    std::vector<Flexible> members;
};

// The loads of some rows: a large sketch has few loaded rows.
template <class T> using Loads = std::vector<std::pair<std::size_t, T>>;

// The loads as the equilibrium rows take them, on the left of A t = -f: forces in kN, moments
// in kN × grid steps. A member's uniform load, its total W, reaches joint b's rows (with the
// moment -d × W / 2 about b) and the condition row of a freed end b: the member's unknowns are
// its action on joint a.
struct Loading {
    Loads<Q> f;
    std::vector<std::array<Q, 2>> total; // each frame member's W, kN (a truss has none)
};

// Rows of rational coefficients, each scaled by the least common multiple of its coefficients'
// denominators into integers: nothing where a coefficient then passes 64 bits.
struct RationalRows {
    std::size_t unknowns = 0;
    std::vector<std::vector<std::pair<std::uint32_t, Q>>> rows;
    std::vector<Q> rhs;
};

// The integer square root of d, if d is a square; d = k² n with n square-free.
std::optional<std::int64_t> squareRoot(std::int64_t d);
std::pair<std::int64_t, std::int64_t> squareFree(std::int64_t d);

// Each squared length as k √n, found once.
class Roots {
public:
    std::pair<std::int64_t, std::int64_t> of(std::int64_t d)
    {
        auto [at, fresh] = cache_.try_emplace(d);
        if (fresh)
            at->second = squareFree(d);
        return at->second;
    }

private:
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> cache_;
};

inline Amount amount(const Q &value)
{
    return Amount::exactly(value);
}
inline Amount amount(double value)
{
    return Amount::approximately(value);
}

inline Amount amount(const Surd &value)
{
    return Amount::exactly(value);
}

// The interval's middle to the nearest double, bounded with what that rounding moves.
inline Amount amount(const Interval &value)
{
    const long double middle = value.mid();
    const double near = double(middle);
    const long double reach = value.radius() + std::fabs(middle - (long double)near);
    const double bound = double(reach);
    return Amount::approximately(
        near, (long double)bound >= reach
                  ? bound
                  : std::nextafter(bound, std::numeric_limits<double>::infinity()));
}

// √n in the arithmetic of T, for the routes in floating point.
template <class T> T rootOf(std::int64_t n)
{
    if constexpr (std::is_same_v<T, Interval>)
        return sqrt(Interval((long double)n));
    else
        return std::sqrt(double(n));
}

// The order of two sums of roots, by their difference in a few hundred bits: exact where they
// are equal.
inline bool operator<(const Surd &x, const Surd &y)
{
    return nearestDouble(x - y) < 0;
}
inline bool operator>(const Surd &x, const Surd &y)
{
    return y < x;
}

// Each member's, in its order.
std::vector<Geometry> geometryOf(const Sketch &sketch);
// Each member's length in grid steps, k √n.
std::vector<Surd> lengthsOf(const std::vector<Geometry> &geometry, Roots &roots);
// The kind's stiffnesses and the sketch's own; the loads on the rows.
Stiffnesses stiffnessOf(const Sketch &sketch);
Loading loadingOf(const Sketch &sketch, const EquilibriumMatrix &eq,
                  const std::vector<Geometry> &geometry, const Q &grid);

// The exact routes' systems in integers (statics_exact.cpp).
std::optional<IntegerSystem> integral(const RationalRows &system, mpz_class &loadScale);
IntegerSystem equilibriumSystem(const EquilibriumMatrix &eq, const Loads<Q> &f, mpz_class &scale);
Q dot(const std::vector<mpz_class> &u, const Loads<Q> &f);
SparseColumns withWorkRows(const Sketch &sketch, const EquilibriumMatrix &eq,
                           const std::vector<Geometry> &geometry,
                           const std::vector<Flexible> &stiffness);
void zeroByJoints(const Sketch &sketch, const std::vector<Geometry> &geometry, Statics &out);
bool everyAmountExact(const Statics &statics);
std::optional<std::vector<Surd>>
inRootsField(const Sketch &sketch, const EquilibriumMatrix &eq,
             const std::vector<Geometry> &geometry, Roots &roots, const std::vector<bool> &counted,
             const std::vector<Flexible> &stiffness, const Q &grid, const Loading &loading,
             const std::vector<std::array<Surd, 2>> &total,
             const std::vector<std::vector<mpz_class>> &idle, Stop stop);

// The routes in floating point (statics_floating.cpp).
std::vector<double> approximately(std::size_t n,
                                  const std::vector<Eigen::Triplet<double>> &triplets,
                                  const std::vector<double> &rhs, bool positiveDefinite,
                                  bool presumed, Stop stop);
bool everyMemberDeforms(const Sketch &sketch, const std::vector<Flexible> &stiffness);
std::vector<bool> rowsToHold(const EquilibriumMatrix &eq, const Analysis &analysis, Stop stop);
std::optional<std::vector<double>>
byDisplacements(const Sketch &sketch, const EquilibriumMatrix &eq,
                const std::vector<Geometry> &geometry, const std::vector<double> &lengths,
                const std::vector<Flexible> &stiffness, double grid,
                const std::vector<std::array<double, 2>> &total, const std::vector<double> &f,
                const std::vector<bool> &still, bool presumed, Stop stop);
std::optional<std::vector<Interval>> enclosedForces(
    const Sketch &sketch, const EquilibriumMatrix &eq, const std::vector<Geometry> &geometry,
    const std::vector<bool> &counted, const std::vector<Flexible> &stiffness, const Interval &grid,
    const std::vector<std::array<Interval, 2>> &total, const Loads<Q> &f,
    const std::vector<std::vector<mpz_class>> &idle, const std::vector<bool> &still, Stop stop);
std::optional<std::vector<Interval>> enclosedTrussForces(const Sketch &sketch,
                                                         const EquilibriumMatrix &eq,
                                                         const std::vector<Geometry> &geometry,
                                                         const std::vector<Flexible> &stiffness,
                                                         const Interval &grid, const Loads<Q> &f,
                                                         const std::vector<bool> &still, Stop stop);

// A member's complementary energy ½ tᵀ F t + gᵀ t over its unknowns (a truss's force over
// length; a frame's action on joint a: Fx, Fy, Ma), with its length L as given (exact or not).
// Bending: M(τ) = α + βτ + γτ² along the member (τ from a to b), α = g Ma,
// β = g (dy Fx - dx Fy), γ = g (d × W) / 2, and ∫ M² ds / 2EI over it; axial: N(τ) =
// (δ - τ ω) / L with δ = d · F, ω = d · W, and ∫ N² ds / 2EA.
template <class T> struct Block {
    std::array<std::array<T, 3>, 3> F{};
    std::array<T, 3> g{};
};

template <class T>
Block<T> blockOf(bool frame, const Geometry &d, const T &length, const Flexible &stiff,
                 const T &grid, const std::array<T, 2> &W)
{
    Block<T> out;
    for (auto &row : out.F)
        row.fill(T(0));
    out.g.fill(T(0));
    const T dx = T(double(d.dx)), dy = T(double(d.dy)), squared = T(double(d.squared));
    const auto value = [](const Q &q) {
        if constexpr (std::is_same_v<T, double>)
            return q.get_d();
        else
            return T(q);
    };
    if (!frame) {
        if (stiff.EA)
            out.F[0][0] = grid * squared * length / value(*stiff.EA);
        return out;
    }
    if (stiff.EI) {
        const T c = grid * length / value(*stiff.EI);
        const T gamma = grid * (dx * W[1] - dy * W[0]) / T(2);
        // α and β as rows over (Fx, Fy, Ma).
        const std::array<T, 3> alpha{T(0), T(0), grid}, beta{grid * dy, -grid * dx, T(0)};
        const T h[2][2] = {{c, c / T(2)}, {c / T(2), c / T(3)}};
        const std::array<T, 3> *rows[2] = {&alpha, &beta};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                for (int a = 0; a < 2; ++a) {
                    for (int b = 0; b < 2; ++b)
                        out.F[i][j] += (*rows[a])[i] * h[a][b] * (*rows[b])[j];
                }
            }
            out.g[i] += alpha[i] * c * gamma / T(3) + beta[i] * c * gamma / T(4);
        }
    }
    if (stiff.EA) {
        const T c = grid * length / (value(*stiff.EA) * squared);
        const T omega = dx * W[0] + dy * W[1];
        const std::array<T, 3> delta{dx, dy, T(0)};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                out.F[i][j] += delta[i] * c * delta[j];
            out.g[i] -= delta[i] * c * omega / T(2);
        }
    }
    return out;
}

// 1 / L for a member L grid steps long, in the arithmetic of T: a sum of roots is divided by
// a rational only, so 1 / (k √n) is written √n / (k n).
template <class T> T inverseLength(const T &length, const Geometry &d)
{
    if constexpr (std::is_same_v<T, Surd>) {
        const auto [k, n] = squareFree(d.squared);
        return Surd::root(Q(1, k * n), n);
    } else {
        return T(1) / length;
    }
}

// What the sketch imposes on its compatibility beside the forces' own deformations: of each
// unknown so affected, e with F t + g + e = -Aᵀ u. A member's misfit: a truss bar made δ too
// long, δ L (over its unknown, force over length); a frame member's lengthening δ and uniform
// curvature κ, ∫ (δ/L ∂N/∂t + κ ∂M/∂t) ds over its action on joint a. A support's settlement
// Δ along a reaction: -Δ times the reaction's coefficient (a roller's normal's length; a
// rotation times the grid's step, as the moment rows are). Nothing where a roller's normal's
// length is not of T (the rational route, an irrational length).
template <class T>
std::optional<Loads<T>> imposedOf(const Sketch &sketch, const std::vector<Geometry> &geometry,
                                  const std::vector<T> &lengths, const T &grid)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    const auto value = [](const Number &n) {
        if constexpr (std::is_same_v<T, double>)
            return valueOf(n).get_d();
        else
            return T(valueOf(n));
    };
    // A length of T: a rational route's lengths are none where irrational.
    const auto has = [&](std::size_t i) { return i < lengths.size() && lengths[i] != T(0); };
    Loads<T> out;
    for (const Misfit &misfit : sketch.misfits) {
        const std::size_t i = misfit.member;
        // A member the route gives no length carries no self-stress: every equilibrium gives
        // it the same force, so its misfit changes none of the forces (only the displacements,
        // found apart with every length).
        if (!has(i))
            continue;
        const Geometry &d = geometry[i];
        const T dx = T(double(d.dx)), dy = T(double(d.dy));
        const T delta = misfit.lengthening ? value(*misfit.lengthening) : T(0);
        if (!frame) {
            out.emplace_back(i, T(delta * lengths[i]));
            continue;
        }
        const T over = inverseLength<T>(lengths[i], d);
        const T kappa = misfit.curvature ? value(*misfit.curvature) : T(0);
        const T bend = grid * grid * kappa * lengths[i]; // grid κ L in metres
        out.emplace_back(3 * i, T(dx * delta * over + dy * bend / T(2)));
        out.emplace_back(3 * i + 1, T(dy * delta * over - dx * bend / T(2)));
        out.emplace_back(3 * i + 2, bend);
    }
    std::size_t column = frame ? 3 * sketch.members.size() : sketch.members.size();
    for (const Support &s : sketch.supports) {
        const std::size_t reactions = std::size_t(reactionsOf(s.type));
        for (std::size_t k = 0; k < s.settlement.size(); ++k) {
            T coefficient(1);
            if (s.type == SupportType::Roller) {
                const std::int64_t squared = s.normalX * s.normalX + s.normalY * s.normalY;
                if constexpr (std::is_same_v<T, Q>) {
                    const std::optional<std::int64_t> root = squareRoot(squared);
                    if (!root)
                        return std::nullopt;
                    coefficient = Q(*root);
                } else if constexpr (std::is_same_v<T, Surd>) {
                    const auto [k2, n] = squareFree(squared);
                    coefficient = Surd::root(Q(k2), n);
                } else {
                    coefficient = rootOf<T>(squared);
                }
            } else if (k == 2) {
                coefficient = grid;
            }
            out.emplace_back(column + k, T(-value(s.settlement[k]) * coefficient));
        }
        column += reactions;
    }
    return out;
}

// Equilibrium with compatibility, the Lagrange multipliers u being the joints' displacements:
//   F t + Aᵀ u = -g - e,   A t = -f,
// e what the sketch imposes (misfits and settlements).
template <class T>
void saddle(const Sketch &sketch, const EquilibriumMatrix &eq,
            const std::vector<Geometry> &geometry, const std::vector<T> &lengths,
            const std::vector<bool> &counted, const std::vector<Flexible> &stiffness, const T &grid,
            const std::vector<std::array<T, 2>> &total, const Loads<T> &f,
            const std::function<void(std::size_t, std::size_t, const T &)> &entry,
            std::vector<T> &rhs)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    const std::size_t unknowns = eq.matrix.columns.size(), width = frame ? 3 : 1;
    rhs.assign(unknowns + eq.matrix.rows, T(0));
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        if (!counted[i])
            continue;
        const Block<T> block = blockOf<T>(frame, geometry[i], lengths[i], stiffness[i], grid,
                                          frame ? total[i] : std::array<T, 2>{T(0), T(0)});
        for (std::size_t a = 0; a < width; ++a) {
            for (std::size_t b = 0; b < width; ++b) {
                if (block.F[a][b] != T(0))
                    entry(width * i + a, width * i + b, block.F[a][b]);
            }
            rhs[width * i + a] = -block.g[a];
        }
    }
    for (std::size_t c = 0; c < unknowns; ++c) {
        for (const auto &[row, value] : eq.matrix.columns[c]) {
            entry(c, unknowns + row, T(double(value)));
            entry(unknowns + row, c, T(double(value)));
        }
    }
    for (const auto &[r, value] : f)
        rhs[unknowns + r] = -value;
    if (const auto imposed = imposedOf<T>(sketch, geometry, lengths, grid)) {
        for (const auto &[c, value] : *imposed)
            rhs[c] -= value;
    }
}

// Where states of self-stress W do no work (members rigid in some way), the forces are the
// limit of those that equal, finite stiffnesses of the rigid parts give as they grow: of the
// saddle system's solutions, the one in which the rigid parts, given unit stiffness (their
// flexibility G, its load term h), store the least energy: Wᵀ (G t + h) = 0. The states border
// the saddle system, their multipliers y after its unknowns:
//   F t + Aᵀ u + G W y = -g,   A t = -f,   Wᵀ G t = -Wᵀ h,
// nonsingular where the structure has no mechanism (F W = 0, A W = 0 and Wᵀ g = 0, so y = 0).
template <class T>
void border(const Sketch &sketch, const std::vector<Geometry> &geometry,
            const std::vector<T> &lengths, const std::vector<bool> &counted,
            const std::vector<Flexible> &stiffness, const T &grid,
            const std::vector<std::array<T, 2>> &total,
            const std::vector<std::vector<mpz_class>> &idle, std::size_t first,
            const std::function<void(std::size_t, std::size_t, const T &)> &entry,
            std::vector<T> &rhs)
{
    static const Q one(1);
    const bool frame = sketch.kind == StructureKind::Frame;
    const std::size_t width = frame ? 3 : 1;
    rhs.resize(first + idle.size(), T(0));
    const auto value = [](const mpz_class &z) {
        if constexpr (std::is_same_v<T, double>)
            return z.get_d();
        else
            return T(Q(z));
    };
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const Flexible &own = stiffness[i];
        const Flexible rigid{own.EA ? nullptr : &one, frame && !own.EI ? &one : nullptr};
        if (!counted[i] || (!rigid.EA && !rigid.EI))
            continue;
        const Block<T> block = blockOf<T>(frame, geometry[i], lengths[i], rigid, grid,
                                          frame ? total[i] : std::array<T, 2>{T(0), T(0)});
        for (std::size_t k = 0; k < idle.size(); ++k) {
            for (std::size_t a = 0; a < width; ++a) {
                T gw(0);
                for (std::size_t b = 0; b < width; ++b) {
                    if (block.F[a][b] != T(0) && idle[k][width * i + b] != 0)
                        gw += block.F[a][b] * value(idle[k][width * i + b]);
                }
                if (gw != T(0)) {
                    entry(width * i + a, first + k, gw);
                    entry(first + k, width * i + a, gw);
                }
                if (idle[k][width * i + a] != 0)
                    rhs[first + k] -= value(idle[k][width * i + a]) * block.g[a];
            }
        }
    }
}

// The bordered saddle system with the equations of the held freedoms left out, their balance
// following from the others': each entry given to `entry` at its place in what is kept (the
// unknowns first, in their order), and the kept right-hand side, as long as what is kept.
template <class T>
std::vector<T> heldOut(const Sketch &sketch, const EquilibriumMatrix &eq,
                       const std::vector<Geometry> &geometry, const std::vector<T> &lengths,
                       const std::vector<bool> &counted, const std::vector<Flexible> &stiffness,
                       const T &grid, const std::vector<std::array<T, 2>> &total, const Loads<T> &f,
                       const std::vector<std::vector<mpz_class>> &idle,
                       const std::vector<bool> &still,
                       const std::function<void(std::size_t, std::size_t, const T &)> &entry)
{
    const std::size_t unknowns = eq.matrix.columns.size();
    std::vector<std::size_t> place(unknowns + eq.matrix.rows + idle.size());
    std::size_t size = 0;
    for (std::size_t i = 0; i < place.size(); ++i) {
        const bool kept = i < unknowns || i >= unknowns + eq.matrix.rows || !still[i - unknowns];
        place[i] = kept ? size++ : place.size();
    }
    const auto add = [&](std::size_t r, std::size_t c, const T &v) {
        if (place[r] < size && place[c] < size)
            entry(place[r], place[c], v);
    };
    std::vector<T> rhs, kept(size);
    saddle<T>(sketch, eq, geometry, lengths, counted, stiffness, grid, total, f, add, rhs);
    border<T>(sketch, geometry, lengths, counted, stiffness, grid, total, idle,
              unknowns + eq.matrix.rows, add, rhs);
    for (std::size_t i = 0; i < place.size(); ++i) {
        if (place[i] < size)
            kept[place[i]] = rhs[i];
    }
    return kept;
}

// An exact unknown in two words, n / d in lowest terms, d positive: a large truss's unknowns
// mostly are.
struct Small {
    std::int64_t n = 0, d = 1;
};

// The results from the unknowns t (exact or not; a truss's exact ones may be Small).
template <class T> class Results {
public:
    Results(const Sketch &sketch, const std::vector<Geometry> &geometry, const T &grid,
            const std::vector<std::array<T, 2>> &total, Roots &roots)
        : sketch_(sketch), geometry_(geometry), grid_(grid), total_(total), roots_(roots)
    {
    }

    template <class U> void into(const std::vector<U> &t, Statics &out)
    {
        const bool frame = sketch_.kind == StructureKind::Frame;
        std::size_t column = frame ? 3 * sketch_.members.size() : sketch_.members.size();
        out.reactions.reserve(sketch_.supports.size());
        out.forces.reserve(sketch_.members.size());
        for (std::size_t i = 0; i < sketch_.supports.size(); ++i) {
            const Support &s = sketch_.supports[i];
            Reaction r{i, s.joint, {}, {}, std::nullopt};
            if (s.type == SupportType::Roller) {
                r.x = product(t[column], s.normalX);
                r.y = product(t[column], s.normalY);
                ++column;
            } else {
                r.x = product(t[column++], 1);
                r.y = product(t[column++], 1);
                if constexpr (std::is_same_v<U, T>) {
                    if (s.type == SupportType::Fixed)
                        r.m = amount(t[column++] * grid_);
                }
            }
            out.reactions.push_back(std::move(r));
        }
        for (std::size_t i = 0; i < sketch_.members.size(); ++i) {
            if constexpr (std::is_same_v<U, T>) {
                if (frame) {
                    out.forces.push_back(frameMember(i, t));
                    continue;
                }
            }
            bar(i, t[i], out.forces.emplace_back());
        }
    }

private:
    // r × the member's length in grid steps.
    template <class U> Amount timesLength(std::size_t member, const U &r)
    {
        const Geometry &d = geometry_[member];
        if constexpr (std::is_same_v<T, Q> || std::is_same_v<T, Surd>) {
            const auto [k, n] = roots_.of(d.squared);
            return product(r, k, n);
        } else {
            return amount(T(r * rootOf<T>(d.squared)));
        }
    }

    // r × factor (× √root), exact in two words where they hold it.
    Amount product(const T &r, std::int64_t factor, std::int64_t root = 1)
    {
        if constexpr (std::is_same_v<T, Q>) {
            const mpz_class &n = r.get_num(), &d = r.get_den();
            long times = 0;
            if (n.fits_slong_p() && d.fits_slong_p() &&
                !__builtin_mul_overflow(n.get_si(), long(factor), &times)) {
                // n / d in lowest terms: what divides n × factor and d divides factor.
                const long denominator = d.get_si(),
                           g = denominator == 1 ? 1 : std::gcd(long(factor), denominator);
                return Amount::exactly(times / g, denominator / g, root);
            }
            scratch_ = r * long(factor);
            return Amount::exactly(scratch_, root);
        } else if constexpr (std::is_same_v<T, Surd>) {
            return amount(r * Surd::root(Q(factor), root));
        } else {
            // Across a roller's normal, a reaction is zero whatever the solution's rounding.
            if (factor == 0)
                return Amount::exactly(0, 1, 1);
            return amount(T(r * T(double(factor)) * rootOf<T>(root)));
        }
    }

    Amount product(const Small &r, std::int64_t factor, std::int64_t root = 1)
    {
        long times = 0;
        if (!__builtin_mul_overflow(long(r.n), long(factor), &times)) {
            const long g = r.d == 1 ? 1 : std::gcd(long(factor), long(r.d));
            return Amount::exactly(times / g, r.d / g, root);
        }
        scratch_ = mpq_class(long(r.n), (unsigned long)r.d);
        scratch_ *= long(factor);
        return Amount::exactly(scratch_, root);
    }

    // -a, where a = r × factor: from a's two words where they hold it.
    template <class U> Amount opposite(const Amount &a, const U &r, std::int64_t factor)
    {
        if (const auto f = a.fraction(); f && f->first != std::numeric_limits<std::int64_t>::min())
            return Amount::exactly(-f->first, f->second, a.root());
        return product(r, factor);
    }

    // Filled in place: a truss of many bars makes many amounts.
    template <class U> void bar(std::size_t i, const U &q, MemberForces &m)
    {
        const Geometry &d = geometry_[i];
        m.member = i;
        m.xb = product(q, d.dx);
        m.yb = product(q, d.dy);
        m.xa = opposite(m.xb, q, -d.dx);
        m.ya = opposite(m.yb, q, -d.dy);
        m.axial = timesLength(i, q);
    }

    MemberForces frameMember(std::size_t i, const std::vector<T> &t)
    {
        const Geometry &d = geometry_[i];
        const T dx = T(double(d.dx)), dy = T(double(d.dy)), squared = T(double(d.squared));
        const T &fx = t[3 * i], &fy = t[3 * i + 1], &ma = t[3 * i + 2];
        const std::array<T, 2> &W = total_[i];
        const T alpha = grid_ * ma, beta = grid_ * (dy * fx - dx * fy),
                gamma = grid_ * (dx * W[1] - dy * W[0]) / T(2);
        MemberForces m;
        m.member = i;
        m.xa = amount(T(-fx));
        m.ya = amount(T(-fy));
        m.xb = amount(T(fx - W[0]));
        m.yb = amount(T(fy - W[1]));
        m.ma = amount(T(-alpha));
        m.mb = amount(T(alpha + beta + gamma));
        // N = d · (F - τ W) / L and V = -d × (F - τ W) / L: rationals over L², times L.
        m.axial = timesLength(i, T((dx * fx + dy * fy) / squared));
        const T crossA = dx * fy - dy * fx, crossB = dx * (fy - W[1]) - dy * (fx - W[0]);
        m.shear = std::array<Amount, 2>{timesLength(i, T(-crossA / squared)),
                                        timesLength(i, T(-crossB / squared))};
        m.moment = std::array<Amount, 2>{amount(alpha), amount(T(alpha + beta + gamma))};
        if (gamma != T(0)) {
            // The largest |M| of the ends and of the vertex τ* = -β / 2γ where it lies inside.
            T best = alpha, at = T(0);
            const T atB = alpha + beta + gamma;
            if (abs(atB) > abs(best)) {
                best = atB;
                at = T(1);
            }
            const T vertex = -beta / (T(2) * gamma);
            if (vertex > T(0) && vertex < T(1)) {
                const T peak = alpha - beta * beta / (T(4) * gamma);
                if (abs(peak) > abs(best)) {
                    best = peak;
                    at = vertex;
                }
            }
            m.maxMoment = MemberForces::Peak{amount(best), timesLength(i, T(at * grid_))};
            // The largest either way, among the ends and the vertex.
            std::vector<std::pair<T, T>> candidates{{alpha, T(0)}, {atB, T(1)}};
            if (vertex > T(0) && vertex < T(1))
                candidates.emplace_back(alpha - beta * beta / (T(4) * gamma), vertex);
            const auto most =
                std::max_element(candidates.begin(), candidates.end(),
                                 [](const auto &x, const auto &y) { return x.first < y.first; });
            const auto least =
                std::min_element(candidates.begin(), candidates.end(),
                                 [](const auto &x, const auto &y) { return x.first < y.first; });
            if (most->first > T(0))
                m.sagging = MemberForces::Peak{amount(most->first),
                                               timesLength(i, T(most->second * grid_))};
            if (least->first < T(0))
                m.hogging = MemberForces::Peak{amount(least->first),
                                               timesLength(i, T(least->second * grid_))};
        }
        return m;
    }

    static T abs(const T &v) { return v < T(0) ? T(-v) : v; }

    const Sketch &sketch_;
    const std::vector<Geometry> &geometry_;
    T grid_;
    const std::vector<std::array<T, 2>> &total_;
    Roots &roots_;
    Q scratch_; // one rational reused for each amount
};

} // namespace frames::solving
