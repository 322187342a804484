// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis.h"

#include <algorithm>
#include <cmath>

namespace frames {
namespace {

using Entry = SparseColumns::Entry;

// Joints ordered by position along the axis that keeps members' ends closest in the order:
// rows along y then x, or along x then y, whichever gives the narrower band. Each joint's two
// coordinates and its index are packed into one word, whose order is theirs.
static_assert(2 * sketchLimits::coordinate < (std::int64_t(1) << 21) &&
              sketchLimits::joints < (std::size_t(1) << 21));
std::vector<std::size_t> bandOrder(const Sketch &sketch)
{
    const std::size_t j = sketch.joints.size();
    const auto orderBy = [&](bool xFirst) {
        const auto field = [](std::int64_t v) {
            return (std::uint64_t(v + sketchLimits::coordinate) & ((1u << 21) - 1));
        };
        std::vector<std::uint64_t> keys(j);
        for (std::size_t i = 0; i < j; ++i) {
            const Joint &p = sketch.joints[i];
            keys[i] = field(xFirst ? p.x : p.y) << 42 | field(xFirst ? p.y : p.x) << 21 | i;
        }
        std::sort(keys.begin(), keys.end());
        std::vector<std::size_t> position(j);
        for (std::size_t i = 0; i < j; ++i)
            position[keys[i] & ((1u << 21) - 1)] = i;
        std::size_t band = 0;
        for (const Member &m : sketch.members)
            band = std::max(band, std::max(position[m.a], position[m.b]) -
                                      std::min(position[m.a], position[m.b]));
        return std::pair(band, position);
    };
    auto byRows = orderBy(false), byColumns = orderBy(true);
    return byColumns.first < byRows.first ? byColumns.second : byRows.second;
}

} // namespace

// Entries are coordinate differences, normal components and ±1, so that a column (at most two
// such differences and three units) is shorter than 2^22, as the rank's error bound takes it.
static_assert(2 * sketchLimits::coordinate < (std::int64_t(1) << 21));

namespace {

// The numbers the matrix is written in: the integers as they are, or residues modulo p (each
// in [0, p)) of a placement's coordinates.
struct Numbers {
    std::uint64_t p = 0; // 0: the integers

    std::int64_t of(std::int64_t v) const
    {
        if (p == 0)
            return v;
        const std::int64_t r = v % std::int64_t(p);
        return r < 0 ? r + std::int64_t(p) : r;
    }
    std::int64_t minus(std::int64_t v) const { return p == 0 || v == 0 ? -v : std::int64_t(p) - v; }
    // Residues lie below 2^62, so that their difference cannot overflow.
    std::int64_t difference(std::int64_t a, std::int64_t b) const { return of(a - b); }
};

// The equilibrium matrix with each joint at its place and each roller along its normal.
EquilibriumMatrix build(const Sketch &sketch, const std::vector<Joint> &places,
                        const std::vector<std::pair<std::int64_t, std::int64_t>> &normals,
                        Numbers numbers)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    const std::size_t j = sketch.joints.size(), freedoms = frame ? 3 : 2;
    EquilibriumMatrix out;
    out.jointFreedoms = freedoms;

    // A hinge frees the end moments of every member meeting at it but the first.
    // Only a sketch with hinges needs to know them.
    std::vector<std::vector<std::size_t>> meeting(sketch.hinges.empty() ? 0 : j);
    for (std::size_t i = 0; !meeting.empty() && i < sketch.members.size(); ++i) {
        meeting[sketch.members[i].a].push_back(i);
        meeting[sketch.members[i].b].push_back(i);
    }
    std::vector<bool> hinged(j, false);
    for (std::size_t at : sketch.hinges)
        hinged[at] = true;
    const auto conditionsAt = [&](std::size_t joint) {
        return hinged[joint] && !meeting[joint].empty() ? meeting[joint].size() - 1 : 0;
    };

    const std::vector<std::size_t> position = bandOrder(sketch);
    std::vector<std::size_t> byPosition(j);
    for (std::size_t i = 0; i < j; ++i)
        byPosition[position[i]] = i;
    out.jointRow.resize(j);
    std::size_t rows = 0;
    for (std::size_t joint : byPosition) {
        out.jointRow[joint] = rows;
        rows += freedoms + conditionsAt(joint);
    }
    out.matrix.rows = rows;
    auto &columns = out.matrix.columns;
    const std::size_t most = sketch.members.size() * (frame ? 3 : 1) + 3 * sketch.supports.size();
    columns.reserve(most, 4 * most);
    out.columnOwner.reserve(most);
    const auto row = [&](std::size_t joint, std::size_t freedom) {
        return std::uint32_t(out.jointRow[joint] + freedom);
    };

    std::vector<Entry> fx, fy, ma; // a frame member's columns, their room kept for the next
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const Member &m = sketch.members[i];
        const std::int64_t dx = numbers.difference(places[m.b].x, places[m.a].x),
                           dy = numbers.difference(places[m.b].y, places[m.a].y);
        out.columnOwner.resize(columns.size() + (frame ? 3 : 1), {false, i});
        if (!frame) {
            columns.open();
            for (auto [freedom, value] : {std::pair(0, dx), std::pair(1, dy)}) {
                if (value != 0) {
                    columns.add(row(m.a, freedom), value);
                    columns.add(row(m.b, freedom), numbers.minus(value));
                }
            }
            continue;
        }
        // The member acts on joint a with force (Fx, Fy) and moment Ma, on joint b with
        // (-Fx, -Fy) and the moment Mb = -Ma + dx Fy - dy Fx that its own balance leaves.
        const std::int64_t one = 1, minusOne = numbers.minus(1);
        fx.assign({{row(m.a, 0), one}, {row(m.b, 0), minusOne}});
        fy.assign({{row(m.a, 1), one}, {row(m.b, 1), minusOne}});
        ma.assign({{row(m.a, 2), one}, {row(m.b, 2), minusOne}});
        if (dy != 0)
            fx.emplace_back(row(m.b, 2), numbers.minus(dy));
        if (dx != 0)
            fy.emplace_back(row(m.b, 2), dx);
        // A freed end moment is a condition row of its joint.
        for (std::size_t end : {m.a, m.b}) {
            if (!hinged[end] || meeting[end].front() == i)
                continue;
            const auto place = std::find(meeting[end].begin(), meeting[end].end(), i);
            const std::uint32_t condition =
                row(end, freedoms + std::size_t(place - meeting[end].begin()) - 1);
            if (end == m.a) {
                ma.emplace_back(condition, one);
            } else {
                ma.emplace_back(condition, minusOne);
                if (dy != 0)
                    fx.emplace_back(condition, numbers.minus(dy));
                if (dx != 0)
                    fy.emplace_back(condition, dx);
            }
        }
        columns.push_back(fx);
        columns.push_back(fy);
        columns.push_back(ma);
    }
    for (std::size_t i = 0; i < sketch.supports.size(); ++i) {
        const Support &s = sketch.supports[i];
        out.columnOwner.resize(columns.size() + std::size_t(reactionsOf(s.type)), {true, i});
        if (s.type == SupportType::Roller) {
            const auto [normalX, normalY] = normals[i];
            columns.open();
            if (normalX != 0)
                columns.add(row(s.joint, 0), normalX);
            if (normalY != 0)
                columns.add(row(s.joint, 1), normalY);
            continue;
        }
        for (int freedom = 0; freedom < reactionsOf(s.type); ++freedom) {
            columns.open();
            columns.add(row(s.joint, std::size_t(freedom)), 1);
        }
    }
    return out;
}

} // namespace

EquilibriumMatrix equilibriumMatrixOf(const Sketch &sketch)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> normals;
    for (const Support &s : sketch.supports)
        normals.emplace_back(s.normalX, s.normalY);
    return build(sketch, sketch.joints, normals, {});
}

EquilibriumMatrix
equilibriumMatrixModulo(const Sketch &sketch, const std::vector<Joint> &places,
                        const std::vector<std::pair<std::int64_t, std::int64_t>> &normals,
                        std::uint64_t p)
{
    return build(sketch, places, normals, {p});
}

Analysis analyse(const Sketch &sketch, Stop stop)
{
    return analyse(sketch, equilibriumMatrixOf(sketch), stop);
}

namespace {

// The analysis of the given rank.
Analysis ofRank(const Sketch &sketch, const EquilibriumMatrix &equilibrium, std::int64_t rank)
{
    Analysis analysis;
    analysis.counts = countsOf(sketch);
    analysis.unknowns = std::int64_t(equilibrium.matrix.columns.size());
    analysis.equations = std::int64_t(equilibrium.matrix.rows);
    analysis.rank = rank;
    analysis.selfStress = analysis.unknowns - analysis.rank;
    analysis.mechanisms = analysis.equations - analysis.rank;
    return analysis;
}

} // namespace

Analysis analyse(const Sketch &sketch, const EquilibriumMatrix &equilibrium, Stop stop)
{
    return ofRank(sketch, equilibrium, std::int64_t(rank(equilibrium.matrix, stop)));
}

std::optional<Analysis> presumedStable(const Sketch &sketch, const EquilibriumMatrix &equilibrium)
{
    if (equilibrium.matrix.columns.size() < equilibrium.matrix.rows)
        return std::nullopt;
    Analysis out = ofRank(sketch, equilibrium, std::int64_t(equilibrium.matrix.rows));
    out.presumed = true;
    return out;
}

bool basesWithinReach(const Analysis &analysis)
{
    // Each state is as long as the unknowns, each mechanism as the equations: beyond some
    // millions of big integers, or a matrix of more than a few thousand columns, exact bases
    // would take more memory and time than a drawing is worth.
    constexpr std::int64_t longest = 6'000, entries = 2'000'000;
    return analysis.unknowns <= longest && analysis.equations <= longest &&
           analysis.selfStress * analysis.unknowns + analysis.mechanisms * analysis.equations <=
               entries;
}

std::vector<std::vector<mpz_class>> mechanismsOf(const EquilibriumMatrix &equilibrium, Stop stop)
{
    auto mechanisms = nullSpace(transposed(equilibrium.matrix), basesBudget / 2, stop);
    // A turn of a joint alone, or of a freed member end, draws as no motion: after the others.
    const auto movesAJoint = [&](const std::vector<mpz_class> &mechanism) {
        return std::any_of(
            equilibrium.jointRow.begin(), equilibrium.jointRow.end(),
            [&](std::size_t row) { return mechanism[row] != 0 || mechanism[row + 1] != 0; });
    };
    std::stable_partition(mechanisms.begin(), mechanisms.end(), movesAJoint);
    return mechanisms;
}

Bases basesOf(const EquilibriumMatrix &equilibrium, Stop stop)
{
    return {nullSpace(equilibrium.matrix, basesBudget / 2, stop), mechanismsOf(equilibrium, stop)};
}

Stressed stressedBy(const Sketch &sketch, const EquilibriumMatrix &equilibrium, const Bases &bases)
{
    Stressed out{std::vector<bool>(sketch.members.size()),
                 std::vector<bool>(sketch.supports.size())};
    for (const auto &state : bases.selfStress) {
        for (std::size_t c = 0; c < state.size(); ++c) {
            if (state[c] == 0)
                continue;
            const auto [support, index] = equilibrium.columnOwner[c];
            (support ? out.supports : out.members)[index] = true;
        }
    }
    return out;
}

namespace {

// A mechanism's joint displacements as numbers to draw, the largest a quarter of the longest
// member (or of a grid step).
States::Shape shapeOf(const Sketch &sketch, const EquilibriumMatrix &equilibrium,
                      const std::vector<mpz_class> &mechanism)
{
    mpz_class largest = 0;
    for (std::size_t row : equilibrium.jointRow) {
        for (std::size_t k = 0; k < 2; ++k)
            largest = std::max<mpz_class>(largest, abs(mechanism[row + k]));
    }
    double longest = 1;
    for (const Member &m : sketch.members) {
        const Joint &a = sketch.joints[m.a], &b = sketch.joints[m.b];
        longest = std::max(longest, std::hypot(double(b.x - a.x), double(b.y - a.y)));
    }
    States::Shape out;
    for (std::size_t row : equilibrium.jointRow) {
        if (largest == 0) {
            out.emplace_back(0, 0);
            continue;
        }
        const double x = mpq_class(mechanism[row], largest).get_d();
        const double y = mpq_class(mechanism[row + 1], largest).get_d();
        out.emplace_back(x * longest / 4, y * longest / 4);
    }
    return out;
}

} // namespace

States statesOf(const Sketch &sketch, Stop stop)
{
    return statesOf(sketch, equilibriumMatrixOf(sketch), stop);
}

States statesOf(const Sketch &sketch, const EquilibriumMatrix &equilibrium, Stop stop)
{
    const Bases bases = basesOf(equilibrium, stop);
    States states;
    if (!bases.selfStress.empty())
        states.stressed = stressedBy(sketch, equilibrium, bases);
    // Each row's joint: its own freedoms, then its hinge's conditions.
    constexpr std::size_t none = std::size_t(-1);
    std::vector<std::size_t> startsAt(equilibrium.matrix.rows, none),
        rowJoint(equilibrium.matrix.rows);
    for (std::size_t joint = 0; joint < equilibrium.jointRow.size(); ++joint)
        startsAt[equilibrium.jointRow[joint]] = joint;
    for (std::size_t r = 0, joint = 0; r < rowJoint.size(); ++r) {
        if (startsAt[r] != none)
            joint = startsAt[r];
        rowJoint[r] = joint;
    }
    for (const auto &mechanism : bases.mechanisms) {
        states.mechanisms.push_back(shapeOf(sketch, equilibrium, mechanism));
        std::vector<std::size_t> turned;
        const auto &shape = states.mechanisms.back();
        if (std::all_of(shape.begin(), shape.end(),
                        [](const auto &d) { return d.first == 0 && d.second == 0; })) {
            for (std::size_t r = 0; r < mechanism.size(); ++r) {
                if (mechanism[r] != 0)
                    turned.push_back(rowJoint[r]);
            }
            std::sort(turned.begin(), turned.end());
            turned.erase(std::unique(turned.begin(), turned.end()), turned.end());
        }
        states.turns.push_back(std::move(turned));
    }
    return states;
}

} // namespace frames
