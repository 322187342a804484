// SPDX-License-Identifier: GPL-3.0-or-later
#include "statics_parts.h"

#include <algorithm>
#include <numeric>

namespace frames::solving {

// The right-hand sides are scaled apart too, all by the least common multiple D of their
// denominators, so that the unknowns come out times D: loads of long denominators leave the
// coefficients as short as they were.
std::optional<IntegerSystem> integral(const RationalRows &system, mpz_class &loadScale)
{
    IntegerSystem out;
    out.unknowns = system.unknowns;
    out.rhs.resize(system.rows.size());
    loadScale = 1;
    for (const Q &value : system.rhs)
        mpz_lcm(loadScale.get_mpz_t(), loadScale.get_mpz_t(), value.get_den_mpz_t());
    mpz_class scale, value;
    for (std::size_t r = 0; r < system.rows.size(); ++r) {
        scale = 1;
        for (const auto &entry : system.rows[r])
            mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), entry.second.get_den_mpz_t());
        out.rows.open();
        for (const auto &[unknown, coefficient] : system.rows[r]) {
            if (coefficient == 0)
                continue;
            value = coefficient * scale;
            if (!value.fits_slong_p())
                return std::nullopt;
            out.rows.add(unknown, value.get_si());
        }
        out.rhs[r] = mpz_class(system.rhs[r] * scale * loadScale);
    }
    return out;
}

// A t = -f in integers: A's rows as they are, the loads times the least common multiple D of
// their denominators, so that the unknowns come out times D.
IntegerSystem equilibriumSystem(const EquilibriumMatrix &eq, const Loads<Q> &f, mpz_class &scale)
{
    scale = 1;
    for (const auto &entry : f)
        mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), entry.second.get_den_mpz_t());
    IntegerSystem out;
    out.unknowns = eq.matrix.columns.size();
    out.rows = std::move(transposed(eq.matrix).columns);
    out.rhs.resize(out.rows.size());
    // -value × scale, an integer: the denominator divides the scale.
    mpz_class times;
    for (const auto &[r, value] : f) {
        const mpz_ptr b = out.rhs[r].get_mpz_t();
        if (scale == 1) {
            mpz_neg(b, value.get_num_mpz_t());
            continue;
        }
        mpz_divexact(times.get_mpz_t(), scale.get_mpz_t(), value.get_den_mpz_t());
        mpz_mul(b, value.get_num_mpz_t(), times.get_mpz_t());
        mpz_neg(b, b);
    }
    return out;
}

Q dot(const std::vector<mpz_class> &u, const Loads<Q> &f)
{
    Q sum = 0;
    for (const auto &[i, value] : f) {
        if (u[i] != 0)
            sum += u[i] * value;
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
    const bool frame = sketch.kind == StructureKind::Frame;
    std::size_t rows = eq.matrix.rows;
    std::vector<std::pair<std::size_t, SparseColumns::Entry>> added; // column, (row, value)
    const auto row = [&](std::initializer_list<std::pair<std::size_t, std::int64_t>> entries) {
        const auto r = std::uint32_t(rows++);
        for (auto [c, v] : entries) {
            if (v != 0)
                added.emplace_back(c, SparseColumns::Entry(r, v));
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
    // Each column's own entries, then those of the rows added, in their order.
    const std::size_t columns = eq.matrix.columns.size();
    std::vector<std::size_t> lengths(columns);
    for (std::size_t c = 0; c < columns; ++c)
        lengths[c] = eq.matrix.columns[c].size();
    for (const auto &entry : added)
        ++lengths[entry.first];
    SparseColumns out{rows, EntryLists::ofLengths(lengths)};
    for (std::size_t c = 0; c < columns; ++c) {
        const std::span<const SparseColumns::Entry> own = eq.matrix.columns[c];
        std::copy(own.begin(), own.end(), out.columns[c].begin());
        lengths[c] = own.size(); // where the column's added entries go
    }
    for (const auto &[c, entry] : added)
        out.columns[c][lengths[c]++] = entry;
    return out;
}

// The bars a truss's joint balance alone proves unloaded, made exact zeros: at a joint of no
// load and no support, a bar alone, two bars not in line, or a third beside two in line carry
// nothing, whatever the stiffnesses; again with those bars set aside, until none is left.
void zeroByJoints(const Sketch &sketch, const std::vector<Geometry> &geometry, Statics &out)
{
    std::vector<bool> free(sketch.joints.size(), true), zero(sketch.members.size());
    for (const Support &s : sketch.supports)
        free[s.joint] = false;
    for (const Load &load : sketch.loads) {
        for (const std::optional<Number> *part : {&load.x, &load.y, &load.m}) {
            if (*part && valueOf(**part) != 0)
                free[load.joint] = false;
        }
    }
    std::vector<std::vector<std::size_t>> meeting(sketch.joints.size());
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        meeting[sketch.members[i].a].push_back(i);
        meeting[sketch.members[i].b].push_back(i);
    }
    const auto inLine = [&](std::size_t i, std::size_t k) {
        return geometry[i].dx * geometry[k].dy == geometry[i].dy * geometry[k].dx;
    };
    for (bool found = true; found;) {
        found = false;
        for (std::size_t joint = 0; joint < meeting.size(); ++joint) {
            if (!free[joint])
                continue;
            std::vector<std::size_t> bars;
            for (std::size_t i : meeting[joint]) {
                if (!zero[i])
                    bars.push_back(i);
            }
            std::vector<std::size_t> unloaded;
            if (bars.size() == 1 || (bars.size() == 2 && !inLine(bars[0], bars[1]))) {
                unloaded = bars;
            } else if (bars.size() == 3) {
                for (std::size_t odd = 0; odd < 3; ++odd) {
                    const std::size_t a = bars[(odd + 1) % 3], b = bars[(odd + 2) % 3];
                    if (inLine(a, b) && !inLine(a, bars[odd]))
                        unloaded = {bars[odd]};
                }
            }
            for (std::size_t i : unloaded) {
                zero[i] = found = true;
            }
        }
    }
    const Amount none = Amount::exactly(0, 1, 1);
    for (MemberForces &m : out.forces) {
        if (zero[m.member])
            m.xa = m.ya = m.xb = m.yb = m.axial = none;
    }
}

// Whether every number of the solution is exact.
bool everyAmountExact(const Statics &statics)
{
    const auto exact = [](const Amount &a) { return a.exact(); };
    for (const Reaction &r : statics.reactions) {
        if (!exact(r.x) || !exact(r.y) || (r.m && !exact(*r.m)))
            return false;
    }
    for (const MemberForces &m : statics.forces) {
        for (const Amount *a : {&m.xa, &m.ya, &m.xb, &m.yb, &m.axial}) {
            if (!exact(*a))
                return false;
        }
        for (const Apart<Amount> *a : {&m.ma, &m.mb}) {
            if (*a && !exact(**a))
                return false;
        }
        for (const Apart<std::array<Amount, 2>> *pair : {&m.shear, &m.moment}) {
            if (*pair && (!exact((**pair)[0]) || !exact((**pair)[1])))
                return false;
        }
        for (const Apart<MemberForces::Peak> *peak : {&m.maxMoment, &m.sagging, &m.hogging}) {
            if (*peak && (!exact((*peak)->value) || !exact((*peak)->at)))
                return false;
        }
    }
    return true;
}

// The saddle system (bordered as the rigid limit asks) over sums of the lengths' square roots,
// solved exactly as rational equations in the parts: each unknown x = Σ x_f √f over the
// square-free products f of the lengths' roots (a basis of the field they make), each
// coefficient v = Σ v_e √e, and √e √f = g √h:
//   Σ (v x)_h √h = r  ⇔  for every h, Σ v_e g x_f = r_h.
// Nothing where the roots make a field of more than eight parts, or the fractions are too
// long.
inline constexpr std::size_t mostFieldParts = 8;
std::optional<std::vector<Surd>>
inRootsField(const Sketch &sketch, const EquilibriumMatrix &eq,
             const std::vector<Geometry> &geometry, Roots &roots, const std::vector<bool> &counted,
             const std::vector<Flexible> &stiffness, const Q &grid, const Loading &loading,
             const std::vector<std::array<Surd, 2>> &total,
             const std::vector<std::vector<mpz_class>> &idle, Stop stop)
{
    std::vector<std::int64_t> basis{1};
    // The field of the roots of the lengths that count and of the settled rollers' normals.
    const auto extend = [&](std::int64_t n) {
        if (std::find(basis.begin(), basis.end(), n) != basis.end())
            return true;
        const std::size_t before = basis.size();
        for (std::size_t j = 0; j < before && basis.size() <= mostFieldParts; ++j)
            basis.push_back(Surd::product(basis[j], n).second);
        return basis.size() <= mostFieldParts;
    };
    std::vector<Surd> lengths(sketch.members.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const auto [k, n] = roots.of(geometry[i].squared);
        if (!counted[i])
            continue;
        lengths[i] = Surd::root(Q(k), n);
        if (!extend(n))
            return std::nullopt;
    }
    for (const Support &s : sketch.supports) {
        if (s.type == SupportType::Roller && !s.settlement.empty() &&
            !extend(roots.of(s.normalX * s.normalX + s.normalY * s.normalY).second))
            return std::nullopt;
    }
    std::sort(basis.begin(), basis.end());
    const auto part = [&](std::int64_t d) {
        return std::size_t(std::lower_bound(basis.begin(), basis.end(), d) - basis.begin());
    };
    const std::size_t unknowns = eq.matrix.columns.size(),
                      n = unknowns + eq.matrix.rows + idle.size(), parts = basis.size();
    RationalRows rows;
    rows.unknowns = parts * n;
    rows.rows.resize(parts * n);
    const auto add = [&](std::size_t r, std::size_t c, const Surd &v) {
        for (const auto &[e, value] : v.terms()) {
            for (std::size_t f = 0; f < parts; ++f) {
                const auto [g, h] = Surd::product(e, basis[f]);
                rows.rows[part(h) * n + r].emplace_back(std::uint32_t(f * n + c), value * g);
            }
        }
    };
    Loads<Surd> f;
    for (const auto &[r, value] : loading.f)
        f.emplace_back(r, Surd(value));
    std::vector<Surd> rhs;
    saddle<Surd>(sketch, eq, geometry, lengths, counted, stiffness, Surd(grid), total, f, add, rhs);
    border<Surd>(sketch, geometry, lengths, counted, stiffness, Surd(grid), total, idle,
                 unknowns + eq.matrix.rows, add, rhs);
    rows.rhs.assign(parts * n, Q(0));
    for (std::size_t r = 0; r < n; ++r) {
        for (const auto &[e, value] : rhs[r].terms())
            rows.rhs[part(e) * n + r] = value;
    }
    for (auto &row : rows.rows) {
        std::sort(row.begin(), row.end(),
                  [](const auto &x, const auto &y) { return x.first < y.first; });
        // One coefficient a column: the saddle and its border give each entry once, but two
        // parts of one may meet.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (kept > 0 && row[kept - 1].first == row[i].first)
                row[kept - 1].second += row[i].second;
            else
                row[kept++] = std::move(row[i]);
        }
        row.resize(kept);
    }
    mpz_class scale = 1;
    const std::optional<IntegerSystem> system = integral(rows, scale);
    if (!system)
        return std::nullopt;
    std::optional<RationalSolution> solved;
    try {
        solved = solveRational(*system, stop);
    } catch (const FractionsTooLong &) {
        return std::nullopt;
    }
    if (!solved->consistent)
        return std::nullopt;
    std::vector<Q> x = std::move(*solved).fractions();
    std::vector<Surd> out(unknowns);
    for (std::size_t c = 0; c < unknowns; ++c) {
        for (std::size_t p = 0; p < parts; ++p)
            out[c] += Surd::root(x[p * n + c] / scale, basis[p]);
    }
    return out;
}

} // namespace frames::solving
