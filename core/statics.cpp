// SPDX-License-Identifier: GPL-3.0-or-later
#include "statics.h"

#include "rational_solve.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <Eigen/SparseQR>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>

namespace frames {

double Amount::value() const
{
    return exact ? rational.get_d() * std::sqrt(double(root)) : approximate;
}

std::string exactText(const Amount &amount)
{
    const mpz_class &p = amount.rational.get_num(), &q = amount.rational.get_den();
    std::string text;
    if (amount.root == 1 || p == 0) {
        text = p.get_str();
    } else {
        const mpz_class size = abs(p);
        text = std::string(p < 0 ? "-" : "") + (size == 1 ? "" : size.get_str()) + "\u221A" +
               std::to_string(amount.root);
    }
    if (q != 1 && p != 0)
        text += "/" + q.get_str();
    return text;
}

std::string decimalText(const Amount &amount)
{
    const double v = amount.value();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.12g", v == 0 ? 0.0 : v);
    std::string text = buffer;
    // %g writes large or small values with an exponent: a plain decimal reads better.
    if (text.find('e') != std::string::npos) {
        const int digits = std::max(0, 11 - int(std::floor(std::log10(std::abs(v)))));
        std::snprintf(buffer, sizeof buffer, "%.*f", std::min(digits, 40), v);
        text = buffer;
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.')
                text.pop_back();
        }
    }
    return text;
}

bool hasLoads(const Sketch &sketch)
{
    return !sketch.loads.empty() || !sketch.memberLoads.empty();
}

namespace {

using Q = mpq_class;

// D = k² n with n square-free. Primes up to the cube root are divided out: what remains has at
// most two prime factors, so it is 1, a prime, a product of two, or a square.
std::pair<std::int64_t, std::int64_t> squareFree(std::int64_t d)
{
    std::int64_t k = 1, n = 1;
    for (std::int64_t f = 2; f * f * f <= d; ++f) {
        while (d % (f * f) == 0) {
            k *= f;
            d /= f * f;
        }
        if (d % f == 0) {
            n *= f;
            d /= f;
        }
    }
    const auto s = std::int64_t(std::llround(std::sqrt(double(d))));
    for (std::int64_t r : {s - 1, s, s + 1}) {
        if (r > 1 && r * r == d) {
            k *= r;
            d = 1;
        }
    }
    return {k, n * d};
}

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

Amount amount(const Q &value)
{
    return {true, value, 1, 0};
}
Amount amount(double value)
{
    return {false, 0, 1, value};
}

// What a member's geometry gives: its grid components and the square of its length.
struct Geometry {
    std::int64_t dx = 0, dy = 0, squared = 0;
};

// A member's stiffness with the kind's defaults; nothing for rigid.
struct Flexible {
    std::optional<Q> EA, EI;
};

std::vector<Flexible> stiffnessOf(const Sketch &sketch)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    std::vector<Flexible> out(sketch.members.size());
    for (Flexible &f : out) {
        if (frame)
            f.EI = Q(1);
        else
            f.EA = Q(1);
    }
    const auto set = [](std::optional<Q> &to, const std::optional<Rigidity> &from) {
        if (from)
            to = from->rigid ? std::nullopt : std::optional<Q>(valueOf(from->value));
    };
    for (const Stiffness &entry : sketch.stiffness) {
        set(out[entry.member].EA, entry.EA);
        set(out[entry.member].EI, entry.EI);
    }
    return out;
}

// The loads as the equilibrium rows take them, on the left of A t = -f: forces in kN, moments
// in kN × grid steps. A member's uniform load, its total W, reaches joint b's rows (with the
// moment -d × W / 2 about b) and the condition row of a freed end b: the member's unknowns are
// its action on joint a.
struct Loading {
    std::vector<Q> f;
    std::vector<std::array<Q, 2>> total; // each member's W, kN
};

Loading loadingOf(const Sketch &sketch, const EquilibriumMatrix &eq,
                  const std::vector<Geometry> &geometry, const Q &grid)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    Loading out{std::vector<Q>(eq.matrix.rows, 0),
                std::vector<std::array<Q, 2>>(sketch.members.size(), {Q(0), Q(0)})};
    for (const Load &load : sketch.loads) {
        const std::size_t row = eq.jointRow[load.joint];
        if (load.x)
            out.f[row] += valueOf(*load.x);
        if (load.y)
            out.f[row + 1] += valueOf(*load.y);
        if (load.m)
            out.f[row + 2] += valueOf(*load.m) / grid;
    }
    if (!frame)
        return out;
    for (const MemberLoad &load : sketch.memberLoads) {
        const Geometry &d = geometry[load.member];
        const Q w = valueOf(load.w) * grid;
        std::array<Q, 2> &W = out.total[load.member];
        switch (load.direction) {
        case LoadDirection::Normal:
            W[0] -= w * d.dy;
            W[1] += w * d.dx;
            break;
        case LoadDirection::Y:
            W[1] += w * std::abs(d.dx);
            break;
        case LoadDirection::X:
            W[0] += w * std::abs(d.dy);
            break;
        }
    }
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const std::array<Q, 2> &W = out.total[i];
        if (W[0] == 0 && W[1] == 0)
            continue;
        const Geometry &d = geometry[i];
        const std::size_t b = eq.jointRow[sketch.members[i].b];
        const Q about = -(d.dx * W[1] - d.dy * W[0]) / 2;
        out.f[b] += W[0];
        out.f[b + 1] += W[1];
        out.f[b + 2] += about;
        for (const auto &[row, value] : eq.matrix.columns[3 * i + 2]) {
            if (value == -1 && row != b + 2)
                out.f[row] += about; // end b's moment is freed: it is zero with the load's
        }
    }
    return out;
}

// Rows of rational coefficients, each scaled by the least common multiple of its denominators
// into integers.
struct RationalRows {
    std::size_t unknowns = 0;
    std::vector<std::vector<std::pair<std::uint32_t, Q>>> rows;
    std::vector<Q> rhs;
};

IntegerSystem integral(const RationalRows &system)
{
    IntegerSystem out;
    out.unknowns = system.unknowns;
    out.rows.resize(system.rows.size());
    out.rhs.resize(system.rows.size());
    for (std::size_t r = 0; r < system.rows.size(); ++r) {
        mpz_class scale = system.rhs[r].get_den();
        for (const auto &entry : system.rows[r])
            mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), entry.second.get_den_mpz_t());
        for (const auto &[unknown, value] : system.rows[r]) {
            if (value != 0)
                out.rows[r].emplace_back(unknown, mpz_class(value * scale));
        }
        out.rhs[r] = mpz_class(system.rhs[r] * scale);
    }
    return out;
}

// The columns of A as rows of A t = -f.
RationalRows equilibriumRows(const EquilibriumMatrix &eq, const std::vector<Q> &f)
{
    RationalRows out;
    out.unknowns = eq.matrix.columns.size();
    const SparseColumns rows = transposed(eq.matrix);
    out.rows.resize(rows.columns.size());
    out.rhs.resize(rows.columns.size());
    for (std::size_t r = 0; r < rows.columns.size(); ++r) {
        for (const auto &[c, value] : rows.columns[r])
            out.rows[r].emplace_back(c, Q(value));
        out.rhs[r] = -f[r];
    }
    return out;
}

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
        if constexpr (std::is_same_v<T, Q>)
            return q;
        else
            return q.get_d();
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

// Equilibrium with compatibility, the Lagrange multipliers u being the joints' displacements:
//   F t + Aᵀ u = -g,   A t = -f.
template <class T>
void saddle(const Sketch &sketch, const EquilibriumMatrix &eq,
            const std::vector<Geometry> &geometry, const std::vector<T> &lengths,
            const std::vector<bool> &counted, const std::vector<Flexible> &stiffness, const T &grid,
            const std::vector<std::array<T, 2>> &total, const std::vector<T> &f,
            const std::function<void(std::size_t, std::size_t, const T &)> &entry,
            std::vector<T> &rhs)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    const std::size_t unknowns = eq.matrix.columns.size(), width = frame ? 3 : 1;
    rhs.assign(unknowns + eq.matrix.rows, T(0));
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        if (!counted[i])
            continue;
        const Block<T> block =
            blockOf<T>(frame, geometry[i], lengths[i], stiffness[i], grid, total[i]);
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
    for (std::size_t r = 0; r < eq.matrix.rows; ++r)
        rhs[unknowns + r] = -f[r];
}

// The saddle system in floating point, solved by sparse LU (or QR where a mechanism leaves the
// displacements open), each solution improved twice against residuals in long double.
std::vector<double> approximately(std::size_t n,
                                  const std::vector<Eigen::Triplet<double>> &triplets,
                                  const std::vector<double> &rhs)
{
    const auto size = Eigen::Index(n);
    Eigen::SparseMatrix<double> m(size, size);
    m.setFromTriplets(triplets.begin(), triplets.end());
    m.makeCompressed();
    const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(rhs.data(), size);
    Eigen::SparseLU<Eigen::SparseMatrix<double>, Eigen::COLAMDOrdering<int>> lu;
    lu.compute(m);
    std::function<Eigen::VectorXd(const Eigen::VectorXd &)> solve;
    Eigen::SparseQR<Eigen::SparseMatrix<double>, Eigen::COLAMDOrdering<int>> qr;
    if (lu.info() == Eigen::Success) {
        solve = [&](const Eigen::VectorXd &v) -> Eigen::VectorXd { return lu.solve(v); };
    } else {
        qr.compute(m);
        solve = [&](const Eigen::VectorXd &v) -> Eigen::VectorXd { return qr.solve(v); };
    }
    Eigen::VectorXd x = solve(b);
    for (int round = 0; round < 2; ++round) {
        std::vector<long double> r(rhs.begin(), rhs.end());
        for (Eigen::Index c = 0; c < m.outerSize(); ++c) {
            for (Eigen::SparseMatrix<double>::InnerIterator it(m, c); it; ++it)
                r[std::size_t(it.row())] -= (long double)it.value() * x[c];
        }
        Eigen::VectorXd residual(size);
        for (std::size_t i = 0; i < n; ++i)
            residual[Eigen::Index(i)] = double(r[i]);
        x += solve(residual);
    }
    return {x.data(), x.data() + n};
}

// The results from the unknowns t (exact or not).
template <class T> class Results {
public:
    Results(const Sketch &sketch, const std::vector<Geometry> &geometry, const T &grid,
            const std::vector<std::array<T, 2>> &total, Roots &roots)
        : sketch_(sketch), geometry_(geometry), grid_(grid), total_(total), roots_(roots)
    {
    }

    void into(const std::vector<T> &t, Statics &out)
    {
        const bool frame = sketch_.kind == StructureKind::Frame;
        std::size_t column = frame ? 3 * sketch_.members.size() : sketch_.members.size();
        out.reactions.reserve(sketch_.supports.size());
        out.forces.reserve(sketch_.members.size());
        for (std::size_t i = 0; i < sketch_.supports.size(); ++i) {
            const Support &s = sketch_.supports[i];
            Reaction r{i, s.joint, {}, {}, std::nullopt};
            if (s.type == SupportType::Roller) {
                r.x = amount(t[column] * T(double(s.normalX)));
                r.y = amount(t[column] * T(double(s.normalY)));
                ++column;
            } else {
                r.x = amount(t[column++]);
                r.y = amount(t[column++]);
                if (s.type == SupportType::Fixed)
                    r.m = amount(t[column++] * grid_);
            }
            out.reactions.push_back(std::move(r));
        }
        for (std::size_t i = 0; i < sketch_.members.size(); ++i)
            out.forces.push_back(frame ? frameMember(i, t) : bar(i, t[i]));
    }

private:
    // r × the member's length in grid steps.
    Amount timesLength(std::size_t member, const T &r)
    {
        const Geometry &d = geometry_[member];
        if constexpr (std::is_same_v<T, Q>) {
            const auto [k, n] = roots_.of(d.squared);
            return {true, r * k, n, 0};
        } else {
            return amount(r * std::sqrt(double(d.squared)));
        }
    }

    MemberForces bar(std::size_t i, const T &q)
    {
        const Geometry &d = geometry_[i];
        const T x = q * T(double(d.dx)), y = q * T(double(d.dy));
        MemberForces m;
        m.member = i;
        m.xa = amount(T(-x));
        m.ya = amount(T(-y));
        m.xb = amount(x);
        m.yb = amount(y);
        m.axial = timesLength(i, q);
        return m;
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
        }
        return m;
    }

    static T abs(const T &v) { return v < T(0) ? T(-v) : v; }

    const Sketch &sketch_;
    const std::vector<Geometry> &geometry_;
    T grid_;
    const std::vector<std::array<T, 2>> &total_;
    Roots &roots_;
};

Q dot(const std::vector<mpz_class> &u, const std::vector<Q> &f)
{
    Q sum = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        if (u[i] != 0 && f[i] != 0)
            sum += u[i] * f[i];
    }
    return sum;
}

// Rows that make a state of self-stress do complementary work: a flexible member's force over
// length (truss), or its end moment and d × F (EI) and d · F (EA) in a frame. A state of A
// that these rows leave nonzero does none.
SparseColumns withWorkRows(const Sketch &sketch, const EquilibriumMatrix &eq,
                           const std::vector<Geometry> &geometry,
                           const std::vector<Flexible> &stiffness)
{
    SparseColumns out = eq.matrix;
    const bool frame = sketch.kind == StructureKind::Frame;
    const auto row = [&](std::initializer_list<std::pair<std::size_t, std::int64_t>> entries) {
        const auto r = std::uint32_t(out.rows++);
        for (auto [c, v] : entries) {
            if (v != 0)
                out.columns[c].emplace_back(r, v);
        }
    };
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const Geometry &d = geometry[i];
        if (!frame) {
            if (stiffness[i].EA)
                row({{i, 1}});
            continue;
        }
        if (stiffness[i].EI) {
            row({{3 * i + 2, 1}});
            row({{3 * i, d.dy}, {3 * i + 1, -d.dx}});
        }
        if (stiffness[i].EA)
            row({{3 * i, d.dx}, {3 * i + 1, d.dy}});
    }
    return out;
}

void nameWanted(const Sketch &sketch, const std::vector<Geometry> &geometry,
                const std::vector<Flexible> &stiffness,
                const std::vector<std::vector<mpz_class>> &states, Statics &out)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    std::vector<bool> ea(sketch.members.size()), ei(sketch.members.size());
    for (const auto &state : states) {
        for (std::size_t i = 0; i < sketch.members.size(); ++i) {
            const Geometry &d = geometry[i];
            if (!frame) {
                ea[i] = ea[i] || state[i] != 0;
                continue;
            }
            const mpz_class &fx = state[3 * i], &fy = state[3 * i + 1], &ma = state[3 * i + 2];
            if (!stiffness[i].EA && d.dx * fx + d.dy * fy != 0)
                ea[i] = true;
            if (!stiffness[i].EI && (ma != 0 || d.dy * fx - d.dx * fy != 0))
                ei[i] = true;
        }
    }
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        if (ea[i])
            out.needEA.push_back(i);
        if (ei[i])
            out.needEI.push_back(i);
    }
}

} // namespace

Statics staticsOf(const Sketch &sketch, const Analysis &analysis, Stop stop)
{
    const EquilibriumMatrix eq = equilibriumMatrixOf(sketch);
    const Q grid = gridOf(sketch);
    std::vector<Geometry> geometry;
    for (const Member &m : sketch.members) {
        const std::int64_t dx = sketch.joints[m.b].x - sketch.joints[m.a].x,
                           dy = sketch.joints[m.b].y - sketch.joints[m.a].y;
        geometry.push_back({dx, dy, dx * dx + dy * dy});
    }
    const Loading loading = loadingOf(sketch, eq, geometry, grid);
    const std::vector<Flexible> stiffness = stiffnessOf(sketch);
    Statics out;
    const bool inReach = basesWithinReach(analysis);

    // A load that does work on a mechanism has no equilibrium.
    if (analysis.mechanisms > 0) {
        if (inReach) {
            const auto mechanisms = nullSpace(transposed(eq.matrix), basesBudget / 2, stop);
            for (std::size_t i = 0; i < mechanisms.size(); ++i) {
                if (dot(mechanisms[i], loading.f) != 0) {
                    out.solution = Solution::None;
                    out.movedBy = i;
                    return out;
                }
            }
        } else if (!consistent(integral(equilibriumRows(eq, loading.f)), stop)) {
            out.solution = Solution::None;
            return out;
        }
    }

    // Which members carry self-stress, so that only their flexibility counts.
    std::vector<bool> counted(sketch.members.size(), analysis.selfStress > 0);
    if (analysis.selfStress > 0) {
        const std::size_t unknowns = eq.matrix.columns.size();
        const SparseColumns work = withWorkRows(sketch, eq, geometry, stiffness);
        if (rank(work, stop) < unknowns) {
            out.solution = Solution::NeedsStiffness;
            out.exact = false;
            if (unknowns <= 6'000)
                nameWanted(sketch, geometry, stiffness, nullSpace(work, basesBudget / 2, stop),
                           out);
            return out;
        }
        // A member whose length is irrational makes the forces approximate only where it
        // carries self-stress: worth exact bases for a small sketch only.
        const bool irrational =
            std::any_of(geometry.begin(), geometry.end(),
                        [](const Geometry &d) { return squareFree(d.squared).second != 1; });
        constexpr std::size_t smallSketch = 300;
        if (irrational && inReach && unknowns <= smallSketch) {
            const Stressed stressed =
                stressedBy(sketch, eq, {nullSpace(eq.matrix, basesBudget / 2, stop), {}});
            counted = stressed.members;
        }
    }
    Roots roots;
    std::vector<Q> lengths(sketch.members.size(), 0);
    bool exact = true;
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const auto [k, n] = roots.of(geometry[i].squared);
        if (n == 1)
            lengths[i] = k;
        else if (counted[i])
            exact = false;
    }
    const Solution stable = exact ? Solution::Exact : Solution::Approximate;
    out.solution = analysis.mechanisms > 0 ? Solution::Unstable : stable;
    out.exact = exact;
    const std::size_t unknowns = eq.matrix.columns.size();

    if (exact) {
        RationalRows system;
        if (analysis.selfStress == 0) {
            system = equilibriumRows(eq, loading.f);
        } else {
            system.unknowns = unknowns + eq.matrix.rows;
            system.rows.resize(system.unknowns);
            saddle<Q>(
                sketch, eq, geometry, lengths, counted, stiffness, grid, loading.total, loading.f,
                [&](std::size_t r, std::size_t c, const Q &v) {
                    system.rows[r].emplace_back(std::uint32_t(c), v);
                },
                system.rhs);
        }
        const RationalSolution solution = solveRational(integral(system), stop);
        if (!solution.consistent) {
            out.solution = Solution::None;
            return out;
        }
        const std::vector<Q> t(solution.x.begin(), solution.x.begin() + std::ptrdiff_t(unknowns));
        Results<Q>(sketch, geometry, grid, loading.total, roots).into(t, out);
        return out;
    }

    std::vector<double> lengthsD(sketch.members.size()), f(loading.f.size());
    for (std::size_t i = 0; i < sketch.members.size(); ++i)
        lengthsD[i] = std::sqrt(double(geometry[i].squared));
    for (std::size_t r = 0; r < f.size(); ++r)
        f[r] = loading.f[r].get_d();
    std::vector<std::array<double, 2>> total(sketch.members.size());
    for (std::size_t i = 0; i < total.size(); ++i)
        total[i] = {loading.total[i][0].get_d(), loading.total[i][1].get_d()};
    std::vector<Eigen::Triplet<double>> triplets;
    std::vector<double> rhs;
    saddle<double>(
        sketch, eq, geometry, lengthsD, counted, stiffness, grid.get_d(), total, f,
        [&](std::size_t r, std::size_t c, const double &v) {
            triplets.emplace_back(Eigen::Index(r), Eigen::Index(c), v);
        },
        rhs);
    const std::vector<double> x = approximately(unknowns + eq.matrix.rows, triplets, rhs);
    const std::vector<double> t(x.begin(), x.begin() + std::ptrdiff_t(unknowns));
    Results<double>(sketch, geometry, grid.get_d(), total, roots).into(t, out);
    return out;
}

} // namespace frames
