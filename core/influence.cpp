// SPDX-License-Identifier: GPL-3.0-or-later
#include "influence.h"

#include "statics_parts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>

namespace frames {
namespace {

using solving::Q;

// The response in one solution, signed as the forces are. A frame member's moment at `at` lies
// on the straight line between its ends' (no load is on the member: the unit load stands on
// joints).
Amount responseOf(const Sketch &sketch, const InfluenceResponse &r, const Statics &statics)
{
    if (r.support) {
        const Reaction &reaction = statics.reactions[*r.support];
        return r.component == 'x' ? reaction.x : r.component == 'y' ? reaction.y : *reaction.m;
    }
    const MemberForces &f = statics.forces[*r.member];
    if (!r.at || r.part == 'N')
        return f.axial;
    if (r.part == 'V')
        return (*f.shear)[0];
    const Member &m = sketch.members[*r.member];
    const std::int64_t dx = sketch.joints[m.b].x - sketch.joints[m.a].x,
                       dy = sketch.joints[m.b].y - sketch.joints[m.a].y;
    const Q grid = gridOf(sketch), at = valueOf(*r.at);
    const Amount &ma = (*f.moment)[0], &mb = (*f.moment)[1];
    if (ma.exact() && mb.exact()) {
        // τ = at / (grid k √n) = at √n / (grid k n).
        const auto [k, n] = solving::squareFree(dx * dx + dy * dy);
        const Surd tau = Surd::root(at / (grid * k * n), n);
        return Amount::exactly(surdOf(ma) + (surdOf(mb) - surdOf(ma)) * tau);
    }
    const Interval tau =
        Interval(at) / (Interval(grid) * sqrt(Interval((long double)(dx * dx + dy * dy))));
    return solving::amount(enclosureOf(ma) + (enclosureOf(mb) - enclosureOf(ma)) * tau);
}

// A train's extremes over a line straight between the path's joints, in T (the ordinates:
// sums of roots or doubles) at positions P (rationals or doubles).
template <class T, class P> struct TrainScan {
    std::vector<P> along;    // each path joint's distance along the path
    std::vector<T> ordinate; // the line there
    std::vector<P> offsets;  // each axle's distance behind loads[0]
    std::vector<T> loads;

    static double size(const T &v)
    {
        if constexpr (std::is_same_v<T, Surd>)
            return nearestDouble(v);
        else
            return v;
    }

    // The line at x, nothing off the path.
    T at(const P &x) const
    {
        if (x < along.front() || x > along.back())
            return T(0);
        const auto next = std::upper_bound(along.begin(), along.end(), x);
        if (next == along.end())
            return ordinate.back();
        const std::size_t k = std::size_t(next - along.begin()) - 1;
        const P width = along[k + 1] - along[k];
        if constexpr (std::is_same_v<T, Surd>)
            return ordinate[k] + (ordinate[k + 1] - ordinate[k]) * Surd(Q((x - along[k]) / width));
        else
            return ordinate[k] + (ordinate[k + 1] - ordinate[k]) * double((x - along[k]) / width);
    }

    void scan(std::optional<TrainExtreme> &largest, std::optional<TrainExtreme> &smallest,
              const std::function<Amount(const T &)> &amountOf,
              const std::function<Amount(const P &)> &placeOf) const
    {
        double most = 0, least = 0;
        bool any = false;
        for (const bool reversed : {false, true}) {
            const double sense = reversed ? 1 : -1; // axle i at p + sense × offset
            for (const P &joint : along) {
                for (const P &offset : offsets) {
                    // Axle i on the joint: loads[0] at joint - sense × offset.
                    const P first = joint - P(sense) * offset;
                    T value(0);
                    for (std::size_t i = 0; i < loads.size(); ++i)
                        value += loads[i] * at(first + P(sense) * offsets[i]);
                    const double v = size(value);
                    if (!any || v > most) {
                        most = v;
                        largest = TrainExtreme{amountOf(value), placeOf(first), reversed};
                    }
                    if (!any || v < least) {
                        least = v;
                        smallest = TrainExtreme{amountOf(value), placeOf(first), reversed};
                    }
                    any = true;
                }
            }
        }
    }
};

// The train's extremes, exact where the path's lengths are rational and the line exact.
void trainExtremes(const Sketch &sketch, const InfluenceLine &line, InfluenceResult &out)
{
    const Train &train = *line.train;
    const Q grid = gridOf(sketch);
    bool rational = std::all_of(out.ordinates.begin(), out.ordinates.end(),
                                [](const InfluenceOrdinate &o) { return o.value.exact(); });
    std::vector<std::int64_t> squares;
    for (std::size_t k = 1; k < line.path.size(); ++k) {
        const Joint &a = sketch.joints[line.path[k - 1]], &b = sketch.joints[line.path[k]];
        squares.push_back((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        rational = rational && solving::squareRoot(squares.back()).has_value();
    }
    if (rational) {
        TrainScan<Surd, Q> scan;
        scan.along.push_back(0);
        for (std::int64_t d : squares)
            scan.along.push_back(scan.along.back() + grid * Q(*solving::squareRoot(d)));
        for (const InfluenceOrdinate &o : out.ordinates)
            scan.ordinate.push_back(surdOf(o.value));
        scan.offsets.push_back(0);
        for (const Number &s : train.spacings)
            scan.offsets.push_back(scan.offsets.back() + valueOf(s));
        for (const Number &l : train.loads)
            scan.loads.push_back(Surd(valueOf(l)));
        scan.scan(
            out.largest, out.smallest, [](const Surd &v) { return Amount::exactly(v); },
            [](const Q &p) { return Amount::exactly(p); });
        return;
    }
    TrainScan<double, double> scan;
    scan.along.push_back(0);
    for (std::int64_t d : squares)
        scan.along.push_back(scan.along.back() + grid.get_d() * std::sqrt(double(d)));
    for (const InfluenceOrdinate &o : out.ordinates)
        scan.ordinate.push_back(o.value.value());
    scan.offsets.push_back(0);
    for (const Number &s : train.spacings)
        scan.offsets.push_back(scan.offsets.back() + valueOf(s).get_d());
    for (const Number &l : train.loads)
        scan.loads.push_back(valueOf(l).get_d());
    scan.scan(
        out.largest, out.smallest, [](double v) { return Amount::approximately(v); },
        [](double p) { return Amount::approximately(p); });
}

} // namespace

std::optional<std::vector<InfluenceResult>>
influenceOf(const Sketch &sketch, const EquilibriumMatrix &eq, const Analysis &analysis, Stop stop)
{
    if (analysis.mechanisms != 0)
        return std::nullopt;
    // The unit load alone on the structure: nothing else acts on it.
    Sketch unit = sketch;
    unit.loads.clear();
    unit.memberLoads.clear();
    unit.misfits.clear();
    unit.influence.clear();
    for (Support &s : unit.supports)
        s.settlement.clear();
    std::vector<InfluenceResult> out(sketch.influence.size());
    // Each joint of a path solved once, every line through it read from the one solution.
    std::set<std::size_t> joints;
    for (const InfluenceLine &line : sketch.influence)
        joints.insert(line.path.begin(), line.path.end());
    // Each line's ordinates at its path's joints, filled in as each joint's load is solved.
    for (std::size_t i = 0; i < sketch.influence.size(); ++i) {
        out[i].ordinates.reserve(sketch.influence[i].path.size());
        for (const std::size_t joint : sketch.influence[i].path)
            out[i].ordinates.push_back({joint, {}});
    }
    // Where each joint stands in the paths: (line, place) pairs.
    std::map<std::size_t, std::vector<std::pair<std::size_t, std::size_t>>> places;
    for (std::size_t i = 0; i < sketch.influence.size(); ++i) {
        for (std::size_t k = 0; k < sketch.influence[i].path.size(); ++k)
            places[sketch.influence[i].path[k]].emplace_back(i, k);
    }
    const auto read = [&](std::size_t joint, const Statics &statics) {
        for (const auto &[i, k] : places[joint])
            out[i].ordinates[k].value = responseOf(sketch, sketch.influence[i].response, statics);
    };
    if (analysis.selfStress == 0) {
        // Determinate: the equilibrium equations alone, one elimination for every joint's
        // unit load.
        const std::vector<std::size_t> list(joints.begin(), joints.end());
        mpz_class scale;
        IntegerSystem system = solving::equilibriumSystem(eq, {}, scale);
        std::vector<std::vector<mpz_class>> rhs(list.size());
        for (std::size_t k = 0; k < list.size(); ++k) {
            rhs[k].resize(system.rows.size());
            rhs[k][eq.jointRow[list[k]] + 1] = 1; // -f of a unit load down
        }
        const std::size_t unknowns = system.unknowns;
        const std::vector<RationalSolution> solutions = solveRational(std::move(system), rhs, stop);
        const std::vector<solving::Geometry> geometry = solving::geometryOf(sketch);
        const std::vector<std::array<Q, 2>> total(
            sketch.kind == StructureKind::Frame ? sketch.members.size() : 0, {Q(0), Q(0)});
        solving::Roots roots;
        const Q grid = gridOf(sketch);
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (!solutions[k].consistent || solutions[k].rank != unknowns)
                return std::nullopt;
            Statics statics;
            solving::Results<Q> results(unit, geometry, grid, total, roots);
            const RationalSolution &solution = solutions[k];
            if (sketch.kind == StructureKind::Truss && solution.denominator != 0) {
                // A truss's small fractions in two words each, as its forces are.
                std::vector<solving::Small> t(unknowns);
                for (std::size_t c = 0; c < unknowns; ++c) {
                    const std::int64_t n = solution.numerators[c],
                                       g = std::gcd(n, solution.denominator);
                    t[c] = {n / g, solution.denominator / g};
                }
                results.into(t, statics);
            } else {
                results.into(solution.fractions(), statics);
            }
            read(list[k], statics);
        }
    } else {
        for (const std::size_t joint : joints) {
            unit.loads = {{joint, std::nullopt, wholeNumber(-1), std::nullopt}};
            const Statics statics = staticsOf(unit, eq, analysis, stop);
            if (statics.solution != Solution::Exact && statics.solution != Solution::Approximate)
                return std::nullopt;
            read(joint, statics);
        }
    }
    for (std::size_t i = 0; i < sketch.influence.size(); ++i) {
        if (sketch.influence[i].train)
            trainExtremes(sketch, sketch.influence[i], out[i]);
    }
    return out;
}

std::optional<PathMechanism> pathMechanismOf(const Sketch &sketch, const EquilibriumMatrix &eq,
                                             const Analysis &analysis, Stop stop)
{
    if (analysis.mechanisms == 0 || !basesWithinReach(analysis))
        return std::nullopt;
    // A unit load down at a joint does work on a mechanism where the joint moves vertically in it.
    const std::vector<std::vector<mpz_class>> mechanisms = mechanismsOf(eq, stop);
    for (const InfluenceLine &line : sketch.influence) {
        for (const std::size_t joint : line.path) {
            for (std::size_t i = 0; i < mechanisms.size(); ++i) {
                if (mechanisms[i][eq.jointRow[joint] + 1] != 0)
                    return PathMechanism{joint, i};
            }
        }
    }
    return std::nullopt;
}

} // namespace frames
